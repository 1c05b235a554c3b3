#!/usr/bin/env bash
# Which front end a run gets, and what it loads: batch and terminal runs load
# no GTK library even with a display there, --ui=auto without a display runs
# without the desktop, and --ui=gui without a display or without its module
# fails with status 2. Libraries are seen through the dynamic loader's own
# record (LD_DEBUG=libs), which also lists what dlopen loads.
# Usage: libraries_test.sh LNS PACK_LINES HAS_GTK_MODULE SHOTS_DIR
set -uo pipefail
LNS=$(realpath "$1") PACK=$(realpath "$2") HAS_MODULE=$3
. "$(dirname "$0")/desktop_lib.sh"
require_tools
require "lns was built without the GTK module (libgtk-3-dev missing)" test "$HAS_MODULE" = 1

WORK=$(mktemp -d /tmp/lns-libraries-XXXXXX)
start_xvfb "$WORK"
cd "$WORK" || exit 1
printf 'Msgbox hi\n' >msg.txt && "$PACK" msg.txt Hello.LNS
: >none.txt && "$PACK" none.txt Quiet.LNS
printf '\n' >enter.txt

# Runs lns (or BIN) with the loader's record of libraries; leaves status in RC,
# standard output in OUT, standard error in ERR and "yes"/"no" in GTK.
traced() {  # traced TAG ENV_ARGS... -- LNS_ARGS...
  local tag=$1 envs=()
  shift
  while [ "$1" != -- ]; do envs+=("$1"); shift; done
  shift
  rm -f "ld.$tag".*
  env "${envs[@]}" LD_DEBUG=libs LD_DEBUG_OUTPUT="$WORK/ld.$tag" timeout 60 "${BIN:-$LNS}" "$@" <enter.txt \
    >"out.$tag" 2>"err.$tag"
  RC=$?
  OUT=$(cat "out.$tag") ERR=$(cat "err.$tag")
  if cat "ld.$tag".* 2>/dev/null | grep -q 'libgtk-3\.so'; then GTK=yes; else GTK=no; fi
}

# The desktop runs load GTK: the check below can see it.
traced gui "DISPLAY=$DISPLAY" -- --ui=gui Quiet.LNS
check "gui run: status" "$RC" 0
check "gui run: loads GTK" "$GTK" yes
traced auto-display "DISPLAY=$DISPLAY" -- Quiet.LNS
check "auto run with a display: loads GTK" "$GTK" yes

# Batch and terminal runs do not, display or not.
traced batch "DISPLAY=$DISPLAY" -- --ui=batch Hello.LNS
check "batch run: status" "$RC" 0
check "batch run: loads GTK" "$GTK" no
traced tty "DISPLAY=$DISPLAY" -- --ui=tty Hello.LNS
TTY_RC=$RC TTY_OUT=$OUT
check "tty run: loads GTK" "$GTK" no

check "tty run: status" "$TTY_RC" 0

# Without a display, auto runs like the terminal front end.
traced auto-none -u DISPLAY -u WAYLAND_DISPLAY -- Hello.LNS
check "auto run without a display: loads GTK" "$GTK" no
check "auto run without a display: status" "$RC" "$TTY_RC"
check "auto run without a display: output" "$OUT" "$TTY_OUT"

# gui without a display, or without its module: status 2, nothing run.
traced gui-none -u DISPLAY -u WAYLAND_DISPLAY -- --ui=gui --transcript=t.none Quiet.LNS
check "gui run without DISPLAY: status" "$RC" 2
check "gui run without DISPLAY: message" "$ERR" \
  "lns: --ui=gui: cannot open a display (DISPLAY is not set)"
check "gui run without DISPLAY: loads GTK" "$GTK" no
check "gui run without DISPLAY: runs nothing" "$(test -e t.none && echo ran)" ""
traced gui-bad -u WAYLAND_DISPLAY "DISPLAY=:9999" -- --ui=gui Quiet.LNS
check "gui run on a display that is not there: status" "$RC" 2
check "gui run on a display that is not there: message" "$ERR" \
  "lns: --ui=gui: cannot open a display (DISPLAY=:9999)"
mkdir bin && cp "$LNS" bin/lns
BIN=$WORK/bin/lns traced gui-lonely "DISPLAY=$DISPLAY" -- --ui=gui Quiet.LNS
check "gui run without its module: status" "$RC" 2
check "gui run without its module: message" "$ERR" \
  "lns: --ui=gui: the desktop front end is not installed (looked for $WORK/lib/lns/lns-gtk.so, $WORK/bin/lns-gtk.so)"
# auto at the desktop (a display, standard input not a terminal) says why
# rather than run in a terminal that nobody sees.
BIN=$WORK/bin/lns traced auto-lonely "DISPLAY=$DISPLAY" -- --transcript=t.lonely Quiet.LNS
check "auto run at the desktop without its module: status" "$RC" 2
check "auto run at the desktop without its module: message" "$ERR" \
  "lns: --ui=auto: the desktop front end is not installed (looked for $WORK/lib/lns/lns-gtk.so, $WORK/bin/lns-gtk.so)"
check "auto run at the desktop without its module: runs nothing" "$(test -e t.lonely && echo ran)" ""

cd / && rm -rf "$WORK"
finish
