#include "model/InOutError.h"

#include <cerrno>
#include <gtest/gtest.h>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace vorlo {
namespace {

const std::vector<std::pair<int, std::string>> Messages{
    {2, "ファイルが見つかりません"},
    {3, "不正なファイル名です"},
    {4, "オープンしたファイルが多すぎます"},
    {5, "ファイルへのアクセスが拒否されました"},
    {100, "ファイルの末尾以降を読み込みました"},
    {101, "ディスクがいっぱいです"},
    {150, "プログラムファイルの場所が分かりません (/proc/self/exe も起動時のパスも読めません)"},
    {152, "フォルダが他のユーザーのものです (そのユーザーがファイルを差し替えられます)"},
    {153, "フォルダに他のユーザーも書き込めます (ファイルを差し替えられます)"},
    {154, "ファイルがシンボリックリンクです (リンク先には書き込みません)"},
    {103, "I/O エラー (103)"},
    {131, "I/O エラー (131)"},
    {1234, "I/O エラー (1234)"},
    {0, "I/O エラー (0)"},
    {-7, "I/O エラー (-7)"},
};

TEST(InOutError, MessageForEachCode) {
    for (const auto& [code, text] : Messages)
        EXPECT_EQ(InOutMessage(code), text) << "code " << code;
}

TEST(InOutError, ExceptionCarriesCodeAndMessage) {
    for (const auto& [code, text] : Messages) {
        const EInOutError error(code);
        EXPECT_EQ(error.ErrorCode(), code);
        EXPECT_EQ(std::string(error.what()), text);
    }
}

const std::vector<std::pair<int, int>> MappedHostErrors{
    {ENOENT, 2},   {ENOTDIR, 3},  {ENAMETOOLONG, 3}, {ELOOP, 3}, {EMFILE, 4},
    {ENFILE, 4},   {EACCES, 5},   {EPERM, 5},        {EROFS, 5}, {EISDIR, 5},
    {ENOSPC, 101}, {EDQUOT, 101}, {EFBIG, 101},
};

TEST(InOutError, HostErrorMapping) {
    for (const auto& [hostError, code] : MappedHostErrors)
        EXPECT_EQ(InOutCodeForErrno(hostError), code) << "errno " << hostError;
    EXPECT_EQ(InOutCodeForErrno(EIO), 1000 + EIO);
    EXPECT_EQ(InOutCodeForErrno(ESPIPE), 1000 + ESPIPE);
}

// An unmapped host error must never pass for one of the file layer's own
// failures, and two of them must stay apart.
TEST(InOutError, OtherHostErrorsCollideWithNoCodeAndNoEachOther) {
    const std::set<int> ownCodes{2, 3, 4, 5, 100, 101, 131, 150, 151, 152, 153, 154};
    std::set<int> mapped;
    for (const auto& [hostError, code] : MappedHostErrors)
        mapped.insert(hostError);
    std::set<int> seen;
    for (int hostError = 1; hostError < 4096; ++hostError) {
        if (mapped.count(hostError) != 0)
            continue;
        const int code = InOutCodeForErrno(hostError);
        EXPECT_EQ(ownCodes.count(code), 0u) << "errno " << hostError;
        EXPECT_TRUE(seen.insert(code).second) << "errno " << hostError;
    }
}

} // namespace
} // namespace vorlo
