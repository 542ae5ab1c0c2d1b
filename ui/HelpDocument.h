#pragma once

// The structure a help document may have before the text browser lays it
// out. The browser's layout is no longer bounded by the document's size once
// it meets tables, sizes, styles or deep nesting: a table of a few dozen
// bytes with a huge cell padding never finishes, and each level of nested
// tables doubles the time. So only the few elements the help needs pass,
// each where it belongs and closed, with nothing but anchor names and links
// within the document as attributes:
//
//   html, head, title, meta charset, body; h1 to h6, p, ul, ol, li; b, i;
//   a with name and href="#anchor"; comments, <!DOCTYPE html> and entities.
//
// Within that structure, what still grows faster than the text is bounded
// here too: the layout time grows with the square of a word's length (a line
// it cannot break), of a list's items and of the nesting depth.

#include <QString>
#include <QStringView>
#include <optional>

namespace vorlo {

// Without these limits a document of 64 KiB took, to show: one word 0.5 s
// (1.2 s as a heading), one word of letters of both directions 3 s, a list of
// 6500 items 0.5 s, lists nested 3000 deep 0.5 s. Within them, the worst
// document of 64 KiB found takes 0.55 to 0.85 s (0.3 s once the fonts are
// known): one paragraph of 50-character words of characters drawn from all
// of Unicode, so that fonts are looked up for many scripts; 100-character
// words of both directions take 0.35 s, the shipped help 20 ms.
inline constexpr int HelpDepthLimit = 16;     // elements within elements, html included
inline constexpr int HelpListItemLimit = 100; // items of one list
inline constexpr int HelpWordLimit = 100;     // characters between two spaces

// Why the text browser must not be given the document, as the rest of a
// sentence that begins with the document's name ("uses <table> on line 3");
// nothing where it may be shown.
std::optional<QString> HelpDocumentProblem(QStringView html);

} // namespace vorlo
