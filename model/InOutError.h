#pragma once

// The one error of the file layer: a failed open, seek, read, write or close,
// carrying the I/O code that names what went wrong. Host errors are mapped
// onto these codes in InOutError.cpp, where the mapping is documented.

#include <stdexcept>
#include <string>

namespace vorlo {

namespace InOutCode {
inline constexpr int FileNotFound = 2;
inline constexpr int PathNotFound = 3;
inline constexpr int TooManyOpenFiles = 4;
inline constexpr int AccessDenied = 5;
// The file ends before a whole record: a read meets its end, or a write
// would reach past it (the layer never grows a file).
inline constexpr int PastTheEnd = 100;
inline constexpr int DiskFull = 101;
inline constexpr int NegativeSeek = 131;
// The system tells neither the running program's file nor the path it was
// started by, so the data directory beside it is unknown and no file is opened.
inline constexpr int ProgramFileUnknown = 150;
// Neither XDG_DATA_HOME nor a home directory names a folder for the player's
// progress file.
inline constexpr int ProgressFolderUnknown = 151;
// The folder of the player's files is not the player's to keep (see
// base/PlayerFiles.h): another user owns it, or other users may write it.
inline constexpr int FolderOfAnotherUser = 152;
inline constexpr int FolderOthersMayWrite = 153;
// The player's file is a symbolic link, which the game never writes through.
inline constexpr int SymbolicLink = 154;
} // namespace InOutCode

// The text of an I/O code that has one of its own; nullptr for every other
// code, whose text is GenericInOutMessage with the code for %d.
const char* OwnInOutMessage(int code);
inline constexpr char GenericInOutMessage[] = "I/O エラー (%d)";

// The text shown to the player for an I/O code, without the closing full stop.
std::string InOutMessage(int code);

// The I/O code for a host error number (errno).
int InOutCodeForErrno(int hostError);

class EInOutError : public std::runtime_error {
public:
    // path: the file or folder the failure concerns, where the thrower knows
    // one that the player can act on; empty otherwise.
    explicit EInOutError(int code, std::string path = {});

    int ErrorCode() const noexcept { return code_; }
    const std::string& Path() const noexcept { return path_; }

private:
    int code_;
    std::string path_;
};

} // namespace vorlo
