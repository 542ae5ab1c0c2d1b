#!/usr/bin/env bash
# A second start brings the running copy to the front: under a real window
# manager, on a session bus of the test's own, the game is minimised, or
# left on another workspace, and started again; the second start ends at
# once and the first copy's window is shown, on the current workspace, and
# active. So it is where the session names its bus only by the socket in the
# runtime folder.
#
# Usage: activation_e2e_test.sh VORLO_BINARY DATA_DIR
set -euo pipefail

if [ -z "${VORLO_TEST_OWN_BUS:-}" ]; then
    if ! command -v dbus-run-session >/dev/null; then
        echo "SKIP: dbus-run-session is not installed"
        exit 77
    fi
    VORLO_TEST_OWN_BUS=1 exec dbus-run-session -- bash "$0" "$@"
fi

vorlo_binary=$1
data_dir=$2
. "$(dirname "$0")/x11_session.sh"
for tool in openbox wmctrl xprop; do
    command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
done

app=$work/app
mkdir -p "$app"
cp "$vorlo_binary" "$app/vorlo"
cp "$data_dir/vorlo.dat" "$data_dir/vorlo.usr" "$app/"
game_binary=$app/vorlo

start_display
start_window_manager openbox --config-file /dev/null
start_game
poll main_window || fail "the main window did not appear"

state_is() { xprop -id "$window" WM_STATE | grep -q "window state: $1"; }
active() { [ "$(xdotool getactivewindow 2>/dev/null)" = "$window" ]; }
desktop_of() { xprop -id "$window" _NET_WM_DESKTOP | awk '{ print $3 }'; }
second_start() {
    (cd "$work/elsewhere" && timeout 10 "$game_binary") || fail "the second start did not exit 0 (status $?)"
}

# --- Minimised, then started again: shown and active.
xdotool windowminimize "$window"
poll state_is Iconic || fail "the window did not minimise"
second_start
poll state_is Normal || fail "the second start left the window minimised"
poll active || fail "the second start did not make the window active"

# --- Left on another workspace: it comes to the current one.
wmctrl -n 2
poll test "$(xprop -root _NET_NUMBER_OF_DESKTOPS | awk '{ print $3 }')" = 2 ||
    fail "the window manager has no second workspace"
wmctrl -s 1
poll test "$(xprop -root _NET_CURRENT_DESKTOP | awk '{ print $3 }')" = 1 || fail "no switch to workspace 1"
second_start
poll test "$(desktop_of)" = 1 || fail "the window stayed on workspace $(desktop_of)"
poll active || fail "the window is not active on the current workspace"

# --- Minimised, then started again where only $XDG_RUNTIME_DIR/bus leads to the bus.
bus_socket=${DBUS_SESSION_BUS_ADDRESS#unix:path=}
bus_socket=${bus_socket%%,*}
if [ "$bus_socket" != "$DBUS_SESSION_BUS_ADDRESS" ] && [ -S "$bus_socket" ]; then
    ln -s "$bus_socket" "$XDG_RUNTIME_DIR/bus"
    xdotool windowminimize "$window"
    poll state_is Iconic || fail "the window did not minimise"
    (cd "$work/elsewhere" && env -u DBUS_SESSION_BUS_ADDRESS timeout 10 "$game_binary") ||
        fail "the second start by the runtime folder's bus did not exit 0 (status $?)"
    poll state_is Normal || fail "the second start by the runtime folder's bus left the window minimised"
else
    echo "note: the bus is at $DBUS_SESSION_BUS_ADDRESS, no socket to put in the runtime folder"
fi

echo "PASS: a second start brought the running copy to the front, restored and on the current workspace"
