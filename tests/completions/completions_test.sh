#!/usr/bin/env bash
# The shell completions as a shell uses them, with the real lns answering
# their `lns help` questions: bash's completion function for a table of
# command lines (words split as bash splits them, "--ui=b" being "--ui" "=" "b"),
# fish's and zsh's (in a pseudo-terminal: zsh_complete.zsh) for some of the
# same, and each file syntax-checked. zsh and fish are skipped, with a note,
# where they are not installed.
#   completions_test.sh LNS COMPLETIONS_DIR
set -uo pipefail
lns=$1 completions=$2
here=$(cd "$(dirname "$0")" && pwd)
fixture=$(mktemp -d "${TMPDIR:-/tmp}/lns-completions.XXXXXX")
trap 'rm -rf "$fixture"' EXIT
mkdir -p "$fixture/bin" "$fixture/files/games"
ln -s "$lns" "$fixture/bin/lns"
export PATH=$fixture/bin:$PATH
# A user who reads Japanese: the completions read the help in English all the same.
export LANGUAGE=ja LANG=ja_JP.UTF-8
cd "$fixture/files"
touch Game.LNS old.lns Story.txt notes.md
passed=0 failed=0
sorted() { tr " " "\n" | grep . | LC_ALL=C sort | paste -sd" "; }
expect() {  # expect SHELL LINE WANTED GOT, the words in any order
  if [ "$(sorted <<<"$3")" = "$(sorted <<<"$4")" ]; then
    passed=$((passed + 1))
  else
    failed=$((failed + 1))
    printf 'FAIL: %s completes "%s"\n  wanted: %s\n  got:    %s\n' "$1" "$2" "$3" "$4"
    sed 's/^/  /' "$fixture/stderr"
  fi
}

# The commands are those that lns help lists (others come and go); the six
# that every lns has must be among them.
commands=$(LC_ALL=C lns help | sed -n '/^Subcommands:/,/^$/s/^  \([a-z]*\) .*/\1/p' | paste -sd' ')
for command in run check pack unpack help version; do
  if [[ " $commands " == *" $command "* ]]; then
    passed=$((passed + 1))
  else
    failed=$((failed + 1))
    echo "FAIL: lns help lists no $command among its commands: $commands"
  fi
done
scripts="Game.LNS Story.txt games old.lns"
# The encodings are those that lns help encodings lists, UTF-16 for texts and answers alone.
encodings=$(LC_ALL=C lns help encodings | sed -n 's/^  \([A-Za-z0-9-]*\)  .*/\1/p' | paste -sd' ')
code_pages=$(tr ' ' '\n' <<<"$encodings" | grep -v '^UTF-16' | paste -sd' ')
[ -n "$code_pages" ] && [ "$code_pages" != "$encodings" ] && passed=$((passed + 1)) ||
  { failed=$((failed + 1)); echo "FAIL: lns help encodings lists no encodings: $encodings"; }
# The words before the cursor and the word at it | what bash offers, sorted.
bash_cases=(
  "lns |$commands $scripts"
  "lns ch|check"
  "lns run --u|--ui="
  "lns run --ui = |auto batch gui tty"
  "lns run --ui = b|batch"
  "lns run --ui t|tty"
  "lns --ui t|tty"
  "lns Game.LNS --tr|--trace --transcript="
  "lns check --encoding = CP9|CP932"
  "lns run --from = UTF-16|UTF-16 UTF-16BE UTF-16LE"
  "lns check --encoding = |$code_pages"
  "lns pack --from = |$encodings"
  "lns run --answers-encoding = |$encodings"
  "lns run --answers = |Game.LNS Story.txt games notes.md old.lns"
  "lns run --seed |"
  "lns run G|Game.LNS"
  "lns check --list |$scripts"
  "lns pack |Game.LNS Story.txt games notes.md old.lns"
  "lns pack -|--encoding= --from= --help --version -V -h -o"
  "lns pack -o |Game.LNS Story.txt games notes.md old.lns"
  "lns unpack |Game.LNS games old.lns"
  "lns help |$commands"
  "lns version |"
  "lns lsp |"
)
for case in "${bash_cases[@]}"; do
  line=${case%%|*} wanted=${case#*|}
  # The last word is the one at the cursor: an empty one after a blank.
  blank=
  [[ $line == *" " ]] && blank=1
  got=$(bash -c 'source "$1"; shift
    COMP_WORDS=("$@"); COMP_CWORD=$(($# - 1)); _lns
    echo "${COMPREPLY[*]}"' sh "$completions/lns.bash" $line ${blank:+""} 2>"$fixture/stderr")
  expect bash "$line" "$wanted" "$got"
done

if command -v fish >/dev/null; then
  fish_cases=(
    "lns ch|check"
    "lns run --ui=|--ui=auto --ui=batch --ui=gui --ui=tty"
    "lns run --ui |auto batch gui tty"
    "lns check --from=UTF-16|--from=UTF-16 --from=UTF-16BE --from=UTF-16LE"
    "lns check --encoding |$code_pages"
    "lns run --answers-encoding |$encodings"
    "lns run G|Game.LNS"
    "lns unpack |Game.LNS games/ old.lns"
    "lns help |$commands"
    "lns lsp |"
  )
  for case in "${fish_cases[@]}"; do
    line=${case%%|*} wanted=${case#*|}
    got=$(fish -c 'source $argv[1]; complete -C $argv[2] | string replace -r "\t.*" ""' \
      "$completions/lns.fish" "$line" 2>"$fixture/stderr" | paste -sd" ")
    expect fish "$line" "$wanted" "$got"
  done
  fish -n "$completions/lns.fish" && passed=$((passed + 1)) || failed=$((failed + 1))
else
  echo "completions_test: fish is not installed: its completions are not tried"
fi
if command -v zsh >/dev/null; then
  zsh -n "$completions/_lns" && passed=$((passed + 1)) || failed=$((failed + 1))
  zsh_cases=(
    "lns |$commands $scripts"
    "lns run --ui=|auto batch gui tty"
    "lns run --ui=b|batch"
    "lns check --encoding=CP9|CP932"
    "lns run --from=UTF-16|UTF-16 UTF-16BE UTF-16LE"
    "lns check --encoding=|$code_pages"
    "lns run --answers-encoding=|$encodings"
    "lns Game.LNS --tr|--trace --transcript"
    "lns unpack |Game.LNS games old.lns"
    "lns pack |Game.LNS Story.txt games notes.md old.lns"
    "lns help |$commands"
    "lns lsp |-h --help -V --version"
  )
  for case in "${zsh_cases[@]}"; do
    line=${case%%|*} wanted=${case#*|}
    got=$(timeout 40 zsh "$here/zsh_complete.zsh" "$completions" "$line" 2>"$fixture/stderr")
    expect zsh "$line" "$wanted" "$got"
  done
else
  echo "completions_test: zsh is not installed: its completion is not tried"
fi

echo "completions_test: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
