#pragma once

// One copy of the game per progress file. The first copy holds a write lock
// on the file's first two bytes, the current puzzle number, which only the
// copy that plays on the file may change; a second start on the same file,
// from any display, session or environment, finds it taken. Copies of other
// players, on their own progress files, play at the same time.
//
// The lock belongs to the open file that holds it (an open file description
// lock): the game's own file operations, which open and close the file
// afresh, neither release it nor meet it, and the kernel drops it when the
// copy ends in any way, a crash included. Where the file cannot be opened
// for writing, there is nothing a second copy could spoil, and the copy runs
// without a lock and says so.

#include "base/FileDescriptor.h"

#include <string>

namespace vorlo {

enum class InstanceLock {
    Held,          // this copy is the only one on the file
    HeldElsewhere, // another copy plays on the file
    Unavailable,   // no lock could be taken: the game runs without one
};

class SingleInstanceLock {
public:
    explicit SingleInstanceLock(const std::string& progressFile);

    InstanceLock State() const { return state_; }
    // For Unavailable, the line for standard error that says why. Empty
    // otherwise.
    const std::string& Problem() const { return problem_; }

private:
    FileDescriptor fd_;
    InstanceLock state_ = InstanceLock::Unavailable;
    std::string problem_;
};

} // namespace vorlo
