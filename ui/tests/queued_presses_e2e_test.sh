#!/usr/bin/env bash
# The real game under a virtual X server of its own, stopped (SIGSTOP) while
# Enter is typed five times, then let go on (SIGCONT): the presses queued
# for it show the keyboard's cursor and win the puzzle under it, and the win
# box that opens takes none of those made before it was shown. A fresh Enter
# closes it, and the game stops on the next puzzle with no record for a
# puzzle never drawn. Once on a bare server, once under a window manager
# (openbox).
#
# Usage: queued_presses_e2e_test.sh VORLO_BINARY
set -euo pipefail

vorlo_binary=$1
if ! command -v openbox >/dev/null; then
    echo "SKIP: openbox is not installed"
    exit 77
fi
. "$(dirname "$0")/x11_session.sh"

app=$work/app
mkdir -p "$app" "$work/pristine"
cp "$vorlo_binary" "$app/vorlo"
game_binary=$app/vorlo
write_test_pair "$work/pristine"
start_display

progress() { od -An -tu1 -N4 "$app/vorlo.usr" | xargs; }

# Puzzle 2 of the test pair, solved by cell 13, where the cursor starts.
queued_enters_win_once() { # where
    end_game
    poll main_window_gone || fail "$1: the last game did not end"
    cp "$work/pristine/vorlo.usr" "$work/pristine/vorlo.dat" "$app/"
    printf '\x02' | dd of="$app/vorlo.usr" conv=notrunc status=none
    start_game
    poll main_window || fail "$1: the main window did not appear"
    poll board_is "$puzzle2" || fail "$1: puzzle 2 not shown: $(read_board)"
    xdotool windowfocus --sync "$window"
    kill -STOP "$game_pid"
    xdotool key --delay 150 Return Return Return Return Return
    kill -CONT "$game_pid"
    poll box_open || fail "$1: no win box after the queued presses"
    # The fresh Enter comes after every queued one: once it has closed the
    # box, they have all been handled.
    xdotool windowfocus --sync "$box"
    xdotool key Return
    poll box_closed || fail "$1: a fresh Enter did not close the win box"
    [ "$(progress)" = "3 0 10 1" ] ||
        fail "$1: progress is not puzzle 3 with a record of 1 for puzzle 2: $(progress)"
    cmp -s <(tail -c +5 "$app/vorlo.usr") <(tail -c +5 "$work/pristine/vorlo.usr") ||
        fail "$1: a record was stored for a puzzle never drawn"
    # Puzzle 3 is solved by cell 13 too, and nothing pressed it.
    poll board_is "$puzzle2" || fail "$1: puzzle 3 not shown unpressed: $(read_board)"
}

queued_enters_win_once "on a bare server"
start_window_manager openbox
queued_enters_win_once "under openbox"

echo "PASS: Enter typed five times while the game was stopped won once, and the win box took none of the presses made before it was shown"
