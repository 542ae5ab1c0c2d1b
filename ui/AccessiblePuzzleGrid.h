#pragma once

// The map's grid for assistive technology: a list with one item per puzzle,
// named as TileName says, focused where the grid's focus is, pressed to go
// there. An item is made only when a client first asks for it, and kept
// while the grid lives: most clients ask for a few, and 2000 made up front
// would cost the opening of the map more than all the rest of it.

namespace vorlo {

class PuzzleGrid;

void InstallAccessiblePuzzleGrid();
// Each tells the clients, where one listens.
void TellAccessibleTileFocused(PuzzleGrid& grid, int number);
void TellAccessibleTileRenamed(PuzzleGrid& grid, int number);

} // namespace vorlo
