#pragma once

// The two data files and the game's operations on them.
//
// vorlo.dat, the puzzle library: 2000 records of 4 bytes, record k - 1 at
// byte 4 (k - 1) holding the BoardBits of puzzle k, least significant byte
// first. 8000 bytes, no header.
//
// vorlo.usr, the progress file: byte 0 and byte 1 are the number of the
// current puzzle, low byte first; byte k + 1 is the best-steps count of
// puzzle k (1 <= k <= 2000). 2002 bytes, no header.
//
// Each operation opens its file in the given data directory (which ends with
// its separator), does its steps in a fixed order and closes it again; no file
// stays open between operations, and none is ever created, truncated, grown
// or renamed here: a write that would reach past the end of a file fails with
// code 100 and stores nothing. The library is opened read-only, the progress
// file for reading and writing. Any failed step throws EInOutError with its
// code.

#include "model/Board.h"
#include "model/InOutError.h"

#include <array>
#include <cstdint>
#include <string>

namespace vorlo {

inline constexpr int PuzzleCount = 2000;
inline constexpr char PuzzleLibraryName[] = "vorlo.dat";
inline constexpr char ProgressFileName[] = "vorlo.usr";
inline constexpr int PuzzleLibrarySize = 4 * PuzzleCount;
inline constexpr int ProgressFileSize = 2 + PuzzleCount;

// The number of presses that made puzzle k of a library from vorlomake: 5 to
// 204, starting again every 200 puzzles.
constexpr std::uint8_t WalkLengthOf(int k) {
    return static_cast<std::uint8_t>((k - 1) % 200 + 5);
}

// The best-steps byte that a fresh progress file holds for puzzle k: its walk
// length rounded down to a multiple of 5, plus 5, so always 1 to 5 above the
// presses that made it. 10 for puzzles 1 to 5, 15 for 6 to 10, ... 205 for
// 196 to 200, and the same again for every 200 puzzles after.
constexpr std::uint8_t FreshBestSteps(int k) {
    return static_cast<std::uint8_t>(WalkLengthOf(k) / 5 * 5 + 5);
}

// The start position of puzzle k. A number past the last puzzle reads beyond
// the end of the library (code 100), also from a file that is longer.
BoardBits ReadPuzzle(const std::string& dataDir, std::int16_t k);

// Writes k as the current puzzle number (bytes 0 and 1, both or neither), then
// returns the best-steps byte of puzzle k. A number written before a failing
// step stays written.
std::uint8_t SaveNumberAndReadBest(const std::string& dataDir, std::int16_t k);

// What a record attempt found and left: the best-steps byte of the puzzle now
// on disk, and whether it is the count just stored.
struct BestOnDisk {
    std::uint8_t best;
    bool improved;

    bool operator==(const BestOnDisk&) const = default;
};

// Stores the low byte of steps as the best-steps byte of puzzle k where it is
// below the byte on disk, read under a lock on that byte within the same
// operation: a record only ever goes down, whatever another copy of the game
// wrote meanwhile or an earlier failed close left there.
BestOnDisk WriteBestSteps(const std::string& dataDir, std::int16_t k, std::uint16_t steps);

// Every puzzle of the library, indexed by number from 1 (entry 0 unused), and
// every best-steps byte of the progress file, read whole in one step each
// for the map of all puzzles. A file shorter than its layout fails with
// code 100; bytes past its layout are not read.
using LibraryBoards = std::array<BoardBits, PuzzleCount + 1>;
using AllBestSteps = std::array<std::uint8_t, PuzzleCount + 1>;
LibraryBoards ReadLibrary(const std::string& dataDir);
AllBestSteps ReadAllBestSteps(const std::string& dataDir);

// Reads the current puzzle number into currentNumber in the file's own order:
// currentNumber takes byte 0 as soon as it is read, then byte 1 is added as the
// high byte. A progress file of one byte thus leaves that byte in
// currentNumber before the second read fails; a failed first read leaves
// currentNumber as it was.
void ReadCurrentNumber(const std::string& dataDir, std::int16_t& currentNumber);

} // namespace vorlo
