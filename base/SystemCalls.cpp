#include "base/SystemCalls.h"

#include <unistd.h>

namespace vorlo {

ssize_t ReadFully(int fd, std::span<std::byte> bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n =
            RetryInterrupted([&] { return ::read(fd, bytes.data() + done, bytes.size() - done); });
        if (n < 0)
            return -1;
        if (n == 0)
            break;
        done += static_cast<std::size_t>(n);
    }
    return static_cast<ssize_t>(done);
}

// A write that stores nothing would otherwise be tried for ever.
bool WriteFully(int fd, std::span<const std::byte> bytes) {
    while (!bytes.empty()) {
        const ssize_t n = RetryInterrupted([&] { return ::write(fd, bytes.data(), bytes.size()); });
        if (n < 0)
            return false;
        if (n == 0) {
            errno = ENOSPC;
            return false;
        }
        bytes = bytes.subspan(static_cast<std::size_t>(n));
    }
    return true;
}

} // namespace vorlo
