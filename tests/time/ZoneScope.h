#pragma once
// Sets $TZ for one test and restores it afterwards.
#include <cstdlib>
#include <ctime>
#include <string>

struct ZoneScope {
    std::string old;
    bool had;
    explicit ZoneScope(const char* tz) {
        const char* o = std::getenv("TZ");
        had = o != nullptr;
        if (had) old = o;
        setenv("TZ", tz, 1);
        tzset();
    }
    ~ZoneScope() {
        if (had)
            setenv("TZ", old.c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }
};
