#!/usr/bin/env bash
# Drives lns.exe's desktop dialogs under Wine and Xvfb: a copy named Sample.exe,
# started with no arguments in a folder that holds Sample.LNS (CP932, Japanese
# text), must show each box captioned Sample, take the keys, show the error
# report in an error box and exit 1; a second run of the same script with
# --transcript must write exactly expected.jsonl, and a third that answers No
# exactly expected-no.jsonl; in a folder without the script, the report goes to
# an error box.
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

report="Sample: type mismatch at line 8: D = A + 円
the second operand '円' at character 9 is neither a variable A to D nor a digit (type mismatch)"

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

# No script beside the program: the report goes to standard error and into
# an error box captioned like the others.
answer_report() {
  local n=0
  answer none Return >/dev/null && n=1
  echo $n
}
run_dir=$work/empty
mkdir -p "$run_dir"
cp "$exe" "$run_dir/Sample.exe"
run missing answer_report 1
check "missing: boxes answered" "$boxes" 1
check "missing: exit status" "$status" 1
check "missing: standard error" \
  "$(sed 's/file .*\\Sample.LNS: /file DIR\\Sample.LNS: /' "$work/missing.err")" \
  'Sample: cannot open script file DIR\Sample.LNS: No such file or directory (started as Sample, lns runs Sample.LNS from the current directory; to run another script: lns run SCRIPT; see lns --help)'

if [ -n "$shots" ]; then
  for box in message question input error; do cp "$work/bare-$box.png" "$shots/win32-$box.png"; done
fi
echo "windows-dialogs: $pass passed, $fail failed"
[ "$fail" = 0 ]
