#include "game/RandomSource.h"
#include "game/RandomWalk.h"
#include "game/tests/GameTestSupport.h"
#include "model/PuzzleFiles.h"
#include "tests/support/LocalTimeZone.h"
#include "tests/support/RowName.h"

#include <chrono>
#include <gtest/gtest.h>
#include <stdexcept>
#include <vector>

namespace vorlo::test {
namespace {

// The draw as the count of the 23 thresholds ceil(d * 2^32 / 24) that the new
// seed reaches, so it does not share the shift of the source.
std::uint8_t ReferenceDraw(std::uint32_t& seed) {
    seed = static_cast<std::uint32_t>((std::uint64_t{seed} * 134775813u + 1u) % (1ull << 32));
    std::uint8_t draw = 0;
    for (std::uint64_t d = 1; d < 24; ++d)
        if (seed >= (d * (1ull << 32) + 23) / 24)
            ++draw;
    return draw;
}

struct KnownDraw {
    std::uint32_t seed;
    std::uint32_t next;
    std::uint8_t draw;
};

// After a draw the source goes on as one seeded with the next seed would.
TEST(RandomSourceTest, DrawsAdvanceTheSeedFirstThenTakeItsShareOf24) {
    for (const KnownDraw& known :
         {KnownDraw{0, 1, 0}, KnownDraw{1, 0x08088406, 0}, KnownDraw{0x08088406, 0xDC6DAC1F, 20},
          KnownDraw{0x80000000, 0x80000001, 12}, KnownDraw{0xFFFFFFFF, 0xF7F77BFC, 23}}) {
        RandomSource source, next;
        source.Seed(known.seed);
        next.Seed(known.next);
        EXPECT_EQ(source.Draw(), known.draw) << known.seed;
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(source.Draw(), next.Draw()) << known.seed;
    }
}

TEST(RandomSourceTest, DrawsMatchTheReferenceOverALongRun) {
    RandomSource source;
    std::uint32_t reference = 0;
    for (int i = 0; i < 100000; ++i)
        ASSERT_EQ(source.Draw(), ReferenceDraw(reference)) << i;
}

TEST(RandomSourceTest, SeedPutsHourAndMinuteLowSecondAndHundredthsHigh) {
    EXPECT_EQ(SeedFromTimeOfDay(13, 45, 30, 99), 0x1E630D2Du);
    EXPECT_EQ(SeedFromTimeOfDay(0, 0, 0, 0), 0u);
    EXPECT_EQ(SeedFromTimeOfDay(23, 59, 59, 99), 0x3B63173Bu);
}

struct Moment {
    const char* name;
    std::chrono::system_clock::time_point utc;
    std::uint32_t seed;
};

class TimeOfDaySeedTest : public testing::TestWithParam<Moment> {};

// In a zone five and a half hours ahead of UTC, so that a seed of the UTC
// time, or of the fields in another order, is another seed.
TEST_P(TimeOfDaySeedTest, IsTheLocalTimeToTheHundredth) {
    const LocalTimeZone zone("IST-5:30");
    EXPECT_EQ(TimeOfDaySeed(GetParam().utc), GetParam().seed);
}

using namespace std::chrono_literals;
using std::chrono::sys_days;

INSTANTIATE_TEST_SUITE_P(
    Moments, TimeOfDaySeedTest,
    testing::Values(
        // 23:59:58.99 local: 23 * 256 + 59 low, 58 * 256 + 99 high.
        Moment{"JustBeforeLocalMidnight",
               sys_days{2024y / std::chrono::March / 9} + 18h + 29min + 58s + 996ms, 0x3A63173B},
        // 08:34:05.06 local.
        Moment{"LocalMorning", sys_days{2024y / std::chrono::July / 1} + 3h + 4min + 5s + 67ms,
               0x05060822}),
    RowName);

struct Walk {
    const char* name;
    std::uint8_t level;
    std::vector<std::uint8_t> draws; // all of them are used
    std::vector<CellNumber> lit;
};

class RandomWalkTest : public testing::TestWithParam<Walk> {};

TEST_P(RandomWalkTest, EndsWhereTheAcceptedPressesLead) {
    const Walk& w = GetParam();
    std::size_t used = 0;
    const BoardBits board = RandomWalk(w.level, [&] { return w.draws.at(used++); });
    EXPECT_EQ(used, w.draws.size());
    BoardBits expected = 0;
    for (CellNumber n : w.lit)
        expected |= CellBit(n);
    EXPECT_EQ(board, expected);
}

// Draws of 0 press 2, 3, 4, 5, 6. With 0, 0, 23, 0, 23, 0, 0 the walk presses
// 2, 3, 2, 3 (back to all dark, which is not recorded), then 2 and 3 again
// reach recorded positions and are undone, and 4 is accepted.
INSTANTIATE_TEST_SUITE_P(
    Examples, RandomWalkTest,
    testing::Values(Walk{"DrawsOfZero", 5, {0, 0, 0, 0, 0}, {3, 4, 6, 8, 9, 10, 11}},
                    Walk{"RejectedTries", 5, {0, 0, 23, 0, 23, 0, 0}, {3, 4, 5, 9}},
                    Walk{"LevelZero", 0, {}, {}}),
    RowName);

TEST(RandomWalkLimitTest, LevelAbove50IsRefusedBeforeAnyDraw) {
    int used = 0;
    EXPECT_THROW(RandomWalk(51, [&] { return static_cast<std::uint8_t>(used++ % 24); }),
                 std::invalid_argument);
    EXPECT_EQ(used, 0);
}

struct Level {
    std::uint8_t level;
    const char* problem;
    const char* steps;
    BoardBits board; // the walk of the draws from the seed below
};

class RandomPuzzleTest : public GameFixture, public testing::WithParamInterface<Level> {};

TEST_P(RandomPuzzleTest, ShowsTheWalkOfTheGamesOwnSource) {
    constexpr std::uint32_t seed = 0x1E630D2D;
    game.emplace(view, SourcesFor(files, seed));
    game->FormCreate();
    view.Take();
    const Bytes progress = files.Read(ProgressFileName);
    game->MakeRandomPuzzle(GetParam().level);

    EXPECT_EQ(view.Take(), ShownLog(GetParam().problem, GetParam().steps, GetParam().board));
    EXPECT_EQ(game->State().BoardBits, GetParam().board);
    EXPECT_EQ(game->State().BestSteps, GetParam().level);
    EXPECT_EQ(game->State().CurrentNumber, 5);
    EXPECT_EQ(files.Read(ProgressFileName), progress);
}

INSTANTIATE_TEST_SUITE_P(Levels, RandomPuzzleTest,
                         testing::Values(Level{0, "Random0", "Step 000/000", 0},
                                         Level{5, "Random5", "Step 000/005", 0x0299972},
                                         Level{10, "Random10", "Step 000/010", 0x1BA5636},
                                         Level{20, "Random20", "Step 000/020", 0x00C0AEF},
                                         Level{50, "Random50", "Step 000/050", 0x004AB32}),
                         [](const auto& info) { return std::string(info.param.problem); });

TEST_F(GameFixture, LevelAbove50ChangesNothing) {
    const PlayState before = game->State();
    EXPECT_THROW(game->MakeRandomPuzzle(51), std::invalid_argument);
    EXPECT_EQ(game->State(), before);
    EXPECT_EQ(view.Take(), Log{});
}

} // namespace
} // namespace vorlo::test
