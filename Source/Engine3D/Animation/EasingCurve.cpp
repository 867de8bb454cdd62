/*
 * Holds the curves as plain functions without state and a table from id to function, so a caller
 * can look a curve up once and then call the pointer directly. Most families come as an
 * accelerating, a decelerating and a two-part form; the two-part forms switch formula around the
 * middle, and their constants are chosen so that the parts meet at 0.5. Changing one part of such
 * a curve therefore means changing the other.
 */
#include "Engine3D/Animation/EasingCurve.h"

#include <cmath>
#include <map>

namespace engine3D {

namespace {

// The constants are the literals the curves have always used: 1.5707963 and 3.1415926 are
// short of pi/2 and pi, and the elastic and bounce curves use 3.1415926545. Keeping them
// keeps animations frame-identical.
constexpr double kHalfPiShort = 1.5707963;
constexpr double kPiShort = 3.1415926;
constexpr double kPi = 3.1415926545;

double sineOut(double x) {
    return std::sin(kHalfPiShort * x);
}
double sineIn(double x) {
    return std::sin(kHalfPiShort * (x - 1)) + 1;
}
double sineInOut(double x) {
    return (std::sin(kPiShort * (x - 0.5)) + 1) * 0.5;
}

double quadIn(double x) {
    return x * x;
}
double quadOut(double x) {
    return (2 - x) * x;
}
double quadInOut(double x) {
    // The parts meet at x = 0.5: 2 · 0.25 = 0.5 and 0.5 · (4 − 1) − 1 = 0.5.
    return x < 0.5 ? 2 * x * x : x * (4 - 2 * x) - 1;
}

double cubicIn(double x) {
    return x * x * x;
}
double cubicOut(double x) {
    const double y = x - 1;
    return y * y * y + 1;
}
double cubicInOut(double x) {
    if (x < 0.5) return 4 * x * x * x;
    const double y = 2 * x - 2;
    // y is twice x − 1, so the product is 4(x − 1)³; at x = 0.5 it is −0.5, which gives 0.5 as the
    // first part does.
    return (x - 1) * y * y + 1;
}

double quartIn(double x) {
    return x * x * x * x;
}
double quartOut(double x) {
    const double y = x - 1;
    return 1 - y * y * y * y;
}
double quartInOut(double x) {
    if (x < 0.5) return 8 * x * x * x * x;
    const double y = x - 1;
    return 1 - 8 * y * y * y * y;
}

double quintIn(double x) {
    return x * x * x * x * x;
}
double quintOut(double x) {
    const double y = x - 1;
    return y * y * y * y * y + 1;
}
double quintInOut(double x) {
    if (x < 0.5) return 16 * x * x * x * x * x;
    const double y = x - 1;
    return 16 * y * y * y * y * y + 1;
}

double expoIn(double x) {
    // 2^8 − 1 = 255, so the division makes the curve run from exactly 0 to 1.
    return (std::exp2(8 * x) - 1) / 255;
}
double expoOut(double x) {
    return 1 - std::exp2(-8 * x);
}
double expoInOut(double x) {
    // Dividing by 510 halves the range: at x = 0.5 this part reaches 255 / 510 = 0.5, where the
    // other starts.
    if (x < 0.5) return (std::exp2(16 * x) - 1) / 510;
    return 1 - 0.5 * std::exp2(-16 * (x - 0.5));
}

double circIn(double x) {
    // Above x = 1 the root is of a negative number and the result is NaN; circOut does the same
    // below 0.
    return 1 - std::sqrt(1 - x);
}
double circOut(double x) {
    return std::sqrt(x);
}
double circInOut(double x) {
    // The split keeps both radicands from going negative, so progress outside 0 to 1 gives no NaN
    // here.
    if (x < 0.5) return (1 - std::sqrt(1 - 2 * x)) * 0.5;
    return (std::sqrt(2 * x - 1) + 1) * 0.5;
}

double backIn(double x) {
    // Negative until x is about 0.63, with its lowest value near −0.1 at x = 0.42. backOut mirrors
    // this and overshoots to about 1.1.
    return x * x * (2.70158 * x - 1.70158);
}
double backOut(double x) {
    const double y = x - 1;
    return y * y * (2.70158 * y + 1.70158) + 1;
}
double backInOut(double x) {
    if (x < 0.5) return 2 * x * x * (7 * x - 2.5);
    const double y = x - 1;
    return 2 * y * y * (7 * y + 2.5) + 1;
}

double elasticIn(double x) {
    // The fourth power damps the early swings, and sin(4.5π) = 1 lets the curve end at 1.
    return x * x * x * x * std::sin(kPi * 4.5 * x);
}
double elasticOut(double x) {
    const double y = x - 1;
    return 1 - y * y * y * y * std::cos(kPi * 4.5 * x);
}
double elasticInOut(double x) {
    if (x < 0.45) return 8 * x * x * x * x * std::sin(kPi * 9 * x);
    // The middle part climbs from about 0.06 to 0.94 and passes 0.5 at x = 0.5, linking the two
    // damped swings.
    if (x < 0.55) return 0.5 + 0.75 * std::sin(kPi * 4 * x);
    const double y = x - 1;
    return 1 - 8 * y * y * y * y * std::sin(kPi * 9 * x);
}

double bounceIn(double x) {
    return std::exp2(6 * (x - 1)) * std::abs(std::sin(kPi * 3.5 * x));
}
double bounceOut(double x) {
    return 1 - std::exp2(-6 * x) * std::abs(std::cos(kPi * 3.5 * x));
}
double bounceInOut(double x) {
    // At x = 0.5 the factor is 8 · 2^−4 = 0.5 and the sine's magnitude is 1, so both parts give
    // 0.5.
    if (x < 0.5) return 8 * std::exp2(8 * (x - 1)) * std::abs(std::sin(kPi * 7 * x));
    return 1 - 8 * std::exp2(-8 * x) * std::abs(std::sin(kPi * 7 * x));
}

const std::map<int, EasingFunction>& registry() {
    static const std::map<int, EasingFunction> kCurves = {
        {0, sineOut},     {1, sineIn},        {2, sineInOut},  {3, quadIn},     {4, quadOut},
        {5, quadInOut},   {6, cubicIn},       {7, cubicOut},   {8, cubicInOut}, {9, quartIn},
        {10, quartOut},   {11, quartInOut},   {12, quintIn},   {13, quintOut},  {14, quintInOut},
        {15, expoIn},     {16, expoOut},      {17, expoInOut}, {18, circIn},    {19, circOut},
        {20, circInOut},  {21, backIn},       {22, backOut},   {23, backInOut}, {24, elasticIn},
        {25, elasticOut}, {26, elasticInOut}, {27, bounceIn},  {28, bounceOut}, {29, bounceInOut},
    };
    return kCurves;
}

} // namespace

EasingFunction EasingCurve(int id) {
    const auto& curves = registry();
    const auto it = curves.find(id);
    // Callers must test for null before calling the result.
    return it != curves.end() ? it->second : nullptr;
}

} // namespace engine3D
