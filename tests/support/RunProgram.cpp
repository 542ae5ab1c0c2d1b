#include "tests/support/RunProgram.h"

#include "tests/support/ScratchDir.h"

#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <sys/wait.h>
#include <unistd.h>

namespace vorlo::test {

namespace {

constexpr unsigned RunLimitSeconds = 120;

void RedirectTo(const std::string& path, int fd) {
    const int file = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (file < 0 || ::dup2(file, fd) < 0)
        ::_exit(126);
    ::close(file);
}

int ExitCode(int status) {
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

std::string Text(const std::string& file) {
    const Bytes bytes = ReadBytes(file);
    return {bytes.begin(), bytes.end()};
}

std::vector<char*> ArgumentsOf(const std::vector<std::string>& words) {
    std::vector<char*> argv;
    for (const std::string& word : words)
        argv.push_back(const_cast<char*>(word.c_str()));
    argv.push_back(nullptr);
    return argv;
}

void SetUpOutput(const Output& output, int pipeWriteEnd, const std::string& capturePath) {
    switch (output.kind) {
    case Output::Kind::Captured:
        RedirectTo(capturePath, STDOUT_FILENO);
        break;
    case Output::Kind::File:
        RedirectTo(output.path, STDOUT_FILENO);
        break;
    case Output::Kind::Closed:
        ::close(STDOUT_FILENO);
        break;
    case Output::Kind::PipeWithoutReader:
        if (::dup2(pipeWriteEnd, STDOUT_FILENO) < 0)
            ::_exit(126);
        ::close(pipeWriteEnd);
        break;
    }
}

} // namespace

Outcome RunProgram(const std::vector<std::string>& command, const std::string& dir,
                   const RunOptions& options) {
    const ScratchDir logs("vorlo-run");
    const std::string outPath = logs.Path("stdout");
    const std::string errPath = logs.Path("stderr");
    std::vector<std::string> words = options.wrapper;
    words.insert(words.end(), command.begin(), command.end());
    // Made before the fork: a test may run programs from several threads, and
    // a child that allocated could wait for ever on a lock that another thread
    // held at the fork.
    const std::vector<char*> argv = ArgumentsOf(words);

    // A pipe whose read end is closed before the program starts: its first
    // write fails as into a pipe whose reader has gone.
    int pipeEnds[2] = {-1, -1};
    if (options.output.kind == Output::Kind::PipeWithoutReader) {
        if (::pipe(pipeEnds) != 0)
            return {};
        ::close(pipeEnds[0]);
    }
    const pid_t child = ::fork();
    if (child == 0) {
        if (!dir.empty() && ::chdir(dir.c_str()) != 0)
            ::_exit(126);
        SetUpOutput(options.output, pipeEnds[1], outPath);
        RedirectTo(errPath, STDERR_FILENO);
        if (options.inChild)
            options.inChild();
        ::alarm(RunLimitSeconds);
        ::execvp(argv[0], argv.data());
        ::_exit(127);
    }
    if (pipeEnds[1] >= 0)
        ::close(pipeEnds[1]);
    int status = 0;
    if (child < 0 || ::waitpid(child, &status, 0) != child)
        return {};
    Outcome outcome;
    outcome.exitCode = ExitCode(status);
    if (options.output.kind == Output::Kind::Captured)
        outcome.out = Text(outPath);
    outcome.err = Text(errPath);
    return outcome;
}

std::vector<std::string> Strace(const std::vector<std::string>& options, std::string* why) {
    std::vector<std::string> words{"strace", "-f", "-qq", "-o", "/dev/null"};
    std::vector<std::string> probe = words;
    probe.push_back("true");
    const Outcome trial = RunProgram(probe, "", {ToFile("/dev/null"), {}, {}});
    if (trial.exitCode != 0) {
        *why = trial.exitCode == 127 ? "strace is not installed"
                                     : "strace cannot trace a program here";
        return {};
    }
    // LeakSanitizer cannot stop a traced program to look for leaks; in a
    // sanitizer build the untraced runs look for them.
    const char* sanitizer = std::getenv("ASAN_OPTIONS");
    words.insert(words.end(),
                 {"-E", std::string("ASAN_OPTIONS=") + (sanitizer != nullptr ? sanitizer : "") +
                            ":detect_leaks=0"});
    words.insert(words.end(), options.begin(), options.end());
    return words;
}

int NumberOfCallOn(const std::string& log, const std::string& call, const std::string& path) {
    std::ifstream lines(log);
    const std::string named = ' ' + call + '(';
    int number = 0;
    for (std::string line; std::getline(lines, line);)
        if (line.find(named) != std::string::npos) {
            ++number;
            if (line.find(path) != std::string::npos)
                return number;
        }
    return 0;
}

} // namespace vorlo::test
