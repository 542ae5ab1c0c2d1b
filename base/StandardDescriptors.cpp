#include "base/StandardDescriptors.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace vorlo {

bool IsOpenDescriptor(int fd) {
    return ::fcntl(fd, F_GETFD) != -1 || errno != EBADF;
}

bool OpenClosedStandardDescriptors(const char* program) {
    // Opened in order, each /dev/null takes the lowest free number, which is
    // the closed one. Without O_CLOEXEC: children find them as the program did.
    for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd) {
        if (IsOpenDescriptor(fd))
            continue;
        if (::open("/dev/null", O_RDWR) < 0) {
            std::fprintf(stderr, "%s: cannot open /dev/null on a closed standard descriptor: %s\n",
                         program, std::strerror(errno));
            return false;
        }
    }
    return true;
}

} // namespace vorlo
