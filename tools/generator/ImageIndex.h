#pragma once

// The uniqueness test in expected O(1). A board equals an image of a puzzle
// only if both have the same canonical form, the least of their eight images.
// So a hash map from the canonical form of every accepted puzzle to the list
// of those puzzles, in the order they were added, yields exactly the puzzles
// that a scan over all earlier puzzles would find matching, in the scan's
// order; the digits are then read off the images of just those puzzles.

#include "model/Board.h"

#include <cstdint>
#include <string>
#include <vector>

namespace vorlo {

class ImageIndex {
public:
    // Room for puzzleCount puzzles.
    explicit ImageIndex(int puzzleCount);

    // Adds a puzzle that was accepted.
    void Add(BoardBits puzzle);

    // The digits that the scan writes for board b: s for every image s equal
    // to b, over every added puzzle in order. Empty when none matches.
    std::string MatchDigits(BoardBits b) const;

private:
    static constexpr std::uint32_t None = 0;

    struct Slot {
        BoardBits canonical = 0;
        std::uint32_t first = None; // 1 + index into puzzles_; None marks a free slot
    };
    struct Puzzle {
        BoardBits board = 0;
        std::uint32_t next = None;
    };

    std::size_t Find(BoardBits canonical) const;

    std::vector<Slot> slots_;
    std::vector<Puzzle> puzzles_;
    int slotBits_;
};

} // namespace vorlo
