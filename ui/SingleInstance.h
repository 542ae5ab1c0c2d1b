#pragma once

// One copy of the game per user and desktop session: the first copy holds an
// exclusive flock on a lock file in a directory of the user's own. The kernel
// drops the lock when that copy ends in any way, a crash included, so a
// stale lock file never keeps the game from starting.
//
// The directory is the user's runtime directory or, where that is unusable
// or its lock cannot be made, one in the user's cache directory: places that
// no other user can create or change, so nobody else can keep the game from
// starting. Where neither gives a lock, the copy runs without one and says so.

#include "model/FileDescriptor.h"

#include <string>

namespace vorlo {

struct LockPlace {
    std::string runtimeDir;  // $XDG_RUNTIME_DIR; may be empty
    std::string fallbackDir; // made with mode 0700, and its parent if missing; may be empty
    std::string session;     // names the desktop session in the lock file's name
    std::string host;        // also in the name in fallbackDir, which a shared home shares
};

// The place for this process: its runtime directory, $XDG_CACHE_HOME/vorlo
// (~/.cache/vorlo by default), the session from WAYLAND_DISPLAY or DISPLAY
// with the same display always named alike, and the host name.
LockPlace SessionLockPlace();

enum class InstanceLock {
    Held,          // this copy is the only one
    HeldElsewhere, // another copy of this session runs
    Unavailable,   // no lock could be made: the game runs without one
};

class SingleInstanceLock {
public:
    explicit SingleInstanceLock(const LockPlace& place);

    InstanceLock State() const { return state_; }
    // For Unavailable, the line for standard error: each place and why it
    // gave no lock. Empty otherwise.
    const std::string& Problem() const { return problem_; }

private:
    FileDescriptor fd_;
    InstanceLock state_ = InstanceLock::Unavailable;
    std::string problem_;
};

} // namespace vorlo
