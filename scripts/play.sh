#!/usr/bin/env bash
# Builds everything and starts the game. The build places the shipped data
# pair beside the program only where none is there yet, so the progress of
# earlier games is kept from one start to the next.
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/packages.sh
bash scripts/deps.sh "${BUILD_PACKAGES[@]}"

cmake -S . -B build -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build -j "$(nproc)"

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    echo "Built build/ui/vorlo, but there is no desktop to show it on (neither DISPLAY nor" >&2
    echo "WAYLAND_DISPLAY is set). Start it from a desktop session: build/ui/vorlo" >&2
    exit 1
fi
exec build/ui/vorlo
