// The merge solver's snapping: the moved points lined up on the axes of other points and
// of the right-angle corners of the moved lists, together or each on its own.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>
#include <vector>

#include "Architecture/Architecture.h"
#include "Architecture/Storey.h"
#include "Architecture/Walls/ControlPoint.h"
#include "Architecture/Walls/Node.h"
#include "Architecture/Walls/NodeList.h"
#include "Core/Entities/EditorContext.h"
#include "Core/Scene/MergeSolver.h"
#include "Core/Scene/SceneManager.h"
#include "Math/Units.h"
#include "Math/Vector2.h"

namespace core {

namespace {

constexpr float kRightAngle = math::degreesToRadians(90.0f);
// With the inclusive test in snap, a turn of 85 to 95 degrees counts as a right angle.
constexpr float kCornerTolerance = math::degreesToRadians(5.0f);

} // namespace

// Works in two modes. Without perPoint, each axis keeps the smallest shift seen so far, so aligned
// dx values of 0.3, 0.1 and 0.2 leave the points with 0.3, 0.1 and 0 and return 0.1. With
// perPoint, every aligned point keeps its own shift and the returned offset is that of the last
// aligned one.
math::Vector2<float> MergeSolver::computeSnap(const std::vector<SnapResult>& found,
                                              const std::vector<math::Vector2<float>>& positions,
                                              bool perPoint, std::vector<SnapResult>& results) {
    math::Vector2<float> offset{0.0f, 0.0f};
    // The common offset of an axis is the one of smallest magnitude; a later one replaces
    // it only when strictly smaller.
    float bestX = std::numeric_limits<float>::max();
    float bestY = std::numeric_limits<float>::max();
    results.clear();
    for (std::size_t i = 0; i < positions.size() && i < found.size(); ++i) {
        SnapResult r = found[i];
        // A point that is not aligned, or whose shift loses to a smaller one, must end with zero
        // here, because snap adds these offsets directly in the per-point mode.
        r.offsetX = 0.0f;
        r.offsetY = 0.0f;
        // Signed from the point to the axis, so adding it lands the point on the axis: an axis at
        // 5.0 and a point at 4.5 give +0.5.
        const float dx = r.x - positions[i].x;
        const float dy = r.y - positions[i].y;
        // A point keeps an offset only when it chose the common one (or per point).
        if (r.hasX && (perPoint || std::fabs(dx) < bestX)) {
            r.offsetX = dx;
            offset.x = dx;
            bestX = std::fabs(dx);
        }
        // The axes are chosen independently, so the common x and y shifts may come from different
        // points.
        if (r.hasY && (perPoint || std::fabs(dy) < bestY)) {
            r.offsetY = dy;
            offset.y = dy;
            bestY = std::fabs(dy);
        }
        results.push_back(r);
    }
    return offset;
}

// Runs in three passes over the moved points: find each one's axes, set the snap flags, then move.
// Without a storey or scene it returns zero and leaves points and flags untouched.
math::Vector2<float> MergeSolver::snap(const std::vector<arch::ControlPoint*>& extra, bool perPoint) {
    arch::Storey* storey = currentStorey();
    SceneManager* scene = mContext.sceneManager();
    if (storey == nullptr || scene == nullptr) return {0.0f, 0.0f};

    // A copy, so that adding the extra points leaves the solver's own moved list unchanged.
    std::vector<arch::ControlPoint*> excluded = mMovedControlPoints;
    excluded.insert(excluded.end(), extra.begin(), extra.end());

    // Right-angle corners of the moved lists, at points that do not move.
    std::vector<arch::ControlPoint*> corners;
    if (mMovedControlPoints.size() >= 2) {
        std::vector<arch::Node*> nodes;
        for (arch::NodeList* list : mMovedNodeLists) {
            // appendNodes adds to the vector, so the previous list's nodes must go first.
            nodes.clear();
            list->appendNodes(nodes);
            for (arch::Node* node : nodes) {
                arch::ControlPoint* point = node->controlPoint();
                arch::Node* previous = node->previousNode();
                arch::Node* next = node->nextNode();
                if (point == nullptr ||
                    std::find(mMovedControlPoints.begin(), mMovedControlPoints.end(), point) !=
                        mMovedControlPoints.end() ||
                    previous == nullptr || next == nullptr)
                    continue;
                // The angle is between the incoming and outgoing directions, so a straight run
                // gives 0, not 180. For (0,0), (4,0), (4,3) the directions are (4,0) and (0,3),
                // which gives 90 degrees.
                const float angle = std::fabs(math::angleBetween(node->position() - previous->position(),
                                                                 next->position() - node->position()));
                if (std::fabs(angle - kRightAngle) <= kCornerTolerance) corners.push_back(point);
            }
        }
    }

    // These four lists run in parallel with one entry per non-null moved point, so the later loops
    // must skip nulls in the same way before using k.
    std::vector<math::Vector2<float>> positions;
    std::vector<math::Vector3<float>> places;
    std::vector<float> tolerances;
    std::vector<SnapResult> found;
    for (arch::ControlPoint* point : mMovedControlPoints) {
        if (point == nullptr) continue;
        const math::Vector3<float> p = point->position();
        const float tolerance = scene->snapTolerance(p);
        const SceneManager::AxisSnap s =
            scene->snapToControlPointAxes(storey, corners, excluded, p, tolerance);
        SnapResult r;
        r.x = s.x;
        r.y = s.y;
        r.hasX = s.alignedX;
        r.hasY = s.alignedY;
        found.push_back(r);
        positions.push_back({p.x, p.y});
        places.push_back(p);
        tolerances.push_back(tolerance);
    }
    std::vector<SnapResult> results;
    const math::Vector2<float> offset = computeSnap(found, positions, perPoint, results);

    // The snap lines: on the points that share the common offset.
    std::size_t k = 0;
    for (arch::ControlPoint* point : mMovedControlPoints) {
        if (point == nullptr) continue;
        const SnapResult& r = results[k];
        const math::Vector2<float>& position = positions[k];
        bool flagX = false;
        bool flagY = false;
        // An earlier point may still hold a shift that a smaller one has since replaced; comparing
        // with the final offset filters it out.
        if (std::fabs(r.offsetX - offset.x) <= math::kLengthTolerance &&
            std::fabs(r.offsetY - offset.y) <= math::kLengthTolerance) {
            flagX = r.hasX && std::fabs((r.x - position.x) - r.offsetX) < tolerances[k];
            flagY = r.hasY && std::fabs((r.y - position.y) - r.offsetY) < tolerances[k];
        }
        // Written for every point, also when false, so a flag from an earlier snap does not
        // linger.
        point->setSnapX(flagX);
        point->setSnapY(flagY);
        if (flagX || flagY) mSnappedControlPointIds.push_back(point->id());
        ++k;
    }

    // The moves.
    arch::Architecture* building = currentArchitecture();
    k = 0;
    for (arch::ControlPoint* point : mMovedControlPoints) {
        if (point == nullptr) continue;
        const SnapResult& r = results[k];
        // The common offset also moves points that found no axis, which keeps the moved shape
        // rigid; per point, those stay where they are.
        const math::Vector2<float> move = perPoint ? math::Vector2<float>{r.offsetX, r.offsetY} : offset;
        const math::Vector3<float>& p = places[k];
        if (building != nullptr)
            building->debugTrace("real snap control point %d", static_cast<int>(point->id().value()));
        point->setPosition({p.x + move.x, p.y + move.y, p.z});
        ++k;
    }
    return offset;
}

} // namespace core
