#include "game/DataPlaces.h"

#include "game/tests/GameTestSupport.h"
#include "model/InOutError.h"
#include "model/PuzzleFiles.h"
#include "tests/support/RowName.h"
#include "tests/support/RunProgram.h"

#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <grp.h>
#include <gtest/gtest.h>
#include <optional>
#include <pwd.h>
#include <sched.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace vorlo::test {
namespace {

namespace fs = std::filesystem;

TEST(LibraryDirectoryTest, IsBesideTheProgramElseTheInstalledDataFolder) {
    const ScratchDir root;
    fs::create_directories(root.Path("bin"));
    fs::create_directories(root.Path("share/vorlo"));
    const std::string bin = root.Path("bin/");
    EXPECT_EQ(LibraryDirectory(bin, "../share/vorlo/"), bin) << "no library anywhere";
    root.Write("share/vorlo/vorlo.dat", LibraryOf(OnePressPuzzle));
    EXPECT_EQ(LibraryDirectory(bin, "../share/vorlo/"), bin + "../share/vorlo/");
    root.Write("bin/vorlo.dat", LibraryOf(OnePressPuzzle));
    EXPECT_EQ(LibraryDirectory(bin, "../share/vorlo/"), bin);
}

struct PlayerFolder {
    const char* name;
    const char* xdgDataHome;
    const char* home;
    const char* folder;
};

class PlayerDataDirectoryTest : public testing::TestWithParam<PlayerFolder> {};

// The base-directory rules: a relative XDG_DATA_HOME is ignored.
TEST_P(PlayerDataDirectoryTest, FollowsTheBaseDirectoryRules) {
    EXPECT_EQ(PlayerDataDirectory(GetParam().xdgDataHome, GetParam().home), GetParam().folder);
}

INSTANTIATE_TEST_SUITE_P(
    Environments, PlayerDataDirectoryTest,
    testing::Values(
        PlayerFolder{"DataHomeSet", "/srv/ann/data", "/home/ann", "/srv/ann/data/vorlo/"},
        PlayerFolder{"DataHomeUnset", "", "/home/ann", "/home/ann/.local/share/vorlo/"},
        PlayerFolder{"DataHomeRelative", "data", "/home/ann", "/home/ann/.local/share/vorlo/"},
        PlayerFolder{"NoHome", "", "", ""}, PlayerFolder{"RelativeHome", "", "ann", ""}),
    RowName);

TEST(ProgressDirectoryTest, WithoutAPlayerFolderTheErrorSaysSo) {
    const ScratchDir root;
    EXPECT_EQ(ErrorCodeOf([&] { ProgressDirectory(root.Dir(), root.Dir(), ""); }),
              InOutCode::ProgressFolderUnknown);
}

// The player the probe runs as: an ordinary user where the test runs as
// root, so that the program's folder is not the player's, else the tester.
bool AsRoot() {
    return ::geteuid() == 0;
}
constexpr uid_t OrdinaryUser = 65534;

void BecomePlayer() {
    if (AsRoot() && (::setgroups(0, nullptr) != 0 || ::setgid(OrdinaryUser) != 0 ||
                     ::setuid(OrdinaryUser) != 0))
        ::_exit(126);
}

enum class ProgramFile { None, Writable, ReadOnly };
enum class Folder { Makeable, FileInTheWay, NotThePlayers };

// Each seed of the player's file is a progress file of its own number, so
// that the copy tells which one it came from.
constexpr std::int16_t ProgramSeed = 7, EarlierSeed = 8, FreshSeed = 1, PlayersOwn = 9;

enum class Library { Installed, BesideTheProgram, ClosedToThePlayer };

struct PlaceCase {
    const char* name;
    ProgramFile program;
    bool earlier, fresh, playersOwn;
    Folder folder;
    const char* found;   // "program" or "player", or the error's "CODE path under the root"
    std::int16_t number; // of the player's file afterwards, 0 where there is none
    Library library = Library::Installed;
};

// An install under root: the program in prog/, the fresh file in
// share/vorlo/, an earlier install's game folder lib/vorlo/, and the
// player's home in home/.
class InstallTree : public testing::Test {
protected:
    // The probe is copied in, as the ordinary user may not reach the build
    // tree (a clone in root's home).
    void SetUp() override {
        for (const char* folder : {"prog", "share/vorlo", "lib/vorlo", "home"})
            fs::create_directories(root.Path(folder));
        fs::permissions(root.Dir(), fs::perms(0755));
        fs::copy_file(PROGRESS_PLACE_PROBE, Probe());
    }

