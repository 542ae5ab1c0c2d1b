#include "ui/Pictures.h"

#include <array>

namespace vorlo {

namespace {

// A rim pixel has an orthogonal neighbour outside the disc or the picture.
bool OnRim(int x, int y) {
    return InDisc(x, y) &&
           (!InDisc(x - 1, y) || !InDisc(x + 1, y) || !InDisc(x, y - 1) || !InDisc(x, y + 1));
}

template <typename ColourOf>
QImage DrawPicture(ColourOf colourOf) {
    QImage picture(PictureSize, PictureSize, QImage::Format_RGB32);
    for (int y = 0; y < PictureSize; ++y)
        for (int x = 0; x < PictureSize; ++x)
            picture.setPixel(x, y, colourOf(x, y));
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

} // namespace

QImage DarkPicture() {
    return DrawPicture([](int x, int y) { return InDisc(x, y) ? PictureBlack : PictureSilver; });
}

QImage LitPicture() {
    return DrawPicture([](int x, int y) {
        if (!InDisc(x, y))
            return PictureSilver;
        return OnRim(x, y) ? PictureBlack : PictureYellow;
    });
}

QImage MainIconImage() {
    QImage icon(IconSize, IconSize, QImage::Format_ARGB32);
    icon.fill(Qt::transparent);
    DrawIconBoard(icon);
    DrawIconEdge(icon);
    return icon;
}

QIcon MainIcon() {
    return QIcon(QPixmap::fromImage(MainIconImage()));
}

} // namespace vorlo
