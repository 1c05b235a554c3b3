# Shared by the desktop tests: skipping, a private Xvfb, finding windows by
# their exact title, and counting checks. Sourced, not run.

PASS=0
FAIL=0
check() {  # check WHAT GOT WANT
  if [ "$2" = "$3" ]; then
    PASS=$((PASS + 1))
  else
    FAIL=$((FAIL + 1))
    printf 'FAIL %s\n  got:  %s\n  want: %s\n' "$1" "$2" "$3"
  fi
}
finish() {
  echo "$PASS passed, $FAIL failed"
  [ "$FAIL" = 0 ]
  exit
}
ms_since() { echo $((($(date +%s%N) - $1) / 1000000)); }

# Skips (status 77) unless the tools are there; LNS_REQUIRE_DESKTOP_TESTS=1
# (set by CI, which installs them) turns a skip into a failure.
require() {  # require WHY TEST...
  local why=$1
  shift
  if ! "$@" >/dev/null 2>&1; then
    if [ "${LNS_REQUIRE_DESKTOP_TESTS:-0}" = 1 ]; then
      echo "FAIL: $why, and LNS_REQUIRE_DESKTOP_TESTS=1"
      exit 1
    fi
    echo "SKIPPED: $why (scripts/install-deps installs it)"
    exit 77
  fi
}
require_tools() {
  local t
  for t in Xvfb xdotool; do require "$t is not installed" command -v "$t"; done
  require "ImageMagick's import is not installed" test -x /usr/bin/import
}

# Starts an X server of our own and exports its DISPLAY.
start_xvfb() {  # start_xvfb WORKDIR
  rm -f "$1/display"
  # -noreset: a server that resets when its last client leaves refuses
  # connections meanwhile, and runs come and go between the checks.
  Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset 3>"$1/display" 2>"$1/xvfb.log" &
  XVFB_PID=$!
  trap 'kill $XVFB_PID 2>/dev/null; wait $XVFB_PID 2>/dev/null' EXIT
  local _
  for _ in $(seq 200); do
    [ -s "$1/display" ] && break
    sleep 0.05
  done
  [ -s "$1/display" ] || { echo "FAIL: Xvfb did not start"; cat "$1/xvfb.log"; exit 1; }
  export DISPLAY=:$(head -1 "$1/display")
}

# Waits (at most 20 s) for a visible window titled exactly TITLE that is not OLDID.
win() {  # win TITLE [OLDID]
  local id _
  for _ in $(seq 400); do
    id=$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | grep -vx "${2:-none}" | head -1)
    [ -n "$id" ] && { echo "$id"; return 0; }
    sleep 0.05
  done
  return 1
}

# Waits (at most 20 s) until window ID is no longer visible.
gone() {  # gone ID
  local _
  for _ in $(seq 400); do
    xdotool search --onlyvisible --name . 2>/dev/null | grep -qx "$1" || return 0
    sleep 0.05
  done
  return 1
}

# Waits (at most 20 s) until window ID is drawn, with a screenshot of it in
# FILE: text and buttons give many colours, a window not yet drawn few.
shot_drawn() {  # shot_drawn ID FILE
  local _
  for _ in $(seq 100); do
    /usr/bin/import -window "$1" "$2" 2>/dev/null &&
      [ "$(/usr/bin/convert "$2" -format %k info:)" -gt 20 ] && return 0
    sleep 0.05
  done
  return 1
}

# Waits (at most 20 s) until FILE has at least N lines.
lines_at_least() {  # lines_at_least FILE N
  local _
  for _ in $(seq 400); do
    [ -f "$1" ] && [ "$(wc -l <"$1")" -ge "$2" ] && return 0
    sleep 0.05
  done
  return 1
}
