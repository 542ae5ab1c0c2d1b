#include "game/DataPlaces.h"

#include "base/FileDescriptor.h"
#include "base/PlayerFiles.h"
#include "base/SystemCalls.h"
#include "base/Temporaries.h"
#include "model/InOutError.h"
#include "model/PuzzleFiles.h"

#include <cerrno>
#include <cstdlib>
#include <exception>
#include <fcntl.h>
#include <pwd.h>
#include <span>
#include <stdio.h>
#include <string_view>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace vorlo {

namespace {

using Bytes = std::vector<std::uint8_t>;

constexpr char TemporaryStem[] = ".vorlo.usr.";

[[noreturn]] void Fail(const std::string& path, int error = errno) {
    throw EInOutError(InOutCodeForErrno(error), path);
}

bool Exists(const std::string& path) {
    struct stat status {};
    return ::lstat(path.c_str(), &status) == 0;
}

// Whether path names something, or may where the system cannot tell: in a
// folder the player may not enter.
bool MayExist(const std::string& path) {
    struct stat status {};
    return ::lstat(path.c_str(), &status) == 0 || (errno != ENOENT && errno != ENOTDIR);
}

bool IsAbsolute(const std::string& path) {
    return !path.empty() && path.front() == '/';
}

// A file that cannot be opened; where the player may not even enter its
// folder, the folder is what the player has to act on.
[[noreturn]] void FailToOpen(const std::string& path, int error) {
    const std::string folder = path.substr(0, path.find_last_of('/') + 1);
    if (error == EACCES && ::faccessat(AT_FDCWD, folder.c_str(), X_OK, AT_EACCESS) != 0)
        Fail(folder, error);
    Fail(path, error);
}

// The whole progress file at path. A file that is no regular file of the
// progress file's size is copied for no one: it fails as a read past its end.
Bytes WholeProgressFile(const std::string& path) {
    const FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
    if (!fd.IsOpen())
        FailToOpen(path, errno);
    struct stat status {};
    if (::fstat(fd.Get(), &status) != 0)
        Fail(path);
    Bytes bytes(ProgressFileSize + 1);
    if (!S_ISREG(status.st_mode) || status.st_size != ProgressFileSize ||
        ReadFully(fd.Get(), std::as_writable_bytes(std::span(bytes))) != ProgressFileSize)
        throw EInOutError(InOutCode::PastTheEnd, path);
    bytes.resize(ProgressFileSize);
    return bytes;
}

// The first of seeds that is a whole progress file; where none is, the
// failure of expected, the one that should have been there.
Bytes FirstWholeProgressFile(const std::vector<std::string>& seeds, const std::string& expected) {
    std::exception_ptr expectedFailure;
    for (const std::string& seed : seeds) {
        try {
            return WholeProgressFile(seed);
        } catch (const EInOutError&) {
            if (seed == expected)
                expectedFailure = std::current_exception();
        }
    }
    std::rethrow_exception(expectedFailure);
}

// Refuses a folder that is not the player's to keep files in
// (base/PlayerFiles.h).
void CheckPlayersFolder(const std::string& folder) {
    struct stat status {};
    if (::stat(folder.c_str(), &status) != 0)
        Fail(folder);
    switch (TrustOf(status)) {
    case FolderTrust::Player:
        return;
    case FolderTrust::AnotherUser:
        throw EInOutError(InOutCode::FolderOfAnotherUser, folder);
    case FolderTrust::OthersMayWrite:
        throw EInOutError(InOutCode::FolderOthersMayWrite, folder);
    }
}

// Each missing folder of path, parents first, private to the player as the
// base-directory rules ask.
void MakeFolders(const std::string& path) {
    for (std::size_t end = path.find('/', 1); end != std::string::npos;
         end = path.find('/', end + 1)) {
        const std::string folder = path.substr(0, end);
        if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)
            Fail(folder + '/');
    }
}

bool IsProgressTemporary(std::string_view name) {
    return IsTemporaryOf(name, ProgressFileName);
}

