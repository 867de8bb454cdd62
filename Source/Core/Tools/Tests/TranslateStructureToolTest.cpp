// Dragging walls and rooms as the selection tool drives the tool: constructor, begin,
// update per finger position, end or cancel, inside an outer group the test opens. In the
// plan the structures follow the finger in the plane of the first list; a move that leaves
// crossing walls, or a cancelled one, leaves the storey as it was; moving only free walls
// lets the rooms they close be made at the end.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "Architecture/Objects/Object.h"
#include "Architecture/Objects/ObjectConstraint2.h"
#include "Architecture/Objects/ObjectConstraintType.h"
#include "Architecture/Objects/ObjectSnapshot.h"
#include "Architecture/Rooms/Room.h"
#include "Architecture/Rooms/RoomSnapshot.h"
#include "Architecture/Services/ModelServices.h"
#include "Architecture/Storey.h"
#include "Architecture/Tests/StoreyCanonical.h"
#include "Architecture/Tests/WallNodeSnapshot.h"
#include "Architecture/Walls/ControlPoint.h"
#include "Architecture/Walls/Node.h"
#include "Architecture/Walls/NodeList.h"
#include "Architecture/Walls/NodeSnapshot.h"
#include "Architecture/Walls/Wall.h"
#include "Core/Entities/ArchitectureSite.h"
#include "Core/Entities/RoomEntity.h"
#include "Core/Entities/StoreyNode.h"
#include "Core/Entities/SubEntity.h"
#include "Core/Entities/TranslateGrip.h"
#include "Core/Entities/TranslateGripWall.h"
#include "Core/Scene/RoomGrips.h"
#include "Core/Scene/SceneManager.h"
#include "Core/Scene/WallGrips.h"
#include "Core/Tests/Support/EditingHarness.h"
#include "Core/Tests/Support/FakeEditorCamera.h"
#include "Core/Tests/Support/FakeEditorHost.h"
#include "Core/Tests/Support/GeneratedHouse.h"
#include "Core/Tests/Support/PlanShape.h"
#include "Core/Tools/SelectionTool.h"
#include "Core/Tools/ToolManager.h"
#include "Core/Tools/TranslateStructureTool.h"
#include "Core/core.pb.h"
#include "Math/PolygonPredicates.h"

namespace {

using model_test::canonical;
using Vec2 = math::Vector2<float>;
using Vec3 = math::Vector3<float>;

class TranslateStructureTool : public velmora_test::EditingHarness {
protected:
    void SetUp() override {
        EditingHarness::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        setMode(arch::eEditionModePlan);
    }
    void TearDown() override {
        tool.reset();
        if (host)
            while (host->hasCommandGroup()) host->endCommandGroup();
        EditingHarness::TearDown();
    }

    // A wall path through the points, 2.5 m high and 0.1 m thick, built as one step.
    arch::NodeList* path(const std::vector<Vec2>& points, bool closed = false) {
        host->beginCommandGroup("TranslateStructureToolTest::path", false);
        arch::NodeList* list = storey().createNodeList();
        for (const Vec2& p : points) {
            const arch::NodeSnapshot snapshot = arch_test::wallNode(p);
            list->addNode(storey().createNode(snapshot));
        }
        if (closed) list->close();
        host->endCommandGroup();
        storey().walls();
        frame();
        return list;
    }
    arch::Room* room(const std::vector<Vec2>& contour) {
        arch::NodeList* list = path(contour, true);
        host->beginCommandGroup("TranslateStructureToolTest::room", false);
        arch::RoomSnapshot snapshot;
        snapshot.contourId = list->id();
        arch::Room* made = storey().createRoom(snapshot);
        host->endCommandGroup();
        storey().walls();
        frame();
        return made;
    }
    static std::vector<arch::ControlPoint*> pointsOf(arch::NodeList* list) {
        std::vector<arch::ControlPoint*> points;
        list->appendControlPoints(points);
        return points;
    }
    // The walls along the list, as the structures a selection of them hands over.
    static std::vector<arch::Structure*> wallsOf(arch::NodeList* list) {
        std::vector<arch::Wall*> walls;
        list->appendWalls(walls, false);
        return {walls.begin(), walls.end()};
    }
    void make(const std::vector<arch::ControlPoint*>& points,
              const std::vector<arch::Structure*>& structures) {
        tool =
            std::make_unique<core::TranslateStructureTool>(toolManager->selectionTool(), points, structures);
    }
    // The finger over a plan point.
    Vec2 screenOver(const Vec2& plan, float altitude = 0.0f) { return toScreen({plan.x, plan.y, altitude}); }
    // The gesture as the selection tool runs it, inside the test's own group: press at
    // `from`, one update per finger position.
    void press(const Vec3& from) {
        host->beginCommandGroup("TranslateStructureToolTest::gesture", false);
        tool->begin(from, screenOver({from.x, from.y}, from.z));
    }
    void moveTo(const Vec2& plan) { tool->update({}, screenOver(plan)); }
    Vec3 at(arch::ControlPoint* point) { return point->position(); }
    // An object of the type at `position`, resting on the named surface of `element`.
    arch::Object* placedOn(const char* typeName, std::int32_t constraintType, const Vec3& position,
                           arch::Element* element, const char* surface) {
        arch::ObjectSnapshot snapshot;
        snapshot.typeName = typeName;
        snapshot.constraintType = constraintType;
        snapshot.transform.position = position;
        arch::Object* object = site().currentStoreyNode()->createObject(snapshot, false);
        arch::ObjectConstraint2 entry{element, surface, {}};
        object->localTransform(entry, object->modelBox(), object->transform());
        object->setConstraints2Value({entry});
        frame();
        return object;
    }

