#include "ui/SingleInstance.h"

#include "model/FileDescriptor.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace vorlo {

namespace {

// Opens dir only if it is a real directory (not a symbolic link) that belongs
// to this user and that nobody else may enter.
int OpenPrivateDirectory(const std::string& dir) {
    if (dir.empty())
        return -1;
    FileDescriptor fd(::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    struct stat info {};
    if (fd.Get() < 0 || ::fstat(fd.Get(), &info) != 0)
        return -1;
    if (!S_ISDIR(info.st_mode) || info.st_uid != ::geteuid() || (info.st_mode & 077) != 0)
        return -1;
    return fd.Release();
}

int OpenLockDirectory(const LockPlace& place) {
    const int runtime = OpenPrivateDirectory(place.runtimeDir);
    if (runtime >= 0)
        return runtime;
    if (place.fallbackDir.empty())
        return -1;
    // An existing directory is checked, never changed: mkdir fails on it.
    if (::mkdir(place.fallbackDir.c_str(), 0700) != 0 && errno != EEXIST)
        return -1;
    return OpenPrivateDirectory(place.fallbackDir);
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

// ":0" and ":0.1" name screens of one X display, and so one session.
std::string X11Session(std::string display) {
    const auto colon = display.rfind(':');
    const auto dot = display.find('.', colon == std::string::npos ? 0 : colon);
    if (colon != std::string::npos && dot != std::string::npos)
        display.erase(dot);
    return "x11" + display;
}

std::string Environment(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

} // namespace

LockPlace SessionLockPlace() {
    LockPlace place;
    place.runtimeDir = Environment("XDG_RUNTIME_DIR");
    place.fallbackDir = "/tmp/vorlo-" + std::to_string(::geteuid());
    const std::string wayland = Environment("WAYLAND_DISPLAY");
    const std::string x11 = Environment("DISPLAY");
    if (!wayland.empty())
        place.session = "wayland-" + wayland;
    else if (!x11.empty())
        place.session = X11Session(x11);
    else
        place.session = "nodisplay";
    return place;
}

SingleInstanceLock::SingleInstanceLock(const LockPlace& place) {
    const FileDescriptor dir(OpenLockDirectory(place));
    if (dir.Get() < 0)
        return;
    FileDescriptor file(::openat(dir.Get(), LockFileName(place.session).c_str(),
                                 O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600));
    if (file.Get() < 0)
        return;
    if (::flock(file.Get(), LOCK_EX | LOCK_NB) != 0) {
        if (errno == EWOULDBLOCK)
            state_ = InstanceLock::HeldElsewhere;
        return;
    }
    fd_ = std::move(file);
    state_ = InstanceLock::Held;
}

} // namespace vorlo
