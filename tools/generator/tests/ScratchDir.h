#pragma once

// Small file helpers for the tests that write real files.

#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace vorlo::testing {

// A fresh directory under the system's temporary directory, removed with
// everything in it at the end of the test.
class ScratchDir {
public:
    ScratchDir();
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;
    ~ScratchDir();

    const std::filesystem::path& Path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

private:
    std::filesystem::path path_;
};

std::vector<unsigned char> ReadBytes(const std::filesystem::path& file);
void WriteBytes(const std::filesystem::path& file, const std::vector<unsigned char>& bytes);

// The names in dir, hidden ones included.
std::set<std::string> Names(const std::filesystem::path& dir);

} // namespace vorlo::testing
