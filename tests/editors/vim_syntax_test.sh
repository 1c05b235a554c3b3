#!/usr/bin/env bash
# The Vim syntax file (editors/vim) as Vim and Neovim load it: it is the one
# that scripts/make-vim-syntax writes from the TextMate grammar, and in each
# editor, run headless, every assertion of the grammar's table of lines holds
# and a *.lns.txt file gets the lns file type (vim_syntax_test.vim). An editor
# that is missing is skipped (status 77 when both are), unless
# LNS_REQUIRE_DESKTOP_TESTS=1, which makes a missing one a failure.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
status=0
if ! "$root/scripts/make-vim-syntax" - | cmp -s - "$root/editors/vim/syntax/lns.vim"; then
  echo "FAIL editors/vim/syntax/lns.vim is not what scripts/make-vim-syntax writes: run it"
  status=1
fi
printf 'Msgbox Hello\n' >"$work/Game.lns.txt"
ran=0
for editor in nvim vim; do
  if ! command -v "$editor" >/dev/null; then
    if [ "${LNS_REQUIRE_DESKTOP_TESTS:-0}" = 1 ]; then
      echo "FAIL $editor is missing (apt-get install neovim vim)"
      status=1
    else
      echo "skipped $editor (missing)"
    fi
    continue
  fi
  ran=$((ran + 1))
  report="$work/$editor.report"
  : >"$report"
  case $editor in
    nvim) run=(nvim --headless --clean) ;;
    vim) run=(vim -N -X -n -i NONE --not-a-term -E -s) ;;
  esac
  if ! HOME=$work XDG_CONFIG_HOME=$work XDG_DATA_HOME=$work XDG_STATE_HOME=$work \
    TABLE="$root/editors/tests/statements.test.lns" WORK="$work" REPORT="$report" \
    timeout 60 "${run[@]}" -u NONE --cmd "set runtimepath^=$root/editors/vim" \
    -c "source $root/tests/editors/vim_syntax_test.vim" </dev/null >/dev/null 2>&1; then
    status=1
  fi
  sed "s/^/$editor: /" "$report"
  if [ ! -s "$report" ]; then
    echo "FAIL $editor wrote no report"
    status=1
  fi
done
if [ "$ran" = 0 ] && [ "$status" = 0 ]; then exit 77; fi
exit "$status"
