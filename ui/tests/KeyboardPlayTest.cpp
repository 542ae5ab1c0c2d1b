// Playing from the keyboard alone, through real key events on the main
// window: the cursor's start, its moves and border, Space and Enter as a
// click, a held key in every form its repeats take, a win, the mouse hiding
// it, and the keys that stay the menus' and the message box's own.

#include "GameWindow.h"
#include "session/KeyPresses.h"
#include "ui/KeyboardCursor.h"
#include "ui/Label.h"
#include "ui/SpeedButton.h"

#include <QAccessible>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QWindow>

namespace vorlo {

using test::BoardText;
using test::FirstPuzzle;
using test::Repeats;
using test::SecondPuzzle;
using Keys = QList<int>;

class KeyboardPlayTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<test::GameWindow> game_;

    TForm1& Form() const { return game_->Form(); }
    const KeyboardCursor& Cursor() const { return *Form().Cursor; }

    void Type(const Keys& keys, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        for (int key : keys)
            QTest::keyClick(Form().windowHandle(), static_cast<Qt::Key>(key), modifiers);
    }

private slots:
    void init() {
        game_ = std::make_unique<test::GameWindow>();
        QVERIFY(game_->StartOn(1));
        Form().activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&Form()));
    }
    void cleanup() { game_.reset(); }

    void theFirstKeyOnlyShowsTheCursorOnTheCentre_data() {
        QTest::addColumn<int>("key");
        QTest::newRow("Right") << int(Qt::Key_Right);
        QTest::newRow("Up") << int(Qt::Key_Up);
        QTest::newRow("Space") << int(Qt::Key_Space);
        QTest::newRow("Enter") << int(Qt::Key_Return);
    }

    void theFirstKeyOnlyShowsTheCursorOnTheCentre() {
        QFETCH(int, key);
        QVERIFY(!Cursor().Shown());
        Type({key});
        QVERIFY(Cursor().Shown());
        QCOMPARE(Cursor().Cell(), 13);
        QCOMPARE(game_->Board(), BoardText(FirstPuzzle));
        QCOMPARE(Form().Label2->text(), "Step 000/010");
    }

    void arrowsMoveTheCursorAndStopAtTheBorder_data() {
        QTest::addColumn<Keys>("keys");
        QTest::addColumn<int>("cell");
        const int l = Qt::Key_Left, r = Qt::Key_Right, u = Qt::Key_Up, d = Qt::Key_Down;
        QTest::newRow("one right") << Keys{r, r} << 14;
        QTest::newRow("one down") << Keys{r, d} << 18;
        QTest::newRow("round trip") << Keys{r, l, u, r, d} << 13;
        QTest::newRow("left border") << Keys{r, l, l, l, l, l} << 11;
        QTest::newRow("right border") << Keys{r, r, r, r} << 15;
        QTest::newRow("top border") << Keys{r, u, u, u, u} << 3;
        QTest::newRow("bottom border") << Keys{r, d, d, d} << 23;
        QTest::newRow("top-left corner") << Keys{r, u, u, u, l, l, l} << 1;
        QTest::newRow("bottom-right corner") << Keys{r, d, d, r, r, d, r} << 25;
        QTest::newRow("no wrap from row end") << Keys{r, r, r, r, u, u, r} << 5;
    }

    void arrowsMoveTheCursorAndStopAtTheBorder() {
        QFETCH(Keys, keys);
        QFETCH(int, cell);
        Type(keys);
        QCOMPARE(Cursor().Cell(), cell);
        QCOMPARE(Form().Label2->text(), "Step 000/010");
    }

    // With Num Lock off the keypad's arrows come flagged as the keypad's.
    void keypadArrowsMoveTheCursor() {
        Type({Qt::Key_Right, Qt::Key_Right, Qt::Key_Down, Qt::Key_Left, Qt::Key_Up, Qt::Key_Up},
             Qt::KeypadModifier);
        QCOMPARE(Cursor().Cell(), 8);
        QCOMPARE(Form().Label2->text(), "Step 000/010");
    }

    // The keypad's Enter comes flagged as the keypad's, as the platforms send
    // it.
    void spaceOrEnterPressesTheCellAsAClickDoes_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
        QTest::newRow("Space") << int(Qt::Key_Space) << Qt::KeyboardModifiers();
        QTest::newRow("Enter") << int(Qt::Key_Return) << Qt::KeyboardModifiers();
        QTest::newRow("keypad Enter")
            << int(Qt::Key_Enter) << Qt::KeyboardModifiers(Qt::KeypadModifier);
    }

    void spaceOrEnterPressesTheCellAsAClickDoes() {
        QFETCH(int, key);
        QFETCH(Qt::KeyboardModifiers, modifiers);
        Type({Qt::Key_Up, Qt::Key_Left, Qt::Key_Left});
        Type({key}, modifiers);
        QCOMPARE(game_->Board(), BoardText(FirstPuzzle ^ PressMask(11)));
        QCOMPARE(Form().Label2->text(), "Step 001/010");
        Type({key}, modifiers);
        QCOMPARE(game_->Board(), BoardText(FirstPuzzle));
        QCOMPARE(Form().Label2->text(), "Step 002/010");
        // Held down, the key presses once.
        QKeyEvent repeat(QEvent::KeyPress, key, modifiers, QString(), true);
        QCoreApplication::sendEvent(Form().windowHandle(), &repeat);
        QCOMPARE(Form().Label2->text(), "Step 002/010");
        QVERIFY(Cursor().Shown());
    }

    void aHeldKeyPressesItsCellOnce_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<Repeats>("repeats");
        QTest::newRow("Enter, plain presses") << int(Qt::Key_Return) << Repeats::PlainPresses;
        QTest::newRow("Space, plain presses") << int(Qt::Key_Space) << Repeats::PlainPresses;
        QTest::newRow("keypad Enter, plain presses") << int(Qt::Key_Enter) << Repeats::PlainPresses;
        QTest::newRow("Enter, flagged presses") << int(Qt::Key_Return) << Repeats::FlaggedPresses;
        QTest::newRow("Space, flagged pairs") << int(Qt::Key_Space) << Repeats::FlaggedPairs;
    }

    void aHeldKeyPressesItsCellOnce() {
        QFETCH(int, key);
        QFETCH(Repeats, repeats);
        QWindow* window = Form().windowHandle();
        Type({Qt::Key_Right});
        test::PressKey(window, key);
        test::RepeatKey(window, key, repeats, 30);
        QCOMPARE(game_->Board(), BoardText(FirstPuzzle ^ PressMask(13)));
        QCOMPARE(Form().Label2->text(), "Step 001/010");
        test::ReleaseKey(window, key);
        test::PressKey(window, key);
        test::RepeatKey(window, key, repeats, 30);
        test::ReleaseKey(window, key);
        QCOMPARE(game_->Board(), BoardText(FirstPuzzle));
        QCOMPARE(Form().Label2->text(), "Step 002/010");
    }

    // Moving the cursor by holding an arrow is as harmless as moving it key by
    // key, so an arrow repeats, and the border stops it as ever.
    void aHeldArrowMovesTheCursorOnToTheBorder_data() {
        QTest::addColumn<Repeats>("repeats");
        QTest::newRow("plain presses") << Repeats::PlainPresses;
        QTest::newRow("flagged pairs") << Repeats::FlaggedPairs;
    }

    void aHeldArrowMovesTheCursorOnToTheBorder() {
        QFETCH(Repeats, repeats);
        QWindow* window = Form().windowHandle();
        Type({Qt::Key_Right});
        test::PressKey(window, Qt::Key_Up);
        test::RepeatKey(window, Qt::Key_Up, repeats, 1);
        QCOMPARE(Cursor().Cell(), 3);
        test::RepeatKey(window, Qt::Key_Up, repeats, 5);
        test::ReleaseKey(window, Qt::Key_Up);
        QCOMPARE(Cursor().Cell(), 3);
        QCOMPARE(Form().Label2->text(), "Step 000/010");
    }

    // A box held back the keys held since before it opened; one that opens
    // and closes within it leaves it so, and once it closes in turn a held
    // arrow moves the cursor again.
    void anInnerBoxLeavesTheOuterOneDeafToAKeyHeldBefore() {
        QWindow* window = Form().windowHandle();
        Type({Qt::Key_Right});
        test::PressKey(window, Qt::Key_Up);
        {
            QWidget outerBox, innerBox;
            const OnlyLaterPresses outer(outerBox);
            { const OnlyLaterPresses inner(innerBox); }
            test::RepeatKey(window, Qt::Key_Up, Repeats::PlainPresses, 1);
            QCOMPARE(Cursor().Cell(), 8);
        }
        test::RepeatKey(window, Qt::Key_Up, Repeats::PlainPresses, 1);
        test::ReleaseKey(window, Qt::Key_Up);
        QCOMPARE(Cursor().Cell(), 3);
    }

    // The winning press held: its repeats and release leave the box open, a
    // fresh Enter closes it, and that one, held in turn, presses nothing on
    // the next puzzle.
    void aHeldEnterStopsAtTheWinBox_data() {
        QTest::addColumn<Repeats>("repeats");
        QTest::newRow("plain presses") << Repeats::PlainPresses;
        QTest::newRow("flagged presses") << Repeats::FlaggedPresses;
        QTest::newRow("flagged pairs") << Repeats::FlaggedPairs;
    }

    void aHeldEnterStopsAtTheWinBox() {
        QFETCH(Repeats, repeats);
        bool openThroughTheHold = false;
        test::WhenModalOpens([&](QWidget* box) {
            if (box != &game_->Box())
                return;
            test::RepeatKey(box->windowHandle(), Qt::Key_Return, repeats, 30);
            test::ReleaseKey(box->windowHandle(), Qt::Key_Return);
            openThroughTheHold = box->isVisible();
            test::PressKey(box->windowHandle(), Qt::Key_Return);
        });
        QWindow* window = Form().windowHandle();
        Type({Qt::Key_Right, Qt::Key_Up, Qt::Key_Left});
        test::PressKey(window, Qt::Key_Return);
        QVERIFY(openThroughTheHold);
        QVERIFY(!game_->Box().isVisible());
        test::RepeatKey(window, Qt::Key_Return, repeats, 30);
        test::ReleaseKey(window, Qt::Key_Return);
        QCOMPARE(Form().Label1->text(), "No.0002");
        QCOMPARE(game_->Board(), BoardText(SecondPuzzle));
        QCOMPARE(Form().Label2->text(), "Step 000/010");
        const test::Bytes progress = game_->files.Read("vorlo.usr");
        QVERIFY(test::Bytes(progress.begin(), progress.begin() + 4) == test::Bytes({2, 0, 1, 10}));
    }

    void aPuzzleIsWonWithTheKeyboardAlone() {
        QString shown;
        test::WhenModalOpens([&](QWidget* box) {
            if (box != &game_->Box())
                return;
            shown = game_->Box().Comment->text();
            QTest::keyClick(box->windowHandle(), Qt::Key_Escape);
            QTest::keyClick(box->windowHandle(), Qt::Key_Return);
        });
        Type({Qt::Key_Right, Qt::Key_Up, Qt::Key_Left, Qt::Key_Return});
        QCOMPARE(shown, "It's a new Record !");
        QVERIFY(!game_->Box().isVisible());
        QCOMPARE(Form().Label1->text(), "No.0002");
        QCOMPARE(game_->Board(), BoardText(SecondPuzzle));
        QCOMPARE(Form().Label2->text(), "Step 000/010");
        const test::Bytes progress = game_->files.Read("vorlo.usr");
        QVERIFY(test::Bytes(progress.begin(), progress.begin() + 3) == test::Bytes({2, 0, 1}));
        QVERIFY(Cursor().Shown());
        QCOMPARE(Cursor().Cell(), 7);
    }

    void aMousePressHidesTheCursorAndACellBringsItThere() {
        Type({Qt::Key_Right});
        game_->ClickCell(5);
        QVERIFY(!Cursor().Shown());
        QCOMPARE(Form().Label2->text(), "Step 001/010");
        Type({Qt::Key_Down});
        QVERIFY(Cursor().Shown());
        QCOMPARE(Cursor().Cell(), 5);
        game_->ClickAt(game_->InWindow(Form().Label2, QPoint(10, 10)));
        QVERIFY(!Cursor().Shown());
        Type({Qt::Key_Down});
        game_->ClickAt(game_->CellCentre(1), Qt::RightButton);
        QVERIFY(!Cursor().Shown());
        QCOMPARE(Form().Label2->text(), "Step 001/010");
    }

    void menuMnemonicsKeepTheirKeys() {
        Type({Qt::Key_Right});
        QTest::keyClick(Form().windowHandle(), Qt::Key_F, Qt::AltModifier);
        QVERIFY(QTest::qWaitFor([this] { return Form().File1->isVisible(); }));
        QTest::keyClick(Form().File1, Qt::Key_Down);
        QTest::keyClick(Form().File1, Qt::Key_Escape);
        QCOMPARE(Cursor().Cell(), 13);
        Form().File1->hide();
    }

    void otherKeysAndModifiedArrowsDoNothing() {
        Type({Qt::Key_Right});
        QTest::keyClick(Form().windowHandle(), Qt::Key_Right, Qt::ShiftModifier);
        QTest::keyClick(Form().windowHandle(), Qt::Key_Space, Qt::ControlModifier);
        Type({Qt::Key_Tab, Qt::Key_A, Qt::Key_F1});
        QCOMPARE(Cursor().Cell(), 13);
        QCOMPARE(Form().Label2->text(), "Step 000/010");
        QVERIFY(!Form().Help);
    }

    void assistiveTechnologyIsToldWhichCellTheCursorIsOn() {
        const auto focused = [this](int n) {
            return QAccessible::queryAccessibleInterface(Form().SpeedButton[n])->state().focused;
        };
        const auto focusedCells = [&] {
            QList<int> cells;
            for (int n = 1; n <= CellCount; ++n)
                if (focused(n))
                    cells << n;
            return cells;
        };
        QCOMPARE(focusedCells(), QList<int>());
        Type({Qt::Key_Right});
        QCOMPARE(focusedCells(), QList<int>({13}));
        Type({Qt::Key_Right});
        QCOMPARE(focusedCells(), QList<int>({14}));
        game_->ClickCell(1);
        QCOMPARE(focusedCells(), QList<int>());
    }
};

} // namespace vorlo

QTEST_MAIN(vorlo::KeyboardPlayTest)
#include "KeyboardPlayTest.moc"
