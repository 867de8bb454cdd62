#pragma once
// Where the sun stands in the sky for a day of the year, a time of day and a place on
// Earth: a low-precision solar position (about a hundredth of a degree of error over a
// few centuries around 2000), good enough to light and colour the outdoor scene.
//
// The calendar is that of 2012, a leap year: day 0 is 1 January, day 59 is 29 February,
// day 365 is 31 December. The day number counts whole days only; the time of day enters
// through the hour angle. The sums run in double precision; degrees and radians are
// converted with the single-precision factors the rest of the engine uses, so that the
// results match the engine's other angle conversions bit for bit.
//
// Plain functions, no state; any thread.

namespace engine3D::solar {

// A date of 2012: month 1 to 12, day of the month from 1.
struct CalendarDay {
    int month = 1;
    int day = 1;
};

// Radians. The azimuth runs from north (0) through east (π/2), south (π) and west; the
// altitude is π/2 at the zenith, 0 on the horizon and negative below it.
struct SunAngles {
    float azimuth = 0.0f;
    float altitude = 0.0f;
};

// The 2012 date of `dayOfYear`; past the year's end (day 366 and up) the days keep
// counting in December.
CalendarDay calendarDay(int dayOfYear);

// The sun seen from `latitude` (degrees, north positive) and `longitude` (degrees, east
// positive) on `dayOfYear` of 2012 at `timeOfDay` seconds after midnight, universal time.
SunAngles sunPosition(int dayOfYear, float timeOfDay, float latitude, float longitude);

} // namespace engine3D::solar
