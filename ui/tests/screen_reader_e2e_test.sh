#!/usr/bin/env bash
# The real game heard through Orca, the screen reader, on a virtual X server
# with a window manager, a D-Bus session and the accessibility bus of their
# own. Orca runs without a speech server and logs every utterance it would
# speak; the test reads them: the keyboard cursor's cell on focus, by its
# number, row and column; a press by Enter and a press by click on that cell,
# each heard as the cell's new check followed by the steps label's new text;
# Undo and Redo heard the same way and naming the cell they pressed; the hint
# named when it shows, and read on its cell; each puzzle loaded, after a win
# and by File > Next, heard by its number; and the map of all puzzles, its
# counts, its title and its tiles.
#
# Usage: screen_reader_e2e_test.sh VORLO_BINARY
set -euo pipefail

for tool in orca dbus-run-session dbus-update-activation-environment /usr/libexec/at-spi-bus-launcher script \
    unshare; do
    if ! command -v "$tool" >/dev/null; then
        echo "SKIP: $tool is not installed"
        exit 77
    fi
done
# Orca's start looks for any other process named orca of the same user on the
# machine, and ends at once where it finds one; so it runs in a PID namespace
# of its own, where it sees only its own. Root may make one; another user
# needs the kernel's unprivileged user namespaces.
if unshare --pid --fork --mount-proc true 2>/dev/null; then
    own_pids=(unshare --pid --mount-proc --kill-child)
elif unshare --map-current-user --pid --fork --mount-proc true 2>/dev/null; then
    own_pids=(unshare --map-current-user --pid --mount-proc --kill-child)
else
    echo "SKIP: Orca needs a PID namespace of its own, and unshare can make none here, as root nor in a user" \
        "namespace: $(unshare --map-current-user --pid --fork --mount-proc true 2>&1 | tail -n1)"
    exit 77
fi
# A bus of our own, which ends with the test.
if [ -z "${VORLO_OWN_SESSION_BUS:-}" ]; then
    VORLO_OWN_SESSION_BUS=1 exec dbus-run-session -- bash "$0" "$@"
fi

vorlo_binary=$1
. "$(dirname "$0")/x11_session.sh"

orca_pid=
# Orca's namespace ends with unshare, which waits out any other signal: its
# first process is then killed, and with it every other.
end_orca() {
    if [ -n "$orca_pid" ]; then
        kill -KILL "$orca_pid" 2>/dev/null || true
        wait "$orca_pid" 2>/dev/null || true
    fi
}
trap 'end_orca; cleanup' EXIT

app=$work/app
mkdir -p "$app" "$work/orca-home"
cp "$vorlo_binary" "$app/vorlo"
write_test_pair "$app"
game_binary=$app/vorlo
log=$work/orca.log

# Utterances after line n of Orca's log; key echo ("return ") ends in a space.
# The line `besides`, where set, is left out wherever it comes.
spoken_since() { # n
    tail -n +"$(($1 + 1))" "$log" | sed -n "s/.* - SPEECH OUTPUT: '\([^']*\)'.*/\1/p" | grep -v ' $' |
        if [ -n "${besides:-}" ]; then grep -vxF "$besides"; else cat; fi || true
}
has_said() { # n utterance
    spoken_since "$1" | grep -qxF "$2"
}
log_lines() { wc -l <"$log"; }
# Waits up to 30 s for Orca to say the last line of what, then compares all
# it said since line n with what; where `last_lines` is set, only that many
# of its last lines.
hears() { # n what description
    local last
    last=$(tail -n1 <<<"$2")
    for _ in $(seq 300); do
        has_said "$1" "$last" && break
        orca_runs
        sleep 0.1
    done
    [ "$(spoken_since "$1" | tail -n "${last_lines:-+1}")" = "$2" ] ||
        fail "on $3 Orca said [$(spoken_since "$1" | paste -sd '|')], not [$(paste -sd '|' <<<"$2")]"
}
# A drop-down menu of the game's shows.
menu_open() {
    local w
    for w in $(xdotool search --onlyvisible --pid "$game_pid" 2>/dev/null); do
        xprop -id "$w" _NET_WM_WINDOW_TYPE 2>/dev/null | grep -q '_MENU\b' && return 0
    done
    return 1
}
box_read_out() { # n
    orca_runs
    spoken_since "$1" | grep -q '^Vorlo! Message Box dialog'
}
# Runs command, then hears what Orca says of it: the lines after --.
hears_on() { # description command... -- line...
    local description=$1 from command=()
    shift
    while [ "$1" != -- ]; do
        command+=("$1")
        shift
    done
    shift
    from=$(log_lines)
    "${command[@]}"
    hears "$from" "$(printf '%s\n' "$@")" "$description"
}

start_display
start_window_manager openbox
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
# The accessibility bus, which the session bus starts when Orca asks for it,
# makes its socket in the runtime directory of the session bus's environment,
# and where that has none, in the one cache folder of the user, where another
# run's bus replaces it at once: so it goes into the test's own.
dbus-update-activation-environment XDG_RUNTIME_DIR

# No speech server: Speech Dispatcher's client finds no command to start one.
# Orca writes its log through a terminal of its own, which makes each line
# reach the file at once; written to a file it would wait in a buffer.
HOME=$work/orca-home SPEECHD_CMD=$work/no-speech-server "${own_pids[@]}" \
    script -qfec "exec orca --user-prefs '$work/orca' --debug-file=/dev/tty" "$log" \
    </dev/null >"$work/orca.out" 2>&1 &
