#include "game/tests/GameTestSupport.h"

#include "model/PuzzleFiles.h"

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
void RecordingView::SetStepsTip(const std::string& text) {
    tip = text;
}
void RecordingView::ShowHint(std::optional<CellNumber> cell) {
    hints_.push_back(cell ? "hint " + std::to_string(*cell) : "no hint");
}
void RecordingView::ShowMessageBox(const std::string& text, const std::string& note) {
    log_.push_back(BoxEntry(text, note));
    if (whileBoxOpen)
        whileBoxOpen();
}

Log RecordingView::Take() {
    return std::exchange(log_, {});
}

Log RecordingView::TakeHints() {
    return std::exchange(hints_, {});
}

std::string GlyphEntry(CellNumber n, bool lit) {
    return "glyph " + std::to_string(n) + (lit ? " lit" : " dark");
}
std::string StepsEntry(const std::string& text) {
    return "steps " + text;
}
std::string BoxEntry(const std::string& text, const std::string& note) {
    return "box " + text + (note.empty() ? "" : " / " + note);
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
    PressAll(game, Solution(now).value());
}

void GameFixture::StartAt(std::int16_t number, std::optional<std::uint8_t> best) {
    Bytes progress = FreshProgress(number);
    if (best)
        progress.at(static_cast<std::size_t>(number) + 1) = *best;
    files.Write(ProgressFileName, progress);
    game.emplace(view, SourcesFor(files));
    game->FormCreate();
    view.Take();
}

} // namespace vorlo::test
