#!/usr/bin/env bash
# Drives `lns --ui=gui` in an X server of its own: finds every box by its
# exact caption, checks what it shows (as its widgets report it through
# LNS_GTK_SHOWN), answers it with keys, takes screenshots, and checks the
# transcript, standard error and exit status. Prints "N passed, N failed";
# exits 77 (skipped) when Xvfb, xdotool or the GTK module is missing.
# Usage: dialogs_test.sh LNS PACK_LINES HAS_GTK_MODULE SHOTS_DIR [CLOSE_WINDOW]
set -uo pipefail
LNS=$(realpath "$1") PACK=$(realpath "$2") HAS_MODULE=$3 SHOTS=$(realpath -m "$4")
CLOSE_WINDOW=${5:-none}
. "$(dirname "$0")/desktop_lib.sh"
require_tools
require "lns was built without the GTK module (libgtk-3-dev missing)" test "$HAS_MODULE" = 1

WORK=$(mktemp -d /tmp/lns-desktop-XXXXXX)
mkdir -p "$SHOTS"
start_xvfb "$WORK"
T_ALL=$(date +%s%N)

# Does what one box line says: KEYS ;; SHOWN. KEYS are steps split at " + ":
# an xdotool key name, type:TEXT, shot:NAME (a screenshot into SHOTS, for
# the README), click:stop (a click on the box's Stop script button, the
# leftmost in its bottom row) or close (the title bar's close, as a window
# manager sends it).
# Leaves the box's window id in BOX_ID.
answer_box() {  # answer_box CASE N OLDID LINE
  local name=$1 n=$2 old=$3 keys=${4%% ;; *} want=${4#* ;; } id step
  id=$(win "$name" "$old") || { check "$name box $n appears" "no window" "a window"; return 1; }
  BOX_ID=$id
  [ "$n" = 1 ] && FIRST_MS=$(ms_since "$t0")  # t0: the launch time in run_case
  lines_at_least "$WORK/$name/shown.jsonl" "$n"
  check "$name box $n shows" "$(sed -n "${n}p" "$WORK/$name/shown.jsonl")" "$want"
  xdotool windowfocus --sync "$id"
  # Every box on the screen, drawn.
  check "$name box $n is drawn" "$(shot_drawn "$id" "$SHOTS/$name-$n.png" && echo drawn)" drawn
  while IFS= read -r step; do
    case $step in
      shot:*) /usr/bin/import -window "$id" "$SHOTS/${step#shot:}.png" ;;
      type:*) LC_ALL=C.UTF-8 xdotool type --delay 50 "${step#type:}" ;;
      click:stop)
        eval "$(xdotool getwindowgeometry --shell "$id")"
        xdotool mousemove --window "$id" 40 $((HEIGHT - 20)) click 1
        ;;
      close) "$CLOSE_WINDOW" "$id" ;;
      *) xdotool key "$step" ;;
    esac
  done < <(sed 's/ + /\n/g' <<<"$keys")
  ANSWERED_AT=$(date +%s%N)
  gone "$id" || check "$name box $n closes after $keys" "still open" "closed"
}

# One case from standard input: sections "--- script", "--- boxes" (one line
# per box, in order; lines starting with # are comments), "--- transcript",
# "--- stderr". The script runs as CASE.LNS, so CASE is every box's caption.
run_case() {  # run_case CASE STATUS
  local name=$1 status=$2 dir=$WORK/$1 t0 pid rc old=none n=0 line BOX_ID FIRST_MS=- ANSWERED_AT
  mkdir -p "$dir"
  awk -v d="$dir" '/^--- /{f=d "/" $2 ".txt"; printf "" > f; next} f && !/^#/{print > f}'
  "$PACK" "$dir/script.txt" "$dir/$name.LNS"
  t0=$(date +%s%N)
  # The C locale: button labels as compared below, untranslated.
  (cd "$dir" && LC_ALL=C.UTF-8 LNS_GTK_SHOWN=$dir/shown.jsonl exec timeout 60 "$LNS" --ui=gui \
    --transcript=transcript.jsonl "$name.LNS" >out.txt 2>err.txt) &
  pid=$!
  while IFS= read -r line; do
    n=$((n + 1))
    answer_box "$name" "$n" "$old" "$line" || { kill "$pid"; break; }
    old=$BOX_ID
  done <"$dir/boxes.txt"
  wait "$pid"
  rc=$?
  local last_ms
  last_ms=$(ms_since "$ANSWERED_AT")  # from the key that answered the last box to the exit
  check "$name exit status" "$rc" "$status"
  check "$name transcript" "$(cat "$dir/transcript.jsonl")" "$(cat "$dir/transcript.txt")"
  check "$name standard error" "$(cat "$dir/err.txt")" "$(cat "$dir/stderr.txt")"
  check "$name boxes shown" "$(wc -l <"$dir/shown.jsonl")" "$n"
  echo "timing: $name: first box after $FIRST_MS ms, $n boxes in $(ms_since "$t0") ms, last box to exit $last_ms ms"
}

