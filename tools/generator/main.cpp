// vorlomake: builds the puzzle library vorlo.dat and a fresh progress file
// vorlo.usr in the current directory, reporting every puzzle on standard
// output. Takes no arguments.

#include "tools/generator/Generator.h"
#include "tools/generator/PuzzleSetWriter.h"
#include "tools/generator/RandomSource.h"
#include "tools/generator/Report.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <system_error>

int main() {
    try {
        vorlo::FileReport report(stdout, "standard output");
        report.Write(vorlo::Banner);
        const vorlo::PuzzleSet set = vorlo::GeneratePuzzleSet(
            vorlo::SeedFromTimePoint(std::chrono::system_clock::now()), report);
        // A report that did not reach the console is a failed run too, and
        // must leave the old pair alone.
        report.Finish();
        vorlo::WritePuzzleSet(set, ".");
    } catch (const std::system_error& error) {
        std::fprintf(stderr, "vorlomake: %s\n", error.what());
        return EXIT_FAILURE;
    }
    return EXIT_SUCCESS;
}
