#!/usr/bin/env bash
# The real game where no single-copy lock can be made (the lock name in the
# runtime directory is a directory, the cache directory's place a regular
# file): it still starts, and says on standard error that it runs without a
# lock and why.
#
# Usage: no_lock_test.sh VORLO_BINARY DATA_DIR
set -euo pipefail

vorlo_binary=$1
data_dir=$2
. "$(dirname "$0")/x11_session.sh"

app=$work/app
mkdir -p "$app"
cp "$vorlo_binary" "$app/vorlo"
cp "$data_dir/vorlo.dat" "$data_dir/vorlo.usr" "$app/"
game_binary=$app/vorlo

start_display
mkdir "$XDG_RUNTIME_DIR/vorlo-x11_${DISPLAY#:}.lock"
export XDG_CACHE_HOME=$work/cache
mkdir -p "$XDG_CACHE_HOME"
touch "$XDG_CACHE_HOME/vorlo"
(cd "$work/elsewhere" && exec "$game_binary" 2>"$work/stderr") &
game_pid=$!

poll main_window || fail "the main window did not appear: $(cat "$work/stderr")"
grep -q "^vorlo: no lock keeps a second copy from running .*vorlo-x11_${DISPLAY#:}.lock: Is a directory; $XDG_CACHE_HOME/vorlo: Not a directory); running without one\$" "$work/stderr" ||
    fail "no line on standard error says why there is no lock: $(cat "$work/stderr")"
echo "PASS: without a lock the game runs and says why: $(head -n1 "$work/stderr")"
