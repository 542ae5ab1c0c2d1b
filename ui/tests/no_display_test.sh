#!/usr/bin/env bash
# The real game started where no display can be opened: one line on standard
# error and exit status 1, never the toolkit's abort.
#
# Usage: no_display_test.sh VORLO_BINARY
set -uo pipefail

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -m 700 "$work/runtime"
# A copy with a progress file of its own, so that no other test's copy of
# the game holds its lock.
mkdir "$work/app"
cp "$1" "$work/app/vorlo"
cp "$(dirname "$1")/vorlo.dat" "$(dirname "$1")/vorlo.usr" "$work/app/"
vorlo_binary=$work/app/vorlo
ulimit -c 0
failures=0

# start EXPECTED_LINE ENV_ARGS...
start() {
    local want=$1
    shift
    env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM XDG_RUNTIME_DIR="$work/runtime" \
        "$@" timeout 20 "$vorlo_binary" >"$work/out" 2>"$work/err"
    local status=$?
    if [ "$status" -ne 1 ] || [ "$(cat "$work/err")" != "$want" ] || [ -s "$work/out" ]; then
        echo "FAIL: with $* the game exited $status and wrote:" >&2
        cat "$work/out" "$work/err" >&2
        failures=$((failures + 1))
    fi
}

start "vorlo: no display to show the game on: neither DISPLAY nor WAYLAND_DISPLAY is set"
start "vorlo: cannot open the display (DISPLAY=:99999)" DISPLAY=:99999
start "vorlo: cannot open the display (DISPLAY=:99999)" DISPLAY=:99999 QT_QPA_PLATFORM=xcb
start "vorlo: cannot open the display (WAYLAND_DISPLAY=vorlo-none, DISPLAY=:99999)" \
    WAYLAND_DISPLAY=vorlo-none DISPLAY=:99999

[ "$failures" -eq 0 ] || exit 1
echo "PASS: no display, one line and exit status 1"
