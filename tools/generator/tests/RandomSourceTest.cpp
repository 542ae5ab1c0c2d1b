#include "tools/generator/RandomSource.h"

#include "tests/support/LocalTimeZone.h"
#include "tests/support/RowName.h"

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

struct Moment {
    const char* name;
    std::chrono::system_clock::time_point utc;
    std::uint32_t seed;
};

class TimePointSeedTest : public ::testing::TestWithParam<Moment> {};

// In a zone five and a half hours ahead of UTC, so that a seed of the UTC
// time, or of the fields in another order, is another seed.
TEST_P(TimePointSeedTest, IsTheLocalTimeToTheHundredth) {
    const test::LocalTimeZone zone("IST-5:30");
    EXPECT_EQ(TimeOfDaySeed(GetParam().utc), GetParam().seed);
}

using namespace std::chrono_literals;
using std::chrono::sys_days;

INSTANTIATE_TEST_SUITE_P(
    Moments, TimePointSeedTest,
    ::testing::Values(
        // 23:59:58.99 local: 23 * 256 + 59 low, 58 * 256 + 99 high.
        Moment{"JustBeforeLocalMidnight",
               sys_days{2024y / std::chrono::March / 9} + 18h + 29min + 58s + 996ms, 0x3A63173B},
        // 08:34:05.06 local.
        Moment{"LocalMorning", sys_days{2024y / std::chrono::July / 1} + 3h + 4min + 5s + 67ms,
               0x05060822}),
    test::RowName);

} // namespace
} // namespace vorlo
