#pragma once

// WritePuzzleSet: the library and a fresh progress file for a finished set,
// in the byte layout of model/PuzzleFiles.h.
//
// Each file is written in full under a hidden temporary name beside its
// final one and synced, every step checked; only then are both renamed over
// the old names. A fresh progress file fits any library, so vorlo.usr goes
// first: every moment in between leaves a consistent pair (the old library
// with the new progress file), never the new library with old progress.
// Should vorlo.dat then fail, the old progress file is put back from a
// second name made for it beforehand; where it could get none (a file system
// without hard links), the fresh progress file stays beside the old library,
// still a pair the game can use. Last, the directory is synced so that the
// new names are on the disk too. A rename replaces a symbolic link at either
// name by the new file and leaves the link's target alone.

#include "model/PuzzleFiles.h"
#include "tools/generator/Generator.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <system_error>

namespace vorlo {

// PuzzleTable[1] to PuzzleTable[PuzzleCount], 4 bytes each, least significant first.
std::array<std::uint8_t, PuzzleLibrarySize> LibraryBytes(const PuzzleSet& set);

// A fresh progress file, the same for every set: current puzzle 1 (bytes 1,
// 0), then FreshBestSteps of every puzzle in order.
std::array<std::uint8_t, ProgressFileSize> ProgressBytes();

// The names this tool gives its temporaries: ".vorlo.dat.XXXXXX" and
// ".vorlo.usr.XXXXXX" with six letters or digits for the X's, and
// ".vorlo.usr.XXXXXX.old", a second name of the old progress file.
bool IsTemporaryName(std::string_view name);

// The one failure that comes after both renames: the new pair is in place,
// but the directory that names it could not be synced, so whether the new
// names are on the disk yet is not confirmed. vorlomake exits 2 for it, apart
// from the 1 of a failure that left the old pair.
class PairNotConfirmed : public std::system_error {
public:
    explicit PairNotConfirmed(int error);
};

// Writes vorlo.dat and vorlo.usr into dir, after removing the temporaries
// that killed runs left there. On failure before the pair is in, throws
// std::runtime_error (a std::system_error where one step failed) whose text
// names the file and the step ("cannot write vorlo.dat: ..."), after removing
// every temporary file and leaving the old pair as it was; only where the old
// progress file could not be put back does the text go on to say that
// vorlo.usr is fresh now. Once the pair is in, throws only PairNotConfirmed.
void WritePuzzleSet(const PuzzleSet& set, const std::string& dir);

} // namespace vorlo
