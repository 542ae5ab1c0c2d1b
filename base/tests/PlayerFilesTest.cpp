// The player's files: never opened through a symbolic link, and kept only in
// folders that no one but the player (or root) may change.

#include "base/PlayerFiles.h"

#include "base/FileDescriptor.h"

#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <grp.h>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>

namespace vorlo {
namespace {

namespace fs = std::filesystem;

TEST(OpenWithoutLinksTest, OpensAFileAndRefusesALinkToIt) {
    char folder[] = "/tmp/vorlo-player-files-XXXXXX";
    ASSERT_NE(::mkdtemp(folder), nullptr);
    const std::string file = std::string(folder) + "/file", link = std::string(folder) + "/link";
    const FileDescriptor made(OpenWithoutLinks(file, O_WRONLY | O_CREAT | O_EXCL, 0600));
    ASSERT_TRUE(made.IsOpen());
    EXPECT_NE(::fcntl(made.Get(), F_GETFD) & FD_CLOEXEC, 0) << "left open for a program started";
    fs::create_symlink(file, link);
    const FileDescriptor through(OpenWithoutLinks(link, O_RDWR));
    const int error = errno;
    fs::remove_all(folder);
    EXPECT_FALSE(through.IsOpen());
    EXPECT_EQ(error, ELOOP);
}

// A group id that names no group here.
gid_t NoGroup() {
    gid_t gid = 54321;
    while (::getgrgid(gid) != nullptr)
        ++gid;
    return gid;
}

struct Folder {
    const char* name;
    bool mine; // else another user's
    bool root;
    mode_t mode;
    bool noGroup; // else root's group, root's alone
    FolderTrust trust;
};

class TrustOfTest : public testing::TestWithParam<Folder> {};

TEST_P(TrustOfTest, IsThePlayersOnlyWhereNoOneElseMayChangeIt) {
    const Folder& c = GetParam();
    const uid_t me = ::geteuid();
    const uid_t someoneElse = me == 12345 ? 12346 : 12345;
    struct stat status {};
    status.st_uid = c.root ? 0 : c.mine ? me : someoneElse;
    status.st_gid = c.noGroup ? NoGroup() : 0;
    status.st_mode = S_IFDIR | c.mode;
    EXPECT_EQ(TrustOf(status), c.trust);
}

INSTANTIATE_TEST_SUITE_P(
    Folders, TrustOfTest,
    testing::Values(
        Folder{"Mine", true, false, 0700, true, FolderTrust::Player},
        Folder{"MineOthersMayRead", true, false, 0755, true, FolderTrust::Player},
        Folder{"Roots", false, true, 0755, true, FolderTrust::Player},
        Folder{"AnotherUsers", false, false, 0700, true, FolderTrust::AnotherUser},
        Folder{"AnotherUsersOpenToAll", false, false, 0777, true, FolderTrust::AnotherUser},
        Folder{"MineOpenToAll", true, false, 0777, true, FolderTrust::OthersMayWrite},
        Folder{"MineOpenToAllSticky", true, false, 01777, true, FolderTrust::OthersMayWrite},
        Folder{"MineOthersMayWrite", true, false, 0702, true, FolderTrust::OthersMayWrite},
        Folder{"MineGroupMayWrite", true, false, 0770, true, FolderTrust::OthersMayWrite},
        // Root's group, named after root and with no other member,
        // is root's own, as Debian makes one for each user.
        Folder{"RootsGroupMayWrite", false, true, 0770, false, FolderTrust::Player}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace vorlo
