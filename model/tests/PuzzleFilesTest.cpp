#include "model/PuzzleFiles.h"

#include "ModelTestSupport.h"
#include "tests/support/ErrorCode.h"
#include "tests/support/RowName.h"

#include <fcntl.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <map>
#include <string_view>
#include <sys/stat.h>

namespace vorlo {
namespace {

using test::Bytes;
using test::ErrorCodeOf;
using test::RowName;

class DataFilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        Put(PuzzleLibraryName, test::DistinctLibrary());
        Put(ProgressFileName, test::FreshProgress());
    }

    // Whatever an operation did or failed to do, it never changed a file's size.
    void TearDown() override {
        for (const auto& [name, size] : sizes_)
            EXPECT_EQ(std::filesystem::file_size(dir_.Path(name)), size) << name;
    }

    void Put(const std::string& name, const Bytes& bytes) {
        dir_.Write(name, bytes);
        sizes_[name] = bytes.size();
    }
    void Remove(const std::string& name) {
        dir_.Remove(name);
        sizes_.erase(name);
    }
    bool Exists(const std::string& name) const { return dir_.Exists(name); }
    Bytes Library() const { return dir_.Read(PuzzleLibraryName); }
    Bytes Progress() const { return dir_.Read(ProgressFileName); }
    std::string DataDir() const { return dir_.Dir(); }

    test::ScratchDir dir_;

private:
    std::map<std::string, std::uintmax_t> sizes_;
};

template <class Case>
class DataFilesTableTest : public DataFilesTest, public ::testing::WithParamInterface<Case> {};

Bytes Filled(std::size_t size) {
    return Bytes(size, 0xEE);
}

TEST_F(DataFilesTest, ReadPuzzleReadsItsRecordLowByteFirst) {
    for (int k : {1, 2, 1000, 1999, 2000})
        EXPECT_EQ(ReadPuzzle(DataDir(), static_cast<std::int16_t>(k)), test::DistinctWord(k));
    Bytes library = test::DistinctLibrary();
    library[0] = 0x01, library[1] = 0x02, library[2] = 0x03, library[3] = 0x00;
    library[7996] = 0x78, library[7997] = 0x56, library[7998] = 0x34, library[7999] = 0x01;
    Put(PuzzleLibraryName, library);
    EXPECT_EQ(ReadPuzzle(DataDir(), 1), 0x030201u);
    EXPECT_EQ(ReadPuzzle(DataDir(), 2000), 0x01345678u);
    EXPECT_EQ(Library(), library);
    EXPECT_EQ(Progress(), test::FreshProgress());
}

// The whole library and every best at once, as the records one by one give
// them; bytes past the layout are left unread, a file cut short is refused.
TEST_F(DataFilesTest, WholeReadsGiveEveryRecordAndEveryBest) {
    Bytes progress = test::FreshProgress(7);
    progress[2] = 3, progress[2001] = 0;
    Put(ProgressFileName, progress);
    const LibraryBoards boards = ReadLibrary(DataDir());
    const AllBestSteps bests = ReadAllBestSteps(DataDir());
    EXPECT_EQ(boards[0], 0u);
    EXPECT_EQ(bests[0], 0u);
    for (int k = 1; k <= PuzzleCount; ++k) {
        ASSERT_EQ(boards[k], ReadPuzzle(DataDir(), static_cast<std::int16_t>(k))) << k;
        ASSERT_EQ(bests[k], progress[k + 1]) << k;
    }

    Bytes longer = test::DistinctLibrary();
    longer.resize(longer.size() + 4, 0xEE);
    Put(PuzzleLibraryName, longer);
    EXPECT_EQ(ReadLibrary(DataDir()), boards);
    Bytes shorter = test::DistinctLibrary();
    shorter.pop_back();
    Put(PuzzleLibraryName, shorter);
    EXPECT_EQ(ErrorCodeOf([&] { ReadLibrary(DataDir()); }), InOutCode::PastTheEnd);
    progress.pop_back();
    Put(ProgressFileName, progress);
    EXPECT_EQ(ErrorCodeOf([&] { ReadAllBestSteps(DataDir()); }), InOutCode::PastTheEnd);
    Remove(ProgressFileName);
    EXPECT_EQ(ErrorCodeOf([&] { ReadAllBestSteps(DataDir()); }), InOutCode::FileNotFound);
}

// Failures that change no byte of either file: a read from a library cut
// short or at a number out of range, and a best-steps write that would reach
// past the end of the progress file or before its start.
struct UntouchingFailure {
    const char* name;
    const char* file; // cut to size
    std::size_t size;
    void (*call)(const std::string& dataDir, std::int16_t k);
    std::int16_t k;
    int code;
};

