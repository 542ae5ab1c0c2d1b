#pragma once

// The retry and whole-transfer loops that every file of the programs needs:
// a system call interrupted by a signal is made again, and a read or write
// that moves less than asked goes on from where it stopped.

#include <cerrno>
#include <cstddef>
#include <span>
#include <sys/types.h>

namespace vorlo {

// Makes call() again for as long as it fails with EINTR; returns its last
// result, with errno as that call left it.
template <typename Call>
auto RetryInterrupted(Call call) {
    for (;;) {
        const auto result = call();
        if (result != -1 || errno != EINTR)
            return result;
    }
}

// Reads from fd until bytes is full or the file ends: the count read, or -1
// with errno set.
ssize_t ReadFully(int fd, std::span<std::byte> bytes);

// Writes all of bytes to fd: false with errno set where a write failed, or
// stored nothing (ENOSPC then), before the end.
bool WriteFully(int fd, std::span<const std::byte> bytes);

} // namespace vorlo
