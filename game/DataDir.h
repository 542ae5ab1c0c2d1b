#pragma once

#include <string>

namespace vorlo {

// The directory of the running program, with its final '/', so that the data
// files are found beside the program wherever it is started from: the target
// of the system's link to the running executable, or, where that cannot be
// read (a container or chroot without /proc), the path the program was
// executed by, taken from the auxiliary vector. Never the current directory
// or argv[0]. Throws EInOutError with code ProgramFileUnknown when neither
// way gives the program's file.
std::string RunningProgramDirectory();

// The same from the given sources: link, a symbolic link to the program file;
// executedPath, the path it was executed by (nullptr when there is none),
// relative to startDirectory (empty when unknown) unless it is absolute. The
// executed path is resolved with every symbolic link followed, so that an
// install's bin/vorlo link leads to the game directory.
std::string ProgramDirectory(const std::string& link, const char* executedPath,
                             const std::string& startDirectory);

} // namespace vorlo
