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
    : slots_(SlotCountFor(puzzleCount)), slotBits_(std::countr_zero(slots_.size())) {}

std::string ImageIndex::Admit(BoardBits b) {
    b &= AllLit;
    const BoardBits key = Canonical(b) | InUse;
    const std::size_t mask = slots_.size() - 1;
    // The high bits of the product mix every cell; the low bits would not.
    std::size_t i = (std::uint64_t{key} * 0x9E3779B97F4A7C15u) >> (64 - slotBits_);
    while (slots_[i].key != 0 && slots_[i].key != key)
        i = (i + 1) & mask;
    std::string digits;
    if (slots_[i].key == 0) {
        slots_[i] = Slot{key, b};
        ++added_;
        assert(2 * added_ <= slots_.size());
        return digits;
    }
    const BoardImages images = SymmetryImages(slots_[i].puzzle);
    for (int s = 0; s < SymmetryCount; ++s)
        if (images[s] == b)
            digits.push_back(static_cast<char>('0' + s));
    return digits;
}

} // namespace vorlo
