#include "tools/generator/PuzzleSetWriter.h"

#include "model/FileDescriptor.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <span>
#include <string>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>
#include <utility>

namespace vorlo {

namespace {

[[noreturn]] void Fail(const std::string& step, const char* name, int error = errno) {
    throw std::system_error(error, std::generic_category(), step + " " + name);
}

std::string PathIn(const std::string& dir, const char* name) {
    return dir + '/' + name;
}

// Hidden, and unique once mkstemp has filled in the X's.
std::string TemporaryPath(const std::string& dir, const char* name) {
    return dir + "/." + name + ".XXXXXX";
}

int OpenTemporary(std::string& path, const char* name) {
    const int fd = ::mkostemp(path.data(), O_CLOEXEC);
    if (fd < 0)
        Fail("cannot create", name);
    return fd;
}

// The permissions a plainly created file gets, rather than mkstemp's 0600.
mode_t CreationMode() {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

bool WriteAll(int fd, std::span<const std::uint8_t> bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0) {
            if (written == 0)
                errno = EIO;
            return false;
        }
        bytes = bytes.subspan(static_cast<std::size_t>(written));
    }
    return true;
}

// A file being written under a temporary name beside its final name; it is
// removed again unless it has been renamed to that name.
class TemporaryFile {
public:
    TemporaryFile(const std::string& dir, const char* name, mode_t mode)
        : name_(name), path_(TemporaryPath(dir, name)), fd_(OpenTemporary(path_, name)) {
        if (::fchmod(fd_.Get(), mode) != 0)
            Fail("cannot create", name_);
    }
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;
    ~TemporaryFile() {
        if (!path_.empty())
            ::unlink(path_.c_str());
    }

    const std::string& Path() const { return path_; }

    // Writes the bytes and sets them on their way to the disk without
    // waiting, so that the writes of both files overlap.
    void Write(std::span<const std::uint8_t> bytes) {
        if (!WriteAll(fd_.Get(), bytes) ||
            ::sync_file_range(fd_.Get(), 0, 0, SYNC_FILE_RANGE_WRITE) != 0)
            Fail("cannot write", name_);
    }

    // Waits until the bytes and what it takes to read them back are on the
    // disk, then closes the file.
    void Sync() {
        if (::fdatasync(fd_.Get()) != 0 || !fd_.Close())
            Fail("cannot write", name_);
    }

    void RenameTo(const std::string& target) {
        if (::rename(path_.c_str(), target.c_str()) != 0)
            Fail("cannot replace", name_);
        path_.clear();
    }

private:
    const char* name_;
    std::string path_;
    FileDescriptor fd_;
};

// A second name for the old library while the new pair goes in.
class OldLibrary {
public:
    OldLibrary(std::string library, std::string backup)
        : library_(std::move(library)), backup_(std::move(backup)) {
        if (::link(library_.c_str(), backup_.c_str()) == 0)
            state_ = State::Linked;
        else if (errno == ENOENT)
            state_ = State::Missing;
    }
    OldLibrary(const OldLibrary&) = delete;
    OldLibrary& operator=(const OldLibrary&) = delete;
    ~OldLibrary() {
        if (state_ == State::Linked)
            ::unlink(backup_.c_str());
    }

    // Puts the old library back under its name, or removes the new one when
    // there was none.
    void Restore() {
        if (state_ == State::Missing)
            ::unlink(library_.c_str());
        else if (state_ == State::Linked)
            // A backup that cannot be renamed back stays: it is then the only
            // copy of the old library.
            ::rename(backup_.c_str(), library_.c_str());
        state_ = State::Released;
    }

private:
    // Unavailable: the library is there but cannot be linked (a directory, or
    // a file system without hard links); it can then not be put back.
    enum class State { Unavailable, Missing, Linked, Released };

    std::string library_;
    std::string backup_;
    State state_ = State::Unavailable;
};

} // namespace

std::array<std::uint8_t, PuzzleLibrarySize> LibraryBytes(const PuzzleSet& set) {
    std::array<std::uint8_t, PuzzleLibrarySize> bytes{};
    for (int k = 1; k <= PuzzleCount; ++k)
        for (int i = 0; i < 4; ++i)
            bytes[4 * (k - 1) + i] = static_cast<std::uint8_t>(set.PuzzleTable[k] >> (8 * i));
    return bytes;
}

std::array<std::uint8_t, ProgressFileSize> ProgressBytes(const PuzzleSet& set) {
    std::array<std::uint8_t, ProgressFileSize> bytes{1, 0};
    for (int k = 1; k <= PuzzleCount; ++k)
        bytes[k + 1] = InitialBestSteps(set.WalkLength[k]);
    return bytes;
}

void WritePuzzleSet(const PuzzleSet& set, const std::string& dir) {
    const mode_t mode = CreationMode();
    TemporaryFile library(dir, PuzzleLibraryName, mode);
    library.Write(LibraryBytes(set));
    TemporaryFile progress(dir, ProgressFileName, mode);
    progress.Write(ProgressBytes(set));
    library.Sync();
    progress.Sync();

    OldLibrary old(PathIn(dir, PuzzleLibraryName), library.Path() + ".old");
    library.RenameTo(PathIn(dir, PuzzleLibraryName));
    try {
        progress.RenameTo(PathIn(dir, ProgressFileName));
    } catch (const std::system_error&) {
        old.Restore();
        throw;
    }
}

} // namespace vorlo
