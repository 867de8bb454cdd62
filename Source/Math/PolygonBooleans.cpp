#include "Math/PolygonBooleans.h"

#include <iterator>

#include "Math/BoostGeometryAdapters.h"

// g++ 12 warns that boost.geometry's rescaling policy may copy an unset factor: boost leaves
// it unset when both inputs are empty, and never uses it then. Silenced for these headers
// only; `overlay` below does not call boost.geometry for two empty inputs anyway.
#pragma GCC diagnostic push
#if !defined(__clang__) // clang has no such warning
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
#include <boost/geometry/algorithms/difference.hpp>
#include <boost/geometry/algorithms/intersection.hpp>
#include <boost/geometry/algorithms/union.hpp>
#pragma GCC diagnostic pop

namespace bg = boost::geometry;

namespace math {
namespace {

// Every areal overlay runs on two multipolygons: a polygon or a ring taking part is
// wrapped into a multipolygon of one polygon first. The copy is small next to the overlay,
// and boost.geometry's overlay templates are instantiated once per operation instead of
// once per pair of input types, which keeps this file's build time down.
MultiPolygon<> wrap(const Polygon<>& p) {
    return MultiPolygon<>{p};
}
MultiPolygon<> wrap(const Ring2<float>& r) {
    Polygon<> p;
    p.outer = r;
    return MultiPolygon<>{std::move(p)};
}

enum class Operation { Difference, Union, Intersection };

// Computes into a scratch result and appends it to `out` only on success, so that a
// failure half way through never leaves a partial result behind.
bool overlay(Operation operation, const MultiPolygon<>& a, const MultiPolygon<>& b, MultiPolygon<>& out,
             bg_detail::CallSite where = bg_detail::CallSite::current()) {
    if (a.empty() && b.empty()) return true;
    MultiPolygon<> result;
    const char* name = operation == Operation::Difference ? "difference"
                       : operation == Operation::Union    ? "union"
                                                          : "intersection";
    const bool ok = bg_detail::guarded(
        name,
        [&] {
            switch (operation) {
            case Operation::Difference:
                bg::difference(a, b, result);
                break;
            case Operation::Union:
                bg::union_(a, b, result);
                break;
            case Operation::Intersection:
                bg::intersection(a, b, result);
                break;
            }
        },
        where);
    if (!ok) return false;
    out.insert(out.end(), std::make_move_iterator(result.begin()), std::make_move_iterator(result.end()));
    return true;
}

} // namespace

bool difference(const Polygon<>& a, const MultiPolygon<>& b, MultiPolygon<>& out) {
    return overlay(Operation::Difference, wrap(a), b, out);
}
bool difference(const MultiPolygon<>& a, const Polygon<>& b, MultiPolygon<>& out) {
    return overlay(Operation::Difference, a, wrap(b), out);
}
bool difference(const MultiPolygon<>& a, const MultiPolygon<>& b, MultiPolygon<>& out) {
    return overlay(Operation::Difference, a, b, out);
}

bool union_(const MultiPolygon<>& a, const MultiPolygon<>& b, MultiPolygon<>& out) {
    return overlay(Operation::Union, a, b, out);
}
bool union_(const MultiPolygon<>& a, const Polygon<>& b, MultiPolygon<>& out) {
    return overlay(Operation::Union, a, wrap(b), out);
}
bool union_(const Polygon<>& a, const Polygon<>& b, MultiPolygon<>& out) {
    return overlay(Operation::Union, wrap(a), wrap(b), out);
}
bool union_(const MultiPolygon<>& a, const Ring2<float>& b, MultiPolygon<>& out) {
    return overlay(Operation::Union, a, wrap(b), out);
}

bool intersection(const MultiPolygon<>& a, const Ring2<float>& b, MultiPolygon<>& out) {
    if (a.empty() || b.empty()) return true;
    return overlay(Operation::Intersection, a, wrap(b), out);
}

} // namespace math
