#pragma once

// What the file-layer tests add to the shared support: a library whose
// records all differ, and a forked child to run a call in where its fault
// would hurt the test process or hang it.

#include "model/Board.h"
#include "tests/support/DataPair.h"

#include <functional>
#include <optional>

namespace vorlo::test {

// Puzzle k of the file-layer tests' library: every record differs from
// every other in each of its four bytes.
BoardBits DistinctWord(int k);

Bytes DistinctLibrary();

// Runs body in a forked child under an alarm, so that a hang fails the test,
// and returns what body returned; nothing when the child crashed or hung.
std::optional<int> InChild(const std::function<int()>& body);

// Lowers the descriptor limit to the lowest free descriptor, so that the
// next open finds none free: for a child only.
void TakeAllFreeDescriptors();

} // namespace vorlo::test
