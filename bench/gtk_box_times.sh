#!/usr/bin/env bash
# How long `lns --ui=gui` takes to show a message box whose prompt is one long
# word: from the launch until the box is visible in an X server of its own
# (Xvfb, 1024x768), the median of RUNS runs per prompt. Needs Xvfb and xdotool.
# Usage: bench/gtk_box_times.sh LNS PACK_LINES [RUNS]
#   LNS         the lns binary (lns-gtk.so beside it)
#   PACK_LINES  build/default/tests/pack_lines
set -uo pipefail
LNS=$(realpath "$1") PACK=$(realpath "$2") RUNS=${3:-5}
WORK=$(mktemp -d /tmp/lns-box-times-XXXXXX)
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset 3>"$WORK/display" 2>/dev/null &
XVFB=$!
trap 'kill $XVFB; rm -rf "$WORK"' EXIT
until [ -s "$WORK/display" ]; do sleep 0.02; done
export DISPLAY=:$(head -1 "$WORK/display")

# Prints the milliseconds until the box showed, or "never" after 120 s.
show_time() {  # show_time SCRIPT
  local t0 pid id
  t0=$(date +%s%N)
  (cd "$WORK" && exec timeout 120 "$LNS" --ui=gui "$1" >/dev/null 2>&1) &
  pid=$!
  while kill -0 "$pid" 2>/dev/null; do
    id=$(xdotool search --onlyvisible --name '^Long$' 2>/dev/null | head -1)
    [ -n "$id" ] && break
    sleep 0.01
  done
  if [ -z "$id" ]; then
    echo never
    return
  fi
  echo $((($(date +%s%N) - t0) / 1000000))
  xdotool windowfocus --sync "$id" key Return
  wait "$pid"
}

# UNIT repeated to CHARS characters.
word() {  # word UNIT CHARS
  python3 -c 'import sys; u, n = sys.argv[1], int(sys.argv[2]); print((u * n)[:n])' "$1" "$2"
}

printf '%-36s %8s\n' "one-word prompt" "median"
for size in "x 1" "x 4000" "x 16000" "x 65000" "あいうえお漢字長文 4000" \
  "あいうえお漢字長文 16000" "あいうえお漢字長文 32000"; do
  read -r unit chars <<<"$size"
  echo "Msgbox $(word "$unit" "$chars")" >"$WORK/s.txt"
  "$PACK" "$WORK/s.txt" "$WORK/Long.LNS"
  median=$(for _ in $(seq "$RUNS"); do show_time Long.LNS; done | sort -n | sed -n "$(((RUNS + 1) / 2))p")
  printf '%6s characters of %-19s %8s ms\n' "$chars" "$unit" "$median"
done
