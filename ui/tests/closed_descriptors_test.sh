#!/usr/bin/env bash
# The real game started with standard descriptors closed and no runtime
# directory, so that the toolkit has a warning to write at start-up: its
# main window still appears. Were a closed descriptor 2 left for the X
# connection to take, that warning would go into the X socket and the game
# would wait for ever for a reply that never comes. Nor does a standard
# error that is a pipe nobody reads end the game when the warning is written
# there.
#
# Usage: closed_descriptors_test.sh VORLO_BINARY
set -euo pipefail

vorlo_binary=$1
. "$(dirname "$0")/x11_session.sh"

app=$work/app
mkdir -p "$app"
cp "$vorlo_binary" "$app/vorlo"
write_test_pair "$app"
game_binary=$app/vorlo

start_display
unset XDG_RUNTIME_DIR
export XDG_CACHE_HOME=$work/cache

# A pipe whose reader has gone: a write to it fails, and raises SIGPIPE.
exec {no_reader}> >(exec true)
wait "$!"

# name|redirections of the game's start
cases=(
    "standard error closed|2>&-"
    "every standard descriptor closed|0<&- 1>&- 2>&-"
    "standard error a pipe nobody reads|2>&$no_reader"
)
for row in "${cases[@]}"; do
    name=${row%%|*}
    redirections=${row#*|}
    eval "(cd \"\$work/elsewhere\" && exec \"\$game_binary\" $redirections) &"
    game_pid=$!
    poll main_window || fail "$name: the main window did not appear"
    kill -0 "$game_pid" || fail "$name: the game ended"
    end_game
    echo "ok: $name"
done
echo "PASS: with closed standard descriptors and no runtime directory the game starts"