orca_pid=$!
# Fails at once where Orca has ended, with its last words.
orca_runs() {
    kill -0 "$orca_pid" 2>/dev/null && return
    local status=0
    wait "$orca_pid" || status=$?
    orca_pid=
    fail "Orca ended, status $status: [$(cat "$log" "$work/orca.out" | tr -d '\r' | grep -v '^$' |
        tail -n4 | paste -sd '|')]"
}
# Orca's start takes long on a busy machine.
for _ in $(seq 900); do
    has_said 0 "Screen reader on." && break
    orca_runs
    sleep 0.1
done
hears 0 "Screen reader on." "its start"

start_game
poll main_window || fail "the main window did not appear"
hears 0 "$(printf '%s\n' "Screen reader on." "Vorlo! for Win 2.0 frame.")" "the window's activation"

# Puzzle 1 of the test pair: cell 13 dark, and cell 13's press lights it;
# cell 7's press solves it.
tip="Your/Best Steps — fewest possible: 1."
hears_on "the cursor's first showing" type_keys Right -- "Cell 13, row 3, column 3 check box not checked." "dark."
hears_on "a press by Enter" type_keys Return -- "checked" "notification Step 001/010." "$tip"
hears_on "a press by click" click_cell 13 -- "not checked" "notification Step 002/010." "$tip"
hears_on "Undo" type_keys ctrl+z -- \
    "notification Undo: Cell 13, row 3, column 3." "checked" "notification Step 003/010." "$tip"
hears_on "Redo" type_keys ctrl+shift+z -- \
    "notification Redo: Cell 13, row 3, column 3." "not checked" "notification Step 004/010." "$tip"

hears_on "the hint" type_keys ctrl+h -- "notification Hint: Cell 7, row 2, column 2."
# The click hid the cursor on cell 13, where Orca's focus still is: the first
# key shows it there, unheard, and the second moves it.
hears_on "a move right" type_keys Right Right -- "Cell 14, row 3, column 4 check box not checked." "dark."
hears_on "a move up" type_keys Up -- "Cell 9, row 2, column 4 check box not checked." "dark."
hears_on "a move left" type_keys Left -- "Cell 8, row 2, column 3 check box checked." "lit."
hears_on "a move onto the hint" type_keys Left -- "Cell 7, row 2, column 2 check box checked." "lit, the hint."

# The box is closed once Orca has begun to read it out, and what Orca says
# of it ends with the next puzzle's words. Closing it activates the game
# again, which Orca tells before or after them.
from=$(log_lines)
type_keys Return
poll box_open || fail "no message box after the winning press"
poll box_read_out "$from" || fail "Orca did not read out the message box: [$(spoken_since "$from" | paste -sd '|')]"
xdotool windowfocus --sync "$box"
xdotool key Return
besides="Vorlo! for Win 2.0 frame." last_lines=4 hears "$from" \
    "$(printf '%s\n' "notification No.0002." "Problem Number." "notification Step 000/010." "$tip")" \
    "the next puzzle after the win"
# The menu opens by a click on its title: keys pass through Orca on their
# way to the game, and an Alt+F's release that comes after the menu has
# opened may close it again.
from=$(log_lines)
xdotool mousemove --window "$window" 18 $(($(client_y 0) / 2)) click 1
poll menu_open || fail "a click on File opened no menu"
xdotool key n
besides="Vorlo! for Win 2.0 frame." last_lines=4 hears "$from" \
    "$(printf '%s\n' "notification No.0003." "Problem Number." "notification Step 000/010." "$tip")" "File > Next"

# --- The map of all puzzles. The test pair's best of 10 lies below the fresh
# best of all but the first five of every 200 puzzles, a record that counts
# each of those 1950 as solved, and puzzle 1 is won with the hint: 1951. The
# map's opening is heard as its counts, its title and the focused tile, the
# current puzzle, in the order in which the window's activation and the
# counts' notice happen to reach Orca; each move after it as the new tile.
has_said_all() { # n lines
    local line
    while read -r line; do
        has_said "$1" "$line" || return 1
    done <<<"$2"
}
hears_all() { # n what description
    for _ in $(seq 300); do
        has_said_all "$1" "$2" && return
        orca_runs
        sleep 0.1
    done
    fail "on $3 Orca said [$(spoken_since "$1" | paste -sd '|')], not all of [$(paste -sd '|' <<<"$2")]"
}
from=$(log_lines)
type_keys ctrl+l
hears_all "$from" "$(printf '%s\n' "notification Solved 1951 of 2000, perfect 0." \
    "Vorlo! Puzzles — 1951 of 2000 solved." "Puzzle 3, not solved, best 10, fewest 1, current.")" \
    "the map's opening"
map=$(find_window 'Vorlo! Puzzles — 1951 of 2000 solved')
[ -n "$map" ] || fail "no map titled with 1951 solved puzzles"
xdotool windowfocus --sync "$map"
hears_on "a move on the map" xdotool key Right -- "Puzzle 4, not solved, best 10, fewest 1."
hears_on "Home on the map" xdotool key Home -- "Puzzle 1, solved, best 10, fewest 1."
hears_on "End on the map" xdotool key End -- "Puzzle 2000, solved in 10, fewest 1."

echo "PASS: Orca speaks each cell by its row and column, each press, Undo and Redo, the hint, each puzzle loaded, and the map's counts and tiles"
