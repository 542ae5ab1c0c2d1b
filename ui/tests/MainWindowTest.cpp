// The main window's look: its frame, menus, board, labels and pictures on
// screen, what it repaints, and its help.

#include "GameWindow.h"
#include "ui/HelpWindow.h"
#include "ui/Label.h"
#include "ui/SpeedButton.h"

#include <QAccessible>
#include <QApplication>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <functional>
#include <set>

namespace vorlo {

using test::FirstPuzzle;

namespace {

// Notes which cells' buttons paint.
class PaintSpy : public QObject {
public:
    PaintSpy(std::set<int>& painted, int cell) : painted_(painted), cell_(cell) {}

    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint)
            painted_.insert(cell_);
        return false;
    }

private:
    std::set<int>& painted_;
    int cell_;
};

} // namespace

class MainWindowTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<test::GameWindow> game_;

    TForm1& Form() const { return game_->Form(); }

private slots:
    void init() {
        game_ = std::make_unique<test::GameWindow>();
        QVERIFY(game_->StartOn(1));
    }
    void cleanup() { game_.reset(); }

    void windowIsFixedWithItsCaptionIconAndTitle() {
        QCOMPARE(Form().windowTitle(), "Vorlo! for Win 2.0");
        QCOMPARE(Form().windowIconText(), "Vorlo for Windows");
        QVERIFY(!Form().windowIcon().isNull());
        const Qt::WindowFlags flags = Form().windowFlags();
        QVERIFY(flags & Qt::WindowMinimizeButtonHint);
        QVERIFY(flags & Qt::WindowCloseButtonHint);
        QVERIFY(!(flags & Qt::WindowMaximizeButtonHint));
        QCOMPARE(Form().minimumSize(), Form().maximumSize());
        const int menuHeight = Form().MainMenu1->height();
        QCOMPARE(Form().centralWidget()->geometry(), QRect(0, menuHeight, 186, 210));
        QCOMPARE(Form().size(), QSize(186, 210 + menuHeight));
    }

    // Whatever the window manager or the desktop asks, the window keeps its
    // one size, and while a box waits for the player it stays on screen.
    void keepsItsSizeAndStaysOnScreenWhileABoxIsOpen() {
        const QSize size = Form().size();
        for (const Qt::WindowState state : {Qt::WindowFullScreen, Qt::WindowMaximized}) {
            Form().setWindowState(state);
            QTRY_COMPARE(Form().windowState() & ~Qt::WindowActive, Qt::WindowNoState);
            QCOMPARE(Form().size(), size);
        }
        Qt::WindowStates whileOpen;
        test::WhenModalOpens([&](QWidget*) {
            Form().setWindowState(Qt::WindowMinimized);
            test::HandleQueuedEvents();
            whileOpen = Form().windowState() & ~Qt::WindowActive;
        });
        Form().About1->trigger();
        QCOMPARE(whileOpen, Qt::WindowNoState);
        // What was queued while the box was open goes first.
        test::HandleQueuedEvents();
        Form().setWindowState(Qt::WindowMinimized);
        test::HandleQueuedEvents();
        QVERIFY(Form().isMinimized());
    }

    // The classic items keep their order and, but for File > Restart, have no
    // shortcut; the new ones follow them in File.
    void menusHoldTheirItemsInOrderAndShortcuts() {
        const auto texts = [](QMenu* menu) {
            QStringList list{menu->title()};
            for (QAction* action : menu->actions())
                list << (action->isSeparator()
                             ? "-"
                             : action->text() + (action->shortcut().isEmpty()
                                                     ? ""
                                                     : " " + action->shortcut().toString()));
            return list;
        };
        QCOMPARE(texts(Form().File1),
                 QStringList({"&File", "&Restart F5", "&Next", "&Previous",
                              "&Go to puzzle\u2026 Ctrl+G", "&All puzzles\u2026 Ctrl+L", "-",
                              "&Undo Ctrl+Z", "Re&do Ctrl+Shift+Z", "&Hint Ctrl+H"}));
        QCOMPARE(texts(Form().Random1), QStringList({"&Random", "&Restart", "Level&5", "Level&10",
                                                     "Level&20", "Level&50"}));
        QCOMPARE(texts(Form().Help1), QStringList({"&Help", "&Index", "&About"}));
        QCOMPARE(Form().MainMenu1->actions(),
                 QList<QAction*>({Form().File1->menuAction(), Form().Random1->menuAction(),
                                  Form().Help1->menuAction()}));
    }

    void boardLiesOnItsGridWithWhiteGaps() {
        const int columns[] = {4, 40, 76, 112, 148}, rows[] = {24, 60, 96, 132, 168};
        for (int n = 1; n <= CellCount; ++n)
            QCOMPARE(Form().SpeedButton[n]->geometry(),
                     QRect(columns[(n - 1) % 5], rows[(n - 1) / 5], 34, 34));
        const QImage shot = Form().centralWidget()->grab().toImage();
        const auto white = [&](int x, int y) { return shot.pixel(x, y) == qRgb(255, 255, 255); };
        for (int y = 24; y < 210; ++y)
            for (int x : {0, 1, 2, 3, 38, 39, 74, 75, 110, 111, 146, 147, 182, 183, 184, 185})
                QVERIFY2(white(x, y), qPrintable(QString("%1,%2").arg(x).arg(y)));
        for (int x = 0; x < 186; ++x)
            for (int y : {58, 59, 94, 95, 130, 131, 166, 167, 202, 209})
                QVERIFY2(white(x, y), qPrintable(QString("%1,%2").arg(x).arg(y)));
        const QRgb frame = qRgb(0, 0, 0);
        for (int n = 1; n <= CellCount; ++n) {
            const QPoint corner = Form().SpeedButton[n]->pos();
            QCOMPARE(shot.pixel(corner), frame);
            QCOMPARE(shot.pixel(corner + QPoint(33, 33)), frame);
            const QRgb centre = shot.pixel(corner + QPoint(17, 17));
            QCOMPARE(centre, CellLit(FirstPuzzle, n) ? qRgb(255, 255, 0) : qRgb(0, 0, 0));
        }
    }

    // A press changes the pictures of its cells only; a restart redraws all
    // 25 through the view, but only the changed ones paint.
    void onlyButtonsWhosePictureChangedRepaint() {
        std::set<int> painted;
        std::vector<std::unique_ptr<PaintSpy>> spies;
        for (int n = 1; n <= CellCount; ++n) {
            spies.push_back(std::make_unique<PaintSpy>(painted, n));
            Form().SpeedButton[n]->installEventFilter(spies.back().get());
        }
        // The label repaints with the window's next repaint, which paints
        // every change asked for before it.
        std::set<int> labelPainted;
        PaintSpy labelSpy(labelPainted, 0);
        Form().Label1->installEventFilter(&labelSpy);
        const auto repainted = [&] {
            labelPainted.clear();
            Form().Label1->update();
            while (labelPainted.empty())
                QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        };
        const auto paintedAfter = [&](const std::function<void()>& action) {
            repainted();
            painted.clear();
            action();
            repainted();
            QStringList cells;
            for (int n : painted)
                cells << QString::number(n);
            return cells.join(',');
        };
        QCOMPARE(paintedAfter([this] { game_->ClickCell(1); }), "1,2,6");
        QCOMPARE(paintedAfter([this] {
                     game_->DoubleClickAt(game_->InWindow(Form().Label1, QPoint(10, 9)));
                 }),
                 "1,2,6");
    }

    void buttonsAndLabelsTellAScreenReaderWhatTheyShow() {
        const auto cellState = [this](int n) {
            return QAccessible::queryAccessibleInterface(Form().SpeedButton[n])->state();
        };
        const auto checksFollowTheBoard = [&](BoardBits board) {
            for (int n = 1; n <= CellCount; ++n) {
                const bool lit = CellLit(board, static_cast<CellNumber>(n));
                if (!cellState(n).checkable || cellState(n).checked != lit ||
                    QAccessible::queryAccessibleInterface(Form().SpeedButton[n])
                            ->text(QAccessible::Description) != (lit ? "lit" : "dark"))
                    return false;
            }
            return true;
        };
        for (int n = 1; n <= CellCount; ++n) {
            QAccessibleInterface* cell =
                QAccessible::queryAccessibleInterface(Form().SpeedButton[n]);
            QCOMPARE(cell->text(QAccessible::Name), QString("Cell %1, row %2, column %3")
                                                        .arg(n)
                                                        .arg((n - 1) / 5 + 1)
                                                        .arg((n - 1) % 5 + 1));
            QCOMPARE(cell->role(), QAccessible::CheckBox);
        }
        QVERIFY(checksFollowTheBoard(FirstPuzzle));
        // A click changes the checks of the pressed cells only, as the board.
        game_->ClickCell(1);
        QVERIFY(checksFollowTheBoard(FirstPuzzle ^ PressMask(1)));
        QCOMPARE(Form().Label1->accessibleDescription(), "Problem Number");
        QCOMPARE(Form().Label2->accessibleDescription(),
                 "Your/Best Steps \u2014 fewest possible: 1");
    }

    // Assistive technology presses a cell as a click does, and cannot check
    // one without pressing it.
    void aCellsOnlyAccessibleActionIsAPress() {
        QAccessibleActionInterface* cell =
            QAccessible::queryAccessibleInterface(Form().SpeedButton[1])->actionInterface();
        QVERIFY(cell);
        QCOMPARE(cell->actionNames(), QStringList{QAccessibleActionInterface::pressAction()});
        cell->doAction(QAccessibleActionInterface::toggleAction());
        QCOMPARE(Form().Label2->text(), "Step 000/010");
        cell->doAction(QAccessibleActionInterface::pressAction());
        QCOMPARE(Form().Label2->text(), "Step 001/010");
        QCOMPARE(game_->Board(), test::BoardText(FirstPuzzle ^ PressMask(1)));
        QString stepsWhileBoxOpen;
        test::WhenModalOpens([&](QWidget* box) {
            cell->doAction(QAccessibleActionInterface::pressAction());
            stepsWhileBoxOpen = Form().Label2->text();
            qobject_cast<TAbout_vorlo*>(box)->OKButton->click();
        });
        Form().About1->trigger();
        QCOMPARE(stepsWhileBoxOpen, "Step 001/010");
    }

    void labelsHaveTheirBoxesFontAndHints() {
        QCOMPARE(Form().Label1->geometry(), QRect(12, 4, 76, 18));
        QCOMPARE(Form().Label2->geometry(), QRect(92, 4, 90, 19));
        QCOMPARE(Form().Label1->toolTip(), "Problem Number");
        QCOMPARE(Form().Label2->toolTip(), "Your/Best Steps \u2014 fewest possible: 1");
        for (TLabel* label : {Form().Label1, Form().Label2}) {
            QCOMPARE(label->font().family(), "Times New Roman");
            QCOMPARE(label->font().pixelSize(), 15);
            QVERIFY(label->font().bold() && label->font().italic());
            QCOMPARE(label->alignment(), Qt::AlignLeft | Qt::AlignTop);
            QVERIFY(!label->wordWrap());
        }
    }

    void helpIndexShowsTheTopic_data() {
        QTest::addColumn<bool>("present");
        QTest::newRow("help file beside the program") << true;
        QTest::newRow("help file missing") << false;
    }

    void helpIndexShowsTheTopic() {
        QFETCH(bool, present);
        if (present)
            QVERIFY(QFile::copy(VORLO_HELP_FILE,
                                QString::fromStdString(game_->files.Dir()) + "VORLO.HLP"));
        game_->ClickCell(1);
        Form().Index1->trigger();
        HelpWindow* help = Form().Help;
        QVERIFY(help && help->isVisible() && help->isWindow());
        QVERIFY(!help->testAttribute(Qt::WA_QuitOnClose));
        QVERIFY(QTest::qWaitForWindowExposed(help));
        if (present) {
            QVERIFY(help->toPlainText().contains("How to play"));
            QTRY_VERIFY(help->verticalScrollBar()->value() > 0);
            const int topic = help->verticalScrollBar()->value();
            help->verticalScrollBar()->setValue(0);
            Form().Index1->trigger();
            QTRY_COMPARE(help->verticalScrollBar()->value(), topic);
        } else {
            QVERIFY(help->toPlainText().contains("VORLO.HLP"));
            QVERIFY(help->toPlainText().contains("cannot be opened"));
        }
        QCOMPARE(Form().Label2->text(), "Step 001/010");
        QVERIFY(!QApplication::activeModalWidget());
    }

    void f1OpensNothing() {
        const auto visibleWindows = [] {
            int count = 0;
            for (QWidget* widget : QApplication::topLevelWidgets())
                count += widget->isVisible();
            return count;
        };
        const int before = visibleWindows();
        QTest::keyClick(&Form(), Qt::Key_F1);
        QTest::keyClick(Form().SpeedButton[1], Qt::Key_F1);
        QCOMPARE(visibleWindows(), before);
        QVERIFY(!Form().Help);
    }
};

} // namespace vorlo

QTEST_MAIN(vorlo::MainWindowTest)
#include "MainWindowTest.moc"
