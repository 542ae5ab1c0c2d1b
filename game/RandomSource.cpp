#include "game/RandomSource.h"

#include <chrono>
#include <ctime>

namespace vorlo {

std::uint32_t TimeOfDaySeed(std::chrono::system_clock::time_point t) {
    using namespace std::chrono;
    const std::time_t seconds = system_clock::to_time_t(t);
    // A clock so far off that it has no local time leaves the fields zero:
    // the seed then still varies with the hundredths.
    std::tm local{};
    localtime_r(&seconds, &local);
    const auto sinceSecond = t - system_clock::from_time_t(seconds);
    const auto hundredths = duration_cast<milliseconds>(sinceSecond).count() / 10;
    return SeedFromTimeOfDay(local.tm_hour, local.tm_min, local.tm_sec,
                             static_cast<int>(hundredths));
}

} // namespace vorlo
