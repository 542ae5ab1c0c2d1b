// The map of all puzzles on figures of the test's own: the keys that move its
// focus, going to a puzzle or not, Next unsolved, the counts and figures it
// shows, and its tiles as assistive technology sees them.

#include "ui/MapWindow.h"

#include "FakeMapSource.h"
#include "UiTestSupport.h"
#include "model/InOutError.h"
#include "model/PuzzleFiles.h"
#include "ui/Label.h"
#include "ui/PuzzleGrid.h"

#include <QAccessible>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>

namespace vorlo {

using test::FakeMapSource;

// Each test has a map window of its own over a FakeMapSource and starts with the map closed. A
// test first gives the source its figures, then calls OpenOn, and afterwards reads the grid, the
// labels or the source's wentTo list, which holds the puzzles the map asked to go to. Figures
// changed while the map is open are followed by Refresh().
class MapWindowTest : public QObject {
    Q_OBJECT

private:
    // Only a view of the source: it dangles once cleanup destroys the map, until the next init
    // sets it again.
    FakeMapSource* source_ = nullptr; // the map's own
    std::unique_ptr<MapWindow> map_;

    PuzzleGrid& Grid() const { return *map_->Grid; }

    // Open on current, at a size that shows ten rows, of 50 puzzles each, or
    // in the narrowest width.
    void OpenOn(int current, bool narrow = false) {
        // Has to be set before Open(), which puts the focus on the current puzzle.
        source_->current = current;
        map_->Open();
        QVERIFY(QTest::qWaitForWindowExposed(map_.get()));
        const int frame = 2 * Grid().frameWidth();
        // The tile one full row after tile 1 lies right below it, so the difference of their tops
        // is the height of a row with its gap. Ten of these make the view's height, and the frame
        // is added on top of that because setFixedSize counts it in.
        const int rows =
            10 * (Grid().TileRect(1 + Grid().Columns()).top() - Grid().TileRect(1).top());
        Grid().setFixedSize(narrow ? Grid().minimumSizeHint().width() : Grid().WholeSize().width(),
                            rows + frame);
        map_->adjustSize();
        // The resize settles through the layout, so it is awaited. The page keys are tested
        // against exactly ten rows, and a view of another height would shift their targets.
        QTRY_COMPARE(Grid().viewport()->height(), rows);
        QVERIFY(Grid().hasFocus());
    }

    void Key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        // The key goes to whatever has the focus, as a player's would, so the map must be open and
        // focused first.
        QTest::keyClick(QApplication::focusWidget(), static_cast<Qt::Key>(key), modifiers);
    }

    // In the viewport's coordinates, which is why the mouse events are sent to the viewport and
    // not to the grid.
    QPoint CentreOf(int number) const { return Grid().TileRect(number).center(); }

private slots:
    void init() {
        auto source = std::make_unique<FakeMapSource>(QList<int>{124});
        // The pointer is taken before the move, which leaves the local unique_ptr empty. Puzzle
        // 124 is given to the source as the one without a solution.
        source_ = source.get();
        map_ = std::make_unique<MapWindow>(std::move(source), nullptr);
    }
    void cleanup() { map_.reset(); }

    void theFocusStartsOnTheCurrentPuzzleInView() {
        OpenOn(1234);
        QCOMPARE(Grid().Focused(), 1234);
        QCOMPARE(Grid().Current(), 1234);
        // In rows of 50, puzzle 1234 is in the 25th (1233 / 50 = 24, counted from 0). A view of
        // ten rows from the top would not show it, so opening must have scrolled.
        QVERIFY(Grid().viewport()->rect().contains(Grid().TileRect(1234)));
    }

