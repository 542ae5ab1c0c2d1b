#include "game/DataDir.h"

#include "game/tests/GameTestSupport.h"
#include "model/InOutError.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>

namespace vorlo::test {
namespace {

namespace fs = std::filesystem;

class WorkingDirectory {
public:
    explicit WorkingDirectory(const fs::path& dir) : saved_(fs::current_path()) {
        fs::current_path(dir);
    }
    ~WorkingDirectory() { fs::current_path(saved_); }

private:
    fs::path saved_;
};

TEST(DataDirTest, IsTheDirectoryOfTheRunningProgramWhateverTheCurrentDirectory) {
    const std::string expected = fs::canonical(VORLO_TEST_BINARY_DIR).string() + "/";
    DataFiles elsewhere;
    WorkingDirectory cwd(elsewhere.Dir());
    EXPECT_EQ(ProgramDataDir(), expected);
}

TEST(DataDirTest, CutsTheLinkTargetAfterItsLastSlash) {
    DataFiles files;
    const std::string longDir = "/" + std::string(600, 'd') + "/x/";
    struct Case {
        std::string target;
        std::string dir;
    };
    for (const Case& c : {Case{"/opt/games/vorlo", "/opt/games/"}, Case{"/vorlo", "/"},
                          Case{longDir + "vorlo", longDir}, Case{"vorlo", ""}}) {
        const std::string link = files.Path("link");
        fs::remove(link);
        fs::create_symlink(c.target, link);
        EXPECT_EQ(LinkTargetDirectory(link), c.dir) << c.target;
    }
}

TEST(DataDirTest, UnreadableLinkIsAnInOutError) {
    DataFiles files;
    EXPECT_EQ(InOutErrorOf([&] { LinkTargetDirectory(files.Path("missing")); }),
              InOutCode::FileNotFound);
    EXPECT_EQ(InOutErrorOf([&] { LinkTargetDirectory(files.Path("vorlo.dat/link")); }),
              InOutCode::PathNotFound);
}

} // namespace
} // namespace vorlo::test
