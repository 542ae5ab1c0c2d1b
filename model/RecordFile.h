#pragma once

// A data file opened for one operation of the file layer: reads and writes
// whole records at a position the caller seeks to. Every failure throws
// EInOutError naming the file's path; the destructor closes a file that is still open and keeps
// quiet, so the error of the step that failed is the one that goes up.

#include "base/FileDescriptor.h"

#include <cstdint>
#include <span>
#include <string>
#include <sys/types.h>

namespace vorlo {

enum class OpenMode { ReadOnly, ReadWrite };

class RecordFile {
public:
    // Opens an existing file; a missing file is an error, never created. A
    // file opened for writing is the player's, and a symbolic link in its
    // place is refused (code SymbolicLink): the library, only read, may be one.
    RecordFile(const std::string& path, OpenMode mode, int recordSize);
    RecordFile(const RecordFile&) = delete;
    RecordFile& operator=(const RecordFile&) = delete;

    // Moves to byte record * recordSize; a negative position is refused
    // before it reaches the system.
    void Seek(std::int32_t record);

    // Takes a write lock on the record at the current position, waiting for
    // another process that holds it; the lock goes with the close. The lock
    // belongs to this open file alone (an open file description lock), so it
    // never meets a lock that the same process holds on another part of the
    // file through another descriptor.
    void LockRecord();

    // Reads one whole record at the current position and moves past it. A read
    // that meets the end of the file first fails with code 100.
    void Read(std::span<std::uint8_t> record);
    // Writes one or more whole records at the current position, all in one
    // call of the system, and moves past them. A write never extends the file:
    // one that would reach past its end stores nothing and fails with code 100.
    void Write(std::span<const std::uint8_t> records);

    // The checked close of the success path.
    void Close();

    const std::string& Path() const { return path_; }

private:
    std::string path_;
    FileDescriptor fd_;
    int recordSize_;
    off_t position_ = 0;
};

} // namespace vorlo