    void keysMoveTheFocus_data() {
        QTest::addColumn<bool>("narrow");
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("to");
        QTest::newRow("right") << false << 1 << int(Qt::Key_Right) << 2;
        QTest::newRow("left to the row before") << false << 51 << int(Qt::Key_Left) << 50;
        QTest::newRow("left at 1 stays") << false << 1 << int(Qt::Key_Left) << 1;
        QTest::newRow("right at 2000 stays") << false << 2000 << int(Qt::Key_Right) << 2000;
        QTest::newRow("down a row of 50") << false << 1 << int(Qt::Key_Down) << 51;
        QTest::newRow("up a row of 50") << false << 77 << int(Qt::Key_Up) << 27;
        // A move that would leave the map is dropped, not cut short: 30 - 50 is below 1, and in
        // the next row 1975 + 50 is above 2000, so the focus stays.
        QTest::newRow("up in the first row stays") << false << 30 << int(Qt::Key_Up) << 30;
        QTest::newRow("down in the last row stays") << false << 1975 << int(Qt::Key_Down) << 1975;
        QTest::newRow("down a row of 10") << true << 1 << int(Qt::Key_Down) << 11;
        QTest::newRow("home") << false << 777 << int(Qt::Key_Home) << 1;
        QTest::newRow("end") << false << 777 << int(Qt::Key_End) << 2000;
        // A page is the ten rows in view: 10 * 50 = 500, so 1 goes to 501.
        QTest::newRow("page down, ten rows") << false << 1 << int(Qt::Key_PageDown) << 501;
        QTest::newRow("page up, ten rows") << false << 1777 << int(Qt::Key_PageUp) << 1277;
        // Unlike the arrows, a page that overshoots goes as far as it can in its column: 1777 +
        // 500 is past the end, and the 27th tile of the last row is 1951 + 26 = 1977. Upwards, 123
        // is the 23rd of its row and lands on 23.
        QTest::newRow("page down to the last row")
            << false << 1777 << int(Qt::Key_PageDown) << 1977;
        QTest::newRow("page up to the first row") << false << 123 << int(Qt::Key_PageUp) << 23;
        // With rows of 10 the same ten rows are only 100 puzzles, so 5 goes to 105.
        QTest::newRow("page down of rows of 10") << true << 5 << int(Qt::Key_PageDown) << 105;
    }

    void keysMoveTheFocus() {
        QFETCH(bool, narrow);
        QFETCH(int, from);
        QFETCH(int, key);
        QFETCH(int, to);
        OpenOn(from, narrow);
        // The expected numbers rest on these row lengths, so a wrong width fails here and not as a
        // puzzling target.
        QCOMPARE(Grid().Columns(), narrow ? 10 : 50);
        Key(key);
        QCOMPARE(Grid().Focused(), to);
        // The view must follow the focus, while the move alone neither goes to a puzzle nor closes
        // the map.
        QVERIFY(Grid().viewport()->rect().contains(Grid().TileRect(to)));
        QVERIFY(source_->wentTo.isEmpty());
        QVERIFY(map_->isVisible());
    }

    // The ring is drawn in the tiles' own widget, which must paint anew as
    // the focus comes and goes.
    void theFocusRingComesAndGoesWithTheFocus() {
        OpenOn(100);
        int paints = 0;
        struct PaintCount : QObject {
            int& count;
            explicit PaintCount(int& c) : count(c) {}
            bool eventFilter(QObject*, QEvent* event) override {
                count += event->type() == QEvent::Paint;
                return false;
            }
        } counter(paints);
        // A scroll area paints its content in the viewport, so the filter belongs there and not on
        // the grid.
        Grid().viewport()->installEventFilter(&counter);
        map_->NextUnsolved->setFocus();
        QTRY_VERIFY(paints > 0);
        // The count so far is the baseline: regaining the focus must add a paint of its own.
        const int unfocused = paints;
        Grid().setFocus();
        QTRY_VERIFY(paints > unfocused);
    }

    void aKeyWithAModifierMovesNothing() {
        OpenOn(100);
        Key(Qt::Key_Right, Qt::ControlModifier);
        Key(Qt::Key_End, Qt::ShiftModifier);
        QCOMPARE(Grid().Focused(), 100);
    }

