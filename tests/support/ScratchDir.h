#pragma once

// A fresh directory under the system's temporary directory, removed with
// everything in it at the end, and the few file helpers the tests use on it.

#include <cstddef>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

namespace vorlo::test {

using Bytes = std::vector<std::uint8_t>;

class ScratchDir {
public:
    explicit ScratchDir(const std::string& stem = "vorlo-test");
    ~ScratchDir();
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;

    // Ends with its separator, like the game's DataDir.
    const std::string& Dir() const { return dir_; }
    std::string Path(const std::string& name) const { return dir_ + name; }

    // Of the file name in the directory; Read is empty for a missing file.
    Bytes Read(const std::string& name) const;
    void Write(const std::string& name, const Bytes& bytes) const;
    bool Exists(const std::string& name) const;
    void Remove(const std::string& name) const;
    void Truncate(const std::string& name, std::size_t size) const;

private:
    std::string dir_;
};

// Empty for a path that holds no regular file.
Bytes ReadBytes(const std::string& path);
// Replaces the file's content; throws std::runtime_error when it cannot.
void WriteBytes(const std::string& path, const Bytes& bytes);
// The names in dir, hidden ones included.
std::set<std::string> Names(const std::string& dir);

} // namespace vorlo::test
