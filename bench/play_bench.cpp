// A press and a random puzzle, timed with a view that draws nothing, and
// counted for heap allocations: a press must allocate nothing.

#include "game/Game.h"

#include <benchmark/benchmark.h>
#include <cstddef>
#include <cstdlib>
#include <new>

namespace {

std::size_t allocations = 0;

} // namespace

// All kept out of line: inlined, the malloc and free inside look to the
// compiler like a mismatch with the new-expressions and deletes around them.
[[gnu::noinline]] void* operator new(std::size_t size) {
    ++allocations;
    if (void* p = std::malloc(size == 0 ? 1 : size))
        return p;
    throw std::bad_alloc();
}
[[gnu::noinline]] void operator delete(void* p) noexcept {
    std::free(p);
}
[[gnu::noinline]] void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

namespace {

class DrawNothing : public vorlo::GameView {
public:
    void ShowCellGlyph(vorlo::CellNumber, bool) override {}
    void SetProblemCaption(const std::string&) override {}
    void SetStepsCaption(const std::string&) override {}
    void ShowMessageBox(const std::string&) override {}
};

// The sources are never asked: no start-up runs here.
vorlo::StartUpSources NoSources() {
    const auto noDir = [] { return std::string(); };
    return {noDir, noDir, [] { return std::uint32_t{0}; }};
}

void ReportAllocations(benchmark::State& state, std::size_t count) {
    state.counters["allocs_per_iteration"] =
        static_cast<double>(count) / static_cast<double>(state.iterations());
}

void BM_PressUnsolved(benchmark::State& state) {
    DrawNothing view;
    vorlo::Game game(view, NoSources());
    game.MakeRandomPuzzle(50);
    constexpr vorlo::CellNumber cell = 13;
    const vorlo::BoardBits start = game.State().BoardBits;
    if (vorlo::IsSolved(start) || vorlo::IsSolved(start ^ vorlo::PressMask(cell))) {
        state.SkipWithError("the pressed board would be solved");
        return;
    }
    const std::size_t before = allocations;
    for (auto _ : state)
        game.PressCell(cell);
    const std::size_t count = allocations - before;
    ReportAllocations(state, count);
    if (count != 0)
        state.SkipWithError("a press allocated");
}
BENCHMARK(BM_PressUnsolved);

void BM_MakeRandomPuzzle50(benchmark::State& state) {
    DrawNothing view;
    vorlo::Game game(view, NoSources());
    const std::size_t before = allocations;
    for (auto _ : state)
        game.MakeRandomPuzzle(50);
    ReportAllocations(state, allocations - before);
}
BENCHMARK(BM_MakeRandomPuzzle50);

} // namespace

BENCHMARK_MAIN();
