#include "tools/generator/Report.h"

#include <cstdio>
#include <gtest/gtest.h>
#include <string>

namespace vorlo {
namespace {

// The puzzle line is printf's "%5u%12u" and CR LF, for the numbers of a run
// and for wider ones, which widen their field rather than being cut.
TEST(PuzzleLineTest, RightAlignsLikePrintf) {
    struct Case {
        const char* name;
        int k;
        BoardBits board;
    };
    const Case cases[] = {
        {"first puzzle", 1, 32569793},
        {"last puzzle", 2000, 15490246},
        {"empty board", 7, 0},
        {"all lit", 631, AllLit},
        {"widest puzzle number", 99999, 1},
        {"puzzle number wider than its field", 123456, 9},
        {"widest word", 12, 0xFFFFFFFF},
        {"widest of both", 2147483647, 0xFFFFFFFF},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        char expected[40];
        std::snprintf(expected, sizeof expected, "%5u%12u\r\n", static_cast<unsigned>(c.k),
                      static_cast<unsigned>(c.board));
        EXPECT_EQ(PuzzleLine(c.k, c.board).Text(), expected);
    }
}

} // namespace
} // namespace vorlo