run_case Questions 0 <<'CASE'
--- script
A = MsgBox(Continue?, 4)
B = MsgBox(Really quit?, 4)
C = MsgBox(Closed?, 4)
Msgbox A
Msgbox B
--- boxes
# Enter answers Yes, the default; alt+n answers No; Escape is not Yes.
shot:gtk-question + Return ;; {"title":"Questions","texts":["Continue?"],"buttons":["Stop script","_No","_Yes"],"default":"_Yes","icon":false,"markup":false}
alt+n ;; {"title":"Questions","texts":["Really quit?"],"buttons":["Stop script","_No","_Yes"],"default":"_Yes","icon":false,"markup":false}
Escape ;; {"title":"Questions","texts":["Closed?"],"buttons":["Stop script","_No","_Yes"],"default":"_Yes","icon":false,"markup":false}
Return ;; {"title":"Questions","texts":["1"],"buttons":["Stop script","_OK"],"default":"_OK","icon":false,"markup":false}
space ;; {"title":"Questions","texts":["2"],"buttons":["Stop script","_OK"],"default":"_OK","icon":false,"markup":false}
--- transcript
{"dialog":"question","caption":"Questions","prompt":"Continue?","answer":"yes"}
{"dialog":"question","caption":"Questions","prompt":"Really quit?","answer":"no"}
{"dialog":"question","caption":"Questions","prompt":"Closed?","answer":"no"}
{"dialog":"message","caption":"Questions","prompt":"1"}
{"dialog":"message","caption":"Questions","prompt":"2"}
{"end":"finished","vars":{"A":{"kind":"integer16","text":"1"},"B":{"kind":"integer16","text":"2"},"C":{"kind":"integer16","text":"2"},"D":{"kind":"number","text":"0"}}}
--- stderr
CASE

run_case Inputs 0 <<'CASE'
--- script
C = InputBox(お名前は?)
D = InputBox(Cancel me)
Msgbox C
Msgbox D
--- boxes
# Typed Japanese text accepted with Enter; typed text dropped by Escape.
type:山田 太郎 + shot:gtk-input + Return ;; {"title":"Inputs","texts":["お名前は?"],"buttons":["_Cancel","_OK","Stop script"],"default":"_OK","icon":false,"markup":false,"entry":""}
type:abc + Escape ;; {"title":"Inputs","texts":["Cancel me"],"buttons":["_Cancel","_OK","Stop script"],"default":"_OK","icon":false,"markup":false,"entry":""}
Return ;; {"title":"Inputs","texts":["山田 太郎"],"buttons":["Stop script","_OK"],"default":"_OK","icon":false,"markup":false}
Return ;; {"title":"Inputs","texts":[""],"buttons":["Stop script","_OK"],"default":"_OK","icon":false,"markup":false}
--- transcript
{"dialog":"input","caption":"Inputs","prompt":"お名前は?","answer":"山田 太郎"}
{"dialog":"input","caption":"Inputs","prompt":"Cancel me","answer":""}
{"dialog":"message","caption":"Inputs","prompt":"山田 太郎"}
{"dialog":"message","caption":"Inputs","prompt":""}
{"end":"finished","vars":{"A":{"kind":"number","text":"0"},"B":{"kind":"number","text":"0"},"C":{"kind":"text","text":"山田 太郎"},"D":{"kind":"text","text":""}}}
--- stderr
CASE

run_case Literal 0 <<'CASE'
--- script
Msgbox こんにちは、<b>世界</b>。 %s%n &amp;
A = MsgBox(<i>Sure?</i>, 4)
B = InputBox(<u>Name</u> %d)
--- boxes
# Markup and format characters are shown as they are written.
shot:gtk-message + Return ;; {"title":"Literal","texts":["こんにちは、<b>世界</b>。 %s%n &amp;"],"buttons":["Stop script","_OK"],"default":"_OK","icon":false,"markup":false}
Return ;; {"title":"Literal","texts":["<i>Sure?</i>"],"buttons":["Stop script","_No","_Yes"],"default":"_Yes","icon":false,"markup":false}
type:<b> + Return ;; {"title":"Literal","texts":["<u>Name</u> %d"],"buttons":["_Cancel","_OK","Stop script"],"default":"_OK","icon":false,"markup":false,"entry":""}
--- transcript
{"dialog":"message","caption":"Literal","prompt":"こんにちは、<b>世界</b>。 %s%n &amp;"}
{"dialog":"question","caption":"Literal","prompt":"<i>Sure?</i>","answer":"yes"}
{"dialog":"input","caption":"Literal","prompt":"<u>Name</u> %d","answer":"<b>"}
{"end":"finished","vars":{"A":{"kind":"integer16","text":"1"},"B":{"kind":"text","text":"<b>"},"C":{"kind":"number","text":"0"},"D":{"kind":"number","text":"0"}}}
--- stderr
CASE

