#include "ui/Vorlomain.h"

#include "session/WindowManager.h"
#include "session/WindowStates.h"
#include "ui/About.h"
#include "ui/ErrorBox.h"
#include "ui/GoToPuzzle.h"
#include "ui/HelpWindow.h"
#include "ui/KeyboardCursor.h"
#include "ui/Label.h"
#include "ui/MapWindow.h"
#include "ui/Pictures.h"
#include "ui/SpeedButton.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLayout>
#include <QMenuBar>
#include <cassert>
#include <cstdio>

namespace vorlo {

namespace {

constexpr QSize ClientSize(186, 210);

QWidget* MakeClient() {
    auto* client = new QWidget;
    client->setFixedSize(ClientSize);
    client->setAutoFillBackground(true);
    QPalette palette = client->palette();
    palette.setColor(QPalette::Window, Qt::white);
    palette.setColor(QPalette::WindowText, Qt::black);
    client->setPalette(palette);
    return client;
}

// Rows and columns counted from 1, as a player counts them.
QString CellName(CellNumber n) {
    return QStringLiteral("Cell %1, row %2, column %3")
        .arg(int(n))
        .arg(CellRow(n) + 1)
        .arg(CellColumn(n) + 1);
}

} // namespace

TForm1::TForm1(StartUpSources sources) : game_(*this, std::move(sources)) {
    setWindowTitle(QStringLiteral("Vorlo! for Win 2.0"));
    setWindowIcon(MainIcon());
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);
    SetIconName(*this, QString::fromLatin1(ApplicationTitle));
    setContextMenuPolicy(Qt::NoContextMenu);
    QWidget* client = MakeClient();
    setCentralWidget(client);
    CreateBoard(client);
    CreateLabels(client);
    CreateMenus();
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    layout()->activate();
    FollowCompositorStates(*this, WindowKind::Main);
}

void TForm1::CreateBoard(QWidget* client) {
    for (int n = 1; n <= CellCount; ++n) {
        const auto cell = static_cast<CellNumber>(n);
        auto* button = new TSpeedButton(client);
        button->move(4 + 36 * CellColumn(cell), 24 + 36 * CellRow(cell));
        button->setAccessibleName(CellName(cell));
        connect(button, &TSpeedButton::clicked, this, [this, cell] { SpeedButtonClick(cell); });
        connect(button, &TSpeedButton::pressed, this,
                [this, cell] { Cursor->PointerPressedOn(cell); });
        SpeedButton[n] = button;
    }
    Cursor = new KeyboardCursor(SpeedButton, [this](CellNumber n) { SpeedButtonClick(n); });
}

// Each puzzle loaded reads out its number, and each press its steps.
void TForm1::CreateLabels(QWidget* client) {
    Label1 = new TLabel(QStringLiteral("No.0000"), QRect(12, 4, 76, 18),
                        QStringLiteral("Problem Number"), client, TLabel::Speech::Live);
    Label2 = new TLabel(QStringLiteral("Step000/000"), QRect(92, 4, 90, 19),
                        QStringLiteral("Your/Best Steps"), client, TLabel::Speech::Live);
    for (TLabel* label : {Label1, Label2})
        label->setFont(TimesFont(15, QFont::Bold, QFont::StyleItalic));
    Announcer = new TLabel(QString(), QRect(), QString(), client, TLabel::Speech::Live);
    connect(Label1, &TLabel::doubleClicked, this, &TForm1::Label1DblClick);
}

