#include "session/SingleInstance.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>

namespace vorlo {

namespace {

// The current puzzle number, bytes 0 and 1: the only bytes a copy writes
// without first taking a lock of its own.
constexpr off_t LockedBytes = 2;

} // namespace

SingleInstanceLock::SingleInstanceLock(const std::string& progressFile)
    : fd_(::open(progressFile.c_str(), O_RDWR | O_CLOEXEC | O_NOCTTY | O_NONBLOCK)) {
    struct flock lock {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    lock.l_start = 0;
    lock.l_len = LockedBytes;
    if (fd_.IsOpen() && ::fcntl(fd_.Get(), F_OFD_SETLK, &lock) == 0) {
        state_ = InstanceLock::Held;
        return;
    }
    if (fd_.IsOpen() && (errno == EAGAIN || errno == EACCES)) {
        state_ = InstanceLock::HeldElsewhere;
        return;
    }
    problem_ = "vorlo: no lock keeps a second copy from running on the same progress file (" +
               progressFile + ": " + std::strerror(errno) + "); running without one";
    fd_.Reset();
}

} // namespace vorlo
