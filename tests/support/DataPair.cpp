#include "tests/support/DataPair.h"

#include "model/PuzzleFiles.h"

namespace vorlo::test {

std::uint8_t FreshBest(int k) {
    const int presses = (k - 1) % 200 + 5;
    return static_cast<std::uint8_t>(presses + 5 - presses % 5);
}

Bytes FreshProgress(std::int16_t number) {
    Bytes progress(ProgressFileSize);
    SetNumber(progress, number);
    for (int k = 1; k <= PuzzleCount; ++k)
        progress[k + 1] = FreshBest(k);
    return progress;
}

void SetNumber(Bytes& progress, std::int16_t number) {
    const auto pattern = static_cast<std::uint16_t>(number);
    progress.at(0) = static_cast<std::uint8_t>(pattern & 0xFF);
    progress.at(1) = static_cast<std::uint8_t>(pattern >> 8);
}

Bytes LibraryOf(const std::function<BoardBits(int k)>& puzzle, int count) {
    Bytes library;
    for (int k = 1; k <= count; ++k) {
        const BoardBits word = puzzle(k);
        for (int shift = 0; shift < 32; shift += 8)
            library.push_back(static_cast<std::uint8_t>(word >> shift));
    }
    return library;
}

BoardBits OnePressPuzzle(int k) {
    return PressMask(static_cast<CellNumber>((k - 1) % CellCount + 1));
}

DataFiles::DataFiles(std::int16_t number, const std::function<BoardBits(int k)>& puzzle)
    : ScratchDir("vorlo-data") {
    Write(PuzzleLibraryName, LibraryOf(puzzle));
    Write(ProgressFileName, FreshProgress(number));
}

StartUpSources SourcesFor(const ScratchDir& dir, std::uint32_t seed) {
    const auto folder = [path = dir.Dir()] { return path; };
    return {folder, folder, [seed] { return seed; }};
}

} // namespace vorlo::test
