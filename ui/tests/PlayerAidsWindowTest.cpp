// The hint, the fewest presses, Go to puzzle, Undo and Redo through the main
// window's real key events and menus, and the win box's note.

#include "GameWindow.h"
#include "session/Placement.h"
#include "ui/GoToPuzzle.h"
#include "ui/Label.h"
#include "ui/SpeedButton.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QTest>

namespace vorlo {

using test::BoardText;
using test::FirstPuzzle;
using test::SecondPuzzle;

namespace {

const QString Fewest1 = QString::fromUtf8("Your/Best Steps \u2014 fewest possible: 1");
const QString Hinted = QStringLiteral("\nA hint was shown: this puzzle stores no record.");

} // namespace

class PlayerAidsWindowTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<test::GameWindow> game_;

    TForm1& Form() const { return game_->Form(); }

    void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::keyClick(Form().windowHandle(), key, modifiers);
    }

    QList<int> Marked() const {
        QList<int> marked;
        for (int n = 1; n <= CellCount; ++n)
            if (Form().SpeedButton[n]->HasHintMark())
                marked << n;
        return marked;
    }

    int StoredBest(int k) const { return game_->files.Read("vorlo.usr").at(k + 1); }
    int StoredNumber() const {
        const test::Bytes progress = game_->files.Read("vorlo.usr");
        return progress.at(0) | progress.at(1) << 8;
    }

    // The win box's message and note as the box shows them, closed with Ok.
    void ExpectWinBox(const QString& message, const QString& note) {
        QString shown, shownNote;
        bool noteFits = false;
        test::WhenModalOpens([&](QWidget* box) {
            TAbout_vorlo& about = game_->Box();
            QCOMPARE(box, &about);
            shown = about.Comment->text();
            shownNote = about.Note->isVisible() ? about.Note->text() : QString();
            noteFits = about.rect().contains(about.Note->geometry()) &&
                       about.Note->geometry().bottom() < about.OKButton->geometry().top() &&
                       about.Note->sizeHint().width() <= about.width() - about.Note->x();
            about.OKButton->click();
        });
        game_->ClickCell(Marked().value(0, 7));
        QCOMPARE(shown, message);
        QCOMPARE(shownNote, note);
        QVERIFY(note.isEmpty() || noteFits);
    }

