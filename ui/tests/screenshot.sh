#!/usr/bin/env bash
# The picture of the game that the README and the AppStream metainfo show:
# the main window on puzzle 1 of the shipped library, as a new player first
# sees it, taken from a virtual X server without a window manager.
#
# Usage: ui/tests/screenshot.sh [BUILD_DIR] [OUTPUT]
# BUILD_DIR defaults to build/, OUTPUT to dist/screenshot.png.
set -euo pipefail
cd "$(dirname "$0")/../.."
build=$(realpath "${1:-build}")
output=$(realpath -m "${2:-dist/screenshot.png}")
. ui/tests/x11_session.sh

# A copy of the program with a fresh shipped pair, so that nobody's progress
# is used or changed.
app=$work/app
mkdir -p "$app"
cp "$build/ui/vorlo" ui/help/VORLO.HLP data/vorlo.dat data/vorlo.usr "$app/"
game_binary=$app/vorlo

puzzle1=$(first_puzzle_of data/vorlo.dat)

start_display
start_game
poll main_window || fail "the main window did not appear"
poll board_is "$puzzle1" || fail "puzzle 1 not shown: $(read_board)"
# Without the time stamps that would change the file on every run.
convert "$work/shot.png" -strip "$output"
echo "wrote $output ($(identify -format '%wx%h' "$output"))"
