#pragma once

// The structure a help document may have before the text browser lays it
// out. Qt's parser reads it into a document that is never laid out, and the
// parsed document is judged: the browser's layout is no longer bounded by the
// document's size once it meets tables, pictures, sizes, styles or deep
// nesting (a table of a few dozen bytes with a huge cell padding never
// finishes, and each level of nested tables doubles the time). So only the
// formats that Qt gives the few elements the help needs pass:
//
//   headings h1 to h6, paragraphs, lists ul and ol within one another, bold,
//   italic, anchors, and links to anchors of the document.
//
// Within those, what still grows faster than the text is bounded too: the
// layout time grows with the square of a word's length (a line it cannot
// break), of a list's items and of the nesting depth.
//
// Qt's parser, quick on any help, is not bounded by the size either: its time
// grows with the square of the elements open at once, a table has rows times
// columns of cells however few tags make them, and every rule of a style
// sheet is matched against every element. So the elements are counted, and
// tables and style sheets refused, in the text before it is parsed at all.

#include <QString>
#include <QStringView>
#include <QVariant>
#include <optional>

namespace vorlo {

// Without these limits a document of 64 KiB took, to show: one word 0.5 s
// (1.2 s as a heading), one word of letters of both directions 3 s, a list of
// 6500 items 0.5 s, lists nested 3000 deep 0.5 s. Within them the slowest
// found (bench/help_bench) take 0.25 s, while the fonts are looked up for
// the many scripts of 50-character words drawn from all of Unicode, and 0.1 s
// for 100-letter words of both directions; the shipped help 20 ms, and 8 ms
// once its fonts are known.
inline constexpr int HelpListDepthLimit = 7;  // lists within lists
inline constexpr int HelpListItemLimit = 100; // items of one list
inline constexpr int HelpWordLimit = 100;     // characters between two spaces

// Counted before parsing. Without it and the refusal of tables and style
// sheets there, documents of 64 KiB or less took Qt's parser: 20000 elements
// left open 3.7 s, a table of 3000 by 3000 cells made of 24 kB 42 s and 9
// million blocks, 32 cells spanning all columns and rows 3.5 s, 4000 rules
// of a style sheet over 1000 paragraphs 1.9 s. Within it, at most 70 ms.
inline constexpr int HelpTagLimit = 2048; // "<", of which the shipped help has 242

// Why the text browser must not be given the document, as the rest of a
// sentence that begins with the document's name ("has a list of more than
// 100 items under the heading "Rules""); nothing where it may be shown.
std::optional<QString> HelpDocumentProblem(QStringView html);

// What the help gets for anything it names, a picture, a style sheet or
// another document: nothing, and a blank picture where a picture is asked
// for, for which Qt would open the named file itself.
QVariant UnloadedResource(int type);

} // namespace vorlo