void ReadRecord(const std::string& dataDir, std::int16_t k) {
    ReadPuzzle(dataDir, k);
}
void WriteNineSteps(const std::string& dataDir, std::int16_t k) {
    WriteBestSteps(dataDir, k, 9);
}

using UntouchingFailureTest = DataFilesTableTest<UntouchingFailure>;

TEST_P(UntouchingFailureTest, ReportsItsCodeAndChangesNoByte) {
    const UntouchingFailure& c = GetParam();
    Bytes cut = std::string_view(c.file) == PuzzleLibraryName ? test::DistinctLibrary()
                                                              : test::FreshProgress();
    cut.resize(c.size);
    Put(c.file, cut);
    const Bytes library = Library(), progress = Progress();
    EXPECT_EQ(ErrorCodeOf([&] { c.call(DataDir(), c.k); }), c.code);
    EXPECT_EQ(Library(), library);
    EXPECT_EQ(Progress(), progress);
}

INSTANTIATE_TEST_SUITE_P(
    Files, UntouchingFailureTest,
    ::testing::Values(
        UntouchingFailure{"ReadFromAnEmptyLibrary", PuzzleLibraryName, 0, ReadRecord, 1, 100},
        UntouchingFailure{"ReadFromALibraryEndingOneByteIntoTheRecord", PuzzleLibraryName,
                          4 * 6 + 1, ReadRecord, 7, 100},
        UntouchingFailure{"ReadFromALibraryEndingThreeBytesIntoTheLastRecord", PuzzleLibraryName,
                          7999, ReadRecord, 2000, 100},
        UntouchingFailure{"ReadBeyondTheLastPuzzle", PuzzleLibraryName, 8000, ReadRecord, 2001,
                          100},
        UntouchingFailure{"ReadTheLargestNumber", PuzzleLibraryName, 8000, ReadRecord, 32767, 100},
        UntouchingFailure{"ReadFromALongerLibraryStillEndsAtTheLastPuzzle", PuzzleLibraryName, 8004,
                          ReadRecord, 2001, 100},
        UntouchingFailure{"ReadZeroGivesANegativePosition", PuzzleLibraryName, 8000, ReadRecord, 0,
                          131},
        UntouchingFailure{"ReadANegativeNumber", PuzzleLibraryName, 8000, ReadRecord, -1, 131},
        UntouchingFailure{"ReadTheSmallestNumber", PuzzleLibraryName, 8000, ReadRecord, -32768,
                          131},
        UntouchingFailure{"WriteBeyondTheLastPuzzleNeverGrows", ProgressFileName, 2002,
                          WriteNineSteps, 2001, 100},
        UntouchingFailure{"WriteIntoATwoByteFileNeverGrows", ProgressFileName, 2, WriteNineSteps, 1,
                          100},
        UntouchingFailure{"WriteAtANegativePosition", ProgressFileName, 2002, WriteNineSteps, -2,
                          131}),
    RowName);

struct SavedNumber {
    const char* name;
    std::int16_t k;
    std::uint8_t low, high, best;
};

using SaveNumberTest = DataFilesTableTest<SavedNumber>;

TEST_P(SaveNumberTest, WritesNumberLowByteFirstAndReadsBestByte) {
    EXPECT_EQ(SaveNumberAndReadBest(DataDir(), GetParam().k), GetParam().best);
    Bytes expected = test::FreshProgress();
    expected[0] = GetParam().low, expected[1] = GetParam().high;
    EXPECT_EQ(Progress(), expected);
    EXPECT_EQ(Library(), test::DistinctLibrary());
}

INSTANTIATE_TEST_SUITE_P(Files, SaveNumberTest,
                         ::testing::Values(SavedNumber{"FirstPuzzle", 1, 0x01, 0x00, 10},
                                           SavedNumber{"SixthPuzzle", 6, 0x06, 0x00, 15},
                                           SavedNumber{"Puzzle256", 256, 0x00, 0x01, 65},
                                           SavedNumber{"LastPuzzle", 2000, 0xD0, 0x07, 205}),
                         RowName);

