#include "tools/generator/PuzzleSetWriter.h"

#include "base/FileDescriptor.h"
#include "base/SystemCalls.h"
#include "base/Temporaries.h"

#include <cerrno>
#include <fcntl.h>
#include <span>
#include <stdexcept>
#include <sys/file.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>
#include <utility>

namespace vorlo {

namespace {

constexpr std::string_view BackupSuffix = ".old";

[[noreturn]] void Fail(const std::string& what, int error = errno) {
    throw std::system_error(error, std::generic_category(), what);
}

// The directory that takes the pair. Runs in one directory take turns: each
// holds a lock on it from before it looks for stale temporaries until its
// pair is in, so a temporary found under the lock is one that a killed run
// left behind.
class PairDirectory {
public:
    explicit PairDirectory(const std::string& path)
        : fd_(::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {
        if (!fd_.IsOpen())
            Fail("cannot open the directory");
        // Without the lock (a file system that has none) any temporary might
        // be another run's, so none is removed.
        if (::flock(fd_.Get(), LOCK_EX) == 0)
            RemoveStaleTemporaries(fd_.Get(), IsTemporaryName);
    }

    // So that a crash right after the run finds the new pair on the disk.
    // Called once both renames are done, so a failure tells of the new pair.
    void Sync() {
        if (::fsync(fd_.Get()) != 0)
            throw PairNotConfirmed(errno);
    }

private:
    FileDescriptor fd_;
};

// A new file under a temporary name beside its final name; removed again
// unless it has been renamed to that name.
class TemporaryFile {
public:
    TemporaryFile(const std::string& dir, const char* name)
        : name_(name), path_(dir + "/." + name + ".XXXXXX"),
          fd_(::mkostemp(path_.data(), O_CLOEXEC)) {
        if (!fd_.IsOpen())
            Fail(std::string("cannot create ") + name_);
        if (::fchmod(fd_.Get(), CreationMode()) != 0) {
            const int error = errno;
            ::unlink(path_.c_str());
            Fail(std::string("cannot create ") + name_, error);
        }
    }
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;
    ~TemporaryFile() {
        if (!path_.empty())
            ::unlink(path_.c_str());
    }

    const std::string& Path() const { return path_; }

    void Write(std::span<const std::uint8_t> bytes) {
        if (!WriteFully(fd_.Get(), std::as_bytes(bytes)))
            Fail(std::string("cannot write ") + name_);
    }

    // Waits until the bytes are on the disk, then closes the file.
    void Sync() {
        if (::fsync(fd_.Get()) != 0 || !fd_.Close())
            Fail(std::string("cannot write ") + name_);
    }

    void RenameTo(const std::string& target) {
        if (::rename(path_.c_str(), target.c_str()) != 0)
            Fail(std::string("cannot replace ") + name_);
        path_.clear();
    }

private:
    const char* name_;
    std::string path_;
    FileDescriptor fd_;
};

// A second name for the old progress file while the new pair goes in, so
// that it can be put back if the new library cannot follow the new progress.
class OldProgress {
public:
    OldProgress(std::string path, std::string backup)
        : path_(std::move(path)), backup_(std::move(backup)) {
        // Without AT_SYMLINK_FOLLOW a symbolic link gets the second name
        // itself; its target is never touched.
        if (::linkat(AT_FDCWD, path_.c_str(), AT_FDCWD, backup_.c_str(), 0) == 0)
            state_ = State::Linked;
        else if (errno == ENOENT)
            state_ = State::Missing;
    }
    OldProgress(const OldProgress&) = delete;
    OldProgress& operator=(const OldProgress&) = delete;
    ~OldProgress() {
        if (state_ == State::Linked)
            ::unlink(backup_.c_str());
    }

    // Puts the old progress file back, or removes the new one when there was
    // none; false when neither can be done.
    bool PutBack() {
        if (state_ == State::Missing)
            return ::unlink(path_.c_str()) == 0;
        if (state_ != State::Linked || ::rename(backup_.c_str(), path_.c_str()) != 0)
            return false;
        state_ = State::PutBack;
        return true;
    }

private:
    // Unavailable: there is a file but no second name for it (a file system
    // without hard links, or no room for one).
    enum class State { Unavailable, Missing, Linked, PutBack };

    std::string path_;
    std::string backup_;
    State state_ = State::Unavailable;
};

} // namespace

PairNotConfirmed::PairNotConfirmed(int error)
    : std::system_error(error, std::generic_category(),
                        std::string("the new ") + PuzzleLibraryName + " and " + ProgressFileName +
                            " are in place, but not confirmed on the disk: cannot sync the "
                            "directory") {}

std::array<std::uint8_t, PuzzleLibrarySize> LibraryBytes(const PuzzleSet& set) {
    std::array<std::uint8_t, PuzzleLibrarySize> bytes{};
    for (int k = 1; k <= PuzzleCount; ++k)
        for (int i = 0; i < 4; ++i)
            bytes[4 * (k - 1) + i] = static_cast<std::uint8_t>(set.PuzzleTable[k] >> (8 * i));
    return bytes;
}

std::array<std::uint8_t, ProgressFileSize> ProgressBytes() {
    std::array<std::uint8_t, ProgressFileSize> bytes{1, 0};
    for (int k = 1; k <= PuzzleCount; ++k)
        bytes[k + 1] = FreshBestSteps(k);
    return bytes;
}

bool IsTemporaryName(std::string_view name) {
    if (IsTemporaryOf(name, PuzzleLibraryName) || IsTemporaryOf(name, ProgressFileName))
        return true;
    return name.ends_with(BackupSuffix) &&
           IsTemporaryOf(name.substr(0, name.size() - BackupSuffix.size()), ProgressFileName);
}

void WritePuzzleSet(const PuzzleSet& set, const std::string& dir) {
    PairDirectory directory(dir);
    TemporaryFile library(dir, PuzzleLibraryName);
    library.Write(LibraryBytes(set));
    TemporaryFile progress(dir, ProgressFileName);
    progress.Write(ProgressBytes());
    library.Sync();
    progress.Sync();

    // The progress file first: the old library with a fresh progress file is
    // a pair the game can use, the new library with old progress is not.
    OldProgress oldProgress(dir + '/' + ProgressFileName,
                            progress.Path() + std::string(BackupSuffix));
    progress.RenameTo(dir + '/' + ProgressFileName);
    try {
        library.RenameTo(dir + '/' + PuzzleLibraryName);
    } catch (const std::system_error& error) {
        if (oldProgress.PutBack())
            throw;
        throw std::runtime_error(std::string(error.what()) + "; " + ProgressFileName +
                                 " is a fresh progress file now, beside the old " +
                                 PuzzleLibraryName);
    }
    directory.Sync();
}

} // namespace vorlo
