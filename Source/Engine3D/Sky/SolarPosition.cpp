#include "Engine3D/Sky/SolarPosition.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "Math/Units.h"

namespace engine3D::solar {

namespace {

// The float values of π/180 and 180/π, widened.
constexpr double kDegreesToRadians = math::degreesToRadians(1.0f);
constexpr double kRadiansToDegrees = 57.295780181884766;
constexpr double kPi = 3.14159265358979323846;
constexpr int kYear = 2012;
constexpr std::array<int, 12> kMonthLengths = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

double sinDegrees(double degrees) {
    return std::sin(degrees * kDegreesToRadians);
}
double cosDegrees(double degrees) {
    return std::cos(degrees * kDegreesToRadians);
}

// Into [0, 360) by whole turns. Done with fmod rather than turn by turn: a time of day read
// from a damaged project can be huge or infinite, and stepping through it would never end
// (an infinite angle gives NaN here, and a NaN sun, rather than a hang).
double wrapDegrees(double degrees) {
    degrees = std::fmod(degrees, 360.0);
    if (degrees < 0.0) degrees += 360.0;
    return degrees;
}

// Days from the start of 2000 (the epoch of the orbital elements below) to the date.
int dayNumber(const CalendarDay& date) {
    const int m = date.month;
    return 7874 + 275 * m / 9 - 7 * (kYear + (m + 9) / 12) / 4 + date.day;
}

} // namespace

CalendarDay calendarDay(int dayOfYear) {
    int sum = 0;
    std::size_t month = 0;
    for (; month < kMonthLengths.size(); ++month) {
        sum += kMonthLengths[month];
        if (sum > dayOfYear) break;
    }
    if (month == kMonthLengths.size()) month = kMonthLengths.size() - 1;
    return {static_cast<int>(month) + 1, dayOfYear - (sum - kMonthLengths[month]) + 1};
}

SunAngles sunPosition(int dayOfYear, float timeOfDay, float latitude, float longitude) {
    const double d = dayNumber(calendarDay(dayOfYear));

    // Orbital elements of the Earth (seen as the sun's orbit), degrees.
    const double meanAnomaly = wrapDegrees(356.047 + 0.9856002585 * d);
    const double perihelion = 282.9404 + 4.70935e-5 * d;
    const double e = 0.016709 - 1.151e-9 * d;
    const double obliquity = 23.4393 - 3.563e-7 * d;
    const double meanLongitude = wrapDegrees(perihelion + meanAnomaly);

    // Eccentric anomaly (one step), then the true anomaly and distance.
    const double eccentric =
        meanAnomaly + e * kRadiansToDegrees * sinDegrees(meanAnomaly) * (1.0 + e * cosDegrees(meanAnomaly));
    const double x = cosDegrees(eccentric) - e;
    const double y = sinDegrees(eccentric) * std::sqrt(1.0 - e * e);
    const double r = std::sqrt(x * x + y * y);
    const double trueAnomaly = std::atan2(y, x) * kRadiansToDegrees;
    const double lambda = wrapDegrees(trueAnomaly + perihelion);

    // Ecliptic, then equatorial coordinates (the ecliptic z is 0).
    const double xe = r * cosDegrees(lambda);
    const double ye = r * sinDegrees(lambda);
    const double xq = xe;
    const double yq = ye * cosDegrees(obliquity);
    const double zq = ye * sinDegrees(obliquity);
    const double rightAscensionHours = std::atan2(yq, xq) * kRadiansToDegrees / 15.0;
    const double declination = std::asin(zq / std::sqrt(xq * xq + yq * yq + zq * zq));

    // Sidereal time at Greenwich midnight, and the sun's hour angle, degrees.
    const double siderealHours = wrapDegrees(meanLongitude + 180.0) / 15.0;
    const double universalHours = static_cast<double>(timeOfDay) / 3600.0;
    const double hourAngle =
        wrapDegrees((longitude / 15.0 + universalHours + siderealHours - rightAscensionHours) * 15.0);

    // Into the horizon frame, z towards the zenith; the azimuth is measured from north.
    const double sinLatitude = sinDegrees(latitude);
    const double cosLatitude = cosDegrees(latitude);
    const double xh =
        cosDegrees(hourAngle) * std::cos(declination) * sinLatitude - std::sin(declination) * cosLatitude;
    const double yh = sinDegrees(hourAngle) * std::cos(declination);
    const double zh =
        cosDegrees(hourAngle) * std::cos(declination) * cosLatitude + std::sin(declination) * sinLatitude;

    // Rounding may take zh a hair past ±1 with the sun at the zenith or the nadir.
    return {static_cast<float>(std::atan2(yh, xh) + kPi),
            static_cast<float>(std::asin(std::clamp(zh, -1.0, 1.0)))};
}

} // namespace engine3D::solar