    std::string Probe() const { return root.Path("probe"); }

    std::string Run(const std::string& libraryDir = "share/vorlo/") const {
        RunOptions asPlayer;
        asPlayer.inChild = BecomePlayer;
        const Outcome outcome = RunProgram(
            {Probe(), root.Path("prog/"), root.Path(libraryDir), PlayerDir()}, "", asPlayer);
        EXPECT_EQ(outcome.exitCode, 0);
        return outcome.out;
    }

    // Closes a folder to the player: root's and closed to others where the
    // player is another user, else closed to its owner too.
    void CloseToThePlayer(const std::string& folder) {
        fs::permissions(root.Path(folder), fs::perms(AsRoot() ? 0700 : 0));
        closed = root.Path(folder);
    }
    void TearDown() override {
        if (!closed.empty())
            fs::permissions(closed, fs::perms(0700));
    }

    // The probe run as the player under strace with options; nothing, with
    // the reason in *why, where strace cannot trace here.
    std::optional<Outcome> RunTraced(const std::vector<std::string>& options,
                                     std::string* why) const {
        RunOptions traced;
        traced.inChild = BecomePlayer;
        traced.wrapper = Strace(options, why);
        if (traced.wrapper.empty())
            return std::nullopt;
        return RunProgram({Probe(), root.Path("prog/"), root.Path("share/vorlo/"), PlayerDir()}, "",
                          traced);
    }

    std::string PlayerDir() const { return root.Path("home/data/vorlo/"); }
    std::string PlayerFile() const { return PlayerDir() + ProgressFileName; }

    void GiveToPlayer(const std::string& path) const {
        if (AsRoot() && ::chown(path.c_str(), OrdinaryUser, OrdinaryUser) != 0)
            FAIL() << "chown " << path;
    }