    void enterGoesToTheFocusedPuzzleAndCloses() {
        OpenOn(100);
        Key(Qt::Key_Down);
        Key(Qt::Key_Return);
        // Down from 100 moves one row of 50, so Return goes to the focused 150 and not to the
        // current 100.
        QCOMPARE(source_->wentTo, QList<int>{150});
        QVERIFY(!map_->isVisible());
    }

    void escapeClosesAndGoesNowhere() {
        OpenOn(100);
        // The focus is moved off the current puzzle first, so that Escape has a choice to discard.
        Key(Qt::Key_Down);
        Key(Qt::Key_Escape);
        QVERIFY(source_->wentTo.isEmpty());
        QVERIFY(!map_->isVisible());
    }

    void aClickFocusesADoubleClickGoes() {
        OpenOn(100);
        QTest::mouseClick(Grid().viewport(), Qt::LeftButton, {}, CentreOf(103));
        QCOMPARE(Grid().Focused(), 103);
        QVERIFY(source_->wentTo.isEmpty());
        // Another button must not move the focus, so it stays on 103.
        QTest::mouseClick(Grid().viewport(), Qt::RightButton, {}, CentreOf(104));
        QCOMPARE(Grid().Focused(), 103);
        // As a double click arrives: a press, then the double click.
        QTest::mousePress(Grid().viewport(), Qt::LeftButton, {}, CentreOf(105));
        QTest::mouseDClick(Grid().viewport(), Qt::LeftButton, {}, CentreOf(105));
        QCOMPARE(source_->wentTo, QList<int>{105});
        QVERIFY(!map_->isVisible());
    }

    void theGapBesideATileIsThatTile() {
        OpenOn(1);
        // Tile 52 is the second of the second row, so it has neighbours on every side and both
        // gaps tested lie between tiles.
        const QRect tile = Grid().TileRect(52);
        QCOMPARE(Grid().TileAt(tile.topLeft() - QPoint(1, 1)), 52);
        QCOMPARE(Grid().TileAt(tile.bottomRight() + QPoint(2, 2)), 52);
        // 0 means no tile, as puzzles count from 1; the margin before the first tile belongs to
        // none.
        QCOMPARE(Grid().TileAt(QPoint(1, 1)), 0);
    }

    void nextUnsolvedGoesToTheFirstUnsolvedAfterTheCurrent_data() {
        QTest::addColumn<int>("current");
        QTest::addColumn<QList<int>>("solved");
        QTest::addColumn<int>("expected");
        QTest::newRow("the next one") << 10 << QList<int>{} << 11;
        QTest::newRow("past the solved") << 10 << QList<int>{11, 12} << 13;
        // The search wraps round from 2000 to 1. In the row below, 1999, 2000 and 1 are all
        // solved, so from 1998 it ends on 2.
        QTest::newRow("after 2000, 1") << 2000 << QList<int>{} << 1;
        QTest::newRow("round to before the current") << 1998 << QList<int>{1999, 2000, 1} << 2;
    }

    void nextUnsolvedGoesToTheFirstUnsolvedAfterTheCurrent() {
        QFETCH(int, current);
        QFETCH(QList<int>, solved);
        QFETCH(int, expected);
        // The wins are recorded before the map opens, so that it opens with them already counted.
        for (int number : solved)
            source_->Win(number);
        // Both ways run on the same window: going to a puzzle closes it and OpenOn opens it again.
        // The list is cleared so that the second pass is judged by its own entry only.
        for (const bool byKey : {true, false}) {
            source_->wentTo.clear();
            OpenOn(current);
            if (byKey)
                Key(Qt::Key_N);
            else
                map_->NextUnsolved->click();
            QCOMPARE(source_->wentTo, QList<int>{expected});
            QVERIFY(!map_->isVisible());
        }
    }

    void nextUnsolvedWaitsWhileAllAreSolved() {
        for (int number = 1; number <= PuzzleCount; ++number)
            source_->Win(number);
        OpenOn(5);
        QVERIFY(!map_->NextUnsolved->isEnabled());
        // The shortcut must be as dead as the disabled button, or it would search for a puzzle
        // that does not exist.
        Key(Qt::Key_N);
        QVERIFY(source_->wentTo.isEmpty());
        QVERIFY(map_->isVisible());
    }

