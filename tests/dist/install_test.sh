#!/usr/bin/env bash
# Installs the packages as a user does (apt-get install ./lns_....deb), uses
# what they install, purges them and looks for anything left. Run as root in a
# throw-away root (LNS_THROWAWAY_ROOT=1: the whole file tree must be as it was,
# and what the packages brought is removed with them) or on the machine itself
# (only the packages' own files are looked for, and nothing else is installed
# or removed).
#   install_test.sh LNS_DEB GTK_DEB
set -uo pipefail
lns_deb=$1 gtk_deb=$2
scratch=$(mktemp -d "${TMPDIR:-/tmp}/lns-install-test.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
failures=0 passes=0
check() {  # check NAME COMMAND...: runs the command, counts it
  local name=$1
  shift
  if "$@" >$scratch/check.out 2>&1; then
    passes=$((passes + 1))
  else
    failures=$((failures + 1))
    echo "FAIL: $name"
    sed 's/^/  /' $scratch/check.out | head -20
  fi
}
apt_get() {
  DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=900 -y -qq "$@" >$scratch/apt.log 2>&1 ||
    { cat $scratch/apt.log; return 1; }
}
# Every path but those that apt, logs and caches keep for themselves.
tree() {
  find / -xdev \( -path /tmp -o -path /var/cache -o -path /var/log -o -path /var/lib/apt \
    -o -path /root \) -prune -o -print | sort
}
installed() { dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q 'install ok installed'; }
nothing_left() {  # nothing_left LIST: no file of LIST is there, nor the packages
  local left
  left=$(while read -r path; do [ -e "$path" ] && [ ! -d "$path" ] && echo "$path"; done <"$1")
  [ -z "$left" ] || { echo "left: $left"; return 1; }
  ! installed lns && ! installed lns-gtk
}

examples=/usr/share/doc/lns/examples
runs_example() (  # the example as its transcript shows, script file and text source
  local name=$1
  cd "$examples" && for script in "$name.LNS" "$name.txt"; do
    [ -e "$script" ] || continue
    lns run --answers="$name.answers" --seed=1 "$script" | cmp - "$name.transcript" || return 1
  done
)
man_shows_lns() { MANWIDTH=80 man -P cat lns | grep -q 'lns - run .LNS scripts'; }
mime_knows_scripts() {
  grep -q 'application/x-lns-script:\*\.LNS' /usr/share/mime/globs2 &&
    [ -e /usr/share/mime/application/x-lns-script.xml ]
}
desktop_opens_scripts() {
  desktop-file-validate /usr/share/applications/lns.desktop &&
    grep -qx 'application/x-lns-script=lns.desktop;' /usr/share/applications/mimeinfo.cache
}
# In the desktop's menus (started from there without a file, it opens the chooser).
desktop_entry_in_menus() {
  ! grep -Eq '^(NoDisplay|Hidden)=true' /usr/share/applications/lns.desktop &&
    grep -q '^Categories=.' /usr/share/applications/lns.desktop
}
# apt show tells the two packages apart by their short descriptions.
summaries_differ() {
  local lns gtk
  lns=$(dpkg-query -W -f='${binary:Summary}' lns) gtk=$(dpkg-query -W -f='${binary:Summary}' lns-gtk)
  echo "lns: $lns; lns-gtk: $gtk"
  [ -n "$lns" ] && [ -n "$gtk" ] && [ "$lns" != "$gtk" ]
}
bash_completes() {
  [ "$(bash -c 'source /usr/share/bash-completion/completions/lns
    COMP_WORDS=(lns ch); COMP_CWORD=1; _lns; echo "${COMPREPLY[*]}"')" = check ]
}
throwaway=${LNS_THROWAWAY_ROOT:-0}
no_gtk() {
  [ ! -e /usr/lib/lns/lns-gtk.so ] && ! installed lns-gtk && { [ "$throwaway" = 0 ] || ! installed libgtk-3-0; }
}
module_links() {
  ldd /usr/lib/lns/lns-gtk.so >$scratch/ldd.out && ! grep 'not found' $scratch/ldd.out
}
# The desktop module shows the script's first box on an X server of the test's own.
gui_shows_a_box() (
  Xvfb -displayfd 3 -screen 0 800x600x24 -nolisten tcp 3>$scratch/display 2>$scratch/xvfb.log &
  xvfb=$! run=""
  trap 'kill $xvfb $run 2>/dev/null; wait 2>/dev/null' EXIT
  for _ in $(seq 100); do [ -s $scratch/display ] && break; sleep 0.1; done
  export DISPLAY=:$(head -1 $scratch/display)
  cd "$examples" && lns --ui=gui Dice.LNS &
  run=$!
  for _ in $(seq 200); do
    xdotool search --onlyvisible --name '^Dice$' && return 0
    sleep 0.1
  done
  return 1
)
mime_forgot_scripts() {
  ! grep -q 'x-lns-script' /usr/share/mime/globs2 &&
    ! grep -qs 'lns.desktop' /usr/share/applications/mimeinfo.cache
}

# 1. lns alone, as on a server: no GTK comes with it.
[ "$throwaway" = 1 ] && tree >$scratch/tree.before
check "apt-get install ./lns (no recommends)" apt_get install --no-install-recommends "$lns_deb"
check "GTK is not installed with lns alone" no_gtk
check "lns --version names the package's version" \
  bash -c "lns --version | grep -qF \"$(dpkg-deb -f "$lns_deb" Version)\""
for name in Dice Guess Menu Quiz ja/Quiz; do
  check "$name runs in batch as its transcript shows" runs_example "$name"
done
check "man lns" man_shows_lns
check "the MIME database knows *.LNS" mime_knows_scripts
check "the desktop entry opens scripts" desktop_opens_scripts
check "the desktop entry is in the menus" desktop_entry_in_menus
check "bash completes lns ch to check" bash_completes
dpkg -L lns >$scratch/files
check "apt-get purge lns" apt_get purge lns
check "nothing of lns is left" nothing_left $scratch/files
check "the MIME and desktop caches forget lns" mime_forgot_scripts
if [ "$throwaway" = 1 ]; then
  tree >$scratch/tree.after
  check "the file tree is as it was before lns" diff $scratch/tree.before $scratch/tree.after
fi

# 2. lns with its desktop module, and GTK with it; an X server to show a box on.
check "apt-get install ./lns ./lns-gtk" apt_get install "$lns_deb" "$gtk_deb"
check "the GTK module finds every library it needs" module_links
check "apt-get install xvfb xdotool" apt_get install --no-install-recommends xvfb xauth xdotool
check "lns --ui=gui shows the first box of a script" gui_shows_a_box
check "lns recommends lns-gtk" bash -c "dpkg-query -W -f='\${Recommends}' lns | grep -q lns-gtk"
check "lns and lns-gtk have their own short descriptions" summaries_differ
dpkg -L lns lns-gtk >$scratch/files
check "apt-get purge --autoremove lns lns-gtk" apt_get purge --autoremove lns lns-gtk
check "nothing of lns or lns-gtk is left" nothing_left $scratch/files

echo "install_test: $passes passed, $failures failed"
[ "$failures" -eq 0 ]