void TForm1::CreateMenus() {
    MainMenu1 = menuBar();
    MainMenu1->setNativeMenuBar(false);
    File1 = MainMenu1->addMenu(QStringLiteral("&File"));
    Restart1 = File1->addAction(QStringLiteral("&Restart"), this, &TForm1::Restart1Click);
    // The desktops' key for starting a game again.
    Restart1->setShortcut(QKeySequence(Qt::Key_F5));
    Next1 = File1->addAction(QStringLiteral("&Next"), this, &TForm1::Next1Click);
    Previous1 = File1->addAction(QStringLiteral("&Previous"), this, &TForm1::Previous1Click);
    GoTo1 = File1->addAction(QStringLiteral("&Go to puzzle\u2026"), this, &TForm1::GoTo1Click);
    GoTo1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_G));
    AllPuzzles1 =
        File1->addAction(QStringLiteral("&All puzzles\u2026"), this, &TForm1::AllPuzzles1Click);
    AllPuzzles1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_L));
    File1->addSeparator();
    Undo1 = File1->addAction(QStringLiteral("&Undo"), this, &TForm1::Undo1Click);
    Undo1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
    Redo1 = File1->addAction(QStringLiteral("Re&do"), this, &TForm1::Redo1Click);
    Redo1->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z));
    Hint1 = File1->addAction(QStringLiteral("&Hint"), this, &TForm1::Hint1Click);
    Hint1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_H));
    connect(File1, &QMenu::aboutToShow, this, &TForm1::File1Click);
    connect(File1, &QMenu::aboutToHide, this, &TForm1::File1Closed);
    Random1 = MainMenu1->addMenu(QStringLiteral("&Random"));
    Restart2 = Random1->addAction(QStringLiteral("&Restart"), this, &TForm1::Restart2Click);
    Level51 = Random1->addAction(QStringLiteral("Level&5"), this, &TForm1::Level51Click);
    Level101 = Random1->addAction(QStringLiteral("Level&10"), this, &TForm1::Level101Click);
    Level201 = Random1->addAction(QStringLiteral("Level&20"), this, &TForm1::Level201Click);
    Level501 = Random1->addAction(QStringLiteral("Level&50"), this, &TForm1::Level501Click);
    connect(Random1, &QMenu::aboutToShow, this, &TForm1::Random1Click);
    Help1 = MainMenu1->addMenu(QStringLiteral("&Help"));
    Index1 = Help1->addAction(QStringLiteral("&Index"), this, &TForm1::Index1Click);
    About1 = Help1->addAction(QStringLiteral("&About"), this, &TForm1::About1Click);
}

void TForm1::keyPressEvent(QKeyEvent* event) {
    if (!Cursor->HandleKey(*event))
        QMainWindow::keyPressEvent(event);
}

void TForm1::mousePressEvent(QMouseEvent* event) {
    Cursor->PointerPressed();
    QMainWindow::mousePressEvent(event);
}

void TForm1::changeEvent(QEvent* event) {
    if (event->type() == QEvent::WindowStateChange) {
        // While a box waits for the player the game stays on screen with it.
        const Qt::WindowStates whileBoxOpen =
            QApplication::activeModalWidget() ? Qt::WindowMinimized : Qt::WindowNoState;
        RefuseWindowStates(*this, Qt::WindowMaximized | Qt::WindowFullScreen | whileBoxOpen);
    }
    QMainWindow::changeEvent(event);
}

void TForm1::ShowCellGlyph(CellNumber n, bool lit) {
    assert(n >= 1 && n <= CellCount);
    if (!SpeedButton[n]->SetGlyph(lit ? Image2 : Image1))
        return;
    SpeedButton[n]->SetState(lit, lit ? QStringLiteral("lit") : QStringLiteral("dark"));
}

void TForm1::SetProblemCaption(const std::string& text) {
    Label1->SetText(QString::fromStdString(text));
    // A load, maybe after a win: an open map shows both once the play
    // operation is over, for the view may not call back into the game.
    if (Map && Map->isVisible())
        QMetaObject::invokeMethod(this, &TForm1::FollowOnMap, Qt::QueuedConnection);
}

void TForm1::SetStepsCaption(const std::string& text) {
    Label2->SetText(QString::fromStdString(text));
}

void TForm1::SetStepsTip(const std::string& text) {
    const QString tip = QString::fromStdString(text);
    // A screen reader hears of every change, so an unchanged tip is no news.
    if (tip == Label2->toolTip())
        return;
    Label2->setToolTip(tip);
    Label2->setAccessibleDescription(tip);
}

void TForm1::ShowHint(std::optional<CellNumber> cell) {
    for (int n = 1; n <= CellCount; ++n)
        SpeedButton[n]->SetHintMark(cell == n);
    if (cell)
        Announcer->SetText(QStringLiteral("Hint: ") + CellName(*cell));
}