    std::unique_ptr<core::TranslateStructureTool> tool;
};

TEST_F(TranslateStructureTool, InThePlanTheStructuresFollowTheFingerAndKeepTheirAltitude) {
    arch::NodeList* wall = path({{0.0f, 0.0f}, {4.0f, 0.0f}});
    const std::vector<arch::ControlPoint*> points = pointsOf(wall);
    ASSERT_EQ(points.size(), 2u);
    make(points, wallsOf(wall));
    EXPECT_FALSE(tool->movesWholeStructures());
    press({2.0f, 0.0f, 0.0f});
    EXPECT_EQ(host->openGroups().size(), 2u);
    EXPECT_EQ(tool->grabOffset, (Vec3{0.0f, 0.0f, 0.0f}));

    moveTo({3.0f, -1.5f});
    EXPECT_NEAR(at(points[0]).x, 1.0f, 1e-4f);
    EXPECT_NEAR(at(points[0]).y, -1.5f, 1e-4f);
    EXPECT_NEAR(at(points[1]).x, 5.0f, 1e-4f);
    EXPECT_NEAR(at(points[1]).y, -1.5f, 1e-4f);
    // Every update starts again from the press.
    moveTo({2.5f, 2.0f});
    EXPECT_NEAR(at(points[0]).x, 0.5f, 1e-4f);
    EXPECT_NEAR(at(points[0]).y, 2.0f, 1e-4f);
    EXPECT_EQ(at(points[0]).z, 0.0f);
    EXPECT_EQ(wall->altitude(), 0.0f);

    EXPECT_TRUE(tool->end({}));
    EXPECT_EQ(host->openGroups().size(), 1u);
    host->endCommandGroup();
    EXPECT_NEAR(at(points[1]).x, 4.5f, 1e-4f);
}

TEST_F(TranslateStructureTool, TheFingerIsKeptWithinThePlanBeforeTheDisplacement) {
    arch::NodeList* wall = path({{0.0f, 0.0f}, {4.0f, 0.0f}});
    const std::vector<arch::ControlPoint*> points = pointsOf(wall);
    make(points, wallsOf(wall));
    press({0.0f, 0.0f, 0.0f});
    moveTo({70.0f, -60.0f});
    EXPECT_NEAR(at(points[0]).x, 50.0f, 1e-3f);
    EXPECT_NEAR(at(points[0]).y, -50.0f, 1e-3f);
    EXPECT_NEAR(at(points[1]).x, 54.0f, 1e-3f);
}

TEST_F(TranslateStructureTool, CancelledOrEndingWithCrossingWallsLeavesTheStoreyAsItWas) {
    path({{0.0f, 0.0f}, {4.0f, 0.0f}});
    arch::NodeList* moved = path({{1.0f, 1.0f}, {1.0f, 3.0f}});
    const model_test::Canonical before = canonical(storey());
    const std::vector<arch::ControlPoint*> points = pointsOf(moved);

    // Cancelled half way: the test's group stays open, the storey is back.
    make(points, wallsOf(moved));
    press({1.0f, 2.0f, 0.0f});
    moveTo({2.0f, 3.0f});
    tool->cancel();
    EXPECT_EQ(host->openGroups().size(), 1u);
    EXPECT_EQ(canonical(storey()), before) << model_test::difference(canonical(storey()), before);
    host->endCommandGroup();

    // One end pulled across the other wall: crossing walls, the move is undone.
    make({points[0]}, wallsOf(moved));
    press({1.0f, 1.0f, 0.0f});
    moveTo({2.0f, -1.5f});
    EXPECT_FALSE(tool->end({}));
    EXPECT_EQ(host->openGroups().size(), 1u);
    host->cancelCommandGroup();
    EXPECT_EQ(canonical(storey()), before) << model_test::difference(canonical(storey()), before);
}

// A junction where a crossing wall meets a run of walls, dragged with the run's walls only:
// the crossing wall is unhooked there once per drag. Every step must end as a drag made of
// that step alone, and a cancel leave the storey as it was.
TEST_F(TranslateStructureTool, EveryStepEndsAsADragOfThatStepAloneWould) {
    arch::NodeList* run = path({{0.0f, 0.0f}, {2.0f, 0.0f}, {4.0f, 0.0f}});
    arch::ControlPoint* junction = pointsOf(run)[1];
    host->beginCommandGroup("TranslateStructureToolTest::crossing", false);
    arch::NodeList* crossing = storey().createNodeList();
    for (const Vec2& p : {Vec2{2.0f, -2.0f}, Vec2{2.0f, 0.0f}, Vec2{2.0f, 2.0f}}) {
        arch::NodeSnapshot snapshot = arch_test::wallNode(p);
        if (p.y == 0.0f) snapshot.controlPointId = junction->id();
        crossing->addNode(storey().createNode(snapshot));
    }
    host->endCommandGroup();
    frame();
    const arch::Id junctionId = junction->id();
    const arch::Id runId = run->id();
    const model_test::Canonical before = canonical(storey());
    // Off the crossing wall, back onto it a little aside, beside the run's far end.
    const Vec2 fingers[] = {{2.6f, 0.8f}, {2.05f, -0.5f}, {3.9f, 0.1f}, {1.2f, -1.0f}};
    const auto drag = [&](const std::vector<Vec2>& steps) {
        std::vector<std::vector<std::string>> shapes;
        make({storey().findControlPoint(junctionId)}, wallsOf(storey().findNodeList(runId)));
        press({2.0f, 0.0f, 0.0f});
        for (const Vec2& finger : steps) {
            moveTo(finger);
            shapes.push_back(velmora_test::planShape(storey()));
        }
        tool->cancel();
        EXPECT_EQ(canonical(storey()), before) << model_test::difference(canonical(storey()), before);
        host->endCommandGroup();
        return shapes;
    };
    const std::vector<std::vector<std::string>> steps = drag({std::begin(fingers), std::end(fingers)});
    ASSERT_EQ(steps.size(), std::size(fingers));
    for (std::size_t i = 0; i < std::size(fingers); ++i) {
        SCOPED_TRACE(i);
        const std::vector<std::vector<std::string>> alone = drag({fingers[i]});
        ASSERT_EQ(alone.size(), 1u);
        EXPECT_EQ(steps[i], alone[0]);
    }
}

std::string mm(float v) {
    return std::to_string(std::lround(v * 1000.0f));
}

// What the readers of a storey's plan read, without ids, sorted: each wall piece (its ends
// in order, altitude, height, the bound of its height and its footprint's corners), each
// node list (its box, how many lists its box meets, whether a list carries it) and each room
// (its centroid, outline parts and indoor area).
std::vector<std::string> readings(arch::Storey& storey) {
    std::vector<std::string> out;
    for (arch::Wall* wall : storey.walls()) {
        const math::Segment2<float> axis = wall->segment();
        std::string a = mm(axis.start.x) + "," + mm(axis.start.y);
        std::string b = mm(axis.end.x) + "," + mm(axis.end.y);
        if (b < a) std::swap(a, b);
        std::string text = "wall " + a + " " + b + " a" + mm(wall->altitude()) + " h" + mm(wall->height()) +
                           " max" + mm(std::min(wall->maximumHeight(), 1e6f)) + " outline";
        std::vector<std::string> corners;
        for (const math::Vector2<float>& p : wall->geometry().outer)
            corners.push_back(mm(p.x) + "," + mm(p.y));
        std::sort(corners.begin(), corners.end());
        for (const std::string& corner : corners) text += " " + corner;
        out.push_back(text);
    }
    for (arch::NodeList* list : storey.nodeLists()) {
        const math::AABB3<float>& box = list->aabb();
        out.push_back("list " + mm(box.min.x) + "," + mm(box.min.y) + " " + mm(box.max.x) + "," +
                      mm(box.max.y) + " meets " + std::to_string(list->rtreeIntersectedNodeLists().size()) +
                      (list->constraint().nodeList != nullptr ? " carried" : ""));
    }
    for (arch::Room* room : storey.rooms()) {
        const math::Vector2<float> c = room->contourCentroid();
        out.push_back("room " + mm(c.x) + "," + mm(c.y) + " parts " +
                      std::to_string(room->geometry().size()) + " area " + mm(room->indoorAreaSize()));
    }
    std::sort(out.begin(), out.end());
    return out;
}

// The readings of the storey's plan loaded afresh into a building of its own.
std::vector<std::string> freshReadings(arch::Storey& storey) {
    proto::arch::Architecture message;
    storey.architecture()->save(&message);
    // Loaded apart from the application: its repairs would otherwise open and cancel groups
    // of the application's history, and end the gesture's open groups with it.
    arch::ApplicationHost* application = arch::ModelServices::application();
    arch::ModelServices::setApplication(nullptr);
    arch::Architecture fresh(arch::Architecture::kCurrentProtoVersion);
    EXPECT_TRUE(fresh.load(message, arch::Architecture::kCurrentProtoVersion).loaded);
    std::vector<std::string> out = readings(*fresh.currentStorey());
    arch::ModelServices::setApplication(application);
    return out;
}

// The junction in the middle of a house of rooms, dragged step by step, then cancelled with
// the gesture's group: after every step, and after the cancel, each wall, list and room near
// it or far from it reads what the same plan loaded afresh reads, so no reader the drag
// changed was left unmarked.
TEST_F(TranslateStructureTool, EveryReaderOfAHouseReadsAfterEachStepWhatAFreshLoadReads) {
    velmora_test::GeneratedHouse house(velmora_test::GeneratedHouse::kAbout100Walls);
    proto::core::ArchitectureSite message;
    house.architecture.save(message.mutable_architecture());
    const arch::Id centreId = house.centre->id();
    site().load(message, arch::Architecture::kCurrentProtoVersion);
    frame();
    arch::ControlPoint* centre = storey().findControlPoint(centreId);
    ASSERT_NE(centre, nullptr);
    const Vec3 start = centre->position();
    ASSERT_EQ(readings(storey()), freshReadings(storey()));

    std::vector<arch::Structure*> structures;
    for (arch::Wall* wall : centre->walls()) structures.push_back(wall);
    make({centre}, structures);
    press(start);
    // Small steps either way, a stretch that brings the rooms' boxes onto the next ones, and
    // back to the start.
    const Vec2 offsets[] = {{0.4f, 0.25f}, {-0.3f, 0.25f}, {2.85f, -0.2f}, {-2.7f, 2.6f}, {0.0f, 0.0f}};
    for (const Vec2& offset : offsets) {
        SCOPED_TRACE(std::to_string(offset.x) + "," + std::to_string(offset.y));
        moveTo({start.x + offset.x, start.y + offset.y});
        frame();
        EXPECT_EQ(readings(storey()), freshReadings(storey()));
    }
    tool->cancel();
    host->cancelCommandGroup();
    frame();
    EXPECT_EQ(readings(storey()), freshReadings(storey()));
}

// A corner of a room dragged so that the room comes to hold, or stops holding, a room or a
// free wall standing beside it, which it neither touches nor held in its box before: what
// holds each list, and the walls of the held list's junctions (a held room's contour no
// longer counts there), read after the step, after the gesture, after its undo and after
// its redo what the same plan loaded afresh reads.
TEST_F(TranslateStructureTool, ARoomDraggedOverItsNeighboursIsReadAsWhatHoldsThem) {
    struct Case {
        const char* name;
        // The big room's corner that moves, from `from` to `to`; the other corners stay at
        // (0, 0), (6, 0) and (0, 3).
        Vec2 from;
        Vec2 to;
        // The small room (a free wall when not closed) beside or inside it.
        std::vector<Vec2> small;
        bool smallIsARoom;
    };
    const std::vector<Vec2> square = {{5.0f, 4.0f}, {5.6f, 4.0f}, {5.6f, 4.6f}, {5.0f, 4.6f}};
    const Case cases[] = {
        {"a room comes to hold a room", {6.0f, 3.0f}, {6.0f, 6.0f}, square, true},
        {"a room lets a room go", {6.0f, 6.0f}, {6.0f, 3.0f}, square, true},
        {"a room comes to hold a free wall", {6.0f, 3.0f}, {6.0f, 6.0f}, {{5.0f, 4.0f}, {5.5f, 4.3f}}, false},
        {"a room lets a free wall go", {6.0f, 6.0f}, {6.0f, 3.0f}, {{5.0f, 4.0f}, {5.5f, 4.3f}}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(storey().nodeLists().empty());
        arch::Room* big = room({{0.0f, 0.0f}, {6.0f, 0.0f}, c.from, {0.0f, 3.0f}});
        ASSERT_NE(big, nullptr);
        if (c.smallIsARoom)
            ASSERT_NE(room(c.small), nullptr);
        else
            path(c.small);
        ASSERT_EQ(readings(storey()), freshReadings(storey()));

        arch::ControlPoint* corner = nullptr;
        const Vec2& from = c.from;
        for (arch::ControlPoint* point : pointsOf(big->contour()))
            if (std::fabs(point->position().x - from.x) < 1e-4f &&
                std::fabs(point->position().y - from.y) < 1e-4f)
                corner = point;
        ASSERT_NE(corner, nullptr);
        std::vector<arch::Structure*> structures;
        for (arch::Wall* wall : corner->walls()) structures.push_back(wall);
        make({corner}, structures);
        press(corner->position());
        moveTo(c.to);
        frame();
        const std::vector<std::string> moved = readings(storey());
        EXPECT_EQ(moved, freshReadings(storey())) << "after the step";
        EXPECT_TRUE(tool->end({}));
        host->endCommandGroup();
        tool.reset();
        frame();
        EXPECT_EQ(readings(storey()), freshReadings(storey())) << "after the gesture";
        EXPECT_EQ(readings(storey()), moved);

        host->history.undo();
        frame();
        EXPECT_EQ(readings(storey()), freshReadings(storey())) << "after the undo";
        EXPECT_NE(readings(storey()), moved);
        host->history.redo();
        frame();
        EXPECT_EQ(readings(storey()), freshReadings(storey())) << "after the redo";
        EXPECT_EQ(readings(storey()), moved);
        // Back to the empty storey: the gesture, then each room's contour and room, or the
        // free wall.
        for (int i = 0; i < (c.smallIsARoom ? 5 : 4); ++i) host->history.undo();
        frame();
    }
}

// Junctions of a house of rooms, where up to four walls meet, dragged through the plan and
// cancelled: the storey is the one loaded, after one step or after many, whichever junction
// and whatever the steps (onto other junctions and walls, where the merge snaps).
TEST_F(TranslateStructureTool, ACancelledJunctionDragInAHouseLeavesItAsLoaded) {
    velmora_test::GeneratedHouse house(velmora_test::GeneratedHouse::kAbout100Walls);
    proto::core::ArchitectureSite message;
    house.architecture.save(message.mutable_architecture());
    site().load(message, arch::Architecture::kCurrentProtoVersion);
    frame();
    std::vector<arch::Id> junctions;
    for (const auto& [id, point] : storey().controlPoints()) junctions.push_back(id);
    const model_test::Canonical before = canonical(storey());

    std::mt19937 random(20261216);
    std::uniform_real_distribution<float> offset(-3.2f, 3.2f);
    std::uniform_int_distribution<int> grid(-2, 2);
    for (int gesture = 0; gesture < 16; ++gesture) {
        SCOPED_TRACE(gesture);
        arch::ControlPoint* junction = storey().findControlPoint(junctions[random() % junctions.size()]);
        ASSERT_NE(junction, nullptr);
        const Vec3 start = junction->position();
        std::vector<arch::Structure*> structures;
        for (arch::Wall* wall : junction->walls()) structures.push_back(wall);
        make({junction}, structures);
        press(start);
        const int steps = 1 + static_cast<int>(random() % 5);
        for (int i = 0; i < steps; ++i) {
            // Every other step lands on the grid of junctions (3 m apart), near a wall or a
            // point the merge takes.
            const Vec2 to = (random() % 2) == 0
                                ? Vec2{start.x + offset(random), start.y + offset(random)}
                                : Vec2{start.x + 3.0f * static_cast<float>(grid(random)) + 0.05f,
                                       start.y + 3.0f * static_cast<float>(grid(random)) - 0.05f};
            moveTo(to);
            frame();
        }
        tool->cancel();
        EXPECT_EQ(host->openGroups().size(), 1u);
        EXPECT_EQ(canonical(storey()), before) << model_test::difference(canonical(storey()), before);
        host->endCommandGroup();
        frame();
    }
}

TEST_F(TranslateStructureTool, MovingOnlyFreeWallsClosesTheRoomTheyMake) {
    path({{0.0f, 0.0f}, {4.0f, 0.0f}, {4.0f, 4.0f}, {0.0f, 4.0f}});
    arch::NodeList* side = path({{-1.0f, 0.0f}, {-1.0f, 4.0f}});
    ASSERT_TRUE(storey().rooms().empty());
    make(pointsOf(side), wallsOf(side));
    press({-1.0f, 2.0f, 0.0f});
    moveTo({0.0f, 2.0f});
    EXPECT_TRUE(tool->end({}));
    host->endCommandGroup();
    EXPECT_EQ(storey().rooms().size(), 1u);
}

TEST_F(TranslateStructureTool, MovingARoomMakesNoRoom) {
    arch::Room* kitchen = room({{0.0f, 0.0f}, {4.0f, 0.0f}, {4.0f, 4.0f}, {0.0f, 4.0f}});
    ASSERT_NE(kitchen, nullptr);
    ASSERT_EQ(storey().rooms().size(), 1u);
    make(pointsOf(kitchen->contour()), {kitchen});
    press({2.0f, 2.0f, 0.0f});
    moveTo({3.0f, 2.0f});
    EXPECT_TRUE(tool->end({}));
    host->endCommandGroup();
    EXPECT_EQ(storey().rooms().size(), 1u);
    EXPECT_NEAR(kitchen->contourCentroid().x, 3.0f, 1e-3f);
}

TEST_F(TranslateStructureTool, AStretchedWallKeepsItsWindowsDistanceFromTheEndThatStays) {
    struct Case {
        const char* name;
        std::vector<std::size_t> moved;
        float windowX;
    };
    // The window stands 1 from the wall's end at (4, 0); the wall's points move by (-2, 0).
    const Case cases[] = {
        {"the start", {0}, 3.0f},
        {"the end", {1}, 3.0f},
        {"both ends", {0, 1}, 1.0f},
    };
    // Each case on a wall of its own, 5 further north.
    float y = 0.0f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        y += 5.0f;
        arch::NodeList* wall = path({{0.0f, y}, {4.0f, y}});
        arch::Object* window = placedOn("fenetre_001", arch::eObjectConstraintTypeInWall, {3.0f, y, 0.9f},
                                        wall->firstNode(), "eNodeAnchorSideLeft_center");
        ASSERT_NEAR(window->transform().position.x, 3.0f, 1e-3f);
        std::vector<arch::ControlPoint*> moved;
        for (std::size_t index : c.moved) moved.push_back(pointsOf(wall)[index]);
        make(moved, wallsOf(wall));
        press({2.0f, y, 0.0f});
        moveTo({0.0f, y});
        EXPECT_NEAR(window->transform().position.x, c.windowX, 1e-3f);
        // Within the wall, whose sides are 0.05 either side of its axis.
        EXPECT_NEAR(window->transform().position.y, y, 0.05f);
        EXPECT_TRUE(tool->end({}));
        host->endCommandGroup();
        EXPECT_NEAR(window->transform().position.x, c.windowX, 1e-3f);
    }
}

TEST_F(TranslateStructureTool, ARoomChangingShapeKeepsItsObjectsAndARoomMovedWholeTakesThem) {
    struct Case {
        const char* name;
        std::vector<std::size_t> moved;
        // The structures handed over are the room's walls, each naming the contour.
        bool throughWalls;
        Vec2 sofa;
    };
    // The room's points move by (1, 0).
    const Case cases[] = {
        {"two corners", {1, 2}, false, {2.0f, 2.0f}},
        {"two corners, the walls held", {1, 2}, true, {2.0f, 2.0f}},
        {"every corner", {0, 1, 2, 3}, false, {3.0f, 2.0f}},
    };
    // Each case in a room of its own, 10 further north.
    float y = -10.0f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        y += 10.0f;
        arch::Room* kitchen = room({{0.0f, y}, {4.0f, y}, {4.0f, y + 4.0f}, {0.0f, y + 4.0f}});
        arch::Object* sofa = placedOn("canape_001", arch::eObjectConstraintTypeFloor, {2.0f, y + 2.0f, 0.0f},
                                      kitchen, "floor");
        ASSERT_NEAR(sofa->transform().position.x, 2.0f, 1e-3f);
        std::vector<arch::ControlPoint*> moved;
        for (std::size_t index : c.moved) moved.push_back(pointsOf(kitchen->contour())[index]);
        make(moved, c.throughWalls ? wallsOf(kitchen->contour()) : std::vector<arch::Structure*>{kitchen});
        press({4.0f, y + 2.0f, 0.0f});
        moveTo({5.0f, y + 2.0f});
        EXPECT_NEAR(sofa->transform().position.x, c.sofa.x, 1e-3f);
        EXPECT_NEAR(sofa->transform().position.y, y + c.sofa.y, 1e-3f);
        EXPECT_TRUE(tool->end({}));
        host->endCommandGroup();
    }
}

