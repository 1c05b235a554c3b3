#!/usr/bin/env bash
# lnsc.exe, the console twin of lns.exe, under Wine: a console-subsystem
# program that cmd waits for (its findings, then its exit status, in order);
# Japanese text in a console shows as characters (read back from the console
# buffer, not only the bytes), while pipes get the same UTF-8 bytes as the
# Linux build; both programs carry English and Japanese version information.
#
# usage: console.sh EXE_DIR LINUX_LNS PROBE_EXE WORK_DIR
# Wine must be set up by the caller (WINEPREFIX, DISPLAY).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
exe_dir=$1 lns=$2 probe=$3 work=$4
pass=0 fail=0
check() {  # check NAME GOT WANT
  if [ "$2" = "$3" ]; then pass=$((pass + 1)); else fail=$((fail + 1)); printf 'FAIL %s:\ngot:  %q\nwant: %q\n' "$1" "$2" "$3"; fi
}
mkdir -p "$work"
cp "$exe_dir/lns.exe" "$exe_dir/lnsc.exe" "$probe" "$work/"
cd "$work"
# Wine, with no terminal for a console it would make of one, in Japanese
# (Wine's UI language follows LANG); the Linux build in the same language.
win() { LANG=ja_JP.UTF-8 timeout 60 wine "$@" </dev/null; }
lns_ja() { env -u LC_ALL -u LC_MESSAGES -u LANGUAGE LANG=ja_JP.UTF-8 "$lns" "$@"; }

check "lnsc.exe subsystem" \
  "$(x86_64-w64-mingw32-objdump -p lnsc.exe | sed -n 's/^Subsystem\s*//p')" "00000003	(Windows CUI)"
dlls() { x86_64-w64-mingw32-objdump -p "$1" | sed -n 's/^\s*DLL Name: //p' | sort; }
check "lnsc.exe needs the DLLs that lns.exe needs" "$(dlls lnsc.exe)" "$(dlls lns.exe)"

for exe in lns lnsc; do
  check "$exe.exe English copyright" "$(win probe.exe version $exe.exe 040904B0 LegalCopyright | tr -d '\r')" \
    "Copyright (C) 2026 The lns developers; MIT License"
  check "$exe.exe Japanese copyright" "$(win probe.exe version $exe.exe 041104B0 LegalCopyright | tr -d '\r')" \
    "Copyright (C) 2026 lns 開発者; MIT License"
  # One version, CMake's: the version information says what --version says.
  check "$exe.exe product version" "$(win probe.exe version $exe.exe 040904B0 ProductVersion | tr -d '\r')" \
    "$("$lns" --version | sed -n 's/^lns //p')"
  check "$exe.exe Japanese file name" "$(win probe.exe version $exe.exe 041104B0 OriginalFilename | tr -d '\r')" \
    "$exe.exe"
done

# cmd waits for lnsc.exe: the findings come first, then its status.
printf 'Msgbox 見つかりました\nGoto 9\nA = B +\n' >bad.txt
"$lns" pack bad.txt -o Bad.LNS
findings=$(lns_ja check Bad.LNS || true)
check "cmd waits for lnsc.exe check" \
  "$(win cmd /c "lnsc.exe check Bad.LNS & echo %errorlevel%" | tr -d '\r')" "$findings"$'\n1'

check "lnsc.exe --help says which program to use" \
  "$(LANG=C timeout 60 wine cmd /c "lnsc.exe --help" </dev/null |
    grep -c 'lnsc.exe is the same program for cmd and PowerShell')" 1
check "lnsc.exe --help names lnsc.exe in its usage" \
  "$(LANG=C timeout 60 wine cmd /c "lnsc.exe --help" </dev/null | grep -c '^Usage: lnsc.exe \[OPTIONS\] SUBCOMMAND')" 1
check "lnsc.exe --help says how to open .LNS files with lns.exe" \
  "$(LANG=C timeout 60 wine cmd /c "lnsc.exe --help" </dev/null | grep -c '^lnsc.exe --register makes .LNS files open')" 1
check "lnsc.exe --help in Japanese says which program to use" \
  "$(win cmd /c "lnsc.exe --help" | grep -c 'lnsc.exe は cmd と PowerShell 用の同じプログラムで')" 1

# Japanese to a pipe: the Linux build's bytes.
cp "$here/sample.txt" ja.txt
"$lns" pack ja.txt -o Ja.LNS
"$lns" unpack Ja.LNS >want.txt
win lnsc.exe unpack Ja.LNS >piped.txt
check "unpack to a pipe" "$(od -An -tx1 piped.txt)" "$(od -An -tx1 want.txt)"

# Japanese to Wine's console: a console of its own (start), read back after
# the output by a program in the same console; so is a report on standard error.
win start /wait cmd /c "lnsc.exe unpack Ja.LNS & probe.exe console shown.txt"
check "unpack to a console shows the characters" "$(cat shown.txt)" "$(cat want.txt)"
printf 'Msgbox こんにちは\nD = A + 円\n' >fails.txt
"$lns" pack fails.txt -o Fails.LNS
want_report=$(lns_ja --ui=batch Fails.LNS 2>&1 >/dev/null || true)
win start /wait cmd /c "lnsc.exe --ui=batch --transcript=t.jsonl Fails.LNS & probe.exe console shown.txt"
# (The console breaks lines at 80 columns: the rows are compared joined.)
check "a report to the console shows the characters" "$(tr -d '\n' <shown.txt)" "$(tr -d '\n' <<<"$want_report")"

# The terminal front end through pipes: the Linux build's bytes and status.
answers='Taro\n3\ny\n5\nn\n\nn\n'
tty_run() { printf "$answers" | (cd "$here/../../examples" && "$@" --ui=tty --seed=7 Dice.LNS 2>&1; echo "status $?"); }
check "lnsc.exe --ui=tty through pipes" "$(tty_run wine "$work/lnsc.exe")" "$(tty_run "$lns")"

echo "windows-console: $pass passed, $fail failed"
[ "$fail" = 0 ]
