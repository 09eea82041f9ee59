#pragma once
// A calendar date (UTC); the game never looks at the time of day.
#include <compare>

namespace pellavine {

struct Date {
    int day = 1;
    int month = 1;  // 1 to 12
    int year = 1970;

    static Date TodayUtc();
    bool IsValid() const;  // a real calendar day, years 1 to 9999
    bool operator==(const Date&) const = default;
};

}  // namespace pellavine
