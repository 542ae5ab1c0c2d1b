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

// Press makes the presses that TryPush would accept one at a time, and stops
// at the first it refuses, which it undoes.
TEST(WalkHistoryTest, PressStopsAtTheFirstRepeatedBoardAndUndoesIt) {
    const CellNumber a = 3;
    const CellNumber b = 9;
    const CellNumber cells[] = {a, b, a, b, a, b};
    WalkHistory history;
    BoardBits board = 0;
    EXPECT_EQ(history.Press(board, cells), 4u);
    EXPECT_EQ(board, 0u);
    ASSERT_EQ(history.Size(), 4);
    EXPECT_EQ(history[1], PressMask(a));
    EXPECT_EQ(history[4], 0u);

    const CellNumber onwards[] = {b, 13};
    EXPECT_EQ(history.Press(board, onwards), 0u) << "the board after the third press again";
    const CellNumber fresh[] = {13, 14};
    EXPECT_EQ(history.Press(board, fresh), 2u);
    EXPECT_EQ(board, PressMask(13) ^ PressMask(14));
    EXPECT_EQ(history.Size(), 6);
}

TEST(WalkHistoryTest, PressAgreesWithTryPushOnRandomWalks) {
    std::mt19937 random(5);
    for (int walk = 0; walk < 300; ++walk) {
        std::vector<CellNumber> cells(60);
        for (CellNumber& cell : cells)
            // Few cells make repeats frequent.
            cell = static_cast<CellNumber>(1 + random() % 4);
        WalkHistory fast;
        BoardBits board = 0;
        const std::size_t made = fast.Press(board, cells);

        WalkHistory slow;
        BoardBits expected = 0;
        std::size_t accepted = 0;
        while (accepted < cells.size() && slow.TryPush(expected ^ PressMask(cells[accepted])))
            expected ^= PressMask(cells[accepted++]);
        ASSERT_EQ(made, accepted) << walk;
        ASSERT_EQ(board, expected) << walk;
        ASSERT_EQ(fast.Size(), slow.Size()) << walk;
    }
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
