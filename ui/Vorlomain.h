#pragma once

// The main window: the board of 25 speed buttons, the problem-number and
// steps labels and the menus File, Random and Help. File holds every command
// on the puzzle being played: besides Restart, Next and Previous, Go to
// puzzle, All puzzles (the map of every puzzle), Undo, Redo and Hint. It owns
// the game but keeps no play state of its own: every player action, by mouse or by
// keyboard, enters one handler, which calls one play operation inside the
// catch-all, and the play logic draws through the GameView.

#include "game/Game.h"
#include "game/GameView.h"
#include "ui/Pictures.h"

#include <QMainWindow>
#include <array>
#include <optional>

class QAction;
class QMenu;
class QMenuBar;

namespace vorlo {

class GoToPuzzleBox;
class HelpWindow;
class KeyboardCursor;
class MapWindow;
class TAbout_vorlo;
class TLabel;
class TSpeedButton;

class TForm1 : public QMainWindow, public GameView {
    Q_OBJECT

public:
    explicit TForm1(StartUpSources sources = SystemStartUpSources());

    // The message box is made after this window; the game only uses it after
    // start-up.
    void SetMessageBox(TAbout_vorlo& box) { About_vorlo = &box; }

    void ShowCellGlyph(CellNumber n, bool lit) override;
    void SetProblemCaption(const std::string& text) override;
    void SetStepsCaption(const std::string& text) override;
    void SetStepsTip(const std::string& text) override;
    void ShowHint(std::optional<CellNumber> cell) override;
    void ShowMessageBox(const std::string& text, const std::string& note) override;

    void SpeedButtonClick(CellNumber n);
    void FormCreate();
    void About1Click();
    void Restart1Click();
    void File1Click();
    void Next1Click();
    void Previous1Click();
    void GoTo1Click();
    void AllPuzzles1Click();
    void Undo1Click();
    void Redo1Click();
    void Hint1Click();
    void File1Closed();
    void Restart2Click();
    void Random1Click();
    void Level51Click();
    void Level101Click();
    void Level201Click();
    void Level501Click();
    void Index1Click();
    void Label1DblClick();

    // Indexed by cell number, 1 to 25.
    std::array<TSpeedButton*, CellCount + 1> SpeedButton{};
    QMenuBar* MainMenu1;
    TLabel* Label1;
    TLabel* Label2;
    // Words that a screen reader reads out at once, for what the board shows
    // only to the eye: the hint's cell, the cell that Undo or Redo pressed. A
    // live label of no size, which no one sees.
    TLabel* Announcer;
    QMenu* File1;
    QAction* Restart1;
    QAction* Next1;
    QAction* Previous1;
    QAction* GoTo1;
    QAction* Undo1;
    QAction* Redo1;
    QAction* Hint1;
    GoToPuzzleBox* GoToBox = nullptr; // made when first asked for
    QAction* AllPuzzles1;
    MapWindow* Map = nullptr; // made when first asked for
    QMenu* Random1;
    QAction* Restart2;
    QAction* Level51;
    QAction* Level101;
    QAction* Level201;
    QAction* Level501;
    QMenu* Help1;
    QAction* About1;
    ScalablePicture Image1 = DarkDisc;
    ScalablePicture Image2 = LitDisc;
    QAction* Index1;
    HelpWindow* Help = nullptr; // made when first asked for
    KeyboardCursor* Cursor = nullptr;

protected:
    // The keyboard cursor's keys, and a mouse press anywhere in the window
    // below the menus, which hides it; every other key and press goes on as
    // before.
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    // The window keeps its one size: under X11 a request of the window
    // manager or the desktop to maximise it or to make it fill the screen is
    // taken back, and so is minimising it while a box is open; under Wayland
    // see FollowCompositorStates.
    void changeEvent(QEvent* event) override;

private:
    void CreateBoard(QWidget* client);
    void CreateLabels(QWidget* client);
    void CreateMenus();
    void FollowOnMap();
    // Names the cell that Undo or Redo is about to press to a screen reader,
    // before the press is heard.
    void AnnouncePress(const QString& words, std::optional<CellNumber> cell);

    TAbout_vorlo* About_vorlo = nullptr;
    Game game_;
};

} // namespace vorlo
