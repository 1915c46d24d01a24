#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Checks the Debian package the way an operator's machine takes it, in a
# fresh Debian 12 root made with debootstrap (as root; needs the Debian
# mirror): installs build/matrix-console_*.deb with apt-get, checks that it
# brought the licence, changelog, notes, AppStream metadata, completions and
# a manual page for every program, shows the console's manual page, starts
# the menu entry's command with --emulate under Xvfb as a user and as root,
# saves a screenshot of the window, removes the package and lists which
# files came since its install. Fails when a step fails, the console does not
# stay up, or a file of the package is left after its purge.
#
#   scripts/package.sh && scripts/check-package.sh [ROOT]
#
# ROOT (default /tmp/matrix-console-root) is made once and reused; the
# screenshot goes to build/package-check.png.
set -euo pipefail
cd "$(dirname "$0")/.."

deb=$(ls build/matrix-console_*.deb 2>/dev/null | tail -n 1)
[ -n "$deb" ] || { echo "No build/matrix-console_*.deb: run scripts/package.sh first." >&2; exit 1; }
root=${1:-/tmp/matrix-console-root}
mirror=${DEBIAN_MIRROR:-http://deb.debian.org/debian}
[ "$(id -u)" -eq 0 ] || { echo "Run as root: debootstrap and chroot need it." >&2; exit 1; }
scripts/install-missing.sh debootstrap imagemagick

if [ ! -x "$root/usr/bin/apt-get" ]; then
  echo "== Making a Debian 12 root in $root"
  debootstrap --variant=minbase bookworm "$root" "$mirror" >/dev/null
fi

mount -t proc proc "$root/proc"
mount --bind /dev "$root/dev"
mount --bind /dev/pts "$root/dev/pts"
trap 'umount "$root/dev/pts" "$root/dev" "$root/proc"' EXIT

in_root() { chroot "$root" env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root LANG=C.UTF-8 "$@"; }
# Everything on the root's disk but the kernel's, the scratch, and the
# bookkeeping of apt, dpkg and man-db (whose index a removal updates).
files_in_root() {
  in_root find / -xdev \( -path /proc -o -path /dev -o -path /tmp -o -path /var/cache/apt -o -path /var/lib/apt \
    -o -path /var/log -o -path /var/cache/debconf -o -path /var/lib/dpkg -o -path /var/cache/man \) -prune -o -print | sort
}

echo "== The check's own tools: a display and man"
in_root apt-get update -qq
in_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq xvfb xauth x11-utils man-db >/dev/null
id_deskuser=$(in_root id -u deskuser 2>/dev/null || true)
[ -n "$id_deskuser" ] || in_root useradd -m deskuser
rm -rf "$root/home/deskuser/.config/matrix-console" "$root/root/.config/matrix-console" # from an earlier check

echo "== apt-get install ./$(basename "$deb")"
cp "$deb" "$root/tmp/"
in_root env DEBIAN_FRONTEND=noninteractive apt-get install -y "./tmp/$(basename "$deb")" | grep -E "^(The following NEW|  |Setting up matrix-console)" || true
echo "== dpkg -L matrix-console"
in_root dpkg -L matrix-console | tee "$root/tmp/package-files.txt"
files_in_root > "$root/tmp/installed.txt"

echo "== What an operator and a distribution look for"
programs=$(grep '^/usr/bin/.' "$root/tmp/package-files.txt" | sed 's#^/usr/bin/##')
expected=(/usr/share/doc/matrix-console/copyright /usr/share/doc/matrix-console/changelog.gz
          /usr/share/doc/matrix-console/README.md.gz /usr/share/doc/matrix-console/SERIAL_PORTS.md.gz
          /usr/share/applications/matrix-console.desktop)
for program in $programs; do
  expected+=("/usr/share/man/man1/$program.1.gz" "/usr/share/bash-completion/completions/$program")
done
for path in "${expected[@]}"; do
  grep -qx "$path" "$root/tmp/package-files.txt" || { echo "The package has no $path" >&2; exit 1; }
done
grep -q '^/usr/share/metainfo/.*\.metainfo\.xml$' "$root/tmp/package-files.txt" ||
  { echo "The package has no AppStream metadata" >&2; exit 1; }
for program in $programs; do
  sections=$(in_root env MANWIDTH=80 man -P cat "$program" 2>/dev/null | grep -E '^[A-Z][A-Z ]+$' | tr '\n' ' ')
  echo "man $program: $sections"
  for section in OPTIONS "EXIT STATUS" FILES ENVIRONMENT EXAMPLES "SEE ALSO"; do
    [[ " $sections" == *" $section "* ]] || { echo "man $program has no $section" >&2; exit 1; }
  done
done

echo "== man matrix-console"
in_root runuser -u deskuser -- env MANWIDTH=80 man -P cat matrix-console | sed -n '/^OPTIONS/,/^EXIT/p'

command=$(sed -n 's/^Exec=//p' "$root/usr/share/applications/matrix-console.desktop" | head -n 1)
echo "== The menu entry's command with --emulate, as a user: $command --emulate"
# The window's place and size come from the X server (there is no window
# manager to move it), so the picture holds the whole window and no more.
rm -f "$root/tmp/console.xwd" "$root/tmp/console.geometry"
in_root runuser -u deskuser -- env HOME=/home/deskuser xvfb-run -a -s "-screen 0 1280x900x24 -fbdir /tmp" sh -c '
  '"$command"' --emulate & console=$!
  for i in $(seq 150); do [ -f "$HOME/.config/matrix-console/Option.ini" ] && break; sleep 0.2; done
  sleep 3
  cp /tmp/Xvfb_screen0 /tmp/console.xwd
  xwininfo -root -children | sed -n "s/.*(\"matrix-console\" [^)]*) *\([0-9]*x[0-9]*\)[-+].* +\([0-9-]*\)+\([0-9-]*\)$/\1+\2+\3/p" |
    sort -t x -k 1 -n -r | head -n 1 > /tmp/console.geometry
  kill -0 $console || { echo "The console did not stay up." >&2; exit 1; }
  echo "running after start-up, window $(cat /tmp/console.geometry)"
  kill $console
  wait $console 2>/dev/null || true'
geometry=$(cat "$root/tmp/console.geometry")
[ -n "$geometry" ] || { echo "The console's window was not found on the display." >&2; exit 1; }
convert "xwd:$root/tmp/console.xwd" -crop "$geometry" +repage build/package-check.png
echo "screenshot: build/package-check.png ($geometry)"
echo "== The same as root"
in_root xvfb-run -a sh -c '
  '"$command"' --emulate & console=$!
  for i in $(seq 150); do [ -f "$HOME/.config/matrix-console/Option.ini" ] && break; sleep 0.2; done
  kill -0 $console || { echo "The console did not stay up." >&2; exit 1; }
  echo "running after start-up"
  kill $console
  wait $console 2>/dev/null || true'
in_root find /home/deskuser/.config /root/.config -name Option.ini

echo "== apt-get purge matrix-console"
in_root env DEBIAN_FRONTEND=noninteractive apt-get purge -y -qq matrix-console >/dev/null
files_in_root > "$root/tmp/removed.txt"
echo "== What the package installed and is still there (folders other packages hold too):"
left=0
while read -r path; do
  [ -e "$root$path" ] || continue
  echo "$path$([ -d "$root$path" ] && echo /)"
  [ -d "$root$path" ] || left=1
done < "$root/tmp/package-files.txt"
[ "$left" -eq 0 ] || { echo "Files of the package are left after its purge." >&2; exit 1; }
echo "== Files that came after the install and are still there:"
comm -13 "$root/tmp/installed.txt" "$root/tmp/removed.txt"
echo "== apt-get autoremove --purge (the dependencies)"
in_root env DEBIAN_FRONTEND=noninteractive apt-get autoremove --purge -y -qq >/dev/null
