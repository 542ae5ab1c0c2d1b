#!/usr/bin/env bash
# The real game on a Wayland display where Qt has no plugin for Wayland: the
# one line on standard error says that the plugin is what is missing and
# names the package that brings it, rather than that the display cannot be
# opened. The plugin is hidden in a mount namespace of the test's own (root);
# skipped where there is none, or where the plugin is not installed at all.
#
# Usage: no_wayland_plugin_test.sh VORLO_BINARY
set -uo pipefail

vorlo_binary=$1
platforms=$(qtpaths6 --plugin-dir 2>/dev/null)/platforms
if ! ls "$platforms"/libqwayland-*.so >/dev/null 2>&1; then
    echo "SKIP: Qt's Wayland platform plugin is not installed (qt6-wayland)"
    exit 77
fi
if ! unshare --mount true 2>/dev/null; then
    echo "SKIP: no mount namespace here to hide the Wayland plugin in"
    exit 77
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -m 700 "$work/runtime"
# A copy with a progress file of its own, so that no other test's copy of
# the game holds its lock.
mkdir "$work/app"
cp "$1" "$work/app/vorlo"
cp "$(dirname "$1")/vorlo.dat" "$(dirname "$1")/vorlo.usr" "$work/app/"
vorlo_binary=$work/app/vorlo
mkdir "$work/platforms"
for plugin in "$platforms"/*.so; do
    [[ $plugin == */libqwayland-* ]] || cp "$plugin" "$work/platforms/"
done
ulimit -c 0
failures=0

# start with|without EXPECTED_LINE ENV_ARGS...: with or without the plugin.
start() {
    local plugin=$1 want=$2 hide=
    shift 2
    [ "$plugin" = with ] || hide="mount --bind '$work/platforms' '$platforms' && "
    env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM -u XDG_SESSION_TYPE \
        XDG_RUNTIME_DIR="$work/runtime" "$@" \
        unshare --mount sh -c "$hide exec timeout 20 \"\$0\"" "$vorlo_binary" \
        >"$work/out" 2>"$work/err"
    local status=$?
    if [ "$status" -ne 1 ] || [ "$(cat "$work/err")" != "$want" ] || [ -s "$work/out" ]; then
        echo "FAIL: $plugin the plugin, with $* the game exited $status and wrote:" >&2
        cat "$work/out" "$work/err" >&2
        failures=$((failures + 1))
    fi
}

missing="Qt's platform plugin for Wayland is missing (install the package qt6-wayland)"
start without "vorlo: cannot open the display (WAYLAND_DISPLAY=vorlo-test): $missing" \
    WAYLAND_DISPLAY=vorlo-test
start without "vorlo: cannot open the display (WAYLAND_DISPLAY=vorlo-test): $missing" \
    WAYLAND_DISPLAY=vorlo-test XDG_SESSION_TYPE=wayland
start without "vorlo: cannot open the display (WAYLAND_DISPLAY=vorlo-test): $missing" \
    WAYLAND_DISPLAY=vorlo-test QT_QPA_PLATFORM=wayland
start without "vorlo: cannot open the display (WAYLAND_DISPLAY=vorlo-test, DISPLAY=:99999): $missing" \
    WAYLAND_DISPLAY=vorlo-test DISPLAY=:99999
# The plugin is there and the compositor is not: the display cannot be opened.
start with "vorlo: cannot open the display (WAYLAND_DISPLAY=vorlo-none)" \
    WAYLAND_DISPLAY=vorlo-none QT_QPA_PLATFORM=wayland
# Without a Wayland display the plugin is no matter.
start without "vorlo: cannot open the display (DISPLAY=:99999)" DISPLAY=:99999

[ "$failures" -eq 0 ] || exit 1
echo "PASS: a Wayland display without Qt's plugin for it names the package"