    ScratchDir root;
    std::string closed;
};

class ProgressDirectoryTableTest : public InstallTree,
                                   public testing::WithParamInterface<PlaceCase> {};

TEST_P(ProgressDirectoryTableTest, FindsOrMakesThePlayersFile) {
    const PlaceCase& c = GetParam();
    if (c.program != ProgramFile::None) {
        root.Write("prog/vorlo.usr", FreshProgress(ProgramSeed));
        if (c.program == ProgramFile::Writable)
            GiveToPlayer(root.Path("prog/vorlo.usr"));
        else if (!AsRoot())
            fs::permissions(root.Path("prog/vorlo.usr"), fs::perms(0444));
    }
    if (c.earlier)
        root.Write("lib/vorlo/vorlo.usr", FreshProgress(EarlierSeed));
    if (c.fresh)
        root.Write("share/vorlo/fresh.usr", FreshProgress(FreshSeed));
    if (c.folder == Folder::FileInTheWay)
        root.Write("home/data", {1});
    if (c.folder != Folder::NotThePlayers)
        GiveToPlayer(root.Path("home"));
    else if (!AsRoot())
        fs::permissions(root.Path("home"), fs::perms(0555));
    if (c.playersOwn) {
        fs::create_directories(PlayerDir());
        root.Write("home/data/vorlo/vorlo.usr", FreshProgress(PlayersOwn));
    }
    if (c.library == Library::BesideTheProgram)
        root.Write("prog/vorlo.dat", LibraryOf(OnePressPuzzle));
    if (c.library == Library::ClosedToThePlayer)
        CloseToThePlayer("share/vorlo");
    const Bytes programFile = root.Read("prog/vorlo.usr");

    const std::string found = c.found;
    const std::string expected = found == "program" ? root.Path("prog/")
                                 : found == "player"
                                     ? PlayerDir()
                                     : "error " + found.substr(0, found.find(' ')) + ' ' +
                                           root.Path(found.substr(found.find(' ') + 1));
    EXPECT_EQ(Run(c.library == Library::BesideTheProgram ? "prog/" : "share/vorlo/"),
              expected + '\n');
    EXPECT_EQ(root.Read("prog/vorlo.usr"), programFile) << "the program's file changed";
    if (c.number == 0) {
        EXPECT_FALSE(fs::exists(PlayerFile()));
        EXPECT_FALSE(fs::exists(PlayerDir())) << "a folder was made for no file";
    } else {
        EXPECT_EQ(ReadBytes(PlayerFile()), FreshProgress(c.number));
    }
    if (fs::is_directory(PlayerDir())) {
        EXPECT_EQ(Names(PlayerDir()).size(), c.number == 0 ? 0u : 1u) << "a temporary was left";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Installs, ProgressDirectoryTableTest,
    testing::Values(
        PlaceCase{"WritableBesideTheProgram", ProgramFile::Writable, true, true, false,
                  Folder::Makeable, "program", 0},
        PlaceCase{"WritableBesideTheProgramWinsOverThePlayersOwn", ProgramFile::Writable, true,
                  true, true, Folder::Makeable, "program", PlayersOwn},
        PlaceCase{"ReadOnlyBesideTheProgramIsCopied", ProgramFile::ReadOnly, true, true, false,
                  Folder::Makeable, "player", ProgramSeed},
        PlaceCase{"AnEarlierInstallsIsCopied", ProgramFile::None, true, true, false,
                  Folder::Makeable, "player", EarlierSeed},
        PlaceCase{"TheFreshOneIsCopied", ProgramFile::None, false, true, false, Folder::Makeable,
                  "player", FreshSeed},
        PlaceCase{"ThePlayersOwnIsNeverReplaced", ProgramFile::ReadOnly, true, true, true,
                  Folder::Makeable, "player", PlayersOwn},
        PlaceCase{"NoFileToCopy", ProgramFile::None, false, false, false, Folder::Makeable,
                  "2 share/vorlo/fresh.usr", 0},
        PlaceCase{"AFileWhereTheFolderGoes", ProgramFile::None, false, true, false,
                  Folder::FileInTheWay, "3 home/data/vorlo/", 0},
        PlaceCase{"AHomeThePlayerMayNotWrite", ProgramFile::None, false, true, false,
                  Folder::NotThePlayers, "5 home/data/", 0},
        // The game's own folder holds the library but not the
        // progress file that belongs beside it: that one is
        // missing, where it was looked for.
        PlaceCase{"ALibraryBesideTheProgramWithoutItsProgressFile", ProgramFile::None, false, false,
                  false, Folder::Makeable, "2 prog/vorlo.usr", 0, Library::BesideTheProgram},
        // An install made under a umask that closes its folders to
        // others: the player may not enter the library's folder.
        PlaceCase{"ALibraryFolderClosedToThePlayer", ProgramFile::None, false, true, false,
                  Folder::Makeable, "5 share/vorlo/", 0, Library::ClosedToThePlayer}),
    RowName);

using FirstStartTest = InstallTree;

// Whether holds() holds when the player makes the call, in a child that is
// the player.
bool AsPlayer(const std::function<bool()>& holds) {
    const pid_t child = ::fork();
    if (child == 0) {
        BecomePlayer();
        ::_exit(holds() ? 0 : 1);
    }
    int status = -1;
    return child > 0 && ::waitpid(child, &status, 0) == child && WIFEXITED(status) &&
           WEXITSTATUS(status) == 0;
}

// The library's folder where the player may not look into it is the
// installed one all the same, so that the refusal is reported there.
TEST_F(FirstStartTest, ALibraryFolderClosedToThePlayerIsTheLibrarysFolder) {
    root.Write("share/vorlo/vorlo.dat", LibraryOf(OnePressPuzzle));
    CloseToThePlayer("share/vorlo");
    const std::string bin = root.Path("prog/");
    EXPECT_TRUE(AsPlayer(
        [&] { return LibraryDirectory(bin, "../share/vorlo/") == bin + "../share/vorlo/"; }));
    EXPECT_TRUE(AsPlayer([&] { return LibraryDirectory(bin, "../lib/vorlo/") == bin; }))
        << "a folder without the library";
}

TEST_F(FirstStartTest, ADamagedFileIsNeverCopied) {
    root.Write("lib/vorlo/vorlo.usr", Bytes(5, 1));
    root.Write("share/vorlo/fresh.usr", FreshProgress(FreshSeed));
    GiveToPlayer(root.Path("home"));
    EXPECT_EQ(Run(), PlayerDir() + '\n');
    EXPECT_EQ(ReadBytes(PlayerFile()), FreshProgress(FreshSeed));
}

// A user who is neither the tester nor the player nor root.
constexpr uid_t AnotherUser = 12345;

// A group id that names no group here, so that it is no one's own group.
gid_t NoGroup() {
    gid_t gid = 54321;
    while (::getgrgid(gid) != nullptr)
        ++gid;
    return gid;
}

enum class Owner { Player, AnotherUser };

struct ForeignCase {
    const char* name;
    const char* folder; // under the root: the player's folder, or prog/
    Owner owner;
    mode_t mode;
    bool noGroup;      // the folder's group is no one's own
    bool progressFile; // a whole one there, or else a link to the player's secret
    bool link;
    const char* error; // "CODE path under the root"
};

class ForeignFolderTest : public InstallTree, public testing::WithParamInterface<ForeignCase> {};

// Someone who may change the folder could put a link there to any file of
// the player's, and the game would write into it: such a folder is refused
// before anything in it is opened, made or written.
TEST_P(ForeignFolderTest, IsRefusedAndNothingInItIsWritten) {
    const ForeignCase& c = GetParam();
    if ((c.owner == Owner::AnotherUser || c.noGroup) && !AsRoot())
        GTEST_SKIP() << "needs root, to give a folder to another user or group";
    root.Write("share/vorlo/fresh.usr", FreshProgress(FreshSeed));
    GiveToPlayer(root.Path("home"));
    root.Write("home/secret", {1, 2, 3});
    GiveToPlayer(root.Path("home/secret"));
    fs::permissions(root.Path("home/secret"), fs::perms(0600));
    const std::string folder = root.Path(c.folder);
    fs::create_directories(folder);
    if (c.progressFile)
        root.Write(std::string(c.folder) + "vorlo.usr", FreshProgress(PlayersOwn));
    if (c.link)
        fs::create_symlink(root.Path("home/secret"), folder + "vorlo.usr");
    if (c.progressFile && c.folder == std::string("prog/"))
        GiveToPlayer(folder + "vorlo.usr");
    if (c.owner == Owner::Player) {
        GiveToPlayer(folder);
    } else {
        ASSERT_EQ(::lchown(folder.c_str(), AnotherUser, AnotherUser), 0);
    }
    if (c.noGroup) {
        ASSERT_EQ(::lchown(folder.c_str(), static_cast<uid_t>(-1), NoGroup()), 0);
    }
    ASSERT_EQ(::chmod(folder.c_str(), c.mode), 0);
    const std::set<std::string> before = Names(folder);

    const std::string error = c.error;
    EXPECT_EQ(Run(), "error " + error.substr(0, error.find(' ')) + ' ' +
                         root.Path(error.substr(error.find(' ') + 1)) + '\n');
    EXPECT_EQ(root.Read("home/secret"), (Bytes{1, 2, 3}));
    EXPECT_EQ(Names(folder), before);
    if (c.progressFile) {
        EXPECT_EQ(ReadBytes(folder + "vorlo.usr"), FreshProgress(PlayersOwn));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Folders, ForeignFolderTest,
    testing::Values(
        // Another user's folder that anyone may write, with that user's link
        // to a private file of the player's.
        ForeignCase{"AnotherUsersOpenFolderWithALink", "home/data/vorlo/", Owner::AnotherUser, 0777,
                    false, false, true, "152 home/data/vorlo/"},
        ForeignCase{"AnotherUsersFolderBeforeTheFirstStart", "home/data/vorlo/", Owner::AnotherUser,
                    0755, false, false, false, "152 home/data/vorlo/"},
        ForeignCase{"ThePlayersFolderOpenToAll", "home/data/vorlo/", Owner::Player, 0777, false,
                    true, false, "153 home/data/vorlo/"},
        ForeignCase{"ThePlayersFolderOpenToAllBeforeTheFirstStart", "home/data/vorlo/",
                    Owner::Player, 0703, false, false, false, "153 home/data/vorlo/"},
        ForeignCase{"ThePlayersFolderOpenToAGroup", "home/data/vorlo/", Owner::Player, 0770, true,
                    true, false, "153 home/data/vorlo/"},
        ForeignCase{"AProgramFolderOpenToAll", "prog/", Owner::Player, 0777, false, true, false,
                    "153 prog/"}),
    RowName);

struct HomeCase {
    const char* name;
    const char* xdgDataHome; // unset where null; one from '/' lies under the test's root
    const char* home;
    const char* found; // the folder under the root; null for the user database's home
};

class PlayerHomeTest : public InstallTree, public testing::WithParamInterface<HomeCase> {
protected:
    std::string Value(const char* value) const {
        return value && value[0] == '/' ? root.Path(value + 1) : value ? value : "";
    }
};

// From the environment as the game sees it: a HOME that is no absolute path
// is no home, and the user database's is taken instead.
TEST_P(PlayerHomeTest, TheEnvironmentElseTheUserDatabaseGivesThePlayersFolder) {
    if (!AsRoot())
        GTEST_SKIP() << "needs root, to run as a player whose home is not the tester's";
    const passwd* user = ::getpwuid(OrdinaryUser);
    if (!user || !user->pw_dir || std::string(user->pw_dir).size() < 2)
        GTEST_SKIP() << "user " << OrdinaryUser << " has no home in the user database";
    const std::string databaseHome = user->pw_dir;
    root.Write("share/vorlo/fresh.usr", FreshProgress(FreshSeed));
    GiveToPlayer(root.Path("home"));
    const HomeCase& c = GetParam();
    const std::string xdgDataHome = Value(c.xdgDataHome), home = Value(c.home);
    RunOptions asPlayer;
    asPlayer.inChild = [&] {
        if (c.xdgDataHome)
            ::setenv("XDG_DATA_HOME", xdgDataHome.c_str(), 1);
        else
            ::unsetenv("XDG_DATA_HOME");
        if (c.home)
            ::setenv("HOME", home.c_str(), 1);
        else
            ::unsetenv("HOME");
        BecomePlayer();
    };
    const Outcome outcome =
        RunProgram({Probe(), root.Path("prog/"), root.Path("share/vorlo/")}, "", asPlayer);
    EXPECT_EQ(outcome.exitCode, 0);
    if (c.found) {
        EXPECT_EQ(outcome.out, root.Path(c.found) + '\n');
        EXPECT_EQ(ReadBytes(root.Path(c.found) + ProgressFileName), FreshProgress(FreshSeed));
    } else {
        // Made there, or refused there where the player may not make it.
        EXPECT_NE(outcome.out.find(databaseHome + '/'), std::string::npos) << outcome.out;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Environments, PlayerHomeTest,
    testing::Values(HomeCase{"HomeSet", nullptr, "/home", "home/.local/share/vorlo/"},
                    HomeCase{"DataHomeSet", "/home/data", nullptr, "home/data/vorlo/"},
                    HomeCase{"HomeUnset", nullptr, nullptr, nullptr},
                    HomeCase{"HomeEmpty", nullptr, "", nullptr},
                    HomeCase{"HomeRelative", nullptr, "home", nullptr}),
    RowName);

// A user id that names no user here.
uid_t NoUser() {
    uid_t uid = 54321;
    while (::getpwuid(uid) != nullptr)
        ++uid;
    return uid;
}

// Makes the process a user with no entry in the user database: as root by
// becoming one, else in a user namespace that maps the tester to one.
void BecomeUnknownUser(uid_t uid) {
    if (AsRoot()) {
        if (::setgroups(0, nullptr) != 0 || ::setgid(uid) != 0 || ::setuid(uid) != 0)
            ::_exit(126);
        return;
    }
    const uid_t tester = ::geteuid();
    if (::unshare(CLONE_NEWUSER) != 0)
        ::_exit(125);
    const std::string map = std::to_string(uid) + ' ' + std::to_string(tester) + " 1";
    const int fd = ::open("/proc/self/uid_map", O_WRONLY | O_CLOEXEC);
    if (fd < 0 || ::write(fd, map.data(), map.size()) != static_cast<ssize_t>(map.size()))
        ::_exit(125);
    ::close(fd);
}

// A HOME that is no absolute path is no home; where the user database has no
// entry either, nothing names the player's folder, and nothing is made.
TEST_F(FirstStartTest, NoUserEntryAndARelativeHomeGiveNoFolder) {
    root.Write("share/vorlo/fresh.usr", FreshProgress(FreshSeed));
    const uid_t unknown = NoUser();
    RunOptions unknownUser;
    unknownUser.inChild = [&] {
        ::unsetenv("XDG_DATA_HOME");
        ::setenv("HOME", "home", 1);
        BecomeUnknownUser(unknown);
    };
    const Outcome outcome = RunProgram({Probe(), root.Path("prog/"), root.Path("share/vorlo/")},
                                       root.Dir(), unknownUser);
    if (outcome.exitCode == 125)
        GTEST_SKIP() << "no user namespace can be made here";
    EXPECT_EQ(outcome.exitCode, 0);
    EXPECT_EQ(outcome.out, "error 151 \n");
    EXPECT_FALSE(fs::exists(root.Path("home/.local")));
}

struct Kill {
    const char* name;
    const char* rule; // strace's -e inject= argument
};

class KilledFirstStartTest : public InstallTree, public testing::WithParamInterface<Kill> {};

// A first start killed at any step leaves no progress file or a whole one,
// and the next start makes or keeps a whole one and leaves no temporary.
TEST_P(KilledFirstStartTest, LeavesNoFileOrAWholeOne) {
    root.Write("share/vorlo/fresh.usr", FreshProgress(FreshSeed));
    GiveToPlayer(root.Path("home"));
    std::string why;
    const std::optional<Outcome> killed =
        RunTraced({"-e", std::string("inject=") + GetParam().rule}, &why);
    if (!killed)
        GTEST_SKIP() << why;
    EXPECT_EQ(killed->exitCode, 128 + SIGKILL) << killed->out;
    if (fs::exists(PlayerFile())) {
        EXPECT_EQ(ReadBytes(PlayerFile()), FreshProgress(FreshSeed)) << "a file cut short";
    }

    EXPECT_EQ(Run(), PlayerDir() + '\n');
    EXPECT_EQ(ReadBytes(PlayerFile()), FreshProgress(FreshSeed));
    EXPECT_EQ(Names(PlayerDir()), std::set<std::string>{ProgressFileName});
}

INSTANTIATE_TEST_SUITE_P(
    Steps, KilledFirstStartTest,
    testing::Values(Kill{"MakingTheFolder", "mkdir:signal=KILL:when=1"},
                    Kill{"TakingTheFoldersLock", "flock:signal=KILL:when=1"},
                    Kill{"SettingTheTemporarysMode", "fchmod:signal=KILL:when=1"},
                    Kill{"WritingTheTemporary", "write:signal=KILL:when=1"},
                    Kill{"SyncingTheTemporary", "fsync:signal=KILL:when=1"},
                    Kill{"GivingTheFileItsName", "renameat2:signal=KILL:when=1"},
                    Kill{"SyncingTheFolder", "fsync:signal=KILL:when=2"}),
    RowName);

struct Failure {
    const char* name;
    const char* call;  // of the temporary's descriptor
    const char* error; // strace's error= for it
};

class FailedFirstStartTest : public InstallTree, public testing::WithParamInterface<Failure> {
protected:
    // The number of the call of the run whose descriptor names the temporary,
    // counted as strace counts for its when=; 0 where there was none.
    int CallNumber(std::string* why) const {
        const std::string log = root.Path("home/calls.log");
        if (!RunTraced({"-y", "-e", std::string("trace=") + GetParam().call, "-o", log}, why))
            return 0;
        if (const int number = NumberOfCallOn(log, GetParam().call, PlayerDir() + ".vorlo.usr."))
            return number;
        *why = std::string("no ") + GetParam().call + "() of the temporary in the traced run";
        return 0;
    }
};

// A sync or close can fail where every write went through (a full quota, a
// network file system written only then): the copy may not hold its bytes,
// so the start fails with the file's name and leaves no file and no
// temporary, and the next start makes a whole one.
TEST_P(FailedFirstStartTest, NamesTheFileAndLeavesNone) {
    root.Write("share/vorlo/fresh.usr", FreshProgress(FreshSeed));
    GiveToPlayer(root.Path("home"));
    std::string why;
    const int number = CallNumber(&why);
    if (number == 0)
        GTEST_SKIP() << why;
    fs::remove_all(PlayerDir());
    const std::optional<Outcome> failing =
        RunTraced({"-e", std::string("inject=") + GetParam().call + ":error=" + GetParam().error +
                             ":when=" + std::to_string(number)},
                  &why);
    ASSERT_TRUE(failing) << why;
    EXPECT_TRUE(failing->out.starts_with("error ") &&
                failing->out.ends_with(' ' + PlayerFile() + '\n'))
        << failing->out;
    EXPECT_EQ(Names(PlayerDir()), std::set<std::string>{});

    EXPECT_EQ(Run(), PlayerDir() + '\n');
    EXPECT_EQ(ReadBytes(PlayerFile()), FreshProgress(FreshSeed));
}

class RefusedRenameTest : public InstallTree, public testing::WithParamInterface<Failure> {};

// Where the file system has no rename that keeps an existing file (NFS
// answers EINVAL), the temporary gets its name by a second link, and goes.
TEST_P(RefusedRenameTest, TheTemporaryIsLinkedUnderItsName) {
    root.Write("share/vorlo/fresh.usr", FreshProgress(FreshSeed));
    GiveToPlayer(root.Path("home"));
    std::string why;
    const std::optional<Outcome> refused = RunTraced(
        {"-e", std::string("inject=") + GetParam().call + ":error=" + GetParam().error}, &why);
    if (!refused)
        GTEST_SKIP() << why;
    EXPECT_EQ(refused->out, PlayerDir() + '\n');
    EXPECT_EQ(ReadBytes(PlayerFile()), FreshProgress(FreshSeed));
    EXPECT_EQ(Names(PlayerDir()), std::set<std::string>{ProgressFileName});
}

INSTANTIATE_TEST_SUITE_P(Refusals, RefusedRenameTest,
                         testing::Values(Failure{"UnsupportedFlag", "renameat2", "EINVAL"},
                                         Failure{"NoSuchCall", "renameat2", "ENOSYS"}),
                         RowName);

INSTANTIATE_TEST_SUITE_P(Calls, FailedFirstStartTest,
                         testing::Values(Failure{"TheWrite", "write", "ENOSPC"},
                                         Failure{"TheSync", "fsync", "EIO"},
                                         Failure{"TheClose", "close", "EIO"}),
                         RowName);

} // namespace
} // namespace vorlo::test
