#!/usr/bin/env bash
# The installed desktop files: after installing into a scratch prefix, a
# file manager looking only there takes *.LNS and *.lns files for LNS scripts
# and opens them with "lns %f"; the man page is there and reads cleanly, and
# the language guide is beside it.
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
  share/mime/packages/lns.xml share/doc/lns/language.md share/doc/lns/language.ja.md; do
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

if command -v man >/dev/null; then
  warnings=$(MANWIDTH=80 man --warnings -l "$(find "$WORK/prefix" -name lns.1)" 2>&1 >/dev/null)
  check "man page warnings" "$warnings" ""
fi
finish
