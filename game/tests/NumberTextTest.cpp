#include "game/NumberText.h"

#include "tests/support/RowName.h"

#include <gtest/gtest.h>

namespace vorlo {
namespace {

struct Padded {
    const char* name;
    int value;
    int width;
    const char* text;
};

class PaddedNumberTest : public testing::TestWithParam<Padded> {};

TEST_P(PaddedNumberTest, PadsOnTheLeftAndNeverCuts) {
    EXPECT_EQ(PaddedNumber(GetParam().value, GetParam().width), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(Texts, PaddedNumberTest,
                         testing::Values(Padded{"ZeroStepsIsThreeZeros", 0, 3, "000"},
                                         Padded{"OneDigitSteps", 7, 3, "007"},
                                         Padded{"TwoDigitSteps", 25, 3, "025"},
                                         Padded{"LargestBest", 255, 3, "255"},
                                         Padded{"StepLimitIsNeverCut", 1000, 3, "1000"},
                                         Padded{"FirstPuzzle", 1, 4, "0001"},
                                         Padded{"LastPuzzle", 2000, 4, "2000"},
                                         Padded{"LargestNumberIsNeverCut", 32767, 4, "32767"},
                                         Padded{"MinusSignBeforeThePadding", -7, 4, "-0007"},
                                         Padded{"SmallestNumber", -32768, 4, "-32768"},
                                         Padded{"NoWidthNoPadding", 5, 0, "5"}),
                         test::RowName);

TEST(AppendPaddedNumberTest, AppendsToWhatIsThere) {
    std::string text = "Step ";
    AppendPaddedNumber(text, 12, 3);
    EXPECT_EQ(text, "Step 012");
}

} // namespace
} // namespace vorlo