// The whole-structure mode: two 4 x 4 rooms 6 apart in a 3D view of the whole house, the
// user on the level of their tops, the room grip held.
class TranslateStructureToolIn3D : public TranslateStructureTool {
protected:
    void SetUp() override {
        TranslateStructureTool::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        under = room({{0.0f, 0.0f}, {4.0f, 0.0f}, {4.0f, 4.0f}, {0.0f, 4.0f}});
        moved = room({{10.0f, 0.0f}, {14.0f, 0.0f}, {14.0f, 4.0f}, {10.0f, 4.0f}});
        cameraManager->perspectiveCameraState.set(kWholeHouse);
        lookAt({7.0f, -20.0f, 30.0f}, {7.0f, 2.0f, 0.0f});
        site().selectStoreyAbove();
        frame();
        // The 3D view as the tool and the rooms read it. No frame runs in it: the wall
        // entities' 3D faces are not needed here.
        host->mode.set(arch::eEditionMode3D);
        toolManager->selectionTool()->pressedSubEntity.set(scene().roomGrips().grip->gripSubEntity());
    }
    float topOf(arch::Room* room) {
        return room->contour()->altitude() + room->height() + room->topSlabThickness();
    }
    void moveOver(const Vec3& world) { tool->update({}, toScreen(world)); }

