#include "game/DataDir.h"

#include "model/InOutError.h"

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <sys/auxv.h>
#include <unistd.h>

namespace vorlo {

namespace {

std::optional<std::string> ReadLinkTarget(const std::string& link) {
    std::error_code error;
    std::string target = std::filesystem::read_symlink(link, error).string();
    if (error)
        return std::nullopt;
    return target;
}

std::optional<std::string> ResolvedPath(const std::string& path) {
    const std::unique_ptr<char, decltype(&std::free)> resolved(realpath(path.c_str(), nullptr),
                                                               &std::free);
    if (!resolved)
        return std::nullopt;
    return std::string(resolved.get());
}

std::optional<std::string> ExecutedProgram(const char* executedPath,
                                           const std::string& startDirectory) {
    if (executedPath == nullptr || *executedPath == '\0')
        return std::nullopt;
    if (*executedPath == '/')
        return ResolvedPath(executedPath);
    if (startDirectory.empty())
        return std::nullopt;
    return ResolvedPath(startDirectory + '/' + executedPath);
}

// Empty where the system cannot tell, for instance once it has been removed.
std::string CurrentDirectory() {
    std::error_code error;
    return std::filesystem::current_path(error).string();
}

// Taken before main runs: a relative executed path is relative to the
// directory the program was started in, whatever happens to the current one.
const std::string StartDirectory = CurrentDirectory();

} // namespace

std::string ProgramDirectory(const std::string& link, const char* executedPath,
                             const std::string& startDirectory) {
    std::optional<std::string> program = ReadLinkTarget(link);
    if (!program || program->empty() || program->front() != '/')
        program = ExecutedProgram(executedPath, startDirectory);
    if (!program)
        throw EInOutError(InOutCode::ProgramFileUnknown);
    program->resize(program->find_last_of('/') + 1);
    return *program;
}

std::string RunningProgramDirectory() {
    return ProgramDirectory("/proc/self/exe", reinterpret_cast<const char*>(getauxval(AT_EXECFN)),
                            StartDirectory);
}

} // namespace vorlo
