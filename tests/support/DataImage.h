#pragma once

// The two data files as the game finds them between two commands, and a
// watch on the directory that holds them.

#include "base/FileDescriptor.h"
#include "tests/support/ScratchDir.h"

#include <string>

namespace vorlo::test {

enum class FileKind { Missing, Regular, Other };

// What stands at a file's path: nothing, a regular file with its bytes, or
// something else that the game cannot use as a file (a directory).
struct FileImage {
    FileKind kind = FileKind::Missing;
    Bytes bytes;

    bool operator==(const FileImage&) const = default;
};

struct DataImage {
    FileImage library;
    FileImage progress;
};

FileImage ReadImage(const std::string& path);
// The same into image, reusing its buffer.
void ReadImage(const std::string& path, FileImage& image);

// Replaces whatever stands at path by image: removes it for Missing, makes an
// empty directory for Other.
void PlaceImage(const std::string& path, const FileImage& image);

FileImage RegularFile(Bytes bytes);

// Tells whether anything in a directory was written, created, removed or
// renamed since it was last asked: far cheaper than reading the files again,
// and it misses no write, not even of the bytes that were already there.
class DirectoryWatch {
public:
    explicit DirectoryWatch(const std::string& dir);

    // Always true when the system could not set up the watch.
    bool Changed();

private:
    FileDescriptor fd_;
};

} // namespace vorlo::test
