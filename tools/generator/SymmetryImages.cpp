#include "tools/generator/SymmetryImages.h"

namespace vorlo {

CellNumber SymmetryCell(int s, CellNumber n) {
    const int r = CellRow(n);
    const int c = CellColumn(n);
    const int row[SymmetryCount] = {r, 4 - r, c, 4 - r, 4 - c, 4 - c, r, c};
    const int column[SymmetryCount] = {c, 4 - c, r, c, r, 4 - r, 4 - c, 4 - r};
    return static_cast<CellNumber>(BoardSide * row[s] + column[s] + 1);
}

BoardImages SymmetryImages(BoardBits b) {
    BoardImages images{};
    for (CellNumber n = 1; n <= CellCount; ++n)
        if (CellLit(b, n))
            for (int s = 0; s < SymmetryCount; ++s)
                images[s] |= CellBit(SymmetryCell(s, n));
    return images;
}

} // namespace vorlo