private slots:
    void init() {
        game_ = std::make_unique<test::GameWindow>();
        QVERIFY(game_->StartOn(1));
        Form().activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&Form()));
    }
    void cleanup() { game_.reset(); }

    void ctrlHMarksTheHintWithoutPressingAndAPressTakesItAway() {
        QCOMPARE(Form().Label2->toolTip(), Fewest1);
        game_->ClickCell(1);
        Key(Qt::Key_H, Qt::ControlModifier);
        QCOMPARE(Marked(), QList<int>({1}));
        QCOMPARE(game_->Board(), BoardText(FirstPuzzle ^ PressMask(1)));
        QCOMPARE(Form().Label2->text(), "Step 001/010");
        QCOMPARE(Form().Label2->toolTip(), Fewest1 + Hinted);
        game_->ClickCell(1);
        QCOMPARE(Marked(), QList<int>());
        Key(Qt::Key_H, Qt::ControlModifier);
        QCOMPARE(Marked(), QList<int>({7}));
    }

    void aWinAfterAHintStoresNoRecord() {
        Key(Qt::Key_H, Qt::ControlModifier);
        ExpectWinBox("Congratulations.", QString());
        QCOMPARE(StoredBest(1), 10);
        QCOMPARE(Form().Label1->text(), "No.0002");
        QCOMPARE(Form().Label2->toolTip(), Fewest1);
    }

    void aWinInTheFewestPressesSaysSoBeneathTheMessage() {
        ExpectWinBox("It's a new Record !", "Perfect: the fewest presses possible.");
        QCOMPARE(StoredBest(1), 1);
        QCOMPARE(game_->Box().height(), 129);
        // The next box, without a note, has the classic size again.
        test::WhenModalOpens([this](QWidget*) {
            QCOMPARE(game_->Box().size(), QSize(218, 111));
            QCOMPARE(game_->Box().OKButton->pos(), QPoint(77, 80));
            QVERIFY(!game_->Box().Note->isVisible());
            game_->Box().OKButton->click();
        });
        Form().About1->trigger();
    }

    void ctrlZUndoesAndCtrlShiftZRedoesAsPresses() {
        game_->ClickCell(1);
        game_->ClickCell(2);
        Key(Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(game_->Board(), BoardText(FirstPuzzle ^ PressMask(1)));
        QCOMPARE(Form().Label2->text(), "Step 003/010");
        Key(Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(game_->Board(), BoardText(FirstPuzzle));
        Key(Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(Form().Label2->text(), "Step 004/010");
        Key(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(game_->Board(), BoardText(FirstPuzzle ^ PressMask(1)));
        game_->ClickCell(3);
        Key(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(game_->Board(), BoardText(FirstPuzzle ^ PressMask(1) ^ PressMask(3)));
        QCOMPARE(Form().Label2->text(), "Step 006/010");
    }

    // Greyed while the menu shows nothing to do; the keys work again as soon
    // as there is.
    void undoAndRedoAreGreyedWhenTheirMenuOpensWithNothingToDo() {
        const auto itemsWhenOpened = [this] {
            QList<bool> enabled;
            if (!game_->OpenMenuByMouse(Form().File1))
                return enabled;
            enabled << Form().Undo1->isEnabled() << Form().Redo1->isEnabled()
                    << Form().Hint1->isEnabled();
            Form().File1->hide();
            return enabled;
        };
        QCOMPARE(itemsWhenOpened(), QList<bool>({false, false, true}));
        game_->ClickCell(1);
        Key(Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(game_->Board(), BoardText(FirstPuzzle));
        QCOMPARE(itemsWhenOpened(), QList<bool>({false, true, true}));
        Key(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(itemsWhenOpened(), QList<bool>({true, false, true}));
    }

    // The menu greys the hint where no presses clear the puzzle; its key
    // works again on the next puzzle, which has one.
    void theHintKeyWorksAgainOnceThereIsAHint() {
        game_ = std::make_unique<test::GameWindow>();
        test::WriteLibrary(game_->files, {CellBit(1), FirstPuzzle});
        QVERIFY(game_->StartOn(1));
        Form().activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&Form()));
        QVERIFY(game_->OpenMenuByMouse(Form().File1));
        QVERIFY(!Form().Hint1->isEnabled());
        Form().File1->hide();
        Key(Qt::Key_H, Qt::ControlModifier);
        QCOMPARE(Marked(), QList<int>());
        Form().Next1->trigger();
        Key(Qt::Key_H, Qt::ControlModifier);
        QCOMPARE(Marked(), QList<int>({7}));
    }

    void ctrlGGoesToTheNumberTypedOnEnter() {
        QString shownText;
        bool selected = false, focused = false;
        test::WhenModalOpens([&](QWidget* box) {
            auto* goTo = qobject_cast<GoToPuzzleBox*>(box);
            QVERIFY(goTo);
            shownText = goTo->Number->text();
            selected = goTo->Number->selectedText() == shownText;
            // The focus comes with the box's activation, which a busy
            // machine may deliver after the box's first event.
            focused = QTest::qWaitFor([goTo] { return goTo->Number->hasFocus(); });
            QTest::keyClicks(goTo->Number, "1500");
            QTest::keyClick(goTo->Number, Qt::Key_Return);
        });
        Key(Qt::Key_G, Qt::ControlModifier);
        QCOMPARE(shownText, "1");
        QVERIFY(selected && focused);
        QCOMPARE(Form().Label1->text(), "No.1500");
        QCOMPARE(Form().Label2->text(), "Step 000/010");
        QCOMPARE(game_->Board(), BoardText(SecondPuzzle));
        QCOMPARE(StoredNumber(), 1500);
    }

    void goToCannotConfirmANumberOutsideTheLibrary_data() {
        QTest::addColumn<QString>("typed");
        QTest::newRow("nothing") << "";
        QTest::newRow("zero") << "0";
        QTest::newRow("above the last") << "2001";
        QTest::newRow("far above") << "9999";
        QTest::newRow("zeros") << "00";
        QTest::newRow("letters") << "abc";
    }

    void goToCannotConfirmANumberOutsideTheLibrary() {
        QFETCH(QString, typed);
        bool okEnabled = true, openAfterEnter = false;
        test::WhenModalOpens([&](QWidget* box) {
            auto* goTo = qobject_cast<GoToPuzzleBox*>(box);
            QVERIFY(goTo);
            QTest::keyClick(goTo->Number, Qt::Key_Backspace);
            QTest::keyClicks(goTo->Number, typed);
            okEnabled = goTo->Buttons->button(QDialogButtonBox::Ok)->isEnabled();
            QTest::keyClick(goTo->Number, Qt::Key_Return);
            openAfterEnter = goTo->isVisible();
            QTest::keyClick(goTo->Number, Qt::Key_Escape);
        });
        Key(Qt::Key_G, Qt::ControlModifier);
        QVERIFY(!okEnabled);
        QVERIFY(openAfterEnter);
        QCOMPARE(Form().Label1->text(), "No.0001");
        QCOMPARE(StoredNumber(), 1);
    }

    // A number typed replaces the one shown, at every opening of the box.
    void ctrlGAgainReplacesTheNumberShown() {
        for (const QString& typed : {QString("3"), QString("2")}) {
            test::WhenModalOpens([&](QWidget* box) {
                auto* goTo = qobject_cast<GoToPuzzleBox*>(box);
                QVERIFY(goTo);
                QTest::keyClicks(goTo->Number, typed);
                QTest::keyClick(goTo->Number, Qt::Key_Return);
            });
            Form().GoTo1->trigger();
            QCOMPARE(Form().Label1->text(), "No.000" + typed);
        }
    }

    // The box opens on the current puzzle, the last one too, with Ok ready;
    // after a failed start there is no current puzzle to offer, nor any Ok.
    void goToOpensOnTheCurrentPuzzle_data() {
        QTest::addColumn<int>("current");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<bool>("okEnabled");
        QTest::newRow("the second") << 2 << "2" << true;
        QTest::newRow("the last") << 2000 << "2000" << true;
        QTest::newRow("none after a failed start") << 0 << "" << false;
    }
    void goToOpensOnTheCurrentPuzzle() {
        QFETCH(int, current);
        QFETCH(QString, shown);
        QFETCH(bool, okEnabled);
        game_ = std::make_unique<test::GameWindow>();
        if (current == 0) {
            game_->files.Remove("vorlo.usr");
            test::WhenModalOpens([](QWidget*) {});
            QVERIFY(game_->Start());
        } else {
            QVERIFY(game_->StartOn(current));
        }
        QString shownText = "unseen";
        bool okShown = !okEnabled;
        test::WhenModalOpens([&](QWidget* box) {
            auto* goTo = qobject_cast<GoToPuzzleBox*>(box);
            QVERIFY(goTo);
            shownText = goTo->Number->text();
            okShown = goTo->Buttons->button(QDialogButtonBox::Ok)->isEnabled();
            QTest::keyClick(goTo->Number, Qt::Key_Escape);
        });
        Form().GoTo1->trigger();
        QCOMPARE(shownText, shown);
        QCOMPARE(okShown, okEnabled);
    }

    // As every box of the game: modal for the whole program, centred over the
    // main window inside the screen, and never minimised away.
    void goToIsCentredAndStaysOnScreen() {
        QRect frame, screen, game;
        bool modal = false;
        Qt::WindowStates afterMinimising = Qt::WindowMinimized;
        test::WhenModalOpens([&](QWidget* box) {
            QVERIFY(qobject_cast<GoToPuzzleBox*>(box));
            frame = box->frameGeometry();
            screen = box->screen()->availableGeometry();
            game = Form().frameGeometry();
            modal = box->windowModality() == Qt::ApplicationModal;
            box->setWindowState(Qt::WindowMinimized);
            QVERIFY(QTest::qWaitFor([box] { return !box->isMinimized(); }));
            afterMinimising = box->windowState() & ~Qt::WindowActive;
        });
        Form().GoTo1->trigger();
        QVERIFY(modal);
        QCOMPARE(frame.topLeft(), OverFramePosition(screen, game, frame.size()));
        QCOMPARE(afterMinimising, Qt::WindowNoState);
    }

    void escapeCancelsGoTo() {
        game_->ClickCell(1);
        test::WhenModalOpens([](QWidget* box) {
            auto* goTo = qobject_cast<GoToPuzzleBox*>(box);
            QVERIFY(goTo);
            QTest::keyClicks(goTo->Number, "3");
            QTest::keyClick(goTo->Number, Qt::Key_Escape);
        });
        Form().GoTo1->trigger();
        QCOMPARE(Form().Label1->text(), "No.0001");
        QCOMPARE(Form().Label2->text(), "Step 001/010");
        QCOMPARE(StoredNumber(), 1);
    }
};

} // namespace vorlo

QTEST_MAIN(vorlo::PlayerAidsWindowTest)
#include "PlayerAidsWindowTest.moc"
