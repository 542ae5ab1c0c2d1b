#pragma once

// The two data files as the game finds them between two commands, and a
// scratch directory to keep them in.

#include "model/FileDescriptor.h"

#include <cstdint>
#include <string>
#include <vector>

namespace vorlo::robust {

using Bytes = std::vector<std::uint8_t>;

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

// A fresh directory under the system's temporary directory, removed with
// everything in it at the end.
class ScratchDirectory {
public:
    explicit ScratchDirectory(const std::string& stem);
    ~ScratchDirectory();
    ScratchDirectory(const ScratchDirectory&) = delete;
    ScratchDirectory& operator=(const ScratchDirectory&) = delete;

    // Ends with its separator, like the game's DataDir.
    const std::string& Dir() const { return dir_; }
    std::string Path(const char* name) const { return dir_ + name; }

private:
    std::string dir_;
};

} // namespace vorlo::robust
