#pragma once

#include <string>

namespace vorlo::test {

// Makes tz (a POSIX TZ value) the local time zone of the process while it
// lives, then puts the one before back.
class LocalTimeZone {
public:
    explicit LocalTimeZone(const char* tz);
    ~LocalTimeZone();
    LocalTimeZone(const LocalTimeZone&) = delete;
    LocalTimeZone& operator=(const LocalTimeZone&) = delete;

private:
    bool had_;
    std::string old_;
};

} // namespace vorlo::test
