#!/usr/bin/env bash
# The real game where /proc is missing, as in a container or chroot without
# it: installed with its data pair in lib/vorlo/ and started through the
# relative link bin/vorlo from a directory that holds another data pair, it
# still shows puzzle 1 of its own library, and the other pair stays as it was.
# Needs a mount namespace of its own (root); skipped where it cannot have one.
#
# Usage: no_proc_test.sh VORLO_BINARY
set -euo pipefail

vorlo_binary=$1
hide_proc='mount -t tmpfs tmpfs /proc && [ ! -e /proc/self/exe ]'
if ! unshare --mount sh -c "$hide_proc" 2>/dev/null; then
    echo "SKIP: no mount namespace here to hide /proc in"
    exit 77
fi
. "$(dirname "$0")/x11_session.sh"

game=$work/lib/vorlo
mkdir -p "$game" "$work/bin"
cp "$vorlo_binary" "$game/vorlo"
ln -s ../lib/vorlo/vorlo "$work/bin/vorlo"
# Puzzle 1 is solved by cell 7, every other one by cell 13; the other pair in
# the start directory starts on puzzle 2 of a library of cell-13 puzzles only.
write_test_pair "$game"
for _ in $(seq 2000); do printf '\x80\x38\x02\x00'; done >"$work/elsewhere.dat"
{
    printf '\x02\x00'
    for _ in $(seq 2000); do printf '\x0a'; done
} >"$work/elsewhere.usr"

start_display
cp "$work/elsewhere.dat" "$work/elsewhere/vorlo.dat"
cp "$work/elsewhere.usr" "$work/elsewhere/vorlo.usr"
(cd "$work/elsewhere" && exec unshare --mount sh -c "$hide_proc && exec \"\$0\"" ../bin/vorlo) &
game_pid=$!

poll main_window || fail "the main window did not appear"
poll board_is "$puzzle1" || fail "puzzle 1 of the game's own library not shown: $(read_board)"
[ -z "$(find_window 'Vorlo for Windows')" ] || fail "an error box came up"
cmp -s "$work/elsewhere/vorlo.usr" "$work/elsewhere.usr" || fail "the other progress file changed"
cmp -s "$work/elsewhere/vorlo.dat" "$work/elsewhere.dat" || fail "the other library changed"
echo "PASS: without /proc the game found its data through bin/vorlo"
