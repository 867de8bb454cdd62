// The sun's position against published values: the calendar of 2012 and the height of the
// midday sun at both solstices in Paris, where it stands due south.
#include <gtest/gtest.h>

#include <cmath>

#include "Engine3D/Sky/SolarPosition.h"

namespace {

using engine3D::solar::calendarDay;
using engine3D::solar::sunPosition;

constexpr double kDegrees = 180.0 / 3.14159265358979323846;
constexpr float kParisLatitude = 48.85197f;
constexpr float kParisLongitude = 2.4259379f;

TEST(SolarPosition, DaysOfTheYearAreDatesOfLeapYear2012) {
    struct Case {
        int dayOfYear;
        int month;
        int day;
    };
    const Case cases[] = {{0, 1, 1},  {30, 1, 31}, {31, 2, 1},    {59, 2, 29},  {60, 3, 1},
                          {91, 4, 1}, {182, 7, 1}, {334, 11, 30}, {335, 12, 1}, {365, 12, 31}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dayOfYear);
        const engine3D::solar::CalendarDay date = calendarDay(c.dayOfYear);
        EXPECT_EQ(date.month, c.month);
        EXPECT_EQ(date.day, c.day);
    }
}

// The highest sun of each day, searched minute by minute, against the almanac: at the
// June solstice 90° − 48.852° + 23.44° = 64.6°, at the December one 90° − 48.852° − 23.44°
// = 17.7°, both due south.
TEST(SolarPosition, TheMiddaySunInParisAtTheSolsticesMatchesTheAlmanac) {
    struct Case {
        int firstDay;
        int lastDay;
        double highest;
    };
    for (const Case& c : {Case{170, 172, 64.6}, Case{354, 356, 17.7}}) {
        for (int day = c.firstDay; day <= c.lastDay; ++day) {
            SCOPED_TRACE(day);
            double best = -90.0;
            double azimuthAtBest = 0.0;
            for (int minute = 0; minute < 24 * 60; ++minute) {
                const engine3D::solar::SunAngles sun =
                    sunPosition(day, static_cast<float>(minute * 60), kParisLatitude, kParisLongitude);
                if (sun.altitude * kDegrees > best) {
                    best = sun.altitude * kDegrees;
                    azimuthAtBest = sun.azimuth * kDegrees;
                }
            }
            EXPECT_NEAR(best, c.highest, 0.5);
            EXPECT_NEAR(azimuthAtBest, 180.0, 1.0);
        }
    }
}

TEST(SolarPosition, TheSunRisesInTheEastAndSetsInTheWest) {
    const engine3D::solar::SunAngles morning =
        sunPosition(91, 6.0f * 3600.0f, kParisLatitude, kParisLongitude);
    const engine3D::solar::SunAngles evening =
        sunPosition(91, 18.0f * 3600.0f, kParisLatitude, kParisLongitude);
    EXPECT_NEAR(morning.azimuth * kDegrees, 90.0, 15.0);
    EXPECT_NEAR(evening.azimuth * kDegrees, 270.0, 15.0);
    EXPECT_NEAR(morning.altitude * kDegrees, 0.0, 5.0);
    EXPECT_NEAR(evening.altitude * kDegrees, 0.0, 5.0);
}

// A time of day read from a damaged project: the answer may be meaningless, but it comes.
TEST(SolarPosition, HugeAndInfiniteTimesGiveAnAnswerRatherThanHang) {
    for (float time : {1e30f, -1e30f, INFINITY, NAN}) {
        SCOPED_TRACE(time);
        const engine3D::solar::SunAngles sun = sunPosition(100, time, kParisLatitude, kParisLongitude);
        if (std::isfinite(time)) {
            EXPECT_GE(sun.altitude, -1.6f);
            EXPECT_LE(sun.altitude, 1.6f);
        }
    }
}

} // namespace
