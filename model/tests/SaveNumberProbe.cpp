// Saves a puzzle number the way a numbered load does, for the tests that kill
// or fault the process at its system calls: SaveNumberProbe DATA_DIR NUMBER.
// Prints the code of the I/O error, 0 when none, and exits 0.

#include "model/InOutError.h"
#include "model/PuzzleFiles.h"

#include <cstdlib>
#include <string>
#include <unistd.h>

int main(int argc, char* argv[]) {
    if (argc != 3)
        return EXIT_FAILURE;
    int code = 0;
    try {
        vorlo::SaveNumberAndReadBest(argv[1], static_cast<std::int16_t>(std::atoi(argv[2])));
    } catch (const vorlo::EInOutError& error) {
        code = error.ErrorCode();
    }
    const std::string text = std::to_string(code) + '\n';
    return ::write(STDOUT_FILENO, text.data(), text.size()) == static_cast<ssize_t>(text.size())
               ? EXIT_SUCCESS
               : EXIT_FAILURE;
}
