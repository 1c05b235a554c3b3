#!/usr/bin/env bash
# Drives lns.exe's desktop dialogs under Wine and Xvfb: a copy named Sample.exe,
# started with no arguments in a folder that holds Sample.LNS (CP932, Japanese
# text), must show each box captioned Sample, take the keys, show the error
# report in an error box and exit 1; a second run of the same script with
# --transcript must write exactly expected.jsonl, and a third that answers No
# exactly expected-no.jsonl; in a folder without the script, the Open dialog
# chooses one or is cancelled; a loop without dialogs is stopped with Stop;
# every box can end the script (its window menu, Ctrl+Q, Ctrl+Break); the
# file association that lnsc.exe --register writes opens scripts with lns.exe.
#
# usage: dialogs.sh LNS_EXE WORK_DIR [SHOTS_DIR]
# Wine must be set up by the caller (WINEPREFIX with Managed=N, DISPLAY);
# screenshots land in WORK_DIR and, when given, are copied to SHOTS_DIR.
# LNS_PROBE names tests/windows/probe.cpp built, LNS_CLOSE_WINDOW the close tool.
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
# The visible top-level windows, those without a caption too (a menu).
visible_windows() { xdotool search --onlyvisible --maxdepth 1 --name '' 2>/dev/null | wc -l; }
# answer OLD KEYS...: focuses the next box captioned CAPTION (Sample unless
# set; not OLD), sends the keys (type:TEXT types TEXT, shot:NAME takes the
# box's picture, menu:LETTER opens the window menu with Alt+Space and chooses
# LETTER in it) and waits until the box closes; prints its id.
answer() {
  local old=$1 id before
  shift
  id=$(window "${CAPTION:-Sample}" "$old") || { echo "no box captioned ${CAPTION:-Sample} after $old" >&2; return 1; }
  xdotool windowfocus --sync "$id"
  for key in "$@"; do
    case $key in
      type:*) LC_ALL=C.UTF-8 xdotool type --delay 100 "${key#type:}" ;;
      shot:*) sleep 0.3; /usr/bin/import -window "$id" "$work/${key#shot:}.png" ;;
      menu:*)
        before=$(visible_windows)
        xdotool key alt+space
        for _ in $(seq 400); do [ "$(visible_windows)" -gt "$before" ] && break; sleep 0.05; done
        xdotool key "${key#menu:}"
        ;;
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

