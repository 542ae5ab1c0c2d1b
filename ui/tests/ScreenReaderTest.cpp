// What assistive technology is told of a press, event by event: every
// accessibility event the game window sends is recorded with what a client
// reads from its object at that moment, for a press by key, by click and by
// the cell's accessible action, for Undo and Redo, the hint and each load of
// a puzzle. A screen reader speaks a check box's check when it changes and a
// label as a notification that shows; at every event the cell's check and
// its words must already be the new state.

#include "GameWindow.h"
#include "ui/KeyboardCursor.h"
#include "ui/Label.h"
#include "ui/SpeedButton.h"

#include <QAccessible>
#include <QMetaEnum>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QtGui/private/qguiapplication_p.h>
#include <QtGui/qpa/qplatformaccessibility.h>
#include <QtGui/qpa/qplatformintegration.h>

namespace vorlo {

using test::FirstPuzzle;
using Keys = QList<int>;

namespace {

QStringList recorded;

// An event as a client sees it: its type, its object, and what the object
// reads as on arrival.
QString Seen(QAccessibleEvent* event) {
    QAccessibleInterface* object = event->accessibleInterface();
    QString type =
        QString::fromLatin1(QMetaEnum::fromType<QAccessible::Event>().valueToKey(event->type()));
    if (event->type() == QAccessible::StateChanged) {
        const QAccessible::State changed =
            static_cast<QAccessibleStateChangeEvent*>(event)->changedStates();
        type += changed.checked ? ":checked" : changed.focused ? ":focused" : ":other";
    }
    if (!object)
        return type;
    const QAccessible::State state = object->state();
    QString seen =
        type + ' ' +
        QString::fromLatin1(QMetaEnum::fromType<QAccessible::Role>().valueToKey(object->role()));
    if (const QString name = object->text(QAccessible::Name); !name.isEmpty())
        seen += ' ' + name;
    if (object->role() == QAccessible::CheckBox)
        seen += QStringLiteral(" %1 %2%3")
                    .arg(state.checked ? "checked" : "unchecked",
                         object->text(QAccessible::Description), state.focused ? " focused" : "");
    return seen;
}

void Record(QAccessibleEvent* event) {
    recorded << Seen(event);
}

QString CellName(int n) {
    return QStringLiteral("Cell %1, row %2, column %3")
        .arg(n)
        .arg((n - 1) / 5 + 1)
        .arg((n - 1) % 5 + 1);
}

// A notification that reads out words: its new name, then its showing.
QStringList Notified(const QString& words) {
    return {"NameChanged Notification " + words, "ObjectShow Notification " + words};
}

// The events of a press of cell n on board, the board before it: each
// pressed cell's words then its check, both already new, then what names
// the press, if anything, then the steps.
QStringList PressEvents(BoardBits board, int n, const QString& steps, int focused = 0,
                        const QString& named = QString()) {
    // A press that Undo or Redo makes is named first, then heard as a press.
    QStringList events;
    if (!named.isEmpty())
        events << Notified(named);
    for (CellNumber m : PressPattern(static_cast<CellNumber>(n))) {
        const bool lit = !CellLit(board, m);
        const QString cell = QStringLiteral("CheckBox %1 %2 %3%4")
                                 .arg(CellName(m))
                                 .arg(lit ? "checked" : "unchecked", lit ? "lit" : "dark",
                                      m == focused ? " focused" : "");
        events << "DescriptionChanged " + cell << "StateChanged:checked " + cell;
    }
    return events << Notified(steps);
}

} // namespace

class ScreenReaderTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<test::GameWindow> game_;
    QAccessible::UpdateHandler previous_ = nullptr;

    TForm1& Form() const { return game_->Form(); }

    void Type(const Keys& keys) {
        for (int key : keys)
            QTest::keyClick(Form().windowHandle(), static_cast<Qt::Key>(key));
    }

    // What assistive technology is told while act runs.
    QStringList EventsOf(const std::function<void()>& act) {
        recorded.clear();
        act();
        return recorded;
    }

private slots:
    // As when a screen reader listens: Qt sends events only then, and the
    // offscreen platform has no bridge that would say so.
    void initTestCase() {
        QGuiApplicationPrivate::platformIntegration()->accessibility()->setActive(true);
        QVERIFY(QAccessible::isActive());
    }

