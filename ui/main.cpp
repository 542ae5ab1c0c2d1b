// Vorlo, the game: one copy per progress file (a second start brings it to
// the front), the main window with its start-up load, then the message box,
// then the event loop until the main window closes. It reads no command line and ends with exit
// code 0, or 1 where no display can be opened.

#include "base/StandardDescriptors.h"
#include "game/Game.h"
#include "model/PuzzleFiles.h"
#include "session/Activation.h"
#include "session/Application.h"
#include "session/Placement.h"
#include "session/SessionBus.h"
#include "session/SingleInstance.h"
#include "session/WindowStates.h"
#include "ui/About.h"
#include "ui/ErrorTexts.h"
#include "ui/Vorlomain.h"

#include <QApplication>
#include <QTranslator>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <functional>
#include <optional>

namespace {

// A folder of the game's files, where it can be found now; where it cannot,
// the game's start-up shows why in its error box.
std::optional<std::string> FolderIfFound(const std::function<std::string()>& folder) {
    try {
        return folder();
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

} // namespace

int main(int, char* argv[]) {
    // Standard error may be a pipe that nobody reads: a warning written there
    // fails, and never ends the game.
    std::signal(SIGPIPE, SIG_IGN);
    // Before anything opens a file or the X connection, which would otherwise
    // take a closed number and get the toolkit's warnings.
    if (!vorlo::OpenClosedStandardDescriptors("vorlo"))
        return 1;
    // Before any application object, which connects to the bus it names.
    if (const vorlo::SettledBus bus = vorlo::SettleSessionBus(); !bus.problem.empty())
        std::fprintf(stderr, "%s\n", bus.problem.c_str());
    vorlo::StartUpSources sources = vorlo::SystemStartUpSources();
    const std::optional<std::string> progressDir = FolderIfFound(sources.progressDir);
    std::optional<vorlo::SingleInstanceLock> lock;
    if (progressDir) {
        lock.emplace(*progressDir + vorlo::ProgressFileName);
        if (lock->State() == vorlo::InstanceLock::HeldElsewhere) {
            // Only the session's bus, no display: the running copy shows itself.
            int coreArgc = 1;
            const QCoreApplication core(coreArgc, argv);
            const std::string problem =
                vorlo::AskRunningCopyToShow(*progressDir + vorlo::ProgressFileName);
            if (!problem.empty())
                std::fprintf(stderr, "%s\n", problem.c_str());
            return 0;
        }
        if (lock->State() == vorlo::InstanceLock::Unavailable)
            std::fprintf(stderr, "%s\n", lock->Problem().c_str());
        // The game plays on the file that the lock is on.
        sources.progressDir = [dir = *progressDir] { return dir; };
    }

    // Only the program name reaches Qt, so not even its own options are read.
    int qtArgc = 1;
    const auto app = vorlo::OpenApplication(qtArgc, argv);
    QGuiApplication::setDesktopFileName(QStringLiteral("org.vorlo.Vorlo"));
    QTranslator errorTexts;
    if (const std::optional<std::string> libraryDir = FolderIfFound(sources.libraryDir))
        vorlo::InstallErrorTexts(errorTexts, QLocale::system(), *libraryDir);

    vorlo::TForm1 Form1(std::move(sources));
    Form1.FormCreate();
    vorlo::CentreInWorkArea(Form1);
    Form1.show();

    vorlo::TAbout_vorlo About_vorlo(&Form1);
    Form1.SetMessageBox(About_vorlo);
    std::optional<vorlo::ActivationService> activation;
    if (lock && lock->State() == vorlo::InstanceLock::Held)
        activation.emplace(Form1, *progressDir + vorlo::ProgressFileName);

    QApplication::exec();
    if (vorlo::OnWayland()) {
        // Qt 6.4's Wayland platform, as it closes its connection, may wait for
        // ever for its event thread, left blocked in a read of the display that
        // nothing finishes; a busy machine makes it likely, and the game would
        // never end, its lock held. The game has written all it keeps; what the
        // toolkit holds goes with the process.
        std::fflush(nullptr);
        std::_Exit(EXIT_SUCCESS);
    }
    return 0;
}
