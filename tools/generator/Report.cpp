#include "tools/generator/Report.h"

#include <cassert>
#include <cerrno>
#include <system_error>
#include <utility>

namespace vorlo {

namespace {

// 10^w for the widths 0 to 10 that a 32-bit number can need.
constexpr std::array<std::uint64_t, 11> PowersOfTen = [] {
    std::array<std::uint64_t, 11> powers{1};
    for (std::size_t w = 1; w < powers.size(); ++w)
        powers[w] = 10 * powers[w - 1];
    return powers;
}();

// "00", "01", ... "99" one after the other: two digits per division.
constexpr std::array<char, 200> DigitPairs = [] {
    std::array<char, 200> pairs{};
    for (std::size_t i = 0; i < 100; ++i) {
        pairs[2 * i] = static_cast<char>('0' + i / 10);
        pairs[2 * i + 1] = static_cast<char>('0' + i % 10);
    }
    return pairs;
}();

} // namespace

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
    text_.fill(' ');
    AppendRightAligned(static_cast<std::uint32_t>(k), 5);
    AppendRightAligned(board, 12);
    text_[size_++] = '\r';
    text_[size_++] = '\n';
}

// The digits go in from the right end of the field, over the spaces that
// the text starts with; a number too wide for its field widens it.
void PuzzleLine::AppendRightAligned(std::uint32_t value, std::size_t width) {
    assert(width >= 1);
    while (width + 1 < PowersOfTen.size() && value >= PowersOfTen[width])
        ++width;
    size_ += width;
    char* digit = text_.data() + size_;
    for (; value >= 100; value /= 100) {
        const std::size_t pair = 2 * (value % 100);
        *--digit = DigitPairs[pair + 1];
        *--digit = DigitPairs[pair];
    }
    if (value >= 10) {
        *--digit = DigitPairs[2 * value + 1];
        *--digit = DigitPairs[2 * value];
    } else {
        *--digit = static_cast<char>('0' + value);
    }
}

} // namespace vorlo
