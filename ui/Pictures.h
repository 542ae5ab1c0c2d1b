#pragma once

// The pictures of the game, drawn in code from their pixel rules: the dark
// and the lit disc of the cell buttons, and the program icon, which shows the
// board in small.

#include <QIcon>
#include <QImage>

namespace vorlo {

inline constexpr int PictureSize = 30;
inline constexpr int IconSize = 32;

// The three colours of the disc pictures.
inline constexpr QRgb PictureBlack = 0xff000000;
inline constexpr QRgb PictureSilver = 0xffc0c0c0;
inline constexpr QRgb PictureYellow = 0xffffff00;

// Whether pixel (x, y) of a disc picture lies in the disc: its centre lies
// within 15 pixels of the picture's centre.
constexpr bool InDisc(int x, int y) {
    const int dx = 2 * x - (PictureSize - 1);
    const int dy = 2 * y - (PictureSize - 1);
    return x >= 0 && x < PictureSize && y >= 0 && y < PictureSize && dx * dx + dy * dy <= 900;
}

// A black disc on silver.
QImage DarkPicture();
// A yellow disc with a black rim on silver.
QImage LitPicture();
// MAINICON: 32 x 32 with transparent pixels.
QImage MainIconImage();
QIcon MainIcon();

} // namespace vorlo
