#pragma once

// The player's own files, the progress file first: the game writes them only
// in a folder that no one but the player (or root) may change, and never
// through a symbolic link. Where someone else may change the folder, that
// one could put a link there to another of the player's files, and the game
// would write into it; so a folder another user owns, or others may write,
// is refused as ssh refuses such a folder for its keys.

#include <string>
#include <sys/stat.h>

namespace vorlo {

// open(2) of path with O_NOFOLLOW and O_CLOEXEC added, made again where a
// signal interrupts it: -1 with errno ELOOP where path names a symbolic
// link, whatever it leads to.
int OpenWithoutLinks(const std::string& path, int flags, mode_t mode = 0);

enum class FolderTrust {
    Player,         // the player's or root's, and only they may write it
    AnotherUser,    // another user owns it
    OthersMayWrite, // other users may add, remove or rename its files
};

// What a folder with this status is to the player whose effective user id
// the process has. A group may write it only where that is the player's
// private group, as Debian makes for each user: the group of the player's
// name, with no other member.
FolderTrust TrustOf(const struct stat& folder);

} // namespace vorlo
