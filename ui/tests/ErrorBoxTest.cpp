// The catch-all: whatever a handler throws ends that handler only, is shown
// in the error box, and the program takes the next event.

#include "ui/ErrorBox.h"

#include "UiTestSupport.h"
#include "model/InOutError.h"
#include "session/Placement.h"
#include "ui/Pictures.h"

#include <QAccessible>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <new>
#include <stdexcept>

namespace vorlo {

using Thrower = std::function<void()>;
using test::Repeats;

class ErrorBoxTest : public QObject {
    Q_OBJECT

private slots:
    void anyFailureIsShownAndThePlayGoesOn_data() {
        QTest::addColumn<Thrower>("thrower");
        QTest::addColumn<QString>("text");
        QTest::newRow("file failure") << Thrower([] { throw EInOutError(InOutCode::FileNotFound); })
                                      << "ファイルが見つかりません。";
        QTest::newRow("file failure with its folder") << Thrower([] {
            throw EInOutError(InOutCode::AccessDenied, "/home/<ann>/.local/share/vorlo/");
        }) << "ファイルへのアクセスが拒否されました。\nフォルダ: /home/<ann>/.local/share/vorlo/";
        QTest::newRow("out of memory")
            << Thrower([] { throw std::bad_alloc(); }) << "メモリが不足しています。";
        QTest::newRow("logic error")
            << Thrower([] { throw std::logic_error("cell 26 is off the board"); })
            << "cell 26 is off the board。";
        QTest::newRow("message that looks like markup")
            << Thrower([] { throw std::logic_error("<b>cell</b> 26"); }) << "<b>cell</b> 26。";
        QTest::newRow("message with its own full stop")
            << Thrower([] { throw std::runtime_error("The clock went backwards."); })
            << "The clock went backwards.";
        QTest::newRow("standard exception without a message")
            << Thrower([] { throw std::exception(); }) << "std::exception。";
        QTest::newRow("empty message")
            << Thrower([] { throw std::runtime_error(""); }) << "予期しないエラーが発生しました。";
        QTest::newRow("not an exception class")
            << Thrower([] { throw 42; }) << "予期しないエラーが発生しました。";
    }

    void anyFailureIsShownAndThePlayGoesOn() {
        QFETCH(Thrower, thrower);
        QFETCH(QString, text);
        QString caption, shown, laidOut;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        bool modal = false;
        test::WhenModalOpens([&](QWidget* widget) {
            auto* box = qobject_cast<QMessageBox*>(widget);
            if (!box)
                return;
            caption = box->windowTitle();
            // As the label lays it out: no text is ever taken for markup.
            auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
            laidOut = label ? QAccessible::queryAccessibleInterface(label)->text(QAccessible::Name)
                            : QString();
            shown = box->text();
            icon = box->icon();
            modal = box->windowModality() == Qt::ApplicationModal;
            box->button(QMessageBox::Ok)->click();
        });
        bool restRan = false;
        Guarded([&] {
            thrower();
            restRan = true;
        });
        QVERIFY(!restRan);
        QCOMPARE(shown, text);
        QCOMPARE(laidOut, text);
        QCOMPARE(caption, "Vorlo for Windows");
        QCOMPARE(icon, QMessageBox::Critical);
        QVERIFY(modal);

        bool nextEventRan = false;
        QTimer::singleShot(0, [&] { Guarded([&] { nextEventRan = true; }); });
        QTRY_VERIFY(nextEventRan);
    }

    // A key still down from the press that failed, its repeats and its release
    // do nothing in the box; a press that begins while it is open closes it.
    void aKeyHeldSinceBeforeItOpenedDoesNotCloseIt_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<Repeats>("repeats");
        QTest::newRow("Enter, plain presses") << int(Qt::Key_Return) << Repeats::PlainPresses;
        QTest::newRow("Space, plain presses") << int(Qt::Key_Space) << Repeats::PlainPresses;
        QTest::newRow("Enter, flagged pairs") << int(Qt::Key_Return) << Repeats::FlaggedPairs;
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
        test::WhenModalOpens([&](QWidget* box) {
            // Space goes to the Ok button, which has the focus once the box is
            // active.
            if (!qobject_cast<QMessageBox*>(box) || !QTest::qWaitForWindowActive(box))
                return;
            test::RepeatKey(box->windowHandle(), key, repeats, 30);
            test::ReleaseKey(box->windowHandle(), key);
            openThroughTheHold = box->isVisible();
            QTest::keyClick(box->windowHandle(), static_cast<Qt::Key>(key));
            closedByANewPress = !box->isVisible();
        });
        Guarded([] { throw EInOutError(InOutCode::FileNotFound); });
        QVERIFY(openThroughTheHold);
        QVERIFY(closedByANewPress);
    }

    // Centred at the size it takes for its text, with the program icon, and
    // never minimised away.
    void boxIsCentredWithTheProgramIconAndStaysOnScreen() {
        QRect frame, screen;
        QImage icon;
        Qt::WindowStates afterMinimising;
        test::WhenModalOpens([&](QWidget* box) {
            frame = box->frameGeometry();
            screen = box->screen()->geometry();
            icon = box->windowIcon().pixmap(IconSize).toImage();
            box->setWindowState(Qt::WindowMinimized);
            test::HandleQueuedEvents();
            afterMinimising = box->windowState() & ~Qt::WindowActive;
        });
        Guarded([] { throw EInOutError(InOutCode::FileNotFound); });
        QVERIFY(frame.width() < 640 && frame.height() < 480);
        QCOMPARE(frame.topLeft(), CentredFramePosition(screen, frame.size()));
        QCOMPARE(icon.convertToFormat(QImage::Format_ARGB32),
                 MainIconImage().convertToFormat(QImage::Format_ARGB32));
        QCOMPARE(afterMinimising, Qt::WindowNoState);
    }
};

} // namespace vorlo

QTEST_MAIN(vorlo::ErrorBoxTest)
#include "ErrorBoxTest.moc"
