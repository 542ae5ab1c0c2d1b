// A press and a random puzzle, timed with a view that draws nothing, and the
// shortest solution of a board, all counted for heap allocations: a press and
// a solution, both made after every press, must allocate nothing, nor may
// Undo, Redo and the hint, which a player may repeat as fast as presses.

#include "game/Game.h"
#include "model/Solver.h"

#include <array>
#include <benchmark/benchmark.h>
#include <cstddef>
#include <cstdlib>
#include <new>
#include <random>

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
    void SetStepsTip(const std::string&) override {}
    void ShowHint(std::optional<vorlo::CellNumber>) override {}
    void ShowMessageBox(const std::string&, const std::string&) override {}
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

// Undo and Redo in turn, a press each, over a full history.
void BM_UndoRedo(benchmark::State& state) {
    DrawNothing view;
    vorlo::Game game(view, NoSources());
    game.MakeRandomPuzzle(50);
    const vorlo::BoardBits start = game.State().BoardBits;
    if (vorlo::IsSolved(start) || vorlo::IsSolved(start ^ vorlo::PressMask(13))) {
        state.SkipWithError("the pressed board would be solved");
        return;
    }
    for (int i = 0; i < vorlo::Game::HistoryLimit + 1; ++i)
        game.PressCell(13);
    bool undo = true;
    const std::size_t before = allocations;
    for (auto _ : state) {
        if (undo)
            game.Undo();
        else
            game.Redo();
        undo = !undo;
    }
    const std::size_t count = allocations - before;
    ReportAllocations(state, count);
    if (count != 0)
        state.SkipWithError("an undo or redo allocated");
}
BENCHMARK(BM_UndoRedo);

// A hint and the press that takes it away, on a board of fewest 5 or more.
void BM_HintThenPress(benchmark::State& state) {
    DrawNothing view;
    vorlo::Game game(view, NoSources());
    game.MakeRandomPuzzle(50);
    if (vorlo::FewestPresses(game.State().BoardBits).value_or(0) < 5) {
        state.SkipWithError("the board is too near its solution");
        return;
    }
    game.ShowHint();
    const std::size_t before = allocations;
    for (auto _ : state) {
        game.ShowHint();
        game.PressCell(1);
        game.PressCell(1);
    }
    const std::size_t count = allocations - before;
    ReportAllocations(state, count);
    if (count != 0)
        state.SkipWithError("a hint allocated");
}
BENCHMARK(BM_HintThenPress);

void BM_MakeRandomPuzzle50(benchmark::State& state) {
    DrawNothing view;
    vorlo::Game game(view, NoSources());
    const std::size_t before = allocations;
    for (auto _ : state)
        game.MakeRandomPuzzle(50);
    ReportAllocations(state, allocations - before);
}
BENCHMARK(BM_MakeRandomPuzzle50);

// One call per iteration, on boards that change every time so that nothing
// is computed once for all: random press sets, a quarter with a lit cell 1
// added, which no presses clear.
void BM_ShortestSolution(benchmark::State& state) {
    std::array<vorlo::BoardBits, 256> boards{};
    std::mt19937 random(18);
    std::uniform_int_distribution<vorlo::BoardBits> word(0, vorlo::AllLit);
    for (std::size_t i = 0; i < boards.size(); ++i) {
        vorlo::BoardBits board = i % 4 == 0 ? vorlo::CellBit(1) : 0;
        const vorlo::BoardBits presses = word(random);
        for (int n = 1; n <= vorlo::CellCount; ++n)
            if (vorlo::CellLit(presses, static_cast<vorlo::CellNumber>(n)))
                board ^= vorlo::PressMask(static_cast<vorlo::CellNumber>(n));
        boards[i] = board;
    }
    std::size_t next = 0;
    const std::size_t before = allocations;
    for (auto _ : state) {
        benchmark::DoNotOptimize(vorlo::ShortestSolution(boards[next]));
        next = (next + 1) % boards.size();
    }
    const std::size_t count = allocations - before;
    ReportAllocations(state, count);
    if (count != 0)
        state.SkipWithError("a solution allocated");
}
BENCHMARK(BM_ShortestSolution);

} // namespace

BENCHMARK_MAIN();
