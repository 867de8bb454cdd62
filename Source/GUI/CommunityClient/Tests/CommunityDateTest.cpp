// The service's dates: internet date-times to the second with a zone, written back in
// UTC, and the stored copy's seconds since 2001.
#include "GUI/CommunityClient/CommunityDate.h"

#include <optional>
#include <string>

namespace community {
namespace {

// Equality is that of the instant, not of the text: 12:00 at +02:00 and 04:30 at -05:30 are both
// 10:00 UTC.
TEST(CommunityDate, ReadsZonesToTheSameInstant) {
    const auto utc = CommunityDate::fromInternetText("2024-03-01T10:00:00Z");
    ASSERT_TRUE(utc);
    EXPECT_EQ(utc, CommunityDate::fromInternetText("2024-03-01T12:00:00+02:00"));
    EXPECT_EQ(utc, CommunityDate::fromInternetText("2024-03-01T04:30:00-05:30"));
    EXPECT_EQ(utc->unixSeconds(), 1709287200);
    // Taking one hour from 00:30 crosses midnight and the month, and must land on the leap day,
    // February 29.
    EXPECT_EQ(CommunityDate::fromInternetText("2024-03-01T00:30:00+01:00")->internetText(),
              "2024-02-29T23:30:00Z");
    // An instant before 1970 is a valid negative count, so -1 cannot serve as a sign of failure.
    EXPECT_EQ(CommunityDate::fromInternetText("1969-12-31T23:59:59Z")->unixSeconds(), -1);
    EXPECT_EQ(CommunityDate::fromUnixSeconds(-1).internetText(), "1969-12-31T23:59:59Z");
}

// A form close to the accepted one must be refused and not repaired. Besides the shape, the ranges
// count: month 13, hour 24, second 60 and an offset of 60 minutes all fail, and February 29 exists
// only in leap years.
TEST(CommunityDate, RefusesOtherForms) {
    const char* refused[] = {
        "2024-03-01T10:00:00.500Z", // a fraction
        "2024-03-01T10:00:00",      // no zone
        "2024-03-01",               // a date alone
        "2024-03-01 10:00:00Z",     // a blank for the "T"
        "2023-02-29T10:00:00Z",     // no such day
        "2024-13-01T10:00:00Z",
        "2024-03-01T24:00:00Z",
        "2024-03-01T10:00:60Z",
        "2024-03-01T10:00:00+2:00",
        "2024-03-01T10:00:00+02:60",
        "2024-03-01T10:00:00+0200",
        "+024-03-01T10:00:00Z",
        "",
    };
    for (const char* text : refused) EXPECT_FALSE(CommunityDate::fromInternetText(text)) << text;
    // Shows that the refusal of February 29 above depends on the year.
    EXPECT_TRUE(CommunityDate::fromInternetText("2024-02-29T23:59:59Z"));
}

// The stored count is the Unix count less 978307200, the seconds between the starts of 1970 and
// 2001.
TEST(CommunityDate, StoredSecondsCountFrom2001) {
    const CommunityDate reference = *CommunityDate::fromInternetText("2001-01-01T00:00:00Z");
    EXPECT_EQ(reference.storedSeconds(), 0);
    EXPECT_EQ(reference.unixSeconds(), 978307200);
    const CommunityDate date = *CommunityDate::fromInternetText("2024-03-01T10:00:00Z");
    EXPECT_EQ(date.storedSeconds(), date.unixSeconds() - 978307200);
    // Stored seconds are read from a floating-point number, and a whole count must come back as
    // the same date.
    EXPECT_EQ(CommunityDate::fromStoredSeconds(static_cast<double>(date.storedSeconds())), date);
    EXPECT_EQ(CommunityDate::fromStoredSeconds(-1.0)->internetText(), "2000-12-31T23:59:59Z");
    // A fraction is refused and not rounded, since a date holds whole seconds; 1e300 fits no
    // 64-bit integer and must be refused before any conversion.
    EXPECT_FALSE(CommunityDate::fromStoredSeconds(0.5));
    EXPECT_FALSE(CommunityDate::fromStoredSeconds(1e300));
}

} // namespace
} // namespace community
