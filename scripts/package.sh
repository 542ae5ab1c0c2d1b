#!/usr/bin/env bash
# Builds the Debian package with the standard tools in a folder of its own,
# out/package unless another is given: a copy of the source tree goes to
# FOLDER/vorlo-VERSION, the .deb, .buildinfo and .changes to FOLDER, and
# lintian then checks them (any error or warning fails the run). The tests run
# at build time as usual; DEB_BUILD_OPTIONS=nocheck leaves them out.
#
# Usage: package.sh [FOLDER]
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/packages.sh
if [[ " ${DEB_BUILD_OPTIONS:-} " == *" nocheck "* ]]; then
    export DEB_BUILD_PROFILES="${DEB_BUILD_PROFILES:+$DEB_BUILD_PROFILES }nocheck"
    bash scripts/deps.sh "${PACKAGE_PACKAGES[@]}" "${GAME_PACKAGES[@]}"
else
    bash scripts/deps.sh "${PACKAGE_PACKAGES[@]}" "${BUILD_PACKAGES[@]}" "${TEST_PACKAGES[@]}"
fi
[[ "${DEB_BUILD_OPTIONS:-}" == *parallel=* ]] ||
    export DEB_BUILD_OPTIONS="${DEB_BUILD_OPTIONS:+$DEB_BUILD_OPTIONS }parallel=$(nproc)"

out=$(realpath -m "${1:-out/package}")
version=$(dpkg-parsechangelog -S Version)
source=$out/vorlo-${version%-*}
rm -rf "$source"
mkdir -p "$source"
# The files of the source tree alone, without any build folder in it.
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    git ls-files -z --cached --others --exclude-standard |
        while IFS= read -r -d '' file; do [ -e "$file" ] && printf '%s\0' "$file"; done |
        tar -c --null -T - | tar -x -C "$source"
else
    tar -c --exclude-vcs --exclude='./build*' --exclude=./out --exclude='./obj-*' . | tar -x -C "$source"
fi

(cd "$source" && dpkg-buildpackage -us -uc -b)
changes=$out/vorlo_${version}_$(dpkg-architecture -q DEB_HOST_ARCH).changes
lintian --fail-on error,warning "$changes"
echo "Built $(grep -o "vorlo_${version}_[a-z0-9]*\.deb" "$changes" | head -n1) in $out"
