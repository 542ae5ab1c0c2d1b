// vorlomake: builds the puzzle library vorlo.dat and a fresh progress file
// vorlo.usr in the current directory, reporting every puzzle on standard
// output. Takes no arguments: given any, it says so in one usage line and
// does nothing else, so that "vorlomake --help" in a game's folder never
// replaces the pair there.
//
// The pair is the product; the console only watches. Whatever happens to
// standard output (closed, full, a pipe whose reader has gone), the pair is
// written all the same, the failure is said once on standard error after it,
// and the exit status speaks of the files alone:
//   0  the new pair is in place and on the disk;
//   1  the run failed before the new pair was in: the old pair is as it was
//      (or, where the line says so, the old library has a fresh progress file);
//   2  the new pair is in place, but the directory could not be synced, so
//      whether it is on the disk yet is not confirmed; or, with nothing
//      written, the command line held an argument.

#include "base/StandardDescriptors.h"
#include "tools/generator/Generator.h"
#include "tools/generator/PuzzleSetWriter.h"
#include "tools/generator/RandomSource.h"
#include "tools/generator/Report.h"

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <unistd.h>

namespace {

constexpr int PairNotConfirmedStatus = 2;
constexpr int UsageStatus = 2;

} // namespace

int main(int argc, char*[]) {
    // Nothing may land in the data files that would take the free numbers.
    const bool outputClosed = !vorlo::IsOpenDescriptor(STDOUT_FILENO);
    if (!vorlo::OpenClosedStandardDescriptors("vorlomake"))
        return EXIT_FAILURE;
    if (argc > 1) {
        std::fputs("usage: vorlomake (no arguments; builds vorlo.dat and vorlo.usr in the current "
                   "directory)\n",
                   stderr);
        return UsageStatus;
    }
    // A write to a pipe whose reader has gone fails with EPIPE instead.
    std::signal(SIGPIPE, SIG_IGN);

    vorlo::ConsoleReport report(stdout, outputClosed ? EBADF : 0);
    report.Write(vorlo::Banner);
    const vorlo::PuzzleSet set =
        vorlo::GeneratePuzzleSet(vorlo::TimeOfDaySeed(std::chrono::system_clock::now()), report);
    const int outputError = report.Finish();

    int status = EXIT_SUCCESS;
    try {
        vorlo::WritePuzzleSet(set, ".");
    } catch (const vorlo::PairNotConfirmed& error) {
        std::fprintf(stderr, "vorlomake: %s\n", error.what());
        status = PairNotConfirmedStatus;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "vorlomake: %s\n", error.what());
        status = EXIT_FAILURE;
    }
    if (outputError != 0)
        std::fprintf(stderr, "vorlomake: cannot write standard output: %s\n",
                     std::strerror(outputError));
    return status;
}
