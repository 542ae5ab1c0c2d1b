#pragma once

// vorlo.wins, the wins file: the state of every numbered puzzle (see
// PuzzleState.h), kept beside the player's progress file vorlo.usr, whose
// layout stays as it was for the versions before this file and for other
// copies. 2016 bytes; numbers are unsigned, least significant byte first:
//
//   offset  size  content
//   0       8     "VORLOWIN" in ASCII: what the file is
//   8       2     the version of this layout, 1
//   10      2     the number of puzzles, 2000
//   12      2000  the state of puzzle k at byte 11 + k: 0 not solved,
//                 1 solved, 2 perfect
//   2012    4     the CRC-32 of bytes 0 to 2011 (the checksum of zlib, gzip
//                 and PNG), so that damage is seen
//
// Anything else at the name (another size, magic, version or count, a
// checksum that does not match, a state above 2, no regular file, a symbolic
// link, which is never followed) is damaged, and the caller rebuilds the
// states from the progress file; so does a missing file. Reading never
// fails: it says which of these it found.
//
// The file is replaced whole on every write (base/ReplaceFile.h): a kill or
// a crash at any moment leaves the old file or the new one.

#include "model/PuzzleState.h"

#include <cstdint>
#include <span>
#include <string>

namespace vorlo {

inline constexpr char WinsFileName[] = "vorlo.wins";
inline constexpr char WinsMagic[] = "VORLOWIN";
inline constexpr std::uint16_t WinsVersion = 1;
inline constexpr int WinsHeaderSize = 12;
inline constexpr int WinsFileSize = WinsHeaderSize + PuzzleCount + 4;

// What stood at the wins file's name.
struct WinsFound {
    enum class Kind { Missing, Whole, Damaged };

    Kind kind = Kind::Missing;
    PuzzleStates states{}; // the file's where Whole, else all NotSolved
    std::string damage;    // where Damaged, what is wrong: "fails its checksum"
};

// Reads dir's wins file (dir ends with its separator).
WinsFound ReadWinsFile(const std::string& dir);

// Replaces dir's wins file by one of states; throws EInOutError with the
// file's path where a step fails, after which the old file stays as it was.
void WriteWinsFile(const std::string& dir, const PuzzleStates& states);

// The CRC-32 of bytes, as zlib's crc32() gives it; written by hand, since the
// standard library has none and it would be the only reason to link zlib.
std::uint32_t Crc32(std::span<const std::uint8_t> bytes);

} // namespace vorlo
