#!/usr/bin/env bash
# A click on a cell under a label's tooltip presses the cell, in the real game
# on a virtual X server with a window manager. The pointer rests on a label
# until its tooltip shows over the board's first row, then goes straight to a
# point of a cell that the tooltip covers and clicks there, well within the
# time the tooltip stays after the pointer has left the label.
#
# Usage: tooltip_click_e2e_test.sh VORLO_BINARY
set -euo pipefail

vorlo_binary=$1
. "$(dirname "$0")/x11_session.sh"

app=$work/app
mkdir -p "$app"
cp "$vorlo_binary" "$app/vorlo"
write_test_pair "$app"
game_binary=$app/vorlo
# The tooltip shows below the pointer's tip, by the pointer's size.
unset XCURSOR_SIZE XCURSOR_THEME

# The board after a press on cell n: it and its orthogonal neighbours flip.
pressed_board() { # board n
    local board=$1 i=$(($2 - 1)) j
    for j in $i $((i % 5 > 0 ? i - 1 : -1)) $((i % 5 < 4 ? i + 1 : -1)) $((i - 5)) $((i + 5)); do
        ((j >= 0 && j < 25)) || continue
        if [ "${board:j:1}" = '#' ]; then board=${board:0:j}.${board:j+1}; else board=${board:0:j}#${board:j+1}; fi
    done
    echo "$board"
}

# The game's tooltip window, if one shows: tip set to "x y width height" in
# client coordinates below the menu.
tooltip_shown() {
    local w
    for w in $(xdotool search --onlyvisible --pid "$game_pid" 2>/dev/null); do
        xprop -id "$w" _NET_WM_WINDOW_TYPE 2>/dev/null | grep -q _NET_WM_WINDOW_TYPE_TOOLTIP || continue
        local x y width height
        read -r x y width height < <(client_geometry "$w")
        tip="$((x - client_left)) $((y - client_top)) $width $height"
        return 0
    done
    return 1
}

# A point of the first row's cells inside the tooltip, away from the cells'
# outlines: "x y cell", or nothing where the tooltip covers no cell.
covered_cell() { # x y width height
    local x y=$(($2 + $4 / 2))
    ((y < 27)) && y=27
    ((y > 54)) && y=54
    ((y >= $2 + 2 && y < $2 + $4 - 2)) || return 0
    for ((x = $1 + 3; x < $1 + $3 - 3 && x < 182; x++)); do
        if ((x >= 4 && (x - 4) % 36 >= 4 && (x - 4) % 36 <= 29)); then
            echo "$x $y $(((x - 4) / 36 + 1))"
            return 0
        fi
    done
}

start_display
start_window_manager openbox
start_game
poll main_window || fail "the main window did not appear"
poll board_is "$puzzle1" || fail "puzzle 1 not shown: $(read_board)"
# The client area below the menu, on screen.
read -r client_left client_top _ _ < <(client_geometry "$window")
client_top=$((client_top + $(client_y 0)))

board=$puzzle1
# label, a point of it to rest on (client coordinates below the menu)
while read -r label rest_x rest_y; do
    # From the bottom margin, where no tooltip shows, onto the label.
    xdotool mousemove $((client_left + 2)) $((client_top + 206))
    poll test -z "$(tooltip_shown && echo shown)" || fail "a tooltip stayed before $label"
    xdotool mousemove $((client_left + rest_x)) $((client_top + rest_y))
    poll tooltip_shown || fail "$label's tooltip did not show"
    cell=
    read -r x y cell < <(covered_cell $tip) || true
    [ -n "$cell" ] || fail "$label's tooltip ($tip) covers no cell: this test cannot tell"
    xdotool mousemove $((client_left + x)) $((client_top + y)) click 1
    board=$(pressed_board "$board" "$cell")
    poll board_is "$board" || fail "the click on cell $cell under $label's tooltip ($tip) was lost: $(read_board)"
done <<'EOF'
Label1 40 14
Label2 120 14
EOF

echo "PASS: a click on a cell under each label's tooltip presses the cell"
