#include "tools/generator/RandomSource.h"

namespace vorlo {

std::uint32_t SeedFromTimeOfDay(const std::tm& local, int hundredths) {
    const auto low = static_cast<std::uint32_t>(local.tm_hour * 256 + local.tm_min);
    const auto high = static_cast<std::uint32_t>(local.tm_sec * 256 + hundredths);
    return (high << 16) | low;
}

std::uint32_t TimeOfDaySeed(std::chrono::system_clock::time_point t) {
    const auto whole = std::chrono::floor<std::chrono::seconds>(t);
    const auto fraction = std::chrono::duration_cast<std::chrono::milliseconds>(t - whole);
    const std::time_t seconds = std::chrono::system_clock::to_time_t(whole);
    std::tm local{};
    localtime_r(&seconds, &local);
    return SeedFromTimeOfDay(local, static_cast<int>(fraction.count() / 10));
}

} // namespace vorlo
