#!/usr/bin/env bash
# The scalable icon is the same picture as the PNG ones: rendered by librsvg
# at 32, 64 and 256 px it is the PNG of that size pixel for pixel, and at
# 48 px, where a picture's pixel is 1.5 device pixels, its crisp edges blend
# no colour that the picture does not have. Skipped without rsvg-convert.
#
# Usage: icons_test.sh ICON_DIR NAME (ICON_DIR holds <size>x<size>/apps/NAME.png
# and scalable/apps/NAME.svg)
set -euo pipefail

icons=$1
name=$2
for tool in rsvg-convert convert compare; do
    if ! command -v "$tool" >/dev/null; then
        echo "SKIP: $tool is not installed"
        exit 77
    fi
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() {
    echo "FAIL: $*" >&2
    exit 1
}
svg=$icons/scalable/apps/$name.svg
png() { echo "$icons/$1x$1/apps/$name.png"; }
# The colours of an image, one a line, sorted.
colours_of() { convert "$1" -unique-colors -depth 8 txt:- | awk 'NR > 1 { print $3 }' | sort -u; }

for size in 32 64 256; do
    rsvg-convert -w "$size" -h "$size" "$svg" -o "$work/$size.png" || fail "librsvg cannot render $svg"
    [ "$(compare -metric AE "$work/$size.png" "$(png "$size")" null: 2>&1)" = 0 ] ||
        fail "the SVG at $size px is not the $size px icon"
done
rsvg-convert -w 48 -h 48 "$svg" -o "$work/48.png"
blended=$(comm -23 <(colours_of "$work/48.png") <(colours_of "$(png 32)") | tr "\n" " ")
[ -z "$blended" ] || fail "the SVG at 48 px blends colours the picture has not: $blended"
echo "PASS: the SVG renders as the 32, 64 and 256 px icons and with crisp edges at 48 px"
