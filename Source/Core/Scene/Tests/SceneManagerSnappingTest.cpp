// Snapping a point: onto the x and y of nearby control points (strictly within the
// tolerance, the nearest, the first on a tie, never an excluded point, only points whose
// height span holds the point's height, which a room's corner raises to the room's top;
// the storey's own points only while snapping is on), and onto the ends of other wires.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "Architecture/Annotations/Wire.h"
#include "Architecture/Annotations/WireSnapshot.h"
#include "Architecture/Architecture.h"
#include "Architecture/Rooms/Room.h"
#include "Architecture/Storey.h"
#include "Architecture/Tests/WallTestSupport.h"
#include "Architecture/Walls/ControlPoint.h"
#include "Architecture/Walls/Node.h"
#include "Architecture/Walls/NodeList.h"
#include "Core/Scene/SceneManager.h"
#include "Core/Tests/Support/EditingHarness.h"
#include "Core/Tests/Support/FakeEditorHost.h"
#include "Core/Tests/Support/SnapSettings.h"

namespace {

using Vec2 = math::Vector2<float>;
using Vec3 = math::Vector3<float>;

class SceneManagerSnapping : public velmora_test::EditingHarness {
protected:
    // The control point at (x, y) of a free wall starting there at `altitude` (its other
    // end lies far from every snapping band of the tests).
    arch::ControlPoint* pointAt(float x, float y, float altitude = 0.0f) {
        model_test::PlanBuilder plan(storey());
        arch::NodeList* list = plan.list(altitude);
        arch::Node* first = plan.node(list, {x, y});
        plan.node(list, {x + 25.0f, y + 25.0f});
        // The returned walls are not used; the read comes before the node's control point is asked
        // for, as it does in the room set-up below.
        storey().walls();
        return first->controlPoint();
    }

