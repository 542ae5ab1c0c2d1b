#pragma once

// The console report of a run: the banner, then for every puzzle the marks
// of its rejected presses and attempts followed by its line. The generator
// hands each piece to a Report as soon as it arises.

#include "model/Board.h"

#include <cstdio>
#include <string>
#include <string_view>

namespace vorlo {

inline constexpr char Banner[] = "VORLOMAKE ver 2.0 by Mira Okonkwo-Hale\r\n";

class Report {
public:
    virtual ~Report() = default;
    virtual void Write(std::string_view text) = 0;
};

// Keeps the report in memory.
class StringReport : public Report {
public:
    void Write(std::string_view text) override { Text.append(text); }

    std::string Text;
};

// The report on a stdio stream. On a terminal every piece shows as soon as it
// is written; into a pipe or a file the whole report is buffered. A failed
// write never stops the run: the report keeps its first failure, writes
// nothing more, and Finish tells it.
class ConsoleReport : public Report {
public:
    // error: a failure known before the first write (a closed stream), or 0.
    explicit ConsoleReport(std::FILE* stream, int error = 0);

    void Write(std::string_view text) override;

    // Flushes what is buffered; returns the errno of the first failure, 0 if none.
    int Finish();

private:
    void Check(bool written);

    std::FILE* stream_;
    bool terminal_;
    int error_;
};

// The line of puzzle k: k right-aligned in 5 characters, its board in 12,
// then CR LF (the marks go before it).
std::string PuzzleLine(int k, BoardBits board);

} // namespace vorlo
