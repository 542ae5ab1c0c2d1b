#pragma once

// One copy of the game per user and desktop session: the first copy holds an
// exclusive flock on a lock file in the user's runtime directory. The kernel
// drops the lock when that copy ends in any way, a crash included, so a
// stale lock file never keeps the game from starting.

#include "model/FileDescriptor.h"

#include <string>

namespace vorlo {

struct LockPlace {
    std::string runtimeDir;  // $XDG_RUNTIME_DIR; may be empty
    std::string fallbackDir; // made with mode 0700 when the runtime directory is unusable
    std::string session;     // names the desktop session in the lock file's name
};

// The place for this process: its runtime directory, a directory of its own
// under /tmp, and the session from WAYLAND_DISPLAY or DISPLAY.
LockPlace SessionLockPlace();

enum class InstanceLock {
    Held,          // this copy is the only one
    HeldElsewhere, // another copy of this session runs
    Unavailable,   // no safe place for a lock: the game runs without one
};

class SingleInstanceLock {
public:
    explicit SingleInstanceLock(const LockPlace& place);

    InstanceLock State() const { return state_; }

private:
    FileDescriptor fd_;
    InstanceLock state_ = InstanceLock::Unavailable;
};

} // namespace vorlo
