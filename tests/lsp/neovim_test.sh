#!/usr/bin/env bash
# Neovim's own LSP client, headless, as the client of `lns lsp`: it opens a
# script with known mistakes and checks, from inside Neovim, the diagnostics,
# a hover, a definition jump, a block lit, the references of a line, the code
# actions (a quick fix, the renumbering of a Go to that was there and of one
# typed since, every fix at once), completion, and a character that CP932
# cannot hold (neovim_test.lua).
# Usage: neovim_test.sh LNS. Skips (status 77) without nvim, unless
# LNS_REQUIRE_DESKTOP_TESTS=1, which makes a missing nvim a failure.
set -euo pipefail
lns=$(realpath "$1")
here=$(cd "$(dirname "$0")" && pwd)
if ! command -v nvim >/dev/null; then
  if [ "${LNS_REQUIRE_DESKTOP_TESTS:-0}" = 1 ]; then
    echo "neovim_test: nvim is missing (apt-get install neovim)" >&2
    exit 1
  fi
  echo "neovim_test: skipped (nvim is missing)"
  exit 77
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
printf '%s\n' \
  'Msgbox こんにちは' \
  'A = MsgBox(Go on?,4)' \
  'If A = 1 Then' \
  'Go to 1' \
  'End If' \
  'Go to 40' >Game.txt
# Neovim writes its report to standard output and leaves with :cquit on a failure.
HOME=$work XDG_CONFIG_HOME=$work XDG_DATA_HOME=$work XDG_STATE_HOME=$work LNS=$lns \
  timeout 60 nvim --headless --clean -u NONE -c "luafile $here/neovim_test.lua" </dev/null
