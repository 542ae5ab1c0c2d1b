#!/usr/bin/env bash
# Checks the package's upgrade with piuparts, as from an archive: the earlier
# package goes into a local archive of its own (apt-ftparchive, a file:
# source), and piuparts, in a fresh Debian 12 chroot, installs and purges the
# new package, then installs the earlier one from the archive, upgrades it to
# the new one, removes and purges it; nothing may be left behind or broken.
# Its scripts in piuparts/ beside this one have a player start the earlier
# game and play to puzzle 7 before the upgrade, and check that the upgrade and
# the purge leave their progress byte for byte.
#
# Needs root, piuparts and apt-utils, and Debian's mirror (debootstrap); run
# by hand, as it takes minutes. Prints piuparts' log and exits with its status.
#
# Usage: upgrade_check.sh EARLIER.deb NEW.deb
set -euo pipefail

earlier=$(realpath "$1")
new=$(realpath "$2")
[ "$(id -u)" -eq 0 ] || { echo "upgrade_check.sh: piuparts needs root" >&2; exit 1; }
for tool in piuparts apt-ftparchive; do
    command -v "$tool" >/dev/null || { echo "upgrade_check.sh: $tool is not installed" >&2; exit 1; }
done
archive=$(mktemp -d /tmp/vorlo-archive.XXXXXX)
trap 'rm -rf "$archive"' EXIT
chmod 755 "$archive"
cp "$earlier" "$archive/"
(cd "$archive" && apt-ftparchive packages . >Packages && apt-ftparchive release . >Release)

# The machine's own Debian mirror, where its sources name one.
mirror=$(cat /etc/apt/sources.list /etc/apt/sources.list.d/*.sources /etc/apt/sources.list.d/*.list 2>/dev/null |
    sed -n 's|^URIs: *\(\S*/debian\)/*$|\1|p; s|^deb \(\[[^]]*\] \)\?\(\S*/debian\)/* bookworm .*|\2|p' |
    head -n1) || true
piuparts --distribution=bookworm --mirror="${mirror:-http://deb.debian.org/debian}" \
    --bindmount="$archive" --extra-repo="deb [trusted=yes] file://$archive ./" \
    --scriptsdir="$(cd "$(dirname "$0")" && pwd)/piuparts" "$new"
