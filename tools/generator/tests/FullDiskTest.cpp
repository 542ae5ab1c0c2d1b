// The real vorlomake program in a directory that cannot take a new pair: a
// file system too full for the temporaries, or a directory nobody may write,
// root included. It must exit non-zero with one line saying why, and leave
// the old pair byte for byte and nothing else.

#include "RunVorlomake.h"
#include "model/PuzzleFiles.h"
#include "tests/support/DataPair.h"
#include "tests/support/RowName.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/fs.h>
#include <set>
#include <string>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace vorlo {
namespace {

using test::OldLibrary;
using test::OldProgress;
using test::PairNames;
using test::ReadBytes;
using test::ScratchDir;

// A tmpfs of its own on a scratch directory, unmounted on every path.
class ScratchMount {
public:
    explicit ScratchMount(const std::string& options) {
        if (::mount("tmpfs", Path().c_str(), "tmpfs", 0, options.c_str()) == 0)
            mounted_ = true;
        else
            error_ = errno;
    }
    ~ScratchMount() {
        if (mounted_)
            ::umount2(Path().c_str(), MNT_DETACH);
    }
    ScratchMount(const ScratchMount&) = delete;
    ScratchMount& operator=(const ScratchMount&) = delete;

    // Not mounted when the machine does not allow it (no root, a container).
    bool Mounted() const { return mounted_; }
    int Error() const { return error_; }
    const std::string& Path() const { return point_.Dir(); }

    bool RemountReadOnly() {
        return ::mount(nullptr, Path().c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) == 0;
    }

private:
    ScratchDir point_;
    bool mounted_ = false;
    int error_ = 0;
};

// A directory with the immutable flag, which denies root too; the flag is
// cleared again on every path so that the directory can be removed.
class ImmutableDirectory {
public:
    explicit ImmutableDirectory(const std::string& path) : fd_(::open(path.c_str(), O_RDONLY)) {
        int flags = 0;
        if (fd_ >= 0 && ::ioctl(fd_, FS_IOC_GETFLAGS, &flags) == 0) {
            flags |= FS_IMMUTABLE_FL;
            set_ = ::ioctl(fd_, FS_IOC_SETFLAGS, &flags) == 0;
        }
        error_ = set_ ? 0 : errno;
    }
    ~ImmutableDirectory() {
        int flags = 0;
        if (set_ && ::ioctl(fd_, FS_IOC_GETFLAGS, &flags) == 0) {
            flags &= ~FS_IMMUTABLE_FL;
            ::ioctl(fd_, FS_IOC_SETFLAGS, &flags);
        }
        if (fd_ >= 0)
            ::close(fd_);
    }
    ImmutableDirectory(const ImmutableDirectory&) = delete;
    ImmutableDirectory& operator=(const ImmutableDirectory&) = delete;

