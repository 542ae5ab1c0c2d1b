// Where the windows go on screen: centred in the work area with their
// frames, the boxes over the main window inside the work area, and the help
// beside the main window without covering it where the area has room, in the
// room there is where it has less, never larger than the area; and the
// rounding to device pixels that keeps every frame inside the work area at
// any display scale.

#include "session/Placement.h"

#include <QTest>
#include <cmath>

namespace vorlo {

class PlacementTest : public QObject {
    Q_OBJECT

private slots:
    void centredFramePosition_data() {
        QTest::addColumn<QRect>("screen");
        QTest::addColumn<QSize>("outer");
        QTest::addColumn<QPoint>("position");
        QTest::newRow("in the middle")
            << QRect(0, 0, 800, 600) << QSize(188, 250) << QPoint(306, 175);
        QTest::newRow("odd room rounds down")
            << QRect(0, 0, 801, 601) << QSize(188, 250) << QPoint(306, 175);
        QTest::newRow("on a second screen")
            << QRect(1920, 0, 1280, 1024) << QSize(200, 300) << QPoint(2460, 362);
        QTest::newRow("larger than the screen: from its top-left corner")
            << QRect(0, 0, 640, 480) << QSize(700, 500) << QPoint(0, 0);
        // The work areas that a panel leaves on a 1024 x 768 screen.
        const QSize game(188, 250);
        QTest::newRow("no panel") << QRect(0, 0, 1024, 768) << game << QPoint(418, 259);
        QTest::newRow("a panel on the left") << QRect(300, 0, 724, 768) << game << QPoint(568, 259);
        QTest::newRow("a panel at the top") << QRect(0, 200, 1024, 568) << game << QPoint(418, 359);
        QTest::newRow("a panel at the bottom")
            << QRect(0, 0, 1024, 668) << game << QPoint(418, 209);
        QTest::newRow("taller than the work area: from its top")
            << QRect(0, 200, 1024, 568) << QSize(560, 708) << QPoint(232, 200);
    }

    void centredFramePosition() {
        QFETCH(QRect, screen);
        QFETCH(QSize, outer);
        QFETCH(QPoint, position);
        QCOMPARE(CentredFramePosition(screen, outer), position);
    }

    void overFramePosition_data() {
        QTest::addColumn<QRect>("area");
        QTest::addColumn<QRect>("over");
        QTest::addColumn<QSize>("outer");
        QTest::addColumn<QPoint>("position");
        const QRect area(300, 0, 724, 768);
        const QSize box(224, 144);
        QTest::newRow("centred on the other")
            << area << QRect(568, 259, 188, 250) << box << QPoint(550, 312);
        QTest::newRow("odd sizes: the half pixel dropped")
            << area << QRect(568, 259, 189, 251) << box << QPoint(551, 312);
        QTest::newRow("the other at the left edge: kept right of it")
            << area << QRect(250, 259, 188, 250) << box << QPoint(300, 312);
        QTest::newRow("the other at the right edge: kept left of it")
            << area << QRect(900, 259, 188, 250) << box << QPoint(800, 312);
        QTest::newRow("the other at the top: kept below it")
            << QRect(0, 200, 1024, 568) << QRect(418, 50, 188, 250) << box << QPoint(400, 200);
        QTest::newRow("the other at the bottom: kept above it")
            << QRect(0, 0, 1024, 668) << QRect(418, 600, 188, 250) << box << QPoint(400, 524);
        QTest::newRow("larger than the area: from its top-left corner")
            << QRect(0, 200, 800, 400) << QRect(0, 200, 800, 400) << QSize(900, 500)
            << QPoint(0, 200);
    }

    void overFramePosition() {
        QFETCH(QRect, area);
        QFETCH(QRect, over);
        QFETCH(QSize, outer);
        QFETCH(QPoint, position);
        QCOMPARE(OverFramePosition(area, over, outer), position);
    }

    // The toolkit's rounding of a screen's work area to logical pixels: each
    // coordinate and the size, to the nearest.
    static QRect Logical(const QRect& device, const QPoint& origin, qreal scale) {
        const QPoint at = device.topLeft() - origin;
        return QRect(origin + QPoint(qRound(at.x() / scale), qRound(at.y() / scale)),
                     QSize(qRound(device.width() / scale), qRound(device.height() / scale)));
    }

