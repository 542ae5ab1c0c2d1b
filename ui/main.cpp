// Vorlo, the game: one copy per progress file, the main window with its
// start-up load, then the message box, then the event loop until the main
// window closes. It reads no command line and ends with exit code 0, or 1
// where no display can be opened.

#include "game/Game.h"
#include "model/PuzzleFiles.h"
#include "ui/About.h"
#include "ui/Application.h"
#include "ui/Screen.h"
#include "ui/SingleInstance.h"
#include "ui/Vorlomain.h"

#include <QApplication>
#include <cstdio>
#include <exception>
#include <optional>

namespace {

// The folder of the player's progress file, where it can be found now;
// where it cannot, the game's start-up shows why in its error box.
std::optional<std::string> FoundProgressDir(const vorlo::StartUpSources& sources) {
    try {
        return sources.progressDir();
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

} // namespace

int main(int, char* argv[]) {
    vorlo::StartUpSources sources = vorlo::SystemStartUpSources();
    const std::optional<std::string> progressDir = FoundProgressDir(sources);
    std::optional<vorlo::SingleInstanceLock> lock;
    if (progressDir) {
        lock.emplace(*progressDir + vorlo::ProgressFileName);
        if (lock->State() == vorlo::InstanceLock::HeldElsewhere)
            return 0;
        if (lock->State() == vorlo::InstanceLock::Unavailable)
            std::fprintf(stderr, "%s\n", lock->Problem().c_str());
        // The game plays on the file that the lock is on.
        sources.progressDir = [dir = *progressDir] { return dir; };
    }

    // Only the program name reaches Qt, so not even its own options are read.
    int qtArgc = 1;
    const auto app = vorlo::OpenApplication(qtArgc, argv);

    vorlo::TForm1 Form1(std::move(sources));
    Form1.FormCreate();
    vorlo::CentreOnScreen(Form1);
    Form1.show();

    vorlo::TAbout_vorlo About_vorlo(&Form1);
    Form1.SetMessageBox(About_vorlo);

    QApplication::exec();
    return 0;
}
