#!/usr/bin/env bash
# Installs the built tree into a scratch prefix as a player would, checks the
# installed files, plays the game from its bin/vorlo link under a virtual X
# server (it must find the data in its own game directory), checks that a
# second start exits 0 at once, that installing again keeps the player's
# progress, and that uninstalling by the manifest removes all but the
# progress file.
#
# Usage: installed_game_test.sh BUILD_DIR
set -euo pipefail

build_dir=$1
. "$(dirname "$0")/../../ui/tests/x11_session.sh"

prefix=$work/prefix
game_dir=$prefix/lib/vorlo
manifest=$work/manifest.txt
install_game() {
    cmake --install "$build_dir" --prefix "$prefix" >"$work/install.log" ||
        fail "install failed: $(cat "$work/install.log")"
    cp "$build_dir/install_manifest.txt" "$manifest"
}
install_game

# --- The installed files.
for file in lib/vorlo/vorlo lib/vorlo/vorlomake lib/vorlo/vorlo.dat lib/vorlo/vorlo.usr \
    lib/vorlo/VORLO.HLP share/applications/org.vorlo.Vorlo.desktop \
    share/metainfo/org.vorlo.Vorlo.metainfo.xml; do
    [ -f "$prefix/$file" ] || fail "$file is not installed"
done
[ "$(readlink "$prefix/bin/vorlo")" = ../lib/vorlo/vorlo ] || fail "bin/vorlo is not a link to the game"
icon() { echo "$prefix/share/icons/hicolor/$1x$1/apps/org.vorlo.Vorlo.png"; }
for size in 32 64 128 256; do
    [ "$(identify -format '%wx%h' "$(icon $size)")" = "${size}x$size" ] ||
        fail "the $size px icon is missing or of the wrong size"
    # Each larger icon is the 32 px one with every pixel repeated.
    convert "$(icon $size)" -sample 32x32 "$work/sampled.png"
    [ "$(compare -metric AE "$work/sampled.png" "$(icon 32)" null: 2>&1)" = 0 ] ||
        fail "the $size px icon is not the 32 px icon scaled by a whole multiple"
done

# --- Puzzle 1 of the shipped library, as the board should show it.
puzzle1=$(first_puzzle_of "$game_dir/vorlo.dat")

# --- Played from the link, it finds its data in the game directory.
start_display
game_binary=$prefix/bin/vorlo
start_game
poll main_window || fail "the installed game did not show its window"
poll board_is "$puzzle1" || fail "puzzle 1 not shown: $(read_board)"
[ -z "$(find_window 'Vorlo for Windows')" ] || fail "the installed game showed an error box"
timeout 10 "$prefix/bin/vorlo" || fail "a second start did not exit 0 (status $?)"
end_game

# --- Installing again keeps the player's progress.
printf '\x07\x00' | dd of="$game_dir/vorlo.usr" conv=notrunc status=none
cp "$game_dir/vorlo.usr" "$work/progress.played"
install_game
cmp -s "$game_dir/vorlo.usr" "$work/progress.played" || fail "installing again replaced the progress"

# --- Uninstalling by the manifest leaves only the progress file.
xargs rm -f <"$manifest"
left=$(cd "$prefix" && find . -type f -o -type l)
[ "$left" = ./lib/vorlo/vorlo.usr ] || fail "uninstalling left: $left"

echo "PASS: installed, played from bin/vorlo, progress kept, uninstalled"
