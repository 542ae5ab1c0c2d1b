#include "tests/support/LocalTimeZone.h"

#include <cstdlib>
#include <ctime>

namespace vorlo::test {

LocalTimeZone::LocalTimeZone(const char* tz) : had_(std::getenv("TZ") != nullptr) {
    if (had_)
        old_ = std::getenv("TZ");
    ::setenv("TZ", tz, 1);
    ::tzset();
}

LocalTimeZone::~LocalTimeZone() {
    if (had_)
        ::setenv("TZ", old_.c_str(), 1);
    else
        ::unsetenv("TZ");
    ::tzset();
}

} // namespace vorlo::test
