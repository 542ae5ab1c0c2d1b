#pragma once

// The 5 x 5 board and the press rule shared by the game and the generator.
//
// Cells are numbered 1 to 25 row by row from the top-left corner. A whole
// position is one 32-bit word, BoardBits: cell n is bit 25 - n (cell 1 is
// bit 24, cell 25 bit 0), a set bit is a lit cell, and bits 25 to 31 are
// never set by anything here. Written in base 2 from bit 24 down, the word
// lists the cells in reading order.

#include <array>
#include <cstddef>
#include <cstdint>

namespace vorlo {

using BoardBits = std::uint32_t;
using CellNumber = std::uint8_t;

inline constexpr int CellCount = 25;
inline constexpr int BoardSide = 5;
inline constexpr BoardBits AllLit = (BoardBits{1} << CellCount) - 1;

constexpr int CellRow(CellNumber n) {
    return (n - 1) / BoardSide;
}
constexpr int CellColumn(CellNumber n) {
    return (n - 1) % BoardSide;
}

constexpr BoardBits CellBit(CellNumber n) {
    return BoardBits{1} << (CellCount - n);
}

// Only bits 24 to 0 are cells; upper bits of a stored word are ignored.
constexpr bool CellLit(BoardBits b, CellNumber n) {
    return (b & CellBit(n)) != 0;
}
constexpr bool IsSolved(BoardBits b) {
    return (b & AllLit) == 0;
}

// The cells a press on n flips, always in the order above, left, n, right,
// below: the game flips them one by one in this order.
class PressCells {
public:
    constexpr const CellNumber* begin() const { return cells_.data(); }
    constexpr const CellNumber* end() const { return cells_.data() + count_; }
    constexpr std::size_t size() const { return count_; }
    constexpr CellNumber operator[](std::size_t i) const { return cells_[i]; }

    constexpr void push_back(CellNumber n) { cells_[count_++] = n; }

private:
    std::array<CellNumber, 5> cells_{};
    std::uint8_t count_ = 0;
};

// Last and first cells of consecutive rows (5 and 6, ...) are never
// neighbours although their numbers are consecutive.
constexpr PressCells PressPattern(CellNumber n) {
    PressCells cells;
    if (n >= 6)
        cells.push_back(n - 5);
    if (n % 5 != 1)
        cells.push_back(n - 1);
    cells.push_back(n);
    if (n % 5 != 0)
        cells.push_back(n + 1);
    if (n <= 20)
        cells.push_back(n + 5);
    return cells;
}

namespace detail {
constexpr std::array<BoardBits, CellCount + 1> MakePressMasks() {
    std::array<BoardBits, CellCount + 1> masks{};
    for (int n = 1; n <= CellCount; ++n)
        for (CellNumber m : PressPattern(static_cast<CellNumber>(n)))
            masks[n] |= CellBit(m);
    return masks;
}
inline constexpr std::array<BoardBits, CellCount + 1> PressMasks = MakePressMasks();
} // namespace detail

// A press on cell n turns the word b into b ^ PressMask(n).
constexpr BoardBits PressMask(CellNumber n) {
    return detail::PressMasks[n];
}

} // namespace vorlo
