// The message box: its layout, what closes it and what does not, and where it
// shows itself.

#include "UiTestSupport.h"
#include "ui/About.h"

#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QWindow>

namespace vorlo {

using BoxAction = std::function<void(TAbout_vorlo&)>;
using test::Repeats;

class MessageBoxTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<TAbout_vorlo> box_;

private slots:
    void init() { box_ = std::make_unique<TAbout_vorlo>(); }
    void cleanup() { box_.reset(); }

    void hasItsDesignLayout() {
        QCOMPARE(box_->windowTitle(), "Vorlo! Message Box");
        QCOMPARE(box_->size(), QSize(218, 111));
        QCOMPARE(box_->minimumSize(), box_->maximumSize());
        const Qt::WindowFlags flags = box_->windowFlags();
        QVERIFY(flags & Qt::WindowTitleHint);
        QVERIFY(!(flags & (Qt::WindowCloseButtonHint | Qt::WindowSystemMenuHint |
                           Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
        QCOMPARE(box_->Comment->text(), "Rule : Turn all the buttons off.");
        test::WhenModalOpens([this](QWidget*) { box_->OKButton->click(); });
        box_->ShowMessageBox("Rule : Turn all the buttons off.");
        QCOMPARE(box_->ProgramIcon->geometry(), QRect(4, 4, 32, 32));
        QVERIFY(!box_->ProgramIcon->pixmap().isNull());
        QCOMPARE(box_->Title->text(), "Vorlo! for Windows 2.0");
        QCOMPARE(box_->Title->pos(), QPoint(42, 12));
        QCOMPARE(box_->author->pos(), QPoint(8, 40));
        QVERIFY(box_->author->text().contains("Mira Okonkwo-Hale"));
        QCOMPARE(box_->Comment->pos(), QPoint(8, 58));
        for (QLabel* label : {box_->Title, box_->author, box_->Comment}) {
            QVERIFY2(label->geometry().right() < 218, qPrintable(label->text()));
            QCOMPARE(label->size(), label->sizeHint());
        }
        const QImage shot = box_->grab().toImage();
        QCOMPARE(shot.pixel(0, 0), box_->palette().color(QPalette::Base).rgb());
        QCOMPARE(shot.pixel(210, 105), box_->palette().color(QPalette::Base).rgb());
        QCOMPARE(box_->OKButton->geometry(), QRect(77, 80, 64, 24));
        QCOMPARE(box_->OKButton->text(), "Ok");
        QVERIFY(!box_->OKButton->icon().isNull());
        QVERIFY(box_->OKButton->isDefault());
    }

    // The box reads as its caption with the message as its description; the
    // icon is an image with a name.
    void tellsAScreenReaderItsMessage() {
        QString description;
        test::WhenModalOpens([&](QWidget*) {
            description =
                QAccessible::queryAccessibleInterface(box_.get())->text(QAccessible::Description);
            box_->OKButton->click();
        });
        box_->ShowMessageBox("It's a new Record !");
        QCOMPARE(description, "It's a new Record !");
        QAccessibleInterface* icon = QAccessible::queryAccessibleInterface(box_->ProgramIcon);
        QCOMPARE(icon->role(), QAccessible::Graphic);
        QCOMPARE(icon->text(QAccessible::Name), "Vorlo icon");
    }

    void closesOnlyThroughOk_data() {
        QTest::addColumn<BoxAction>("close");
        QTest::newRow("Ok clicked") << BoxAction(
            [](TAbout_vorlo& box) { QTest::mouseClick(box.OKButton, Qt::LeftButton); });
        QTest::newRow("Enter") << BoxAction(
            [](TAbout_vorlo& box) { QTest::keyClick(&box, Qt::Key_Return); });
        QTest::newRow("keypad Enter")
            << BoxAction([](TAbout_vorlo& box) { QTest::keyClick(&box, Qt::Key_Enter); });
        QTest::newRow("Space on the focused button") << BoxAction(
            [](TAbout_vorlo& box) { QTest::keyClick(box.focusWidget(), Qt::Key_Space); });
    }

    void closesOnlyThroughOk() {
        QFETCH(BoxAction, close);
        bool modal = false, openAfterRefusals = false, closed = false;
        QWidget* focus = nullptr;
        test::WhenModalOpens([&](QWidget* widget) {
            if (widget != box_.get())
                return;
            modal = box_->isModal() && box_->windowModality() == Qt::ApplicationModal;
            focus = box_->focusWidget();
            QTest::keyClick(box_.get(), Qt::Key_Escape);
            box_->close(); // as the window manager's close button would
            QTest::mouseClick(box_.get(), Qt::LeftButton, {}, QPoint(150, 20));
            openAfterRefusals = box_->isVisible();
            close(*box_);
            closed = !box_->isVisible();
        });
        box_->ShowMessageBox("Congratulations.");
        QVERIFY(modal);
        QCOMPARE(focus, box_->OKButton);
        QVERIFY(openAfterRefusals);
        QVERIFY(closed);
    }

    // A key already down when the box opens, its repeats and its release do
    // nothing there; a press that begins while it is open closes it.
    void aKeyHeldSinceBeforeItOpenedDoesNotCloseIt_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<Repeats>("repeats");
        QTest::newRow("Enter, plain presses") << int(Qt::Key_Return) << Repeats::PlainPresses;
        QTest::newRow("keypad Enter, plain presses") << int(Qt::Key_Enter) << Repeats::PlainPresses;
        QTest::newRow("Space, plain presses") << int(Qt::Key_Space) << Repeats::PlainPresses;
        QTest::newRow("Enter, flagged presses") << int(Qt::Key_Return) << Repeats::FlaggedPresses;
        QTest::newRow("Enter, flagged pairs") << int(Qt::Key_Return) << Repeats::FlaggedPairs;
        QTest::newRow("Space, flagged pairs") << int(Qt::Key_Space) << Repeats::FlaggedPairs;
    }

    void aKeyHeldSinceBeforeItOpenedDoesNotCloseIt() {
        QFETCH(int, key);
        QFETCH(Repeats, repeats);
        // Held on a window that the box then takes the focus from.
        QWindow before;
        before.show();
        before.requestActivate();
        QVERIFY(QTest::qWaitForWindowActive(&before));
        test::PressKey(&before, key);
        bool openThroughTheHold = false, closedByANewPress = false;
        test::WhenModalOpens([&](QWidget* widget) {
            if (widget != box_.get())
                return;
            QWindow* window = box_->windowHandle();
            test::RepeatKey(window, key, repeats, 30);
            test::ReleaseKey(window, key);
            openThroughTheHold = box_->isVisible();
            QTest::keyClick(window, static_cast<Qt::Key>(key));
            closedByANewPress = !box_->isVisible();
        });
        box_->ShowMessageBox("It's a new Record !");
        QVERIFY(openThroughTheHold);
        QVERIFY(closedByANewPress);
    }

    void isCentredFirstAndThenShownWhereItWasLeft() {
        QPoint first, second;
        test::WhenModalOpens([&](QWidget*) {
            first = box_->frameGeometry().topLeft();
            box_->move(10, 20);
            box_->OKButton->click();
        });
        box_->ShowMessageBox("Congratulations.");
        test::WhenModalOpens([&](QWidget*) {
            second = box_->frameGeometry().topLeft();
            box_->OKButton->click();
        });
        box_->ShowMessageBox("Congratulations.");
        const QRect screen = box_->screen()->geometry();
        const QSize outer = box_->frameGeometry().size();
        QCOMPARE(first, QPoint((screen.width() - outer.width()) / 2,
                               (screen.height() - outer.height()) / 2));
        QCOMPARE(second, QPoint(10, 20));
    }

    // Where a window manager offers it anyway, the change is taken back.
    void cannotBeMinimisedMaximisedOrMadeToFillTheScreen() {
        QList<Qt::WindowStates> after;
        test::WhenModalOpens([&](QWidget*) {
            for (const Qt::WindowState state :
                 {Qt::WindowMinimized, Qt::WindowMaximized, Qt::WindowFullScreen}) {
                box_->setWindowState(state);
                test::HandleQueuedEvents();
                after << (box_->windowState() & ~Qt::WindowActive);
            }
            box_->OKButton->click();
        });
        box_->ShowMessageBox("Congratulations.");
        QCOMPARE(after, QList<Qt::WindowStates>(3, Qt::WindowNoState));
        QCOMPARE(box_->size(), QSize(218, 111));
    }

    void aShorterMessageLeavesNothingOfTheLongerOne() {
        int ruleWidth = 0, shortWidth = 0;
        test::WhenModalOpens([&](QWidget*) {
            ruleWidth = box_->Comment->width();
            box_->OKButton->click();
        });
        box_->ShowMessageBox("Rule : Turn all the buttons off.");
        QString text;
        test::WhenModalOpens([&](QWidget*) {
            text = box_->Comment->text();
            shortWidth = box_->Comment->width();
            box_->OKButton->click();
        });
        box_->ShowMessageBox("Congratulations.");
        QCOMPARE(text, "Congratulations.");
        QVERIFY(shortWidth < ruleWidth);
        QCOMPARE(box_->Comment->text(), "Congratulations.");
    }
};

} // namespace vorlo

QTEST_MAIN(vorlo::MessageBoxTest)
#include "MessageBoxTest.moc"
