#include "ui/Pictures.h"

#include "ui/DevicePixels.h"

#include <QIconEngine>
#include <QPainter>
#include <algorithm>
#include <array>

namespace vorlo {

namespace {

// A rim pixel has an orthogonal neighbour rim pixels away outside the disc
// or the picture; the disc being convex, so is every pixel between.
bool OnRim(int x, int y, int size, int rim) {
    return InDisc(x, y, size) && (!InDisc(x - rim, y, size) || !InDisc(x + rim, y, size) ||
                                  !InDisc(x, y - rim, size) || !InDisc(x, y + rim, size));
}

template <typename ColourOf>
QImage DrawPicture(int size, ColourOf colourOf) {
    QImage picture(size, size, QImage::Format_RGB32);
    for (int y = 0; y < size; ++y) {
        auto* line = reinterpret_cast<QRgb*>(picture.scanLine(y));
        for (int x = 0; x < size; ++x)
            line[x] = colourOf(x, y);
    }
    return picture;
}

constexpr QRgb IconBlack = 0xff000000;
constexpr QRgb IconWhite = 0xffffffff;
constexpr QRgb IconYellow = 0xffffff00;
constexpr QRgb IconNavy = 0xff000080;

// The icon's 25 cells row by row, Y yellow and N navy.
constexpr std::array<const char*, 5> IconCells = {"YYYYN", "YNNNY", "YNNNY", "YNNNY", "YYYYN"};

void Fill(QImage& image, int left, int top, int right, int bottom, QRgb colour) {
    for (int y = top; y <= bottom; ++y)
        for (int x = left; x <= right; ++x)
            image.setPixel(x, y, colour);
}

// The board: a black frame, white grid lines and the 4 x 4 cells.
void DrawIconBoard(QImage& icon) {
    Fill(icon, 1, 1, 28, 28, IconBlack);
    Fill(icon, 2, 2, 27, 27, IconWhite);
    for (int row = 0; row < 5; ++row)
        for (int column = 0; column < 5; ++column) {
            const int left = 3 + 5 * column;
            const int top = 3 + 5 * row;
            const QRgb colour = IconCells[row][column] == 'Y' ? IconYellow : IconNavy;
            Fill(icon, left, top, left + 3, top + 3, colour);
        }
}

// The edge that gives the board depth to the right and below.
void DrawIconEdge(QImage& icon) {
    Fill(icon, 29, 4, 29, 28, IconWhite);
    Fill(icon, 4, 29, 28, 29, IconWhite);
    Fill(icon, 30, 3, 30, 30, IconBlack);
    Fill(icon, 3, 30, 30, 30, IconBlack);
    for (const auto& [x, y] : {std::pair{29, 2}, {29, 3}, {2, 29}, {3, 29}, {29, 29}})
        icon.setPixel(x, y, IconBlack);
}

// Hands out MAINICON at the size asked for, never smoothed where it grows.
class PixelArtEngine : public QIconEngine {
public:
    explicit PixelArtEngine(QImage art) : art_(std::move(art)) {}

    QPixmap pixmap(const QSize& size, QIcon::Mode, QIcon::State) override {
        return QPixmap::fromImage(At(size));
    }

    QPixmap scaledPixmap(const QSize& size, QIcon::Mode, QIcon::State, qreal) override {
        return QPixmap::fromImage(At(size));
    }

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode, QIcon::State) override {
        const QRect area = DeviceRect(*painter, rect);
        painter->save();
        UseDevicePixels(*painter);
        painter->drawImage(area.topLeft(), At(area.size()));
        painter->restore();
    }

    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override {
        return {{IconSize, IconSize}, {2 * IconSize, 2 * IconSize}, {4 * IconSize, 4 * IconSize}};
    }

    QIconEngine* clone() const override { return new PixelArtEngine(art_); }

private:
    QImage At(const QSize& size) const {
        const int fits = std::min(size.width() / art_.width(), size.height() / art_.height());
        if (fits < 1)
            return art_.scaled(size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        const QImage art = EnlargedArt(art_, fits);
        QImage canvas(size, QImage::Format_ARGB32_Premultiplied);
        canvas.fill(Qt::transparent);
        QPainter(&canvas).drawImage((size.width() - art.width()) / 2,
                                    (size.height() - art.height()) / 2, art);
        return canvas;
    }

    QImage art_;
};

} // namespace

QImage DarkPicture(int size) {
    return DrawPicture(
        size, [size](int x, int y) { return InDisc(x, y, size) ? PictureBlack : PictureSilver; });
}

QImage LitPicture(int size) {
    const int rim = std::max(1, size / PictureSize);
    return DrawPicture(size, [size, rim](int x, int y) {
        if (!InDisc(x, y, size))
            return PictureSilver;
        return OnRim(x, y, size, rim) ? PictureBlack : PictureYellow;
    });
}

QImage MainIconImage() {
    QImage icon(IconSize, IconSize, QImage::Format_ARGB32);
    icon.fill(Qt::transparent);
    DrawIconBoard(icon);
    DrawIconEdge(icon);
    return icon;
}

QImage EnlargedArt(const QImage& art, int factor) {
    return art.scaled(art.size() * factor, Qt::IgnoreAspectRatio, Qt::FastTransformation);
}

QIcon MainIcon() {
    return QIcon(new PixelArtEngine(MainIconImage()));
}

} // namespace vorlo