run_case Failing 1 <<'CASE'
--- script
Msgbox A
B = A + x
Msgbox never
--- boxes
Return ;; {"title":"Failing","texts":["0"],"buttons":["Stop script","_OK"],"default":"_OK","icon":false,"markup":false}
shot:gtk-error + Return ;; {"title":"Failing","texts":["Failing: type mismatch at line 2: B = A + x\nthe second operand 'x' at character 9 is neither a variable A to D nor a digit (type mismatch)"],"buttons":["_OK"],"default":"_OK","icon":true,"markup":false}
--- transcript
{"dialog":"message","caption":"Failing","prompt":"0"}
{"end":"error","error":"type-mismatch","line":2,"message":"Failing: type mismatch at line 2: B = A + x\nthe second operand 'x' at character 9 is neither a variable A to D nor a digit (type mismatch)","vars":{"A":{"kind":"number","text":"0"},"B":{"kind":"number","text":"0"},"C":{"kind":"number","text":"0"},"D":{"kind":"number","text":"0"}}}
--- stderr
Failing: type mismatch at line 2: B = A + x
the second operand 'x' at character 9 is neither a variable A to D nor a digit (type mismatch)
CASE

# Every box of a script can end it: Ctrl+Q or a click on Stop script ends the
# run at the box's line as Ctrl+C does (status 130, no dialog record, no error
# box), while Escape, closing and Tab stay the box's own answers.
run_case Spin 130 <<'CASE'
--- script
Do
A = MsgBox(Again?, 4)
Msgbox A
Loop
--- boxes
Escape ;; {"title":"Spin","texts":["Again?"],"buttons":["Stop script","_No","_Yes"],"default":"_Yes","icon":false,"markup":false}
Return ;; {"title":"Spin","texts":["2"],"buttons":["Stop script","_OK"],"default":"_OK","icon":false,"markup":false}
Tab + Return ;; {"title":"Spin","texts":["Again?"],"buttons":["Stop script","_No","_Yes"],"default":"_Yes","icon":false,"markup":false}
Escape ;; {"title":"Spin","texts":["2"],"buttons":["Stop script","_OK"],"default":"_OK","icon":false,"markup":false}
ctrl+q ;; {"title":"Spin","texts":["Again?"],"buttons":["Stop script","_No","_Yes"],"default":"_Yes","icon":false,"markup":false}
--- transcript
{"dialog":"question","caption":"Spin","prompt":"Again?","answer":"no"}
{"dialog":"message","caption":"Spin","prompt":"2"}
{"dialog":"question","caption":"Spin","prompt":"Again?","answer":"no"}
{"dialog":"message","caption":"Spin","prompt":"2"}
{"end":"error","error":"interrupted","line":2,"message":"Spin: interrupted at line 2: A = MsgBox(Again?, 4)","vars":{"A":{"kind":"integer16","text":"2"},"B":{"kind":"number","text":"0"},"C":{"kind":"number","text":"0"},"D":{"kind":"number","text":"0"}}}
--- stderr
Spin: interrupted at line 2: A = MsgBox(Again?, 4)
CASE

# Closing a box answers as it always has: No, the empty text.
if [ "$CLOSE_WINDOW" != none ]; then
  run_case Closing 0 <<'CASE'
--- script
A = MsgBox(Close me?, 4)
B = InputBox(Close me too)
Msgbox A
--- boxes
close ;; {"title":"Closing","texts":["Close me?"],"buttons":["Stop script","_No","_Yes"],"default":"_Yes","icon":false,"markup":false}
type:abc + close ;; {"title":"Closing","texts":["Close me too"],"buttons":["_Cancel","_OK","Stop script"],"default":"_OK","icon":false,"markup":false,"entry":""}
Return ;; {"title":"Closing","texts":["2"],"buttons":["Stop script","_OK"],"default":"_OK","icon":false,"markup":false}
--- transcript
{"dialog":"question","caption":"Closing","prompt":"Close me?","answer":"no"}
{"dialog":"input","caption":"Closing","prompt":"Close me too","answer":""}
{"dialog":"message","caption":"Closing","prompt":"2"}
{"end":"finished","vars":{"A":{"kind":"integer16","text":"2"},"B":{"kind":"text","text":""},"C":{"kind":"number","text":"0"},"D":{"kind":"number","text":"0"}}}
--- stderr
CASE
fi

