// ReplaceFile on a real folder: the new bytes whole under the name, with the
// mode of a plainly created file, and no descriptor left open. Kills and
// faults at each step are tried through its user, the wins file.

#include "base/ReplaceFile.h"

#include "base/Temporaries.h"
#include "tests/support/OpenDescriptors.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <string>
#include <sys/stat.h>

namespace vorlo {
namespace {

namespace fs = std::filesystem;

bool IsDataTemporary(std::string_view name) {
    return IsTemporaryOf(name, "data");
}

std::string Text(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(ReplaceFileTest, PutsTheNewBytesInPlaceWithThePlainMode) {
    char path[] = "/tmp/vorlo-replace-XXXXXX";
    ASSERT_NE(::mkdtemp(path), nullptr);
    const std::string folder = std::string(path) + '/';
    std::ofstream(folder + "data") << "the old bytes, longer than the new";
    const mode_t old = ::umask(027);
    const int descriptors = test::OpenDescriptorCount();
    const std::string_view bytes = "new";
    const bool replaced =
        ReplaceFile(folder, "data", std::as_bytes(std::span(bytes)), IsDataTemporary);
    EXPECT_EQ(test::OpenDescriptorCount(), descriptors);
    ::umask(old);
    EXPECT_TRUE(replaced);
    EXPECT_EQ(Text(folder + "data"), "new");
    struct stat status {};
    ASSERT_EQ(::stat((folder + "data").c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 07777, 0640u);
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1);
    fs::remove_all(folder);
}

} // namespace
} // namespace vorlo
