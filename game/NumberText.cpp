#include "game/NumberText.h"

#include <array>
#include <charconv>
#include <cstdlib>

namespace vorlo {

void AppendPaddedNumber(std::string& text, int value, int width) {
    std::array<char, 24> digits{};
    const long long magnitude = std::llabs(static_cast<long long>(value));
    const auto end = std::to_chars(digits.data(), digits.data() + digits.size(), magnitude).ptr;
    const int count = static_cast<int>(end - digits.data());
    if (value < 0)
        text += '-';
    if (count < width)
        text.append(static_cast<std::size_t>(width - count), '0');
    text.append(digits.data(), end);
}

std::string PaddedNumber(int value, int width) {
    std::string text;
    AppendPaddedNumber(text, value, width);
    return text;
}

} // namespace vorlo
