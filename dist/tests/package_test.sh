#!/usr/bin/env bash
# Builds the Debian package with scripts/package.sh from a copy of the source
# tree, without the tests at build time (the suite runs them anyway), and
# checks it: lintian finds no error and no warning, the package holds the
# standard layout and no progress file, its control fields are the game's,
# and the source tree's git status is the same as before. Skipped where the
# packaging tools are not installed.
#
# Usage: package_test.sh SOURCE_DIR
set -euo pipefail

source_dir=$1
for tool in dpkg-buildpackage dh lintian; do
    if ! command -v "$tool" >/dev/null; then
        echo "SKIP: $tool is not installed (bash scripts/package.sh installs the packaging tools)"
        exit 77
    fi
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() {
    echo "FAIL: $*" >&2
    exit 1
}
git_status() { git -C "$source_dir" status --porcelain 2>/dev/null || true; }

status_before=$(git_status)
DEB_BUILD_OPTIONS="nocheck parallel=4" bash "$source_dir/scripts/package.sh" "$work/out" >"$work/build.log" 2>&1 ||
    fail "the package build or lintian failed: $(tail -n 30 "$work/build.log")"
[ "$(git_status)" = "$status_before" ] || fail "the package build changed the source tree: $(git_status)"

version=$(cd "$source_dir" && dpkg-parsechangelog -S Version)
deb=$work/out/vorlo_${version}_$(dpkg-architecture -q DEB_HOST_ARCH).deb
[ -f "$deb" ] || fail "no $deb: $(ls "$work/out")"

# The files of the package, without its folders.
dpkg-deb --fsys-tarfile "$deb" | tar -t | grep -v '/$' | sed 's|^\./||' | sort >"$work/files"
for file in usr/games/vorlo usr/libexec/vorlo/vorlomake usr/share/vorlo/vorlo.dat usr/share/vorlo/VORLO.HLP \
    usr/share/vorlo/fresh.usr usr/share/vorlo/vorlo_en.qm usr/share/applications/org.vorlo.Vorlo.desktop \
    usr/share/metainfo/org.vorlo.Vorlo.metainfo.xml usr/share/man/man6/vorlo.6.gz \
    usr/share/man/man6/vorlomake.6.gz \
    usr/share/icons/hicolor/32x32/apps/org.vorlo.Vorlo.png usr/share/icons/hicolor/48x48/apps/org.vorlo.Vorlo.png \
    usr/share/icons/hicolor/256x256/apps/org.vorlo.Vorlo.png usr/share/icons/hicolor/scalable/apps/org.vorlo.Vorlo.svg \
    usr/share/doc/vorlo/copyright; do
    grep -qx "$file" "$work/files" || fail "the package lacks $file"
done
! grep 'vorlo\.usr$' "$work/files" || fail "the package holds a progress file"
[ -z "$(dpkg-deb --fsys-tarfile "$deb" | tar -tv | grep -v '^[-d]')" ] || fail "the package holds links or devices"
# The game's library and fresh progress are the shipped pair.
dpkg-deb -x "$deb" "$work/root"
cmp -s "$work/root/usr/share/vorlo/vorlo.dat" "$source_dir/data/vorlo.dat" || fail "the packaged library differs"
cmp -s "$work/root/usr/share/vorlo/fresh.usr" "$source_dir/data/vorlo.usr" || fail "the packaged fresh.usr differs"

field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package) $(field Section) $(field Version)" = "vorlo games $version" ] ||
    fail "control fields: $(field Package) $(field Section) $(field Version)"
for dependency in libqt6widgets6 fonts-liberation2 fonts-ipaexfont-gothic; do
    field Depends | grep -q "$dependency" || fail "the package does not depend on $dependency: $(field Depends)"
done
[ -z "$(dpkg-deb --ctrl-tarfile "$deb" | tar -t | grep -E 'preinst|postinst|prerm|postrm')" ] ||
    fail "the package runs scripts on install or removal"

echo "PASS: the package $(basename "$deb") builds, is lintian-clean and holds the standard layout"
