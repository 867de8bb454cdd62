// The import of projects of the previous generation and of scans: duplicate nodes and
// node-less control points removed, the plan editor asked to merge free walls and room
// contours and, for scans, to make rooms, and openings given the wall surfaces they
// stand in.

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "Architecture/Architecture.h"
#include "Architecture/Objects/Object.h"
#include "Architecture/Objects/ObjectConstraintType.h"
#include "Architecture/Rooms/Room.h"
#include "Architecture/Storey.h"
#include "Architecture/Tests/ModelTestSupport.h"
#include "Architecture/Tests/ObjectTestSupport.h"
#include "Architecture/Tests/StoreyLoadTestSupport.h"
#include "Architecture/Tests/WallTestSupport.h"
#include "Architecture/Walls/ControlPoint.h"
#include "Architecture/Walls/Node.h"
#include "Architecture/Walls/NodeList.h"
#include "Architecture/architecture.pb.h"
#include "Platform/LogCapture.h"

namespace {

using model_test::at;
using model_test::Building;

// Selects which import flag the saved message carries. Both kinds are loaded with the current
// proto version, so in these tests the flag alone tells the load that it has an import in front of
// it.
enum class Origin { kPreviousGeneration, kScan };

// The building's message, flagged as an import.
proto::arch::Architecture imported(arch::Architecture& building, Origin origin) {
    // The building is saved in full first and the flag set afterwards, so nothing that save writes
    // can undo it. One flag is set per message, never both.
    proto::arch::Architecture message;
    building.save(&message);
    if (origin == Origin::kPreviousGeneration)
        message.set_v2project(true);
    else
        message.set_vmrascanproject(true);
    return message;
}

// Ids are compared instead of pointers because the loaded building has objects of its own. The
// order of the points is kept, so a comparison of two results also checks their order.
std::vector<arch::Id> idsOf(const std::vector<arch::ControlPoint*>& points) {
    std::vector<arch::Id> ids;
    for (arch::ControlPoint* point : points) ids.push_back(point->id());
    return ids;
}

// Keeps the info entries that start with the import prefix, in the order logged. rfind with
// position 0 can match only at the very start of the text, so other info messages of the load do
// not disturb the expected lines.
std::vector<std::string> infoLines(const platform::ScopedLogCapture& capture) {
    std::vector<std::string> lines;
    for (const platform::LogEntry& entry : capture.at(platform::kLogInfo))
        if (entry.text.rfind("Error import v2", 0) == 0) lines.push_back(entry.text);
    return lines;
}

// A node drawn twice, within 0.01 of the earlier one on both axes, is removed; one 0.02
// away is a node of its own. Its control point, left without a node, goes too.
TEST(Storey, ImportRemovesNodesDrawnTwiceAtOnePlace) {
    Building source;
    model_test::PlanBuilder plan(source.storey());
    arch::NodeList* twice = plan.list();
    arch::Node* kept = plan.node(twice, {0, 0});
    // The offset is 0.01 on each axis, which is about 0.014 in a straight line. The node therefore
    // counts as a duplicate only because the axes are compared separately; a limit of 0.01 on the
    // distance would keep it.
    arch::Node* duplicate = plan.node(twice, {0.01f, 0.01f});
    // A third node leaves the list with two after the removal, so it is still a path with a length
    // and can be looked up by its id.
    plan.node(twice, {1, 0});
    arch::NodeList* apart = plan.list();
    plan.node(apart, {0, 5});
    plan.node(apart, {0.02f, 5});
    plan.node(apart, {1, 5});
    // The ids are read from the source building and looked up in the loaded one, so the test
    // relies on ids surviving save and load.
    const arch::Id duplicateId = duplicate->id();
    const arch::Id freedPoint = duplicate->controlPoint()->id();
    // The expected text names the kept node before the duplicate and prints the kept node's
    // position, 0 and 0, not 0.01. The fixed part takes 121 characters, so 160 holds three ids of
    // up to 11 characters each and the terminator.
    char first[160];
    std::snprintf(
        first, sizeof first,
        "Error import v2 : different nodes ( %d and %d ) from same nodelist ( %d ) at same position ( "
        "Point[{0.000000000,0.000000000}] )",
        static_cast<int>(kept->id().value()), static_cast<int>(duplicateId.value()),
        static_cast<int>(twice->id().value()));
    char second[96];
    std::snprintf(second, sizeof second, "Error import v2 : control point ( %d ) without a node",
                  static_cast<int>(freedPoint.value()));
    const arch::Id twiceId = twice->id();
    const arch::Id apartId = apart->id();
    const proto::arch::Architecture message = imported(source.architecture, Origin::kPreviousGeneration);

    // The capture starts after the source is built and saved, so it holds just what the load logs.
    platform::ScopedLogCapture capture;
    Building loaded;
    loaded.architecture.load(message, arch::Architecture::kCurrentProtoVersion);
    arch::Storey& storey = loaded.storey();
    EXPECT_EQ(storey.findNode(duplicateId), nullptr);
    EXPECT_EQ(storey.findNodeList(twiceId)->nodeCount(), 2u);
    EXPECT_EQ(storey.findNodeList(twiceId)->firstNode()->id(), kept->id());
    EXPECT_EQ(storey.findNodeList(apartId)->nodeCount(), 3u);
    EXPECT_EQ(storey.findControlPoint(freedPoint), nullptr);
    // The order is part of the check: removing the duplicate node is what leaves its control point
    // without a node, so that line can only come second.
    EXPECT_EQ(infoLines(capture), (std::vector<std::string>{first, second}));
}

// Control points without a node are removed wherever they are in the map: after each
// removal the walk starts again from the lowest id.
TEST(Storey, ImportRemovesEveryControlPointWithoutANode) {
    Building source;
    arch::Storey& storey = source.storey();
    // One loose point is created before the path and one after it, so the path's two used points
    // lie between them and a walk that stopped at the first removal would miss the second.
    const arch::Id low = storey.createControlPointWithoutCommand(storey.architecture()->newId())->id();
    model_test::Sketch sketch(source);
    sketch.path({{0, 0}, {4, 0}});
    sketch.build();
    const arch::Id high = storey.createControlPointWithoutCommand(storey.architecture()->newId())->id();
    const proto::arch::Architecture message = imported(source.architecture, Origin::kPreviousGeneration);

    platform::ScopedLogCapture capture;
    Building loaded;
    loaded.architecture.load(message, arch::Architecture::kCurrentProtoVersion);
    EXPECT_EQ(loaded.storey().findControlPoint(low), nullptr);
    EXPECT_EQ(loaded.storey().findControlPoint(high), nullptr);
    // The two points left are the ends of the path, which have nodes.
    EXPECT_EQ(loaded.storey().controlPoints().size(), 2u);
    EXPECT_EQ(loaded.storey().walls().size(), 1u);
    EXPECT_EQ(infoLines(capture).size(), 2u);
}

// The plan editor merges each free wall piece and each room contour with its neighbours
// and, for scans only, makes the rooms that close around each path, every call in a
// command group of its own that leaves no history.
TEST(Storey, ImportHandsFreeWallsRoomsAndScanPathsToThePlanEditor) {
    for (Origin origin : {Origin::kPreviousGeneration, Origin::kScan}) {
        const bool scan = origin == Origin::kScan;
        SCOPED_TRACE(scan ? "a scan" : "a previous-generation project");
        Building source;
        model_test::Sketch sketch(source);
        arch::NodeList* free = sketch.path({{0, 0}, {4, 0}});
        arch::Room* room = sketch.room({{0, 2}, {4, 2}, {4, 6}, {0, 6}});
        sketch.build();
        // Listed from the start of the path to its end; the scan checks below depend on this
        // order.
        const std::vector<arch::Id> freePoints{sketch.at({0, 0})->id(), sketch.at({4, 0})->id()};
        std::vector<arch::ControlPoint*> contourPoints;
        room->contour()->appendControlPoints(contourPoints);
        const arch::Id freeId = free->id();
        const arch::Id contourId = room->contour()->id();
        const proto::arch::Architecture message = imported(source.architecture, origin);

        Building loaded;
        // The application and the editor are set up on the loaded building before load runs,
        // because they record the groups and calls made during it.
        model_test::GroupingApplication application(loaded.architecture);
        model_test::FakePlanEditor editor(loaded.architecture);
        loaded.architecture.load(message, arch::Architecture::kCurrentProtoVersion);

        // One free wall and one room give two merges, the wall first. The checks below index into
        // the list, so a wrong count ends the test here.
        ASSERT_EQ(editor.merges.size(), 2u);
        const model_test::FakePlanEditor::Merge& wall = editor.merges[0];
        EXPECT_FALSE(wall.snap);
        EXPECT_EQ(wall.controlPoints.size(), 2u);
        // The order of a free wall's points is left open here, whereas the contour's points below
        // must come in contour order.
        EXPECT_TRUE(
            std::is_permutation(wall.controlPoints.begin(), wall.controlPoints.end(), freePoints.begin()));
        EXPECT_EQ(wall.nodeLists, std::vector<arch::Id>{freeId});
        EXPECT_FALSE(wall.perPoint);
        const model_test::FakePlanEditor::Merge& contour = editor.merges[1];
        EXPECT_FALSE(contour.snap);
        EXPECT_EQ(contour.controlPoints, idsOf(contourPoints));
        EXPECT_EQ(contour.nodeLists, std::vector<arch::Id>{contourId});
        EXPECT_FALSE(contour.perPoint);

        // Groups are compared in the order they were opened. A previous-generation project opens
        // 4: these three and the height group. A scan opens 6, with two for rooms in between.
        std::vector<std::string> groups{"Storey::load Fix rooms/nodelists with 0-1 nodes",
                                        "Storey::loadV2OrVMRAScanProject mergeSolve freewalls",
                                        "Storey::loadV2OrVMRAScanProject mergeSolve rooms"};
        if (scan) {
            // Rooms are asked for on both paths, the open wall as well as the contour, in the same
            // order as the merges.
            ASSERT_EQ(editor.roomMakings.size(), 2u);
            EXPECT_EQ(editor.roomMakings[0].controlPoints, freePoints);
            EXPECT_EQ(editor.roomMakings[1].controlPoints, idsOf(contourPoints));
            for (const model_test::FakePlanEditor::RoomMaking& making : editor.roomMakings) {
                EXPECT_TRUE(making.requireOnPath);
                EXPECT_EQ(making.floorMaterial, "");
                EXPECT_EQ(making.ceilingMaterial, "");
                EXPECT_FALSE(making.isTerrain);
                EXPECT_TRUE(making.isCeilingVisible);
                EXPECT_NE(making.group, nullptr);
            }
            // Adds two equal entries, one for each path.
            groups.insert(groups.end(), 2, "Storey::loadV2OrVMRAScanProject create rooms");
        } else {
            EXPECT_TRUE(editor.roomMakings.empty()) << "only scans get their rooms made";
        }
        groups.push_back("Storey::Set all nodes on closed nodelists to the nodelist's maximum height");
        EXPECT_EQ(application.opened, groups);
        // Each group that was opened must also have been closed by the end of the load.
        EXPECT_EQ(application.leftOpen, 0);
        for (const model_test::FakePlanEditor::Merge& merge : editor.merges) EXPECT_NE(merge.group, nullptr);
        EXPECT_TRUE(application.history.children().empty());
    }
}

// An opening stored on the ground is given the wall it stands in: its first surface is
// the centre of the wall, and it moves onto the wall's axis.
TEST(Storey, ImportFastensOpeningsToTheWallsTheyStandIn) {
    // The catalogue and the creation are declared before both buildings, so they are in place for
    // the load and are destroyed after the buildings.
    model_test::FakeCatalogue catalogue;
    catalogue.types["window"] = arch::eObjectConstraintTypeInWall;
    model_test::FakeElementCreation creation;
    const math::AABB3<float> box{{-0.5f, -0.1f, 0.0f}, {0.5f, 0.1f, 1.2f}};
    creation.boxes["window"] = box;
    Building source;
    model_test::Sketch sketch(source);
    arch::NodeList* wall = sketch.path({{0, 0}, {4, 0}});
    sketch.build();
    // The window stands 0.02 off the wall's axis. Its box reaches 0.1 to either side, so it spans
    // -0.08 to 0.12 in y and still crosses the axis, and 1.5 to 2.5 in x, well inside the wall's 0
    // to 4.
    arch::Object* window = model_test::makeObject(source.storey(), arch::eObjectConstraintTypeInWall, box,
                                                  at(2, 0.02f, 0.9f), "window");
    // The stored constraint has no element, so a link to the wall found after loading can only
    // come from the import.
    model_test::fasten(window, {{nullptr, "Ground", {}}});
    const arch::Id wallId = wall->id();
    const proto::arch::Architecture message = imported(source.architecture, Origin::kPreviousGeneration);

    Building loaded;
    loaded.architecture.load(message, arch::Architecture::kCurrentProtoVersion);
    ASSERT_EQ(loaded.storey().objects().size(), 1u);
    arch::Object* back = loaded.storey().objects()[0];
    const std::vector<arch::ObjectConstraint2>& entries = back->constraints2();
    ASSERT_FALSE(entries.empty());
    // The element and its node are asserted before use, since a null in either would crash the
    // checks that follow.
    ASSERT_NE(entries[0].element, nullptr);
    ASSERT_NE(entries[0].element->asNode(), nullptr);
    // The surface belongs to a node, and the wall is recognised by the list that node is in.
    EXPECT_EQ(entries[0].element->asNode()->nodeList()->id(), wallId);
    EXPECT_NE(entries[0].surfaceId.find("_center"), std::string::npos) << entries[0].surfaceId;
    // The tolerance is a tenth of the initial offset of 0.02, so a window left where it was would
    // fail.
    EXPECT_NEAR(back->transform().position.y, 0.0f, 0.002f);
}

} // namespace