# No script beside the program: it says that Sample.LNS is not in the folder
# (on standard error, where that is seen), then the Open dialog, titled to say
# what to choose, shows the folder; a script typed into it runs under its own
# name (caption Other), and Cancel ends the run quietly.
chooser_title="Sample: 実行するスクリプトを選んでください"
chooser() {  # chooser KEYS...: answers the chooser; prints 1 when it closed
  local id
  id=$(window "$chooser_title") && xdotool windowfocus --sync "$id" && sleep 0.3 &&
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
missing="lns: $(winepath -w "$run_dir" | tr -d '\r') に Sample.LNS が見つかりません。実行するスクリプトを選んでください"
run cancelled cancel_chooser 1 --transcript=cancelled.jsonl
check "cancelled: chooser shown" "$boxes" 1
check "cancelled: exit status" "$status" 0
# Wine's Open dialog says on standard error that it cannot read Z:'s volume label.
check "cancelled: output" "$(cat "$work/cancelled.out" "$work/cancelled.err" | grep -v '^wine: ')" \
  "$missing"
check "cancelled: no transcript" "$(test -e "$run_dir/cancelled.jsonl" && echo written)" ""
run chosen choose_other 1 --transcript=chosen.jsonl
check "chosen: chooser shown" "$boxes" 1
check "chosen: exit status" "$status" 0
check "chosen: standard error" "$(grep -v '^wine: ' "$work/chosen.err")" "$missing"
check "chosen: transcript" "$(head -1 "$run_dir/chosen.jsonl")" \
  '{"dialog":"message","caption":"Other","prompt":"chosen"}'

# Started as Explorer or a shortcut starts it (no console, no standard
# handles): the missing Sample.LNS is said in an error box before the chooser,
# and a wrong option in the shortcut is reported in a box (status 2).
if [ -n "${LNS_PROBE:-}" ]; then
  # start_as_explorer NAME COMMAND_LINE TITLE=KEY...: answers the windows in
  # turn; the first one's text goes to NAME.txt.
  start_as_explorer() {
    local name=$1 command=$2 prober id old=none n=0 key
    shift 2
    (cd "$run_dir" && LANG=ja_JP.UTF-8 timeout 90 wine "$LNS_PROBE" start "$command" \
      </dev/null >/dev/null 2>&1) &
    prober=$!
    for key in "$@"; do
      id=$(window "${key%%=*}" "$old") && xdotool windowfocus --sync "$id" ||
        { kill "$prober" 2>/dev/null; break; }
      if [ "$n" = 0 ]; then
        (cd "$run_dir" && wine "$LNS_PROBE" text "${key%%=*}" </dev/null 2>&1 | tr -d '\r' \
          >"$work/$name.txt") || true
      fi
      xdotool key "${key#*=}" && gone "$id" || { kill "$prober" 2>/dev/null; break; }
      old=$id n=$((n + 1))
    done
    status=0
    wait "$prober" || status=$?
    boxes=$n
  }
  start_as_explorer missing Sample.exe Sample=Return "$chooser_title=Escape"
  check "from Explorer, no script: the box and the chooser" "$boxes" 2
  check "from Explorer, no script: the box says so" "$(cat "$work/missing.txt")" "${missing#lns: }"
  check "from Explorer, no script: exit status" "$status" 0
  start_as_explorer usage "Sample.exe --seeds=1" Sample=Return
  check "from a shortcut, a wrong option: its box" "$boxes" 1
  check "from a shortcut, a wrong option: the box says what is wrong" "$(cat "$work/usage.txt")" \
    "lns: 不明なオプション '--seeds'（'--seed' のことですか?）"
  check "from a shortcut, a wrong option: exit status" "$status" 2
  # A script that cannot be read: in a box from Explorer, on standard error
  # alone where that is seen (the run ends by itself, no box waits).
  start_as_explorer unreadable "Sample.exe nope.txt" nope=Return
  check "from Explorer, an unreadable script: its box" "$boxes" 1
  check "from Explorer, an unreadable script: exit status" "$status" 1
  status=0
  (cd "$run_dir" && LANG=C.UTF-8 timeout 60 wine Sample.exe nope.txt </dev/null >/dev/null \
    2>"$work/unreadable.err") || status=$?
  check "redirected, an unreadable script: exit status, no box" "$status" 1
  check "redirected, an unreadable script: standard error" "$(cat "$work/unreadable.err")" \
    "lns: cannot read nope.txt: No such file or directory"
fi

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
# Its title bar shows the program's icon, whose orange corner no other icon has.
check "the still-running window has the program's icon" \
  "$(/usr/bin/convert "$work/still-running.png" -crop 24x24+0+0 txt:- |
    awk -F'[,: ()]+' 'NR > 1 && $3 > 200 && $4 > 100 && $4 < 200 && $5 < 100 { n++ } END { print (n > 0) }')" 1
# Ctrl+Q on the window stops too.
stop_by_key() {
  local id n=0
  id=$(window Sample) && xdotool windowfocus --sync "$id" && xdotool key ctrl+q && gone "$id" && n=1
  echo $n
}
run stopped-by-key stop_by_key 1 --transcript=stopped-by-key.jsonl
check "stopped by Ctrl+Q: exit status" "$status" 130
check "stopped by Ctrl+Q: end record" \
  "$(grep -c '^{"end":"error","error":"interrupted",' "$run_dir/stopped-by-key.jsonl")" 1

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

# Every box of a script can end it, each way at the box's line as Ctrl+C does
# (status 130, the end record, no error box), while n and Escape answer as
# before: Ctrl+Q on a question, the window menu's Stop script on an input box
# (the typed text not taken), Ctrl+Break on a message.
run_dir=$work/spin
mkdir -p "$run_dir"
cp "$exe" "$run_dir/Sample.exe"
printf 'Do\nA = MsgBox(Again?, 4)\nB = InputBox(Guess?)\nMsgbox B\nLoop\n' | pack >"$run_dir/Sample.LNS"
stop_question() {
  local n=0 id=none
  id=$(answer $id n) && n=1 && id=$(answer $id Escape) && n=2 && id=$(answer $id Return) && n=3 &&
    id=$(answer $id ctrl+q) && n=4
  echo $n
}
stop_input() {
  local n=0 id=none
  id=$(answer $id Return) && n=1 && id=$(answer $id type:abc shot:stop-menu menu:t) && n=2
  echo $n
}
stop_message() {
  local n=0 id=none
  id=$(answer $id Return) && n=1 && id=$(answer $id type:7 Return) && n=2 &&
    id=$(answer $id ctrl+Break) && n=3
  echo $n
}
stopped_record() {  # stopped_record LINE TEXT VARS
  echo '{"end":"error","error":"interrupted","line":'"$1"',"message":"Sample: interrupted at line '"$1: $2"'","vars":'"$3"'}'
}
run stop-question stop_question 4 --transcript=question.jsonl
check "Ctrl+Q on a question: boxes answered" "$boxes" 4
check "Ctrl+Q on a question: exit status" "$status" 130
check "Ctrl+Q on a question: transcript" "$(cat "$run_dir/question.jsonl")" \
  '{"dialog":"question","caption":"Sample","prompt":"Again?","answer":"no"}
{"dialog":"input","caption":"Sample","prompt":"Guess?","answer":""}
{"dialog":"message","caption":"Sample","prompt":""}
'"$(stopped_record 2 'A = MsgBox(Again?, 4)' '{"A":{"kind":"integer16","text":"2"},"B":{"kind":"text","text":""},"C":{"kind":"number","text":"0"},"D":{"kind":"number","text":"0"}}')"
check "Ctrl+Q on a question: standard error" "$(cat "$work/stop-question.err")" \
  "Sample: 2 行目で中断: A = MsgBox(Again?, 4)"
