#pragma once

// WalkHistory: the boards after each accepted press of the walk being built,
// WalkHistory[1] first. The empty board a walk starts from is not an entry.
//
// The walk test asks whether a new board is one of the entries. Beside the
// list a table of 8192 marks holds, at a 13-bit hash of every entry, the
// stamp of the current walk; only a board whose slot carries that stamp needs
// a scan of the list. With at most 255 entries that happens to under 3% of
// the boards not in the walk, so the test costs expected O(1) instead of a
// scan for every press, and emptying the history is a new stamp.

#include "model/Board.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <cstdint>

namespace vorlo {

class WalkHistory {
public:
    static constexpr int Room = 255;

    void Clear() {
        size_ = 0;
        if (++stamp_ == 0) {
            marks_.fill(0);
            stamp_ = 1;
        }
    }

    // Whether b equals one of the entries.
    bool Contains(BoardBits b) const {
        if (marks_[Hash(b)] != stamp_)
            return false;
        return std::find(entries_.data(), entries_.data() + size_, b) != entries_.data() + size_;
    }

    // WalkHistory[j] = b for the next entry, j = Size() + 1. The walk keeps
    // count of j itself, which keeps the count out of the press loop's chain
    // of dependencies.
    void Store(int j, BoardBits b) {
        assert(j == size_ + 1 && j <= Room);
        marks_[Hash(b)] = stamp_;
        entries_[j - 1] = b;
        size_ = j;
    }

    // Appends b unless an entry equals it already; says whether it did.
    bool TryPush(BoardBits b) {
        if (Contains(b))
            return false;
        Store(size_ + 1, b);
        return true;
    }

    int Size() const { return size_; }

    // Entry j, 1 <= j <= Size().
    BoardBits operator[](int j) const { return entries_[j - 1]; }

private:
    static constexpr int HashBits = 13;

    // The high bits of the product mix every cell of the board. A plain
    // store of a stamp, unlike setting a bit in a shared word, leaves the
    // next press's lookup free of the last press's write.
    static std::uint32_t Hash(BoardBits b) { return (b * 0x9E3779B1u) >> (32 - HashBits); }

    std::array<BoardBits, Room> entries_{};
    std::array<std::uint16_t, 1 << HashBits> marks_{};
    std::uint16_t stamp_ = 1;
    int size_ = 0;
};

} // namespace vorlo
