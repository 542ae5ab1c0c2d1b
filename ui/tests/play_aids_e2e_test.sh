#!/usr/bin/env bash
# The player's aids in the real game under a virtual X server of its own:
# Ctrl+G and a typed 1500 load puzzle 1500 and write its number; Ctrl+H marks
# the hint's cell in orange-red; the press on it solves the puzzle, and the
# win stores no record; on the next puzzle Ctrl+Z takes a press back and
# Ctrl+Shift+Z makes it again.
#
# Usage: play_aids_e2e_test.sh VORLO_BINARY HELP_FILE
set -euo pipefail

vorlo_binary=$1
help_file=$2
. "$(dirname "$0")/x11_session.sh"

# --- The data: puzzle 1 is solved by cell 7, every other puzzle by cell 13.
app=$work/app
mkdir -p "$app"
cp "$vorlo_binary" "$app/vorlo"
cp "$help_file" "$app/VORLO.HLP"
write_test_pair "$app"
game_binary=$app/vorlo
start_display

# The progress file's current number, and the best byte of puzzle k.
stored_number() { od -An -tu2 --endian=little -N2 "$app/vorlo.usr" | tr -d ' '; }
stored_best() { od -An -tu1 -j $(($1 + 1)) -N1 "$app/vorlo.usr" | tr -d ' '; }
number_is() { [ "$(stored_number)" = "$1" ]; }

# The colour of cell n's face just inside its bevel, outside the disc.
face_of() { # n
    local c=$((($1 - 1) % 5)) r=$((($1 - 1) / 5))
    shoot
    colours_at "$(client_x $((6 + 36 * c))),$(client_y $((26 + 36 * r)))"
}
marked() { [ "$(face_of "$1")" = "FF4500 " ]; }
unmarked() { [ "$(face_of "$1")" = "C0C0C0 " ]; }

goto_open() {
    goto=$(find_window 'Go to puzzle')
    [ -n "$goto" ]
}
goto_closed() { ! goto_open; }

start_game
poll main_window || fail "the main window did not appear"
poll board_is "$puzzle1" || fail "puzzle 1 not shown: $(read_board)"

# --- Go to 1500: the field holds 1, selected, so typing replaces it.
type_keys ctrl+g
poll goto_open || fail "Ctrl+G opened no Go to puzzle box"
xdotool windowfocus --sync "$goto"
xdotool type --delay 50 1500
xdotool key Return
poll goto_closed || fail "Enter did not close the Go to puzzle box"
poll board_is "$puzzle2" || fail "puzzle 1500 not shown: $(read_board)"
poll number_is 1500 || fail "the progress file holds puzzle $(stored_number), not 1500"

# --- The hint marks cell 13 and presses nothing.
unmarked 13 || fail "cell 13 marked before any hint: $(face_of 13)"
type_keys ctrl+h
poll marked 13 || fail "Ctrl+H did not mark cell 13: $(face_of 13)"
for n in 1 7 12 14 25; do
    unmarked "$n" || fail "cell $n is marked too: $(face_of "$n")"
done

# --- Solved with the hint: a win, but no record.
click_cell 13
poll box_open || fail "no message box after the hinted press"
xdotool windowfocus --sync "$box"
xdotool key Return
poll box_closed || fail "the message box did not close on Enter"
poll number_is 1501 || fail "the progress file holds puzzle $(stored_number), not 1501"
[ "$(stored_best 1500)" = 10 ] || fail "the hinted win stored a record: $(stored_best 1500)"
poll board_is "$puzzle2" || fail "puzzle 1501 not shown: $(read_board)"
unmarked 13 || fail "the hint's mark outlived the press: $(face_of 13)"

# --- Undo and Redo on puzzle 1501.
click_cell 1
poll board_is "##...#.#...###...#......." || fail "cell 1 not pressed: $(read_board)"
type_keys ctrl+z
poll board_is "$puzzle2" || fail "Ctrl+Z did not take the press back: $(read_board)"
type_keys ctrl+shift+z
poll board_is "##...#.#...###...#......." || fail "Ctrl+Shift+Z did not press again: $(read_board)"
number_is 1501 && [ "$(stored_best 1501)" = 10 ] || fail "undo and redo wrote the progress file"

echo "PASS: went to 1500, hinted cell 13 and won without a record, undid and redid on 1501"
