#!/usr/bin/env bash
# Tests the Debian package: lintian finds no error in it, and in a clean
# Debian root (scripts/debian-root) it installs with apt-get, talvik-batch
# and both manual pages show the package's version, the bash completion
# loads, talvik-batch converts a picture, the window starts on a virtual
# display, and apt-get remove takes every file of the package away.
# The root is used through a throwaway layer (overlayfs, or a copy), in a
# mount namespace of this test's own; the packages apt fetches are kept in
# the root's cache folder for the next run.
# Usage: tests/packaging/deb_test.sh PACKAGE
set -euo pipefail
package=$(realpath "$1")
version=$(dpkg-deb -f "$package" Version)
here=$(cd "$(dirname "$0")" && pwd)
repository=$(cd "$here/../.." && pwd)

"$repository/scripts/ensure-packages" lintian imagemagick
echo "Checking $package with lintian"
lintian --fail-on error --tag-display-limit 0 "$package"

status=0
root=$("$repository/scripts/debian-root") || status=$?
if [ "$status" -eq 77 ]; then
  echo "Skipping the install test of the Debian package: no clean Debian root can be made here"
  exit 0
fi
[ "$status" -eq 0 ] || exit "$status"
if ! unshare --mount true 2>/dev/null; then
  echo "Skipping the install test of the Debian package: no mount namespace can be made here"
  exit 0
fi

work=$(mktemp -d "${TMPDIR:-/tmp}/talvik-deb-test.XXXXXX")
trap 'rm -rf "$work"' EXIT
mkdir "$work/files"
cp "$package" "$work/files/"
convert -size 40x30 gradient:red-blue "$work/files/picture.png"
archives=$root.archives
mkdir -p "$archives/partial"

# In a mount namespace of its own: the layer over the root, the system's
# folders and the package cache mounted into it, then the steps in chroot.
unshare --mount --propagation private bash -s -- "$root" "$work" "$archives" "$version" <<'OUTER'
set -euo pipefail
root=$1 work=$2 archives=$3 version=$4
merged=$work/merged
mkdir -p "$merged" "$work/upper" "$work/overlay-work"
if ! mount -t overlay overlay -o "lowerdir=$root,upperdir=$work/upper,workdir=$work/overlay-work" "$merged" 2>/dev/null; then
  echo "No overlay file system here: testing in a copy of the root"
  cp -a "$root/." "$merged/"
fi
mount -t proc proc "$merged/proc"
mount --rbind /dev "$merged/dev"
mount --bind "$archives" "$merged/var/cache/apt/archives"
cp /etc/resolv.conf "$merged/etc/resolv.conf"
mkdir "$merged/test"
cp -a "$work/files/." "$merged/test/"
chroot "$merged" /usr/bin/env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin LC_ALL=C.UTF-8 DEBIAN_FRONTEND=noninteractive \
  VERSION="$version" bash -s <<'INNER'
set -euo pipefail
fail() { echo "FAILED: $*" >&2; exit 1; }
# Whatever this test started ends with it, so that nothing holds the layer.
started=()
trap 'for pid in "${started[@]}"; do kill "$pid" 2>/dev/null || true; done' EXIT
apt-get -qq update
echo "Installing the package with apt-get in a clean root"
apt-get install -y -qq --no-install-recommends /test/talvik_*.deb >/dev/null

[ "$(talvik-batch --version)" = "talvik-batch $VERSION" ] || fail "talvik-batch --version says $(talvik-batch --version)"
zcat /usr/share/man/man1/talvik.1.gz | grep -q "^\.TH TALVIK 1 \"\" \"Talvik $VERSION\"" || fail "the manual page has another version"
zcat /usr/share/man/man1/talvik-batch.1.gz | grep -q "^\.TH TALVIK-BATCH 1 \"\" \"Talvik $VERSION\"" ||
  fail "talvik-batch's manual page has another version"
bash -c '. /usr/share/bash-completion/completions/talvik-batch && complete -p talvik-batch' >/dev/null ||
  fail "talvik-batch's bash completion does not load"
# One side given keeps the ratio: 40 x 30 becomes 20 x 15.
talvik-batch -q --width 20 --out /test/out /test/picture.png
# A PNG file's width and height are the big-endian words at bytes 16 and 20.
size=$(od -An -tu1 -j16 -N8 /test/out/picture.png | awk '{ print $3 * 256 + $4 "x" $7 * 256 + $8 }')
[ "$size" = 20x15 ] || fail "talvik-batch made a $size picture, not 20x15"
echo "The installed talvik-batch converts a picture"

for file in /usr/bin/talvik /usr/bin/talvik-batch /usr/share/applications/talvik.desktop \
  /usr/share/icons/hicolor/32x32/apps/talvik.png /usr/share/icons/hicolor/scalable/apps/talvik.svg \
  /usr/share/man/man1/talvik.1.gz /usr/share/man/man1/talvik-batch.1.gz \
  /usr/share/bash-completion/completions/talvik-batch /usr/share/doc/talvik/copyright \
  /usr/share/doc/talvik/changelog.gz; do
  [ -f "$file" ] || fail "the package installs no $file"
done

echo "Starting the window on a virtual display"
apt-get install -y -qq --no-install-recommends xvfb x11-utils >/dev/null
# Xvfb takes a free display and writes its number into the pipe.
mkfifo /test/display
Xvfb -displayfd 4 -nolisten tcp -screen 0 1024x768x24 4>/test/display >/dev/null 2>&1 &
xvfb=$!
started+=("$xvfb")
read -r display </test/display
export DISPLAY=:$display
talvik >/test/window.log 2>&1 &
window=$!
started+=("$window")
shown=0
for _ in $(seq 100); do
  if xwininfo -root -tree | grep -q '"Talvik v.1.0'; then shown=1; break; fi
  kill -0 "$window" 2>/dev/null || break
  sleep 0.1
done
kill "$window" 2>/dev/null || true
wait "$window" 2>/dev/null || true
kill "$xvfb"
wait "$xvfb" 2>/dev/null || true
[ "$shown" -eq 1 ] || { cat /test/window.log >&2; fail "the window did not show"; }
echo "The installed window shows its caption"

files=$(dpkg-query -L talvik)
echo "Removing the package with apt-get"
apt-get remove -y -qq talvik >/dev/null
state=$(dpkg-query -W -f='${db:Status-Status}' talvik 2>/dev/null || true)
[ -z "$state" ] || [ "$state" = not-installed ] || fail "dpkg still has talvik as $state"
while IFS= read -r path; do
  if [ -f "$path" ] || [ -L "$path" ]; then fail "apt-get remove left $path"; fi
done <<<"$files"
for folder in /usr/share/doc/talvik; do
  [ ! -e "$folder" ] || fail "apt-get remove left $folder"
done
echo "apt-get remove took every file of the package away"
# The kept packages that the archive no longer serves go.
apt-get -qq autoclean
INNER
OUTER
