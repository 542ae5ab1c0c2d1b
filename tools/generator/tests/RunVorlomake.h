#pragma once

// The real vorlomake program, run as a user would in a directory of its
// own, and an old pair for a run to replace.

#include "tests/support/RunProgram.h"
#include "tests/support/ScratchDir.h"

#include <cstddef>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

namespace vorlo::test {

Outcome RunVorlomake(const std::string& dir, const RunOptions& options = {});
// The same with arguments on its command line, its report captured.
Outcome RunVorlomakeWith(const std::vector<std::string>& arguments, const std::string& dir);

// For the runs whose report no test reads.
inline const RunOptions ReportThrownAway{ToFile("/dev/null"), {}, {}};

// size bytes that follow from their place and seed alone, unlike any a run writes.
Bytes Pattern(std::size_t size, std::uint8_t seed);

// A pair of the right sizes that no run writes.
extern const Bytes OldLibrary;
extern const Bytes OldProgress;
void PlaceOldPair(const std::string& dir);

// What a finished run leaves in its directory.
extern const std::set<std::string> PairNames;

} // namespace vorlo::test
