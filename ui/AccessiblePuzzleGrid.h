#pragma once

// The map's grid for assistive technology: a group of list items, one per
// puzzle, named as TileName says, focused where the grid's focus is, pressed
// to go there. An item is made only when a client first asks for it, and
// kept while the grid lives: most clients ask for a few, and 2000 made up
// front would cost the opening of the map more than all the rest of it.
//
// A group, not a list: Orca 43 counts a list's items, and looks for its
// focused item, by asking for each item in turn, at every move of the focus,
// which through 2000 items takes it up to two seconds a move. Qt 6.4 cannot
// offer the selection interface that spares it the search.

namespace vorlo {

class PuzzleGrid;

void InstallAccessiblePuzzleGrid();
// Each tells the clients, where one listens; a new name only where a client
// has been given the tile.
void TellAccessibleTileFocused(PuzzleGrid& grid, int number);
void TellAccessibleTileRenamed(PuzzleGrid& grid, int number);

} // namespace vorlo
