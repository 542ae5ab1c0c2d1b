#include "tools/generator/WalkDraws.h"

#include "tools/generator/RandomSource.h"

#include <gtest/gtest.h>

namespace vorlo {
namespace {

// Draws worked out a block ahead agree, draw by draw and across several
// blocks, with moving WalkPosition one RandomBelow(24) at a time.
TEST(WalkDrawsTest, EveryDrawMovesLikeOneRandomBelowStep) {
    const WalkState starts[] = {{0, 1}, {1, 25}, {0xFFFFFFFF, 13}, {0x8E3A0C1F, 5}};
    for (const WalkState& start : starts) {
        SCOPED_TRACE(start.RandomSeed);
        WalkDraws draws(start);
        WalkState literal = start;
        for (std::size_t i = 0; i < 5 * WalkDraws::BlockSize + 3; ++i) {
            const int r = RandomBelow(literal.RandomSeed, 24);
            literal.WalkPosition = static_cast<std::int16_t>((literal.WalkPosition + r) % 25 + 1);
            ASSERT_EQ(draws.Coming().front(), literal.WalkPosition) << "draw " << i;
            draws.Take(1);
            const WalkState state = draws.State();
            ASSERT_EQ(state.RandomSeed, literal.RandomSeed) << "draw " << i;
            ASSERT_EQ(state.WalkPosition, literal.WalkPosition) << "draw " << i;
        }
    }
}

TEST(WalkDrawsTest, BeforeTheFirstDrawTheStateIsTheStart) {
    const WalkDraws draws(WalkState{4242, 17});
    EXPECT_EQ(draws.State().RandomSeed, 4242u);
    EXPECT_EQ(draws.State().WalkPosition, 17);
}

} // namespace
} // namespace vorlo
