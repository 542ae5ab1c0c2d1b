#!/usr/bin/env bash
# The real game under a virtual X server of its own, with Enter held for
# 2.5 s through xdotool while the server is slowed on purpose (at the lowest
# priority, with a busy loop of our own on each core the test may use), so
# that the server's repeats come one by one: on the board's cursor it presses
# its cell once; where that press wins, the message box stays open through the
# hold, a fresh Enter closes it, and the game stops on the next puzzle with no
# record for a puzzle never seen; where that press fails, the error box stays
# open through the hold in the same way. Space held on a winning press leaves
# the message box open too.
#
# After each hold the server runs at full speed again and a last key moves
# the cursor: the game takes the events in order, so once the cursor has
# moved everything held before it has been handled.
#
# Usage: held_key_e2e_test.sh VORLO_BINARY
set -euo pipefail

vorlo_binary=$1
. "$(dirname "$0")/x11_session.sh"

app=$work/app
mkdir -p "$app"
cp "$vorlo_binary" "$app/vorlo"
game_binary=$app/vorlo
mkdir -p "$work/pristine"
write_test_pair "$work/pristine"
# The server, the game and the load share two of the cores the test may use,
# as on a small busy machine, and leave the others alone.
cores=()
IFS=, read -ra ranges <<<"$(taskset -cp $$ | sed 's/.*: //')"
for range in "${ranges[@]}"; do
    for core in $(seq "${range%-*}" "${range#*-}"); do
        if [ "${#cores[@]}" -lt 2 ]; then cores+=("$core"); fi
    done
done
taskset -cp "$(IFS=,; echo "${cores[*]}")" $$ >/dev/null
start_display

load_pids=()
end_load() {
    if [ "${#load_pids[@]}" -gt 0 ]; then
        kill "${load_pids[@]}" 2>/dev/null || true
        wait "${load_pids[@]}" 2>/dev/null || true
        load_pids=()
    fi
    renice -n 0 -p "$xvfb_pid" >/dev/null 2>&1 || true
}
trap 'end_load; cleanup' EXIT

# A key (Return unless named) held down for 2.5 s on the focused window, the
# server slowed: at the lowest priority, with a busy loop of ours on each of
# the test's cores.
hold_key() { # [key]
    local core key=${1:-Return}
    renice -n 19 -p "$xvfb_pid" >/dev/null
    for core in "${cores[@]}"; do
        taskset -c "$core" bash -c 'while :; do :; done' &
        load_pids+=($!)
    done
    xdotool keydown "$key"
    sleep 2.5
    xdotool keyup "$key"
    end_load
}

# A fresh start on puzzle `current` of the test pair, its board shown.
start_on() { # current board
    end_game
    poll main_window_gone || fail "the last game did not end"
    rm -rf "$app/vorlo.usr"
    write_test_pair "$app"
    printf "\\x$(printf %02x "$1")" | dd of="$app/vorlo.usr" conv=notrunc status=none
    start_game
    poll main_window || fail "the main window did not appear"
    poll board_is "$2" || fail "puzzle $1 not shown: $(read_board)"
}

# The blue ring in the white gap left of cell 12 or 13.
cursor_left_of() { # cell
    shoot
    [ "$(colours_at "$(client_x $((4 + 36 * (($1 - 1) % 5) - 1))),$(client_y 113)")" = "0066FF " ]
}

# The cursor shown on cell 13 by the first key.
show_cursor() {
    type_keys Right
    poll cursor_left_of 13 || fail "no keyboard cursor on cell 13 after the first key"
}
# The last key after a hold, and the wait for it.
cursor_to_12() {
    type_keys Left
    poll cursor_left_of 12 || fail "the game did not take the key after the hold"
}

steps_label() { # file
    shoot
    convert "$work/shot.png" -crop "90x19+$(client_x 92)+$(client_y 4)" +repage "$1"
}

# --- The steps label after one press of cell 13, by mouse.
after13=".#...##.....##...#......."
start_on 1 "$puzzle1"
click_cell 13
poll board_is "$after13" || fail "the click did not press cell 13: $(read_board)"
steps_label "$work/one-press.png"

# --- Held on the cursor: one press.
start_on 1 "$puzzle1"
show_cursor
hold_key
cursor_to_12
board_is "$after13" || fail "the held Enter pressed cell 13 an even number of times: $(read_board)"
steps_label "$work/held.png"
[ "$(compare -metric AE "$work/one-press.png" "$work/held.png" null: 2>&1)" = 0 ] ||
    fail "the held Enter pressed cell 13 more than once (steps label differs)"
cmp -s "$app/vorlo.usr" "$work/pristine/vorlo.usr" ||
    fail "the progress file changed without a win"

# --- Held on a winning press: the message box stays open through the hold.
start_on 2 "$puzzle2"
show_cursor
hold_key
poll box_open || fail "no message box open after the hold on the winning press"
xdotool windowfocus --sync "$box"
xdotool key Return
poll box_closed || fail "a fresh Enter did not close the message box"
cursor_to_12
box_closed || fail "a message box opened again after the fresh Enter"
[ "$(od -An -tu1 -N4 "$app/vorlo.usr" | xargs)" = "3 0 10 1" ] ||
    fail "progress is not puzzle 3 with a record of 1 for puzzle 2: $(od -An -tu1 -N4 "$app/vorlo.usr" | xargs)"
cmp -s <(tail -c +5 "$app/vorlo.usr") <(tail -c +5 "$work/pristine/vorlo.usr") ||
    fail "a record was stored for a puzzle the player never saw"
puzzle3=$(read_board)

# --- Space held on a winning press: the box that takes the focus from the
# main window asks the server which keys are still down, and Space, far from
# Return among the key codes, is one.
start_on 2 "$puzzle2"
show_cursor
hold_key space
poll box_open || fail "no message box open after Space held on the winning press"
xdotool windowfocus --sync "$box"
xdotool key Return
poll box_closed || fail "a fresh Enter did not close the message box after Space held"
# Had the hold closed the box, that Enter would have pressed a cell.
cursor_to_12
board_is "$puzzle3" || fail "the held Space closed the message box: $(read_board)"

# --- Held on a press whose record cannot be stored: the error box stays open.
error_box_open() {
    box=$(find_window 'Vorlo for Windows')
    [ -n "$box" ]
}
error_box_closed() { ! error_box_open; }
start_on 2 "$puzzle2"
mv "$app/vorlo.usr" "$work/progress.aside"
mkdir "$app/vorlo.usr"
show_cursor
hold_key
poll error_box_open || fail "no error box open after the hold on the failing press"
xdotool windowfocus --sync "$box"
xdotool key Return
poll error_box_closed || fail "a fresh Enter did not close the error box"
# The next fresh Enter presses cell 13 again: the board is back, unsolved.
type_keys Return
cursor_to_12
! error_box_open || fail "the error box opened again: the hold pressed on after it"
board_is "$puzzle2" || fail "not one press after the error box: $(read_board)"

echo "PASS: a held Enter pressed once on the board and closed neither the message box nor the error box"
