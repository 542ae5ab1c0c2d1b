#!/usr/bin/env bash
# The real game under a real window manager (openbox) on a virtual X server:
# the error box of a failed start, the main window, the message box and the
# help window each appear where they belong with the frame the window manager
# draws, at once and for good; the main window cannot be maximised, resized
# or made to fill the screen and carries its icon name; minimising the box
# hides nothing; the help window opens beside the main window, closes on
# Escape and comes back where it was left.
#
# Usage: window_manager_e2e_test.sh VORLO_BINARY HELP_FILE LIBRARY X11PROBE
set -euo pipefail

vorlo_binary=$1
help_file=$2
library=$3
probe=$4
for tool in openbox wmctrl xprop; do
    if ! command -v "$tool" >/dev/null; then
        echo "SKIP: $tool is not installed"
        exit 77
    fi
done
. "$(dirname "$0")/x11_session.sh"

# No progress file: the start fails with the error box before the main window.
app=$work/app
mkdir -p "$app"
cp "$vorlo_binary" "$app/vorlo"
cp "$help_file" "$app/VORLO.HLP"
cp "$library" "$app/vorlo.dat"
game_binary=$app/vorlo

# Room beside the main window for the help window.
screen_width=1280
screen_height=800
screen_size=${screen_width}x$screen_height
start_display
start_window_manager openbox

near() { # got want
    local difference=$(($1 - $2))
    [ "${difference#-}" -le 2 ]
}

# The frame at x, y within 2 px, on first sight and still once the game and
# the window manager have dealt with all that came of it.
frame_stays_at() { # window what x y
    local fx fy look
    for look in first settled; do
        read -r fx fy _ <<<"$(frame_geometry "$1")"
        near "$fx" "$3" && near "$fy" "$4" ||
            fail "$2: frame at $fx,$fy ($look), wanted $3,$4"
        settle "$1"
    done
}

frame_stays_centred() { # window what
    local w h
    read -r _ _ w h <<<"$(frame_geometry "$1")"
    frame_stays_at "$1" "$2" $(((screen_width - w) / 2)) $(((screen_height - h) / 2))
}

icon_of() { xprop -id "$1" _NET_WM_ICON | md5sum; }
allowed_actions() { xprop -id "$1" _NET_WM_ALLOWED_ACTIONS; }
visible() { xwininfo -id "$1" | grep -q 'Map State: IsViewable'; }

# --- A failed start: the error box, centred at its final size.
start_game
poll error_box_open || fail "no error box without the progress file"
frame_stays_centred "$error_box" "the error box"
error_icon=$(icon_of "$error_box")
key_to "$error_box" Return

# --- The main window: centred, its icon name, and no other size.
poll main_window || fail "the main window did not appear after the error box"
frame_stays_centred "$window" "the main window"
[ "$error_icon" = "$(icon_of "$window")" ] || fail "the error box lacks the program icon"
[ "$(xprop -id "$window" WM_ICON_NAME)" = 'WM_ICON_NAME(STRING) = "Vorlo for Windows"' ] ||
    fail "WM_ICON_NAME is not the application title: $(xprop -id "$window" WM_ICON_NAME)"
actions=$(allowed_actions "$window")
for action in MAXIMIZE_HORZ MAXIMIZE_VERT RESIZE; do
    [[ $actions != *_NET_WM_ACTION_$action* ]] || fail "the main window allows $action: $actions"
done
read -r _ _ width height <<<"$(client_geometry "$window")"
read -r frame_x frame_y _ <<<"$(frame_geometry "$window")"
# Openbox offers every normal window to fill the screen, whatever its hints;
# the game takes such a change back at once. The window manager takes
# requests in order: once it shows the window kept above, it has dealt with
# the request before, and what is left to wait for is the game's answer.
state_of() { xprop -id "$window" _NET_WM_STATE; }
kept_above() { [[ $(state_of) == *ABOVE* ]]; }
taken_back() {
    local w h
    read -r _ _ w h <<<"$(client_geometry "$window")"
    [[ $(state_of) != *FULLSCREEN* && $(state_of) != *MAXIMIZED* ]] && [ "$w $h" = "$width $height" ]
}
for request in fullscreen maximized_vert,maximized_horz; do
    wmctrl -i -r "$window" -b "add,$request"
    wmctrl -i -r "$window" -b add,above
    poll kept_above || fail "openbox did not keep the main window above after $request"
    poll taken_back ||
        fail "$request stayed: $(state_of), $(client_geometry "$window") for $width x $height"
    wmctrl -i -r "$window" -b remove,above
    poll eval '! kept_above' || fail "the main window stayed above after $request"
    frame_stays_at "$window" "the main window after $request" "$frame_x" "$frame_y"
done

# --- The message box: centred, a dialog of the main window, kept on screen.
key_to "$window" alt+h
key_to "$window" a
poll box_open || fail "Help > About opened no message box"
frame_stays_centred "$box" "the message box"
[ "$(icon_of "$box")" = "$error_icon" ] || fail "the message box lacks the program icon"
[[ $(xprop -id "$box" WM_TRANSIENT_FOR) == *"$(printf '0x%x' "$window")" ]] ||
    fail "the message box is no dialog of the main window: $(xprop -id "$box" WM_TRANSIENT_FOR)"
actions=$(allowed_actions "$box")
for action in MAXIMIZE_HORZ MAXIMIZE_VERT RESIZE; do
    [[ $actions != *_NET_WM_ACTION_$action* ]] || fail "the message box allows $action: $actions"
done
# Openbox offers every dialog to be minimised, and takes its owner with it.
xdotool windowminimize "$box"
settle "$box"
visible "$box" && visible "$window" || fail "minimising the message box hid the game"
key_to "$box" Return
poll box_closed || fail "the message box did not close on Enter"

# --- Help: beside the main window, closed by Escape, back where it was left.
read -r main_x main_y main_width _ <<<"$(frame_geometry "$window")"
key_to "$window" alt+h
key_to "$window" i
poll help_open || fail "Help > Index opened no help window"
frame_stays_at "$help" "the help window" $((main_x + main_width + 8)) "$main_y"
[ "$(icon_of "$help")" = "$error_icon" ] || fail "the help window lacks the program icon"
xdotool windowmove --sync "$help" 40 60
read -r left_x left_y _ <<<"$(frame_geometry "$help")"
key_to "$help" Escape
poll help_closed || fail "Escape did not close the help window"
key_to "$window" alt+h
key_to "$window" i
poll help_open || fail "Help > Index did not open the help window again"
frame_stays_at "$help" "the help window opened again" "$left_x" "$left_y"

echo "PASS: under openbox the windows open centred with their frames, keep their size and stay on screen; help opens beside, closes on Escape and keeps its place"
