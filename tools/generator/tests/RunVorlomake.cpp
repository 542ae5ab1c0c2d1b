#include "RunVorlomake.h"

#include "ScratchDir.h"

#include <cstdlib>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace vorlo::testing {

namespace {

void RedirectTo(const std::string& path, int fd) {
    const int file = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (file < 0 || ::dup2(file, fd) < 0)
        ::_exit(126);
    ::close(file);
}

int ExitCode(int status) {
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

std::string Text(const std::filesystem::path& file) {
    const std::vector<unsigned char> bytes = ReadBytes(file);
    return {bytes.begin(), bytes.end()};
}

[[noreturn]] void Exec(const std::vector<std::string>& words) {
    std::vector<char*> argv;
    for (const std::string& word : words)
        argv.push_back(const_cast<char*>(word.c_str()));
    argv.push_back(nullptr);
    ::execvp(argv[0], argv.data());
    ::_exit(127);
}

} // namespace

Outcome RunVorlomake(const std::filesystem::path& dir, const RunOptions& options) {
    ScratchDir logs;
    const std::string outPath = logs / "stdout";
    const std::string errPath = logs / "stderr";
    std::vector<std::string> command = options.wrapper;
    command.push_back(VORLOMAKE_PATH);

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
        if (::chdir(dir.c_str()) != 0)
            ::_exit(126);
        switch (options.output.kind) {
        case Output::Kind::Captured:
            RedirectTo(outPath, STDOUT_FILENO);
            break;
        case Output::Kind::File:
            RedirectTo(options.output.path, STDOUT_FILENO);
            break;
        case Output::Kind::Closed:
            ::close(STDOUT_FILENO);
            break;
        case Output::Kind::PipeWithoutReader:
            if (::dup2(pipeEnds[1], STDOUT_FILENO) < 0)
                ::_exit(126);
            ::close(pipeEnds[1]);
            break;
        }
        RedirectTo(errPath, STDERR_FILENO);
        if (options.inChild)
            options.inChild();
        Exec(command);
    }
    if (pipeEnds[1] >= 0)
        ::close(pipeEnds[1]);
    int status = 0;
    ::waitpid(child, &status, 0);
    Outcome outcome;
    outcome.exitCode = ExitCode(status);
    if (options.output.kind == Output::Kind::Captured)
        outcome.out = Text(outPath);
    outcome.err = Text(errPath);
    return outcome;
}

std::vector<std::string> Strace(const std::vector<std::string>& options, std::string* why) {
    std::vector<std::string> words{"strace", "-f", "-qq", "-o", "/dev/null"};
    const pid_t child = ::fork();
    if (child == 0) {
        const int nothing = ::open("/dev/null", O_WRONLY);
        ::dup2(nothing, STDOUT_FILENO);
        ::dup2(nothing, STDERR_FILENO);
        words.push_back("true");
        Exec(words);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    if (ExitCode(status) != 0) {
        *why = ExitCode(status) == 127 ? "strace is not installed"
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

} // namespace vorlo::testing