// Gives the temporary its own name unless a file has it already: the
// rename leaves nothing behind; where the file system has no such rename
// (NFS), a second name and the removal of the first.
bool GiveName(const std::string& temporary, const std::string& target) {
    if (::renameat2(AT_FDCWD, temporary.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) == 0)
        return true;
    if (errno != EINVAL && errno != ENOSYS)
        return errno == EEXIST;
    const bool linked = ::link(temporary.c_str(), target.c_str()) == 0 || errno == EEXIST;
    const int error = errno;
    ::unlink(temporary.c_str());
    errno = error;
    return linked;
}

// Writes bytes as folder's progress file: under a temporary name, synced,
// then given its own name, which never replaces a file that is there.
void PlaceProgressFile(const std::string& folder, int folderFd, const Bytes& bytes) {
    const std::string target = folder + ProgressFileName;
    std::string temporary = folder + TemporaryStem + "XXXXXX";
    FileDescriptor file(::mkostemp(temporary.data(), O_CLOEXEC));
    if (!file.IsOpen())
        Fail(target);
    const bool written = ::fchmod(file.Get(), CreationMode()) == 0 &&
                         WriteFully(file.Get(), std::as_bytes(std::span(bytes))) &&
                         ::fsync(file.Get()) == 0 && file.Close();
    if (!written || !GiveName(temporary, target)) {
        const int error = errno;
        ::unlink(temporary.c_str());
        Fail(target, error);
    }
    ::fsync(folderFd);
}

void MakeProgressFile(const std::string& folder, const Bytes& bytes) {
    MakeFolders(folder);
    CheckPlayersFolder(folder);
    const FileDescriptor folderFd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!folderFd.IsOpen())
        Fail(folder);
    // Two first starts at once take turns; the second finds the file made.
    if (::flock(folderFd.Get(), LOCK_EX) == 0)
        RemoveStaleTemporaries(folderFd.Get(), IsProgressTemporary);
    if (!Exists(folder + ProgressFileName))
        PlaceProgressFile(folder, folderFd.Get(), bytes);
}

bool PlayerMayWrite(const std::string& path) {
    struct stat status {};
    return ::stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode) &&
           ::faccessat(AT_FDCWD, path.c_str(), R_OK | W_OK, AT_EACCESS) == 0;
}

std::string Environment(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

// $HOME where it is an absolute path, else the user database's.
std::string HomeDirectory() {
    const std::string home = Environment("HOME");
    if (IsAbsolute(home))
        return home;
    const passwd* user = ::getpwuid(::geteuid());
    return user && user->pw_dir ? user->pw_dir : "";
}

} // namespace

std::string LibraryDirectory(const std::string& programDir, const std::string& dataFromProgram) {
    if (Exists(programDir + PuzzleLibraryName) || dataFromProgram.empty())
        return programDir;
    const std::string installed = programDir + dataFromProgram;
    return MayExist(installed + PuzzleLibraryName) ? installed : programDir;
}

std::string PlayerDataDirectory(const std::string& xdgDataHome, const std::string& home) {
    if (IsAbsolute(xdgDataHome))
        return xdgDataHome + "/vorlo/";
    if (IsAbsolute(home))
        return home + "/.local/share/vorlo/";
    return "";
}

std::string ProgressDirectory(const std::string& programDir, const std::string& libraryDir,
                              const std::string& playerDir) {
    if (PlayerMayWrite(programDir + ProgressFileName)) {
        CheckPlayersFolder(programDir);
        return programDir;
    }
    if (playerDir.empty())
        throw EInOutError(InOutCode::ProgressFolderUnknown);
    if (Exists(playerDir + ProgressFileName)) {
        CheckPlayersFolder(playerDir);
        return playerDir;
    }
    const std::string besideTheProgram = programDir + ProgressFileName;
    const std::string fresh = libraryDir + FreshProgressName;
    const Bytes seed = FirstWholeProgressFile(
        {besideTheProgram, programDir + EarlierGameFolder + ProgressFileName, fresh},
        libraryDir == programDir ? besideTheProgram : fresh);
    MakeProgressFile(playerDir, seed);
    return playerDir;
}

std::string PlayerProgressDirectory(const std::string& programDir, const std::string& libraryDir) {
    return ProgressDirectory(programDir, libraryDir,
                             PlayerDataDirectory(Environment("XDG_DATA_HOME"), HomeDirectory()));
}

} // namespace vorlo
