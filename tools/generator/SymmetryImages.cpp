#include "tools/generator/SymmetryImages.h"

namespace vorlo {

namespace {

// Every image is built from three moves of whole groups of cells: a cell in
// row r, column c sits at bit 24 - 5r - c, so turning the board upside down
// moves row r by 10r - 20 bits, mirroring it moves column c by 2c - 4 bits,
// and reflecting it in the diagonal through cells 1 and 25 moves the cells
// with r - c = e by 4e bits.
using GroupMasks = std::array<BoardBits, 2 * BoardSide - 1>;

template <class InGroup>
constexpr GroupMasks MakeGroupMasks(InGroup inGroup) {
    GroupMasks masks{};
    for (int n = 1; n <= CellCount; ++n) {
        const auto cell = static_cast<CellNumber>(n);
        masks[inGroup(CellRow(cell), CellColumn(cell))] |= CellBit(cell);
    }
    return masks;
}

constexpr GroupMasks RowMasks = MakeGroupMasks([](int r, int) { return r; });
constexpr GroupMasks ColumnMasks = MakeGroupMasks([](int, int c) { return c; });
constexpr GroupMasks DiagonalMasks =
    MakeGroupMasks([](int r, int c) { return r - c + BoardSide - 1; });

constexpr BoardBits Moved(BoardBits b, BoardBits mask, int bits) {
    return bits >= 0 ? (b & mask) << bits : (b & mask) >> -bits;
}

constexpr BoardBits UpsideDown(BoardBits b) {
    BoardBits image = 0;
    for (int r = 0; r < BoardSide; ++r)
        image |= Moved(b, RowMasks[r], 10 * r - 20);
    return image;
}

constexpr BoardBits Mirrored(BoardBits b) {
    BoardBits image = 0;
    for (int c = 0; c < BoardSide; ++c)
        image |= Moved(b, ColumnMasks[c], 2 * c - 4);
    return image;
}

constexpr BoardBits Transposed(BoardBits b) {
    BoardBits image = 0;
    for (int e = 1 - BoardSide; e < BoardSide; ++e)
        image |= Moved(b, DiagonalMasks[e + BoardSide - 1], 4 * e);
    return image;
}

} // namespace

BoardImages SymmetryImages(BoardBits b) {
    b &= AllLit;
    const BoardBits t = Transposed(b);
    return {b,
            UpsideDown(Mirrored(b)),
            t,
            UpsideDown(b),
            UpsideDown(t),
            UpsideDown(Mirrored(t)),
            Mirrored(b),
            Mirrored(t)};
}

} // namespace vorlo
