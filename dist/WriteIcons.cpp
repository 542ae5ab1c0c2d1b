// Writes the program icon as PNG files for the desktop's icon theme: the
// 32 x 32 picture itself and copies enlarged by whole multiples, pixel for
// pixel, so that the small board stays sharp.
//
// Usage: vorlo_write_icons OUTPUT_DIR NAME
// writes OUTPUT_DIR/<size>x<size>/apps/NAME.png for each size.

#include "ui/Pictures.h"

#include <QDir>
#include <QImage>
#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s OUTPUT_DIR NAME\n", argv[0]);
        return 2;
    }
    const QString root = QString::fromLocal8Bit(argv[1]);
    const QString name = QString::fromLocal8Bit(argv[2]);
    const QImage icon = vorlo::MainIconImage();
    for (int factor : {1, 2, 4, 8}) {
        const int size = vorlo::IconSize * factor;
        const QString dir = QStringLiteral("%1/%2x%2/apps").arg(root).arg(size);
        const QString file = dir + QLatin1Char('/') + name + QStringLiteral(".png");
        const QImage scaled =
            icon.scaled(size, size, Qt::IgnoreAspectRatio, Qt::FastTransformation);
        if (!QDir().mkpath(dir) || !scaled.save(file, "PNG")) {
            std::fprintf(stderr, "vorlo_write_icons: cannot write %s\n", qPrintable(file));
            return 1;
        }
    }
    return 0;
}
