#!/usr/bin/env bash
# The real game where no single-copy lock can be taken: the player's
# progress file in the data folder is a directory. The game still starts,
# says on standard error that it runs without a lock and why, and shows the
# file's failure in its error box.
#
# Usage: no_lock_test.sh VORLO_BINARY DATA_DIR
set -euo pipefail

vorlo_binary=$1
data_dir=$2
. "$(dirname "$0")/x11_session.sh"

app=$work/app
mkdir -p "$app"
cp "$vorlo_binary" "$app/vorlo"
cp "$data_dir/vorlo.dat" "$app/"
game_binary=$app/vorlo

start_display
export XDG_DATA_HOME=$work/data
mkdir -p "$XDG_DATA_HOME/vorlo/vorlo.usr"
(cd "$work/elsewhere" && exec "$game_binary" 2>"$work/stderr") &
game_pid=$!

error_box() { [ -n "$(find_window 'Vorlo for Windows')" ]; }
poll error_box || fail "no error box for the progress file: $(cat "$work/stderr")"
grep -q "^vorlo: no lock keeps a second copy from running on the same progress file ($XDG_DATA_HOME/vorlo/vorlo.usr: Is a directory); running without one\$" "$work/stderr" ||
    fail "no line on standard error says why there is no lock: $(cat "$work/stderr")"
echo "PASS: without a lock the game runs and says why: $(head -n1 "$work/stderr")"
