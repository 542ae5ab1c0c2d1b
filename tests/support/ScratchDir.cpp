#include "tests/support/ScratchDir.h"

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <system_error>

namespace vorlo::test {

namespace fs = std::filesystem;

ScratchDir::ScratchDir(const std::string& stem) {
    std::string pattern = (fs::temp_directory_path() / (stem + "-XXXXXX")).string();
    if (::mkdtemp(pattern.data()) == nullptr)
        throw std::system_error(errno, std::generic_category(), "cannot make " + pattern);
    dir_ = pattern + "/";
}

ScratchDir::~ScratchDir() {
    std::error_code ignored;
    fs::remove_all(dir_, ignored);
}

Bytes ScratchDir::Read(const std::string& name) const {
    return ReadBytes(Path(name));
}

void ScratchDir::Write(const std::string& name, const Bytes& bytes) const {
    WriteBytes(Path(name), bytes);
}

bool ScratchDir::Exists(const std::string& name) const {
    return fs::exists(Path(name));
}

void ScratchDir::Remove(const std::string& name) const {
    fs::remove(Path(name));
}

void ScratchDir::Truncate(const std::string& name, std::size_t size) const {
    fs::resize_file(Path(name), size);
}

Bytes ReadBytes(const std::string& path) {
    if (!fs::is_regular_file(path))
        return {};
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteBytes(const std::string& path, const Bytes& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    if (!out.flush())
        throw std::runtime_error("cannot write " + path);
}

std::set<std::string> Names(const std::string& dir) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir))
        names.insert(entry.path().filename().string());
    return names;
}

} // namespace vorlo::test
