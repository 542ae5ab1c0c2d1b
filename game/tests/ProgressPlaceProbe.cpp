// Finds the progress file's folder as the game does at its start, for the
// tests that run it as another user or kill it at its system calls:
//   ProgressPlaceProbe PROGRAM_DIR LIBRARY_DIR [PLAYER_DIR]
// Without PLAYER_DIR the player's folder is the one the environment and the
// user database give. Prints the folder found, or "error CODE PATH" for an
// I/O error, and exits 0.

#include "game/DataPlaces.h"
#include "model/InOutError.h"

#include <cstdlib>
#include <string>
#include <unistd.h>

int main(int argc, char* argv[]) {
    if (argc != 3 && argc != 4)
        return EXIT_FAILURE;
    std::string text;
    try {
        text = argc == 4 ? vorlo::ProgressDirectory(argv[1], argv[2], argv[3])
                         : vorlo::PlayerProgressDirectory(argv[1], argv[2]);
    } catch (const vorlo::EInOutError& error) {
        text = "error " + std::to_string(error.ErrorCode()) + ' ' + error.Path();
    }
    text += '\n';
    return ::write(STDOUT_FILENO, text.data(), text.size()) == static_cast<ssize_t>(text.size())
               ? EXIT_SUCCESS
               : EXIT_FAILURE;
}