run stop-input stop_input 2 --transcript=input.jsonl
check "the window menu's Stop script on an input box: boxes answered" "$boxes" 2
check "the window menu's Stop script on an input box: exit status" "$status" 130
check "the window menu's Stop script on an input box: end record" "$(tail -1 "$run_dir/input.jsonl")" \
  "$(stopped_record 3 'B = InputBox(Guess?)' '{"A":{"kind":"integer16","text":"1"},"B":{"kind":"number","text":"0"},"C":{"kind":"number","text":"0"},"D":{"kind":"number","text":"0"}}')"
run stop-message stop_message 3 --transcript=message.jsonl
check "Ctrl+Break on a message: boxes answered" "$boxes" 3
check "Ctrl+Break on a message: exit status" "$status" 130
check "Ctrl+Break on a message: end record" "$(tail -1 "$run_dir/message.jsonl")" \
  "$(stopped_record 4 'Msgbox B' '{"A":{"kind":"integer16","text":"1"},"B":{"kind":"text","text":"7"},"C":{"kind":"number","text":"0"},"D":{"kind":"number","text":"0"}}')"
# Ctrl+C in the console of lnsc.exe (SIGINT to Wine, which hands the console
# its Ctrl+C) closes the open box at once and ends the run there.
cp "$(dirname "$exe")/lnsc.exe" "$run_dir/"
(cd "$run_dir" && LANG=C.UTF-8 exec timeout --foreground 90 wine lnsc.exe --ui=gui \
  --transcript=ctrl-c.jsonl Sample.LNS </dev/null >/dev/null 2>"$work/ctrl-c.err") &
console_run=$!
status=0
if id=$(CAPTION=Sample window Sample); then
  kill -INT "$console_run"
  gone "$id" || check "Ctrl+C in the console closes the box" "still open" "closed"
else
  check "lnsc.exe shows its box" "no window" "a window"
  kill "$console_run"
fi
wait "$console_run" || status=$?
check "Ctrl+C in the console: exit status" "$status" 130
check "Ctrl+C in the console: end record" "$(tail -1 "$run_dir/ctrl-c.jsonl")" \
  "$(stopped_record 2 'A = MsgBox(Again?, 4)' '{"A":{"kind":"number","text":"0"},"B":{"kind":"number","text":"0"},"C":{"kind":"number","text":"0"},"D":{"kind":"number","text":"0"}}')"

# The file association, for the user alone: lnsc.exe --register writes it
# under HKEY_CURRENT_USER (read back with reg query; nothing under
# HKEY_LOCAL_MACHINE), a script opened through it as Explorer opens it (its
# extension's type's open command, from a folder whose name has a blank) runs
# in lns.exe, and lnsc.exe --unregister takes away what it wrote and only that.
assoc=$work/assoc
mkdir -p "$assoc" "$assoc/my scripts"
cp "$exe" "$(dirname "$exe")/lnsc.exe" "$assoc/"
printf 'Msgbox Opened\n' | pack >"$assoc/my scripts/Game.LNS"
classes='HKCU\Software\Classes'
reg_value() {  # reg_value KEY [VALUE]: the value's data as reg query shows it, or "none"
  local out which=(/ve)
  [ -z "${2:-}" ] || which=(/v "$2")
  out=$(wine reg query "$1" "${which[@]}" 2>/dev/null </dev/null | tr -d '\r') || { echo none; return; }
  sed -n 's/^    .*    REG_SZ    //p' <<<"$out" | head -1
}
wine reg add "$classes\.LNS" /v "Content Type" /d text/plain /f >/dev/null 2>&1 </dev/null
registered=$(cd "$assoc" && LANG=C.UTF-8 timeout 60 wine lnsc.exe --register </dev/null | tr -d '\r')
check "lnsc.exe --register: exit status" "$?" 0
program=$(winepath -w "$assoc/lns.exe" 2>/dev/null | tr -d '\r')
check "lnsc.exe --register: says so" "$registered" "lns: .LNS files now open with $program (for this user)"
check "registered: .LNS is an LNS script" "$(reg_value "$classes\.LNS")" lns.script
check "registered: its open command" "$(reg_value "$classes\lns.script\shell\open\command")" \
  "\"$program\" \"%1\""
