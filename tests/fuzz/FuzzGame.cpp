// libFuzzer target: a data directory and a run of player commands, both made
// from the input, played through the game with every command checked.
//
// Input layout (missing bytes read as 0):
//   byte 0      flags: bits 0-1 the library, bits 2-3 the progress file
//               (0 missing, 2 a directory, 1 or 3 a regular file); bit 4 the
//               library holds arbitrary words instead of one-press puzzles;
//               bit 5 every best-steps byte is the fill byte instead of a
//               fresh file's; bits 6 and 7 cut the library and the progress
//               file to the lengths below instead of their normal sizes
//   bytes 1-2   library length, modulo its size + 8 (low byte first)
//   bytes 3-4   progress file length, modulo its size + 8
//   bytes 5-6   progress bytes 0 and 1, the saved puzzle number
//   byte 7      fill byte for best steps and for bytes past a normal size
//   bytes 8-11  seed of the game's random source and of arbitrary words
//   then        one command per byte, see PlayCommand

#include "game/Game.h"
#include "model/PuzzleFiles.h"
#include "model/WinsFile.h"
#include "tests/support/DataImage.h"
#include "tests/support/DataPair.h"
#include "tests/support/PlayOracle.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace vorlo::test {
namespace {

class InputReader {
public:
    InputReader(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

    bool Empty() const { return size_ == 0; }
    std::uint8_t Byte() {
        if (size_ == 0)
            return 0;
        --size_;
        return *data_++;
    }
    std::uint16_t Word() {
        const std::uint8_t low = Byte();
        return static_cast<std::uint16_t>(low | Byte() << 8);
    }
    std::uint32_t Long() {
        const std::uint16_t low = Word();
        return low | static_cast<std::uint32_t>(Word()) << 16;
    }

private:
    const std::uint8_t* data_;
    std::size_t size_;
};

struct Layout {
    std::uint8_t flags;
    std::uint16_t libraryLength;
    std::uint16_t progressLength;
    std::uint16_t number;
    std::uint8_t fill;
    std::uint32_t seed;
};

FileKind KindOf(unsigned bits) {
    if (bits == 0)
        return FileKind::Missing;
    return bits == 2 ? FileKind::Other : FileKind::Regular;
}

std::size_t LengthOf(bool cut, std::uint16_t length, int size) {
    return cut ? length % static_cast<std::size_t>(size + 8) : static_cast<std::size_t>(size);
}

FileImage LibraryImage(const Layout& layout) {
    FileImage image{KindOf(layout.flags & 3), {}};
    if (image.kind != FileKind::Regular)
        return image;
    image.bytes.resize(LengthOf(layout.flags & 0x40, layout.libraryLength, PuzzleLibrarySize));
    std::uint32_t state = layout.seed | 1;
    for (std::size_t i = 0; i < image.bytes.size(); ++i) {
        if (i % 4 == 0) {
            // xorshift words: any bit pattern, the upper seven bits included.
            state ^= state << 13;
            state ^= state >> 17;
            state ^= state << 5;
        }
        const BoardBits word =
            (layout.flags & 0x10) != 0 ? state : OnePressPuzzle(static_cast<int>(i / 4 + 1));
        image.bytes[i] = static_cast<std::uint8_t>(word >> (8 * (i % 4)));
    }
    return image;
}

FileImage ProgressImage(const Layout& layout) {
    FileImage image{KindOf(layout.flags >> 2 & 3), {}};
    if (image.kind != FileKind::Regular)
        return image;
    image.bytes.resize(LengthOf(layout.flags & 0x80, layout.progressLength, ProgressFileSize));
    for (std::size_t i = 0; i < image.bytes.size(); ++i) {
        const auto k = static_cast<int>(i) - 1;
        if (i < 2)
            image.bytes[i] = static_cast<std::uint8_t>(layout.number >> (8 * i));
        else if ((layout.flags & 0x20) != 0 || k > PuzzleCount)
            image.bytes[i] = layout.fill;
        else
            image.bytes[i] = FreshBest(k);
    }
    return image;
}

[[noreturn]] void Report(const std::string& fault) {
    std::fprintf(stderr, "vorlo fuzz: %s\n", fault.c_str());
    std::abort();
}

// Presses the fewest cells that clear the board, when any do.
void Solve(const Game& game, PlayOracle& oracle) {
    const auto solution = Solution(Position(game.State()));
    if (!solution)
        return;
    for (CellNumber n : *solution)
        if (const std::string fault = oracle.Run(Command::Press, n); !fault.empty())
            Report(fault);
}

// A command byte: below 128 a press on cell byte mod 25 + 1, below 176 the
// presses that clear the board, 255 once per input 1000 presses that reach
// the step limit, else one of the menu commands; Go to takes the next word
// of the input, mod 2000, for its number.
void PlayCommand(std::uint8_t byte, InputReader& input, const Game& game, PlayOracle& oracle,
                 bool& ground) {
    static constexpr Command menu[] = {Command::FileRestart,
                                       Command::FileNext,
                                       Command::FilePrevious,
                                       Command::RandomRestart,
                                       Command::ProblemDoubleClick,
                                       Command::Level5,
                                       Command::Level10,
                                       Command::Level20,
                                       Command::Level50,
                                       Command::About,
                                       Command::Undo,
                                       Command::Redo,
                                       Command::Hint,
                                       Command::GoTo};
    std::string fault;
    if (byte < 128) {
        fault = oracle.Run(Command::Press, static_cast<CellNumber>(byte % 25 + 1));
    } else if (byte < 176) {
        Solve(game, oracle);
    } else if (byte < 255) {
        const Command command = menu[(byte - 176u) % std::size(menu)];
        fault = oracle.Run(command, command == Command::GoTo ? input.Word() % PuzzleCount + 1 : 0);
    } else if (!ground) {
        ground = true;
        for (int i = 0; i < StepLimit && fault.empty(); ++i)
            fault = oracle.Run(Command::Press, 13);
    }
    if (!fault.empty())
        Report(fault);
}

// One directory and its watch for the whole run: made once, refilled for
// every input.
struct Workspace {
    ScratchDir directory{"vorlo-fuzz"};
    DirectoryWatch watch{directory.Dir()};
};

Workspace& TheWorkspace() {
    static Workspace workspace;
    return workspace;
}

} // namespace
} // namespace vorlo::test

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace vorlo::test;
    InputReader input(data, size);
    Layout layout{};
    layout.flags = input.Byte();
    layout.libraryLength = input.Word();
    layout.progressLength = input.Word();
    layout.number = input.Word();
    layout.fill = input.Byte();
    layout.seed = input.Long();

    Workspace& workspace = TheWorkspace();
    const std::string& dir = workspace.directory.Dir();
    PlaceImage(dir + vorlo::PuzzleLibraryName, LibraryImage(layout));
    PlaceImage(dir + vorlo::ProgressFileName, ProgressImage(layout));
    // Each input starts with no wins file: the last one's must not carry over.
    PlaceImage(dir + vorlo::WinsFileName, {});
    QuietView view;
    const auto folder = [&dir] { return dir; };
    vorlo::Game game(view, {folder, folder, [&layout] { return layout.seed; }});
    PlayOracle oracle(game, view, dir, workspace.watch);
    if (const std::string fault = oracle.Start(); !fault.empty())
        Report(fault);
    bool ground = false;
    while (!input.Empty())
        PlayCommand(input.Byte(), input, game, oracle, ground);
    return 0;
}
