#include "tools/generator/ImageIndex.h"

#include "tools/generator/SymmetryImages.h"

#include <algorithm>
#include <bit>
#include <cassert>

namespace vorlo {

namespace {

// At most half the slots in use keeps the probe runs short.
std::size_t SlotCountFor(int puzzleCount) {
    return std::bit_ceil(2 * static_cast<std::size_t>(std::max(puzzleCount, 1)));
}

BoardBits Canonical(BoardBits b) {
    const BoardImages images = SymmetryImages(b);
    return *std::min_element(images.begin(), images.end());
}

} // namespace

ImageIndex::ImageIndex(int puzzleCount)
    : slots_(SlotCountFor(puzzleCount)), slotBits_(std::countr_zero(slots_.size())) {
    puzzles_.reserve(static_cast<std::size_t>(std::max(puzzleCount, 0)));
}

// The slot holding canonical, or the free slot where it belongs.
std::size_t ImageIndex::Find(BoardBits canonical) const {
    const std::size_t mask = slots_.size() - 1;
    // The high bits of the product mix every cell; the low bits would not.
    std::size_t i = (std::uint64_t{canonical} * 0x9E3779B97F4A7C15u) >> (64 - slotBits_);
    while (slots_[i].first != None && slots_[i].canonical != canonical)
        i = (i + 1) & mask;
    return i;
}

void ImageIndex::Add(BoardBits puzzle) {
    assert(2 * (puzzles_.size() + 1) <= slots_.size());
    puzzles_.push_back(Puzzle{puzzle & AllLit, None});
    const auto added = static_cast<std::uint32_t>(puzzles_.size());
    const BoardBits canonical = Canonical(puzzle);
    Slot& slot = slots_[Find(canonical)];
    if (slot.first == None) {
        slot = Slot{canonical, added};
        return;
    }
    std::uint32_t last = slot.first;
    while (puzzles_[last - 1].next != None)
        last = puzzles_[last - 1].next;
    puzzles_[last - 1].next = added;
}

std::string ImageIndex::MatchDigits(BoardBits b) const {
    std::string digits;
    for (std::uint32_t p = slots_[Find(Canonical(b))].first; p != None; p = puzzles_[p - 1].next) {
        const BoardImages images = SymmetryImages(puzzles_[p - 1].board);
        for (int s = 0; s < SymmetryCount; ++s)
            if (images[s] == b)
                digits.push_back(static_cast<char>('0' + s));
    }
    return digits;
}

} // namespace vorlo
