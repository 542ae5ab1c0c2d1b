#include "tests/support/DataImage.h"

#include "model/PuzzleFiles.h"

#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>
#include <utility>

namespace vorlo::test {

namespace fs = std::filesystem;

namespace {

[[noreturn]] void Fail(const std::string& what) {
    throw std::system_error(errno, std::generic_category(), what);
}

} // namespace

// Read with the system's calls into the image's own buffer: the checks read
// both files after every command.
void ReadImage(const std::string& path, FileImage& image) {
    image.bytes.clear();
    const FileDescriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW));
    struct stat status {};
    if (file.Get() < 0 && errno == ENOENT) {
        image.kind = FileKind::Missing;
        return;
    }
    if (file.Get() < 0 || ::fstat(file.Get(), &status) != 0)
        Fail("cannot open " + path);
    if (!S_ISREG(status.st_mode)) {
        image.kind = FileKind::Other;
        return;
    }
    image.kind = FileKind::Regular;
    image.bytes.resize(static_cast<std::size_t>(status.st_size));
    for (std::size_t done = 0; done < image.bytes.size();) {
        const ssize_t got =
            ::read(file.Get(), image.bytes.data() + done, image.bytes.size() - done);
        if (got <= 0)
            Fail("cannot read " + path);
        done += static_cast<std::size_t>(got);
    }
}

FileImage ReadImage(const std::string& path) {
    FileImage image;
    ReadImage(path, image);
    return image;
}

void PlaceImage(const std::string& path, const FileImage& image) {
    fs::remove_all(path);
    if (image.kind == FileKind::Other) {
        fs::create_directory(path);
    } else if (image.kind == FileKind::Regular) {
        WriteBytes(path, image.bytes);
    }
}

FileImage RegularFile(Bytes bytes) {
    return {FileKind::Regular, std::move(bytes)};
}

DirectoryWatch::DirectoryWatch(const std::string& dir)
    : fd_(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
    constexpr std::uint32_t changes = IN_MODIFY | IN_ATTRIB | IN_CREATE | IN_DELETE |
                                      IN_MOVED_FROM | IN_MOVED_TO | IN_DELETE_SELF | IN_MOVE_SELF;
    if (fd_.IsOpen() && ::inotify_add_watch(fd_.Get(), dir.c_str(), changes) < 0)
        fd_.Reset();
}

bool DirectoryWatch::Changed() {
    if (!fd_.IsOpen())
        return true;
    bool changed = false;
    alignas(inotify_event) char events[4096];
    while (::read(fd_.Get(), events, sizeof events) > 0)
        changed = true;
    return changed;
}

} // namespace vorlo::test
