#!/usr/bin/env bash
# The real game as a native Wayland client of weston, nested in a virtual X
# server of the test's own: every title-bar control that Qt draws on the main
# window, the message box and the help window is clicked, and the game lives
# on and is won by mouse and by keyboard. The compositor never drops it with
# a protocol error; the box is a transient child of the main window, the help
# is none, so that a click on the main window takes the keyboard back from
# it; a maximised window takes the compositor's size and comes back to its
# own, and a minimised box comes back at once and stays.
#
# Weston's X window is driven with xdotool; the windows are found on its
# screenshots by their white areas: the main window's client area is 186 x
# 210, the box's 218 x 111, or 218 x 129 with the note of a perfect win.
#
# Usage: wayland_e2e_test.sh VORLO_BINARY HELP_FILE
set -euo pipefail

vorlo_binary=$1
help_file=$2
if ! command -v weston >/dev/null; then
    echo "SKIP: weston is not installed"
    exit 77
fi
if ! ls "$(qtpaths6 --plugin-dir 2>/dev/null)"/platforms/libqwayland-*.so >/dev/null 2>&1; then
    echo "SKIP: Qt's Wayland platform plugin is not installed (qt6-wayland)"
    exit 77
fi
. "$(dirname "$0")/x11_session.sh"

app=$work/app
mkdir -p "$app"
cp "$vorlo_binary" "$app/vorlo"
cp "$help_file" "$app/VORLO.HLP"
write_test_pair "$app"
puzzle1_after_cell1="#.....##...#............."

# Room on the virtual screen beside weston's window for the pointer to come
# from.
screen_size=1280x800
start_display
socket=vorlo-e2e-$$
# The desktop shell's panel takes the top of the output.
panel=32
mkdir -p "$work/wm-home"
HOME=$work/wm-home weston --backend=x11-backend.so --use-pixman --shell=desktop-shell.so --socket="$socket" --width=1024 \
    --height=768 --idle-time=0 >"$work/weston.log" 2>&1 &
wm_pid=$!
weston_window() {
    window=$(xwininfo -root -children | awk '/"Weston Compositor/ { print $1; exit }')
    [ -n "$window" ] && [ -S "$XDG_RUNTIME_DIR/$socket" ]
}
poll weston_window || fail "weston did not start: $(tail -n5 "$work/weston.log")"
# The desktop shell, a client of weston's own, draws the panel once it has
# taken the output; until then weston shows black and sends input nowhere.
shell_ready() {
    import -window "$window" "$work/shot.png"
    [ "$(convert "$work/shot.png" -format '%[hex:p{500,10}]' info:)" != 000000 ]
}
poll shell_ready || fail "weston's desktop shell drew no panel: $(tail -n5 "$work/weston.log")"
# Weston follows the pointer once it has entered its window; one that was
# there before the window was made may go unheard.
pointer_followed() {
    xdotool mousemove 1200 790 mousemove --window "$window" 500 2
    import -window "$window" "$work/shot.png"
    [ "$(convert "$work/shot.png" -format '%[hex:p{502,10}]' info:)" != \
        "$(convert "$work/shot.png" -format '%[hex:p{560,10}]' info:)" ]
}
poll pointer_followed || fail "weston's pointer does not follow the X pointer"

run=0
start_wayland_game() {
    run=$((run + 1))
    log=$work/game$run.log
    (cd "$work/elsewhere" && QT_QPA_PLATFORM=wayland WAYLAND_DISPLAY=$socket WAYLAND_DEBUG=1 \
        exec "$app/vorlo" >"$log" 2>&1) &
    game_pid=$!
}

# The pointer rests on the panel, out of the shots' way.
rest_pointer() { xdotool mousemove --window "$window" 500 2; }
click_at() { # x y
    xdotool mousemove --window "$window" "$1" "$2" click 1
    rest_pointer
}

# The white areas of the screen below the panel: "WxH+X+Y" each, in screen
# coordinates of weston's output.
white_areas() {
    import -window "$window" "$work/shot.png"
    convert "$work/shot.png" -crop "1024x$((768 - panel))+0+$panel" +repage \
        -fill black +opaque white -define connected-components:verbose=true \
        -connected-components 4 null: |
        awk -v top="$panel" '$NF == "srgb(255,255,255)" {
            split($2, g, /[x+]/); print g[1] "x" g[2] "+" g[3] "+" (g[4] + top) }'
}
# Sets x, y to the top-left corner of a white area of the given size.
find_area() { # WxH
    local areas area
    areas=$(white_areas)
    area=$(grep -m1 "^$1+" <<<"$areas") || return 1
    IFS=+ read -r _ x y <<<"$area"
}
main_at() { find_area 186x210 && main_x=$x && main_y=$y; }
box_at() { { find_area 218x111 || find_area 218x129; } && box_x=$x && box_y=$y; }
box_gone() { ! box_at; }
main_gone() { ! main_at; }
# The help's text area: the one white area of its width or more that is not
# the main window's.
help_at() {
    local areas area
    areas=$(white_areas)
    area=$(awk -F'[x+]' '$1 >= 150 && $2 >= 100 && !($1 == 186 && $2 == 210) { print; exit }' \
        <<<"$areas")
    [ -n "$area" ] || return 1
    IFS='x+' read -r help_width help_height help_x help_y <<<"$area"
}
help_gone() { ! help_at; }
maximised() { find_area "$1x$2" && [ "$x" -le 3 ] && [ "$y" -le $((panel + 60)) ]; }

