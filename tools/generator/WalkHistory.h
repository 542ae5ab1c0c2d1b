#pragma once

// WalkHistory: the boards after each accepted press of the walk being built,
// WalkHistory[1] first. The empty board a walk starts from is not an entry.
//
// The walk test asks whether a new board is one of the entries. Beside the
// list a table of 16384 one-byte marks holds, at a 14-bit hash of every
// entry, the stamp of the current walk; only a board whose slot carries that
// stamp needs a scan of the list. With at most 255 entries that happens to
// under 1.6% of the boards not in the walk, so the test costs expected O(1)
// instead of a scan for every press. Emptying the history is a new stamp,
// and only every 255th one wipes the table. At 16 KiB it stays in the
// processor's first-level cache.

#include "model/Board.h"

#include <array>
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <span>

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
        return marks_[Hash(b)] == stamp_ && Listed(b, entries_.data(), entries_.data() + size_);
    }

    // Appends b unless an entry equals it already; says whether it did.
    bool TryPush(BoardBits b) {
        if (Contains(b))
            return false;
        Store(b);
        return true;
    }

    // Presses the cells in turn on board, appending each new board, until
    // all are pressed or a press gives a board that is an entry already; that
    // press is undone. Returns the number of presses made, all but the
    // rejected one. There must be room for every press.
    std::size_t Press(BoardBits& board, std::span<const CellNumber> cells) {
        assert(size_ + cells.size() <= Room);
        // Copies in registers: a store to the arrays could alias a member.
        const std::uint8_t stamp = stamp_;
        BoardBits* const first = entries_.data();
        BoardBits* const next = first + size_;
        BoardBits current = board;
        std::size_t made = 0;
        for (; made < cells.size(); ++made) {
            const BoardBits pressed = current ^ PressMask(cells[made]);
            const std::uint32_t slot = Hash(pressed);
            if (marks_[slot] == stamp && Listed(pressed, first, next + made))
                break;
            marks_[slot] = stamp;
            next[made] = pressed;
            current = pressed;
        }
        size_ += static_cast<int>(made);
        board = current;
        return made;
    }

    int Size() const { return size_; }

    // Entry j, 1 <= j <= Size().
    BoardBits operator[](int j) const { return entries_[j - 1]; }

private:
    static constexpr int HashBits = 14;

    // The high bits of the product mix every cell of the board. A plain
    // store of a stamp, unlike setting a bit in a shared word, leaves the
    // next press's lookup free of the last press's write.
    static std::uint32_t Hash(BoardBits b) { return (b * 0x9E3779B1u) >> (32 - HashBits); }

    // The scan behind a marked slot. It is rare, and kept out of line so that
    // the press loop carries nothing for it.
    static bool Listed(BoardBits b, const BoardBits* first, const BoardBits* last);

    void Store(BoardBits b) {
        assert(size_ < Room);
        marks_[Hash(b)] = stamp_;
        entries_[size_++] = b;
    }

    std::array<BoardBits, Room> entries_{};
    std::array<std::uint8_t, 1 << HashBits> marks_{};
    std::uint8_t stamp_ = 1;
    int size_ = 0;
};

} // namespace vorlo