    static constexpr std::int32_t kWholeHouse = 9;
    arch::Room* under = nullptr;
    arch::Room* moved = nullptr;
};

TEST_F(TranslateStructureToolIn3D, ARoomHeldByItsGripGoesOntoTheTopOfAnotherRoomOrBackToTheGround) {
    make(pointsOf(moved->contour()), {moved});
    ASSERT_TRUE(tool->movesWholeStructures());
    core::RoomEntity* entity = site().roomEntityOf(under);
    ASSERT_NE(entity, nullptr);
    ASSERT_TRUE(entity->isTopSlabTopVisible.get());
    const float top = topOf(under);
    ASSERT_GT(top, 0.0f);

    press({12.0f, 2.0f, 0.0f});
    moveOver({2.0f, 2.0f, top});
    EXPECT_NEAR(moved->contour()->altitude(), top, 1e-4f);
    EXPECT_NEAR(moved->contourCentroid().x, 2.0f, 1e-2f);
    EXPECT_NEAR(moved->contourCentroid().y, 2.0f, 1e-2f);
    // Over open ground no room holds it: it stands on the ground.
    moveOver({7.0f, 10.0f, 0.0f});
    EXPECT_NEAR(moved->contour()->altitude(), 0.0f, 1e-4f);
    EXPECT_NEAR(moved->contourCentroid().x, 7.0f, 1e-2f);
    EXPECT_NEAR(moved->contourCentroid().y, 10.0f, 1e-2f);
    moveOver({2.0f, 2.0f, top});
    EXPECT_TRUE(tool->end({}));
    host->endCommandGroup();
    EXPECT_NEAR(moved->contour()->altitude(), top, 1e-4f);
}

