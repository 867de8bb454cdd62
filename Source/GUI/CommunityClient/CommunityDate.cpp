/*
 * Converts dates between internet text, stored seconds and a count of Unix seconds, which is the
 * one form a date is kept in. Reading checks the shape and each field first, then turns the
 * calendar date into a day number and takes the zone offset away. Writing splits the seconds into
 * day and time and goes back through the inverse calendar calculation, always in UTC. The two
 * calendar helpers share the same day shift and have to be changed together.
 */
#include "GUI/CommunityClient/CommunityDate.h"

#include <cmath>
#include <cstdio>

namespace community {

namespace {

// Days from 1970-01-01 to the given civil date (proleptic Gregorian calendar).
int64_t daysFromCivil(int64_t year, int month, int day) {
    // Years are counted from March, which puts the leap day last. January and February belong to
    // the year before: 2024-02-29 is counted in 2023.
    year -= month <= 2 ? 1 : 0;
    // Division rounds toward zero, so negative years are shifted first to round down: year -1,
    // reached from January 0000, gives era -1 and not 0.
    const int64_t era = (year >= 0 ? year : year - 399) / 400;
    const int64_t yearOfEra = year - era * 400;
    // March is month 0 here. The fraction gives the days before a month: April (1) gives 155 / 5 =
    // 31, May (2) gives 308 / 5 = 61.
    const int64_t dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    // An era of 400 years has 146097 days. For 1970-01-01 the sum is 4 * 146097 + 135080 = 719468,
    // so the result is 0.
    return era * 146097 + dayOfEra - 719468;
}

struct Civil {
    int64_t year;
    int month;
    int day;
};

Civil civilFromDays(int64_t days) {
    days += 719468;
    // Rounds down for negative days, as in daysFromCivil, so that dayOfEra stays within 0 to
    // 146096.
    const int64_t era = (days >= 0 ? days : days - 146096) / 146097;
    const int64_t dayOfEra = days - era * 146097;
    // The corrections take out the leap days before dividing, so the last day of a leap year stays
    // in its year: day 146096 gives 145999 / 365 = 399, not 400.
    const int64_t yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    // Inverts the month formula: day 31 gives 157 / 153 = 1, which is April, and the next line
    // makes it day 1.
    const int64_t monthIndex = (5 * dayOfYear + 2) / 153;
    const int day = static_cast<int>(dayOfYear - (153 * monthIndex + 2) / 5 + 1);
    const int month = static_cast<int>(monthIndex < 10 ? monthIndex + 3 : monthIndex - 9);
    return {yearOfEra + era * 400 + (month <= 2 ? 1 : 0), month, day};
}

bool isLeapYear(int64_t year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

// The month has to be 1 to 12 already, since it indexes the table.
int daysInMonth(int64_t year, int month) {
    static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && isLeapYear(year) ? 29 : kDays[month - 1];
}

// The decimal number of `count` digits at `at`, or -1 when one of them is no digit.
int digitsAt(std::string_view text, size_t at, size_t count) {
    // Reads without a bounds check; the caller has to know that the text reaches to at + count.
    int value = 0;
    for (size_t i = at; i < at + count; ++i) {
        if (text[i] < '0' || text[i] > '9') return -1;
        value = value * 10 + (text[i] - '0');
    }
    return value;
}

} // namespace

std::optional<CommunityDate> CommunityDate::fromInternetText(std::string_view text) {
    // YYYY-MM-DDThh:mm:ss then Z (20 characters) or +hh:mm (25 characters).
    if (text.size() != 20 && text.size() != 25) return std::nullopt;
    // The length test above makes each fixed index used from here on valid.
    if (text[4] != '-' || text[7] != '-' || (text[10] != 'T' && text[10] != 't') || text[13] != ':' ||
        text[16] != ':')
        return std::nullopt;
    const int year = digitsAt(text, 0, 4), month = digitsAt(text, 5, 2), day = digitsAt(text, 8, 2);
    const int hour = digitsAt(text, 11, 2), minute = digitsAt(text, 14, 2), second = digitsAt(text, 17, 2);
    // digitsAt's -1 fails these range tests too, so bad digits need no test of their own. The
    // month is tested before daysInMonth uses it as an index. "2023-02-29" is refused here.
    if (year < 0 || month < 1 || month > 12 || day < 1 || day > daysInMonth(year, month)) return std::nullopt;
    // A leap second, written as 60, is refused.
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59) return std::nullopt;

    int offsetSeconds = 0;
    if (text.size() == 20) {
        if (text[19] != 'Z' && text[19] != 'z') return std::nullopt;
    } else {
        if ((text[19] != '+' && text[19] != '-') || text[22] != ':') return std::nullopt;
        const int offsetHours = digitsAt(text, 20, 2), offsetMinutes = digitsAt(text, 23, 2);
        if (offsetHours < 0 || offsetHours > 23 || offsetMinutes < 0 || offsetMinutes > 59)
            return std::nullopt;
        // The sign covers hours and minutes together: "-05:30" gives -(5 * 60 + 30) * 60 = -19800.
        offsetSeconds = (offsetHours * 60 + offsetMinutes) * 60 * (text[19] == '-' ? -1 : 1);
    }
    const int64_t local = daysFromCivil(year, month, day) * 86400 + hour * 3600 + minute * 60 + second;
    // The offset is how far local time is ahead of UTC, so it is subtracted: 12:00:00+02:00
    // becomes 10:00:00 UTC.
    return CommunityDate(local - offsetSeconds);
}

std::optional<CommunityDate> CommunityDate::fromStoredSeconds(double seconds) {
    // Years 0000 to 9999, the range that the text form can hold.
    constexpr double kLowest = -62167219200.0 - kStoredEpochOffset;
    constexpr double kHighest = 253402300799.0 - kStoredEpochOffset;
    // The range is tested before the cast below, because converting a double that does not fit an
    // int64_t is undefined; NaN and infinity fail at the first test.
    if (!std::isfinite(seconds) || seconds != std::trunc(seconds) || seconds < kLowest || seconds > kHighest)
        return std::nullopt;
    return CommunityDate(static_cast<int64_t>(seconds) + kStoredEpochOffset);
}

std::string CommunityDate::internetText() const {
    int64_t days = unixSeconds_ / 86400;
    int64_t secondOfDay = unixSeconds_ % 86400;
    // The remainder is negative before 1970 and is moved into the day before: -1 becomes second
    // 86399 of day -1, written 1969-12-31T23:59:59Z.
    if (secondOfDay < 0) {
        secondOfDay += 86400;
        --days;
    }
    const Civil civil = civilFromDays(days);
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%04lld-%02d-%02dT%02d:%02d:%02dZ",
                  static_cast<long long>(civil.year), civil.month, civil.day,
                  static_cast<int>(secondOfDay / 3600), static_cast<int>(secondOfDay / 60 % 60),
                  static_cast<int>(secondOfDay % 60));
    return buffer;
}

} // namespace community