# The board of the main window, from the discs' colours at the cells' centres.
board_at_main() {
    local format="" n
    for n in $(seq 0 24); do
        format+="%[hex:p{$((main_x + 21 + 36 * (n % 5))),$((main_y + 41 + 36 * (n / 5)))}] "
    done
    convert "$work/shot.png" -format "$format" info: | sed -e 's/FFFF00 /#/g' -e 's/000000 /./g'
}
board_is() { main_at && [ "$(board_at_main)" = "$1" ]; }
# A click on a cell, once the game has been given it: where a press then
# goes missing, the fault is the game's, not the compositor's.
releases() { grep -c 'wl_pointer@[0-9]*\.button([0-9]*, [0-9]*, 272, 0)' "$log" || true; }
press_cell() { # n
    local before
    before=$(releases)
    click_at $((main_x + 21 + 36 * (($1 - 1) % 5))) $((main_y + 41 + 36 * (($1 - 1) / 5)))
    poll eval '[ "$(releases)" -gt "$before" ]' || fail "weston gave the game no click on cell $1"
}

# The title bar that Qt draws: 30 px high at the top of a 3 px border, its
# buttons from the right. The frame is given by its left, top and width.
title_button() { # button frame_x frame_y frame_width
    local right=$(($2 + $4))
    case $1 in
    close) echo $((right - 17)) $(($3 + 15)) ;;
    maximise) echo $((right - 40)) $(($3 + 15)) ;;
    minimise) echo $((right - 63)) $(($3 + 15)) ;;
    esac
}
click_title() { # button frame_x frame_y frame_width
    local bx by
    read -r bx by <<<"$(title_button "$@")"
    click_at "$bx" "$by"
}
# The main window's menu bar lies between its title bar and its client area;
# the box has none; the help's text area starts at its client area's corner
# and leaves out the scroll bar on its right, so the help's own width counts.
menu_height=0
click_main_title() { click_title "$1" $((main_x - 3)) $((main_y - menu_height - 30)) 192; }
click_box_title() { click_title "$1" $((box_x - 3)) $((box_y - 30)) 224; }
click_help_title() { click_title "$1" $((help_x - 3)) $((help_y - 30)) $((520 + 6)); }
# A maximised window's frame fills weston's output below the panel.
click_maximised_title() { click_title "$1" 0 "$panel" 1024; }
# Clicks a title-bar button and waits until the game has asked the compositor
# for what it stands for.
requests() { grep -c "\.$1()" "$log" || true; }
asked_more() { [ "$(requests "$asked")" -gt "$asked_before" ]; }
ask() { # request click_function button [what failed]
    local failure="the title bar's $3 button asked the compositor for nothing"
    asked=$1
    asked_before=$(requests "$1")
    "$2" "$3"
    poll asked_more || fail "${4:-$failure}"
}

# The Help menu opened by a click, and an item chosen by its key once the
# game has shown the menu: before that the key would go to the main window.
popups() { grep -c '\.get_popup(' "$log" || true; }
open_menu() { # key
    local before
    before=$(popups)
    click_at $((main_x + 122)) $((main_y - menu_height / 2 - 1))
    poll eval '[ "$(popups)" -gt "$before" ]' || fail "the click on Help opened no menu"
    xdotool key "$1"
}

alive() {
    kill -0 "$game_pid" 2>/dev/null || fail "the game ended: $(grep -v '^\[' "$log" | tail -n3)"
    ! grep -q -e 'Protocol error' -e '@[0-9]*: error' "$log" ||
        fail "the compositor dropped the game: $(grep -e 'Protocol error' -e '@[0-9]*: error' "$log")"
}

