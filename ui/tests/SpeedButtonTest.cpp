// The cell button: which mouse actions press it, and how it draws itself.

#include "ui/SpeedButton.h"

#include "ui/Pictures.h"

#include <QSignalSpy>
#include <QTest>

namespace vorlo {

// The standard colour scheme, whatever the desktop's.
constexpr QRgb Outline = qRgb(0, 0, 0);
constexpr QRgb Face = qRgb(192, 192, 192);
constexpr QRgb Highlight = qRgb(255, 255, 255);
constexpr QRgb Shadow = qRgb(128, 128, 128);

using MouseAct = std::function<void(QWindow*, QPoint)>;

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

    void drawsRaisedFaceWithPictureCentredAndKeyColourTransparent() {
        QVERIFY(button_->SetGlyph(LitDisc));
        const QImage face = button_->grab().toImage();
        QCOMPARE(face.pixel(0, 0), Outline);
        QCOMPARE(face.pixel(33, 33), Outline);
        QCOMPARE(face.pixel(1, 1), Highlight);
        QCOMPARE(face.pixel(1, 31), Highlight);
        QCOMPARE(face.pixel(32, 32), Shadow);
        QCOMPARE(face.pixel(32, 1), Shadow);
        QCOMPARE(face.pixel(1, 32), Shadow);
        // The picture's silver corner shows the face; its disc sits 2 pixels in.
        QCOMPARE(face.pixel(2, 2), Face);
        QCOMPARE(face.pixel(2 + 15, 2 + 0), PictureBlack);
        QCOMPARE(face.pixel(2 + 15, 2 + 1), PictureYellow);
        QCOMPARE(face.pixel(2 + 0, 2 + 15), PictureBlack);
        QCOMPARE(face.pixel(2 + 29, 2 + 15), PictureBlack);
    }

    void pushedInMovesThePictureAndShadowsTopLeft() {
        button_->SetGlyph(LitDisc);
        button_->setDown(true);
        const QImage face = button_->grab().toImage();
        button_->setDown(false);
        QCOMPARE(face.pixel(0, 0), Outline);
        QCOMPARE(face.pixel(1, 1), Shadow);
        QCOMPARE(face.pixel(32, 1), Shadow);
        QCOMPARE(face.pixel(1, 32), Shadow);
        QCOMPARE(face.pixel(32, 32), Face);
        QCOMPARE(face.pixel(3 + 15, 3 + 0), PictureBlack);
        QCOMPARE(face.pixel(3 + 15, 3 + 1), PictureYellow);
        QCOMPARE(face.pixel(3 + 29, 3 + 15), PictureBlack);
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
