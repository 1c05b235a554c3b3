#!/usr/bin/env bash
# Runs install_test.sh in a throw-away root: a Debian root made with
# debootstrap once and kept in LNS_DIST_CACHE (/var/cache/lns-dist), used
# through an overlay in a mount namespace of its own, so every run starts from
# the same clean root and leaves it as it was. The packages that apt fetches
# are kept there too. Exits 77, saying why, where this machine cannot make a root.
#   throwaway_root.sh LNS_DEB GTK_DEB
#   throwaway_root.sh --make-root   only makes the root (CI does that early, beside
#                                   the builds, as debootstrap mostly waits on the network)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
if [ "${1:-}" = --make-root ]; then
  make_only=1
else
  make_only=0 lns_deb=$1 gtk_deb=$2
fi
cache=${LNS_DIST_CACHE:-/var/cache/lns-dist}
skip() {
  echo "dist: no throw-away root: $*"
  exit 77
}
[ "$(id -u)" -eq 0 ] || skip "making a root needs root"
command -v debootstrap >/dev/null || skip "debootstrap is missing"
unshare --mount true 2>/dev/null || skip "this machine gives no mount namespace"
probe=$(mktemp -d "${TMPDIR:-/tmp}/lns-overlay.XXXXXX")
mkdir "$probe/lower" "$probe/upper" "$probe/work" "$probe/mnt"
unshare --mount mount -t overlay overlay \
  -o "lowerdir=$probe/lower,upperdir=$probe/upper,workdir=$probe/work" "$probe/mnt" 2>/dev/null ||
  { rm -rf "$probe"; skip "overlays cannot be mounted here"; }
rm -rf "$probe"
. /etc/os-release
suite=$VERSION_CODENAME
# The machine's own Debian mirror, as its apt knows it.
mirror=$(apt-get indextargets --format '$(REPO_URI) $(RELEASE)' 'Created-By: Packages' |
  awk -v suite="$suite" '$2 == suite { print $1; exit }')
[ -n "$mirror" ] || skip "apt knows no mirror for $suite"

base=$cache/$suite
mkdir -p "$cache"
# One maker at a time: a second run waits for the first and finds the root made.
exec {making}>"$cache/making.lock"
flock "$making"
if [ ! -x "$base/usr/bin/apt-get" ]; then
  echo "dist: making a $suite root in $base (once; later runs use it again)"
  rm -rf "$base.new"
  if ! timeout 900 debootstrap --variant=minbase --include=man-db,shared-mime-info,desktop-file-utils \
    "$suite" "$base.new" "$mirror" >"$cache/debootstrap.log" 2>&1; then
    tail -5 "$cache/debootstrap.log"
    rm -rf "$base.new"
    skip "debootstrap could not make a root (its log: $cache/debootstrap.log)"
  fi
  # The root's apt uses the same sources as the machine's.
  rm -f "$base.new/etc/apt/sources.list"
  cp -r /etc/apt/sources.list /etc/apt/sources.list.d "$base.new/etc/apt/" 2>/dev/null || true
  find "$base.new/etc/apt/sources.list.d" -name '*.disabled*' -delete
  mv "$base.new" "$base"
fi
flock -u "$making"
[ "$make_only" = 0 ] || exit 0
mkdir -p "$cache/archives/partial"

work=$(mktemp -d "${TMPDIR:-/tmp}/lns-dist-root.XXXXXX")
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/upper" "$work/overlay-work" "$work/root"
cp "$lns_deb" "$gtk_deb" "$here/install_test.sh" "$work/"
# Everything mounted here goes away with the namespace when the test ends.
unshare --mount --fork bash -euo pipefail -c '
  work=$1 base=$2 cache=$3 lns=$4 gtk=$5
  mount --make-rprivate /
  mount -t overlay overlay -o "lowerdir=$base,upperdir=$work/upper,workdir=$work/overlay-work" "$work/root"
  r=$work/root
  mount -t proc proc "$r/proc"
  mount --rbind /dev "$r/dev"
  mount --rbind /sys "$r/sys"
  mount --bind "$cache/archives" "$r/var/cache/apt/archives"
  mkdir -p "$r/tmp/lns-dist"
  mount --bind "$work" "$r/tmp/lns-dist"
  cp /etc/resolv.conf "$r/etc/resolv.conf"
  chroot "$r" apt-get -o DPkg::Lock::Timeout=900 update -qq
  LNS_THROWAWAY_ROOT=1 TMPDIR=/tmp PATH=/usr/sbin:/usr/bin:/sbin:/bin chroot "$r" /tmp/lns-dist/install_test.sh \
    "/tmp/lns-dist/$lns" "/tmp/lns-dist/$gtk"
' sh "$work" "$base" "$cache" "$(basename "$lns_deb")" "$(basename "$gtk_deb")"
