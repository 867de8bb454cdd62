#pragma once
// Internal: how boost.geometry sees the plan types. Include from .cpp files only, before
// any boost header (it silences a deprecation notice of boost 1.74) — this
// pulls in boost.geometry, which must stay out of widely included headers.
//
// `Vector2<float>` is a 2D Cartesian point of float; `Ring2<float>` a counter-clockwise,
// open ring; `Polygon<>` and `MultiPolygon<>` a polygon and a multipolygon of such rings.
// Relations that need closed rings or lines work on temporary copies in boost.geometry's
// own model types, built here point for point. (Inside boost.geometry's namespaces
// `math` names its own helpers, hence the `::math::` spelling there.)

#include <exception>
#include <vector>

// boost 1.74's geometry headers include a header that boost itself has deprecated; the
// notice says nothing about our code.
#ifndef BOOST_ALLOW_DEPRECATED_HEADERS
#define BOOST_ALLOW_DEPRECATED_HEADERS
#endif

#include <boost/geometry/core/closure.hpp>
#include <boost/geometry/core/cs.hpp>
#include <boost/geometry/core/exterior_ring.hpp>
#include <boost/geometry/core/geometry_id.hpp>
#include <boost/geometry/core/interior_rings.hpp>
#include <boost/geometry/core/interior_type.hpp>
#include <boost/geometry/core/point_order.hpp>
#include <boost/geometry/core/ring_type.hpp>
#include <boost/geometry/core/tags.hpp>
#include <boost/geometry/geometries/linestring.hpp>
#include <boost/geometry/geometries/multi_linestring.hpp>
#include <boost/geometry/geometries/register/multi_polygon.hpp>
#include <boost/geometry/geometries/register/point.hpp>
#include <boost/geometry/geometries/register/ring.hpp>
#include <boost/geometry/geometries/ring.hpp>

#include "Math/MultiPolygon.h"
#include "Math/Polygon.h"
#include "Math/Ring2.h"
#include "Math/Segment2.h"
#include "Math/Vector2.h"
#include "Platform/Logger.h"

BOOST_GEOMETRY_REGISTER_POINT_2D(::math::Vector2<float>, float, boost::geometry::cs::cartesian, x, y)
BOOST_GEOMETRY_REGISTER_RING(::math::Ring2<float>)
BOOST_GEOMETRY_REGISTER_MULTI_POLYGON(::math::MultiPolygon<>)

namespace boost::geometry::traits {

template <> struct point_order<::math::Ring2<float>> {
    static const order_selector value = counterclockwise;
};
template <> struct closure<::math::Ring2<float>> { static const closure_selector value = open; };

template <> struct tag<::math::Polygon<>> { using type = polygon_tag; };
template <> struct ring_const_type<::math::Polygon<>> { using type = const ::math::Ring2<float>&; };
template <> struct ring_mutable_type<::math::Polygon<>> { using type = ::math::Ring2<float>&; };
template <> struct interior_const_type<::math::Polygon<>> {
    using type = const std::vector<::math::Ring2<float>>&;
};
template <> struct interior_mutable_type<::math::Polygon<>> {
    using type = std::vector<::math::Ring2<float>>&;
};
template <> struct exterior_ring<::math::Polygon<>> {
    static ::math::Ring2<float>& get(::math::Polygon<>& p) { return p.outer; }
    static const ::math::Ring2<float>& get(const ::math::Polygon<>& p) { return p.outer; }
};
template <> struct interior_rings<::math::Polygon<>> {
    static std::vector<::math::Ring2<float>>& get(::math::Polygon<>& p) { return p.inners; }
    static const std::vector<::math::Ring2<float>>& get(const ::math::Polygon<>& p) { return p.inners; }
};

} // namespace boost::geometry::traits

namespace math::bg_detail {

using Point = Vector2<float>;
using Line = boost::geometry::model::linestring<Point>;
using MultiLine = boost::geometry::model::multi_linestring<Line>;
// boost.geometry's default ring: clockwise and closed.
using ClosedClockwiseRing = boost::geometry::model::ring<Point>;

// The closed copy of a ring: its points followed by its first point again, as a line
// (the outline).
inline Line toClosedRing(const Ring2<float>& ring) {
    Line line(ring.begin(), ring.end());
    if (!ring.empty()) line.push_back(ring.front());
    return line;
}

// The points in reverse order followed by the new first point: a counter-clockwise open
// ring becomes a clockwise closed ring in boost.geometry's default orientation.
inline ClosedClockwiseRing toReversedClosedRing(const Ring2<float>& ring) {
    ClosedClockwiseRing out(ring.rbegin(), ring.rend());
    if (!ring.empty()) out.push_back(ring.back());
    return out;
}

inline Line toLine(const Segment2<float>& s) {
    return Line{s.start, s.end};
}

// Where a guarded call was made, for its log line. (std::source_location would do, but
// clang 14 with libstdc++ 12, which the sanitizer build uses, lacks it; both compilers
// have these builtins.)
struct CallSite {
    const char* file;
    int line;
    static CallSite current(const char* file = __builtin_FILE(), int line = __builtin_LINE()) {
        return {file, line};
    }
};

// Runs one boost.geometry computation. boost.geometry can throw on nearly degenerate float
// input; the exception is caught here, logged as one WARNING naming the operation (at the
// caller's file and line), and reported as false so that the caller can fall back to its
// safe answer.
template <typename F> bool guarded(const char* operation, F&& f, CallSite where = CallSite::current()) {
    const char* reason = "unknown exception";
    try {
        f();
        return true;
    } catch (const std::exception& e) {
        reason = e.what();
    } catch (...) {
    }
    platform::Logger::log(platform::kLogWarning, where.file, where.line, "%s: boost.geometry failed: %s",
                          operation, reason);
    return false;
}

// Evaluates the predicate `f` under the exception guard; `onFailure` is the answer when
// boost.geometry throws.
template <typename F>
bool predicate(const char* name, bool onFailure, F&& f, CallSite where = CallSite::current()) {
    bool result = onFailure;
    const auto evaluate = [&] { result = f(); };
    if (!guarded(name, evaluate, where)) return onFailure;
    return result;
}

// The DE-9IM pattern of "the first geometry lies within the second".
inline constexpr const char* kWithinPattern = "T*F**F***";

} // namespace math::bg_detail
