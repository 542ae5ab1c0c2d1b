#!/usr/bin/env bash
# The real game where the session has no bus to offer: none at all, a bus
# that accepts and never answers, one that answers garbage, and a bus daemon
# that is stopped. Each time the first copy shows its window and plays, a
# second start ends with status 0 and says on standard error that it could
# not reach the running copy, and nothing that either started is left when
# the game has ended: no bus launched for want of one (dbus-launch and its
# dbus-daemon), which the test finds by a mark in their environment.
#
# Usage: no_bus_test.sh VORLO_BINARY FAKE_BUS
set -euo pipefail

vorlo_binary=$1
fake_bus=$2
. "$(dirname "$0")/x11_session.sh"

app=$work/app
mkdir -p "$app"
cp "$vorlo_binary" "$app/vorlo"
write_test_pair "$app"
game_binary=$app/vorlo
start_display
unset DBUS_SESSION_BUS_ADDRESS

bus_pid=
end_bus() {
    if [ -n "$bus_pid" ]; then
        kill -CONT "$bus_pid" 2>/dev/null || true
        kill "$bus_pid" 2>/dev/null || true
        wait "$bus_pid" 2>/dev/null || true
        bus_pid=
    fi
}
trap 'end_bus; cleanup' EXIT

# A fake bus of the given kind at path; returns once it listens.
start_fake_bus() { # kind path
    "$fake_bus" "$2" "$1" >"$work/fake-bus.out" &
    bus_pid=$!
    poll grep -q listening "$work/fake-bus.out" || fail "the fake bus did not start"
}

# The processes, by id, whose environment holds the mark.
marked() { # mark
    grep -lsz "^VORLO_TEST_MARK=$1\$" /proc/[0-9]*/environ | cut -d/ -f3 || true
}

# The first copy plays: a press on cell 1 flips cells 1, 2 and 6.
after_cell_1="#.....##...#............."

# name|address ("none": unset)|how the bus is made|what the first copy says on standard error
cases=(
    "no bus|none||"
    "a bus that never answers|unix:path=$work/silent|start_fake_bus silent $work/silent|no session bus can be reached at unix:path=$work/silent (it did not answer within 2 s)"
    "a bus that answers garbage|unix:path=$work/garbage|start_fake_bus garbage $work/garbage|no session bus can be reached at unix:path=$work/garbage"
    "a stopped bus daemon|unix:path=$work/stopped|start_stopped_daemon $work/stopped|no session bus can be reached at unix:path=$work/stopped (it did not answer within 2 s)"
)

start_stopped_daemon() { # path
    command -v dbus-daemon >/dev/null || return 1
    dbus-daemon --session --nofork --print-address=1 --address="unix:path=$1" \
        >"$work/daemon.out" 2>/dev/null &
    bus_pid=$!
    poll test -s "$work/daemon.out" || fail "the bus daemon did not start"
    kill -STOP "$bus_pid"
}

for row in "${cases[@]}"; do
    IFS='|' read -r name address make says <<<"$row"
    if [ -n "$make" ] && ! $make; then
        echo "skip: $name: dbus-daemon is not installed"
        continue
    fi
    if [ "$address" = none ]; then unset DBUS_SESSION_BUS_ADDRESS; else export DBUS_SESSION_BUS_ADDRESS=$address; fi
    mark="$$-${#name}-$RANDOM"
    (cd "$work/elsewhere" && VORLO_TEST_MARK=$mark exec "$game_binary" 2>"$work/first.err") &
    game_pid=$!
    poll main_window || fail "$name: the main window did not appear: $(cat "$work/first.err")"
    poll board_is "$puzzle1" || fail "$name: puzzle 1 not shown: $(read_board)"
    click_cell 1
    poll board_is "$after_cell_1" || fail "$name: the press on cell 1 was not played: $(read_board)"
    if [ -n "$says" ]; then
        grep -qF "vorlo: $says" "$work/first.err" ||
            fail "$name: the first copy did not say why it has no bus: $(cat "$work/first.err")"
    fi

    started=$SECONDS
    status=0
    (cd "$work/elsewhere" && VORLO_TEST_MARK=$mark exec timeout 60 "$game_binary" 2>"$work/second.err") ||
        status=$?
    [ "$status" -eq 0 ] || fail "$name: the second start ended with status $status: $(cat "$work/second.err")"
    grep -qF "vorlo: the game already runs on $app/vorlo.usr, and could not be reached to show itself" \
        "$work/second.err" || fail "$name: the second start did not say why: $(cat "$work/second.err")"
    kill -0 "$game_pid" || fail "$name: the first copy ended"

    end_game
    end_bus
    left=$(marked "$mark")
    [ -z "$left" ] || fail "$name: left behind: $(for pid in $left; do tr '\0' ' ' </proc/$pid/cmdline; echo; done)"
    echo "ok: $name (the second start took $((SECONDS - started)) s)"
done
echo "PASS: without a bus that answers the game plays, a second start says so, and nothing is left"
