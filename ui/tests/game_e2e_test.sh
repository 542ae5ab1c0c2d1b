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
for tool in Xvfb xdotool xwininfo import convert; do
    if ! command -v "$tool" >/dev/null; then
        echo "SKIP: $tool is not installed"
        exit 77
    fi
done

work=$(mktemp -d)
xvfb_pid=
game_pid=
# Ends the copy of the game this script started, if it still runs.
end_game() {
    if [ -n "$game_pid" ]; then
        kill "$game_pid" 2>/dev/null || true
        wait "$game_pid" 2>/dev/null || true
        game_pid=
    fi
}
cleanup() {
    end_game
    if [ -n "$xvfb_pid" ]; then
        kill "$xvfb_pid" 2>/dev/null || true
        wait "$xvfb_pid" 2>/dev/null || true
    fi
    rm -rf "$work"
}
trap cleanup EXIT

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# Waits up to 10 s for "$@" to succeed.
poll() {
    for _ in $(seq 100); do
        if "$@"; then
            return 0
        fi
        sleep 0.1
    done
    return 1
}

# --- The data: puzzle 1 is solved by cell 7, every other puzzle by cell 13.
app=$work/app
mkdir -p "$app" "$work/runtime" "$work/elsewhere"
chmod 700 "$work/runtime"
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

# --- A display of our own: Xvfb picks a free number and tells it.
Xvfb -displayfd 3 -screen 0 800x600x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!
poll test -s "$work/display" || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
DISPLAY=":$(head -n1 "$work/display")"
export DISPLAY
export XDG_RUNTIME_DIR=$work/runtime
export QT_QPA_PLATFORM=xcb
unset WAYLAND_DISPLAY

start_game() {
    (cd "$work/elsewhere" && exec "$app/vorlo") &
    game_pid=$!
}

find_window() { # caption
    xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n1
}

main_window() {
    window=$(find_window 'Vorlo! for Win 2\.0')
    [ -n "$window" ]
}

# One character per cell, '#' for a yellow disc and '.' for a black one.
read_board() {
    local height menu format="" n
    height=$(xwininfo -id "$window" | awk '/Height:/ { print $2 }')
    menu=$((height - 210))
    for n in $(seq 0 24); do
        format+="%[hex:p{$((21 + 36 * (n % 5))),$((menu + 41 + 36 * (n / 5)))}] "
    done
    import -window "$window" "$work/shot.png"
    convert "$work/shot.png" -format "$format" info: |
        sed -e 's/FFFF00 /#/g' -e 's/000000 /./g'
}

board_is() { [ "$(read_board)" = "$1" ]; }

click_cell() { # n
    local height menu
    height=$(xwininfo -id "$window" | awk '/Height:/ { print $2 }')
    menu=$((height - 210))
    xdotool mousemove --window "$window" $((21 + 36 * (($1 - 1) % 5))) \
        $((menu + 41 + 36 * (($1 - 1) / 5))) click 1
}

box_open() {
    box=$(find_window 'Vorlo! Message Box')
    [ -n "$box" ]
}
box_closed() { ! box_open; }
main_window_gone() { [ -z "$(find_window 'Vorlo! for Win 2\.0')" ]; }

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
