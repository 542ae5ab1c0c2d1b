#pragma once

// Runs a real program as a user would: in a directory of the test's choice,
// with its standard output wherever the test puts it, and collects what it
// wrote and how it ended.

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace vorlo::test {

struct Outcome {
    int exitCode = -1; // 128 + the signal for a program ended by one
    std::string out;   // only when captured
    std::string err;
};

struct Output {
    enum class Kind { Captured, File, Closed, PipeWithoutReader };

    Kind kind = Kind::Captured;
    std::string path; // for File
};

inline Output ToFile(std::string path) {
    return {Output::Kind::File, std::move(path)};
}

struct RunOptions {
    Output output;
    // Runs in the child just before the program starts. Where the test has
    // other threads, it may make only async-signal-safe calls.
    std::function<void()> inChild;
    // Words before the program on its command line (a tracer and its options).
    std::vector<std::string> wrapper;
};

// Runs command, the program and its arguments, in dir (empty: the test's own
// directory). A run that takes more than two minutes is ended by SIGALRM, so
// that a hang fails the test.
Outcome RunProgram(const std::vector<std::string>& command, const std::string& dir = "",
                   const RunOptions& options = {});

// strace and its options, to run a program under with faults injected into
// its system calls: empty, with the reason in *why, where strace is missing
// or cannot trace here.
std::vector<std::string> Strace(const std::vector<std::string>& options, std::string* why);

// In a log of strace -y, the number of the first call whose descriptor's
// path holds path, counting every call of that name as strace counts for
// its when=; 0 where there is none. Tells which call of a run to fail where
// the program makes others of the same name first.
int NumberOfCallOn(const std::string& log, const std::string& call, const std::string& path);

} // namespace vorlo::test
