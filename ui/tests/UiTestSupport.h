#pragma once

// What the window tests share: a data directory with a puzzle library and a
// progress file of the test's choosing, and a way to look into a modal box
// from inside its own loop without ever leaving it open.

#include "game/Game.h"
#include "model/Board.h"

#include <QByteArray>
#include <QTemporaryDir>
#include <functional>
#include <string>
#include <vector>

class QWidget;

namespace vorlo::test {

class DataFiles {
public:
    DataFiles();

    // Puzzles 1, 2, ... are the given boards, every other puzzle the press
    // pattern of cell 13.
    void WriteLibrary(const std::vector<BoardBits>& first);
    // The progress file with current as its number and best for every puzzle.
    void WriteProgress(int current, std::uint8_t best = 10);
    void WriteProgressBytes(const QByteArray& bytes);
    void Remove(const char* name);
    QByteArray Read(const char* name) const;

    std::string Dir() const;
    StartUpSources Sources() const;

private:
    QTemporaryDir dir_;
};

// Queues inspect to run inside the next modal loop, given the modal box (or
// null if none opens within three seconds). inspect records what it sees and closes the box the
// way the test means to; a box it leaves open is closed after it, so that a
// failing test can never hang.
void WhenModalOpens(std::function<void(QWidget* box)> inspect);

} // namespace vorlo::test
