#include "tools/generator/WalkHistory.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <random>
#include <vector>

namespace vorlo {
namespace {

TEST(WalkHistoryTest, KeepsNewBoardsInOrderAndRefusesRepeats) {
    WalkHistory history;
    EXPECT_TRUE(history.TryPush(PressMask(7)));
    EXPECT_TRUE(history.TryPush(PressMask(7) ^ PressMask(8)));
    EXPECT_FALSE(history.TryPush(PressMask(7)));
    ASSERT_EQ(history.Size(), 2);
    EXPECT_EQ(history[1], PressMask(7));
    EXPECT_EQ(history[2], PressMask(7) ^ PressMask(8));
}

// The empty board a walk starts from is no entry, so a walk may come back
// to it once; the board after the first press may not come back.
TEST(WalkHistoryTest, TheEmptyBoardIsNewUntilTheWalkReachesIt) {
    const BoardBits a = PressMask(3);
    const BoardBits b = PressMask(9);
    WalkHistory history;
    for (BoardBits board : {a, a ^ b, b, BoardBits{0}})
        EXPECT_TRUE(history.TryPush(board));
    EXPECT_FALSE(history.TryPush(a));
    EXPECT_FALSE(history.TryPush(0));
}

TEST(WalkHistoryTest, ClearForgetsEveryBoardOfTheWalk) {
    WalkHistory history;
    for (int walk = 0; walk < 3000; ++walk) {
        history.Clear();
        ASSERT_EQ(history.Size(), 0);
        for (int j = 1; j <= 20; ++j)
            ASSERT_TRUE(history.TryPush(static_cast<BoardBits>(j * 977 + walk % 7)));
    }
}

TEST(WalkHistoryTest, FullRoomAgreesWithAListScan) {
    std::mt19937 random(99);
    for (int round = 0; round < 50; ++round) {
        WalkHistory history;
        std::vector<BoardBits> list;
        while (static_cast<int>(list.size()) < WalkHistory::Room) {
            // A small range makes repeats frequent.
            const BoardBits b = random() % 600;
            const bool isNew = std::find(list.begin(), list.end(), b) == list.end();
            ASSERT_EQ(history.TryPush(b), isNew) << b;
            if (isNew)
                list.push_back(b);
        }
        for (int j = 1; j <= history.Size(); ++j)
            ASSERT_EQ(history[j], list[j - 1]);
    }
}

} // namespace
} // namespace vorlo
