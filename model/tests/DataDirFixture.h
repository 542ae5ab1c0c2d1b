#pragma once

// Real data files for the file-layer tests: a fresh temporary directory per
// test, the bytes of a freshly generated pair, and a way to run an operation
// in a forked child when the fault would otherwise hurt the test process.

#include "model/Board.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace vorlo::test {

using Bytes = std::vector<std::uint8_t>;

class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    // The directory with its final separator, as the operations take it.
    std::string DataDir() const { return path_ + '/'; }
    std::string Path(const std::string& name) const { return path_ + '/' + name; }

    void WriteFile(const std::string& name, const Bytes& bytes) const;
    Bytes ReadFile(const std::string& name) const;

private:
    std::string path_;
};

// Puzzle k of the test library; every record differs in each of its bytes.
BoardBits LibraryWord(int k);
Bytes FreshLibrary();
// The progress file as the generator writes it: puzzle 1, then the best steps.
Bytes FreshProgress();

// 0 when the call threw nothing, else the code of its EInOutError.
inline constexpr int NoError = 0;
int CodeOf(const std::function<void()>& call);

enum class ChildLimit { None, NoFreeDescriptor };

// Runs call in a forked child (under an alarm, so a hang fails the test) and
// returns what CodeOf would give; nothing when the child did not report.
std::optional<int> CodeInChild(const std::function<void()>& call, ChildLimit limit);

int OpenDescriptorCount();

} // namespace vorlo::test