# The main window's toplevel, and the parent that the others ask for; the
# newest toplevel of a title, for a box is made afresh each time it is shown.
toplevel_of_title() { # title
    grep -m1 "xdg_toplevel@[0-9]*\.set_title(\"$1\")" "$log" | grep -o 'xdg_toplevel@[0-9]*'
}
newest_toplevel_of_title() { # title
    grep "xdg_toplevel@[0-9]*\.set_title(\"$1\")" "$log" | tail -n1 | grep -o 'xdg_toplevel@[0-9]*'
}
# The surface that a toplevel of the title shows.
surface_of_title() { # title
    local xdg_surface
    xdg_surface=$(grep -m1 "get_toplevel(new id $(toplevel_of_title "$1"))" "$log" |
        grep -o 'xdg_surface@[0-9]*\.get_toplevel' | cut -d. -f1)
    grep -m1 "get_xdg_surface(new id $xdg_surface," "$log" | grep -o 'wl_surface@[0-9]*)' | tr -d ')'
}
# The line of the log where something first came after the given line.
line_after() { # line pattern
    tail -n +$(($1 + 1)) "$log" | grep -n -m1 -e "$2" | cut -d: -f1 | awk -v at="$1" '{ print at + $1 }'
}
log_lines() { wc -l <"$log"; }
# The keyboard's newest focus is the surface.
keyboard_on() { # surface
    grep 'wl_keyboard@[0-9]*\.enter(' "$log" | tail -n1 | grep -q "$1,"
}
transient_of_main() { # title
    local main child
    main=$(toplevel_of_title 'Vorlo! for Win 2.0')
    child=$(toplevel_of_title "$1")
    [ -n "$main" ] && [ -n "$child" ] && grep -q "$child\.set_parent($main)" "$log"
}

# --- The main window opens, its menu bar measured on screen.
rest_pointer
start_wayland_game
# Qt adds its title bar once the compositor has first configured the window,
# and the client area moves down in it: 192 px is its width with the border.
decorated() { grep -q 'set_window_geometry(0, 0, 192, ' "$log"; }
poll decorated || fail "the main window got no title bar"
poll main_at || fail "the main window did not appear"
poll board_is "$puzzle1" || fail "puzzle 1 not shown: $(board_at_main)"
# The frame's left border runs up from the client area's corner to the top
# of the title bar, in one colour.
frame_top=$(convert "$work/shot.png" -crop "1x$((main_y - panel))+$((main_x - 2))+$panel" +repage \
    txt:- | awk -F'[ ,:]+' -v row=$((main_y - panel - 1)) 'NR > 1 { colour[$2] = $NF } END {
        border = colour[row]
        while (row > 0 && colour[row - 1] == border) row--
        print row }')
menu_height=$((main_y - panel - frame_top - 30))
[ "$menu_height" -gt 10 ] && [ "$menu_height" -lt 60 ] ||
    fail "no menu bar between the title bar and the client area: $menu_height px"
home_x=$main_x
home_y=$main_y

# --- Maximised, it takes the whole area and stays playable; then it is back.
ask set_maximized click_main_title maximise
poll maximised 186 210 || { alive && fail "the main window did not maximise"; }
alive
poll main_at || fail "the maximised main window shows no board"
press_cell 1
poll board_is "$puzzle1_after_cell1" || fail "no press while maximised: $(board_at_main)"
alive
ask unset_maximized click_maximised_title maximise
poll main_at || fail "the main window did not come back from the maximise"
poll eval '[ "$main_x $main_y" = "$home_x $home_y" ]' ||
    fail "the main window came back at $main_x,$main_y, not $home_x,$home_y"
press_cell 1
poll board_is "$puzzle1" || fail "no press after the maximise: $(board_at_main)"
alive

# --- Won by mouse: the box, a transient of the main window, closed by Enter.
press_cell 7
poll box_at || fail "no box after the mouse win"
transient_of_main 'Vorlo! Message Box' || fail "the box is no transient child of the main window"
xdotool key Return
poll box_gone || fail "Enter did not close the box"
poll board_is "$puzzle2" || fail "puzzle 2 not shown after the win: $(board_at_main)"

# --- Won by keyboard: the first key shows the cursor where the mouse left it,
# on cell 7; two steps bring it to cell 13.
for key in space Down Right space; do
    xdotool key "$key"
    sleep 0.1
done
poll box_at || fail "no box after the keyboard win"
xdotool key Return
poll box_gone || fail "Enter did not close the box after the keyboard win"
poll board_is "$puzzle2" || fail "puzzle 3 not shown after the win: $(board_at_main)"
alive