    void init() {
        game_ = std::make_unique<test::GameWindow>();
        QVERIFY(game_->StartOn(1));
        Form().activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&Form()));
        previous_ = QAccessible::installUpdateHandler(Record);
    }
    void cleanup() {
        QAccessible::installUpdateHandler(previous_);
        game_.reset();
    }

    void aCellIsACheckBoxCheckedWhileLit() {
        for (int n = 1; n <= CellCount; ++n) {
            QAccessibleInterface* cell =
                QAccessible::queryAccessibleInterface(Form().SpeedButton[n]);
            QCOMPARE(cell->role(), QAccessible::CheckBox);
            const bool lit = CellLit(FirstPuzzle, static_cast<CellNumber>(n));
            QCOMPARE(cell->state().checked, lit);
            QCOMPARE(cell->text(QAccessible::Description), lit ? "lit" : "dark");
        }
    }

    void aCellsNameSaysItsRowAndColumn_data() {
        QTest::addColumn<int>("cell");
        QTest::addColumn<QString>("name");
        QTest::newRow("top left") << 1 << "Cell 1, row 1, column 1";
        QTest::newRow("top right") << 5 << "Cell 5, row 1, column 5";
        QTest::newRow("inside") << 14 << "Cell 14, row 3, column 4";
        QTest::newRow("bottom left") << 21 << "Cell 21, row 5, column 1";
        QTest::newRow("bottom right") << 25 << "Cell 25, row 5, column 5";
    }

    void aCellsNameSaysItsRowAndColumn() {
        QFETCH(int, cell);
        QFETCH(QString, name);
        QCOMPARE(QAccessible::queryAccessibleInterface(Form().SpeedButton[cell])
                     ->text(QAccessible::Name),
                 name);
    }

    // Both labels read out their texts; the third, which says what the board
    // shows only to the eye, takes no room on screen.
    void theLabelsAreNotificationsNamedByTheirTexts() {
        QAccessibleInterface* steps = QAccessible::queryAccessibleInterface(Form().Label2);
        QCOMPARE(steps->role(), QAccessible::Notification);
        QCOMPARE(steps->text(QAccessible::Name), "Step 000/010");
        QCOMPARE(steps->text(QAccessible::Description), "Your/Best Steps — fewest possible: 1");
        QAccessibleInterface* number = QAccessible::queryAccessibleInterface(Form().Label1);
        QCOMPARE(number->role(), QAccessible::Notification);
        QCOMPARE(number->text(QAccessible::Name), "No.0001");
        QCOMPARE(number->text(QAccessible::Description), "Problem Number");
        QAccessibleInterface* announcer = QAccessible::queryAccessibleInterface(Form().Announcer);
        QCOMPARE(announcer->role(), QAccessible::Notification);
        QVERIFY(!announcer->state().invisible);
        QCOMPARE(Form().Announcer->size(), QSize(0, 0));
    }

    // The ring is a widget of its own, which shows; an arrow that the
    // border stops tells nothing, for the focus stays where it was.
    void theCursorsCellHasTheFocus_data() {
        QTest::addColumn<Keys>("before");
        QTest::addColumn<int>("key");
        QTest::addColumn<QStringList>("events");
        QTest::newRow("first key")
            << Keys() << int(Qt::Key_Right)
            << QStringList({"ObjectShow Client",
                            "Focus CheckBox " + CellName(13) + " unchecked dark focused"});
        QTest::newRow("a move")
            << Keys{Qt::Key_Right} << int(Qt::Key_Up)
            << QStringList({"StateChanged:focused CheckBox " + CellName(13) + " unchecked dark",
                            "Focus CheckBox " + CellName(8) + " checked lit focused"});
        QTest::newRow("at the border")
            << Keys{Qt::Key_Right, Qt::Key_Up, Qt::Key_Up} << int(Qt::Key_Up) << QStringList();
    }

    void theCursorsCellHasTheFocus() {
        QFETCH(Keys, before);
        QFETCH(int, key);
        QFETCH(QStringList, events);
        Type(before);
        QCOMPARE(EventsOf([&] { Type({key}); }), events);
    }

    void aPressTellsEachPressedCellsNewStateThenTheSteps_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("cell");
        QTest::addColumn<QStringList>("before");
        QTest::addColumn<int>("focused");
        const QStringList focusLeaves{"ObjectHide Client", "StateChanged:focused CheckBox " +
                                                               CellName(13) + " unchecked dark"};
        QTest::newRow("Enter on the cursor's cell")
            << int(Qt::Key_Return) << 13 << QStringList() << 13;
        QTest::newRow("Space on the cursor's cell")
            << int(Qt::Key_Space) << 13 << QStringList() << 13;
        // The mouse hides the cursor: its cell loses the focus first.
        QTest::newRow("click on the cursor's cell") << 0 << 13 << focusLeaves << 0;
        QTest::newRow("click on another cell") << 0 << 12 << focusLeaves << 0;
    }

    void aPressTellsEachPressedCellsNewStateThenTheSteps() {
        QFETCH(int, key);
        QFETCH(int, cell);
        QFETCH(QStringList, before);
        QFETCH(int, focused);
        Type({Qt::Key_Right});
        const auto press = [&] {
            if (key)
                Type({key});
            else
                game_->ClickCell(cell);
        };
        QCOMPARE(EventsOf(press), before + PressEvents(FirstPuzzle, cell, "Step 001/010", focused));
    }

    void anAccessiblePressIsToldAsAClick() {
        QAccessibleActionInterface* cell =
            QAccessible::queryAccessibleInterface(Form().SpeedButton[12])->actionInterface();
        QCOMPARE(EventsOf([cell] { cell->doAction(QAccessibleActionInterface::pressAction()); }),
                 PressEvents(FirstPuzzle, 12, "Step 001/010"));
    }

    // The steps of a new puzzle are read out too; a cell whose state stays
    // tells nothing.
    void aRestartTellsOnlyTheCellsThatChange() {
        game_->ClickCell(1);
        const BoardBits pressed = FirstPuzzle ^ PressMask(1);
        QStringList expected = Notified("Step 000/010");
        for (int n = CellCount; n >= 1; --n) {
            const auto m = static_cast<CellNumber>(n);
            if (CellLit(pressed, m) == CellLit(FirstPuzzle, m))
                continue;
            const bool lit = CellLit(FirstPuzzle, m);
            const QString seen = QStringLiteral("CheckBox %1 %2 %3")
                                     .arg(CellName(n))
                                     .arg(lit ? "checked" : "unchecked", lit ? "lit" : "dark");
            expected << "DescriptionChanged " + seen << "StateChanged:checked " + seen;
        }
        QCOMPARE(EventsOf([this] { Form().Restart1->trigger(); }), expected);
    }

    // Undo presses the last cell again, Redo the one Undo went back over;
    // each is told as a press, with its words and its cell before the steps.
    void undoAndRedoAreToldAsPressesNamingTheirCell() {
        game_->ClickCell(12);
        const BoardBits pressed = FirstPuzzle ^ PressMask(12);
        QCOMPARE(EventsOf([this] { Form().Undo1->trigger(); }),
                 PressEvents(pressed, 12, "Step 002/010", 0, "Undo: " + CellName(12)));
        QCOMPARE(EventsOf([this] { Form().Redo1->trigger(); }),
                 PressEvents(FirstPuzzle, 12, "Step 003/010", 0, "Redo: " + CellName(12)));
        QCOMPARE(EventsOf([this] { Form().Redo1->trigger(); }), QStringList());
        // A press of the player's own names nothing.
        QCOMPARE(EventsOf([this] { game_->ClickCell(7); }).filter("Notification"),
                 Notified("Step 004/010"));
    }

    // The hint is told by its cell, which says it is the hint as long as
    // the mark stays; the tip of the steps label now says no record counts.
    void theHintIsToldAndItsCellSaysSo() {
        const QString hinted = "CheckBox " + CellName(7) + " checked lit, the hint";
        QCOMPARE(EventsOf([this] { Form().Hint1->trigger(); }),
                 QStringList{"DescriptionChanged " + hinted} + Notified("Hint: " + CellName(7)) +
                     QStringList{"DescriptionChanged Notification Step 000/010"});
        QCOMPARE(QAccessible::queryAccessibleInterface(Form().SpeedButton[7])
                     ->text(QAccessible::Description),
                 "lit, the hint");
        // Asked again, it is told again: the same words show anew.
        QCOMPARE(EventsOf([this] { Form().Hint1->trigger(); }),
                 QStringList{"ObjectShow Notification Hint: " + CellName(7)});
        // A press takes the mark away: the cell's words say so first.
        const QStringList press = EventsOf([this] { game_->ClickCell(1); });
        QCOMPARE(press.first(), "DescriptionChanged CheckBox " + CellName(7) + " checked lit");
        QCOMPARE(press.mid(1), PressEvents(FirstPuzzle, 1, "Step 001/010"));
    }

    // Every load reads out the puzzle's number before its steps.
    void eachLoadToldByItsNumber_data() {
        QTest::addColumn<std::function<void(test::GameWindow&)>>("load");
        QTest::addColumn<QString>("number");
        using Load = std::function<void(test::GameWindow&)>;
        QTest::newRow("File > Next")
            << Load([](test::GameWindow& g) { g.Form().Next1->trigger(); }) << "No.0002";
        QTest::newRow("File > Previous") << Load([](test::GameWindow& g) {
            g.Form().Next1->trigger();
            recorded.clear();
            g.Form().Previous1->trigger();
        }) << "No.0001";
        QTest::newRow("the win") << Load([](test::GameWindow& g) {
            test::WhenModalOpens(
                [](QWidget* box) { qobject_cast<TAbout_vorlo*>(box)->OKButton->click(); });
            g.ClickCell(7);
        }) << "No.0002";
        QTest::newRow("a random puzzle")
            << Load([](test::GameWindow& g) { g.Form().Level51->trigger(); }) << "Random5";
        QTest::newRow("File > Restart after a random one") << Load([](test::GameWindow& g) {
            g.Form().Level51->trigger();
            recorded.clear();
            g.Form().Restart1->trigger();
        }) << "No.0001";
    }

    void eachLoadToldByItsNumber() {
        QFETCH(std::function<void(test::GameWindow&)>, load);
        QFETCH(QString, number);
        const QStringList told =
            EventsOf([&] {
                load(*game_);
            }).filter(QRegularExpression("^ObjectShow Notification (No|Random)"));
        QCOMPARE(told, QStringList{"ObjectShow Notification " + number});
    }

    void aHiddenStepsLabelIsNotReadOut() {
        Form().hide();
        QCOMPARE(EventsOf([this] { Form().Restart1->trigger(); }).filter("ObjectShow"),
                 QStringList());
    }
};

} // namespace vorlo

QTEST_MAIN(vorlo::ScreenReaderTest)
#include "ScreenReaderTest.moc"
