#include "base/PlayerFiles.h"

#include "base/SystemCalls.h"

#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <unistd.h>

namespace vorlo {

int OpenWithoutLinks(const std::string& path, int flags, mode_t mode) {
    return RetryInterrupted(
        [&] { return ::open(path.c_str(), flags | O_NOFOLLOW | O_CLOEXEC, mode); });
}

namespace {

bool IsPrivateGroupOf(gid_t gid, uid_t uid) {
    const passwd* user = ::getpwuid(uid);
    if (!user || !user->pw_name)
        return false;
    const std::string name = user->pw_name;
    const group* folderGroup = ::getgrgid(gid);
    if (!folderGroup || !folderGroup->gr_name || name != folderGroup->gr_name)
        return false;
    for (char** member = folderGroup->gr_mem; member && *member; ++member)
        if (name != *member)
            return false;
    return true;
}

} // namespace

FolderTrust TrustOf(const struct stat& folder) {
    const uid_t player = ::geteuid();
    if (folder.st_uid != player && folder.st_uid != 0)
        return FolderTrust::AnotherUser;
    if ((folder.st_mode & S_IWOTH) != 0)
        return FolderTrust::OthersMayWrite;
    if ((folder.st_mode & S_IWGRP) != 0 && !IsPrivateGroupOf(folder.st_gid, folder.st_uid))
        return FolderTrust::OthersMayWrite;
    return FolderTrust::Player;
}

} // namespace vorlo
