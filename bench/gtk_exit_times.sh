#!/usr/bin/env bash
# How long `lns --ui=gui` lives after its last box: from the key that answers
# the box (sent with xdotool to the box in an X server of its own) until the
# process has exited, the median of RUNS runs for each kind of last box and
# key, for each LNS given (side by side: before and after a change). Text
# sources, so that no packing tool is needed. Needs Xvfb and xdotool.
# Usage: bench/gtk_exit_times.sh [RUNS] LNS...   (lns-gtk.so beside each)
set -uo pipefail
RUNS=7
if [[ ${1:-} =~ ^[0-9]+$ ]]; then
  RUNS=$1
  shift
fi
WORK=$(mktemp -d /tmp/lns-exit-times-XXXXXX)
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset 3>"$WORK/display" 2>/dev/null &
XVFB=$!
trap 'kill $XVFB; rm -rf "$WORK"' EXIT
until [ -s "$WORK/display" ]; do sleep 0.02; done
export DISPLAY=:$(head -1 "$WORK/display")
printf 'Msgbox done\n' >"$WORK/LastMessage.txt"
printf 'A = MsgBox(Done?, 4)\n' >"$WORK/LastQuestion.txt"
printf 'A = InputBox(Name?)\n' >"$WORK/LastInput.txt"
printf 'A = A + x\n' >"$WORK/LastError.txt"

# Prints the milliseconds from the key to the exit.
exit_time() {  # exit_time LNS SCRIPT KEY
  local id t0 _
  (cd "$WORK" && timeout 60 "$1" --ui=gui "$2.txt" </dev/null >/dev/null 2>&1
   date +%s%N >"$WORK/ended") &
  for _ in $(seq 400); do
    id=$(xdotool search --onlyvisible --name "^$2\$" 2>/dev/null | head -1)
    [ -n "$id" ] && break
    sleep 0.05
  done
  xdotool windowfocus --sync "$id"
  t0=$(date +%s%N)
  xdotool key "$3"
  wait
  echo $((($(cat "$WORK/ended") - t0) / 1000000))
}

for lns in "$@"; do
  for kind in "LastMessage Return" "LastQuestion Return" "LastQuestion alt+n" \
    "LastInput Return" "LastInput Escape" "LastError Return"; do
    set -- $kind
    times=$(for _ in $(seq "$RUNS"); do exit_time "$(realpath "$lns")" "$1" "$2"; done | sort -n)
    echo "$lns: $1, $2: median $(sed -n "$(((RUNS + 1) / 2))p" <<<"$times") ms ($(echo $times))"
  done
done