run_case Guessing 130 <<'CASE'
--- script
Do
B = InputBox(Your guess?)
Loop
--- boxes
# An empty guess (Escape) asks again; Ctrl+Q in the entry stops, the typed text not taken.
type:7 + Return ;; {"title":"Guessing","texts":["Your guess?"],"buttons":["_Cancel","_OK","Stop script"],"default":"_OK","icon":false,"markup":false,"entry":""}
Escape ;; {"title":"Guessing","texts":["Your guess?"],"buttons":["_Cancel","_OK","Stop script"],"default":"_OK","icon":false,"markup":false,"entry":""}
type:42 + shot:gtk-stop-input + ctrl+q ;; {"title":"Guessing","texts":["Your guess?"],"buttons":["_Cancel","_OK","Stop script"],"default":"_OK","icon":false,"markup":false,"entry":""}
--- transcript
{"dialog":"input","caption":"Guessing","prompt":"Your guess?","answer":"7"}
{"dialog":"input","caption":"Guessing","prompt":"Your guess?","answer":""}
{"end":"error","error":"interrupted","line":2,"message":"Guessing: interrupted at line 2: B = InputBox(Your guess?)","vars":{"A":{"kind":"number","text":"0"},"B":{"kind":"text","text":""},"C":{"kind":"number","text":"0"},"D":{"kind":"number","text":"0"}}}
--- stderr
Guessing: interrupted at line 2: B = InputBox(Your guess?)
CASE

run_case Clicked 130 <<'CASE'
--- script
Msgbox Round and round
Go to 1
--- boxes
Return ;; {"title":"Clicked","texts":["Round and round"],"buttons":["Stop script","_OK"],"default":"_OK","icon":false,"markup":false}
click:stop ;; {"title":"Clicked","texts":["Round and round"],"buttons":["Stop script","_OK"],"default":"_OK","icon":false,"markup":false}
--- transcript
{"dialog":"message","caption":"Clicked","prompt":"Round and round"}
{"end":"error","error":"interrupted","line":1,"message":"Clicked: interrupted at line 1: Msgbox Round and round","vars":{"A":{"kind":"number","text":"0"},"B":{"kind":"number","text":"0"},"C":{"kind":"number","text":"0"},"D":{"kind":"number","text":"0"}}}
--- stderr
Clicked: interrupted at line 1: Msgbox Round and round
CASE

# A long prompt wraps into a box of several lines instead of running off the screen.
wrap_case() {
  local dir=$WORK/Wrap id size
  mkdir -p "$dir"
  printf 'Msgbox %s\n' "$(printf '長い文章とlong words, %.0s' $(seq 12))" >"$dir/script.txt"
  "$PACK" "$dir/script.txt" "$dir/Wrap.LNS"
  (cd "$dir" && exec timeout 60 "$LNS" --ui=gui Wrap.LNS >/dev/null 2>&1) &
  id=$(win Wrap) || { check "Wrap box appears" "no window" "a window"; return; }
  size=$(xdotool getwindowgeometry --shell "$id" | tr '\n' ' ')
  eval "$(xdotool getwindowgeometry --shell "$id")"
  check "wrapped box is narrower than the screen ($size)" "$((WIDTH < 800))" 1
  check "wrapped box has several lines ($size)" "$((HEIGHT > 100))" 1
  xdotool windowfocus --sync "$id"
  xdotool key Return
  wait $!
  check "Wrap exit status" "$?" 0
}
wrap_case

