#!/usr/bin/env bash
# The real game under a virtual X server of its own, without a window
# manager: it starts from a copy of the program with its data pair and help
# beside it, centred on the screen as is, the board is read from screenshots
# by the discs' colours, a click on a cell solves puzzle 1, the box opens
# centred and is closed with its Ok button, puzzle 2 follows and the record
# is in the progress file. A second copy on the same progress file exits 0 at
# once, whatever its display and runtime directory, and a later start resumes on
# puzzle 2. Started again at display scale 2, every cell has its whole
# outline two device pixels wide, and puzzle 2 is won with the keyboard alone.
#
# Usage: game_e2e_test.sh VORLO_BINARY HELP_FILE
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
cp "$app/vorlo.dat" "$work/library.orig"
cp "$app/vorlo.usr" "$work/progress.orig"

game_binary=$app/vorlo
start_display

# Without a frame: the client area at (screen - size) div 2.
centred_as_is() { # window what
    local x y w h
    read -r x y w h <<<"$(client_geometry "$1")"
    [ "$x $y" = "$(((800 - w) / 2)) $(((600 - h) / 2))" ] ||
        fail "$2 is at $x,$y, not centred on the bare screen"
}

# --- First start, from another directory: puzzle 1 on the board.
start_game
poll main_window || fail "the main window did not appear"
centred_as_is "$window" "the main window"
poll board_is "$puzzle1" || fail "puzzle 1 not shown: $(read_board)"
cmp -s "$app/vorlo.usr" "$work/progress.orig" || fail "starting changed the progress file"

# --- Solve it, close the box with Ok, and see puzzle 2.
click_cell 7
poll box_open || fail "no message box after the solving click"
centred_as_is "$box" "the message box"
# One press is the fewest: the box has its note, and Ok one line lower.
xdotool mousemove --window "$box" 109 110 click 1
poll box_closed || fail "the message box did not close on Ok"
poll board_is "$puzzle2" || fail "puzzle 2 not shown: $(read_board)"

[ "$(od -An -tx1 -N3 "$app/vorlo.usr" | tr -d ' ')" = "020001" ] ||
    fail "progress file does not hold puzzle 2 and the record 1"
cmp -s <(tail -c +4 "$app/vorlo.usr") <(tail -c +4 "$work/progress.orig") ||
    fail "other best steps changed"
cmp -s "$app/vorlo.dat" "$work/library.orig" || fail "the library was written"

# --- A second copy shows nothing and exits 0 at once.
cp "$app/vorlo.usr" "$work/progress.played"
second_start=$(date +%s%N)
timeout 10 "$app/vorlo" || fail "the second copy did not exit 0 (status $?)"
second_ms=$((($(date +%s%N) - second_start) / 1000000))
[ "$second_ms" -lt 3000 ] || fail "the second copy took $second_ms ms"
[ "$(xdotool search --onlyvisible --name '^Vorlo! for Win 2\.0$' | wc -l)" -eq 1 ] ||
    fail "the second copy showed a window"
cmp -s "$app/vorlo.usr" "$work/progress.played" || fail "the second copy wrote the progress file"
# The lock is the progress file's: a copy from another environment, with no
# runtime directory and another display, finds the first copy all the same.
env -u XDG_RUNTIME_DIR DISPLAY=:99999 timeout 10 "$app/vorlo" ||
    fail "a second copy from another environment did not exit 0 (status $?)"
cmp -s "$app/vorlo.usr" "$work/progress.played" || fail "the other environment's copy wrote"

# --- Ended and started again: it resumes on puzzle 2.
end_game
poll main_window_gone || fail "the first copy did not end"
start_game
poll main_window || fail "the main window did not appear again"
poll board_is "$puzzle2" || fail "puzzle 2 not resumed: $(read_board)"

# --- At display scale 2: sharp outlines, and a win by keyboard.
end_game
poll main_window_gone || fail "the second start did not end"
scale=2
start_game
poll main_window || fail "the main window did not appear at scale 2"
poll board_is "$puzzle2" || fail "puzzle 2 not shown at scale 2: $(read_board)"
top=$(client_y 24)
for n in $(seq 0 24); do
    x=$(client_x $((4 + 36 * (n % 5))))
    y=$((top + 72 * (n / 5)))
    # Outline, bevel and face from each edge inwards, then the white gap beyond.
    want="000000 000000 FFFFFF FFFFFF 000000 000000 FFFFFF FFFFFF 000000 000000 808080 808080 FFFFFF 000000 000000 808080 808080 FFFFFF C0C0C0 "
    got=$(colours_at "$((x + 30)),$y" "$((x + 30)),$((y + 1))" "$((x + 30)),$((y + 2))" "$((x + 30)),$((y + 3))" \
        "$x,$((y + 30))" "$((x + 1)),$((y + 30))" "$((x + 2)),$((y + 30))" "$((x + 3)),$((y + 30))" \
        "$((x + 67)),$((y + 30))" "$((x + 66)),$((y + 30))" "$((x + 65)),$((y + 30))" "$((x + 64)),$((y + 30))" \
        "$((x + 68)),$((y + 30))" \
        "$((x + 30)),$((y + 67))" "$((x + 30)),$((y + 66))" "$((x + 30)),$((y + 65))" "$((x + 30)),$((y + 64))" \
        "$((x + 30)),$((y + 68))" "$((x + 5)),$((y + 5))")
    [ "$got" = "$want" ] || fail "cell $((n + 1)) at scale 2 is not sharp: $got"
done
# The first key shows the cursor on the centre cell, a blue ring in the gap;
# up to cell 8, pressed twice, down again and pressed: three presses, a new
# record. Each key waits for the game to show what it did.
cursor_left_of_13() {
    shoot
    [ "$(colours_at "$(client_x 75),$(client_y 113)")" = "0066FF " ]
}
type_keys Right
poll cursor_left_of_13 || fail "no keyboard cursor on cell 13 after the first key"
type_keys Up Return
poll board_is "..#...#.#..#.#...#......." || fail "Enter did not press cell 8: $(read_board)"
type_keys Return
poll board_is "$puzzle2" || fail "Enter did not press cell 8 again: $(read_board)"
type_keys Down Return
poll box_open || fail "no message box after the solving key"
xdotool windowfocus --sync "$box"
xdotool key Return
poll box_closed || fail "the message box did not close on Enter"
poll board_is "$puzzle2" || fail "puzzle 3 not shown after the keyboard win: $(read_board)"
[ "$(od -An -tx1 -j0 -N2 "$app/vorlo.usr" | tr -d ' ')$(od -An -tx1 -j3 -N1 "$app/vorlo.usr" | tr -d ' ')" = "030003" ] ||
    fail "progress file does not hold puzzle 3 and the record 3 for puzzle 2"

echo "PASS: played puzzle 1, record kept, second copy exited in $second_ms ms; won puzzle 2 by keyboard at scale 2"
