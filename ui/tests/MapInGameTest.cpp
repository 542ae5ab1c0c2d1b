// The map of all puzzles in the main window, on data files of the test's
// own with a fresh best for every puzzle: Ctrl+L opens it on the current
// puzzle, Enter there loads the puzzle and stores its number, an open map
// follows a win and the load after it, and F5 restarts the puzzle.

#include "GameWindow.h"
#include "model/WinsFile.h"
#include "ui/Label.h"
#include "ui/MapWindow.h"
#include "ui/PuzzleGrid.h"

#include <QPushButton>
#include <QTest>

namespace vorlo {

using test::BoardText;

class MapInGameTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<test::GameWindow> game_;

    TForm1& Form() const { return game_->Form(); }

    void Key(QWidget* window, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::keyClick(window->windowHandle(), key, modifiers);
    }

    int StoredNumber() const {
        const test::Bytes progress = game_->files.Read(ProgressFileName);
        return progress.at(0) | progress.at(1) << 8;
    }

    // From the main window, as the player would: once it is active again.
    MapWindow& OpenMap() {
        Form().activateWindow();
        [&] { QVERIFY(QTest::qWaitForWindowActive(&Form())); }();
        Key(&Form(), Qt::Key_L, Qt::ControlModifier);
        MapWindow* map = Form().Map;
        [&] {
            QVERIFY(map && map->isVisible());
            QVERIFY(QTest::qWaitForWindowActive(map));
            QTRY_VERIFY(map->Grid->hasFocus());
        }();
        return *map;
    }

private slots:
    // As vorlomake writes it, on puzzle 7.
    void init() {
        game_ = std::make_unique<test::GameWindow>();
        game_->files.Write(ProgressFileName, test::FreshProgress(7));
        QVERIFY(game_->Start());
        Form().activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&Form()));
    }
    void cleanup() { game_.reset(); }

    void ctrlLOpensTheMapOnTheCurrentPuzzle() {
        MapWindow& map = OpenMap();
        QCOMPARE(map.windowTitle(), QString::fromUtf8("Vorlo! Puzzles \u2014 0 of 2000 solved"));
        QCOMPARE(map.Grid->Focused(), 7);
        QCOMPARE(map.Grid->Current(), 7);
        QCOMPARE(map.Grid->Figures(7).Fewest, std::optional<std::uint8_t>(1));
        QVERIFY(map.parentWidget() == &Form() && map.isWindow());
        QVERIFY(!map.testAttribute(Qt::WA_QuitOnClose));
    }

    void enterOnTheMapGoesThereAsGoToDoes() {
        MapWindow& map = OpenMap();
        Key(&map, Qt::Key_Right);
        Key(&map, Qt::Key_Right);
        Key(&map, Qt::Key_Return);
        QVERIFY(!map.isVisible());
        QCOMPARE(Form().Label1->text(), "No.0009");
        QCOMPARE(StoredNumber(), 9);
        QCOMPARE(game_->Board(), BoardText(PressMask(13)));
    }

    // Played with the map open beside: the win on puzzle 1 counts, and the
    // current mark moves on with the load after it.
    void anOpenMapFollowsAWinAndTheLoadAfterIt() {
        MapWindow& map = OpenMap();
        Key(&map, Qt::Key_Home);
        Key(&map, Qt::Key_Return);
        QCOMPARE(StoredNumber(), 1);
        QCOMPARE(&OpenMap(), &map);
        Form().activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&Form()));
        test::WhenModalOpens([this](QWidget* box) {
            if (box)
                game_->Box().OKButton->click();
        });
        game_->ClickCell(7);
        QCOMPARE(Form().Label1->text(), "No.0002");
        QTRY_COMPARE(map.windowTitle(),
                     QString::fromUtf8("Vorlo! Puzzles \u2014 1 of 2000 solved"));
        QCOMPARE(map.Grid->Figures(1).State, PuzzleState::Perfect);
        QCOMPARE(map.Grid->Current(), 2);
        QCOMPARE(map.Grid->Focused(), 1);
        QCOMPARE(ReadWinsFile(game_->files.Dir()).states[1], PuzzleState::Perfect);
    }

    void f5Restarts() {
        game_->ClickCell(1);
        QCOMPARE(game_->Board(), BoardText(PressMask(13) ^ PressMask(1)));
        Key(&Form(), Qt::Key_F5);
        QCOMPARE(game_->Board(), BoardText(PressMask(13)));
        QCOMPARE(Form().Label2->text(), "Step 000/015");
    }
};

} // namespace vorlo

QTEST_MAIN(vorlo::MapInGameTest)
#include "MapInGameTest.moc"
