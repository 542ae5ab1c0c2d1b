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

// Writes the report to a stdio stream with the stream's own buffering. A
// failed write is remembered rather than thrown, so the run goes on to its
// end; Finish reports the first failure.
class FileReport : public Report {
public:
    FileReport(std::FILE* stream, std::string name);

    void Write(std::string_view text) override;

    // Flushes the stream; throws std::system_error "cannot write <name>" if
    // this or any earlier write failed.
    void Finish();

private:
    std::FILE* stream_;
    std::string name_;
    int error_ = 0;
};

// The line of puzzle k: k right-aligned in 5 characters, its board in 12,
// then CR LF (the marks go before it).
std::string PuzzleLine(int k, BoardBits board);

} // namespace vorlo
