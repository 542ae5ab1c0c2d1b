#pragma once

// Files written under a hidden temporary name beside their own and only then
// given it, as the generator writes the data pair and the game a player's
// first progress file: the mode such a file gets, the names mkstemp gives
// them, and the removal of those that a killed run left behind.

#include <string_view>
#include <sys/types.h>

namespace vorlo {

// The permissions a plainly created file gets, 0666 less the umask, rather
// than mkstemp's 0600.
mode_t CreationMode();

// name is "." file "." and the six letters or digits of mkstemp's XXXXXX
// (ASCII ones: the programs run in the C locale).
bool IsTemporaryOf(std::string_view name, std::string_view file);

// Removes from the folder open at folderFd every regular file of this user
// whose name isTemporary takes; links, folders and every other name stay.
// Only called under a lock on the folder that every writer takes first, so
// that what it finds is a killed run's and never a live one's.
void RemoveStaleTemporaries(int folderFd, bool (*isTemporary)(std::string_view name));

} // namespace vorlo
