#pragma once

#include <filesystem>

namespace vorlo::test {

// The descriptors this process holds open, counted before and after a call
// to show it leaks none (the count includes the listing's own).
inline int OpenDescriptorCount() {
    int count = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/fd"))
        ++count;
    return count;
}

} // namespace vorlo::test
