#include "game/DataDir.h"

#include "game/tests/GameTestSupport.h"
#include "model/InOutError.h"
#include "model/PuzzleFiles.h"
#include "tests/support/RowName.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <optional>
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
    EXPECT_EQ(RunningProgramDirectory(), expected);
}

TEST(DataDirTest, CutsTheLinkTargetAfterItsLastSlash) {
    DataFiles files;
    const std::string longDir = "/" + std::string(600, 'd') + "/x/";
    struct Case {
        std::string target;
        std::string dir;
    };
    for (const Case& c : {Case{"/opt/games/vorlo", "/opt/games/"}, Case{"/vorlo", "/"},
                          Case{longDir + "vorlo", longDir}}) {
        const std::string link = files.Path("link");
        fs::remove(link);
        fs::create_symlink(c.target, link);
        EXPECT_EQ(ProgramDirectory(link, nullptr, ""), c.dir) << c.target;
    }
}

// An installed game: the program in lib/vorlo/, reached through bin/vorlo,
// a relative symbolic link, from a start directory that holds other data
// files; and a link to the program that cannot be read, as where /proc is
// missing.
class ExecutedPathTest : public testing::Test {
protected:
    void SetUp() override {
        fs::create_directories(Root() + "lib/vorlo");
        fs::create_directories(Root() + "bin");
        files.Write("lib/vorlo/vorlo", {0x7F, 'E', 'L', 'F'});
        fs::create_symlink("../lib/vorlo/vorlo", Root() + "bin/vorlo");
        gameDir = fs::canonical(Root() + "lib/vorlo").string() + "/";
    }

    std::string Root() const { return files.Dir(); }
    std::string NoLink() const { return files.Path("proc/self/exe"); }

    DataFiles files;
    std::string gameDir;
};

enum class Path { Absolute, Relative, None };

struct ExecutedPath {
    const char* name;
    Path kind;
    const char* path;       // under the root, or relative to the start directory
    const char* startUnder; // the start directory under the root; nullptr when unknown
    bool found;             // the game directory, else code ProgramFileUnknown
};

class ExecutedPathTableTest : public ExecutedPathTest,
                              public testing::WithParamInterface<ExecutedPath> {};

TEST_P(ExecutedPathTableTest, WithoutTheLinkTheExecutedPathLeadsToTheProgram) {
    const ExecutedPath& c = GetParam();
    const std::string path = c.kind == Path::Absolute ? Root() + c.path : c.path;
    const char* executed = c.kind == Path::None ? nullptr : path.c_str();
    const std::string start = c.startUnder ? Root() + c.startUnder : "";
    if (c.found) {
        EXPECT_EQ(ProgramDirectory(NoLink(), executed, start), gameDir);
    } else {
        EXPECT_EQ(ErrorCodeOf([&] { ProgramDirectory(NoLink(), executed, start); }),
                  InOutCode::ProgramFileUnknown);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Paths, ExecutedPathTableTest,
    testing::Values(
        ExecutedPath{"AbsoluteThroughTheBinLink", Path::Absolute, "bin/vorlo", nullptr, true},
        ExecutedPath{"AbsoluteToTheProgram", Path::Absolute, "lib/vorlo/vorlo", nullptr, true},
        ExecutedPath{"RelativeToTheStartDirectory", Path::Relative, "bin/vorlo", "", true},
        ExecutedPath{"RelativeWithDotDot", Path::Relative, "../lib/vorlo/vorlo", "bin", true},
        ExecutedPath{"RelativeWithoutAStartDirectory", Path::Relative, "bin/vorlo", nullptr, false},
        ExecutedPath{"NoneAtAll", Path::None, "", "", false},
        ExecutedPath{"Empty", Path::Relative, "", "", false},
        ExecutedPath{"ToAMissingFile", Path::Absolute, "bin/gone", nullptr, false}),
    RowName);

TEST_F(ExecutedPathTest, ALinkThatLeadsNowhereUsableGivesWayToTheExecutedPath) {
    const std::string link = files.Path("link");
    fs::create_symlink("vorlo", link);
    const std::string executed = Root() + "bin/vorlo";
    EXPECT_EQ(ProgramDirectory(link, executed.c_str(), ""), gameDir);
    EXPECT_EQ(ErrorCodeOf([&] { ProgramDirectory(link, nullptr, ""); }),
              InOutCode::ProgramFileUnknown);
}

// Where no way finds the program, every file operation fails with its own
// code, and the data files in the current directory are never touched.
TEST(UnknownDataDirTest, EveryFileOperationFailsAndNoOtherFileIsOpened) {
    DataFiles current(5);
    WorkingDirectory cwd(current.Dir());
    const Bytes library = current.Read(PuzzleLibraryName);
    const Bytes progress = current.Read(ProgressFileName);
    for (const bool sourceThrows : {true, false}) {
        RecordingView view;
        const auto unknownDir = [sourceThrows]() -> std::string {
            if (sourceThrows)
                throw EInOutError(InOutCode::ProgramFileUnknown);
            return "";
        };
        Game game(view, {unknownDir, unknownDir, [] { return 0u; }});
        const int unknown = InOutCode::ProgramFileUnknown;
        EXPECT_EQ(ErrorCodeOf([&] { game.FormCreate(); }), unknown);
        EXPECT_EQ(ErrorCodeOf([&] { game.LibraryDir(); }), unknown);
        EXPECT_EQ(ErrorCodeOf([&] { game.ProgressDir(); }), unknown);
        EXPECT_EQ(ErrorCodeOf([&] { game.FileNext(); }), unknown);
        EXPECT_EQ(ErrorCodeOf([&] { game.FilePrevious(); }), unknown);
        EXPECT_EQ(ErrorCodeOf([&] { PressAll(game, {1, 1}); }), unknown) << "a numbered win";
        game.MakeRandomPuzzle(5);
        EXPECT_EQ(ErrorCodeOf([&] { game.FileRestart(); }), unknown);
        EXPECT_EQ(game.State().CurrentNumber, 0);
    }
    EXPECT_EQ(current.Read(PuzzleLibraryName), library);
    EXPECT_EQ(current.Read(ProgressFileName), progress);
}

} // namespace
} // namespace vorlo::test