TEST_F(DataFilesTest, LoadingRewritesAnUnchangedNumberAndLeavesFileIdentical) {
    Bytes progress = test::FreshProgress();
    progress[0] = 0xD0, progress[1] = 0x07;
    Put(ProgressFileName, progress);
    const timespec old[2] = {{946684800, 0}, {946684800, 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, dir_.Path(ProgressFileName).c_str(), old, 0), 0);
    EXPECT_EQ(SaveNumberAndReadBest(DataDir(), 2000), 205);
    EXPECT_EQ(Progress(), progress);
    struct stat status;
    ASSERT_EQ(stat(dir_.Path(ProgressFileName).c_str(), &status), 0);
    EXPECT_GT(status.st_mtim.tv_sec, old[1].tv_sec) << "bytes 0 and 1 were not written";
}

struct SaveNumberFailure {
    const char* name;
    std::size_t progressSize;
    std::int16_t k;
    std::uint8_t low, high;
    int code;
};

using SaveNumberFailureTest = DataFilesTableTest<SaveNumberFailure>;

// A number written before the failing step stays written. It goes in whole
// or not at all: a file too short for both bytes takes neither, and is never
// grown to take them.
TEST_P(SaveNumberFailureTest, KeepsTheNumberWrittenBeforeTheFailure) {
    Bytes progress = Filled(GetParam().progressSize);
    Put(ProgressFileName, progress);
    EXPECT_EQ(ErrorCodeOf([&] { SaveNumberAndReadBest(DataDir(), GetParam().k); }),
              GetParam().code);
    if (progress.size() >= 2) {
        progress[0] = GetParam().low;
        progress[1] = GetParam().high;
    }
    EXPECT_EQ(Progress(), progress);
}

INSTANTIATE_TEST_SUITE_P(
    Files, SaveNumberFailureTest,
    ::testing::Values(SaveNumberFailure{"TwoByteFile", 2, 5, 0x05, 0x00, 100},
                      SaveNumberFailure{"EndsBeforeBestByte", 2001, 2000, 0xD0, 0x07, 100},
                      SaveNumberFailure{"BeyondLastPuzzle", 2002, 2001, 0xD1, 0x07, 100},
                      SaveNumberFailure{"OneByteFileTakesNoHalfNumber", 1, 5, 0x05, 0x00, 100},
                      SaveNumberFailure{"EmptyFileNeverGrows", 0, 5, 0x05, 0x00, 100},
                      SaveNumberFailure{"NegativePosition", 2002, -2, 0xFE, 0xFF, 131}),
    RowName);

struct BestSteps {
    const char* name;
    std::int16_t k;
    std::uint16_t steps;
    std::size_t offset;
    BestOnDisk result; // the byte at offset afterwards, and whether it is steps
};

using WriteBestStepsTest = DataFilesTableTest<BestSteps>;

// A record goes down, never up or sideways, and touches no other byte.
TEST_P(WriteBestStepsTest, StoresOnlyABetterCountInItsOneByte) {
    EXPECT_EQ(WriteBestSteps(DataDir(), GetParam().k, GetParam().steps), GetParam().result);
    Bytes expected = test::FreshProgress();
    expected[GetParam().offset] = GetParam().result.best;
    EXPECT_EQ(Progress(), expected);
    EXPECT_EQ(Library(), test::DistinctLibrary());
}

INSTANTIATE_TEST_SUITE_P(Files, WriteBestStepsTest,
                         ::testing::Values(BestSteps{"NewRecordNineOnPuzzle6", 6, 9, 7, {9, true}},
                                           BestSteps{"FirstPuzzle", 1, 0, 2, {0, true}},
                                           BestSteps{"LastPuzzle", 2000, 204, 2001, {204, true}},
                                           BestSteps{"EqualToTheBest", 3, 10, 4, {10, false}},
                                           BestSteps{"AboveTheBest", 3, 11, 4, {10, false}},
                                           BestSteps{"AboveAByte", 200, 0x0109, 201, {205, false}}),
                         RowName);

// The byte on disk decides, not the best the caller read before: another
// copy may have stored a better one since.
TEST_F(DataFilesTest, ABetterCountOnDiskIsKept) {
    WriteBestSteps(DataDir(), 1, 5);
    EXPECT_EQ(WriteBestSteps(DataDir(), 1, 7), (BestOnDisk{5, false}));
    EXPECT_EQ(Progress()[2], 5);
}

struct CurrentNumber {
    const char* name;
    Bytes bytes;
    std::int16_t number;
};

using ReadCurrentNumberTest = DataFilesTableTest<CurrentNumber>;

TEST_P(ReadCurrentNumberTest, ReadsSigned16BitNumber) {
    Bytes progress = test::FreshProgress();
    progress[0] = GetParam().bytes[0], progress[1] = GetParam().bytes[1];
    Put(ProgressFileName, progress);
    std::int16_t number = 777;
    ReadCurrentNumber(DataDir(), number);
    EXPECT_EQ(number, GetParam().number);
    EXPECT_EQ(Progress(), progress);
}