    void deviceArea_data() {
        QTest::addColumn<QRect>("device");
        QTest::addColumn<qreal>("scale");
        QTest::addColumn<QRect>("area");
        QTest::newRow("scale 1: exact")
            << QRect(300, 0, 724, 768) << 1.0 << QRect(300, 0, 724, 768);
        QTest::newRow("scale 1.5: exact where the rounding tells")
            << QRect(300, 0, 724, 768) << 1.5 << QRect(300, 0, 724, 768);
        QTest::newRow("scale 1.5: a pixel in where it cannot tell")
            << QRect(0, 200, 1366, 568) << 1.5 << QRect(0, 200, 1366, 567);
        QTest::newRow("scale 2: as many pixels in as it cannot tell")
            << QRect(0, 200, 1366, 568) << 2.0 << QRect(0, 200, 1364, 566);
        QTest::newRow("scale 3") << QRect(0, 0, 1366, 668) << 3.0 << QRect(1, 1, 1362, 666);
    }

    void deviceArea() {
        QFETCH(QRect, device);
        QFETCH(qreal, scale);
        QFETCH(QRect, area);
        QCOMPARE(DeviceArea(Logical(device, QPoint(0, 0), scale), QPoint(0, 0), scale), area);
    }

    // At every scale from 1 to 4, for work areas of every edge and frames of
    // every size that fits with a logical pixel to spare: the work area as
    // the toolkit rounds it leads back to device pixels inside the real one,
    // and a frame moved to the logical position found for it lies inside
    // them, as near to where it was wanted as a logical pixel allows.
    void framesStayInsideTheWorkAreaAtEveryScale() {
        const QPoint origin(1366, 0); // a second screen
        for (int quarters = 4; quarters <= 16; ++quarters) {
            const qreal scale = quarters / 4.0;
            for (int edge = 0; edge < 7; ++edge) {
                const QRect real(origin + QPoint(97 + edge, 31 + 2 * edge),
                                 QSize(1000 - 3 * edge, 700 - edge));
                const QRect area = DeviceArea(Logical(real, origin, scale), origin, scale);
                QVERIFY2(real.contains(area), qPrintable(QStringLiteral("scale %1").arg(scale)));
                QVERIFY(area.width() >= real.width() - 2 * scale &&
                        area.height() >= real.height() - 2 * scale);
                for (int width = 1; width <= area.width() - std::ceil(scale) + 1; width += 37) {
                    const int low = area.left();
                    const int high = area.right() + 1 - width;
                    const int wanted = (low + high) / 2 + edge;
                    const int logical = LogicalCoordinate(wanted, low, high, origin.x(), scale);
                    const int device = DeviceCoordinate(logical, origin.x(), scale);
                    QVERIFY2(
                        device >= low && device <= high,
                        qPrintable(QStringLiteral("scale %1, width %2").arg(scale).arg(width)));
                    QVERIFY(std::abs(device - std::min(wanted, high)) <= std::ceil(scale / 2));
                }
            }
        }
    }

