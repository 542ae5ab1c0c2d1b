// The disc pictures and the program icon against their pixel tables.

#include "ui/Pictures.h"

#include <QTest>

namespace vorlo {

namespace {

struct DiscRow {
    int first;
    int last;
};

// The disc's columns in each row, as the table of the window's design gives
// them.
DiscRow DiscRowOf(int y) {
    const int fromEdge = std::min(y, 29 - y);
    static constexpr DiscRow rows[] = {{11, 18}, {8, 21}, {7, 22}, {5, 24}, {4, 25},
                                       {3, 26},  {3, 26}, {2, 27}, {1, 28}, {1, 28},
                                       {1, 28},  {0, 29}, {0, 29}, {0, 29}, {0, 29}};
    return rows[fromEdge];
}

bool InTableDisc(int x, int y) {
    if (x < 0 || x > 29 || y < 0 || y > 29)
        return false;
    const DiscRow row = DiscRowOf(y);
    return x >= row.first && x <= row.last;
}

// The icon drawn out by hand: '.' transparent, K black, W white, Y yellow,
// N navy.
const char* const IconArt[32] = {
    "................................", ".KKKKKKKKKKKKKKKKKKKKKKKKKKKK...",
    ".KWWWWWWWWWWWWWWWWWWWWWWWWWWKK..", ".KWYYYYWYYYYWYYYYWYYYYWNNNNWKKK.",
    ".KWYYYYWYYYYWYYYYWYYYYWNNNNWKWK.", ".KWYYYYWYYYYWYYYYWYYYYWNNNNWKWK.",
    ".KWYYYYWYYYYWYYYYWYYYYWNNNNWKWK.", ".KWWWWWWWWWWWWWWWWWWWWWWWWWWKWK.",
    ".KWYYYYWNNNNWNNNNWNNNNWYYYYWKWK.", ".KWYYYYWNNNNWNNNNWNNNNWYYYYWKWK.",
    ".KWYYYYWNNNNWNNNNWNNNNWYYYYWKWK.", ".KWYYYYWNNNNWNNNNWNNNNWYYYYWKWK.",
    ".KWWWWWWWWWWWWWWWWWWWWWWWWWWKWK.", ".KWYYYYWNNNNWNNNNWNNNNWYYYYWKWK.",
    ".KWYYYYWNNNNWNNNNWNNNNWYYYYWKWK.", ".KWYYYYWNNNNWNNNNWNNNNWYYYYWKWK.",
    ".KWYYYYWNNNNWNNNNWNNNNWYYYYWKWK.", ".KWWWWWWWWWWWWWWWWWWWWWWWWWWKWK.",
    ".KWYYYYWNNNNWNNNNWNNNNWYYYYWKWK.", ".KWYYYYWNNNNWNNNNWNNNNWYYYYWKWK.",
    ".KWYYYYWNNNNWNNNNWNNNNWYYYYWKWK.", ".KWYYYYWNNNNWNNNNWNNNNWYYYYWKWK.",
    ".KWWWWWWWWWWWWWWWWWWWWWWWWWWKWK.", ".KWYYYYWYYYYWYYYYWYYYYWNNNNWKWK.",
    ".KWYYYYWYYYYWYYYYWYYYYWNNNNWKWK.", ".KWYYYYWYYYYWYYYYWYYYYWNNNNWKWK.",
    ".KWYYYYWYYYYWYYYYWYYYYWNNNNWKWK.", ".KWWWWWWWWWWWWWWWWWWWWWWWWWWKWK.",
    ".KKKKKKKKKKKKKKKKKKKKKKKKKKKKWK.", "..KKWWWWWWWWWWWWWWWWWWWWWWWWWKK.",
    "...KKKKKKKKKKKKKKKKKKKKKKKKKKKK.", "................................",
};

QRgb ArtColour(char c) {
    switch (c) {
    case 'K':
        return qRgba(0, 0, 0, 255);
    case 'W':
        return qRgba(255, 255, 255, 255);
    case 'Y':
        return qRgba(255, 255, 0, 255);
    case 'N':
        return qRgba(0, 0, 128, 255);
    default:
        return qRgba(0, 0, 0, 0);
    }
}

} // namespace

class PicturesTest : public QObject {
    Q_OBJECT

private slots:
    void discRowsMatchTheTable() {
        for (int y = 0; y < PictureSize; ++y)
            for (int x = 0; x < PictureSize; ++x)
                QCOMPARE(InDisc(x, y), InTableDisc(x, y));
    }

    void darkPictureIsABlackDiscOnSilver() {
        const QImage dark = DarkPicture();
        QCOMPARE(dark.size(), QSize(30, 30));
        for (int y = 0; y < PictureSize; ++y)
            for (int x = 0; x < PictureSize; ++x)
                QCOMPARE(dark.pixel(x, y), InTableDisc(x, y) ? PictureBlack : PictureSilver);
    }

