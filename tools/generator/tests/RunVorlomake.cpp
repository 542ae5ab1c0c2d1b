#include "RunVorlomake.h"

#include "model/PuzzleFiles.h"

namespace vorlo::test {

Outcome RunVorlomake(const std::string& dir, const RunOptions& options) {
    return RunProgram({VORLOMAKE_PATH}, dir, options);
}

Outcome RunVorlomakeWith(const std::vector<std::string>& arguments, const std::string& dir) {
    std::vector<std::string> command{VORLOMAKE_PATH};
    command.insert(command.end(), arguments.begin(), arguments.end());
    return RunProgram(command, dir);
}

Bytes Pattern(std::size_t size, std::uint8_t seed) {
    Bytes bytes(size);
    for (std::size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<std::uint8_t>(seed + 13 * i);
    return bytes;
}

const Bytes OldLibrary = Pattern(PuzzleLibrarySize, 1);
const Bytes OldProgress = Pattern(ProgressFileSize, 2);

void PlaceOldPair(const std::string& dir) {
    WriteBytes(dir + "/" + PuzzleLibraryName, OldLibrary);
    WriteBytes(dir + "/" + ProgressFileName, OldProgress);
}

const std::set<std::string> PairNames{PuzzleLibraryName, ProgressFileName};

} // namespace vorlo::test
