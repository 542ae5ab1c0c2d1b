// Where the windows go on screen: centred with their frames, and the help
// beside the main window without covering it where the screen has room, in
// the room there is where it has less, never larger than the screen.

#include "session/Placement.h"

#include <QTest>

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
    }

    void centredFramePosition() {
        QFETCH(QRect, screen);
        QFETCH(QSize, outer);
        QFETCH(QPoint, position);
        QCOMPARE(CentredFramePosition(screen, outer), position);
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