    void besideFrame_data() {
        QTest::addColumn<QRect>("screen");
        QTest::addColumn<QRect>("other");
        QTest::addColumn<QSize>("outer");
        QTest::addColumn<QRect>("frame");
        const QRect wide(0, 0, 1280, 800);
        const QSize help(522, 465);
        QTest::newRow("room on the right")
            << wide << QRect(546, 275, 188, 250) << help << QRect(742, 275, 522, 465);
        QTest::newRow("room on the left only")
            << wide << QRect(900, 100, 188, 250) << help << QRect(370, 100, 522, 465);
        QTest::newRow("near the bottom: level only as far as the screen goes")
            << wide << QRect(100, 500, 188, 250) << help << QRect(296, 335, 522, 465);
        QTest::newRow("taller than the screen: as tall as the screen, from its top")
            << QRect(0, 0, 800, 600) << QRect(0, 0, 188, 250) << QSize(300, 700)
            << QRect(196, 0, 300, 600);
        QTest::newRow("wider than the screen: as wide, above or below the other")
            << QRect(0, 0, 800, 600) << QRect(0, 0, 188, 250) << QSize(900, 300)
            << QRect(0, 258, 800, 300);
        QTest::newRow("too narrow a room on the right: narrower there")
            << QRect(0, 0, 800, 600) << QRect(100, 50, 188, 250) << help
            << QRect(296, 50, 504, 465);
        QTest::newRow("no room beside: shorter, below the other")
            << QRect(0, 0, 400, 600) << QRect(106, 20, 188, 250) << QSize(380, 465)
            << QRect(20, 278, 380, 322);
        QTest::newRow("no room large enough anywhere: the corner that covers least")
            << QRect(0, 0, 400, 300) << QRect(106, 25, 188, 250) << QSize(200, 200)
            << QRect(200, 0, 200, 200);
        QTest::newRow("covered whole anywhere: the top right corner")
            << QRect(0, 0, 300, 300) << QRect(56, 25, 188, 250) << QSize(300, 300)
            << QRect(0, 0, 300, 300);
        QTest::newRow("on a second screen")
            << QRect(1920, 0, 1280, 1024) << QRect(2460, 387, 188, 250) << help
            << QRect(2656, 387, 522, 465);
        // The room beside the other is exact to the pixel, either way.
        QTest::newRow("exact fit on the right")
            << wide << QRect(546, 275, 188, 250) << QSize(538, 465) << QRect(742, 275, 538, 465);
        QTest::newRow("one pixel short on the right: on the left")
            << wide << QRect(600, 275, 188, 250) << QSize(485, 465) << QRect(107, 275, 485, 465);
        QTest::newRow("exact fit on the left")
            << wide << QRect(900, 100, 188, 250) << QSize(892, 465) << QRect(0, 100, 892, 465);
        QTest::newRow("one pixel short on the left: narrower there")
            << wide << QRect(900, 100, 188, 250) << QSize(893, 465) << QRect(0, 100, 892, 465);
        QTest::newRow("smaller than the least, exact fit on the left")
            << QRect(0, 0, 400, 600) << QRect(108, 100, 188, 250) << QSize(100, 100)
            << QRect(0, 100, 100, 100);
        QTest::newRow("no room beside nor below: shorter, above the other")
            << QRect(0, 0, 400, 600) << QRect(106, 330, 188, 250) << QSize(380, 465)
            << QRect(20, 0, 380, 322);
        QTest::newRow("a room exactly as wide as the least")
            << QRect(0, 0, 336, 300) << QRect(0, 0, 188, 250) << QSize(300, 300)
            << QRect(196, 0, 140, 300);
        QTest::newRow("a room exactly as tall as the least")
            << QRect(0, 0, 400, 378) << QRect(106, 0, 188, 250) << QSize(380, 300)
            << QRect(20, 258, 380, 120);
    }

    void besideFrame() {
        QFETCH(QRect, screen);
        QFETCH(QRect, other);
        QFETCH(QSize, outer);
        QFETCH(QRect, frame);
        QCOMPARE(BesideFrame(screen, other, outer, Least), frame);
    }

    // The help window as it opens beside the game centred on the screens
    // players have, at the display scales they use: in logical pixels the
    // screen's area shrinks by the scale, the two frames do not.
    void helpBesideTheGame_data() {
        QTest::addColumn<QSize>("screen");
        QTest::addColumn<int>("scale");
        QTest::addColumn<QRect>("help");
        QTest::newRow("800 x 600: narrower, on the right")
            << QSize(800, 600) << 1 << QRect(502, 135, 298, 465);
        QTest::newRow("1024 x 768: narrower, on the right")
            << QSize(1024, 768) << 1 << QRect(614, 259, 410, 465);
        QTest::newRow("1024 x 768 at scale 2: narrower, as tall as the screen")
            << QSize(1024, 768) << 2 << QRect(358, 0, 154, 384);
        QTest::newRow("1920 x 1080: whole, on the right")
            << QSize(1920, 1080) << 1 << QRect(1062, 415, 522, 465);
    }

    void helpBesideTheGame() {
        QFETCH(QSize, screen);
        QFETCH(int, scale);
        QFETCH(QRect, help);
        const QRect area(QPoint(0, 0), screen / scale);
        const QSize game(188, 250);
        const QRect frame = BesideFrame(area, QRect(CentredFramePosition(area, game), game),
                                        QSize(522, 465), Least);
        QCOMPARE(frame, help);
        QVERIFY(area.contains(frame));
        QVERIFY(!frame.intersects(QRect(CentredFramePosition(area, game), game)));
    }

private:
    static constexpr QSize Least{140, 120};
};

} // namespace vorlo

QTEST_APPLESS_MAIN(vorlo::PlacementTest)
#include "PlacementTest.moc"