check "registered: its icon" "$(reg_value "$classes\lns.script\DefaultIcon")" "\"$program\",0"
check "registered: lns.exe offers to open .LNS files" \
  "$(wine reg query "$classes\Applications\lns.exe\SupportedTypes" </dev/null 2>/dev/null | tr -d '\r' | grep -c '^    \.LNS ')" 1
check "registered: nothing for all users" "$(reg_value 'HKLM\Software\Classes\lns.script')" none
open_game() {
  local id n=0
  id=$(CAPTION=Game window Game) && xdotool windowfocus --sync "$id" && xdotool key Return && gone "$id" && n=1
  echo $n
}
(cd "$assoc" && timeout 90 wine "$LNS_PROBE" open "$(winepath -w "$assoc/my scripts/Game.LNS" | tr -d '\r')" \
  </dev/null >"$work/open.out" 2>"$work/open.err") &
opener=$!
opened=$(open_game)
[ "$opened" = 1 ] || kill "$opener" 2>/dev/null
wait "$opener"
check "a script opened through the association: exit status" "$?" 0
check "a script opened through the association: its box" "$opened" 1
unregistered=$(cd "$assoc" && LANG=C.UTF-8 timeout 60 wine lnsc.exe --unregister </dev/null | tr -d '\r')
check "lnsc.exe --unregister: exit status" "$?" 0
check "lnsc.exe --unregister: says so" "$unregistered" "lns: .LNS files no longer open with lns.exe"
check "unregistered: the type is gone" "$(reg_value "$classes\lns.script")" none
check "unregistered: .LNS names no type" "$(reg_value "$classes\.LNS")" "(value not set)"
check "unregistered: what another program put under .LNS stays" \
  "$(reg_value "$classes\.LNS" "Content Type")" text/plain
check "unregistered: lns.exe no longer offers itself" "$(reg_value "$classes\Applications\lns.exe")" none
wine reg delete "$classes\.LNS" /f >/dev/null 2>&1 </dev/null

# lns.exe double-clicked under its own name with no script offers once, before
# the chooser, to open .LNS files: No is remembered (no offer the next time,
# until --unregister forgets it), Yes writes the association. Once they open
# with it, it offers nothing.
lns_chooser="lns: 実行するスクリプトを選んでください"
run_dir=$assoc
start_as_explorer offer-no lns.exe lns=n "$lns_chooser=Escape"
check "the offer, answered No: the box and the chooser" "$boxes" 2
check "the offer, answered No: exit status" "$status" 0
check "the offer says what it does" "$(cat "$work/offer-no.txt")" \
  "ダブルクリックした .LNS スクリプトを lns.exe で開きますか?

この設定はこのユーザーだけのもので、lnsc.exe --unregister で元に戻せます。"
check "the offer, answered No: nothing associated" "$(reg_value "$classes\lns.script")" none
start_as_explorer offer-again lns.exe "$lns_chooser=Escape"
check "after No, no offer: the chooser first" "$boxes" 1
(cd "$assoc" && timeout 60 wine lnsc.exe --unregister </dev/null >/dev/null 2>&1)
start_as_explorer offer-yes lns.exe lns=Return "$lns_chooser=Escape"
check "the offer again after --unregister, answered Yes: the box and the chooser" "$boxes" 2
check "the offer answered Yes: .LNS is an LNS script" "$(reg_value "$classes\.LNS")" lns.script
check "the offer answered Yes: its open command" \
  "$(reg_value "$classes\lns.script\shell\open\command")" "\"$program\" \"%1\""
start_as_explorer offer-done lns.exe "$lns_chooser=Escape"
check "once associated, no offer: the chooser first" "$boxes" 1
(cd "$assoc" && timeout 60 wine lnsc.exe --unregister </dev/null >/dev/null 2>&1)
check "--unregister leaves nothing of lns" \
  "$(reg_value "$classes\lns.script") $(reg_value 'HKCU\Software\lns') $(reg_value "$classes\.LNS")" \
  "none none none"

if [ -n "$shots" ]; then
  for box in message question input error; do cp "$work/bare-$box.png" "$shots/win32-$box.png"; done
  cp "$work/still-running.png" "$shots/win32-still-running.png"
  cp "$work/chooser.png" "$shots/win32-chooser.png"
fi
echo "windows-dialogs: $pass passed, $fail failed"
[ "$fail" = 0 ]