    // The error box says why; the map stays, to try another.
    void aFailedGoToLeavesTheMapOpen() {
        OpenOn(100);
        // Set only after the map is open, because a failing source makes Open() itself throw, as
        // the next test shows.
        source_->failing = true;
        bool boxOpened = false;
        // Registered before the key press, as boxOpened is checked right after it. The pointer is
        // tested before use, and a null leaves boxOpened false.
        test::WhenModalOpens([&](QWidget* box) {
            boxOpened = box != nullptr;
            if (box)
                box->close();
        });
        Key(Qt::Key_Return);
        QVERIFY(boxOpened);
        QVERIFY(map_->isVisible());
    }

    void aFailedReadOpensNothing() {
        source_->failing = true;
        // The error reaches the caller of Open() as an exception, and the window must not be left
        // on screen without figures.
        QVERIFY_THROWS_EXCEPTION(EInOutError, map_->Open());
        QVERIFY(!map_->isVisible());
    }

    void theTitleAndTheCountsFollowTheFigures() {
        source_->Record(3, 9);
        source_->Record(4, 1);
        OpenOn(1);
        QCOMPARE(map_->windowTitle(), QString::fromUtf8("Vorlo! Puzzles \u2014 2 of 2000 solved"));
        // Puzzle 4 is solved in 1, its fewest, so it is perfect; puzzle 3 with 9 is only solved.
        // Perfect ones count among the solved, which gives 2 and 1.
        QCOMPARE(map_->Counts->text(), "Solved 2 of 2000, perfect 1");
        source_->Win(1000);
        map_->Refresh();
        QCOMPARE(map_->windowTitle(), QString::fromUtf8("Vorlo! Puzzles \u2014 3 of 2000 solved"));
        QCOMPARE(map_->Counts->text(), "Solved 3 of 2000, perfect 1");
        // A win without a record makes the puzzle solved but not perfect, so only the first count
        // rises.
        QCOMPARE(Grid().Figures(1000).State, PuzzleState::Solved);
    }

    void aRefreshKeepsTheFocusAndMovesTheCurrentMark() {
        OpenOn(10);
        Key(Qt::Key_Right);
        source_->current = 500;
        map_->Refresh();
        // The focus was moved to 11 by the key and stays there, while the mark follows the source
        // to 500: the two are independent.
        QCOMPARE(Grid().Focused(), 11);
        QCOMPARE(Grid().Current(), 500);
    }

