#pragma once

#include "model/InOutError.h"

#include <functional>

namespace vorlo::test {

inline constexpr int NoError = 0;

// The code of the EInOutError that call throws; NoError when it throws none.
inline int ErrorCodeOf(const std::function<void()>& call) {
    try {
        call();
    } catch (const EInOutError& error) {
        return error.ErrorCode();
    }
    return NoError;
}

} // namespace vorlo::test
