#!/usr/bin/env bash
# The map of all puzzles in the real game under a virtual X server of its
# own: a win without a record counts puzzle 1 as solved; Ctrl+L opens the map
# titled with that count and shows one green tile; arrows and Enter go to
# puzzle 5, whose number is stored; F5 restarts it; Escape closes the map
# and changes nothing; and after the game is started again the map still
# counts the win.
#
# Usage: puzzle_map_e2e_test.sh VORLO_BINARY HELP_FILE
set -euo pipefail

vorlo_binary=$1
help_file=$2
. "$(dirname "$0")/x11_session.sh"

# --- The data: puzzle 1 is solved by cell 7, every other puzzle by cell 13;
# the progress file a fresh one, as vorlomake writes it: each puzzle's best
# its walk length rounded down to a multiple of 5, plus 5 (10 for puzzle 1).
app=$work/app
mkdir -p "$app"
cp "$vorlo_binary" "$app/vorlo"
cp "$help_file" "$app/VORLO.HLP"
write_test_pair "$app"
{
    printf '\x01\x00'
    for k in $(seq 2000); do
        # shellcheck disable=SC2059
        printf "\\x$(printf %02x $((((k - 1) % 200 + 5) / 5 * 5 + 5)))"
    done
} >"$app/vorlo.usr"
game_binary=$app/vorlo
start_display

stored_number() { od -An -tu2 --endian=little -N2 "$app/vorlo.usr" | tr -d ' '; }
stored_best() { od -An -tu1 -j $(($1 + 1)) -N1 "$app/vorlo.usr" | tr -d ' '; }
number_is() { [ "$(stored_number)" = "$1" ]; }

map_open() { # solved
    map=$(find_window "Vorlo! Puzzles — $1 of 2000 solved")
    [ -n "$map" ]
}
map_closed() { [ -z "$(xdotool search --onlyvisible --name '^Vorlo! Puzzles' 2>/dev/null)" ]; }
# The map's pixels of the solved tiles' green.
green_pixels() {
    import -window "$map" "$work/map.png"
    convert "$work/map.png" -fill black +opaque '#4E9A06' -fill white -opaque '#4E9A06' \
        -format '%[fx:round(mean*w*h)]' info:
}
green_is() { [ "$(green_pixels)" = "$1" ]; }
map_keys() {
    xdotool windowfocus --sync "$map"
    local key
    for key in "$@"; do
        xdotool key "$key"
        sleep 0.05
    done
}

start_game
poll main_window || fail "the main window did not appear"
poll board_is "$puzzle1" || fail "puzzle 1 not shown: $(read_board)"

# --- A win in 11 presses on a best of 10: no record, but solved, in the
# wins file beside the progress file.
for _ in $(seq 10); do click_cell 1; done
poll board_is "$puzzle1" || fail "ten presses of cell 1 changed the board: $(read_board)"
click_cell 7
poll box_open || fail "no message box after the win"
xdotool windowfocus --sync "$box"
xdotool key Return
poll box_closed || fail "the message box did not close on Enter"
poll number_is 2 || fail "the progress file holds puzzle $(stored_number), not 2"
[ "$(stored_best 1)" = 10 ] || fail "the win stored a record: $(stored_best 1)"
[ "$(od -An -tu1 -j 12 -N1 "$app/vorlo.wins" | tr -d ' ')" = 1 ] ||
    fail "the wins file does not hold puzzle 1 as solved"

# --- The map counts it: one green tile of 10 x 10 pixels, beside the
# legend's green square.
type_keys ctrl+l
poll map_open 1 || fail "Ctrl+L opened no map titled with 1 solved puzzle"
poll green_is 200 || fail "the map shows $(green_pixels) green pixels, not 2 x 100"

# --- From puzzle 2, three to the right and Enter: puzzle 5, stored.
map_keys Right Right Right Return
poll map_closed || fail "Enter did not close the map"
poll number_is 5 || fail "the progress file holds puzzle $(stored_number), not 5"

# --- F5 restarts puzzle 5.
click_cell 1
poll board_is "##...#.#...###...#......." || fail "cell 1 not pressed: $(read_board)"
type_keys F5
poll board_is "$puzzle2" || fail "F5 did not restart the puzzle: $(read_board)"

# --- Escape closes the map and goes nowhere.
type_keys ctrl+l
poll map_open 1 || fail "the map no longer counts the win"
map_keys Down Escape
poll map_closed || fail "Escape did not close the map"
number_is 5 || fail "Escape changed the puzzle to $(stored_number)"

# --- Started again, the game still counts the win.
end_game
poll main_window_gone || fail "the game did not end"
start_game
poll main_window || fail "the main window did not appear again"
type_keys ctrl+l
poll map_open 1 || fail "after a new start the map does not count the win"

echo "PASS: a win without a record is counted, the map goes to puzzle 5, and the count outlives a restart"
