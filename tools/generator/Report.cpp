#include "tools/generator/Report.h"

#include <cerrno>
#include <unistd.h>

namespace vorlo {

namespace {

// Room for a whole report, marks and all, so that it takes one write.
char WholeReport[64 * 1024];

} // namespace

ConsoleReport::ConsoleReport(std::FILE* stream, int error)
    : stream_(stream), terminal_(::isatty(::fileno(stream)) != 0), error_(error) {
    if (!terminal_)
        std::setvbuf(stream_, WholeReport, _IOFBF, sizeof WholeReport);
}

void ConsoleReport::Write(std::string_view text) {
    if (error_ == 0)
        Check(std::fwrite(text.data(), 1, text.size(), stream_) == text.size() &&
              (!terminal_ || std::fflush(stream_) == 0));
}

int ConsoleReport::Finish() {
    if (error_ == 0)
        Check(std::fflush(stream_) == 0);
    return error_;
}

void ConsoleReport::Check(bool written) {
    if (!written)
        error_ = errno != 0 ? errno : EIO;
}

std::string PuzzleLine(int k, BoardBits board) {
    char line[32];
    const int size = std::snprintf(line, sizeof line, "%5d%12u\r\n", k, board);
    return std::string(line, static_cast<std::size_t>(size));
}

} // namespace vorlo
