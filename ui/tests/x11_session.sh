# Sourced by the tests that play the real game under a virtual X server of
# their own: a scratch directory, the display, a window manager where a test
# asks for one, the game's windows found by their exact captions and their
# places on screen, the board read from screenshots by the discs' colours,
# and clicks on cells. Ends everything it started on exit.
#
# The sourcing script sets `game_binary` (the program to start) before it
# calls start_game; the game is started from another directory, so that it
# has to find its data beside itself. `scale` is the display scale the game
# is started with (QT_SCALE_FACTOR), a whole number: screenshots and clicks
# are in device pixels. `screen_size` is the display's size, 800x600 unless
# the script sets another before start_display. `probe` is the path of the
# test's X11Probe, for the scripts that start a panel or settle a window.

for tool in Xvfb xdotool xwininfo import convert; do
    if ! command -v "$tool" >/dev/null; then
        echo "SKIP: $tool is not installed"
        exit 77
    fi
done

work=$(mktemp -d)
# The player's own folder is the test's: a progress file of the user who runs
# the tests, or one that another run's game holds, is never met.
export XDG_DATA_HOME=$work/data-home
scale=1
screen_size=800x600
xvfb_pid=
wm_pid=
panel_pid=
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
    end_panel
    if [ -n "$wm_pid" ]; then
        kill "$wm_pid" 2>/dev/null || true
        wait "$wm_pid" 2>/dev/null || true
    fi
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

# Waits for "$@" to succeed, up to 30 s: on a busy machine a window or a
# repaint may take that long, and a check that holds returns at once.
poll() {
    local deadline=$((SECONDS + 30))
    until "$@"; do
        [ "$SECONDS" -lt "$deadline" ] || return 1
        sleep 0.1
    done
}

# A small data pair in dir: puzzle 1 is solved by cell 7, every other puzzle
# by cell 13; the progress file resumes at puzzle 1 with a best of 10 for
# every puzzle. puzzle1 and puzzle2 are the boards they show, row by row.
puzzle1=".#...###...#............."
puzzle2=".......#...###...#......."
write_test_pair() { # dir
    {
        printf '\x00\x20\x8e\x00'
        for _ in $(seq 1999); do printf '\x80\x38\x02\x00'; done
    } >"$1/vorlo.dat"
    {
        printf '\x01\x00'
        for _ in $(seq 2000); do printf '\x0a'; done
    } >"$1/vorlo.usr"
}

# Puzzle n of a library file as the board shows it, row by row: its board
# word, cell 1 in bit 24.
puzzle_of() { # library n
    local word board= bit
    word=$(od -An -tu4 -j$((4 * ($2 - 1))) -N4 --endian=little "$1" | tr -d ' ')
    for bit in $(seq 24 -1 0); do
        if (((word >> bit) & 1)); then board+='#'; else board+='.'; fi
    done
    echo "$board"
}
first_puzzle_of() { puzzle_of "$1" 1; } # library

# A display of our own: Xvfb picks a free number and tells it. Without
# -noreset the server starts itself afresh whenever its last client leaves,
# and on a busy machine a game started in that moment is refused.
start_display() {
    Xvfb -displayfd 3 -noreset -screen 0 "${screen_size}x24" -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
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

# A window manager on the display, with a home of its own; returns once it
# has taken the screen, as the standard's check window on the root says.
start_window_manager() { # command...
    mkdir -p "$work/wm-home"
    HOME=$work/wm-home "$@" >"$work/wm.log" 2>&1 &
    wm_pid=$!
    poll window_manager_runs || fail "$1 did not take the screen: $(cat "$work/wm.log")"
}
window_manager_runs() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; }

# The work area of the current workspace, as the window manager has set it
# on the root: "x y width height", or nothing before it has.
work_area() {
    local desktop
    desktop=$(xprop -root _NET_CURRENT_DESKTOP 2>/dev/null | awk '/=/ { print $3 }')
    xprop -root _NET_WORKAREA 2>/dev/null |
        awk -F' = ' -v desktop="${desktop:-0}" '/=/ { n = split($2, v, ", ")
            if (4 * desktop + 4 <= n) print v[4 * desktop + 1], v[4 * desktop + 2], v[4 * desktop + 3], v[4 * desktop + 4] }'
}
work_area_is() { [ "$(work_area)" = "$1" ]; } # "x y width height"

