#include "model/RecordFile.h"

#include "base/PlayerFiles.h"
#include "base/SystemCalls.h"
#include "model/InOutError.h"

#include <cassert>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace vorlo {

namespace {

[[noreturn]] void ThrowHostError(const std::string& path) {
    throw EInOutError(InOutCodeForErrno(errno), path);
}

// Only a regular file has a size a write could grow; devices such as
// /dev/full take the write and report their own error.
void CheckWithinFile(int fd, off_t end, const std::string& path) {
    struct stat status;
    if (fstat(fd, &status) != 0)
        ThrowHostError(path);
    if (S_ISREG(status.st_mode) && end > status.st_size)
        throw EInOutError(InOutCode::PastTheEnd, path);
}

// Moves a whole record at position through io (pread or pwrite), which may
// move less than asked or be interrupted; a call that moves nothing means the
// file or the disk ends there, reported as noProgressCode.
template <typename Byte, typename Io>
void Transfer(std::span<Byte> record, off_t position, int noProgressCode, const std::string& path,
              Io io) {
    std::size_t done = 0;
    while (done < record.size()) {
        const ssize_t n = RetryInterrupted([&] {
            return io(record.data() + done, record.size() - done,
                      position + static_cast<off_t>(done));
        });
        if (n < 0)
            ThrowHostError(path);
        if (n == 0)
            throw EInOutError(noProgressCode, path);
        done += static_cast<std::size_t>(n);
    }
}

// A failed open. Where a file that may not be a link is a link to a file,
// that is what the player hears; a link that leads nowhere fails as the
// path it leads to would.
[[noreturn]] void ThrowOpenError(const std::string& path) {
    struct stat target;
    if (errno == ELOOP && ::stat(path.c_str(), &target) == 0)
        throw EInOutError(InOutCode::SymbolicLink, path);
    ThrowHostError(path);
}

} // namespace

RecordFile::RecordFile(const std::string& path, OpenMode mode, int recordSize)
    : path_(path), recordSize_(recordSize) {
    // O_NONBLOCK lets a FIFO put in place of a data file fail at its first
    // read or write instead of hanging the game in open(); regular files
    // ignore it.
    constexpr int Flags = O_NOCTTY | O_NONBLOCK;
    const int fd =
        mode == OpenMode::ReadOnly
            ? RetryInterrupted([&] { return ::open(path.c_str(), O_RDONLY | O_CLOEXEC | Flags); })
            : OpenWithoutLinks(path, O_RDWR | Flags);
    if (fd < 0)
        ThrowOpenError(path_);
    fd_.Reset(fd);
}

void RecordFile::Seek(std::int32_t record) {
    const off_t position = static_cast<off_t>(record) * recordSize_;
    if (position < 0)
        throw EInOutError(InOutCode::NegativeSeek, path_);
    position_ = position;
}

void RecordFile::LockRecord() {
    struct flock lock {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    lock.l_start = position_;
    lock.l_len = recordSize_;
    if (RetryInterrupted([&] { return ::fcntl(fd_.Get(), F_OFD_SETLKW, &lock); }) != 0)
        ThrowHostError(path_);
}

void RecordFile::Read(std::span<std::uint8_t> record) {
    assert(record.size() == static_cast<std::size_t>(recordSize_));
    Transfer(record, position_, InOutCode::PastTheEnd, path_,
             [this](auto* data, auto size, auto at) { return pread(fd_.Get(), data, size, at); });
    position_ += recordSize_;
}

// The loop in Transfer only goes on after a short write, which the system
// makes of a write this small within a regular file only when a file-size
// limit falls inside it.
void RecordFile::Write(std::span<const std::uint8_t> records) {
    assert(!records.empty() && records.size() % static_cast<std::size_t>(recordSize_) == 0);
    const auto size = static_cast<off_t>(records.size());
    CheckWithinFile(fd_.Get(), position_ + size, path_);
    Transfer(records, position_, InOutCode::DiskFull, path_,
             [this](auto* data, auto size, auto at) { return pwrite(fd_.Get(), data, size, at); });
    position_ += size;
}

void RecordFile::Close() {
    if (!fd_.Close())
        ThrowHostError(path_);
}

} // namespace vorlo
