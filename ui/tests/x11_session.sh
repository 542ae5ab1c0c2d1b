# Sourced by the tests that play the real game under a virtual X server of
# their own: a scratch directory, the display, the game's windows found by
# their exact captions, the board read from screenshots by the discs'
# colours, and clicks on cells. Ends everything it started on exit.
#
# The sourcing script sets `game_binary` (the program to start) before it
# calls start_game; the game is started from another directory, so that it
# has to find its data beside itself.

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

# A display of our own: Xvfb picks a free number and tells it.
start_display() {
    Xvfb -displayfd 3 -screen 0 800x600x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
    xvfb_pid=$!
    poll test -s "$work/display" || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
    mkdir -p "$work/runtime" "$work/elsewhere"
    chmod 700 "$work/runtime"
    DISPLAY=":$(head -n1 "$work/display")"
    export DISPLAY
    export XDG_RUNTIME_DIR=$work/runtime
    export QT_QPA_PLATFORM=xcb
    unset WAYLAND_DISPLAY
}

start_game() {
    (cd "$work/elsewhere" && exec "$game_binary") &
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

