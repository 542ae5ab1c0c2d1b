#include "game/DataDir.h"

#include "model/InOutError.h"

#include <climits>
#include <cstdlib>
#include <memory>
#include <optional>
#include <sys/auxv.h>
#include <unistd.h>

namespace vorlo {

namespace {

// readlink gives no length up front and cuts a target that does not fit, so
// a result that fills the whole buffer is read again with a larger one.
std::optional<std::string> ReadLinkTarget(const std::string& link) {
    std::string target(256, '\0');
    for (;;) {
        const ssize_t length = readlink(link.c_str(), target.data(), target.size());
        if (length < 0)
            return std::nullopt;
        if (static_cast<std::size_t>(length) < target.size()) {
            target.resize(static_cast<std::size_t>(length));
            return target;
        }
        target.resize(target.size() * 2);
    }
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

std::string CurrentDirectory() {
    std::string dir(PATH_MAX, '\0');
    if (getcwd(dir.data(), dir.size()) == nullptr)
        return {};
    dir.resize(dir.find('\0'));
    return dir;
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

std::string ProgramDataDir() {
    return ProgramDirectory("/proc/self/exe", reinterpret_cast<const char*>(getauxval(AT_EXECFN)),
                            StartDirectory);
}

} // namespace vorlo
