#!/usr/bin/env bash
# The real game under a virtual X server of its own: it starts from a copy of
# the program with its data pair and help beside it, the board is read from
# screenshots by the discs' colours, a click on a cell solves puzzle 1, the
# box is closed with its Ok button, puzzle 2 follows and the record is in the
# progress file. A second copy exits 0 at once, and a later start resumes on
# puzzle 2.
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
{
    printf '\x00\x20\x8e\x00'
    for _ in $(seq 1999); do printf '\x80\x38\x02\x00'; done
} >"$app/vorlo.dat"
{
    printf '\x01\x00'
    for _ in $(seq 2000); do printf '\x0a'; done
} >"$app/vorlo.usr"
cp "$app/vorlo.dat" "$work/library.orig"
cp "$app/vorlo.usr" "$work/progress.orig"
puzzle1=".#...###...#............."
puzzle2=".......#...###...#......."

game_binary=$app/vorlo
start_display

# --- First start, from another directory: puzzle 1 on the board.
start_game
poll main_window || fail "the main window did not appear"
poll board_is "$puzzle1" || fail "puzzle 1 not shown: $(read_board)"
cmp -s "$app/vorlo.usr" "$work/progress.orig" || fail "starting changed the progress file"

# --- Solve it, close the box with Ok, and see puzzle 2.
click_cell 7
poll box_open || fail "no message box after the solving click"
xdotool mousemove --window "$box" 109 92 click 1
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

# --- Ended and started again: it resumes on puzzle 2.
end_game
poll main_window_gone || fail "the first copy did not end"
start_game
poll main_window || fail "the main window did not appear again"
poll board_is "$puzzle2" || fail "puzzle 2 not resumed: $(read_board)"

echo "PASS: played puzzle 1, record kept, second copy exited in $second_ms ms"