// Start-up shows no message box, and main makes the box right after it.
void TForm1::ShowMessageBox(const std::string& text, const std::string& note) {
    assert(About_vorlo != nullptr);
    About_vorlo->ShowMessageBox(text, note);
}

void TForm1::SpeedButtonClick(CellNumber n) {
    Guarded([&] { game_.PressCell(n); });
}

void TForm1::FormCreate() {
    Guarded([&] { game_.FormCreate(); });
    // A damaged wins file is rebuilt, never an error box; the player hears of it here.
    if (const std::string notice = game_.TakeNotice(); !notice.empty())
        std::fprintf(stderr, "%s\n", notice.c_str());
}

void TForm1::About1Click() {
    Guarded([&] { game_.ShowRule(); });
}

void TForm1::Restart1Click() {
    Guarded([&] { game_.FileRestart(); });
}

void TForm1::File1Click() {
    Guarded([&] {
        Next1->setEnabled(game_.NextEnabled());
        Previous1->setEnabled(game_.PreviousEnabled());
        Undo1->setEnabled(game_.UndoEnabled());
        Redo1->setEnabled(game_.RedoEnabled());
        Hint1->setEnabled(game_.HintEnabled());
    });
}

// The greying is for the open menu only: a greyed item would also refuse its
// shortcut key, whose command may well have become possible since. Where it
// has not, the play operation does nothing.
void TForm1::File1Closed() {
    for (QAction* item : {Undo1, Redo1, Hint1})
        item->setEnabled(true);
}

void TForm1::Next1Click() {
    Guarded([&] { game_.FileNext(); });
}

void TForm1::Previous1Click() {
    Guarded([&] { game_.FilePrevious(); });
}

void TForm1::GoTo1Click() {
    Guarded([&] {
        if (!GoToBox)
            GoToBox = new GoToPuzzleBox(this);
        if (const auto number = GoToBox->Ask(game_.State().CurrentNumber))
            game_.FileGoTo(*number);
    });
}

void TForm1::AllPuzzles1Click() {
    Guarded([&] {
        if (!Map)
            Map = new MapWindow(std::make_unique<GameMapSource>(game_), this);
        Map->Open();
    });
}

void TForm1::FollowOnMap() {
    Guarded([&] { Map->Refresh(); });
}

void TForm1::Undo1Click() {
    Guarded([&] {
        AnnouncePress(QStringLiteral("Undo"), game_.UndoCell());
        game_.Undo();
    });
}

void TForm1::Redo1Click() {
    Guarded([&] {
        AnnouncePress(QStringLiteral("Redo"), game_.RedoCell());
        game_.Redo();
    });
}

// Where there is nothing to press, nothing is said.
void TForm1::AnnouncePress(const QString& words, std::optional<CellNumber> cell) {
    if (cell)
        Announcer->SetText(words + QStringLiteral(": ") + CellName(*cell));
}

void TForm1::Hint1Click() {
    Guarded([&] { game_.ShowHint(); });
}

void TForm1::Restart2Click() {
    Guarded([&] { game_.RestartPuzzle(); });
}

void TForm1::Random1Click() {
    Guarded([&] { Restart2->setEnabled(game_.RandomRestartEnabled()); });
}

void TForm1::Level51Click() {
    Guarded([&] { game_.MakeRandomPuzzle(5); });
}

void TForm1::Level101Click() {
    Guarded([&] { game_.MakeRandomPuzzle(10); });
}

void TForm1::Level201Click() {
    Guarded([&] { game_.MakeRandomPuzzle(20); });
}

void TForm1::Level501Click() {
    Guarded([&] { game_.MakeRandomPuzzle(50); });
}

void TForm1::Index1Click() {
    Guarded([&] {
        if (!Help)
            Help = new HelpWindow(this);
        Help->ShowTopic(game_.LibraryDir() + HelpFileName, QString::fromLatin1(HelpTopic));
    });
}

void TForm1::Label1DblClick() {
    Guarded([&] { game_.RestartPuzzle(); });
}

} // namespace vorlo
