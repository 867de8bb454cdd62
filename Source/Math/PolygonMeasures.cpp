#include "Math/PolygonMeasures.h"

#include "Math/BoostGeometryAdapters.h"

#include <boost/geometry/algorithms/area.hpp>
#include <boost/geometry/algorithms/centroid.hpp>
#include <boost/geometry/strategies/cartesian/area.hpp>
#include <boost/geometry/strategies/cartesian/centroid_bashein_detmer.hpp>

namespace math {

float areaOf(const MultiPolygon<>& polygons) {
    double sum = 0.0;
    for (const Polygon<>& polygon : polygons) sum += static_cast<double>(boost::geometry::area(polygon));
    return static_cast<float>(sum);
}

bool centroid(const MultiPolygon<>& polygons, Vector2<float>& centre) {
    bool hasPoint = false;
    for (const Polygon<>& polygon : polygons) hasPoint = hasPoint || !polygon.isEmpty();
    // boost.geometry throws for a geometry without any point, and for a zero total area
    // it reports failure without telling the caller of its free function; both are
    // answered here before it runs.
    if (!hasPoint || boost::geometry::area(polygons) == 0) return false;
    try {
        Vector2<float> result;
        boost::geometry::centroid(polygons, result);
        centre = result;
        return true;
    } catch (const std::exception& error) {
        VMR_LOG_WARNING("math::centroid: %s", error.what());
        return false;
    }
}

} // namespace math
