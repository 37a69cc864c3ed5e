#!/usr/bin/env bash
# Before a release: the set-up as a new user meets it. A fresh minimal Debian 12 (debootstrap's
# minbase with only git, make, ca-certificates and sudo added, no locale set) is made in a
# temporary folder; a clone of this repository's HEAD passes `make test` there whole, the
# sanitizer half included, as root or as an ordinary user with sudo. The closing note gives the
# timings. Needs root (or sudo) on this machine, and its Debian mirror.
#   scripts/fresh-system-test.sh [root|user] [folder for the logs, a temporary one unless given]
# JOBS (4 unless given) is passed to make; TUMBEL_MIRROR overrides the mirror taken from this
# machine's apt sources; TUMBEL_KEEP=1 keeps the system made.
set -euo pipefail

as=${1:-root}
case $as in root | user) ;; *) echo "usage: $0 [root|user] [log folder]" >&2; exit 2 ;; esac
repo=$(git -C "$(dirname "$0")/.." rev-parse --show-toplevel)
jobs=${JOBS:-4}
sudo=()
[ "$(id -u)" -eq 0 ] || sudo=(sudo)

if [ -n "$(git -C "$repo" status --porcelain)" ]; then
  echo "note: uncommitted changes are not tested; the clone is of HEAD $(git -C "$repo" rev-parse --short HEAD)" >&2
fi
command -v debootstrap >/dev/null || PATH=$PATH:/usr/sbin
if ! command -v debootstrap >/dev/null; then
  "${sudo[@]}" apt-get update -qq
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq debootstrap
fi

# The first Debian archive this machine's apt reaches (deb822 or one-line sources).
mirror=${TUMBEL_MIRROR:-$(cat /etc/apt/sources.list /etc/apt/sources.list.d/*.list \
  /etc/apt/sources.list.d/*.sources 2>/dev/null |
  grep -oE 'https?://[^ ]*/debian/?( |$)' | head -n 1 | tr -d ' ' || true)}
mirror=${mirror:-http://deb.debian.org/debian}

work=$(mktemp -d -t tumbel-fresh.XXXXXX)
logs=${2:-$work}
mkdir -p "$logs"
root="$work/root"
log="$logs/fresh-$as.log"
cleanup() {
  # The mounts lived in a namespace of their own; never remove through one that is left.
  if [ "${TUMBEL_KEEP:-0}" != 1 ] && ! findmnt -rn -o TARGET | grep -q "^$root/"; then
    "${sudo[@]}" rm -rf --one-file-system "$root"
    rmdir "$work" 2>/dev/null || true
  fi
}
trap cleanup EXIT

now() { date +%s; }
took() { local s=$(($2 - $1)); printf '%d min %02d s' $((s / 60)) $((s % 60)); }

echo "fresh Debian 12 from $mirror in $root; log: $log"
t0=$(now)
"${sudo[@]}" debootstrap --variant=minbase --include=git,make,ca-certificates,sudo bookworm \
  "$root" "$mirror" >"$log" 2>&1 || { tail -n 20 "$log"; exit 1; }
t1=$(now)

# The clone's source: a bare copy of HEAD, owned by whoever clones it there.
"${sudo[@]}" git clone -q --bare "$repo" "$root/srv/tumbel.git"
commit=$(git -C "$root/srv/tumbel.git" rev-parse --short HEAD)
"${sudo[@]}" cp /etc/resolv.conf "$root/etc/resolv.conf"
home=/root
runner="env -i"
if [ "$as" = user ]; then
  home=/home/tester
  "${sudo[@]}" chroot "$root" useradd -m -s /bin/bash tester
  echo 'tester ALL=(ALL) NOPASSWD: ALL' | "${sudo[@]}" tee "$root/etc/sudoers.d/tester" >/dev/null
  "${sudo[@]}" chroot "$root" chown -R tester:tester /srv/tumbel.git
  runner="setpriv --reuid=tester --regid=tester --init-groups env -i USER=tester LOGNAME=tester"
fi

# A bare environment: no locale, no display, the PATH a login gives.
steps="cd $home && git clone -q /srv/tumbel.git tumbel && cd tumbel && make test JOBS=$jobs"
status=0
"${sudo[@]}" unshare --mount --propagation private bash -c '
  set -e
  root=$1
  mount -t proc proc "$root/proc"
  mount -t sysfs sysfs "$root/sys"
  mount --rbind /dev "$root/dev"
  mount -t tmpfs -o mode=1777 tmpfs "$root/dev/shm"
  exec chroot "$root" $2 HOME=$3 TERM=dumb PATH=/usr/local/bin:/usr/bin:/bin:/usr/sbin:/sbin \
    bash -c "$4"
' fresh "$root" "$runner" "$home" "$steps" >>"$log" 2>&1 || status=$?
t2=$(now)

echo
echo "fresh-system test as $as, commit $commit:"
echo "  debootstrap: $(took "$t0" "$t1")"
echo "  git clone and make test JOBS=$jobs: $(took "$t1" "$t2")"
grep -E '^(Installing:|make test:|default build:|sanitizer build:|Total Test time)|^ +[0-9]+ - ' \
  "$log" | sed 's/^/  /'
echo "  packages installed: $(grep -c '^Setting up ' "$log")"
if [ "$status" -eq 0 ]; then echo "  make test passed"; else echo "  make test FAILED ($status); see $log"; fi
exit "$status"