    // A rim pixel has an orthogonal neighbour outside the disc or the picture.
    void litPictureHasABlackRimAroundYellow() {
        const QImage lit = LitPicture();
        QCOMPARE(lit.size(), QSize(30, 30));
        for (int y = 0; y < PictureSize; ++y)
            for (int x = 0; x < PictureSize; ++x) {
                const bool rim =
                    InTableDisc(x, y) && !(InTableDisc(x - 1, y) && InTableDisc(x + 1, y) &&
                                           InTableDisc(x, y - 1) && InTableDisc(x, y + 1));
                const QRgb want = !InTableDisc(x, y) ? PictureSilver
                                  : rim              ? PictureBlack
                                                     : PictureYellow;
                QCOMPARE(lit.pixel(x, y), want);
            }
    }

    void litRimIsWholeEdgeRowsButOnlyEndsOfTheWidestRows() {
        const QImage lit = LitPicture();
        for (int x = 11; x <= 18; ++x) {
            QCOMPARE(lit.pixel(x, 0), PictureBlack);
            QCOMPARE(lit.pixel(x, 29), PictureBlack);
        }
        for (int y = 11; y <= 18; ++y) {
            QCOMPARE(lit.pixel(0, y), PictureBlack);
            QCOMPARE(lit.pixel(29, y), PictureBlack);
            for (int x = 1; x <= 28; ++x)
                QCOMPARE(lit.pixel(x, y), PictureYellow);
        }
    }

    // The sizes a display scale of 1, 1.25, 1.5, 1.75, 2 and 3 asks for.
    void discsDrawnAtAnySizeAreRoundAndSharp_data() {
        QTest::addColumn<int>("size");
        for (int size : {30, 38, 45, 53, 60, 90})
            QTest::newRow(qPrintable(QString("%1 pixels").arg(size))) << size;
    }

    void discsDrawnAtAnySizeAreRoundAndSharp() {
        QFETCH(int, size);
        const int rim = std::max(1, size / PictureSize);
        const QImage dark = DarkPicture(size), lit = LitPicture(size);
        QCOMPARE(dark.size(), QSize(size, size));
        QCOMPARE(lit.size(), QSize(size, size));
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x) {
                const QRgb d = dark.pixel(x, y), l = lit.pixel(x, y);
                QVERIFY(d == PictureBlack || d == PictureSilver);
                QVERIFY(l == PictureBlack || l == PictureSilver || l == PictureYellow);
                QCOMPARE(d == PictureSilver, l == PictureSilver);
                for (const QImage* picture : {&dark, &lit}) {
                    QCOMPARE(picture->pixel(size - 1 - x, y), picture->pixel(x, y));
                    QCOMPARE(picture->pixel(x, size - 1 - y), picture->pixel(x, y));
                    QCOMPARE(picture->pixel(y, x), picture->pixel(x, y));
                }
            }
        // The disc touches the edges at the middle; the corners are silver.
        const int middle = size / 2;
        QCOMPARE(dark.pixel(0, middle), PictureBlack);
        QCOMPARE(dark.pixel(0, 0), PictureSilver);
        // The lit rim, as wide as the picture is whole times the design.
        for (int x = 0; x < rim; ++x)
            QCOMPARE(lit.pixel(x, middle), PictureBlack);
        QCOMPARE(lit.pixel(rim, middle), PictureYellow);
        QCOMPARE(lit.pixel(middle, rim - 1), PictureBlack);
        QCOMPARE(lit.pixel(middle, rim), PictureYellow);
    }

    void bothPicturesHaveSilverBottomLeftAsTheirTransparentColour() {
        QCOMPARE(DarkPicture().pixel(0, 29), PictureSilver);
        QCOMPARE(LitPicture().pixel(0, 29), PictureSilver);
    }

    void iconMatchesItsDrawing() {
        const QImage icon = MainIconImage().convertToFormat(QImage::Format_ARGB32);
        QCOMPARE(icon.size(), QSize(32, 32));
        for (int y = 0; y < IconSize; ++y)
            for (int x = 0; x < IconSize; ++x) {
                const QRgb got = icon.pixel(x, y);
                const QRgb want = ArtColour(IconArt[y][x]);
                if (qAlpha(want) == 0)
                    QCOMPARE(qAlpha(got), 0);
                else
                    QCOMPARE(got, want);
            }
    }

    void windowsIconIsTheProgramIcon() {
        const QIcon icon = MainIcon();
        QVERIFY(!icon.isNull());
        QCOMPARE(icon.pixmap(32, 32).toImage().convertToFormat(QImage::Format_ARGB32),
                 MainIconImage());
    }

    void iconEnlargedByWholeMultiplesIsPixelForPixel() {
        const QImage icon = MainIconImage();
        const QImage big = EnlargedArt(icon, 3);
        QCOMPARE(big.size(), QSize(96, 96));
        for (int y = 0; y < 96; ++y)
            for (int x = 0; x < 96; ++x)
                QCOMPARE(big.pixel(x, y), icon.pixel(x / 3, y / 3));
    }
};

} // namespace vorlo

QTEST_MAIN(vorlo::PicturesTest)
#include "PicturesTest.moc"
