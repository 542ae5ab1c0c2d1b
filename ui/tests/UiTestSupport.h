#pragma once

// What the window tests add to the shared support: data files of the test's
// choosing, and a way to look into a modal box from inside its own loop
// without ever leaving it open.

#include "model/Board.h"
#include "tests/support/DataPair.h"

#include <cstdint>
#include <functional>
#include <vector>

class QWidget;
class QWindow;

namespace vorlo::test {

// Puzzles 1, 2, ... are the given boards, every other puzzle the press
// pattern of cell 13.
void WriteLibrary(const ScratchDir& dir, const std::vector<BoardBits>& first);
// The progress file with current as its number and best for every puzzle.
void WriteProgress(const ScratchDir& dir, std::int16_t current, std::uint8_t best = 10);

// Queues inspect to run inside the next modal loop, given the modal box (or
// null if none opens within three seconds). inspect records what it sees and closes the box the
// way the test means to; a box it leaves open is closed after it, so that a
// failing test can never hang.
void WhenModalOpens(std::function<void(QWidget* box)> inspect);

// Returns once everything queued when it was called has been handled: the
// events posted before it, the platform's events, and what those posted in
// turn. What a test waits for before it checks that a request had no effect,
// or that its effect was taken back.
void HandleQueuedEvents();

// The ways a held key's repeats reach the program: presses without releases
// and without the toolkit's repeat flag (X11 with detectable auto-repeat, or a
// busy X11 session, where the toolkit cannot tell), presses with the flag,
// and flagged release and press pairs (the toolkit's own repeats).
enum class Repeats { PlainPresses, FlaggedPresses, FlaggedPairs };

// Key events delivered to window as the platform delivers them, past the
// toolkit's own shortcut handling: a first press, count repeats, a release.
void PressKey(QWindow* window, int key);
void RepeatKey(QWindow* window, int key, Repeats how, int count);
void ReleaseKey(QWindow* window, int key);

} // namespace vorlo::test
