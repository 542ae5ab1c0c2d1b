#include "ui/SingleInstance.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace vorlo {

namespace {

std::string SystemError(const std::string& path) {
    return path + ": " + std::strerror(errno);
}

// Opens dir only if it is a real directory (not a symbolic link) that belongs
// to this user and that nobody else may enter; else tells why not.
FileDescriptor OpenPrivateDirectory(const std::string& dir, std::string& problem) {
    FileDescriptor fd(::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    struct stat info {};
    if (!fd.IsOpen() || ::fstat(fd.Get(), &info) != 0) {
        problem = SystemError(dir);
        return {};
    }
    if (info.st_uid != ::geteuid() || (info.st_mode & 077) != 0) {
        problem = dir + ": belongs to another user or is open to others";
        return {};
    }
    return fd;
}

// An existing directory is checked, never changed: mkdir fails on it.
FileDescriptor MakePrivateDirectory(const std::string& dir, std::string& problem) {
    const std::string parent = std::filesystem::path(dir).parent_path().string();
    ::mkdir(parent.c_str(), 0700);
    if (::mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST) {
        problem = SystemError(dir);
        return {};
    }
    return OpenPrivateDirectory(dir, problem);
}

// Letters, digits, '-' and '.' are kept; anything else becomes '_', so a
// session name never reaches outside the directory.
std::string LockFileName(const std::string& session) {
    std::string name = "vorlo-";
    for (char c : session) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                           (c >= '0' && c <= '9') || c == '-' || c == '.';
        name += plain ? c : '_';
    }
    return name + ".lock";
}

// The lock file name in dir, taken with an exclusive flock; a name that is
// a symbolic link, dangling or not, is never followed.
InstanceLock TakeLock(const FileDescriptor& dir, const std::string& dirPath,
                      const std::string& name, FileDescriptor& held, std::string& problem) {
    FileDescriptor file(
        ::openat(dir.Get(), name.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600));
    if (!file.IsOpen() || ::flock(file.Get(), LOCK_EX | LOCK_NB) != 0) {
        if (file.IsOpen() && errno == EWOULDBLOCK)
            return InstanceLock::HeldElsewhere;
        problem = SystemError(dirPath + '/' + name);
        return InstanceLock::Unavailable;
    }
    held = std::move(file);
    return InstanceLock::Held;
}

// Reads a decimal number at text as the X library does; false when none.
bool ReadNumber(const char*& text, unsigned long& number) {
    if (*text < '0' || *text > '9')
        return false;
    char* end = nullptr;
    number = std::strtoul(text, &end, 10);
    text = end;
    return true;
}

// "[protocol/][host]:display[.screen]", parsed as the X library parses it.
// The screen is dropped, and the host "unix" and the protocol "unix" name the
// local display as no host does: ":0", ":0.1", "unix:0" and "unix/:0" are
// one session. A name that does not parse is kept as it is.
std::string X11Session(const std::string& display) {
    std::string name = display;
    std::string protocol;
    if (const auto slash = name.rfind('/'); slash != std::string::npos) {
        protocol = name.substr(0, slash);
        name.erase(0, slash + 1);
    }
    const auto colon = name.rfind(':');
    if (colon == std::string::npos)
        return "x11" + display;
    const char* text = name.c_str() + colon + 1;
    unsigned long number = 0, screen = 0;
    if (!ReadNumber(text, number) || (*text == '.' && !ReadNumber(++text, screen)) || *text != '\0')
        return "x11" + display;
    std::string host = name.substr(0, colon);
    if (host == "unix" || protocol == "unix")
        host.clear();
    return "x11" + host + ':' + std::to_string(number);
}

// A bare name is a socket in the runtime directory, a path the socket itself:
// "wayland-0" and "$XDG_RUNTIME_DIR/wayland-0" are one session.
std::string WaylandSession(const std::string& display, const std::string& runtimeDir) {
    namespace fs = std::filesystem;
    const fs::path socket = fs::path(display).lexically_normal();
    const bool inRuntimeDir =
        socket.is_absolute() && !runtimeDir.empty() &&
        socket.parent_path() == fs::path(runtimeDir + '/').lexically_normal().parent_path();
    return "wayland-" + (inRuntimeDir ? socket.filename().string() : display);
}

std::string Environment(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

// $XDG_CACHE_HOME where it is an absolute path, else ~/.cache, with the home
// from $HOME or else from the user database; empty where there is none.
std::string UserCacheDir() {
    const std::string cache = Environment("XDG_CACHE_HOME");
    if (!cache.empty() && cache.front() == '/')
        return cache;
    std::string home = Environment("HOME");
    if (home.empty() || home.front() != '/') {
        const passwd* user = ::getpwuid(::geteuid());
        home = user && user->pw_dir ? user->pw_dir : "";
    }
    return home.empty() || home.front() != '/' ? "" : home + "/.cache";
}

std::string HostName() {
    char name[256] = {};
    return ::gethostname(name, sizeof name - 1) == 0 ? name : "";
}

} // namespace

LockPlace SessionLockPlace() {
    LockPlace place;
    place.runtimeDir = Environment("XDG_RUNTIME_DIR");
    const std::string cache = UserCacheDir();
    if (!cache.empty())
        place.fallbackDir = cache + "/vorlo";
    place.host = HostName();
    const std::string wayland = Environment("WAYLAND_DISPLAY");
    const std::string x11 = Environment("DISPLAY");
    if (!wayland.empty())
        place.session = WaylandSession(wayland, place.runtimeDir);
    else if (!x11.empty())
        place.session = X11Session(x11);
    else
        place.session = "nodisplay";
    return place;
}

// The runtime directory first; where it is unusable or its lock cannot be
// made, the fallback. Every copy takes the same way under the same
// conditions, so two copies always meet at the same lock.
SingleInstanceLock::SingleInstanceLock(const LockPlace& place) {
    std::string runtimeProblem = "XDG_RUNTIME_DIR is not set";
    if (!place.runtimeDir.empty()) {
        const FileDescriptor dir = OpenPrivateDirectory(place.runtimeDir, runtimeProblem);
        if (dir.IsOpen()) {
            state_ =
                TakeLock(dir, place.runtimeDir, LockFileName(place.session), fd_, runtimeProblem);
            if (state_ != InstanceLock::Unavailable)
                return;
        }
    }
    std::string fallbackProblem = "no home directory";
    if (!place.fallbackDir.empty()) {
        const FileDescriptor dir = MakePrivateDirectory(place.fallbackDir, fallbackProblem);
        if (dir.IsOpen()) {
            state_ = TakeLock(dir, place.fallbackDir,
                              LockFileName(place.session + '-' + place.host), fd_, fallbackProblem);
            if (state_ != InstanceLock::Unavailable)
                return;
        }
    }
    problem_ = "vorlo: no lock keeps a second copy from running on the same progress file (" +
               runtimeProblem + "; " + fallbackProblem + "); running without one";
}

} // namespace vorlo
