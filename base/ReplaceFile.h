#pragma once

// A small file replaced whole, so that a kill or a crash at any moment
// leaves the old file or the new one, never a part: the new bytes go to a
// hidden temporary beside it (".NAME.XXXXXX", see Temporaries.h), which is
// synced, closed and renamed over the name; last the folder is synced, so
// that the new name is on the disk too. The rename replaces whatever stands
// at the name, a symbolic link included, and never follows a link.
//
// The writers of a folder take turns under a lock on it, taken before
// anything else, so that the temporaries a writer finds there under the lock
// are those of a killed one, and are removed.

#include <span>
#include <string>
#include <string_view>

namespace vorlo {

// Replaces folder + name (folder ends with its '/') by bytes; isTemporary
// tells the names of name's temporaries (IsTemporaryOf(n, name)). False with
// errno set where a step failed; the old file then stays as it was and no
// temporary is left, unless only the sync of the folder failed, after which
// the new file may be in place but is not confirmed on the disk.
bool ReplaceFile(const std::string& folder, std::string_view name, std::span<const std::byte> bytes,
                 bool (*isTemporary)(std::string_view name));

} // namespace vorlo
