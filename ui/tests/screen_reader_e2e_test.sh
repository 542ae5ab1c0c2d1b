#!/usr/bin/env bash
# The real game heard through Orca, the screen reader, on a virtual X server
# with a window manager, a D-Bus session and the accessibility bus of their
# own. Orca runs without a speech server and logs every utterance it would
# speak; the test reads them: the keyboard cursor's cell on focus, then a
# press by Enter and a press by click on that cell, each heard as the cell's
# new check followed by the steps label's new text; then the map of all
# puzzles, its counts, title and tiles.
#
# Usage: screen_reader_e2e_test.sh VORLO_BINARY
set -euo pipefail

for tool in orca dbus-run-session dbus-update-activation-environment /usr/libexec/at-spi-bus-launcher script \
    pgrep; do
    if ! command -v "$tool" >/dev/null; then
        echo "SKIP: $tool is not installed"
        exit 77
    fi
done
# A bus of our own, which ends with the test.
if [ -z "${VORLO_OWN_SESSION_BUS:-}" ]; then
    VORLO_OWN_SESSION_BUS=1 exec dbus-run-session -- bash "$0" "$@"
fi

vorlo_binary=$1
. "$(dirname "$0")/x11_session.sh"

terminal_pid=
# Orca is the terminal's one child; it may take its time over a SIGTERM, and
# after 5 s it is killed.
end_orca() {
    local orca_pid
    if [ -n "$terminal_pid" ]; then
        orca_pid=$(pgrep -P "$terminal_pid" || true)
        if [ -n "$orca_pid" ]; then
            kill "$orca_pid" 2>/dev/null || true
            for _ in $(seq 50); do
                kill -0 "$orca_pid" 2>/dev/null || break
                sleep 0.1
            done
            kill -KILL "$orca_pid" 2>/dev/null || true
        fi
        wait "$terminal_pid" 2>/dev/null || true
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
spoken_since() { # n
    tail -n +"$(($1 + 1))" "$log" | sed -n "s/.* - SPEECH OUTPUT: '\([^']*\)'.*/\1/p" | grep -v ' $' ||
        true
}
has_said() { # n utterance
    spoken_since "$1" | grep -qxF "$2"
}
log_lines() { wc -l <"$log"; }
# Waits up to 30 s for Orca to say the last line of what, then compares all
# it said since line n with what.
hears() { # n what description
    local last
    last=$(tail -n1 <<<"$2")
    for _ in $(seq 300); do
        has_said "$1" "$last" && break
        sleep 0.1
    done
    [ "$(spoken_since "$1")" = "$2" ] ||
        fail "on $3 Orca said [$(spoken_since "$1" | paste -sd '|')], not [$(paste -sd '|' <<<"$2")]"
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
start_orca() {
    HOME=$work/orca-home SPEECHD_CMD=$work/no-speech-server \
        script -qfec "exec orca --user-prefs '$work/orca' --debug-file=/dev/tty" "$log" \
        </dev/null >"$work/orca.out" 2>&1 &
    terminal_pid=$!
}
# Orca refuses to start while another Orca of the same user runs anywhere on
# the machine (another run of this test, say), and ends at once: it is started
# again until it stays, for up to 90 s.
orca_started() {
    if ! kill -0 "$terminal_pid" 2>/dev/null; then
        wait "$terminal_pid" 2>/dev/null || true
        grep -q 'already running' "$log" || fail "Orca ended: $(tail -n3 "$log")"
        start_orca
        return 1
    fi
    has_said 0 "Screen reader on."
}
start_orca
for _ in $(seq 900); do
    orca_started && break
    sleep 0.1
done
hears 0 "Screen reader on." "its start"

start_game
poll main_window || fail "the main window did not appear"
hears 0 "$(printf '%s\n' "Screen reader on." "Vorlo! for Win 2.0 frame.")" "the window's activation"

# Puzzle 1 of the test pair: cell 13 dark, and cell 13's press lights it.
from=$(log_lines)
type_keys Right
hears "$from" "$(printf '%s\n' "Cell 13 check box not checked." "dark.")" "the cursor's first showing"

from=$(log_lines)
type_keys Return
hears "$from" "$(printf '%s\n' "checked" "notification Step 001/010." "Your/Best Steps — fewest possible: 1.")" \
    "a press by Enter"

from=$(log_lines)
click_cell 13
hears "$from" "$(printf '%s\n' "not checked" "notification Step 002/010." "Your/Best Steps — fewest possible: 1.")" \
    "a press by click"

# --- The map of all puzzles. The test pair's best of 10 lies below the fresh
# best of all but the first five of every 200 puzzles, a record that counts
# each of those 1950 as solved. The map's opening is heard as its counts, its
# title and the focused tile, in the order in which the window's activation
# and the counts' notice happen to reach Orca; each move after it as the new
# tile.
has_said_all() { # n lines
    local line
    while read -r line; do
        has_said "$1" "$line" || return 1
    done <<<"$2"
}
hears_all() { # n what description
    for _ in $(seq 300); do
        has_said_all "$1" "$2" && return
        sleep 0.1
    done
    fail "on $3 Orca said [$(spoken_since "$1" | paste -sd '|')], not all of [$(paste -sd '|' <<<"$2")]"
}
from=$(log_lines)
type_keys ctrl+l
hears_all "$from" "$(printf '%s\n' "notification Solved 1950 of 2000, perfect 0." \
    "Vorlo! Puzzles — 1950 of 2000 solved." "Puzzle 1, not solved, best 10, fewest 1, current.")" \
    "the map's opening"
map=$(find_window 'Vorlo! Puzzles — 1950 of 2000 solved')
[ -n "$map" ] || fail "no map titled with 1950 solved puzzles"
xdotool windowfocus --sync "$map"
from=$(log_lines)
xdotool key Right
hears "$from" "Puzzle 2, not solved, best 10, fewest 1." "a move on the map"
from=$(log_lines)
xdotool key End
hears "$from" "Puzzle 2000, solved in 10, fewest 1." "End on the map"

echo "PASS: Orca speaks the focused cell, each press's new check and steps, and the map's counts and tiles"
