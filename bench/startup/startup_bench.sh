#!/usr/bin/env bash
# Start-up of the game beside a minimal Qt Widgets program, in one run under a
# virtual X server of its own: the time from starting the program to its
# first shown frame and the program's peak resident memory, each the median
# of RUNS alternating starts. Target: the game within 1.2 x of the minimal
# program (a window with one line of text) on both; a blank window without
# any text is shown as well, for what loading fonts costs any program.
#
# Usage: bench/startup/startup_bench.sh [BUILD_DIR] [RUNS]
# BUILD_DIR defaults to build/; needs xvfb and the built vorlo, vorlomake,
# startup_minimal, startup_blank and startup_probe.
set -euo pipefail
cd "$(dirname "$0")/../.."
build=$(realpath "${1:-build}")
runs=${2:-15}

probe=$build/bench/startup/startup_probe
minimal=$build/bench/startup/startup_minimal
blank=$build/bench/startup/startup_blank
for file in "$probe" "$minimal" "$blank" "$build/ui/vorlo" "$build/tools/generator/vorlomake"; do
    [ -x "$file" ] || { echo "missing $file: build it first" >&2; exit 1; }
done

work=$(mktemp -d)
xvfb_pid=
cleanup() {
    [ -z "$xvfb_pid" ] || kill "$xvfb_pid" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

# The game with a fresh data pair and its help beside it, as it is shipped.
mkdir -p "$work/app" "$work/runtime"
chmod 700 "$work/runtime"
cp "$build/ui/vorlo" "$build/ui/VORLO.HLP" "$work/app/"
(cd "$work/app" && "$build/tools/generator/vorlomake" >/dev/null)

Xvfb -displayfd 3 -noreset -br -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" 2>/dev/null &
xvfb_pid=$!
for _ in $(seq 100); do
    [ -s "$work/display" ] && break
    sleep 0.1
done
[ -s "$work/display" ] || { echo "Xvfb did not start" >&2; exit 1; }
DISPLAY=":$(head -n1 "$work/display")"
export DISPLAY
export XDG_RUNTIME_DIR=$work/runtime
export QT_QPA_PLATFORM=xcb
unset WAYLAND_DISPLAY

# Every window is watched at a pixel of its white bottom margin.
for _ in $(seq "$runs"); do
    "$probe" 'Startup Minimal' 1 2 FFFFFF "$blank" >>"$work/blank"
    "$probe" 'Startup Minimal' 1 2 FFFFFF "$minimal" >>"$work/minimal"
    "$probe" 'Vorlo! for Win 2.0' 1 2 FFFFFF "$work/app/vorlo" >>"$work/vorlo"
done

median() { # file column
    sort -n -k"$2" "$1" | awk -v c="$2" '{ v[NR] = $c } END { print v[int((NR + 1) / 2)] }'
}
row() { # label file
    printf '%-26s %11.1f ms %11d kB\n' "$1" "$(median "$2" 1)" "$(median "$2" 2)"
}
printf '%-26s %14s %14s\n' "median of $runs starts" "first frame" "peak memory"
row "blank window, no text" "$work/blank"
row "minimal Qt program" "$work/minimal"
row "vorlo" "$work/vorlo"
awk -v mm="$(median "$work/minimal" 1)" -v mk="$(median "$work/minimal" 2)" \
    -v gm="$(median "$work/vorlo" 1)" -v gk="$(median "$work/vorlo" 2)" 'BEGIN {
    printf "%-26s %13.2fx %13.2fx\n", "vorlo / minimal (<= 1.20)", gm / mm, gk / mk
    exit (gm / mm <= 1.2 && gk / mk <= 1.2) ? 0 : 1
}'
