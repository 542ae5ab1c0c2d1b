#include "model/PuzzleFiles.h"

#include "model/RecordFile.h"

#include <algorithm>
#include <array>

namespace vorlo {

namespace {

constexpr int LibraryRecordSize = 4;
constexpr int ProgressRecordSize = 1;

using ProgressRecord = std::array<std::uint8_t, ProgressRecordSize>;

std::uint8_t ReadByte(RecordFile& file) {
    ProgressRecord record;
    file.Read(record);
    return record[0];
}

void WriteByte(RecordFile& file, std::uint8_t value) {
    file.Write(ProgressRecord{value});
}

// The first size bytes of the file at path, in one read.
template <std::size_t Size>
std::array<std::uint8_t, Size> FirstBytes(const std::string& path) {
    RecordFile file(path, OpenMode::ReadOnly, Size);
    std::array<std::uint8_t, Size> bytes;
    file.Read(bytes);
    file.Close();
    return bytes;
}

// The board of a library record, least significant byte first.
BoardBits BoardAt(const std::uint8_t* record) {
    return BoardBits{record[0]} | BoardBits{record[1]} << 8 | BoardBits{record[2]} << 16 |
           BoardBits{record[3]} << 24;
}

} // namespace

BoardBits ReadPuzzle(const std::string& dataDir, std::int16_t k) {
    RecordFile library(dataDir + PuzzleLibraryName, OpenMode::ReadOnly, LibraryRecordSize);
    library.Seek(k - 1);
    // The library ends after its last puzzle whatever the file's length: a
    // number past it must never become current, or its record would be
    // written outside the best-steps bytes of the progress file.
    if (k > PuzzleCount)
        throw EInOutError(InOutCode::PastTheEnd, library.Path());
    std::array<std::uint8_t, LibraryRecordSize> record;
    library.Read(record);
    library.Close();
    return BoardAt(record.data());
}

LibraryBoards ReadLibrary(const std::string& dataDir) {
    const auto bytes = FirstBytes<PuzzleLibrarySize>(dataDir + PuzzleLibraryName);
    LibraryBoards boards{};
    for (int k = 1; k <= PuzzleCount; ++k)
        boards[k] = BoardAt(&bytes[LibraryRecordSize * (k - 1)]);
    return boards;
}

AllBestSteps ReadAllBestSteps(const std::string& dataDir) {
    const auto bytes = FirstBytes<ProgressFileSize>(dataDir + ProgressFileName);
    AllBestSteps bests{};
    std::copy(bytes.begin() + 2, bytes.end(), bests.begin() + 1);
    return bests;
}

// The number goes in as its 16-bit pattern, low byte first, so that
// ReadCurrentNumber gives back exactly k, negative numbers included. Both
// bytes go in one write: a kill or a failure there leaves the old number or
// the new one, never half of each.
std::uint8_t SaveNumberAndReadBest(const std::string& dataDir, std::int16_t k) {
    RecordFile progress(dataDir + ProgressFileName, OpenMode::ReadWrite, ProgressRecordSize);
    const auto number = static_cast<std::uint16_t>(k);
    const std::array<std::uint8_t, 2> bytes{static_cast<std::uint8_t>(number & 0xFF),
                                            static_cast<std::uint8_t>(number >> 8)};
    progress.Write(bytes);
    progress.Seek(k + 1);
    const std::uint8_t best = ReadByte(progress);
    progress.Close();
    return best;
}

BestOnDisk WriteBestSteps(const std::string& dataDir, std::int16_t k, std::uint16_t steps) {
    RecordFile progress(dataDir + ProgressFileName, OpenMode::ReadWrite, ProgressRecordSize);
    progress.Seek(k + 1);
    progress.LockRecord();
    const std::uint8_t stored = ReadByte(progress);
    if (steps >= stored) {
        progress.Close();
        return {stored, false};
    }
    const auto best = static_cast<std::uint8_t>(steps);
    progress.Seek(k + 1);
    WriteByte(progress, best);
    progress.Close();
    return {best, true};
}

void ReadCurrentNumber(const std::string& dataDir, std::int16_t& currentNumber) {
    RecordFile progress(dataDir + ProgressFileName, OpenMode::ReadWrite, ProgressRecordSize);
    currentNumber = ReadByte(progress);
    const std::uint8_t high = ReadByte(progress);
    // currentNumber still holds b0 here, 0 to 255; C++20 converts the 16-bit
    // pattern to the signed number modulo 2^16, so a high byte of 128 or more
    // gives a negative number.
    currentNumber =
        static_cast<std::int16_t>(static_cast<std::uint16_t>(high * 256 + currentNumber));
    progress.Close();
}

} // namespace vorlo
