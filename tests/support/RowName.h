#pragma once

#include <string>

namespace vorlo::test {

// Names a parameterised test's row by its name field, for ctest's list.
inline constexpr auto RowName = [](const auto& info) { return std::string(info.param.name); };

} // namespace vorlo::test
