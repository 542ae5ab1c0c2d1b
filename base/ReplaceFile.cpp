#include "base/ReplaceFile.h"

#include "base/FileDescriptor.h"
#include "base/SystemCalls.h"
#include "base/Temporaries.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vorlo {

namespace {

// Writes bytes to a new temporary at path (a mkstemp template, filled in),
// synced and closed; removes it again where a step fails.
bool WriteTemporary(std::string& path, std::span<const std::byte> bytes) {
    FileDescriptor file(::mkostemp(path.data(), O_CLOEXEC));
    if (!file.IsOpen())
        return false;
    if (::fchmod(file.Get(), CreationMode()) == 0 && WriteFully(file.Get(), bytes) &&
        ::fsync(file.Get()) == 0 && file.Close())
        return true;
    const int error = errno;
    ::unlink(path.c_str());
    errno = error;
    return false;
}

} // namespace

bool ReplaceFile(const std::string& folder, std::string_view name, std::span<const std::byte> bytes,
                 bool (*isTemporary)(std::string_view name)) {
    const FileDescriptor folderFd(RetryInterrupted(
        [&] { return ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); }));
    if (!folderFd.IsOpen())
        return false;
    // Without the lock (a file system that has none) any temporary might be
    // a live writer's, so none is removed. It goes with the folder's close.
    if (RetryInterrupted([&] { return ::flock(folderFd.Get(), LOCK_EX); }) == 0)
        RemoveStaleTemporaries(folderFd.Get(), isTemporary);
    const std::string target = folder + std::string(name);
    std::string temporary = folder + '.' + std::string(name) + ".XXXXXX";
    if (!WriteTemporary(temporary, bytes))
        return false;
    if (::rename(temporary.c_str(), target.c_str()) != 0) {
        const int error = errno;
        ::unlink(temporary.c_str());
        errno = error;
        return false;
    }
    return ::fsync(folderFd.Get()) == 0;
}

} // namespace vorlo