// On the ground level, where the rooms' tops are no surface to land on.
class TranslateStructureToolOnTheGround : public TranslateStructureToolIn3D {
protected:
    void SetUp() override {
        TranslateStructureToolIn3D::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        site().selectStoreyBelow();
        ASSERT_EQ(site().currentStoreyAltitude(), 0.0f);
    }
};

TEST_F(TranslateStructureToolOnTheGround, ARoomDraggedIntoAnotherStopsAtItsSide) {
    make(pointsOf(moved->contour()), {moved});
    ASSERT_TRUE(tool->movesWholeStructures());
    press({12.0f, 2.0f, 0.0f});
    // Its centre asked to (5, 2): it would overlap the room under x = 4 by 3.
    moveOver({5.0f, 2.0f, 0.0f});
    const float centre = moved->contourCentroid().x;
    EXPECT_FALSE(math::findIntersections(under->contour()->polygon(), moved->contour()->polygonSmaller(),
                                         nullptr, 1.1920929e-7f));
    // Against the other room's side, within the search's 0.04 and the walls' thickness.
    EXPECT_GT(centre, 6.0f - 1e-3f);
    EXPECT_LT(centre, 6.25f);
    EXPECT_NEAR(moved->contourCentroid().y, 2.0f, 0.05f);
    EXPECT_EQ(moved->contour()->altitude(), 0.0f);
    EXPECT_TRUE(tool->end({}));
    host->endCommandGroup();
}

