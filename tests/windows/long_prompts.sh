#!/usr/bin/env bash
# The Windows input box fits its prompt, under Wine and Xvfb: a prompt of many
# lines shows every line (the text lines counted in a screenshot of the prompt
# against the lines the prompt takes in the message-box font), a prompt too
# long for the screen scrolls in a box of at most 80 % of the screen's height,
# a long caption widens the box; in each, a click on OK answers it.
#
# usage: long_prompts.sh LNS_EXE LINUX_LNS PROBE_EXE WORK_DIR [SHOTS_DIR]
# Wine must be set up by the caller (WINEPREFIX with Managed=N, DISPLAY).
set -euo pipefail
exe=$1 lns=$2 probe=$3 work=$4 shots=${5:-}
pass=0 fail=0
check() {  # check NAME GOT WANT
  if [ "$2" = "$3" ]; then pass=$((pass + 1)); else fail=$((fail + 1)); echo "FAIL $1: got '$2', want '$3'"; fi
}
window() {  # a visible window captioned exactly $1; waits up to 20 s
  local id
  for _ in $(seq 400); do
    id=$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -1 || true)
    [ -n "$id" ] && { echo "$id"; return 0; }
    sleep 0.05
  done
  return 1
}
# How many lines of text a picture shows: the bands of rows with dark pixels.
text_lines() {
  /usr/bin/convert "$1" -colorspace Gray -threshold 50% txt:- | awk -F'[,: ]+' '
    NR > 1 && /black|#000000/ { ink[$2] = 1; if ($2 > last) last = $2 }
    END { for (y = 0; y <= last; y++) { if ((y in ink) && !(y - 1 in ink)) n++ }; print n + 0 }'
}

# box_case NAME PROMPT KIND [LINES]: a script that asks PROMPT; its box must hold
# the prompt whole in a KIND control (static or scrolling), showing LINES lines.
box_case() {
  local name=$1 prompt=$2 kind=$3 lines=${4:-} dir=$work/$1 id app facts
  mkdir -p "$dir"
  cp "$exe" "$dir/$name.exe"
  printf 'A = InputBox(%s)\n' "$prompt" >"$dir/script.txt"
  "$lns" pack "$dir/script.txt" -o "$dir/$name.LNS"
  (cd "$dir" && LANG=ja_JP.UTF-8 exec timeout 60 wine "$name.exe" --transcript=t.jsonl \
    </dev/null >/dev/null 2>&1) &
  app=$!
  id=$(window "$name") || { check "$name box appears" "no window" "a window"; kill $app; wait $app; return; }
  facts=$( (cd "$dir" && LANG=ja_JP.UTF-8 wine "$probe" box "$name" </dev/null) | tr -d '\r')
  read -r _ got_kind got_lines px py pw ph length <<<"$(sed -n 1p <<<"$facts")"
  read -r _ ok_x ok_y <<<"$(sed -n 2p <<<"$facts")"
  eval "$(xdotool getwindowgeometry --shell "$id")"
  check "$name prompt control" "$got_kind" "$kind"
  local units=$(printf '%s' "$prompt" | iconv -f UTF-8 -t UTF-16LE | wc -c)
  [ "$kind" = scrolling ] && units=$((units + $(printf '%s' "$prompt" | tr -cd '\r' | wc -c) * 2))
  check "$name prompt holds the whole text" "$((length * 2))" "$units"
  check "$name box fits the screen (${WIDTH}x$HEIGHT at $X,$Y)" \
    "$((X >= 0 && Y >= 0 && X + WIDTH <= 1024 && HEIGHT <= 768 * 8 / 10 && Y + HEIGHT <= 768))" 1
  # The box is drawn a moment after it is shown, later on a busy machine: the
  # screenshot is taken again until the prompt shows its lines (at most 20 s).
  local seen=none _
  sleep 0.3
  for _ in $(seq 100); do
    /usr/bin/import -window root "$dir/screen.png"
    [ -n "$lines" ] || break
    /usr/bin/convert "$dir/screen.png" -crop "${pw}x$ph+$px+$py" +repage "$dir/prompt.png"
    seen=$(text_lines "$dir/prompt.png")
    [ "$seen" = "$lines" ] && break
    sleep 0.1
  done
  /usr/bin/convert "$dir/screen.png" -crop "${WIDTH}x$HEIGHT+$X+$Y" +repage "$dir/box.png"
  if [ -n "$lines" ]; then
    check "$name prompt lines" "$got_lines" "$lines"
    check "$name lines seen in the screenshot" "$seen" "$lines"
  fi
  [ -z "$shots" ] || [ -z "${SHOT:-}" ] || cp "$dir/box.png" "$shots/win32-$SHOT.png"
  xdotool windowfocus --sync "$id"
  LC_ALL=C.UTF-8 xdotool type --delay 50 abc
  xdotool mousemove "$ok_x" "$ok_y" click 1
  local status=0
  wait $app || status=$?
  check "$name exit status" "$status" 0
  check "$name answered by a click on OK" "$(grep -c '"answer":"abc"' "$dir/t.jsonl" || true)" 1
  BOX_WIDTH=$WIDTH
}

# 120 characters in nine lines (a box of fixed size shows six).
box_case Lines120 "$(printf 'Line %s asks.\r' 1 2 3 4 5 6 7 8)Answer it please" static 9
# Japanese in many lines: each character is a place to break a line.
SHOT=japanese-prompt box_case Japanese "$(printf '吾輩は猫である。名前はまだ無い。%.0s' $(seq 12))" static 9
# Too long for the screen: it scrolls.
SHOT=long-prompt box_case Scrolling "$(printf '吾輩は猫である。名前はまだ無い。どこで生れたかとんと見当がつかぬ。%.0s' $(seq 303))" scrolling
# A short prompt under a long caption: the box is as wide as the caption.
box_case Short "1" static 1
short_width=$BOX_WIDTH
name=A_caption_much_longer_than_its_prompt_which_is_a_single_character_long
box_case "$name" "1" static 1
check "box as wide as its caption (${BOX_WIDTH}, ${short_width} for a short one)" \
  "$((short_width >= 300 && BOX_WIDTH > short_width && BOX_WIDTH >= ${#name} * 7 + 40))" 1

echo "windows-long-prompts: $pass passed, $fail failed"
[ "$fail" = 0 ]
