#include "game/DataDir.h"

#include "model/InOutError.h"

#include <cerrno>
#include <unistd.h>

namespace vorlo {

namespace {

// readlink gives no length up front and cuts a target that does not fit, so
// a result that fills the whole buffer is read again with a larger one.
std::string ReadLinkTarget(const std::string& link) {
    std::string target(256, '\0');
    for (;;) {
        const ssize_t length = readlink(link.c_str(), target.data(), target.size());
        if (length < 0)
            throw EInOutError(InOutCodeForErrno(errno));
        if (static_cast<std::size_t>(length) < target.size()) {
            target.resize(static_cast<std::size_t>(length));
            return target;
        }
        target.resize(target.size() * 2);
    }
}

} // namespace

std::string LinkTargetDirectory(const std::string& link) {
    std::string target = ReadLinkTarget(link);
    // With no '/' at all, npos + 1 wraps to 0 and leaves nothing.
    target.resize(target.find_last_of('/') + 1);
    return target;
}

std::string ProgramDataDir() {
    return LinkTargetDirectory("/proc/self/exe");
}

} // namespace vorlo
