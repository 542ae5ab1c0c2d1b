#!/usr/bin/env bash
# Builds everything and runs every test: the full build, a bounded fuzzing run
# of the game logic, then everything once more in a Debug build, with its
# assertions on, under AddressSanitizer and UndefinedBehaviorSanitizer.
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/packages.sh
bash scripts/deps.sh "${BUILD_PACKAGES[@]}" "${TEST_PACKAGES[@]}"

jobs=$(nproc)
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build -j "$jobs"
QT_QPA_PLATFORM=offscreen ctest --test-dir build --output-on-failure -j "$jobs"

# The game logic under libFuzzer for about a minute; scripts/fuzz.sh SECONDS runs it longer.
bash scripts/fuzz.sh 60

cmake -S . -B build-sanitize -DCMAKE_BUILD_TYPE=Debug -DVORLO_WITH_UI=ON -DVORLO_WITH_BENCH=OFF -DVORLO_TEST_PACKAGE=OFF \
    -DCMAKE_CXX_FLAGS="-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer" \
    >/dev/null
cmake --build build-sanitize -j "$jobs"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    LSAN_OPTIONS=suppressions=$PWD/tests/leaks.supp QT_QPA_PLATFORM=offscreen \
    ctest --test-dir build-sanitize --output-on-failure -j "$jobs"