# Clicks the middle of a box's default button: the bottom-most blue (the
# suggested action's colour) in a screenshot of the box. Fails when the
# button is not on the screen to be found or clicked.
click_default() {  # click_default ID SHOT
  local x y
  shot_drawn "$1" "$2" || return 1
  read -r x y < <(/usr/bin/convert "$2" txt:- | awk -F'[,: ()]+' '
    NR > 1 && $5 > 200 && $5 > $3 + 120 { xs[NR] = $1; ys[NR] = $2; if ($2 > bottom) bottom = $2 }
    END { for (i in xs) if (ys[i] > bottom - 12) { sx += xs[i]; sy += ys[i]; n++ }
          if (n) printf "%d %d\n", sx / n, sy / n }')
  [ -n "$x" ] && xdotool mousemove --window "$1" "$x" "$y" click 1
}

# Sets X, Y, WIDTH and HEIGHT to window ID's geometry once it stays the same
# for 0.2 s (at most 4 s): a prompt of many lines is laid out after the box
# is shown, and the box grows then.
settle() {  # settle ID
  local now last= _
  for _ in $(seq 20); do
    now=$(xdotool getwindowgeometry --shell "$1")
    [ "$now" = "$last" ] && break
    last=$now
    sleep 0.2
  done
  eval "$now"
}

# Long prompts: a word of 65,000 characters (as long as a line can be),
# 10,000 characters of Japanese, and 200 short lines (carriage returns). Each box appears with the whole prompt,
# takes at most 80 % of the screen's height, and shows its default button,
# which a click answers. KEYS are typed first (into an input box's entry);
# PROMPT is as JSON writes it.
long_case() {  # long_case NAME STATEMENT PROMPT KEYS SHOWN_TAIL RECORD [ANSWER]
  local name=$1 dir=$WORK/$1 id pid
  mkdir -p "$dir"
  printf '%s\n' "$2" >"$dir/script.txt"
  "$PACK" "$dir/script.txt" "$dir/$name.LNS"
  (cd "$dir" && LC_ALL=C.UTF-8 LNS_GTK_SHOWN=$dir/shown.jsonl exec timeout 60 "$LNS" --ui=gui \
    --transcript=transcript.jsonl "$name.LNS" >/dev/null 2>&1) &
  pid=$!
  id=$(win "$name") || { check "$name box appears" "no window" "a window"; kill $pid; wait $pid; return; }
  lines_at_least "$dir/shown.jsonl" 1
  check "$name box shows the whole prompt" "$(head -1 "$dir/shown.jsonl")" \
    "{\"title\":\"$name\",\"texts\":[\"$3\"],$5}"
  settle "$id"
  check "$name box fits the screen (${WIDTH}x$HEIGHT at $X,$Y)" \
    "$((X >= 0 && Y >= 0 && X + WIDTH <= 1024 && HEIGHT <= 768 * 8 / 10 && Y + HEIGHT <= 768))" 1
  xdotool windowfocus --sync "$id"
  [ -n "$4" ] && LC_ALL=C.UTF-8 xdotool type --delay 50 "$4"
  click_default "$id" "$SHOTS/$name.png" || check "$name default button is on the screen" no yes
  gone "$id" || check "$name box closes when its default button is clicked" "still open" "closed"
  [ -n "$(xdotool search --onlyvisible --name "^$name\$" 2>/dev/null)" ] && kill $pid
  wait $pid
  check "$name exit status" "$?" 0
  check "$name transcript" "$(head -1 "$dir/transcript.jsonl")" \
    "{\"dialog\":\"$6\",\"caption\":\"$name\",\"prompt\":\"$3\"${7:-}}"
}
LONG_WORD=$(printf 'x%.0s' $(seq 65000))
LONG_JAPANESE=$(printf '吾輩は猫である。名前はまだ無い。どこで生れたかとんと見当がつかぬ。%.0s' $(seq 303))。
long_case LongWord "Msgbox $LONG_WORD" "$LONG_WORD" "" \
  '"buttons":["Stop script","_OK"],"default":"_OK","icon":false,"markup":false' message
long_case LongJapanese "A = InputBox($LONG_JAPANESE)" "$LONG_JAPANESE" "abc" \
  '"buttons":["_Cancel","_OK","Stop script"],"default":"_OK","icon":false,"markup":false,"entry":""' input \
  ',"answer":"abc"'
long_case ManyLines "Msgbox $(printf 'a\r%.0s' $(seq 200))" "$(printf 'a\\r%.0s' $(seq 200))" "" \
  '"buttons":["Stop script","_OK"],"default":"_OK","icon":false,"markup":false' message

# A box with a short prompt is still as wide as desktop dialogs are, and
# wide enough for a long caption (about 7 pixels a character) and the title
# bar's buttons.
min_width_case() {
  local name=A_caption_much_longer_than_its_prompt dir=$WORK/MinWidth id
  mkdir -p "$dir"
  printf 'Msgbox 1\n' >"$dir/script.txt"
  "$PACK" "$dir/script.txt" "$dir/$name.LNS"
  (cd "$dir" && exec timeout 60 "$LNS" --ui=gui "$name.LNS" >/dev/null 2>&1) &
  id=$(win "$name") || { check "$name box appears" "no window" "a window"; return; }
  eval "$(xdotool getwindowgeometry --shell "$id")"
  check "box for a short prompt is as wide as its caption (${WIDTH}x$HEIGHT)" \
    "$((WIDTH >= 300 && WIDTH >= ${#name} * 7 + 100))" 1
  xdotool windowfocus --sync "$id"
  xdotool key Return
  wait $!
  check "$name exit status" "$?" 0
}
min_width_case

# A run that goes on without a dialog shows, after 3 s, a window captioned
# like its dialogs with a Stop button; Stop ends the run as interrupted
# (status 130). The window must close by Stop when ENDS_BY is "stop", by
# Ctrl+Q when it is "key", and when it is "close", by its title bar's close
# (which acts as Stop). An empty RECORD leaves the end record to the caller.
still_running_case() {  # still_running_case NAME ENDS_BY STATUS RECORD
  local name=$1 ends_by=$2 status=$3 record=$4 dir=$WORK/$1 id pid
  mkdir -p "$dir"
  printf 'Go to 1\n' >"$dir/script.txt"
  "$PACK" "$dir/script.txt" "$dir/$name.LNS"
  (cd "$dir" && LC_ALL=C.UTF-8 exec timeout 150 "$LNS" --ui=gui --transcript=transcript.jsonl \
    "$name.LNS" </dev/null >/dev/null 2>err.txt) &
  pid=$!
  id=$(win "$name") || { check "$name still-running window appears" "no window" "a window"; kill $pid; wait $pid; return; }
  xdotool windowfocus --sync "$id"
  if [ "$ends_by" = stop ]; then
    click_default "$id" "$SHOTS/gtk-still-running.png" || check "$name Stop button is on the screen" no yes
    gone "$id" || check "$name still-running window closes on Stop" "still open" "closed"
  elif [ "$ends_by" = key ]; then
    xdotool key ctrl+q
    gone "$id" || check "$name still-running window closes on Ctrl+Q" "still open" "closed"
  else
    "$CLOSE_WINDOW" "$id"
    gone "$id" || check "$name still-running window closes when closed" "still open" "closed"
  fi
  wait $pid
  check "$name exit status" "$?" "$status"
  [ -z "$record" ] || check "$name end record" "$(sed 's/,"vars".*//' "$dir/transcript.jsonl")" "$record"
}
still_running_case Stopped stop 130 \
  '{"end":"error","error":"interrupted","line":1,"message":"Stopped: interrupted at line 1: Go to 1"'
check "Stopped standard error" "$(cat "$WORK/Stopped/err.txt")" "Stopped: interrupted at line 1: Go to 1"
still_running_case StoppedByKey key 130 ''
check "StoppedByKey end record" "$(grep -c '^{"end":"error","error":"interrupted",' "$WORK/StoppedByKey/transcript.jsonl")" 1
if [ "$CLOSE_WINDOW" != none ]; then
  still_running_case Closed close 130 \
    '{"end":"error","error":"interrupted","line":1,"message":"Closed: interrupted at line 1: Go to 1"'
  check "Closed standard error" "$(cat "$WORK/Closed/err.txt")" "Closed: interrupted at line 1: Go to 1"
fi

# The first Ctrl+C (SIGINT) while a box is open ends the run at once, the box
# unanswered, as in the terminal: status 130 and the end record interrupted at
# the box's line, with no dialog record.
interrupted_box_case() {  # interrupted_box_case NAME SCRIPT_LINE
  local name=$1 dir=$WORK/$1 id pid
  mkdir -p "$dir"
  printf '%s\n' "$2" >"$dir/script.txt"
  "$PACK" "$dir/script.txt" "$dir/$name.LNS"
  # timeout passes the signal on to lns alone (--foreground), one SIGINT.
  (cd "$dir" && LC_ALL=C.UTF-8 exec timeout --foreground 60 "$LNS" --ui=gui \
    --transcript=transcript.jsonl "$name.LNS" </dev/null >/dev/null 2>err.txt) &
  pid=$!
  id=$(win "$name") || { check "$name box appears" "no window" "a window"; kill $pid; wait $pid; return; }
  kill -INT $pid
  # Nothing answers the box: only the signal can close it.
  gone "$id" || { check "$name box closes on SIGINT" "still open" "closed"; kill -KILL $pid; }
  wait $pid
  check "$name exit status" "$?" 130
  check "$name transcript" "$(sed 's/,"vars".*//' "$dir/transcript.jsonl")" \
    '{"end":"error","error":"interrupted","line":1,"message":"'"$name: interrupted at line 1: $2"'"'
  check "$name standard error" "$(cat "$dir/err.txt")" "$name: interrupted at line 1: $2"
}
interrupted_box_case InterruptedMessage 'Msgbox waiting'
interrupted_box_case InterruptedInput 'A = InputBox(Waiting?)'
interrupted_box_case InterruptedQuestion 'A = MsgBox(Waiting?,4)'

# In Japanese (LANG=ja_JP.UTF-8, where that locale is generated): the error
# box shows the report in Japanese, with GTK's own Japanese OK, its text drawn
# on the box's background (a transparent text view came out black there),
# while the transcript's message stays English.
japanese_box_case() {
  local name=Japanese dir=$WORK/Japanese id pid
  mkdir -p "$dir"
  printf 'A = 1\nB = A + x\n' >"$dir/$name.txt"
  (cd "$dir" && env -u LC_ALL -u LC_MESSAGES -u LANGUAGE LANG=ja_JP.UTF-8 \
    LNS_GTK_SHOWN=$dir/shown.jsonl timeout 60 "$LNS" --ui=gui --transcript=transcript.jsonl \
    "$name.txt" </dev/null >/dev/null 2>err.txt) &
  pid=$!
  id=$(win "$name") || { check "$name box appears" "no window" "a window"; kill $pid; wait $pid; return; }
  xdotool windowfocus --sync "$id"
  check "$name box is drawn" "$(shot_drawn "$id" "$SHOTS/gtk-error-ja.png" && echo drawn)" drawn
  lines_at_least "$dir/shown.jsonl" 1
  check "$name box shows" "$(head -1 "$dir/shown.jsonl")" \
    '{"title":"Japanese","texts":["Japanese: 2 行目で型の不一致: B = A + x\n9 文字目の第 2 被演算子 '"'x'"' は変数 A～D でも数字でもない (型の不一致)"],"buttons":["OK(_O)"],"default":"OK(_O)","icon":true,"markup":false}'
  check "$name box is drawn on its background" \
    "$(/usr/bin/convert "$SHOTS/gtk-error-ja.png" -format '%[fx:mean > 0.7]' info:)" 1
  xdotool key Return
  wait $pid
  check "$name exit status" "$?" 1
  check "$name transcript" "$(sed 's/,"vars".*//' "$dir/transcript.jsonl")" \
    '{"end":"error","error":"type-mismatch","line":2,"message":"Japanese: type mismatch at line 2: B = A + x\nthe second operand '"'x'"' at character 9 is neither a variable A to D nor a digit (type mismatch)"'
}
if locale -a 2>/dev/null | grep -qix 'ja_JP.utf8'; then japanese_box_case; fi
# A run that reaches its step limit while the still-running window is shown:
# the window closes by itself when the error box opens, and only one of the
# two is on the screen. The traced lines go through a pipe that is read only
# when the test lets the run go on; with it full, the run waits in its next
# write. So the run is held until its quiet time has surely passed, then let
# run past the window's next look at the clock, then held again, the window
# shown, until the test has found the window, and only then let run to the
# limit: however fast or slow the machine, the window comes before the limit.
limited_case() {
  local name=Limited dir=$WORK/Limited steps=200000 id box pid trace line drain
  mkdir -p "$dir"
  printf 'Go to 1\n' >"$dir/script.txt"
  "$PACK" "$dir/script.txt" "$dir/$name.LNS"
  mkfifo "$dir/trace"
  (cd "$dir" && LC_ALL=C.UTF-8 exec timeout 150 "$LNS" --ui=gui --trace --max-steps=$steps \
    --transcript=transcript.jsonl "$name.LNS" </dev/null >/dev/null 2>trace) &
  pid=$!
  exec {trace}<"$dir/trace"
  # The first line has started, so the quiet time has begun: wait it out.
  if ! IFS= read -r line <&$trace; then
    check "$name run starts" "no traced line" "$name:1: Go to 1"
    exec {trace}<&-
    wait $pid
    return
  fi
  sleep 3.5
  # The run looks at the clock every 4096 lines (kLinesBetweenLooks): two
  # looks' worth, after which it waits again with its window shown.
  head -n 8192 <&$trace >/dev/null
  id=$(win "$name") || check "$name still-running window appears" "no window" "a window"
  cat <&$trace >"$dir/err.txt" &
  drain=$!
  exec {trace}<&-
  if [ -n "$id" ]; then
    gone "$id" || check "$name still-running window closes when the box opens" "still open" "closed"
  fi
  if box=$(win "$name" "${id:-none}"); then
    check "$name shows one window at a time" "$(xdotool search --onlyvisible --name "^$name\$" | wc -l)" 1
    xdotool windowfocus --sync "$box"
    xdotool key Return
  else
    check "$name error box appears" "no window" "a window"
    kill $pid
  fi
  wait $pid
  check "$name exit status" "$?" 1
  wait $drain
  check "$name end record" "$(tail -1 "$dir/transcript.jsonl" | sed 's/,"vars".*//')" \
    '{"end":"error","error":"step-limit","line":1,"message":"Limited: step limit reached at line 1: Go to 1 ('$steps' lines run)"'
  check "$name lines run" "$(grep -c '^{"line":1}$' "$dir/transcript.jsonl")" $steps
  check "$name standard error" "$(tail -1 "$dir/err.txt")" \
    "Limited: step limit reached at line 1: Go to 1 ($steps lines run)"
}
limited_case

# A script that cannot be read is reported where the user is: to a terminal
# alone (the run ends by itself, no box waits for a key), in an error box when
# standard error is no terminal (a desktop entry's run).
load_error_case() {
  local dir=$WORK/LoadError id pid
  mkdir -p "$dir"
  if command -v script >/dev/null; then
    (cd "$dir" && LC_ALL=C.UTF-8 timeout 60 script -qec "'$LNS' --ui=gui nope.txt" /dev/null \
      </dev/null >tty.txt 2>&1)
    check "a load error at a terminal: exit status" "$?" 1
    check "a load error at a terminal: the report there" "$(tr -d '\r' <"$dir/tty.txt")" \
      "lns: cannot read nope.txt: No such file or directory"
  fi
  (cd "$dir" && LC_ALL=C.UTF-8 LNS_GTK_SHOWN=$dir/shown.jsonl exec timeout 60 "$LNS" --ui=gui \
    nope.txt </dev/null >/dev/null 2>err.txt) &
  pid=$!
  id=$(win nope) || { check "a load error from the desktop: its box" "no window" "a window"; kill $pid; wait $pid; return; }
  lines_at_least "$dir/shown.jsonl" 1
  check "a load error from the desktop: the box shows the report" "$(head -1 "$dir/shown.jsonl")" \
    '{"title":"nope","texts":["lns: cannot read nope.txt: No such file or directory"],"buttons":["_OK"],"default":"_OK","icon":true,"markup":false}'
  xdotool windowfocus --sync "$id"
  xdotool key Return
  wait $pid
  check "a load error from the desktop: exit status" "$?" 1
  check "a load error from the desktop: standard error" "$(cat "$dir/err.txt")" \
    "lns: cannot read nope.txt: No such file or directory"
}
load_error_case

# No script named and none by the name rule (lns.LNS): the file chooser,
# titled to say what to choose, opens in the current directory at a size that
# fits the screen. KEYS choose in it (ctrl+l opens the location entry); a
# chosen script runs under its own name, and Cancel ends the run quietly.
# Run as PROGRAM (a link to lns), the program says first, in an error box,
# that PROGRAM.LNS is not there. GSETTINGS_BACKEND: no session bus here.
chooser_case() {  # chooser_case NAME KEYS RECORDS [PROGRAM]
  local name=$1 dir=$WORK/$1 program=${4:-lns} id box pid key
  mkdir -p "$dir"
  printf 'Msgbox chosen\n' >"$dir/script.txt"
  "$PACK" "$dir/script.txt" "$dir/Chosen.LNS"
  ln -sf "$LNS" "$dir/$program"
  (cd "$dir" && LC_ALL=C.UTF-8 GSETTINGS_BACKEND=memory LNS_GTK_SHOWN=$dir/shown.jsonl \
    exec timeout 60 "./$program" --ui=gui --transcript=transcript.jsonl </dev/null >out.txt 2>err.txt) &
  pid=$!
  if [ "$program" != lns ]; then
    if id=$(win "$program"); then
      lines_at_least "$dir/shown.jsonl" 1
      check "$name says $program.LNS is missing" "$(head -1 "$dir/shown.jsonl")" \
        '{"title":"'"$program"'","texts":["'"$program.LNS was not found in $dir; choose the script to run"'"],"buttons":["_OK"],"default":"_OK","icon":true,"markup":false}'
      xdotool windowfocus --sync "$id"
      xdotool key Return
    else
      check "$name says $program.LNS is missing" "no window" "a window"
    fi
  fi
  id=$(win "$program: choose a script to run") ||
    { check "$name chooser appears" "no window" "a window"; kill $pid; wait $pid; return; }
  xdotool windowfocus --sync "$id"
  sleep 0.3
  /usr/bin/import -window "$id" "$SHOTS/$name.png"
  eval "$(xdotool getwindowgeometry --shell "$id")"
  check "$name chooser fits the screen (${WIDTH}x$HEIGHT at $X,$Y)" \
    "$((X >= 0 && Y >= 0 && X + WIDTH <= 1024 && Y + HEIGHT <= 768 && WIDTH >= 500 && HEIGHT >= 350))" 1
  for key in $2; do
    case $key in
      type:*) xdotool type --delay 20 "${key#type:}" ;;
      *) xdotool key "$key"; sleep 0.2 ;;
    esac
  done
  gone "$id" || check "$name chooser closes" "still open" "closed"
  if [ -n "$3" ]; then
    box=$(win Chosen) && xdotool windowfocus --sync "$box" && xdotool key Return ||
      check "$name chosen script's box appears" "no window" "a window"
  fi
  wait $pid
  check "$name exit status" "$?" 0
  check "$name transcript" "$(cat "$dir/transcript.jsonl" 2>/dev/null)" "$3"
  check "$name output" "$(cat "$dir/out.txt" "$dir/err.txt")" ""
}
chooser_case gtk-chooser "ctrl+l type:Chosen.LNS Return" \
  '{"dialog":"message","caption":"Chosen","prompt":"chosen"}
{"end":"finished","vars":{"A":{"kind":"number","text":"0"},"B":{"kind":"number","text":"0"},"C":{"kind":"number","text":"0"},"D":{"kind":"number","text":"0"}}}'
chooser_case ChooserCancelled "Escape" ""
chooser_case RenamedProgram "Escape" "" Sample

echo "timing: all desktop cases: $(ms_since "$T_ALL") ms"
rm -rf "$WORK"
finish
