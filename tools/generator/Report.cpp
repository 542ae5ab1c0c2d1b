#include "tools/generator/Report.h"

#include <cerrno>
#include <system_error>
#include <utility>

namespace vorlo {

FileReport::FileReport(std::FILE* stream, std::string name)
    : stream_(stream), name_(std::move(name)) {}

void FileReport::Write(std::string_view text) {
    if (std::fwrite(text.data(), 1, text.size(), stream_) != text.size() && error_ == 0)
        error_ = errno != 0 ? errno : EIO;
}

void FileReport::Finish() {
    if (std::fflush(stream_) != 0 && error_ == 0)
        error_ = errno != 0 ? errno : EIO;
    if (error_ != 0)
        throw std::system_error(error_, std::generic_category(), "cannot write " + name_);
}

std::string PuzzleLine(int k, BoardBits board) {
    char line[32];
    const int size = std::snprintf(line, sizeof line, "%5d%12u\r\n", k, board);
    return std::string(line, static_cast<std::size_t>(size));
}

} // namespace vorlo
