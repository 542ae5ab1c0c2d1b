#pragma once

#include <string>

namespace vorlo {

// The directory of the running program, with its final '/', taken from the
// system's record of the running executable: never the current directory or
// argv[0], so the data files are found beside the program wherever it is
// started from. Throws EInOutError when the system cannot tell.
std::string ProgramDataDir();

// The target of the symbolic link link, cut after its last '/'; empty when the
// target has none. Throws EInOutError with the code of the failed readlink.
std::string LinkTargetDirectory(const std::string& link);

} // namespace vorlo
