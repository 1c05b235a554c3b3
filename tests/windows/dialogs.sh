#!/usr/bin/env bash
# Drives lns.exe's desktop dialogs under Wine and Xvfb: a copy named Sample.exe,
# started with no arguments in a folder that holds Sample.LNS (CP932, Japanese
# text), must show each box captioned Sample, take the keys, show the error
# report in an error box and exit 1; a second run of the same script with
# --transcript must write exactly expected.jsonl, and a third that answers No
# exactly expected-no.jsonl; in a folder without the script, the Open dialog
# chooses one or is cancelled; a loop without dialogs is stopped with Stop.
#
# usage: dialogs.sh LNS_EXE WORK_DIR [SHOTS_DIR]
# Wine must be set up by the caller (WINEPREFIX with Managed=N, DISPLAY);
# screenshots land in WORK_DIR and, when given, are copied to SHOTS_DIR.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
exe=$1 work=$2 shots=${3:-}
pass=0 fail=0
check() {  # check NAME GOT WANT
  if [ "$2" = "$3" ]; then pass=$((pass + 1)); else fail=$((fail + 1)); echo "FAIL $1: got '$2', want '$3'"; fi
}

# Sample.LNS: one text record per line of sample.txt, then the end record.
pack() {
  local line bytes
  while IFS= read -r line; do
    bytes=$(printf '%s' "$line" | iconv -f UTF-8 -t CP932 | od -An -v -tx1 | tr -d ' \n')
    printf '\x08\x00'
    printf "$(printf '\\x%02x\\x%02x' $((${#bytes} / 2 % 256)) $((${#bytes} / 2 / 256)))"
    printf '%s' "$bytes" | sed 's/../\\x&/g' | xargs -0 printf
  done
  printf '\x08\x00\x04\x00End!'
}
run_dir=$work/folder
mkdir -p "$run_dir"
cp "$exe" "$run_dir/Sample.exe"
pack < "$here/sample.txt" > "$run_dir/Sample.LNS"

# A visible window captioned exactly TITLE that is not OLD; waits up to 20 s.
window() {
  local id
  for _ in $(seq 400); do
    id=$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | grep -vx "${2:-none}" | head -1 || true)
    [ -n "$id" ] && { echo "$id"; return 0; }
    sleep 0.05
  done
  return 1
}
gone() {
  for _ in $(seq 400); do
    xdotool search --onlyvisible --name . 2>/dev/null | grep -qx "$1" || return 0
    sleep 0.05
  done
  return 1
}
# answer OLD KEYS...: focuses the next Sample box (not OLD), sends the keys
# (type:TEXT types TEXT, shot:NAME takes the box's picture) and waits until
# the box closes; prints its id.
answer() {
  local old=$1 id
  shift
  id=$(window Sample "$old") || { echo "no box captioned Sample after $old" >&2; return 1; }
  xdotool windowfocus --sync "$id"
  for key in "$@"; do
    case $key in
      type:*) LC_ALL=C.UTF-8 xdotool type --delay 100 "${key#type:}" ;;
      shot:*) sleep 0.3; /usr/bin/import -window "$id" "$work/${key#shot:}.png" ;;
      *) xdotool key "$key" ;;
    esac
  done
  gone "$id" || { echo "box $id did not close" >&2; return 1; }
  echo "$id"
}

# The runs answered Yes: message, question (Return is Yes, the default),
# input (Return is OK), the message that shows the input, the error box.
# Prints how many boxes were answered.
answer_yes() {  # answer_yes SHOT_PREFIX
  local n=0 id=none p=$1
  id=$(answer $id shot:${p}message Return) && n=1 &&
    id=$(answer $id shot:${p}question Return) && n=2 &&
    id=$(answer $id "type:山田 <b>&x" shot:${p}input Return) && n=3 &&
    id=$(answer $id shot:${p}message-input Return) && n=4 &&
    id=$(answer $id shot:${p}error Return) && n=5
  echo $n
}
# The run answered No (the n key): the End line ends it after two boxes.
answer_no() {
  local n=0 id=none
  id=$(answer $id Return) && n=1 && id=$(answer $id n) && n=2
  echo $n
}

# run NAME ANSWERER BOXES ARGS...: starts Sample.exe in the folder with ARGS
# and answers its boxes; sets boxes (how many were answered) and status.
run() {
  local name=$1 answerer=$2 want=$3 app
  shift 3
  (cd "$run_dir" && LANG=ja_JP.UTF-8 exec timeout 90 wine Sample.exe "$@" \
    >"$work/$name.out" 2>"$work/$name.err") &
  app=$!
  boxes=$($answerer "$name-")
  [ "$boxes" = "$want" ] || kill "$app" 2>/dev/null || true
  status=0
  wait "$app" || status=$?
}
check_transcript() {  # check_transcript NAME EXPECTED FILE
  if cmp -s "$2" "$3"; then
    pass=$((pass + 1))
  else
    fail=$((fail + 1))
    echo "FAIL $1: transcript differs from $(basename "$2"):"
    diff "$2" "$3" || true
  fi
}

# The runs are in Japanese (LANG, which Wine's UI language follows): so is
# the report, while the transcript's message stays English.
report="Sample: 8 行目で型の不一致: D = A + 円
9 文字目の第 2 被演算子 '円' は変数 A～D でも数字でもない (型の不一致)"

