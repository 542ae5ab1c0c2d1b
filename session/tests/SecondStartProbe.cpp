// A second start, as far as the session's bus goes:
//   SecondStartProbe PROGRESS_FILE
// settles the bus as the game does, then asks the copy that plays on the
// file to show itself. Prints the lines the game would write on standard
// error, or "answered" where the copy answered, and exits 0.

#include "session/Activation.h"
#include "session/SessionBus.h"

#include <QCoreApplication>
#include <cstdio>

int main(int argc, char* argv[]) {
    if (argc != 2)
        return 1;
    const vorlo::SettledBus bus = vorlo::SettleSessionBus();
    if (!bus.problem.empty())
        std::printf("%s\n", bus.problem.c_str());
    int coreArgc = 1;
    const QCoreApplication core(coreArgc, argv);
    const std::string problem = vorlo::AskRunningCopyToShow(argv[1]);
    std::printf("%s\n", problem.empty() ? "answered" : problem.c_str());
    return 0;
}
