#pragma once

// WritePuzzleSet: the library and a fresh progress file for a finished set,
// in the byte layout of model/PuzzleFiles.h.
//
// Both files are replaced together or not at all. Each is written in full
// under a temporary name beside its final one, synced and closed, every step
// checked (both are written before either is synced, so that their writes to
// the disk overlap); only when both are complete are they renamed over the
// old names, vorlo.dat first. Should the rename of vorlo.usr fail, the old
// vorlo.dat is put back from a hard link made before the renames (or the new
// one removed when there was none), so the directory holds the old pair again.

#include "model/PuzzleFiles.h"
#include "tools/generator/Generator.h"

#include <array>
#include <cstdint>
#include <string>

namespace vorlo {

// The steps to beat on a fresh progress file: the walk length rounded down to
// a multiple of 5, plus 5, so always 1 to 5 more than the presses that made it.
constexpr std::uint8_t InitialBestSteps(std::uint8_t walkLength) {
    return static_cast<std::uint8_t>(walkLength / 5 * 5 + 5);
}

// PuzzleTable[1] to PuzzleTable[PuzzleCount], 4 bytes each, least significant first.
std::array<std::uint8_t, PuzzleLibrarySize> LibraryBytes(const PuzzleSet& set);

// Current puzzle 1 (bytes 1, 0), then InitialBestSteps of every puzzle in order.
std::array<std::uint8_t, ProgressFileSize> ProgressBytes(const PuzzleSet& set);

// Writes vorlo.dat and vorlo.usr into dir. On failure throws std::system_error
// whose text names the file and the step ("cannot write vorlo.dat"), after
// removing every temporary file and leaving the old pair as it was. The
// directory is a plain string: std::filesystem would link its locale
// machinery into vorlomake, which then takes longer to start.
void WritePuzzleSet(const PuzzleSet& set, const std::string& dir);

} // namespace vorlo
