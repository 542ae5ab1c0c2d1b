#include "game/tests/GameTestSupport.h"

#include "model/InOutError.h"
#include "model/PuzzleFiles.h"
#include "tests/support/Solution.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <stdexcept>
#include <utility>

namespace vorlo::test {

void RecordingView::ShowCellGlyph(CellNumber n, bool lit) {
    log_.push_back(GlyphEntry(n, lit));
}
void RecordingView::SetProblemCaption(const std::string& text) {
    log_.push_back("problem " + text);
}
void RecordingView::SetStepsCaption(const std::string& text) {
    log_.push_back(StepsEntry(text));
}
void RecordingView::ShowMessageBox(const std::string& text) {
    log_.push_back(BoxEntry(text));
    if (whileBoxOpen)
        whileBoxOpen();
}

Log RecordingView::Take() {
    return std::exchange(log_, {});
}

std::string GlyphEntry(CellNumber n, bool lit) {
    return "glyph " + std::to_string(n) + (lit ? " lit" : " dark");
}
std::string StepsEntry(const std::string& text) {
    return "steps " + text;
}
std::string BoxEntry(const std::string& text) {
    return "box " + text;
}

Log BoardLog(BoardBits b) {
    Log log;
    for (int n = CellCount; n >= 1; --n)
        log.push_back(GlyphEntry(static_cast<CellNumber>(n), (b >> (CellCount - n) & 1) != 0));
    return log;
}

Log ShownLog(const std::string& problem, const std::string& steps, BoardBits b) {
    Log log{"problem " + problem, StepsEntry(steps)};
    const Log board = BoardLog(b);
    log.insert(log.end(), board.begin(), board.end());
    return log;
}

BoardBits TestPuzzle(int k) {
    return PressMask(static_cast<CellNumber>((k - 1) % CellCount + 1));
}

std::uint8_t FreshBest(int k) {
    return static_cast<std::uint8_t>(((k - 1) % 200 + 5) / 5 * 5 + 5);
}

DataFiles::DataFiles(std::int16_t number) {
    std::string pattern = (std::filesystem::temp_directory_path() / "vorlo-game-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr)
        throw std::runtime_error("cannot make a temporary directory");
    dir_ = pattern + "/";
    Write(PuzzleLibraryName, Library());
    Write(ProgressFileName, Progress(number));
}

DataFiles::~DataFiles() {
    std::error_code ignored;
    std::filesystem::remove_all(dir_, ignored);
}

Bytes DataFiles::Read(const char* name) const {
    if (!std::filesystem::is_regular_file(Path(name)))
        return {};
    std::ifstream in(Path(name), std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool DataFiles::Exists(const char* name) const {
    return std::filesystem::exists(Path(name));
}

void DataFiles::Write(const char* name, const Bytes& bytes) const {
    std::ofstream out(Path(name), std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    if (!out.flush())
        throw std::runtime_error("cannot write a test file");
}

void DataFiles::Remove(const char* name) const {
    std::filesystem::remove(Path(name));
}

void DataFiles::Truncate(const char* name, std::size_t size) const {
    std::filesystem::resize_file(Path(name), size);
}

Bytes DataFiles::Library() {
    Bytes bytes;
    for (int k = 1; k <= PuzzleCount; ++k)
        for (int shift = 0; shift < 32; shift += 8)
            bytes.push_back(static_cast<std::uint8_t>(TestPuzzle(k) >> shift));
    return bytes;
}

Bytes DataFiles::Progress(std::int16_t number) {
    const auto raw = static_cast<std::uint16_t>(number);
    Bytes bytes{static_cast<std::uint8_t>(raw & 0xFF), static_cast<std::uint8_t>(raw >> 8)};
    for (int k = 1; k <= PuzzleCount; ++k)
        bytes.push_back(FreshBest(k));
    return bytes;
}

std::vector<CellNumber> Solution(BoardBits b) {
    std::optional<std::vector<CellNumber>> presses = robust::Solution(b);
    if (!presses)
        throw std::logic_error("board cannot be cleared");
    return *presses;
}

BoardBits Position(const PlayState& state) {
    return robust::Position(state);
}

void PressAll(Game& game, const std::vector<CellNumber>& cells) {
    for (CellNumber n : cells)
        game.PressCell(n);
}

void Win(Game& game, int pairs) {
    const BoardBits now = Position(game.State());
    if (IsSolved(now))
        throw std::logic_error("nothing lit to win from");
    const CellNumber idle = now == PressMask(1) ? 2 : 1;
    for (int i = 0; i < pairs; ++i)
        PressAll(game, {idle, idle});
    PressAll(game, Solution(now));
}

int InOutErrorOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const EInOutError& error) {
        return error.ErrorCode();
    }
    return 0;
}

StartUpSources TestSources(const DataFiles& files, std::uint32_t seed) {
    return {[dir = files.Dir()] { return dir; }, [seed] { return seed; }};
}

void GameFixture::StartAt(std::int16_t number, std::optional<std::uint8_t> best) {
    Bytes progress = DataFiles::Progress(number);
    if (best)
        progress.at(static_cast<std::size_t>(number) + 1) = *best;
    files.Write(ProgressFileName, progress);
    game.emplace(view, TestSources(files));
    game->FormCreate();
    view.Take();
}

} // namespace vorlo::test
