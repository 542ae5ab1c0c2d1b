#pragma once

// The pictures of the game, drawn in code from their pixel rules: the dark
// and the lit disc of the cell buttons, and the program icon, which shows the
// board in small. The discs are drawn afresh at the size a display needs;
// the icon, whose pixel art has lines one pixel wide, is only ever enlarged
// by whole multiples, pixel for pixel.

#include <QIcon>
#include <QImage>

namespace vorlo {

inline constexpr int PictureSize = 30;
inline constexpr int IconSize = 32;

// The three colours of the disc pictures.
inline constexpr QRgb PictureBlack = 0xff000000;
inline constexpr QRgb PictureSilver = 0xffc0c0c0;
inline constexpr QRgb PictureYellow = 0xffffff00;

// Whether pixel (x, y) of a disc picture size pixels wide lies in the disc:
// its centre lies within size / 2 of the picture's centre. At the design size
// of 30, within 15 pixels.
constexpr bool InDisc(int x, int y, int size = PictureSize) {
    const int dx = 2 * x + 1 - size;
    const int dy = 2 * y + 1 - size;
    return x >= 0 && x < size && y >= 0 && y < size && dx * dx + dy * dy <= size * size;
}

// A black disc on silver, size x size pixels.
QImage DarkPicture(int size = PictureSize);
// A yellow disc with a black rim on silver. The rim is one pixel wide at the
// design size and as many pixels as the picture is whole times larger.
QImage LitPicture(int size = PictureSize);

// A picture drawn from its pixel rule at any size in device pixels, so that
// it stays sharp at every display scale: at its design size it is the stored
// picture, larger it is the same rule drawn finer, never a resampled copy.
struct ScalablePicture {
    QImage (*draw)(int size) = nullptr;
    int designSize = 0;

    bool isNull() const { return draw == nullptr; }
    bool operator==(const ScalablePicture&) const = default;
};

inline constexpr ScalablePicture DarkDisc{DarkPicture, PictureSize};
inline constexpr ScalablePicture LitDisc{LitPicture, PictureSize};

// MAINICON: 32 x 32 with transparent pixels.
QImage MainIconImage();
// art with every pixel made a factor x factor square.
QImage EnlargedArt(const QImage& art, int factor);
// The program icon at any size: MAINICON enlarged by the largest whole
// multiple that fits, centred; smaller than 32 x 32, reduced.
QIcon MainIcon();

} // namespace vorlo
