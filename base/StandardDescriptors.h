#pragma once

// Descriptors 0, 1 and 2 as a program must find them before it opens
// anything. A closed one would go to the next file or socket opened, and
// whatever the program or a library it links then writes to standard output
// or error would land there: a report in a data file, a warning in the X
// connection.

namespace vorlo {

bool IsOpenDescriptor(int fd);

// Opens /dev/null, for reading and writing, on each of descriptors 0 to 2
// that is closed; call it first thing in main. Where /dev/null cannot be
// opened it says so in one line on standard error, "program: ...", if that is
// open, and returns false: the program should end there.
bool OpenClosedStandardDescriptors(const char* program);

} // namespace vorlo
