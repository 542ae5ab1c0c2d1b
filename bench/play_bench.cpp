// A press and a random puzzle, timed with a view that draws nothing, and the
// shortest solution of a board, all counted for heap allocations: a press and
// a solution, both made after every press, must allocate nothing, nor may
// Undo, Redo and the hint, which a player may repeat as fast as presses.
//
// Then a numbered win on real files, with the wins file written and synced
// and without, and the figures of all puzzles for the map, built and loaded.
// The files go into a folder made in the current directory, so that the
// syncs cost what they cost on the disk there: run it from a folder on the
// disk that holds the player's data, not from a memory file system.

#include "game/Game.h"
#include "game/PuzzleMap.h"
#include "model/PuzzleFiles.h"
#include "model/Solver.h"

#include <array>
#include <benchmark/benchmark.h>
#include <cstddef>
#include <cstdlib>
#include <filesystem>
#include <fstream>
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

// A folder in the current directory holding a library of puzzles that one
// press clears (on cell k mod 25 + 1) and a fresh progress file at puzzle 1;
// removed at the end.
class BenchFiles {
public:
    BenchFiles() {
        char name[] = "vorlo-bench-XXXXXX";
        if (::mkdtemp(name) == nullptr)
            return;
        dir_ = std::filesystem::absolute(name).string() + '/';
        std::ofstream library(dir_ + vorlo::PuzzleLibraryName, std::ios::binary);
        for (int k = 1; k <= vorlo::PuzzleCount; ++k) {
            const vorlo::BoardBits board = vorlo::PressMask(Cell(k));
            for (int shift = 0; shift < 32; shift += 8)
                library.put(static_cast<char>(board >> shift));
        }
        std::ofstream progress(dir_ + vorlo::ProgressFileName, std::ios::binary);
        progress.put(1).put(0);
        for (int k = 1; k <= vorlo::PuzzleCount; ++k)
            progress.put(static_cast<char>(vorlo::FreshBestSteps(k)));
    }
    ~BenchFiles() {
        if (!dir_.empty())
            std::filesystem::remove_all(dir_);
    }
    BenchFiles(const BenchFiles&) = delete;
    BenchFiles& operator=(const BenchFiles&) = delete;

    // Empty where the folder could not be made.
    const std::string& Dir() const { return dir_; }
    vorlo::StartUpSources Sources() const {
        const auto dir = [path = dir_] { return path; };
        return {dir, dir, [] { return std::uint32_t{0}; }};
    }
    static vorlo::CellNumber Cell(int k) { return static_cast<vorlo::CellNumber>(k % 25 + 1); }

private:
    std::string dir_;
};

// Wins one puzzle after another, each in its one press: the message box (a
// no-op here), the next puzzle loaded, and with the first win of each puzzle
// the wins file written, synced and renamed into place, the folder synced
// too. The second pass over the same puzzles raises no state and writes no
// wins file, which sets its cost apart.
void WinPuzzles(benchmark::State& state, bool writes) {
    const BenchFiles files;
    if (files.Dir().empty()) {
        state.SkipWithError("no folder for the files in the current directory");
        return;
    }
    DrawNothing view;
    vorlo::Game game(view, files.Sources());
    game.FormCreate();
    if (!writes)
        for (int k = 1; k <= vorlo::PuzzleCount; ++k)
            game.PressCell(BenchFiles::Cell(game.State().CurrentNumber));
    for (auto _ : state)
        game.PressCell(BenchFiles::Cell(game.State().CurrentNumber));
    const int perfect = writes ? static_cast<int>(state.iterations()) : vorlo::PuzzleCount;
    if (game.Map().PerfectCount() != perfect)
        state.SkipWithError("a win did not count");
}

void BM_WinWritingTheWinsFile(benchmark::State& state) {
    WinPuzzles(state, true);
}
BENCHMARK(BM_WinWritingTheWinsFile)->Iterations(500)->Unit(benchmark::kMillisecond);

void BM_WinWritingNoWinsFile(benchmark::State& state) {
    WinPuzzles(state, false);
}
BENCHMARK(BM_WinWritingNoWinsFile)->Iterations(500)->Unit(benchmark::kMillisecond);

// Boards like those of the shipped library: random walks of 5 to 14 presses.
vorlo::LibraryBoards WalkedBoards() {
    vorlo::LibraryBoards boards{};
    std::mt19937 random(22);
    std::uniform_int_distribution<int> cell(1, vorlo::CellCount);
    for (int k = 1; k <= vorlo::PuzzleCount; ++k)
        for (int press = 0; press < 5 + k % 10; ++press)
            boards[k] ^= vorlo::PressMask(static_cast<vorlo::CellNumber>(cell(random)));
    return boards;
}

// The figures from boards and bests in memory: the fewest presses of all
// 2000 puzzles and every state.
void BM_FiguresOfAllPuzzles(benchmark::State& state) {
    const vorlo::LibraryBoards boards = WalkedBoards();
    vorlo::AllBestSteps bests{};
    for (int k = 1; k <= vorlo::PuzzleCount; ++k)
        bests[k] = vorlo::FreshBestSteps(k);
    const vorlo::PuzzleStates won{};
    for (auto _ : state) {
        const vorlo::PuzzleMap map(boards, bests, won);
        benchmark::DoNotOptimize(map.SolvedCount());
    }
}
BENCHMARK(BM_FiguresOfAllPuzzles)->Unit(benchmark::kMicrosecond);

// The same as the game loads them: the whole library, the progress file and
// the wins file read, then built.
void BM_LoadFiguresFromTheFiles(benchmark::State& state) {
    const BenchFiles files;
    if (files.Dir().empty()) {
        state.SkipWithError("no folder for the files in the current directory");
        return;
    }
    DrawNothing view;
    {
        vorlo::Game first(view, files.Sources());
        first.FormCreate();
        first.PressCell(BenchFiles::Cell(1)); // so that there is a wins file to read
    }
    for (auto _ : state) {
        vorlo::Game game(view, files.Sources());
        benchmark::DoNotOptimize(game.Map().SolvedCount());
    }
}
BENCHMARK(BM_LoadFiguresFromTheFiles)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
