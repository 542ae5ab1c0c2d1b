#!/usr/bin/env bash
# Where the game's windows open under a real window manager, against the
# frames it reports, for each work area of a table (no panel, a panel on the
# left, at the top, at the bottom) at two display scales: the main window
# centred in the work area, the message box and the error box centred over
# it, the help beside it, each wholly inside the work area; a main window
# taller than the work area keeps its title bar and menu inside it. The
# error box is a dialog of the main window.
#
# Usage: placement_e2e_test.sh VORLO_BINARY HELP_FILE X11PROBE WINDOW_MANAGER
set -euo pipefail

vorlo_binary=$1
help_file=$2
probe=$3
window_manager=$4
for tool in "$window_manager" xprop; do
    if ! command -v "$tool" >/dev/null; then
        echo "SKIP: $tool is not installed"
        exit 77
    fi
done
. "$(dirname "$0")/x11_session.sh"

app=$work/app
mkdir -p "$app"
cp "$vorlo_binary" "$app/vorlo"
cp "$help_file" "$app/VORLO.HLP"
game_binary=$app/vorlo

screen_size=1366x768
start_display
case $window_manager in
# Its compositor has nothing to add on a virtual screen but work.
xfwm4) start_window_manager xfwm4 --compositor=off ;;
*) start_window_manager "$window_manager" ;;
esac
# A window manager may name itself before it tells the work area.
poll work_area_is "0 0 ${screen_size%x*} ${screen_size#*x}" ||
    fail "$window_manager told the work area $(work_area), not the whole screen"

# Side, thickness in pixels (0: no panel), display scale.
cases=(
    "none 0 1" "left 300 1" "top 200 1" "bottom 100 1"
    "none 0 1.5" "left 300 1.5" "top 200 1.5" "bottom 100 1.5"
    # The main window is taller than the work area here.
    "top 200 3"
)

# A window moves by whole logical pixels, each as many device pixels as the
# scale, rounded, and window managers round its size to steps of as many:
# its frame comes as near as that allows, and always inside the work area.
near() { # got want
    local difference=$(($1 - $2)) steps=${scale%.*}
    [[ $scale == *.* ]] && steps=$((steps + 1))
    [ "${difference#-}" -le $((steps + 1)) ]
}
inside() { # what frame area
    local fx fy fw fh ax ay aw ah
    read -r fx fy fw fh <<<"$2"
    read -r ax ay aw ah <<<"$3"
    [ "$fx" -ge "$ax" ] && [ "$fy" -ge "$ay" ] && [ $((fx + fw)) -le $((ax + aw)) ] &&
        [ $((fy + fh)) -le $((ay + ah)) ] || fail "$what: $1 at $2 is not inside the work area $3"
}
# Where a frame of the given size goes centred over another, kept inside the
# area: "x y".
over() { # width height over area
    local w=$1 h=$2 ox oy ow oh ax ay aw ah x y
    read -r ox oy ow oh <<<"$3"
    read -r ax ay aw ah <<<"$4"
    x=$((ox + (ow - w) / 2))
    y=$((oy + (oh - h) / 2))
    x=$((x > ax + aw - w ? ax + aw - w : x))
    y=$((y > ay + ah - h ? ay + ah - h : y))
    echo $((x < ax ? ax : x)) $((y < ay ? ay : y))
}
frame_near() { # what frame x y
    local fx fy
    read -r fx fy _ <<<"$2"
    near "$fx" "$3" && near "$fy" "$4" || fail "$what: $1 at $fx,$fy, wanted $3,$4"
}
# The frame of a window once the game and the window manager have placed it.
settled_frame() { # window
    settle "$1"
    frame_geometry "$1"
}


for case in "${cases[@]}"; do
    read -r side thickness scale <<<"$case"
    what="$window_manager, panel $side $thickness, scale $scale"
    [ "$side" = none ] || start_panel "$side" "$thickness"
    area=$(work_area)
    read -r area_x area_y area_width area_height <<<"$area"
    write_test_pair "$app"
    start_game
    poll main_window || fail "$what: the main window did not appear"
    main=$(settled_frame "$window")
    read -r main_x main_y main_width main_height <<<"$main"

    # --- The main window: centred, or from the top where it is too tall.
    if [ "$main_height" -le "$area_height" ]; then
        inside "the main window" "$main" "$area"
        frame_near "the main window" "$main" $((area_x + (area_width - main_width) / 2)) \
            $((area_y + (area_height - main_height) / 2))
    else
        frame_near "the main window" "$main" $((area_x + (area_width - main_width) / 2)) "$area_y"
    fi

    # --- The message box: over the main window.
    key_to "$window" alt+h
    key_to "$window" a
    poll box_open || fail "$what: Help > About opened no message box"
    frame=$(settled_frame "$box")
    inside "the message box" "$frame" "$area"
    frame_near "the message box" "$frame" $(over $(cut -d' ' -f3,4 <<<"$frame") "$main" "$area")
    key_to "$box" Return
    poll box_closed || fail "$what: the message box did not close on Enter"

    # --- The help: beside the main window, tops level as far as the work
    # area lets them be, where the main window fits in it.
    key_to "$window" alt+h
    key_to "$window" i
    poll help_open || fail "$what: Help > Index opened no help window"
    frame=$(settled_frame "$help")
    inside "the help" "$frame" "$area"
    if [ "$main_height" -le "$area_height" ]; then
        read -r help_x help_y help_width help_height <<<"$frame"
        [ $((help_x + help_width)) -le "$main_x" ] || [ "$help_x" -ge $((main_x + main_width)) ] ||
            fail "$what: the help at $frame covers the main window at $main"
        level=$((area_y + area_height - help_height))
        level=$((level < main_y ? level : main_y))
        near "$help_y" $((level < area_y ? area_y : level)) ||
            fail "$what: the help at $frame is not level with the main window at $main"
    fi
    key_to "$help" Escape
    poll help_closed || fail "$what: Escape did not close the help"

    # --- The error box of a failed load: over the main window, its dialog.
    rm "$app/vorlo.dat"
    key_to "$window" alt+f
    key_to "$window" n
    poll error_box_open || fail "$what: a missing library showed no error box"
    frame=$(settled_frame "$error_box")
    inside "the error box" "$frame" "$area"
    frame_near "the error box" "$frame" $(over $(cut -d' ' -f3,4 <<<"$frame") "$main" "$area")
    [[ $(xprop -id "$error_box" WM_TRANSIENT_FOR) == *"$(printf '0x%x' "$window")" ]] ||
        fail "$what: the error box is no dialog of the main window: $(xprop -id "$error_box" WM_TRANSIENT_FOR)"
    key_to "$error_box" Return
    poll error_box_closed || fail "$what: the error box did not close on Enter"

    end_game
    end_panel
done

echo "PASS: under $window_manager every window opens in the work area the panel leaves, at scales 1, 1.5 and 3"
