#!/usr/bin/env bash
# One identity for the desktop: the desktop entry's name is the application's
# id, the AppStream metainfo has the same id and launches that entry, and the
# real game's window carries it where docks and launchers look: on X11 its
# WM_CLASS class is the entry's StartupWMClass, on Wayland its xdg_toplevel
# app id is the id itself (seen in the client's WAYLAND_DEBUG log under a
# headless weston; that part is skipped without weston or Qt's Wayland
# plugin).
#
# Usage: desktop_identity_test.sh VORLO_BINARY DESKTOP_ENTRY METAINFO
set -euo pipefail

vorlo_binary=$1
entry=$2
metainfo=$3
. "$(dirname "$0")/../../ui/tests/x11_session.sh"

app_id=$(basename "$entry" .desktop)
entry_key() { sed -n "s/^$1=//p" "$entry"; } # key
[ "$(sed -n 's|^ *<id>\(.*\)</id>$|\1|p' "$metainfo")" = "$app_id" ] ||
    fail "the metainfo's id is not $app_id"
[ "$(sed -n 's|^ *<launchable type="desktop-id">\(.*\)</launchable>$|\1|p' "$metainfo")" = "$app_id.desktop" ] ||
    fail "the metainfo does not launch $app_id.desktop"
[ "$(entry_key Icon)" = "$app_id" ] || fail "the entry's icon is not named $app_id"
wm_class=$(entry_key StartupWMClass)
[ -n "$wm_class" ] || fail "the entry has no StartupWMClass"

app=$work/app
mkdir -p "$app"
cp "$vorlo_binary" "$app/vorlo"
write_test_pair "$app"
game_binary=$app/vorlo

# --- X11: the class of the real window, the second string of its WM_CLASS.
start_display
start_game
poll main_window || fail "the main window did not appear"
class=$(xprop -id "$window" WM_CLASS | sed -n 's/^WM_CLASS(STRING) = "[^"]*", "\([^"]*\)"$/\1/p')
[ "$class" = "$wm_class" ] ||
    fail "the window's class is \"$class\", the entry's StartupWMClass \"$wm_class\": $(xprop -id "$window" WM_CLASS)"
end_game

# --- Wayland: the app id that the game gives its toplevel.
if ! command -v weston >/dev/null; then
    echo "PASS: X11 class $class; SKIP on Wayland: weston is not installed"
    exit 0
fi
if ! ls "$(qtpaths6 --plugin-dir 2>/dev/null)"/platforms/libqwayland-*.so >/dev/null 2>&1; then
    echo "PASS: X11 class $class; SKIP on Wayland: Qt's Wayland platform plugin is not installed (qt6-wayland)"
    exit 0
fi
socket=vorlo-identity-$$
mkdir -p "$work/wm-home"
HOME=$work/wm-home weston --backend=headless-backend.so --socket="$socket" --idle-time=0 \
    >"$work/weston.log" 2>&1 &
wm_pid=$!
poll test -S "$XDG_RUNTIME_DIR/$socket" || fail "weston did not start: $(tail -n5 "$work/weston.log")"
log=$work/wayland.log
(cd "$work/elsewhere" && QT_QPA_PLATFORM=wayland WAYLAND_DISPLAY=$socket WAYLAND_DEBUG=1 \
    exec "$game_binary" >"$log" 2>&1) &
game_pid=$!
app_id_set() { grep -q 'xdg_toplevel@[0-9]*\.set_app_id(' "$log"; }
poll app_id_set || fail "the game set no app id on Wayland: $(tail -n5 "$log")"
set_ids=$(sed -n 's/.*xdg_toplevel@[0-9]*\.set_app_id("\([^"]*\)").*/\1/p' "$log" | sort -u)
[ "$set_ids" = "$app_id" ] || fail "the Wayland app id is \"$set_ids\", not \"$app_id\""
end_game

echo "PASS: entry, metainfo and icon are $app_id; the window's X11 class is the entry's StartupWMClass" \
    "\"$class\"; its Wayland app id is $app_id"
