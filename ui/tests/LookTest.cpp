// The windows' look at the display scale the run is given (QT_SCALE_FACTOR,
// one run per factor) and under a dark desktop theme: every cell keeps its
// whole outline, bevel and disc in whole device pixels and in the standard
// colours, the gaps stay white, and the program icon grows only by whole
// multiples.

#include "GameWindow.h"
#include "ui/KeyboardCursor.h"
#include "ui/Label.h"
#include "ui/SpeedButton.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <cmath>
#include <set>

namespace vorlo {

using test::FirstPuzzle;

namespace {

constexpr QRgb Black = qRgb(0, 0, 0);
constexpr QRgb White = qRgb(255, 255, 255);
constexpr QRgb Silver = qRgb(192, 192, 192);
constexpr QRgb Grey = qRgb(128, 128, 128);
constexpr QRgb Yellow = qRgb(255, 255, 0);

qreal RunScale() {
    return qEnvironmentVariableIsSet("QT_SCALE_FACTOR")
               ? qEnvironmentVariable("QT_SCALE_FACTOR").toDouble()
               : 1.0;
}

// The device pixels that Qt gives a widget at scale s: each corner of its
// logical rectangle in the window, rounded to the nearest pixel edge.
QRect OnDevice(const QWidget* widget, qreal s) {
    const QRect r(widget->mapTo(widget->window(), QPoint(0, 0)), widget->size());
    return QRect(QPoint(qRound(r.left() * s), qRound(r.top() * s)),
                 QPoint(qRound((r.right() + 1) * s) - 1, qRound((r.bottom() + 1) * s) - 1));
}

QPalette DarkPalette() {
    QPalette dark;
    const QColor window(53, 53, 53), base(42, 42, 42), text(230, 230, 230);
    for (auto [role, colour] : {std::pair{QPalette::Window, window},
                                {QPalette::Base, base},
                                {QPalette::Button, window},
                                {QPalette::Light, QColor(80, 80, 80)},
                                {QPalette::Midlight, QColor(66, 66, 66)},
                                {QPalette::Dark, QColor(30, 30, 30)},
                                {QPalette::Mid, QColor(40, 40, 40)},
                                {QPalette::Shadow, QColor(10, 10, 10)},
                                {QPalette::WindowText, text},
                                {QPalette::Text, text},
                                {QPalette::ButtonText, text}})
        dark.setColor(role, colour);
    return dark;
}

double Luminance(QColor c) {
    const auto channel = [](double v) {
        v /= 255.0;
        return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(c.red()) + 0.7152 * channel(c.green()) + 0.0722 * channel(c.blue());
}

double Contrast(QColor a, QColor b) {
    const double la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

} // namespace

class LookTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<test::GameWindow> game_;
    qreal s_ = 1;
    int line_ = 1; // a logical pixel's line, in device pixels

    TForm1& Form() const { return game_->Form(); }

    // Checks cell n's device pixels in shot: outline, bevel, face, disc; a
    // cell marked as the hint has its face and the disc's middle in the
    // hint's colour.
    void CheckCell(const QImage& shot, int n, bool down, bool marked = false,
                   BoardBits board = FirstPuzzle) {
        const QRgb faceColour = marked ? QRgb(TSpeedButton::HintColour) : Silver;
        const QRect r = OnDevice(Form().SpeedButton[n], s_);
        const int l = line_;
        const QString where = QString("cell %1 at %2").arg(n).arg(s_);
        const auto all = [&](int x0, int y0, int x1, int y1, QRgb want, const char* part) {
            for (int y = y0; y <= y1; ++y)
                for (int x = x0; x <= x1; ++x)
                    QVERIFY2(shot.pixel(x, y) == want,
                             qPrintable(QString("%1: %2 at %3,%4 is %5")
                                            .arg(where, part)
                                            .arg(x - r.left())
                                            .arg(y - r.top())
                                            .arg(shot.pixel(x, y), 0, 16)));
        };
        // The whole outline, `l` pixels wide on every side and no wider.
        all(r.left(), r.top(), r.right(), r.top() + l - 1, Black, "top outline");
        all(r.left(), r.bottom() - l + 1, r.right(), r.bottom(), Black, "bottom outline");
        all(r.left(), r.top(), r.left() + l - 1, r.bottom(), Black, "left outline");
        all(r.right() - l + 1, r.top(), r.right(), r.bottom(), Black, "right outline");
        const QRect in = r.adjusted(l, l, -l, -l);
        if (down) {
            all(in.left(), in.top(), in.right(), in.top() + l - 1, Grey, "pushed top");
            all(in.left(), in.top(), in.left() + l - 1, in.bottom(), Grey, "pushed left");
            all(in.right(), in.bottom(), in.right(), in.bottom(), faceColour, "pushed corner");
        } else {
            all(in.left(), in.top(), in.right() - l, in.top() + l - 1, White, "top bevel");
            all(in.left(), in.top(), in.left() + l - 1, in.bottom() - l, White, "left bevel");
            all(in.left(), in.bottom() - l + 1, in.right(), in.bottom(), Grey, "bottom bevel");
            all(in.right() - l + 1, in.top(), in.right(), in.bottom(), Grey, "right bevel");
        }
        // The disc: in the picture's colours only, round, centred, as wide
        // as the picture drawn for this scale.
        // Within the bevel (pushed in: the shadow lines), the face shows the
        // picture, moved by a line when pushed in.
        const QRect face = down ? in.adjusted(l, l, 0, 0) : in.adjusted(l, l, -l, -l);
        const bool lit = CellLit(board, static_cast<CellNumber>(n));
        std::set<QRgb> colours;
        for (int y = face.top(); y <= face.bottom(); ++y)
            for (int x = face.left(); x <= face.right(); ++x)
                colours.insert(shot.pixel(x, y));
        const std::set<QRgb> want =
            lit ? std::set<QRgb>{Black, faceColour, Yellow} : std::set<QRgb>{Black, faceColour};
        QCOMPARE(colours, want);
        all(face.left(), face.top(), face.left(), face.top(), faceColour, "face corner");
        const int size = std::min({qRound(30 * s_), r.width() - 4 * l, r.height() - 4 * l});
        const int shift = down ? l : 0;
        const int middle = r.top() + (r.height() - size) / 2 + shift + size / 2;
        int first = r.right(), last = r.left();
        for (int x = face.left(); x <= face.right(); ++x)
            if (shot.pixel(x, middle) != faceColour) {
                first = std::min(first, x);
                last = std::max(last, x);
            }
        QCOMPARE(first, r.left() + (r.width() - size) / 2 + shift);
        QCOMPARE(last - first + 1, size);
        all(first + size / 2, middle, first + size / 2, middle,
            marked ? faceColour
            : lit  ? Yellow
                   : Black,
            "centre");
        if (!marked)
            return;
        // Plainly there: at least a tenth of the face, at every scale.
        int hinted = 0;
        for (int y = face.top(); y <= face.bottom(); ++y)
            for (int x = face.left(); x <= face.right(); ++x)
                hinted += shot.pixel(x, y) == faceColour;
        QVERIFY2(hinted * 10 >= face.width() * face.height(), qPrintable(where));
    }

    void CheckBoard() {
        const QImage shot = Form().grab().toImage().convertToFormat(QImage::Format_RGB32);
        QCOMPARE(shot.devicePixelRatio(), s_);
        for (int n = 1; n <= CellCount; ++n)
            CheckCell(shot, n, false);
        // Gaps and margins white, their widths as even as the pixels allow.
        std::set<int> gaps;
        for (int n = 1; n <= CellCount; ++n) {
            const QRect r = OnDevice(Form().SpeedButton[n], s_);
            const QRect right = n % 5 ? OnDevice(Form().SpeedButton[n + 1], s_)
                                      : OnDevice(Form().centralWidget(), s_).adjusted(0, 0, 1, 0);
            const int end =
                n % 5 ? right.left() : qRound((Form().SpeedButton[n]->geometry().right() + 3) * s_);
            for (int y = r.top(); y <= r.bottom(); ++y)
                for (int x = r.right() + 1; x < end; ++x)
                    QVERIFY2(shot.pixel(x, y) == White,
                             qPrintable(QString("gap after cell %1").arg(n)));
            if (n % 5)
                gaps.insert(right.left() - r.right() - 1);
            if (n <= 20) {
                const QRect below = OnDevice(Form().SpeedButton[n + 5], s_);
                for (int x = r.left(); x <= r.right(); ++x)
                    for (int y = r.bottom() + 1; y < below.top(); ++y)
                        QVERIFY2(shot.pixel(x, y) == White,
                                 qPrintable(QString("gap below cell %1").arg(n)));
                gaps.insert(below.top() - r.bottom() - 1);
            }
        }
        QVERIFY(*gaps.begin() >= 2 * line_);
        QVERIFY(*gaps.rbegin() - *gaps.begin() <= 1);
    }

private slots:
    void initTestCase() {
        s_ = RunScale();
        line_ = std::max(1, static_cast<int>(std::floor(s_)));
    }

    void init() { game_ = std::make_unique<test::GameWindow>(); }
    void cleanup() {
        game_.reset();
        QApplication::setPalette(QPalette());
    }

    void cellsAreSharpWithWhiteEvenGaps() {
        QVERIFY(game_->StartOn(1));
        QCOMPARE(Form().devicePixelRatio(), s_);
        CheckBoard();
    }

    void pushedInCellIsSharp() {
        QVERIFY(game_->StartOn(1));
        for (int n : {1, 4, 13, 25}) {
            Form().SpeedButton[n]->setDown(true);
            const QImage shot = Form().grab().toImage().convertToFormat(QImage::Format_RGB32);
            Form().SpeedButton[n]->setDown(false);
            CheckCell(shot, n, true);
        }
    }

    // The board is the game's own picture; menus and the box follow the
    // theme but stay legible in it.
    void boardKeepsItsLookUnderADarkTheme() {
        QApplication::setPalette(DarkPalette());
        QVERIFY(game_->StartOn(1));
        CheckBoard();
        for (TLabel* label : {Form().Label1, Form().Label2}) {
            QCOMPARE(label->palette().color(label->foregroundRole()), QColor(Qt::black));
            QCOMPARE(label->palette().color(label->backgroundRole()), QColor(Qt::white));
        }
        test::WhenModalOpens([this](QWidget*) {
            TAbout_vorlo& box = game_->Box();
            const QColor background = box.palette().color(box.backgroundRole());
            const QImage shot = box.grab().toImage();
            QCOMPARE(shot.pixelColor(qRound(200 * s_), qRound(2 * s_)), background);
            for (QLabel* label : {box.Title, box.author, box.Comment}) {
                const QColor text = label->palette().color(label->foregroundRole());
                QVERIFY2(Contrast(text, background) >= 7, qPrintable(label->text()));
            }
            box.OKButton->click();
        });
        Form().About1->trigger();
    }

    // Around its cell, in the gap, on every side; the cells look as ever.
    void keyboardCursorIsARingAroundItsCell() {
        QVERIFY(game_->StartOn(1));
        for (int key : {Qt::Key_Right, Qt::Key_Up, Qt::Key_Right}) // shown on 13, then to 9
            QTest::keyClick(&Form(), static_cast<Qt::Key>(key));
        const QImage shot = Form().grab().toImage().convertToFormat(QImage::Format_RGB32);
        const QRect cell = OnDevice(Form().SpeedButton[9], s_);
        const QRect ring = OnDevice(Form().Cursor, s_);
        QVERIFY(ring.contains(cell));
        QVERIFY(cell.left() - ring.left() >= 2 && ring.right() - cell.right() >= 2);
        QVERIFY(cell.top() - ring.top() >= 2 && ring.bottom() - cell.bottom() >= 2);
        for (int y = ring.top(); y <= ring.bottom(); ++y)
            for (int x = ring.left(); x <= ring.right(); ++x)
                if (!cell.contains(x, y))
                    QVERIFY2(shot.pixel(x, y) == KeyboardCursor::Colour,
                             qPrintable(QString("%1,%2").arg(x - cell.left()).arg(y - cell.top())));
        for (int n : {4, 8, 9, 10, 14})
            CheckCell(shot, n, false);
    }

    // The hint's mark on a lit and on a dark cell, alone and with the
    // keyboard cursor's ring around it; the other cells look as ever.
    void hintMarkIsPlainAndApartFromTheCursor() {
        QVERIFY(game_->StartOn(1));
        QTest::keyClick(Form().windowHandle(), Qt::Key_H, Qt::ControlModifier);
        QVERIFY(Form().SpeedButton[7]->HasHintMark());
        QImage shot = Form().grab().toImage().convertToFormat(QImage::Format_RGB32);
        for (int n = 1; n <= CellCount; ++n)
            CheckCell(shot, n, false, n == 7);
        // Pressing 8 leaves 7 dark and the shortest solution 7, 8.
        game_->ClickCell(8);
        QTest::keyClick(Form().windowHandle(), Qt::Key_H, Qt::ControlModifier);
        // The click left the cursor on 8: shown there, then to 7.
        for (int i = 0; i < 2; ++i)
            QTest::keyClick(&Form(), Qt::Key_Left);
        QCOMPARE(Form().Cursor->Cell(), 7);
        const BoardBits board = FirstPuzzle ^ PressMask(8);
        shot = Form().grab().toImage().convertToFormat(QImage::Format_RGB32);
        CheckCell(shot, 7, false, true, board);
        CheckCell(shot, 8, false, false, board);
        const QRect cell = OnDevice(Form().SpeedButton[7], s_);
        const QRect ring = OnDevice(Form().Cursor, s_);
        for (int y = ring.top(); y <= ring.bottom(); ++y)
            for (int x = ring.left(); x <= ring.right(); ++x)
                if (!cell.contains(x, y))
                    QVERIFY(shot.pixel(x, y) == KeyboardCursor::Colour);
    }

    // The note beneath a win in the fewest presses fits the box, above Ok.
    void winNoteFitsTheBox() {
        QVERIFY(game_->StartOn(1));
        test::WhenModalOpens([this](QWidget*) {
            TAbout_vorlo& box = game_->Box();
            const QRect note = box.Note->geometry();
            QVERIFY(box.Note->isVisible());
            QVERIFY(!box.Note->text().isEmpty());
            QVERIFY(box.rect().contains(note));
            QVERIFY(note.width() >= box.Note->sizeHint().width());
            QVERIFY(note.top() >= box.Comment->geometry().bottom());
            QVERIFY(note.bottom() < box.OKButton->geometry().top());
            QVERIFY(box.rect().contains(box.OKButton->geometry()));
            box.OKButton->click();
        });
        game_->ClickCell(7);
        QCOMPARE(Form().Label1->text(), "No.0002");
    }

    void programIconGrowsByWholeMultiples() {
        QVERIFY(game_->StartOn(1));
        test::WhenModalOpens([this](QWidget*) {
            TAbout_vorlo& box = game_->Box();
            const QImage shot = box.grab().toImage().convertToFormat(QImage::Format_ARGB32);
            const QRect area = OnDevice(box.ProgramIcon, s_);
            const int factor = std::max(1, std::min(area.width(), area.height()) / IconSize);
            const QImage art = EnlargedArt(MainIconImage(), factor);
            const QPoint at = area.topLeft() + QPoint((area.width() - art.width()) / 2,
                                                      (area.height() - art.height()) / 2);
            const QRgb background = box.palette().color(box.backgroundRole()).rgb();
            for (int y = area.top(); y <= area.bottom(); ++y)
                for (int x = area.left(); x <= area.right(); ++x) {
                    const QPoint p = QPoint(x, y) - at;
                    const bool inArt = art.rect().contains(p);
                    const QRgb want = inArt && qAlpha(art.pixel(p)) ? art.pixel(p) : background;
                    QVERIFY2(shot.pixel(x, y) == want, qPrintable(QString("%1,%2").arg(x).arg(y)));
                }
            box.OKButton->click();
        });
        Form().About1->trigger();
    }

    void windowIconIsNeverSmoothed() {
        for (int size : {16, 32, 48, 64}) {
            const QImage icon = MainIcon()
                                    .pixmap(QSize(size, size), s_)
                                    .toImage()
                                    .convertToFormat(QImage::Format_ARGB32);
            const int device = qRound(size * s_);
            QCOMPARE(icon.size(), QSize(device, device));
            if (device < IconSize)
                continue;
            const int factor = device / IconSize;
            const QImage art = EnlargedArt(MainIconImage(), factor);
            const int offset = (device - art.width()) / 2;
            for (int y = 0; y < device; ++y)
                for (int x = 0; x < device; ++x) {
                    const QPoint p(x - offset, y - offset);
                    const QRgb want = art.rect().contains(p) ? art.pixel(p) : 0;
                    QVERIFY(qAlpha(want) ? icon.pixel(x, y) == want
                                         : qAlpha(icon.pixel(x, y)) == 0);
                }
        }
    }
};

} // namespace vorlo

QTEST_MAIN(vorlo::LookTest)
#include "LookTest.moc"
