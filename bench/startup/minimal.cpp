// The baselines of the start-up benchmark, one window of the game's size,
// white like the game's client area: startup_minimal shows one line of text,
// as every real program does, startup_blank shows nothing at all.

#include <QApplication>
#include <QLabel>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
#ifdef VORLO_BLANK_WINDOW
    QWidget window;
#else
    QLabel window(QStringLiteral("Hello, world"));
    window.setAlignment(Qt::AlignLeft | Qt::AlignTop);
#endif
    window.setWindowTitle(QStringLiteral("Startup Minimal"));
    window.setFixedSize(186, 229);
    QPalette palette = window.palette();
    palette.setColor(QPalette::Window, Qt::white);
    window.setPalette(palette);
    window.setAutoFillBackground(true);
    window.show();
    return QApplication::exec();
}