    bool Set() const { return set_; }
    int Error() const { return error_; }

private:
    int fd_;
    bool set_ = false;
    int error_ = 0;
};

long PageSize() {
    return ::sysconf(_SC_PAGESIZE);
}
long Pages(long bytes) {
    return (bytes + PageSize() - 1) / PageSize();
}
const long OldPairPages = Pages(PuzzleLibrarySize) + Pages(ProgressFileSize);

long FreePages(const std::string& dir) {
    struct statvfs space {};
    ::statvfs(dir.c_str(), &space);
    return static_cast<long>(space.f_bavail * space.f_frsize) / PageSize();
}

void ExpectOldPairAlone(const std::string& dir) {
    EXPECT_EQ(ReadBytes(dir + PuzzleLibraryName), OldLibrary);
    EXPECT_EQ(ReadBytes(dir + ProgressFileName), OldProgress);
    EXPECT_EQ(test::Names(dir), PairNames) << "a temporary file was left behind";
}

std::string SkipText(const char* what, int error, const char* needs) {
    return std::string("cannot ") + what + " here (" + std::strerror(error) + "); needs " + needs;
}

struct FullCase {
    const char* name;
    long freePages; // room left beside the old pair; -1 for no limit on pages
    long inodes;    // 0 for no limit; the root and the old pair take three
    bool readOnly;
    const char* error;
};

class FullDiskTest : public ::testing::TestWithParam<FullCase> {};

TEST_P(FullDiskTest, FailsWithOneLineAndKeepsTheOldPair) {
    const FullCase& c = GetParam();
    std::string options = "mode=0755";
    if (c.freePages >= 0)
        options += ",size=" + std::to_string((OldPairPages + c.freePages) * PageSize());
    if (c.inodes > 0)
        options += ",nr_inodes=" + std::to_string(c.inodes);
    ScratchMount mount(options);
    if (!mount.Mounted()) {
        GTEST_SKIP() << SkipText("mount a tmpfs", mount.Error(), "root allowed to mount");
    }
    test::PlaceOldPair(mount.Path());
    if (c.freePages >= 0) {
        ASSERT_EQ(FreePages(mount.Path()), c.freePages) << "tmpfs counts space differently";
    }
    if (c.readOnly) {
        ASSERT_TRUE(mount.RemountReadOnly()) << std::strerror(errno);
    }

    const test::Outcome run = test::RunVorlomake(mount.Path(), test::ReportThrownAway);
    EXPECT_NE(run.exitCode, 0);
    EXPECT_EQ(run.err, std::string("vorlomake: ") + c.error + "\n");
    ExpectOldPairAlone(mount.Path());
}

// Room is counted in pages, as tmpfs counts it (with pages of 4 KiB the
// library takes two, the progress file one): one page short of the new
// library, or one page short of the new pair.
INSTANTIATE_TEST_SUITE_P(
    Cases, FullDiskTest,
    ::testing::Values(FullCase{"NoRoomForTheLibrary", Pages(PuzzleLibrarySize) - 1, 0, false,
                               "cannot write vorlo.dat: No space left on device"},
                      FullCase{"RoomForTheLibraryOnly", OldPairPages - 1, 0, false,
                               "cannot write vorlo.usr: No space left on device"},
                      FullCase{"NoInodeForTheLibrary", -1, 3, false,
                               "cannot create vorlo.dat: No space left on device"},
                      FullCase{"NoInodeForTheProgressFile", -1, 4, false,
                               "cannot create vorlo.usr: No space left on device"},
                      FullCase{"ReadOnlyMount", -1, 0, true,
                               "cannot create vorlo.dat: Read-only file system"}),
    test::RowName);

// The same harness with room to spare: the run goes through and replaces the pair.
TEST(TmpfsRunTest, RoomForBothReplacesThePair) {
    ScratchMount mount("size=" + std::to_string((2 * OldPairPages) * PageSize()));
    if (!mount.Mounted()) {
        GTEST_SKIP() << SkipText("mount a tmpfs", mount.Error(), "root allowed to mount");
    }
    test::PlaceOldPair(mount.Path());
    const test::Outcome run = test::RunVorlomake(mount.Path(), test::ReportThrownAway);
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.err, "");
    const test::Bytes library = ReadBytes(mount.Path() + PuzzleLibraryName);
    EXPECT_EQ(library.size(), std::size_t{PuzzleLibrarySize});
    EXPECT_NE(library, OldLibrary);
    EXPECT_EQ(ReadBytes(mount.Path() + ProgressFileName), test::FreshProgress());
    EXPECT_EQ(test::Names(mount.Path()), PairNames);
}

TEST(UnwritableDirectoryTest, ImmutableDirectoryKeepsTheOldPair) {
    const ScratchDir dir;
    test::PlaceOldPair(dir.Dir());
    ImmutableDirectory immutable(dir.Dir());
    if (!immutable.Set()) {
        GTEST_SKIP() << SkipText("mark a directory immutable", immutable.Error(),
                                 "root on a file system with the immutable flag");
    }
    const test::Outcome run = test::RunVorlomake(dir.Dir(), test::ReportThrownAway);
    EXPECT_NE(run.exitCode, 0);
    EXPECT_EQ(run.err, "vorlomake: cannot create vorlo.dat: Operation not permitted\n");
    ExpectOldPairAlone(dir.Dir());
}

} // namespace
} // namespace vorlo