# --- The box's title bar: maximise and back, close refused, minimise undone.
open_menu a
poll box_at || fail "Help > About opened no box"
ask set_maximized click_box_title maximise
poll maximised $((1024 - 6)) $((768 - panel - 33)) || { alive && fail "the box did not maximise"; }
alive
ask unset_maximized click_maximised_title maximise
poll box_at || fail "the box did not come back from the maximise"
alive
minimised=$(newest_toplevel_of_title 'Vorlo! Message Box')
click_box_title close
# The game takes the title bar's clicks in turn: a box that asks to be
# minimised after the close button's click was not closed by it.
ask set_minimized click_box_title minimise "the box's close button closed it"
minimised_at=$(grep -n "$minimised\.set_minimized()" "$log" | tail -n1 | cut -d: -f1)
[ -n "$minimised_at" ] || fail "the box's close button closed it"
poll box_at || fail "the minimised box did not come back"
# The protocol hands out the numbers of objects gone again, so the box shown
# again is told by its title, set on a window made after the minimise.
box_titled_after() { line_after "$1" 'xdg_toplevel@[0-9]*\.set_title("Vorlo! Message Box")'; }
poll eval '[ -n "$(box_titled_after "$minimised_at")" ]' ||
    fail "the minimised box came back as the same window"
shown_at=$(box_titled_after "$minimised_at")
shown_again=$(sed -n "${shown_at}p" "$log" | grep -o 'xdg_toplevel@[0-9]*')
alive
before_enter=$(log_lines)
xdotool key Return
poll box_gone || fail "Enter did not close the box after its title bar"
# Shown again, it stayed until Enter closed it.
closed_at=$(line_after "$shown_at" "$shown_again\.destroy()")
enter_at=$(line_after "$before_enter" 'wl_keyboard@[0-9]*\.key([0-9]*, [0-9]*, 28, 1)')
[ -n "$closed_at" ] && [ -n "$enter_at" ] && [ "$closed_at" -gt "$enter_at" ] ||
    fail "the minimised box did not stay until Enter (closed at line ${closed_at:-none}, Enter at ${enter_at:-none})"

# --- Help: a transient of the main window; maximise, close, open, minimise.
open_menu i
poll help_at || fail "Help > Index opened no help window"
! transient_of_main 'Vorlo! Help' ||
    fail "the help is a child of the main window, which keeps the keyboard from the game"
main_surface=$(surface_of_title 'Vorlo! for Win 2.0')
poll keyboard_on "$(surface_of_title 'Vorlo! Help')" || fail "the help did not take the keyboard"
# A click on the main window's title bar, away from its buttons, gives the
# keyboard back to the game while the help stays open.
click_at $((main_x + 30)) $((main_y - menu_height - 15))
poll keyboard_on "$main_surface" || fail "a click on the main window left the keyboard with the help"
help_at || fail "the help closed as the main window took the keyboard"
ask set_maximized click_help_title maximise
poll eval 'help_at && [ "$help_width" -gt 900 ]' || { alive && fail "the help did not maximise"; }
alive
ask unset_maximized click_maximised_title maximise
poll eval 'help_at && [ "$help_width" -lt 900 ]' || fail "the help did not come back"
click_help_title close
poll help_gone || fail "the help's close button did not close it"
open_menu i
poll help_at || fail "Help > Index did not open the help again"
ask set_minimized click_help_title minimise
poll help_gone || fail "the help did not minimise"
poll main_at || fail "the main window is not to be seen after the help"
press_cell 13
poll box_at || fail "the game did not go on after the help"
xdotool key Return
poll box_gone || fail "Enter did not close the box after the help"
alive

# --- The main window minimised: the compositor hides it, and the game lives.
poll main_at || fail "the main window is not to be seen"
minimised_at=$(log_lines)
ask set_minimized click_main_title minimise
poll main_gone || fail "the main window did not minimise"
# Weston takes the pointer from the window it hides: the game has heard from
# it after the request, and an error about it would have come first.
poll eval '[ -n "$(line_after "$minimised_at" "wl_pointer@[0-9]*\.leave([0-9]*, $main_surface)")" ]' ||
    fail "weston did not take the pointer from the minimised main window"
alive
end_game

# --- Its close button ends the game.
start_wayland_game
poll main_at || fail "the main window did not appear the second time"
# A click that weston lost on a busy machine is given again: one that the
# game was given ends it.
game_ended() { ! kill -0 "$game_pid" 2>/dev/null; }
closed_by_its_button() {
    game_ended && return 0
    local before
    before=$(releases)
    main_at && click_main_title close
    poll eval 'game_ended || [ "$(releases)" -gt "$before" ]'
    [ "$(releases)" -le "$before" ] && ! game_ended && return 1
    poll game_ended
}
poll closed_by_its_button || {
    main_at || fail "the close button closed the window, and the game did not end"
    fail "the close button did not end the game"
}
wait "$game_pid" && status=0 || status=$?
game_pid=
[ "$status" -eq 0 ] || fail "closed, the game exited $status"

echo "PASS: under weston every title-bar control leaves the game alive; won by mouse and keyboard"