    void theFiguresAreThePointedPuzzlesElseTheFocused() {
        source_->Record(123, 9);
        OpenOn(123);
        const QString focused = QString::fromUtf8("No.0123 \u2014 best 9 \u2014 fewest 1");
        QCOMPARE(map_->Figures->text(), focused);
        QWidget* viewport = Grid().viewport();
        // Built by hand and sent straight to the viewport, so the result does not hang on where
        // the real pointer is.
        QMouseEvent move(QEvent::MouseMove, CentreOf(124), viewport->mapToGlobal(CentreOf(124)),
                         Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(viewport, &move);
        QCOMPARE(map_->Figures->text(),
                 QString::fromUtf8("No.0124 \u2014 best 130 \u2014 no solution"));
        // Once the pointer has left, the figures fall back to the focused puzzle, and the next key
        // press must show in them again.
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(viewport, &leave);
        QCOMPARE(map_->Figures->text(), focused);
        Key(Qt::Key_Left);
        QCOMPARE(map_->Figures->text(),
                 QString::fromUtf8("No.0122 \u2014 best 130 \u2014 fewest 1"));
    }

    void theGridIsAGroupOfAllPuzzles() {
        OpenOn(42);
        QAccessibleInterface* list = QAccessible::queryAccessibleInterface(&Grid());
        QCOMPARE(list->role(), QAccessible::Grouping);
        QCOMPARE(list->text(QAccessible::Name), "All puzzles");
        QCOMPARE(list->childCount(), PuzzleCount);
        // Children count from 0 and puzzles from 1, so child 41 is puzzle 42.
        QAccessibleInterface* tile = list->child(41);
        QCOMPARE(tile->role(), QAccessible::ListItem);
        QCOMPARE(tile->parent(), list);
        QCOMPARE(list->indexOfChild(tile), 41);
        // Asking twice must give the same object, as a client may keep the pointer and compare it.
        QCOMPARE(list->child(41), tile);
        QCOMPARE(list->focusChild(), tile);
        QVERIFY(tile->state().focused);
        QVERIFY(!list->child(42)->state().focused);
        // Both rect() and childAt() use screen coordinates, so the tile's own centre must lead
        // back to it.
        QCOMPARE(list->childAt(tile->rect().center().x(), tile->rect().center().y()), tile);
        QVERIFY(list->child(1999)->state().offscreen);
        QVERIFY(!tile->state().offscreen);
        // Index 2000 is one past the last tile and must give null, not a tile for a puzzle 2001.
        QCOMPARE(list->child(PuzzleCount), nullptr);
    }

    // Puzzle 123's best fresh is 130; puzzle 124 has no solution.
    void eachTileIsNamedByItsNumberAndState_data() {
        QTest::addColumn<int>("number");
        QTest::addColumn<int>("record"); // 0: none
        QTest::addColumn<bool>("won");
        QTest::addColumn<QString>("name");
        QTest::newRow("not solved")
            << 123 << 0 << false << "Puzzle 123, not solved, best 130, fewest 1";
        QTest::newRow("solved for a record")
            << 123 << 9 << false << "Puzzle 123, solved in 9, fewest 1";
        // A win that sets no record leaves the best at 130, so the name says "solved" and still
        // gives the best, where a record reads "solved in 9".
        QTest::newRow("solved over the best")
            << 123 << 0 << true << "Puzzle 123, solved, best 130, fewest 1";
        QTest::newRow("perfect") << 2000 << 1 << false
                                 << "Puzzle 2000, perfect, solved in 1, fewest 1";
        QTest::newRow("no solution")
            << 124 << 0 << false << "Puzzle 124, not solved, best 130, no solution";
        // Every row opens the map on puzzle 50, so this is the one name that ends in "current".
        QTest::newRow("current") << 50 << 0 << false
                                 << "Puzzle 50, not solved, best 55, fewest 1, current";
    }

    void eachTileIsNamedByItsNumberAndState() {
        QFETCH(int, number);
        QFETCH(int, record);
        QFETCH(bool, won);
        QFETCH(QString, name);
        // Checks the setup first: the fewest must be empty for 124, or the "no solution" row would
        // prove nothing.
        QVERIFY(!source_->map.At(124).Fewest);
        if (record)
            source_->Record(number, record);
        if (won)
            source_->Win(number);
        OpenOn(50);
        QAccessibleInterface* list = QAccessible::queryAccessibleInterface(&Grid());
        QCOMPARE(list->child(number - 1)->text(QAccessible::Name), name);
    }

    void aTilesPressGoesThere() {
        OpenOn(1);
        // Child 1499 is puzzle 1500, far outside the ten rows in view from puzzle 1, so a tile can
        // be acted on without being scrolled to first.
        QAccessibleActionInterface* tile =
            QAccessible::queryAccessibleInterface(&Grid())->child(1499)->actionInterface();
        QVERIFY(tile);
        // Focusing only moves the focus, like a click; pressing goes to the puzzle, like a double
        // click.
        tile->doAction(QAccessibleActionInterface::setFocusAction());
        QCOMPARE(Grid().Focused(), 1500);
        QVERIFY(source_->wentTo.isEmpty());
        tile->doAction(QAccessibleActionInterface::pressAction());
        QCOMPARE(source_->wentTo, QList<int>{1500});
    }
};

} // namespace vorlo

QTEST_MAIN(vorlo::MapWindowTest)
#include "MapWindowTest.moc"
