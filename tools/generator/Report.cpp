#include "tools/generator/Report.h"

#include <cerrno>
#include <charconv>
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

PuzzleLine::PuzzleLine(int k, BoardBits board) {
    AppendRightAligned(static_cast<std::uint32_t>(k), 5);
    AppendRightAligned(board, 12);
    text_[size_++] = '\r';
    text_[size_++] = '\n';
}

void PuzzleLine::AppendRightAligned(std::uint32_t value, std::size_t width) {
    char digits[10];
    const char* end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    const auto length = static_cast<std::size_t>(end - digits);
    for (std::size_t i = length; i < width; ++i)
        text_[size_++] = ' ';
    for (const char* digit = digits; digit != end; ++digit)
        text_[size_++] = *digit;
}

} // namespace vorlo
