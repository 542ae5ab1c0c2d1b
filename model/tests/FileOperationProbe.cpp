// Runs one file operation as the game does, for the tests that kill or fault
// the process at its system calls:
//   FileOperationProbe DATA_DIR OPERATION NUMBER
// OPERATION is ReadPuzzle, SaveNumberAndReadBest, WriteBestSteps (a record of
// 9 steps), ReadCurrentNumber or WriteWinsFile (the states read, puzzle
// NUMBER made perfect), NUMBER the puzzle number it takes. Prints the code of
// the I/O error, 0 when none, and exits 0.

#include "model/InOutError.h"
#include "model/PuzzleFiles.h"
#include "model/WinsFile.h"

#include <cstdlib>
#include <string>
#include <unistd.h>

namespace {

void MakePerfect(const std::string& dataDir, std::int16_t k) {
    vorlo::PuzzleStates states = vorlo::ReadWinsFile(dataDir).states;
    states.at(k) = vorlo::PuzzleState::Perfect;
    vorlo::WriteWinsFile(dataDir, states);
}

bool Run(const std::string& dataDir, const std::string& operation, std::int16_t k) {
    if (operation == "ReadPuzzle")
        vorlo::ReadPuzzle(dataDir, k);
    else if (operation == "SaveNumberAndReadBest")
        vorlo::SaveNumberAndReadBest(dataDir, k);
    else if (operation == "WriteBestSteps")
        vorlo::WriteBestSteps(dataDir, k, 9);
    else if (operation == "ReadCurrentNumber")
        vorlo::ReadCurrentNumber(dataDir, k);
    else if (operation == "WriteWinsFile")
        MakePerfect(dataDir, k);
    else
        return false;
    return true;
}

} // namespace

int main(int argc, char* argv[]) {
    if (argc != 4)
        return EXIT_FAILURE;
    int code = 0;
    try {
        if (!Run(argv[1], argv[2], static_cast<std::int16_t>(std::atoi(argv[3]))))
            return EXIT_FAILURE;
    } catch (const vorlo::EInOutError& error) {
        code = error.ErrorCode();
    }
    const std::string text = std::to_string(code) + '\n';
    return ::write(STDOUT_FILENO, text.data(), text.size()) == static_cast<ssize_t>(text.size())
               ? EXIT_SUCCESS
               : EXIT_FAILURE;
}