TEST_F(TranslateStructureToolOnTheGround, ARoomDraggedAslantIntoAnotherSlidesAlongItsSide) {
    make(pointsOf(moved->contour()), {moved});
    press({12.0f, 2.0f, 0.0f});
    // Asked to (5, 3): into the other room's side, and 1 along it.
    moveOver({5.0f, 3.0f, 0.0f});
    EXPECT_FALSE(math::findIntersections(under->contour()->polygon(), moved->contour()->polygonSmaller(),
                                         nullptr, 1.1920929e-7f));
    EXPECT_GT(moved->contourCentroid().x, 6.0f - 1e-3f);
    EXPECT_LT(moved->contourCentroid().x, 6.25f);
    // Further along the side than where the straight stop would leave it.
    EXPECT_GT(moved->contourCentroid().y, 2.5f);
    EXPECT_LT(moved->contourCentroid().y, 3.0f + 1e-3f);
    tool->cancel();
    EXPECT_NEAR(moved->contourCentroid().x, 12.0f, 1e-3f);
}

TEST_F(TranslateStructureToolOnTheGround, OfTwoRoomsDraggedTogetherOnlyTheFirstAvoidsTheRoomsInTheWay) {
    // Built in the plan, where the scene's frame runs.
    host->mode.set(arch::eEditionModePlan);
    arch::Room* second = room({{10.0f, 6.0f}, {14.0f, 6.0f}, {14.0f, 10.0f}, {10.0f, 10.0f}});
    arch::Room* inTheWay = room({{3.0f, 6.0f}, {7.0f, 6.0f}, {7.0f, 10.0f}, {3.0f, 10.0f}});
    host->mode.set(arch::eEditionMode3D);
    const model_test::Canonical before = canonical(storey());
    std::vector<arch::ControlPoint*> points = pointsOf(moved->contour());
    for (arch::ControlPoint* point : pointsOf(second->contour())) points.push_back(point);
    make(points, {moved, second});
    press({12.0f, 2.0f, 0.0f});
    // Both 4 to the west: the first is free there, the second runs into the room in the way.
    moveOver({8.0f, 2.0f, 0.0f});
    EXPECT_NEAR(moved->contourCentroid().x, 8.0f, 1e-2f);
    EXPECT_NEAR(second->contourCentroid().x, 8.0f, 1e-2f);
    EXPECT_TRUE(math::findIntersections(inTheWay->contour()->polygon(), second->contour()->polygon(), nullptr,
                                        1.1920929e-7f));
    EXPECT_FALSE(tool->end({}));
    EXPECT_EQ(host->openGroups().size(), 1u);
    host->cancelCommandGroup();
    EXPECT_EQ(canonical(storey()), before) << model_test::difference(canonical(storey()), before);
}

