// Where the windows go on screen: centred with their frames, and the help
// beside the main window without covering it where the screen has room.

#include "ui/Screen.h"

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

    void besideFramePosition_data() {
        QTest::addColumn<QRect>("screen");
        QTest::addColumn<QRect>("other");
        QTest::addColumn<QSize>("outer");
        QTest::addColumn<QPoint>("position");
        const QRect wide(0, 0, 1280, 800);
        const QSize help(522, 465);
        QTest::newRow("room on the right")
            << wide << QRect(546, 275, 188, 250) << help << QPoint(742, 275);
        QTest::newRow("room on the left only")
            << wide << QRect(900, 100, 188, 250) << help << QPoint(370, 100);
        QTest::newRow("near the bottom: level only as far as the screen goes")
            << wide << QRect(100, 500, 188, 250) << help << QPoint(296, 335);
        QTest::newRow("taller than the screen: from its top")
            << QRect(0, 0, 800, 600) << QRect(0, 0, 188, 250) << QSize(300, 700) << QPoint(196, 0);
        QTest::newRow("no room beside: the corner that covers least")
            << QRect(0, 0, 800, 600) << QRect(100, 50, 188, 250) << help << QPoint(278, 135);
        QTest::newRow("covered whole anywhere: the top right corner")
            << QRect(0, 0, 800, 600) << QRect(306, 175, 188, 250) << help << QPoint(278, 0);
    }

    void besideFramePosition() {
        QFETCH(QRect, screen);
        QFETCH(QRect, other);
        QFETCH(QSize, outer);
        QFETCH(QPoint, position);
        QCOMPARE(BesideFramePosition(screen, other, outer), position);
    }
};

} // namespace vorlo

QTEST_APPLESS_MAIN(vorlo::PlacementTest)
#include "PlacementTest.moc"
