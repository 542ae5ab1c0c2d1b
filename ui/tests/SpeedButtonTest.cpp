// The cell button: which mouse actions press it, and how it draws itself.

#include "ui/SpeedButton.h"

#include "ui/Pictures.h"

#include <QAccessible>
#include <QSignalSpy>
#include <QTest>

namespace vorlo {

// The standard colour scheme, whatever the desktop's.
constexpr QRgb Outline = qRgb(0, 0, 0);
constexpr QRgb Face = qRgb(192, 192, 192);
constexpr QRgb Highlight = qRgb(255, 255, 255);
constexpr QRgb Shadow = qRgb(128, 128, 128);

using MouseAct = std::function<void(QWindow*, QPoint)>;
using Pixels = QList<QPair<QPoint, QRgb>>;

class SpeedButtonTest : public QObject {
    Q_OBJECT

private:
    QWidget window_;
    TSpeedButton* button_ = nullptr;

    QPoint InWindow(QPoint local) const { return button_->mapTo(&window_, local); }

private slots:
    void initTestCase() {
        window_.resize(100, 100);
        button_ = new TSpeedButton(&window_);
        button_->move(20, 20);
        window_.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window_));
    }

    void isAFixedSquareThatNeverTakesFocus() {
        QCOMPARE(button_->size(), QSize(34, 34));
        QCOMPARE(button_->minimumSize(), button_->maximumSize());
        QCOMPARE(button_->focusPolicy(), Qt::NoFocus);
    }

    void mouseActions_data() {
        QTest::addColumn<int>("clicks");
        QTest::addColumn<MouseAct>("act");
        QTest::newRow("left click")
            << 1
            << MouseAct([](QWindow* w, QPoint p) { QTest::mouseClick(w, Qt::LeftButton, {}, p); });
        QTest::newRow("double click is two presses")
            << 2
            << MouseAct([](QWindow* w, QPoint p) { QTest::mouseDClick(w, Qt::LeftButton, {}, p); });
        QTest::newRow("right click")
            << 0
            << MouseAct([](QWindow* w, QPoint p) { QTest::mouseClick(w, Qt::RightButton, {}, p); });
        QTest::newRow("middle click") << 0 << MouseAct([](QWindow* w, QPoint p) {
            QTest::mouseClick(w, Qt::MiddleButton, {}, p);
        });
        QTest::newRow("released elsewhere") << 0 << MouseAct([](QWindow* w, QPoint p) {
            QTest::mousePress(w, Qt::LeftButton, {}, p);
            QTest::mouseMove(w, p + QPoint(40, 0));
            QTest::mouseRelease(w, Qt::LeftButton, {}, p + QPoint(40, 0));
        });
    }

    void mouseActions() {
        QFETCH(int, clicks);
        QFETCH(MouseAct, act);
        QSignalSpy spy(button_, &QAbstractButton::clicked);
        act(window_.windowHandle(), InWindow(QPoint(17, 17)));
        QCOMPARE(spy.count(), clicks);
        QVERIFY(!button_->isDown());
    }

    void aClickLeavesTheFocusWhereItWas() {
        window_.setFocus();
        QTest::mouseClick(window_.windowHandle(), Qt::LeftButton, {}, InWindow(QPoint(17, 17)));
        QVERIFY(!button_->hasFocus());
        QVERIFY(window_.focusWidget() != button_);
    }

    // Raised, the picture's disc sits 2 pixels in and its silver corner shows
    // the face; pushed in, the picture moves a pixel down and right and a
    // shadow line replaces the bevel at the top and left.
    void drawsItsFaceAndCentredPictureWithTheKeyColourTransparent_data() {
        QTest::addColumn<bool>("down");
        QTest::addColumn<Pixels>("pixels");
        QTest::newRow("raised") << false
                                << Pixels{{{0, 0}, Outline},       {{33, 33}, Outline},
                                          {{1, 1}, Highlight},     {{1, 31}, Highlight},
                                          {{32, 32}, Shadow},      {{32, 1}, Shadow},
                                          {{1, 32}, Shadow},       {{2, 2}, Face},
                                          {{17, 2}, PictureBlack}, {{17, 3}, PictureYellow},
                                          {{2, 17}, PictureBlack}, {{31, 17}, PictureBlack}};
        QTest::newRow("pushed in")
            << true
            << Pixels{{{0, 0}, Outline},        {{1, 1}, Shadow},        {{32, 1}, Shadow},
                      {{1, 32}, Shadow},        {{32, 32}, Face},        {{18, 3}, PictureBlack},
                      {{18, 4}, PictureYellow}, {{32, 18}, PictureBlack}};
    }

    void drawsItsFaceAndCentredPictureWithTheKeyColourTransparent() {
        QFETCH(bool, down);
        QFETCH(Pixels, pixels);
        button_->SetGlyph(LitDisc);
        button_->setDown(down);
        const QImage face = button_->grab().toImage();
        button_->setDown(false);
        for (const auto& [at, colour] : pixels)
            QVERIFY2(face.pixel(at) == colour,
                     qPrintable(QString("pixel %1,%2").arg(at.x()).arg(at.y())));
    }

    // Marked as the hint, its words say so after the state's, whatever the
    // state; the mark and the words go together.
    void theHintMarkIsInItsDescription() {
        const auto description = [this] {
            return QAccessible::queryAccessibleInterface(button_)->text(QAccessible::Description);
        };
        button_->SetState(true, QStringLiteral("lit"));
        button_->SetHintMark(true);
        QCOMPARE(description(), "lit, the hint");
        button_->SetState(false, QStringLiteral("dark"));
        QCOMPARE(description(), "dark, the hint");
        button_->SetHintMark(false);
        QCOMPARE(description(), "dark");
    }

    void samePictureAgainChangesNothing() {
        QVERIFY(button_->SetGlyph(DarkDisc));
        QVERIFY(!button_->SetGlyph(DarkDisc));
        QVERIFY(button_->SetGlyph(LitDisc));
        QVERIFY(button_->SetGlyph(DarkDisc));
        QVERIFY(button_->Glyph() == DarkDisc);
    }
};

} // namespace vorlo

QTEST_MAIN(vorlo::SpeedButtonTest)
#include "SpeedButtonTest.moc"