    // Snapping starts switched off; the cases set the flag themselves before they call the scene.
    velmora_test::SnapSettings settings{false};
};

TEST_F(SceneManagerSnapping, AlignsEachAxisOnTheNearestPointStrictlyWithinTheTolerance) {
    // Corners of a room whose walls end below the point's height; the room's top is above it.
    model_test::PlanBuilder plan(storey());
    arch::Room* room = model_test::roomOn(storey(), plan, 0.0f, 2.5f,
                                          {{4.0f, 0.15f}, {8.0f, 0.15f}, {8.0f, 4.0f}, {4.0f, 4.0f}});
    storey().walls();
    // Each point lies near one axis of the query point (0, 0) and at least 5 m off along the
    // other, so it can align a single coordinate. The names give the offset that a case should get
    // back.
    std::map<std::string, arch::ControlPoint*> points{
        {"y at the tolerance", pointAt(5.0f, 0.2f)},   {"y 0.1 above", pointAt(6.0f, 0.1f)},
        {"y 0.1 below", pointAt(7.0f, -0.1f)},         {"y 0.05 above", pointAt(-6.0f, 0.05f)},
        {"x 0.1 left", pointAt(-0.1f, 6.0f)},          {"x 0.05 right", pointAt(0.05f, -7.0f)},
        {"x at the tolerance", pointAt(-0.2f, -8.0f)}, {"upper level, y 0.01", pointAt(-8.0f, 0.01f, 3.0f)},
    };
    std::vector<arch::Node*> corners;
    room->contour()->appendNodes(corners);
    // Picks the corner at (4, 0.15) out of the contour. The corner at (8, 0.15) has the same y, so
    // x has to be compared too.
    for (arch::Node* node : corners)
        if (node->controlPoint()->position().x == 4.0f && node->controlPoint()->position().y == 0.15f)
            points["room corner, y 0.15"] = node->controlPoint();
    // Eight free points and the corner. If the corner was not found the test stops here, before
    // the lookup below could insert a null pointer under its name.
    ASSERT_EQ(points.size(), 9u);
    arch::ControlPoint* corner = points["room corner, y 0.15"];
    const float wallTop = corner->position().z + corner->height();
    const float roomTop = room->contour()->altitude() + room->height() + room->topSlabThickness();
    ASSERT_LT(wallTop + 0.01f, roomTop);
    // Halfway between the top of the room's walls and the top of the room, so a point at this
    // height is over the first and under the second. The assertion above keeps the two at least 1
    // cm apart.
    const float aboveWalls = (wallTop + roomTop) * 0.5f;

    struct Case {
        const char* name;
        // Names from the map, in the order they are handed over; the order decides a tie.
        std::vector<std::string> candidates;
        std::vector<std::string> excluded;
        bool snap;
        float z;
        core::SceneManager::AxisSnap expected;
    };
    // An expected snap is x, y, aligned in x, aligned in y; an axis without alignment keeps the
    // query's 0. In "the nearer later one" y 0.05 beats 0.1 and x 0.05 beats -0.1, giving (0.05,
    // 0.05). With snapping on and three points excluded, 0.1 is the nearest y left, ahead of the
    // room corner's 0.15, and -0.1 the nearest x. The upper level's y 0.01 would win if its
    // height, 3 m against the query's 1 m, did not rule it out.
    const Case cases[] = {
        {"at the tolerance: no alignment",
         {"y at the tolerance", "x at the tolerance"},
         {},
         false,
         1.0f,
         {0.0f, 0.0f, false, false}},
        {"equal distances: the first",
         {"y 0.1 above", "y 0.1 below"},
         {},
         false,
         1.0f,
         {0.0f, 0.1f, false, true}},
        {"equal distances the other way",
         {"y 0.1 below", "y 0.1 above"},
         {},
         false,
         1.0f,
         {0.0f, -0.1f, false, true}},
        {"the nearer later one",
         {"y 0.1 above", "y 0.05 above", "x 0.1 left", "x 0.05 right"},
         {},
         false,
         1.0f,
         {0.05f, 0.05f, true, true}},
        {"an excluded point",
         {"y 0.1 above", "y 0.05 above", "x 0.05 right"},
         {"y 0.05 above", "x 0.05 right"},
         false,
         1.0f,
         {0.0f, 0.1f, false, true}},
        {"snapping off: the storey's points do not count", {}, {}, false, 1.0f, {0.0f, 0.0f, false, false}},
        {"snapping on: the storey's points in both bands", {}, {}, true, 1.0f, {0.05f, 0.05f, true, true}},
        {"snapping on, with exclusions",
         {},
         {"y 0.05 above", "x 0.05 right", "y 0.1 below"},
         true,
         1.0f,
         {-0.1f, 0.1f, true, true}},
        {"a point of another level", {"upper level, y 0.01"}, {}, false, 1.0f, {0.0f, 0.0f, false, false}},
        {"above a free wall's top", {"y 0.1 above"}, {}, false, aboveWalls, {0.0f, 0.0f, false, false}},
        {"a room corner reaches the room's top",
         {"y 0.1 above", "room corner, y 0.15"},
         {},
         false,
         aboveWalls,
         {0.0f, 0.15f, false, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        settings.snap = c.snap;
        std::vector<arch::ControlPoint*> candidates;
        std::vector<arch::ControlPoint*> excluded;
        // at() throws on a misspelt name, where operator[] would add a null control point to the
        // list.
        for (const std::string& name : c.candidates) candidates.push_back(points.at(name));
        for (const std::string& name : c.excluded) excluded.push_back(points.at(name));
        // The query lies on both axes, so a point's offset is its own coordinate. The points "at
        // the tolerance" carry the same 0.2f as the limit, which makes the comparison exact and
        // shows that the limit itself is outside.
        const core::SceneManager::AxisSnap snap =
            scene().snapToControlPointAxes(&storey(), candidates, excluded, {0.0f, 0.0f, c.z}, 0.2f);
        EXPECT_FLOAT_EQ(snap.x, c.expected.x);
        EXPECT_FLOAT_EQ(snap.y, c.expected.y);
        // The flags are needed beside the coordinates: an x of 0 could be an alignment at 0 or
        // none.
        EXPECT_EQ(snap.alignedX, c.expected.alignedX);
        EXPECT_EQ(snap.alignedY, c.expected.alignedY);
    }
}

TEST_F(SceneManagerSnapping, MovesOntoTheNearestEndOfAnotherWireWithinTheTolerance) {
    const auto wire = [this](const Vec3& start, const Vec3& end) {
        arch::WireSnapshot snapshot;
        snapshot.startPoint = start;
        snapshot.endPoint = end;
        return storey().createWireWithoutCommand(snapshot);
    };
    // Both ends of this wire are nearer to the query points around the origin than the ends of the
    // other two, so ignoring it changes the answer.
    arch::Wire* own = wire({0.0f, 0.0f, 1.0f}, {0.05f, 0.0f, 1.0f});
    wire({0.3f, 0.0f, 1.0f}, {0.0f, 0.25f, 1.0f});
    wire({5.0f, 5.0f, 1.0f}, {0.15f, 0.0f, 1.0f});
    struct Case {
        const char* name;
        bool snap;
        // The wire whose ends are left out of the search; null leaves out none.
        arch::Wire* skip;
        Vec3 point;
        float tolerance;
        Vec3 expected;
    };
    // From (0, 0) the foreign ends lie 0.15, 0.25 and 0.3 away, so (0.15, 0) wins within 0.2 and
    // nothing is reached within 0.1. From (0.04, 0) the wire's own end is 0.01 away and is taken
    // once no wire is skipped. From (0, 0.75) to (0, 0.25) is exactly 0.5, free of rounding, and
    // still snaps: this limit is inclusive, unlike the one for control point axes.
    const Case cases[] = {
        {"snapping off", false, own, {0.0f, 0.0f, 1.0f}, 1.0f, {0.0f, 0.0f, 1.0f}},
        {"the nearest end of another wire", true, own, {0.0f, 0.0f, 1.0f}, 0.2f, {0.15f, 0.0f, 1.0f}},
        {"the given wire's own ends never", true, own, {0.04f, 0.0f, 1.0f}, 0.2f, {0.15f, 0.0f, 1.0f}},
        {"exactly at the tolerance", true, own, {0.0f, 0.75f, 1.0f}, 0.5f, {0.0f, 0.25f, 1.0f}},
        {"beyond the tolerance", true, own, {0.0f, 0.0f, 1.0f}, 0.1f, {0.0f, 0.0f, 1.0f}},
        {"without a wire to skip", true, nullptr, {0.04f, 0.0f, 1.0f}, 0.2f, {0.05f, 0.0f, 1.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        settings.snap = c.snap;
        // The call moves the point in place, so it works on a copy of the constant case.
        Vec3 point = c.point;
        scene().snapToWireEnds(c.skip, point, c.tolerance);
        // Compared exactly: a snapped point takes over the end's coordinates and an unsnapped one
        // keeps its own.
        EXPECT_EQ(point, c.expected);
    }
}

} // namespace
