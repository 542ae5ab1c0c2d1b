#!/usr/bin/env bash
# Builds the libFuzzer target of the game logic with clang and runs it for a
# bounded time: the number of seconds given, 60 when none. New inputs worth
# keeping collect in build-fuzz/corpus (next to the seeds in tests/fuzz/corpus),
# and an input that breaks a check is saved in build-fuzz/ and fails the run.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
. scripts/packages.sh
bash scripts/deps.sh "${FUZZ_PACKAGES[@]}"

cmake -S . -B build-fuzz -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DBUILD_TESTING=OFF -DVORLO_WITH_UI=OFF -DVORLO_WITH_BENCH=OFF -DVORLO_WITH_FUZZ=ON \
    -DCMAKE_CXX_FLAGS="-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer" \
    >/dev/null
cmake --build build-fuzz -j "$(nproc)" --target vorlo_fuzz
mkdir -p build-fuzz/corpus
build-fuzz/tests/fuzz/vorlo_fuzz -max_total_time="$seconds" -max_len=512 -timeout=10 \
    -print_final_stats=1 -artifact_prefix=build-fuzz/ build-fuzz/corpus tests/fuzz/corpus
