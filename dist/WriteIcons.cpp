// Writes the program icon for the desktop's icon theme, all from its one
// 32 x 32 picture: PNG files at the sizes panels and menus ask for, each
// pixel of the picture a block of whole pixels so that the small board stays
// sharp (at 48 px the blocks are 1 and 2 pixels wide in turn), and a scalable
// SVG that draws every pixel as a square with crisp edges.
//
// Usage: vorlo_write_icons OUTPUT_DIR NAME
// writes OUTPUT_DIR/<size>x<size>/apps/NAME.png for each size and
// OUTPUT_DIR/scalable/apps/NAME.svg.

#include "ui/Pictures.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTextStream>
#include <cstdio>

namespace {

constexpr int IconSizes[] = {32, 48, 64, 128, 256};

// The picture at size x size, each pixel taken from the picture's pixel it
// falls on: no pixel is blended with its neighbours.
QImage PixelArtAt(const QImage& art, int size) {
    QImage image(size, size, QImage::Format_ARGB32);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            image.setPixel(x, y, art.pixel(x * art.width() / size, y * art.height() / size));
    return image;
}

// The picture as SVG: one rectangle for each run of pixels of one colour in
// a row, transparent pixels left out.
QByteArray PixelArtSvg(const QImage& art) {
    QByteArray svg;
    QTextStream out(&svg);
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        << QStringLiteral("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%1\" height=\"%2\" "
                          "viewBox=\"0 0 %1 %2\" shape-rendering=\"crispEdges\">\n")
               .arg(art.width())
               .arg(art.height());
    for (int y = 0; y < art.height(); ++y) {
        for (int x = 0; x < art.width();) {
            const QRgb colour = art.pixel(x, y);
            int end = x + 1;
            while (end < art.width() && art.pixel(end, y) == colour)
                ++end;
            if (qAlpha(colour) != 0) {
                out << QStringLiteral("<rect x=\"%1\" y=\"%2\" width=\"%3\" height=\"1\" "
                                      "fill=\"#%4\"")
                           .arg(x)
                           .arg(y)
                           .arg(end - x)
                           .arg(colour & 0xffffff, 6, 16, QLatin1Char('0'));
                if (qAlpha(colour) != 255)
                    out << QStringLiteral(" fill-opacity=\"%1\"").arg(qAlpha(colour) / 255.0);
                out << "/>\n";
            }
            x = end;
        }
    }
    out << "</svg>\n";
    out.flush();
    return svg;
}

bool WriteFile(const QString& file, const QByteArray& bytes) {
    QFile out(file);
    return out.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
           out.write(bytes) == bytes.size() && out.flush();
}

bool Written(bool done, const QString& file) {
    if (!done)
        std::fprintf(stderr, "vorlo_write_icons: cannot write %s\n", qPrintable(file));
    return done;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s OUTPUT_DIR NAME\n", argv[0]);
        return 2;
    }
    const QString root = QString::fromLocal8Bit(argv[1]);
    const QString name = QString::fromLocal8Bit(argv[2]);
    const QImage icon = vorlo::MainIconImage();
    for (int size : IconSizes) {
        const QString dir = QStringLiteral("%1/%2x%2/apps").arg(root).arg(size);
        const QString file = dir + QLatin1Char('/') + name + QStringLiteral(".png");
        if (!Written(QDir().mkpath(dir) && PixelArtAt(icon, size).save(file, "PNG"), file))
            return 1;
    }
    const QString dir = root + QStringLiteral("/scalable/apps");
    const QString file = dir + QLatin1Char('/') + name + QStringLiteral(".svg");
    if (!Written(QDir().mkpath(dir) && WriteFile(file, PixelArtSvg(icon)), file))
        return 1;
    return 0;
}