INSTANTIATE_TEST_SUITE_P(Files, ReadCurrentNumberTest,
                         ::testing::Values(CurrentNumber{"FirstPuzzle", {0x01, 0x00}, 1},
                                           CurrentNumber{"LastPuzzle", {0xD0, 0x07}, 2000},
                                           CurrentNumber{"AboveLastPuzzle", {0xD1, 0x07}, 2001},
                                           CurrentNumber{"Zero", {0x00, 0x00}, 0},
                                           CurrentNumber{"Largest", {0xFF, 0x7F}, 32767},
                                           CurrentNumber{
                                               "HighByte128IsNegative", {0x00, 0x80}, -32768},
                                           CurrentNumber{"AllOnesIsMinusOne", {0xFF, 0xFF}, -1}),
                         RowName);

struct CurrentNumberFailure {
    const char* name;
    Bytes progress;
    std::int16_t numberAfter;
};

using ReadCurrentNumberFailureTest = DataFilesTableTest<CurrentNumberFailure>;

// A one-byte file is a whole first record: its byte is the number so far.
TEST_P(ReadCurrentNumberFailureTest, LeavesWhatWasReadBeforeTheFailure) {
    Put(ProgressFileName, GetParam().progress);
    std::int16_t number = 777;
    EXPECT_EQ(ErrorCodeOf([&] { ReadCurrentNumber(DataDir(), number); }), 100);
    EXPECT_EQ(number, GetParam().numberAfter);
    EXPECT_EQ(Progress(), GetParam().progress);
}

INSTANTIATE_TEST_SUITE_P(Files, ReadCurrentNumberFailureTest,
                         ::testing::Values(CurrentNumberFailure{"EmptyFileKeepsNumber", {}, 777},
                                           CurrentNumberFailure{
                                               "OneByteFileGivesThatByte", {0x2A}, 42}),
                         RowName);

TEST_F(DataFilesTest, SavedNumberReadsBackUnchanged) {
    for (int k : {1, 255, 256, 2000, -2, 32767}) {
        ErrorCodeOf([&] { SaveNumberAndReadBest(DataDir(), static_cast<std::int16_t>(k)); });
        std::int16_t number = 0;
        ReadCurrentNumber(DataDir(), number);
        EXPECT_EQ(number, k);
    }
}

// A failed open is reported as itself, not as the close that followed it.
TEST_F(DataFilesTest, MissingProgressFileIsReportedAndNeverCreated) {
    Remove(ProgressFileName);
    std::int16_t number = 777;
    EXPECT_EQ(ErrorCodeOf([&] { SaveNumberAndReadBest(DataDir(), 1); }), 2);
    EXPECT_EQ(ErrorCodeOf([&] { WriteBestSteps(DataDir(), 1, 9); }), 2);
    EXPECT_EQ(ErrorCodeOf([&] { ReadCurrentNumber(DataDir(), number); }), 2);
    EXPECT_EQ(number, 777);
    EXPECT_FALSE(Exists(ProgressFileName));
    EXPECT_EQ(ReadPuzzle(DataDir(), 1), test::DistinctWord(1));
}

TEST_F(DataFilesTest, MissingLibraryIsReportedAndNeverCreated) {
    Remove(PuzzleLibraryName);
    EXPECT_EQ(ErrorCodeOf([&] { ReadPuzzle(DataDir(), 1); }), 2);
    EXPECT_FALSE(Exists(PuzzleLibraryName));
    EXPECT_EQ(Progress(), test::FreshProgress());
}

// The byte a fresh progress file holds: the walk length rounded down to
// fives, plus five, for every 200 puzzles alike.
TEST(FreshBestStepsTest, RoundsTheWalkLengthDownToFivesThenAddsFive) {
    struct Case {
        int k, walkLength, fresh;
    };
    const Case cases[] = {{1, 5, 10},      {5, 9, 10},      {6, 10, 15},  {10, 14, 15},
                          {196, 200, 205}, {200, 204, 205}, {201, 5, 10}, {2000, 204, 205}};
    for (const Case& c : cases) {
        EXPECT_EQ(WalkLengthOf(c.k), c.walkLength) << "puzzle " << c.k;
        EXPECT_EQ(FreshBestSteps(c.k), c.fresh) << "puzzle " << c.k;
    }
}

} // namespace
} // namespace vorlo
