#!/usr/bin/env bash
# Installs the built tree into a scratch prefix as a player would and checks
# the standard layout: the game, vorlomake off the PATH, the library, the help
# and a fresh progress file in share/vorlo, the desktop files, and no progress
# file anywhere under the prefix; every install runs under the strict umask
# 077 and still opens what it makes to every user (folders and programs 755,
# files 644), into a fresh prefix or an existing one, whose own folders keep
# their modes. Under a virtual X server the game is played
# from bin/vorlo, started from another directory: it shows the installed
# library, keeps the player's progress in $XDG_DATA_HOME/vorlo, a second start
# exits 0 at once, installing again keeps the progress, and uninstalling by
# the manifest leaves nothing under the prefix. Then an upgrade over the
# layout of earlier versions (everything in ~/.local/lib/vorlo, bin/vorlo a
# link into it): the link is replaced by the program, the old directory is
# left as it was, and the game resumes the old progress from it.
#
# Usage: installed_game_test.sh BUILD_DIR BINDIR DATADIR LIBEXECDIR MANDIR
# (the install's folders relative to the prefix)
set -euo pipefail

build_dir=$1
bindir=$2
datadir=$3
libexecdir=$4
mandir=$5
source_dir=$(cd "$(dirname "$0")/../.." && pwd)
. "$source_dir/ui/tests/x11_session.sh"

manifest=$work/manifest.txt
install_game() { # prefix
    (umask 077 && cmake --install "$build_dir" --prefix "$1") >"$work/install.log" ||
        fail "install failed: $(cat "$work/install.log")"
    cp "$build_dir/install_manifest.txt" "$manifest"
}
# The folders and files under a prefix, but the one given, whose modes are not
# those of an install open to every user: folders and programs 755, the rest 644.
not_open_under() { # prefix [a folder that keeps a mode of its own]
    (cd "$1" && find . \( -type d -printf 'd %m %P\n' \) -o \( -type f -printf 'f %m %P\n' \)) |
        while read -r kind mode path; do
            [ -z "${2:-}" ] || [ "$path" != "$2" ] || continue
            want=644
            [ "$kind" = f ] || want=755
            [ "$path" != "$bindir/vorlo" ] && [ "$path" != "$libexecdir/vorlo/vorlomake" ] || want=755
            [ "$mode" = "$want" ] || echo "$mode ${path:-the prefix}"
        done
}
uninstall_game() { xargs -d '\n' rm -f <"$manifest"; }
# Files and links under a folder, one a line, sorted.
files_under() { (cd "$1" && find . \( -type f -o -type l \) -printf '%P\n' | sort); }
# The current puzzle number held by a progress file.
current_number() { od -An -tu2 -N2 --endian=little "$1" | tr -d ' '; }

mkdir -p "$work/home"
export HOME=$work/home
unset XDG_DATA_HOME

# --- The installed files.
prefix=$work/prefix
install_game "$prefix"
data=$prefix/$datadir/vorlo
for file in "$bindir/vorlo" "$libexecdir/vorlo/vorlomake" "$datadir/vorlo/vorlo.dat" \
    "$datadir/vorlo/VORLO.HLP" "$datadir/vorlo/fresh.usr" "$datadir/vorlo/vorlo_en.qm" \
    "$datadir/applications/org.vorlo.Vorlo.desktop" \
    "$datadir/metainfo/org.vorlo.Vorlo.metainfo.xml" "$mandir/man6/vorlo.6" \
    "$mandir/man6/vorlomake.6"; do
    [ -f "$prefix/$file" ] && [ ! -L "$prefix/$file" ] || fail "$file is not installed as a file"
done
[ -x "$prefix/$bindir/vorlo" ] || fail "the game is not executable"
[ -z "$(not_open_under "$prefix")" ] || fail "closed to other users: $(not_open_under "$prefix")"
[ "$(files_under "$prefix/$bindir")" = vorlo ] || fail "more than the game on the PATH: $(files_under "$prefix/$bindir")"
cmp -s "$data/vorlo.dat" "$source_dir/data/vorlo.dat" || fail "the installed library is not the shipped one"
cmp -s "$data/fresh.usr" "$source_dir/data/vorlo.usr" || fail "fresh.usr is not the shipped progress file"
[ -z "$(files_under "$prefix" | grep 'vorlo\.usr$')" ] || fail "a progress file is installed"
icon() { echo "$prefix/$datadir/icons/hicolor/$1x$1/apps/org.vorlo.Vorlo.png"; }
for size in 32 48 64 128 256; do
    [ "$(identify -format '%wx%h' "$(icon $size)")" = "${size}x$size" ] ||
        fail "the $size px icon is missing or of the wrong size"
    # Each larger icon is the 32 px one with every pixel repeated (at 48 px
    # once and twice in turn).
    convert "$(icon $size)" -sample 32x32 "$work/sampled.png"
    [ "$(compare -metric AE "$work/sampled.png" "$(icon 32)" null: 2>&1)" = 0 ] ||
        fail "the $size px icon is not the 32 px icon with its pixels repeated"
