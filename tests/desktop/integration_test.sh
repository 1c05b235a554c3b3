#!/usr/bin/env bash
# The installed desktop files: after installing into a scratch prefix, a
# file manager looking only there takes *.LNS and *.lns files for LNS scripts
# and opens them with "lns %f"; the man page is there and reads cleanly, and
# the language guide is beside it; moved elsewhere, the install still shows
# its boxes on a desktop (Xvfb).
# Usage: integration_test.sh BUILD_DIR OPEN_WITH
set -uo pipefail
BUILD=$1 OPEN_WITH=$(realpath "$2")
. "$(dirname "$0")/desktop_lib.sh"
require "update-mime-database (shared-mime-info) is not installed" command -v update-mime-database
require "update-desktop-database (desktop-file-utils) is not installed" \
  command -v update-desktop-database

WORK=$(mktemp -d /tmp/lns-integration-XXXXXX)
trap 'rm -rf "$WORK"' EXIT
cmake --install "$BUILD" --prefix "$WORK/prefix" >"$WORK/install.log" 2>&1
check "cmake --install" "$?" 0
SHARE=$WORK/prefix/share
for f in bin/lns lib/lns/lns-gtk.so share/man/man1/lns.1 share/applications/lns.desktop \
  share/mime/packages/lns.xml share/doc/lns/language.md share/doc/lns/language.ja.md \
  share/locale/ja/LC_MESSAGES/lns.mo; do
  check "installed $f" "$(find "$WORK/prefix" -path "*/$f" | wc -l)" 1
done
check "desktop-file-validate" "$(desktop-file-validate "$SHARE/applications/lns.desktop" 2>&1)" ""
# What a package's install triggers do.
update-mime-database "$SHARE/mime" >/dev/null 2>&1
check "update-mime-database" "$?" 0
update-desktop-database "$SHARE/applications" >/dev/null 2>&1
check "update-desktop-database" "$?" 0

# Only the scratch prefix: nothing installed on this machine takes part (so
# a name of no known type is just bytes), and its lns is the one on PATH.
opened=$(cd "$WORK" && PATH=$WORK/prefix/bin:$PATH XDG_DATA_DIRS=$SHARE XDG_DATA_HOME=$WORK/home XDG_CONFIG_HOME=$WORK/home \
  XDG_CONFIG_DIRS=$WORK/home "$OPEN_WITH" Dice.LNS dice.lns Dice.Lns Dice.txt)
check "files opened with lns" "$opened" "Dice.LNS application/x-lns-script lns %f
dice.lns application/x-lns-script lns %f
Dice.Lns application/x-lns-script lns %f
Dice.txt application/octet-stream (none)"

# The install moved elsewhere still finds its desktop front end: a run with
# --ui=gui and one with --ui=auto (standard input not a terminal) each show
# their box, which Return answers.
if [ -n "$(find "$WORK/prefix" -name lns-gtk.so)" ]; then
  require_tools
  start_xvfb "$WORK"
  mv "$WORK/prefix" "$WORK/moved"
  printf '\x08\x00\x08\x00Msgbox 1\x08\x00\x04\x00End!' >"$WORK/Moved.LNS"
  for ui in gui auto; do
    (cd "$WORK" && exec timeout 60 "$WORK/moved/bin/lns" --ui=$ui --transcript=$ui.jsonl Moved.LNS \
      </dev/null >/dev/null 2>"$WORK/$ui.err") &
    pid=$!
    if id=$(win Moved); then
      xdotool windowfocus --sync "$id"
      xdotool key Return
    else
      kill $pid
    fi
    wait $pid
    check "moved install, --ui=$ui: status" "$?" 0
    check "moved install, --ui=$ui: standard error" "$(cat "$WORK/$ui.err")" ""
    check "moved install, --ui=$ui: transcript" "$(head -1 "$WORK/$ui.jsonl")" \
      '{"dialog":"message","caption":"Moved","prompt":"1"}'
  done
  # Its messages too come from its own place.
  check "moved install: Japanese messages" \
    "$(cd "$WORK" && LANG=C.UTF-8 LANGUAGE=ja "$WORK/moved/bin/lns" rnu 2>&1)" \
    "lns: 不明なコマンド 'rnu'（'run' のことですか?）"
  mv "$WORK/moved" "$WORK/prefix"
fi

if command -v man >/dev/null; then
  warnings=$(MANWIDTH=80 man --warnings -l "$(find "$WORK/prefix" -name lns.1)" 2>&1 >/dev/null)
  check "man page warnings" "$warnings" ""
fi
finish
