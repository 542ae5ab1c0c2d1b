#pragma once

// The uniqueness test in expected O(1). A board equals an image of a puzzle
// only if both have the same canonical form, the least of their eight images.
// A puzzle is only added when it equals no image of an earlier one, so no two
// added puzzles share a canonical form: a hash map from the canonical form
// to the one puzzle that has it finds the only earlier puzzle that a scan
// over all of them could match, and the digits are read off its images.

#include "model/Board.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace vorlo {

class ImageIndex {
public:
    // Room for puzzleCount puzzles.
    explicit ImageIndex(int puzzleCount);

    // The uniqueness test of board b: the digits that the scan over every
    // earlier puzzle writes, s for every image s equal to b. When there are
    // none, b is accepted and added as the latest puzzle.
    std::string Admit(BoardBits b);

private:
    // Set in the key of a slot in use; no board has bit 31.
    static constexpr BoardBits InUse = BoardBits{1} << 31;

    struct Slot {
        BoardBits key = 0; // canonical form | InUse
        BoardBits puzzle = 0;
    };

    std::vector<Slot> slots_;
    int slotBits_;
    std::size_t added_ = 0;
};

} // namespace vorlo