# A desktop panel along one side of the screen, that much of it taken out of
# the work area; returns once the window manager has done so.
start_panel() { # left|right|top|bottom thickness
    local width=${screen_size%x*} height=${screen_size#*x} area
    case $1 in
    left) area="$2 0 $((width - $2)) $height" ;;
    right) area="0 0 $((width - $2)) $height" ;;
    top) area="0 $2 $width $((height - $2))" ;;
    bottom) area="0 0 $width $((height - $2))" ;;
    esac
    "$probe" panel "$1" "$2" &
    panel_pid=$!
    poll work_area_is "$area" || fail "the panel on the $1 left the work area at $(work_area), not $area"
}
end_panel() {
    if [ -n "$panel_pid" ]; then
        kill "$panel_pid" 2>/dev/null || true
        wait "$panel_pid" 2>/dev/null || true
        panel_pid=
        poll work_area_is "0 0 ${screen_size%x*} ${screen_size#*x}" ||
            fail "the work area stayed at $(work_area) after the panel ended"
    fi
}

# Returns once the game and the window manager have both dealt with all
# they had been sent for the window: after that, a window that is not going
# to move has not moved.
settle() { # window
    "$probe" settle "$1" || fail "the game or the window manager did not answer for $1"
}

# A window's outer frame: "x y width height", from its client area and the
# frame extents that the window manager has set on it.
frame_geometry() { # window
    local x y w h extents left right top bottom
    read -r x y w h <<<"$(client_geometry "$1")"
    extents=$(xprop -id "$1" _NET_FRAME_EXTENTS)
    [[ $extents == *=* ]] || fail "the window manager set no frame extents on $1"
    read -r left right top bottom <<<"$(tr -d ',' <<<"${extents#*= }")"
    echo "$((x - left)) $((y - top)) $((w + left + right)) $((h + top + bottom))"
}

start_game() {
    (cd "$work/elsewhere" && QT_SCALE_FACTOR=$scale exec "$game_binary") &
    game_pid=$!
}

find_window() { # caption
    xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n1
}

main_window() {
    window=$(find_window 'Vorlo! for Win 2\.0')
    [ -n "$window" ]
}

# A window's client area on screen: "x y width height".
client_geometry() { # window
    xwininfo -id "$1" | awk '/Absolute upper-left X:/ { x = $4 } /Absolute upper-left Y:/ { y = $4 }
        /Width:/ { w = $2 } /Height:/ { h = $2 } END { print x, y, w, h }'
}

# The device pixel at logical point x, y of the client area below the menu.
client_x() { echo $((scale * $1)); }
client_y() {
    local height
    height=$(xwininfo -id "$window" | awk '/Height:/ { print $2 }')
    echo $((height - scale * 210 + scale * $1))
}

shoot() { import -window "$window" "$work/shot.png"; }

# Colours at device points of the last shot: "x,y x,y ..." gives "RRGGBB ...".
colours_at() {
    local format="" point
    for point in "$@"; do format+="%[hex:p{$point}] "; done
    convert "$work/shot.png" -format "$format" info:
}

# One character per cell, '#' for a yellow disc and '.' for a black one.
read_board() {
    local top points=() n
    top=$(client_y 0)
    for n in $(seq 0 24); do
        points+=("$(client_x $((21 + 36 * (n % 5)))),$((top + scale * (41 + 36 * (n / 5)))))")
    done
    shoot
    colours_at "${points[@]}" | sed -e 's/FFFF00 /#/g' -e 's/000000 /./g'
}

board_is() { [ "$(read_board)" = "$1" ]; }

click_cell() { # n
    xdotool mousemove --window "$window" "$(client_x $((21 + 36 * (($1 - 1) % 5))))" \
        "$(client_y $((41 + 36 * (($1 - 1) / 5))))" click 1
}

# Keys to the game's focused window, one after another.
type_keys() {
    xdotool windowfocus --sync "$window"
    local key
    for key in "$@"; do
        xdotool key "$key"
        sleep 0.05
    done
}

box_open() {
    box=$(find_window 'Vorlo! Message Box')
    [ -n "$box" ]
}
box_closed() { ! box_open; }
error_box_open() {
    error_box=$(find_window 'Vorlo for Windows')
    [ -n "$error_box" ]
}
error_box_closed() { ! error_box_open; }
help_open() {
    help=$(find_window 'Vorlo! Help')
    [ -n "$help" ]
}
help_closed() { ! help_open; }

# A key to a window, once it has the focus.
key_to() { # window key
    xdotool windowfocus --sync "$1"
    xdotool key "$2"
}
main_window_gone() { [ -z "$(find_window 'Vorlo! for Win 2\.0')" ]; }

