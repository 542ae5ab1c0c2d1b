// RemoveStaleTemporaries on real folders: what it removes, and that the
// descriptor of its listing never outlives the call.

#include "base/Temporaries.h"

#include "base/FileDescriptor.h"
#include "tests/support/OpenDescriptors.h"

#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <set>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace vorlo {
namespace {

namespace fs = std::filesystem;
using test::OpenDescriptorCount;

class Folder {
public:
    Folder() {
        char path[] = "/tmp/vorlo-temporaries-XXXXXX";
        if (::mkdtemp(path) != nullptr)
            path_ = path;
    }
    ~Folder() {
        std::error_code ignored;
        fs::remove_all(path_, ignored);
    }
    Folder(const Folder&) = delete;
    Folder& operator=(const Folder&) = delete;

    std::string Path(const std::string& name) const { return path_ + "/" + name; }
    const std::string& Path() const { return path_; }

    void Put(const std::string& name) const {
        const FileDescriptor file(
            ::open(Path(name).c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600));
        ASSERT_TRUE(file.IsOpen()) << name;
    }

    std::set<std::string> Names() const {
        std::set<std::string> names;
        for (const auto& entry : fs::directory_iterator(path_))
            names.insert(entry.path().filename());
        return names;
    }

private:
    std::string path_;
};

bool IsDataTemporary(std::string_view name) {
    return IsTemporaryOf(name, "data");
}

bool NoName(std::string_view) {
    return false;
}

TEST(RemoveStaleTemporariesTest, RemovesOnlyTheTemporariesAndLeavesNoDescriptorOpen) {
    struct Case {
        const char* name;
        bool (*firstListing)(std::string_view);
        bool regularFile; // the descriptor names a file, not a folder
        std::set<std::string> left;
    };
    const Case cases[] = {
        {"a folder", nullptr, false, {"data", ".data.AbC12"}},
        // A listing of its own, not one that goes on where the last ended.
        {"a folder listed before", NoName, false, {"data", ".data.AbC12"}},
        {"a descriptor of a file", nullptr, true, {"data", ".data.AbC123", ".data.AbC12"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Folder folder;
        ASSERT_FALSE(folder.Path().empty());
        const FileDescriptor fd(
            ::open(c.regularFile ? folder.Path("data").c_str() : folder.Path().c_str(),
                   (c.regularFile ? O_RDWR | O_CREAT : O_RDONLY | O_DIRECTORY) | O_CLOEXEC, 0600));
        ASSERT_TRUE(fd.IsOpen());
        if (!c.regularFile)
            folder.Put("data");
        if (c.firstListing != nullptr)
            RemoveStaleTemporaries(fd.Get(), c.firstListing);
        folder.Put(".data.AbC123");
        folder.Put(".data.AbC12");
        const int before = OpenDescriptorCount();
        RemoveStaleTemporaries(fd.Get(), IsDataTemporary);
        EXPECT_EQ(OpenDescriptorCount(), before);
        EXPECT_EQ(folder.Names(), c.left);
    }
}

} // namespace
} // namespace vorlo
