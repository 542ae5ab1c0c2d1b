#include "model/InOutError.h"

#include <cerrno>
#include <cstdio>
#include <utility>

namespace vorlo {

const char* OwnInOutMessage(int code) {
    switch (code) {
    case InOutCode::FileNotFound:
        return "ファイルが見つかりません";
    case InOutCode::PathNotFound:
        return "不正なファイル名です";
    case InOutCode::TooManyOpenFiles:
        return "オープンしたファイルが多すぎます";
    case InOutCode::AccessDenied:
        return "ファイルへのアクセスが拒否されました";
    case InOutCode::PastTheEnd:
        return "ファイルの末尾以降を読み込みました";
    case InOutCode::DiskFull:
        return "ディスクがいっぱいです";
    case InOutCode::ProgramFileUnknown:
        return "プログラムファイルの場所が分かりません (/proc/self/exe も起動時のパスも読めません)";
    case InOutCode::ProgressFolderUnknown:
        return "進行状況を保存するフォルダが分かりません (XDG_DATA_HOME も HOME "
               "も絶対パスではありません)";
    case InOutCode::FolderOfAnotherUser:
        return "フォルダが他のユーザーのものです (そのユーザーがファイルを差し替えられます)";
    case InOutCode::FolderOthersMayWrite:
        return "フォルダに他のユーザーも書き込めます (ファイルを差し替えられます)";
    case InOutCode::SymbolicLink:
        return "ファイルがシンボリックリンクです (リンク先には書き込みません)";
    default:
        return nullptr;
    }
}

std::string InOutMessage(int code) {
    if (const char* own = OwnInOutMessage(code))
        return own;
    char text[32];
    std::snprintf(text, sizeof text, GenericInOutMessage, code);
    return text;
}

// Host errors that have a code of their own:
//   ENOENT                              -> 2   file not found
//   ENOTDIR, ENAMETOOLONG, ELOOP        -> 3   path not found / invalid file name
//   EMFILE, ENFILE                      -> 4   too many open files
//   EACCES, EPERM, EROFS, EISDIR        -> 5   access denied
//   ENOSPC, EDQUOT, EFBIG               -> 101 disk full
// Every other host error becomes 1000 + errno. Host error numbers are
// positive, so these codes lie above every code of the file layer (2 to 151)
// and stay distinct from one another: the player sees "I/O エラー (1005)" for
// EIO and can still tell which host error it was. Short reads (100), short
// writes (101), negative seek positions (131) and the codes from 150 on are
// detected by the game itself and never come through here.
int InOutCodeForErrno(int hostError) {
    switch (hostError) {
    case ENOENT:
        return InOutCode::FileNotFound;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP:
        return InOutCode::PathNotFound;
    case EMFILE:
    case ENFILE:
        return InOutCode::TooManyOpenFiles;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
        return InOutCode::AccessDenied;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
        return InOutCode::DiskFull;
    default:
        return 1000 + hostError;
    }
}

EInOutError::EInOutError(int code, std::string path)
    : std::runtime_error(InOutMessage(code)), code_(code), path_(std::move(path)) {}

} // namespace vorlo