TEST_F(TranslateStructureToolOnTheGround, AWallPressedHighUpKeepsThePressedPointUnderTheFinger) {
    // Built in the plan, where the scene's frame runs.
    host->mode.set(arch::eEditionModePlan);
    arch::NodeList* wall = path({{20.0f, -3.0f}, {24.0f, -3.0f}});
    host->mode.set(arch::eEditionMode3D);
    toolManager->selectionTool()->pressedSubEntity.set(scene().wallGrips().gripA->gripSubEntity());
    make(pointsOf(wall), wallsOf(wall));
    ASSERT_TRUE(tool->movesWholeStructures());
    press({22.0f, -3.0f, 2.0f});
    EXPECT_EQ(tool->grabOffset, (Vec3{0.0f, 0.0f, 2.0f}));
    moveOver({22.0f, -7.0f, 2.0f});
    const std::vector<arch::ControlPoint*> points = pointsOf(wall);
    EXPECT_NEAR(at(points[0]).x, 20.0f, 1e-3f);
    EXPECT_NEAR(at(points[0]).y, -7.0f, 1e-3f);
    EXPECT_NEAR(at(points[1]).x, 24.0f, 1e-3f);
    EXPECT_EQ(wall->altitude(), 0.0f);
    // Only part of the wall's points: not whole structures.
    make({points[0]}, wallsOf(wall));
    EXPECT_FALSE(tool->movesWholeStructures());
}

TEST_F(TranslateStructureToolIn3D, APressedElementNeverMovesWholeStructures) {
    make(pointsOf(moved->contour()), {moved});
    toolManager->selectionTool()->pressedSubEntity.set(nullptr);
    EXPECT_FALSE(tool->movesWholeStructures());
    core::RoomEntity* entity = site().roomEntityOf(moved);
    ASSERT_NE(entity, nullptr);
    ASSERT_FALSE(entity->subEntities().empty());
    toolManager->selectionTool()->pressedSubEntity.set(entity->subEntity(core::RoomEntity::kFill));
    EXPECT_FALSE(tool->movesWholeStructures());
}

} // namespace
