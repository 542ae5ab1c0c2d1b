#include "game/RandomSource.h"

#include <chrono>
#include <ctime>

namespace vorlo {

std::uint32_t TimeOfDaySeed() {
    using namespace std::chrono;
    const auto now = system_clock::now();
    const std::time_t seconds = system_clock::to_time_t(now);
    // A clock so far off that it has no local time leaves the fields zero:
    // the seed then still varies with the hundredths.
    std::tm local{};
    localtime_r(&seconds, &local);
    const auto sinceSecond = now - system_clock::from_time_t(seconds);
    const auto hundredths = duration_cast<milliseconds>(sinceSecond).count() / 10;
    return SeedFromTimeOfDay(local.tm_hour, local.tm_min, local.tm_sec,
                             static_cast<int>(hundredths));
}

} // namespace vorlo
