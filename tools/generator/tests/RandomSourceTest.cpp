#include "tools/generator/RandomSource.h"

#include <chrono>
#include <ctime>
#include <gtest/gtest.h>

namespace vorlo {
namespace {

struct DrawCase {
    const char* name;
    std::uint32_t seedBefore;
    std::uint16_t n;
    std::uint16_t value;
    std::uint32_t seedAfter;
};

TEST(RandomBelowTest, AdvancesTheStateThenTakesTheUpperHalfModuloN) {
    const DrawCase cases[] = {
        {"state 0", 0, 24, 0, 1},
        {"state 1", 1, 24, 16, 0x08088406},
        {"bound 0 still advances", 1, 0, 0, 0x08088406},
        {"bound 1", 0x12345678, 1, 0, 0x12345678u * 0x08088405u + 1},
        {"wraps modulo 2^32", 0xFFFFFFFF, 0xFFFF, 0xF7F7, 0xF7F77BFC},
    };
    for (const DrawCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::uint32_t seed = c.seedBefore;
        EXPECT_EQ(RandomBelow(seed, c.n), c.value);
        EXPECT_EQ(seed, c.seedAfter);
    }
}

TEST(SeedTest, TimeOfDayFillsHourMinuteLowAndSecondHundredthsHigh) {
    std::tm local{};
    local.tm_hour = 13;
    local.tm_min = 45;
    local.tm_sec = 7;
    EXPECT_EQ(SeedFromTimeOfDay(local, 89), 0x07590D2Du);
    local = std::tm{};
    EXPECT_EQ(SeedFromTimeOfDay(local, 0), 0u);
}

TEST(SeedTest, TimePointUsesLocalTimeAndHundredthsOfItsSecond) {
    std::tm local{};
    local.tm_year = 2024 - 1900;
    local.tm_mon = 2;
    local.tm_mday = 9;
    local.tm_hour = 23;
    local.tm_min = 59;
    local.tm_sec = 58;
    local.tm_isdst = -1;
    const auto whole = std::chrono::system_clock::from_time_t(std::mktime(&local));
    const auto t = whole + std::chrono::milliseconds(996);
    EXPECT_EQ(SeedFromTimePoint(t), SeedFromTimeOfDay(local, 99));
}

} // namespace
} // namespace vorlo
