#include "game/NumberText.h"

#include <gtest/gtest.h>

namespace vorlo {
namespace {

struct Padded {
    int value;
    int width;
    const char* text;
};

class PaddedNumberTest : public testing::TestWithParam<Padded> {};

TEST_P(PaddedNumberTest, PadsOnTheLeftAndNeverCuts) {
    EXPECT_EQ(PaddedNumber(GetParam().value, GetParam().width), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(Texts, PaddedNumberTest,
                         testing::Values(Padded{0, 3, "000"}, Padded{7, 3, "007"},
                                         Padded{25, 3, "025"}, Padded{255, 3, "255"},
                                         Padded{1000, 3, "1000"}, Padded{1, 4, "0001"},
                                         Padded{2000, 4, "2000"}, Padded{32767, 4, "32767"},
                                         Padded{-7, 4, "-0007"}, Padded{-32768, 4, "-32768"},
                                         Padded{5, 0, "5"}));

TEST(AppendPaddedNumberTest, AppendsToWhatIsThere) {
    std::string text = "Step ";
    AppendPaddedNumber(text, 12, 3);
    EXPECT_EQ(text, "Step 012");
}

} // namespace
} // namespace vorlo
