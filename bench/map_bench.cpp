// Opening the map of all puzzles from the game's File menu, on the shipped
// library and a fresh progress file, to its first painted tiles: the first
// opening, which makes the window, and every later one. Target: under 50 ms
// at scale 2. Run it by hand on the display to measure, for instance under
// Xvfb: QT_SCALE_FACTOR=2 xvfb-run -s '-screen 0 1024x768x24' build/bench/map_bench;
// without a display it draws off screen.

#include "ui/About.h"
#include "ui/MapWindow.h"
#include "ui/PuzzleGrid.h"
#include "ui/Vorlomain.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QWindow>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

// Set once a grid of the map has painted.
class PaintWatch : public QObject {
public:
    bool painted = false;

protected:
    bool eventFilter(QObject* object, QEvent* event) override {
        if (event->type() == QEvent::Paint && qobject_cast<vorlo::PuzzleGrid*>(object->parent()))
            painted = true;
        return false;
    }
};

PaintWatch* watch = nullptr;

template <typename Done>
void ProcessUntil(Done done) {
    while (!done())
        QApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
}

// The game as it starts, on the shipped pair.
class ShownGame {
public:
    explicit ShownGame(const QString& dir)
        : form_(vorlo::StartUpSources{[d = dir.toStdString()] { return d; },
                                      [d = dir.toStdString()] { return d; },
                                      [] { return std::uint32_t{1}; }}),
          box_(&form_) {
        form_.SetMessageBox(box_);
        form_.FormCreate();
        form_.show();
        ProcessUntil([this] { return form_.windowHandle()->isExposed(); });
    }

    // From the menu to the first painted tiles.
    void OpenMap() {
        watch->painted = false;
        form_.AllPuzzles1->trigger();
        ProcessUntil([] { return watch->painted; });
    }
    void CloseMap() {
        form_.Map->close();
        ProcessUntil([this] { return !form_.Map->isVisible(); });
    }

private:
    vorlo::TForm1 form_;
    vorlo::TAbout_vorlo box_;
};

QString ShippedPair(const QTemporaryDir& dir) {
    for (const char* name : {"vorlo.dat", "vorlo.usr"})
        if (!QFile::copy(QStringLiteral(VORLO_DATA_DIR "/") + name, dir.filePath(name)))
            qFatal("cannot copy %s from %s", name, VORLO_DATA_DIR);
    return dir.path() + QDir::separator();
}

void BM_OpenFirst(benchmark::State& state, QString dir) {
    for (auto _ : state) {
        state.PauseTiming();
        auto game = std::make_unique<ShownGame>(dir);
        state.ResumeTiming();
        game->OpenMap();
        state.PauseTiming();
        game.reset();
        state.ResumeTiming();
    }
}

void BM_OpenAgain(benchmark::State& state, QString dir) {
    ShownGame game(dir);
    game.OpenMap();
    for (auto _ : state) {
        state.PauseTiming();
        game.CloseMap();
        state.ResumeTiming();
        game.OpenMap();
    }
}

} // namespace

int main(int argc, char** argv) {
    // Off screen, every raise of the window is reported.
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    PaintWatch paints;
    watch = &paints;
    app.installEventFilter(&paints);
    QTemporaryDir dir;
    const QString pair = ShippedPair(dir);
    benchmark::RegisterBenchmark("map/open first", BM_OpenFirst, pair)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("map/open again", BM_OpenAgain, pair)
        ->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
