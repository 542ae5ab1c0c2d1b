#pragma once

#include <unistd.h>
#include <utility>

namespace vorlo {

// An owned POSIX file descriptor, closed when it goes out of scope; -1 when
// it holds none.
class FileDescriptor {
public:
    FileDescriptor() = default;
    explicit FileDescriptor(int fd) noexcept : fd_(fd) {}
    ~FileDescriptor() { Reset(); }

    FileDescriptor(FileDescriptor&& other) noexcept : fd_(other.Release()) {}
    FileDescriptor& operator=(FileDescriptor&& other) noexcept {
        Reset(other.Release());
        return *this;
    }

    int Get() const noexcept { return fd_; }
    bool IsOpen() const noexcept { return fd_ >= 0; }
    int Release() noexcept { return std::exchange(fd_, -1); }

    void Reset(int fd = -1) noexcept {
        if (fd_ >= 0)
            ::close(fd_);
        fd_ = fd;
    }

    // The checked close. Linux releases the descriptor even when close()
    // reports an error, so it is never retried: false leaves errno set.
    bool Close() noexcept { return ::close(Release()) == 0; }

private:
    int fd_ = -1;
};

} // namespace vorlo
