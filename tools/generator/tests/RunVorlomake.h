#pragma once

// Runs the real vorlomake program in a directory of its own, as a user
// would, with its standard output wherever the test puts it.

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace vorlo::testing {

struct Outcome {
    int exitCode = -1; // 128 + the signal for a program killed by one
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
    // Runs in the child just before the program starts.
    std::function<void()> inChild;
    // Words before the program on its command line (a tracer and its options).
    std::vector<std::string> wrapper;
};

Outcome RunVorlomake(const std::filesystem::path& dir, const RunOptions& options = {});

// strace and its options to run vorlomake under, injecting faults: empty,
// with the reason in *why, where strace is missing or cannot trace here.
std::vector<std::string> Strace(const std::vector<std::string>& options, std::string* why);

} // namespace vorlo::testing
