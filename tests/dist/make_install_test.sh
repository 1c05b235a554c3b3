#!/usr/bin/env bash
# make install after make demo alone, as a user who tried the demo does: in a
# copy of the sources (the tracked files as they are now), make demo plays the
# game from its answers, then make install DESTDIR=... PREFIX=/opt/lns builds
# what an install ships and installs it stripped. The installed lns runs, loads
# its desktop module and speaks Japanese from its own place.
#   make_install_test.sh SOURCE_DIR
set -uo pipefail
source_dir=$(realpath "$1")
work=$(mktemp -d "${TMPDIR:-/tmp}/lns-make-install.XXXXXX")
trap '[ "${LNS_KEEP_WORK:-0}" = 1 ] || rm -rf "$work"' EXIT
passes=0 failures=0
check() {  # check NAME GOT WANT
  if [ "$2" = "$3" ]; then
    passes=$((passes + 1))
  else
    failures=$((failures + 1))
    printf 'FAIL %s\n  got:  %s\n  want: %s\n' "$1" "$2" "$3"
  fi
}

mkdir -p "$work/src"
git -C "$source_dir" ls-files -z | tar -C "$source_dir" --null -T - -cf - | tar -C "$work/src" -xf -
jobs=${JOBS:-6}
# The game answered n throughout: each message is a line read, each question
# No, and a guess of n is wrong, so that the game ends whatever the die shows.
yes n | head -100 >"$work/keys.txt"
make -C "$work/src" demo JOBS="$jobs" <"$work/keys.txt" >"$work/demo.log" 2>&1
check "make demo" "$?" 0
check "make demo leaves the catalogue unbuilt" "$(ls -d "$work/src/build/release/locale" 2>/dev/null)" ""

make -C "$work/src" install JOBS="$jobs" DESTDIR="$work/dest" PREFIX=/opt/lns >"$work/install.log" 2>&1
status=$?
check "make install after make demo" "$status" 0
[ "$status" = 0 ] || tail -20 "$work/install.log"
prefix=$work/dest/opt/lns
for f in bin/lns lib/lns/lns-gtk.so share/locale/ja/LC_MESSAGES/lns.mo share/man/man1/lns.1 \
  share/applications/lns.desktop share/mime/packages/lns.xml share/doc/lns/examples/Dice.LNS \
  share/bash-completion/completions/lns; do
  check "installed $f" "$([ -s "$prefix/$f" ] && echo yes)" yes
done
for program in bin/lns lib/lns/lns-gtk.so; do
  check "$program is stripped" "$(file -b "$prefix/$program" | grep -o 'not stripped\|stripped')" stripped
done
check "the installed lns runs" "$("$prefix/bin/lns" --version | head -1)" \
  "lns $(sed -n 's/^project(lns VERSION \([0-9.]*\).*/\1/p' "$source_dir/CMakeLists.txt")"
# Its module loads (and then finds no display), rather than being missing.
check "the installed lns loads its desktop module" \
  "$(cd "$work" && DISPLAY=:999 "$prefix/bin/lns" --ui=gui x.LNS 2>&1 </dev/null)" \
  "lns: --ui=gui: cannot open a display (DISPLAY=:999)"
check "the installed lns speaks Japanese" \
  "$(LANG=C.UTF-8 LANGUAGE=ja "$prefix/bin/lns" rnu 2>&1)" "lns: 不明なコマンド 'rnu'（'run' のことですか?）"

echo "make_install_test: $passes passed, $failures failed"
[ "$failures" -eq 0 ]
