/*
 * Takes today's UTC date from the system clock and tells real calendar days from impossible ones.
 */
#include "game/data/date.h"

#include <ctime>

namespace pellavine {

Date Date::TodayUtc() {
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    gmtime_r(&now, &tm);
    return Date{tm.tm_mday, tm.tm_mon + 1, tm.tm_year + 1900};
}

bool Date::IsValid() const {
    // The month is checked here before it indexes kDays below.
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1) return false;
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    int days = kDays[month - 1] + (month == 2 && leap ? 1 : 0);
    return day <= days;
}

}  // namespace pellavine
