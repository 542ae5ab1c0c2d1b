#pragma once

// The generator step by step as its rules are stated, scans and all: the
// walk test compares the new board with every entry of the walk so far, and
// the uniqueness test compares it with every image of every earlier puzzle.
// Slow, and obviously right; the fast generator must agree with it byte for
// byte.

#include "tools/generator/Generator.h"
#include "tools/generator/SymmetryImages.h"

#include <cstdint>
#include <string>

namespace vorlo::test {

// Images 0 to 7 cell by cell, from the row and column of each lit cell.
BoardImages LiteralSymmetryImages(BoardBits b);

struct LiteralRun {
    std::string Report;
    PuzzleSet Set;
};

LiteralRun RunLiteralGenerator(std::uint32_t seed, int rejectedPressLimit = RejectedPressLimit);

} // namespace vorlo::test
