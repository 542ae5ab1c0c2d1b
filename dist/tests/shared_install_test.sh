#!/usr/bin/env bash
# Installed once by root for the whole machine, played by two ordinary users:
# the test installs into a prefix owned by root (with a small library of its
# own in place of the shipped one), makes two users with homes of their own,
# one with XDG_DATA_HOME unset and one with it set, and plays as both at
# once. Each gets a progress file of their own, made from fresh.usr and owned
# by them; one copy per user runs; each resumes their own position; and not a
# byte, mode or owner under the prefix changes. Needs root to make the users
# (removed at exit); skipped otherwise.
#
# Usage: shared_install_test.sh BUILD_DIR BINDIR DATADIR LIBEXECDIR MANDIR
set -euo pipefail

build_dir=$1
bindir=$2
datadir=$3
if [ "$(id -u)" -ne 0 ]; then
    echo "SKIP: only root can install for the machine and make the two players"
    exit 77
fi
for tool in useradd userdel setpriv; do
    if ! command -v "$tool" >/dev/null; then
        echo "SKIP: $tool is not installed"
        exit 77
    fi
done
. "$(dirname "$0")/../../ui/tests/x11_session.sh"

# Two players, a and b; b keeps their data under a folder of their choice.
declare -A name home data pid
users=()
end_player() { # player
    if [ -n "${pid[$1]:-}" ]; then
        kill "${pid[$1]}" 2>/dev/null || true
        wait "${pid[$1]}" 2>/dev/null || true
        pid[$1]=
    fi
}
remove_users() {
    local user
    for user in "${users[@]}"; do userdel "$user" || true; done
}
trap 'end_player a; end_player b; remove_users; cleanup' EXIT
# The players of an earlier run that was killed outright (no exit trap ran):
# their scratch homes are gone.
getent passwd | while IFS=: read -r user _ _ _ _ dir _; do
    if [[ "$user" =~ ^vorlotest[0-9]+[ab]$ ]] && [ ! -e "$dir" ]; then userdel "$user" || true; fi
done

# The players reach the prefix and their homes through the scratch folder.
chmod 755 "$work"
prefix=$work/prefix
cmake --install "$build_dir" --prefix "$prefix" >"$work/install.log" ||
    fail "install failed: $(cat "$work/install.log")"
write_test_pair "$work"
cp "$work/vorlo.dat" "$prefix/$datadir/vorlo/vorlo.dat"
cp "$work/vorlo.usr" "$prefix/$datadir/vorlo/fresh.usr"
# Every file and folder under the prefix with its mode, owner and content.
prefix_state() {
    (cd "$prefix" && find . -printf '%M %u:%g %p\n' | sort &&
        find . -type f -print0 | sort -z | xargs -0 sha256sum)
}
prefix_state >"$work/prefix.before"

for player in a b; do
    name[$player]=vorlotest$$$player
    home[$player]=$work/home-$player
    useradd --no-create-home --home-dir "${home[$player]}" --shell /bin/sh "${name[$player]}" ||
        fail "cannot make the user ${name[$player]}"
    users+=("${name[$player]}")
    mkdir -p "${home[$player]}/runtime"
    chmod 700 "${home[$player]}/runtime"
    chown -R "${name[$player]}:" "${home[$player]}"
done
data[a]=${home[a]}/.local/share
data[b]=${home[b]}/my-data

start_display
# The command that runs what follows it as a player, in the player's own
# environment, as $as.
as_player() { # player
    as=(setpriv --reuid="${name[$1]}" --regid="${name[$1]}" --init-groups env -i PATH=/usr/bin:/bin
        HOME="${home[$1]}" DISPLAY="$DISPLAY" QT_QPA_PLATFORM=xcb XDG_RUNTIME_DIR="${home[$1]}/runtime"
        DBUS_SESSION_BUS_ADDRESS="unix:path=${home[$1]}/runtime/bus")
    [ "$1" = a ] || as+=("XDG_DATA_HOME=${data[$1]}")
}
# Started from another folder, so that it finds its files from its own path.
start_player() { # player
    as_player "$1"
    (cd / && exec "${as[@]}" "$prefix/$bindir/vorlo") >"$work/game-$1.log" 2>&1 &
    pid[$1]=$!
}
# The visible main window of a player's copy of the game, as $window.
window_of() { # player
    window=$(xdotool search --all --onlyvisible --pid "${pid[$1]}" --name '^Vorlo! for Win 2\.0$' 2>/dev/null | head -n1)
    [ -n "$window" ]
}
main_windows() { xdotool search --onlyvisible --name '^Vorlo! for Win 2\.0$' 2>/dev/null | wc -l; }
progress_of() { echo "${data[$1]}/vorlo/vorlo.usr"; }

# --- a starts, sees puzzle 1 and wins it: puzzle 2 with a record of 1.
start_player a
poll window_of a || fail "a's game did not show its window: $(cat "$work/game-a.log")"
poll board_is "$puzzle1" || fail "a does not see puzzle 1: $(read_board)"
[ "$(stat -c %U "$(progress_of a)")" = "${name[a]}" ] || fail "a's progress file is not a's"
cmp -s "$(progress_of a)" "$work/vorlo.usr" || fail "a's progress is not a copy of fresh.usr"
click_cell 7
poll box_open || fail "no message box after a's solving click"
xdotool mousemove --window "$box" 109 110 click 1
poll box_closed || fail "a's message box did not close on Ok"
poll board_is "$puzzle2" || fail "a does not see puzzle 2: $(read_board)"

# --- b starts while a plays, and sees puzzle 1 of a fresh progress of their own.
start_player b
poll window_of b || fail "b's game did not show its window while a played: $(cat "$work/game-b.log")"
poll board_is "$puzzle1" || fail "b does not see puzzle 1: $(read_board)"
[ "$(stat -c %U "$(progress_of b)")" = "${name[b]}" ] || fail "b's progress file is not b's"
cmp -s "$(progress_of b)" "$work/vorlo.usr" || fail "b's progress is not a copy of fresh.usr"
kill -0 "${pid[a]}" || fail "a's game ended when b's started"

# --- A second copy for either player exits 0 at once and shows nothing.
for player in a b; do
    as_player $player
    (cd / && exec "${as[@]}" timeout 10 "$prefix/$bindir/vorlo") >/dev/null 2>&1 ||
        fail "a second copy for $player did not exit 0 (status $?)"
done
[ "$(main_windows)" -eq 2 ] || fail "$(main_windows) main windows after the second copies, not 2"

# --- Each resumes their own position: a on puzzle 2, b on puzzle 1.
end_player a
end_player b
poll test "$(main_windows)" -eq 0 || fail "the games did not end"
[ "$(od -An -tx1 -N3 "$(progress_of a)" | tr -d ' ')" = 020001 ] ||
    fail "a's progress does not hold puzzle 2 and the record 1"
cmp -s "$(progress_of b)" "$work/vorlo.usr" || fail "b's progress changed without play"
for player in a b; do
    start_player $player
    poll window_of $player || fail "$player's game did not show its window again: $(cat "$work/game-$player.log")"
    want=$puzzle1
    [ $player = b ] || want=$puzzle2
    poll board_is "$want" || fail "$player did not resume their own position: $(read_board)"
    end_player $player
    poll test "$(main_windows)" -eq 0 || fail "$player's game did not end"
done

prefix_state >"$work/prefix.after"
diff "$work/prefix.before" "$work/prefix.after" >&2 || fail "playing changed the prefix"
echo "PASS: two players on one root-owned install, each with their own progress; the prefix unchanged"