# No arguments at all: the program's own name picks Sample.LNS and the caption.
run bare answer_yes 5
check "bare: boxes answered" "$boxes" 5
check "bare: exit status" "$status" 1
check "bare: standard error" "$(cat "$work/bare.err")" "$report"
check "bare: standard output" "$(wc -c <"$work/bare.out")" 0

# The same script by the same rule, with the transcript written to a file.
run recorded answer_yes 5 --transcript=yes.jsonl
check "recorded: boxes answered" "$boxes" 5
check "recorded: exit status" "$status" 1
check_transcript recorded "$here/expected.jsonl" "$run_dir/yes.jsonl"

# No ends the run at the End line.
run declined answer_no 2 --transcript=no.jsonl
check "declined: boxes answered" "$boxes" 2
check "declined: exit status" "$status" 0
check_transcript declined "$here/expected-no.jsonl" "$run_dir/no.jsonl"

# No script beside the program: the Open dialog, captioned Sample, shows
# the folder; a script typed into it runs under its own name (caption Other),
# and Cancel ends the run quietly.
chooser() {  # chooser KEYS...: answers the chooser; prints 1 when it closed
  local id
  id=$(window Sample) && xdotool windowfocus --sync "$id" && sleep 0.3 &&
    /usr/bin/import -window "$id" "$work/chooser.png" || { echo 0; return; }
  for key in "$@"; do
    case $key in
      type:*) xdotool type --delay 50 "${key#type:}" ;;
      *) xdotool key "$key" ;;
    esac
  done
  gone "$id" && echo 1 || echo 0
}
cancel_chooser() { chooser Escape; }
# Chooses Other.LNS, then answers its box (captioned Other).
choose_other() {
  local n id
  n=$(chooser type:Other.LNS Return)
  id=$(window Other) && xdotool windowfocus --sync "$id" && xdotool key Return && gone "$id" ||
    n=0
  echo $n
}
run_dir=$work/empty
mkdir -p "$run_dir"
cp "$exe" "$run_dir/Sample.exe"
printf 'Msgbox chosen\n' | pack > "$run_dir/Other.LNS"
run cancelled cancel_chooser 1 --transcript=cancelled.jsonl
check "cancelled: chooser shown" "$boxes" 1
check "cancelled: exit status" "$status" 0
# Wine's Open dialog says on standard error that it cannot read Z:'s volume label.
check "cancelled: output" "$(cat "$work/cancelled.out" "$work/cancelled.err" | grep -v '^wine: ')" ""
check "cancelled: no transcript" "$(test -e "$run_dir/cancelled.jsonl" && echo written)" ""
run chosen choose_other 1 --transcript=chosen.jsonl
check "chosen: chooser shown" "$boxes" 1
check "chosen: exit status" "$status" 0
check "chosen: standard error" "$(grep -v '^wine: ' "$work/chosen.err")" ""
check "chosen: transcript" "$(head -1 "$run_dir/chosen.jsonl")" \
  '{"dialog":"message","caption":"Other","prompt":"chosen"}'

# A run that goes on without a dialog: after 3 s a window captioned Sample
# says so, with the lines run and a Stop button; Enter on Stop (it has the
# focus) ends the run as interrupted, status 130.
press_stop() {
  local id n=0
  id=$(window Sample) && xdotool windowfocus --sync "$id" && sleep 0.3 &&
    /usr/bin/import -window "$id" "$work/still-running.png" && xdotool key Return &&
    gone "$id" && n=1
  echo $n
}
run_dir=$work/loop
mkdir -p "$run_dir"
cp "$exe" "$run_dir/Sample.exe"
printf 'Go to 1\n' | pack > "$run_dir/Sample.LNS"
run stopped press_stop 1 --transcript=stopped.jsonl
check "stopped: Stop pressed" "$boxes" 1
check "stopped: exit status" "$status" 130
check "stopped: standard error" "$(cat "$work/stopped.err")" "Sample: 1 行目で中断: Go to 1"
check "stopped: end record" "$(sed 's/,"vars".*//' "$run_dir/stopped.jsonl")" \
  '{"end":"error","error":"interrupted","line":1,"message":"Sample: interrupted at line 1: Go to 1"'

# Closing the window (WM_DELETE_WINDOW, as a window manager's close button
# sends it) acts as Stop.
if [ -x "${LNS_CLOSE_WINDOW:-}" ]; then
  close_running() {
    local id n=0
    id=$(window Sample) && "$LNS_CLOSE_WINDOW" "$id" && gone "$id" && n=1
    echo $n
  }
  run closed close_running 1 --transcript=closed.jsonl
  check "closed: window closed" "$boxes" 1
  check "closed: exit status" "$status" 130
  check "closed: end record" "$(sed 's/,"vars".*//' "$run_dir/closed.jsonl")" \
    '{"end":"error","error":"interrupted","line":1,"message":"Sample: interrupted at line 1: Go to 1"'
fi

if [ -n "$shots" ]; then
  for box in message question input error; do cp "$work/bare-$box.png" "$shots/win32-$box.png"; done
  cp "$work/still-running.png" "$shots/win32-still-running.png"
  cp "$work/chooser.png" "$shots/win32-chooser.png"
fi
echo "windows-dialogs: $pass passed, $fail failed"
[ "$fail" = 0 ]
