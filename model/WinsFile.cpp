#include "model/WinsFile.h"

#include "base/FileDescriptor.h"
#include "base/ReplaceFile.h"
#include "base/SystemCalls.h"
#include "base/Temporaries.h"
#include "model/InOutError.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <utility>

namespace vorlo {

namespace {

using WinsBytes = std::array<std::uint8_t, WinsFileSize>;

constexpr std::size_t MagicSize = sizeof WinsMagic - 1;
constexpr int ChecksumAt = WinsHeaderSize + PuzzleCount;

std::uint32_t NumberAt(const WinsBytes& bytes, int at, int size) {
    std::uint32_t number = 0;
    for (int i = size - 1; i >= 0; --i)
        number = number << 8 | bytes[at + i];
    return number;
}

void PutNumber(WinsBytes& bytes, int at, int size, std::uint32_t number) {
    for (int i = 0; i < size; ++i)
        bytes[at + i] = static_cast<std::uint8_t>(number >> (8 * i));
}

WinsBytes Encoded(const PuzzleStates& states) {
    WinsBytes bytes{};
    std::copy_n(WinsMagic, MagicSize, bytes.begin());
    PutNumber(bytes, 8, 2, WinsVersion);
    PutNumber(bytes, 10, 2, PuzzleCount);
    for (int k = 1; k <= PuzzleCount; ++k)
        bytes[WinsHeaderSize - 1 + k] = static_cast<std::uint8_t>(states[k]);
    PutNumber(bytes, ChecksumAt, 4, Crc32(std::span(bytes).first(ChecksumAt)));
    return bytes;
}

// The states of a whole file into states; else what is wrong with it.
std::optional<std::string> Decode(const WinsBytes& bytes, PuzzleStates& states) {
    if (!std::equal(WinsMagic, WinsMagic + MagicSize, bytes.begin()))
        return "is no wins file";
    if (const auto version = NumberAt(bytes, 8, 2); version != WinsVersion)
        return "is of version " + std::to_string(version) + ", unknown here";
    if (const auto count = NumberAt(bytes, 10, 2); count != PuzzleCount)
        return "is for " + std::to_string(count) + " puzzles, not " + std::to_string(PuzzleCount);
    if (NumberAt(bytes, ChecksumAt, 4) != Crc32(std::span(bytes).first(ChecksumAt)))
        return "fails its checksum";
    for (int k = 1; k <= PuzzleCount; ++k) {
        const std::uint8_t state = bytes[WinsHeaderSize - 1 + k];
        if (state > static_cast<std::uint8_t>(PuzzleState::Perfect))
            return "holds a state of " + std::to_string(state) + " for puzzle " + std::to_string(k);
        states[k] = static_cast<PuzzleState>(state);
    }
    return std::nullopt;
}

WinsFound Damaged(std::string damage) {
    WinsFound found;
    found.kind = WinsFound::Kind::Damaged;
    found.damage = std::move(damage);
    return found;
}

std::string Unreadable(int error) {
    return std::string("cannot be read (") + std::strerror(error) + ")";
}

bool IsWinsTemporary(std::string_view name) {
    return IsTemporaryOf(name, WinsFileName);
}

} // namespace

std::uint32_t Crc32(std::span<const std::uint8_t> bytes) {
    std::uint32_t crc = 0xFFFFFFFF;
    for (const std::uint8_t byte : bytes) {
        crc ^= byte;
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 1) != 0 ? crc >> 1 ^ 0xEDB88320 : crc >> 1;
    }
    return ~crc;
}

// O_NONBLOCK, so that a FIFO at the name is found out instead of waited on.
WinsFound ReadWinsFile(const std::string& dir) {
    const std::string path = dir + WinsFileName;
    const FileDescriptor fd(RetryInterrupted([&] {
        return ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    }));
    if (!fd.IsOpen()) {
        if (errno == ENOENT)
            return {};
        return Damaged(errno == ELOOP ? "is a symbolic link, which is not followed"
                                      : Unreadable(errno));
    }
    struct stat status {};
    if (::fstat(fd.Get(), &status) != 0)
        return Damaged(Unreadable(errno));
    if (!S_ISREG(status.st_mode))
        return Damaged("is not a regular file");
    // One byte more than a whole file, to tell a longer one.
    std::array<std::uint8_t, WinsFileSize + 1> read{};
    const ssize_t size = ReadFully(fd.Get(), std::as_writable_bytes(std::span(read)));
    if (size < 0)
        return Damaged(Unreadable(errno));
    if (size != WinsFileSize)
        return Damaged(size > WinsFileSize
                           ? "is longer than " + std::to_string(WinsFileSize) + " bytes"
                           : "has " + std::to_string(size) + " bytes, not " +
                                 std::to_string(WinsFileSize));
    WinsBytes bytes;
    std::copy_n(read.begin(), WinsFileSize, bytes.begin());
    WinsFound found;
    if (std::optional<std::string> damage = Decode(bytes, found.states))
        return Damaged(std::move(*damage));
    found.kind = WinsFound::Kind::Whole;
    return found;
}

void WriteWinsFile(const std::string& dir, const PuzzleStates& states) {
    const WinsBytes bytes = Encoded(states);
    if (!ReplaceFile(dir, WinsFileName, std::as_bytes(std::span(bytes)), IsWinsTemporary))
        throw EInOutError(InOutCodeForErrno(errno), dir + WinsFileName);
}

} // namespace vorlo
