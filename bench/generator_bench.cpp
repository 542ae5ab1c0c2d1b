// A whole vorlomake run in two parts: the 2000 puzzles in memory, with their
// walk tests, uniqueness tests and report lines; and the two files, written,
// synced and renamed over the pair of the run before.

#include "tools/generator/Generator.h"
#include "tools/generator/PuzzleSetWriter.h"

#include <benchmark/benchmark.h>
#include <cstdlib>
#include <filesystem>
#include <system_error>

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

// In a scratch directory under the working directory, so that it measures
// the disk that vorlomake would write to when started there.
void BM_WritePuzzleSet(benchmark::State& state) {
    vorlo::StringReport report;
    const vorlo::PuzzleSet set = vorlo::GeneratePuzzleSet(0, report);
    char dir[] = "vorlo_bench.XXXXXX";
    if (::mkdtemp(dir) == nullptr) {
        state.SkipWithError("cannot create a scratch directory");
        return;
    }
    try {
        for (auto _ : state)
            vorlo::WritePuzzleSet(set, dir);
    } catch (const std::system_error& error) {
        state.SkipWithError(error.what());
    }
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_WritePuzzleSet)->Unit(benchmark::kMicrosecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
