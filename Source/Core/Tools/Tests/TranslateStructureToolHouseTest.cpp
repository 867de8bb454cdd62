// The translate structure tool in a house of rooms: junction drags through the generated
// house, cancelled or not, and rooms dragged over their neighbours, compared with the storey
// as loaded and with what the same plan loaded afresh reads, so that a drag never leaves a
// reader unmarked nor the plan changed after a cancel.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "Architecture/Architecture.h"
#include "Architecture/Rooms/Room.h"
#include "Architecture/Services/ModelServices.h"
#include "Architecture/Storey.h"
#include "Architecture/Tests/StoreyCanonical.h"
#include "Architecture/Walls/ControlPoint.h"
#include "Architecture/Walls/NodeList.h"
#include "Architecture/Walls/Wall.h"
#include "Core/Tests/Support/GeneratedHouse.h"
#include "Core/Tools/Tests/TranslateStructureToolTestSupport.h"
#include "Core/core.pb.h"
#include "Math/AABB3.h"
#include "Math/Segment2.h"

namespace {

using model_test::canonical;
using tool_test::TranslateStructureTool;
using tool_test::Vec2;
using tool_test::Vec3;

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

} // namespace
