#pragma once

// One puzzle of the map as it is seen and as it is heard: its tile, drawn in
// device pixels, and the words for its figures.
//
// The three states differ by shape as well as by colour, so that they
// read in grey and under a dark theme alike: not solved is a hollow square
// in a tone between the theme's text and its background, solved a green
// square, perfect a gold square with a black disc in its middle.

#include "game/PuzzleMap.h"

#include <QRgb>
#include <QString>

class QPainter;
class QPalette;
class QRect;

namespace vorlo {

inline constexpr QRgb SolvedColour = 0xff4e9a06;
inline constexpr QRgb PerfectColour = 0xffedd400;
inline constexpr QRgb PerfectDisc = 0xff000000;

// tile in device pixels of a painter that takes device coordinates; line is
// the width of a line one logical pixel wide (DeviceLine).
void DrawTile(QPainter& painter, const QRect& tile, PuzzleState state, int line,
              const QPalette& palette);
// The hollow square's tone.
QRgb NotSolvedColour(const QPalette& palette);

// "No.0123 — best 9 — fewest 7".
QString FiguresText(int number, const PuzzleFigures& figures);
// "Puzzle 123, solved in 9, fewest 7", and ", current" for the current one.
// "Solved in" where the best is a count of the player's, a record that tells
// of a win; "best" where it is still the number to beat.
QString TileName(int number, const PuzzleFigures& figures, bool current);

} // namespace vorlo
