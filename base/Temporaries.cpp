#include "base/Temporaries.h"

#include "base/FileDescriptor.h"

#include <algorithm>
#include <cctype>
#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace vorlo {

mode_t CreationMode() {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

bool IsTemporaryOf(std::string_view name, std::string_view file) {
    constexpr std::size_t Letters = 6;
    return name.size() == file.size() + 2 + Letters && name.front() == '.' &&
           name.substr(1, file.size()) == file && name[file.size() + 1] == '.' &&
           std::all_of(name.end() - Letters, name.end(),
                       [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; });
}

namespace {

struct CloseListing {
    void operator()(DIR* listing) const { ::closedir(listing); }
};

} // namespace

void RemoveStaleTemporaries(int folderFd, bool (*isTemporary)(std::string_view name)) {
    // The listing opens the folder afresh: a dup of folderFd would share its
    // position, so that a second listing of the same descriptor found nothing.
    FileDescriptor own(::openat(folderFd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!own.IsOpen())
        return;
    const std::unique_ptr<DIR, CloseListing> listing(::fdopendir(own.Get()));
    if (!listing)
        return;
    own.Release();
    while (const dirent* entry = ::readdir(listing.get())) {
        struct stat status {};
        if (isTemporary(entry->d_name) &&
            ::fstatat(folderFd, entry->d_name, &status, AT_SYMLINK_NOFOLLOW) == 0 &&
            S_ISREG(status.st_mode) && status.st_uid == ::geteuid())
            ::unlinkat(folderFd, entry->d_name, 0);
    }
}

} // namespace vorlo
