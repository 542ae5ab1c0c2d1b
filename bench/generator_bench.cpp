// A whole vorlomake run in memory: 2000 puzzles with their walk tests,
// uniqueness tests and report lines, without the files.

#include "tools/generator/Generator.h"

#include <benchmark/benchmark.h>

namespace {

void BM_GeneratePuzzleSet(benchmark::State& state) {
    std::uint32_t seed = 0;
    for (auto _ : state) {
        vorlo::StringReport report;
        report.Text.reserve(64 * 1024);
        vorlo::PuzzleSet set = vorlo::GeneratePuzzleSet(seed, report);
        benchmark::DoNotOptimize(set);
        benchmark::DoNotOptimize(report.Text.data());
        // Every hundredth of a second seeds a different run.
        seed += 1 << 16;
    }
}
BENCHMARK(BM_GeneratePuzzleSet)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