done
scalable=$prefix/$datadir/icons/hicolor/scalable/apps/org.vorlo.Vorlo.svg
grep -q '<svg ' "$scalable" 2>/dev/null || fail "the scalable icon is missing or no SVG"
files_under "$prefix" | while read -r file; do sha256sum "$prefix/$file"; done >"$work/installed.sums"

# --- Into an existing prefix open to all, whose data folder is group-writable:
# that folder keeps its mode, the install's own are open all the same.
existing=$work/existing
mkdir -m 755 "$existing"
mkdir -m 775 "$existing/$datadir"
install_game "$existing"
[ "$(stat -c %a "$existing/$datadir")" = 775 ] || fail "the existing $datadir changed its mode"
[ -z "$(not_open_under "$existing" "$datadir")" ] ||
    fail "closed to other users in an existing prefix: $(not_open_under "$existing" "$datadir")"
uninstall_game

# --- Played from bin/vorlo: the installed library, the progress in the
# player's data directory, a fresh copy of fresh.usr.
export XDG_DATA_HOME=$work/data-home
progress=$XDG_DATA_HOME/vorlo/vorlo.usr
start_display
game_binary=$prefix/$bindir/vorlo
start_game
poll main_window || fail "the installed game did not show its window"
poll board_is "$(puzzle_of "$data/vorlo.dat" 1)" || fail "puzzle 1 not shown: $(read_board)"
[ -z "$(find_window 'Vorlo for Windows')" ] || fail "the installed game showed an error box"
cmp -s "$progress" "$data/fresh.usr" || fail "the player's progress is not a copy of fresh.usr"
timeout 10 "$game_binary" || fail "a second start did not exit 0 (status $?)"
end_game
poll main_window_gone || fail "the game did not end"
sha256sum --quiet -c "$work/installed.sums" || fail "playing changed a file under the prefix"

# --- Installing again keeps the player's progress, and the game resumes it.
printf '\x07\x00' | dd of="$progress" conv=notrunc status=none
cp "$progress" "$work/progress.played"
install_game "$prefix"
cmp -s "$progress" "$work/progress.played" || fail "installing again changed the progress"
start_game
poll main_window || fail "the game did not show its window after the second install"
poll board_is "$(puzzle_of "$data/vorlo.dat" 7)" || fail "puzzle 7 not resumed: $(read_board)"
end_game
poll main_window_gone || fail "the game did not end"

# --- Uninstalling by the manifest leaves nothing under the prefix, and the
# player's progress where it is.
uninstall_game
[ -z "$(files_under "$prefix")" ] || fail "uninstalling left: $(files_under "$prefix")"
cmp -s "$progress" "$work/progress.played" || fail "uninstalling changed the progress"

# --- An upgrade over an earlier install into ~/.local, played at puzzle 5.
unset XDG_DATA_HOME
local_prefix=$HOME/.local
old_dir=$local_prefix/lib/vorlo
mkdir -p "$old_dir" "$local_prefix/$bindir"
printf 'the old game\n' >"$old_dir/vorlo"
chmod +x "$old_dir/vorlo"
cp "$source_dir/data/vorlo.dat" "$source_dir/ui/help/VORLO.HLP" "$source_dir/data/vorlo.usr" "$old_dir/"
printf '\x05\x00' | dd of="$old_dir/vorlo.usr" conv=notrunc status=none
ln -sr "$old_dir/vorlo" "$local_prefix/$bindir/vorlo"
files_under "$old_dir" | while read -r file; do sha256sum "$old_dir/$file"; done >"$work/old.sums"
install_game "$local_prefix"
[ -f "$local_prefix/$bindir/vorlo" ] && [ ! -L "$local_prefix/$bindir/vorlo" ] ||
    fail "bin/vorlo is still a link after the upgrade"
sha256sum --quiet -c "$work/old.sums" || fail "the upgrade changed the old game directory"
game_binary=$local_prefix/$bindir/vorlo
start_game
poll main_window || fail "the upgraded game did not show its window"
poll board_is "$(puzzle_of "$source_dir/data/vorlo.dat" 5)" || fail "puzzle 5 of the old progress not resumed: $(read_board)"
end_game
progress=$local_prefix/share/vorlo/vorlo.usr
cmp -s "$progress" "$old_dir/vorlo.usr" || fail "the old progress did not move to ~/.local/share/vorlo"
uninstall_game
[ "$(files_under "$local_prefix")" = "$(printf '%s\n' lib/vorlo/VORLO.HLP lib/vorlo/vorlo lib/vorlo/vorlo.dat \
    lib/vorlo/vorlo.usr share/vorlo/vorlo.usr)" ] ||
    fail "uninstalling the upgrade did not leave just the old directory and the progress: $(files_under "$local_prefix")"

echo "PASS: installed, played from $bindir/vorlo with progress in the data directory, kept on reinstall," \
    "uninstalled; upgraded over the old layout with its progress"
