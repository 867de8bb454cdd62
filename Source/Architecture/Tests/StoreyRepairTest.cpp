// The repairs loading makes to what a file holds: lists of fewer than two nodes,
// attachment halves that point nowhere, placements that are not numbers, the sides of
// stacked chunks in files before version 5, extra plans, rooms without their contour,
// room heights, and the command groups that keep all of it out of the undo history.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "Architecture/Annotations/Comment.h"
#include "Architecture/Annotations/CommentSnapshot.h"
#include "Architecture/Annotations/Plan.h"
#include "Architecture/Annotations/Wire.h"
#include "Architecture/Annotations/WireSnapshot.h"
#include "Architecture/Architecture.h"
#include "Architecture/Objects/Object.h"
#include "Architecture/Objects/ObjectConstraint.h"
#include "Architecture/Objects/ObjectConstraintType.h"
#include "Architecture/Rooms/Room.h"
#include "Architecture/Storey.h"
#include "Architecture/Tests/ModelTestSupport.h"
#include "Architecture/Tests/ObjectTestSupport.h"
#include "Architecture/Tests/StoreyLoadTestSupport.h"
#include "Architecture/Tests/WallTestSupport.h"
#include "Architecture/Walls/ControlPoint.h"
#include "Architecture/Walls/Node.h"
#include "Architecture/Walls/NodeAnchor.h"
#include "Architecture/Walls/NodeAnchorSide.h"
#include "Architecture/Walls/NodeList.h"
#include "Architecture/Walls/Wall.h"
#include "Architecture/architecture.pb.h"
#include "Math/MathProto.h"
#include "Platform/LogCapture.h"

namespace {

using model_test::at;
using model_test::Building;
using model_test::makeObject;

constexpr math::AABB3<float> kChairBox{{-0.5f, -0.25f, 0.0f}, {0.5f, 0.25f, 1.0f}};

proto::arch::Architecture saved(arch::Architecture& building) {
    proto::arch::Architecture message;
    building.save(&message);
    return message;
}

// Every anchor side of the nodes of a list.
std::vector<arch::NodeAnchorSide*> sidesOf(arch::NodeList* list) {
    std::vector<arch::Node*> nodes;
    list->appendNodes(nodes);
    std::vector<arch::NodeAnchorSide*> sides;
    for (arch::Node* node : nodes)
        for (arch::ENodeAnchor anchor : {arch::eNodeAnchorPrevious, arch::eNodeAnchorNext})
            for (arch::ENodeAnchorSide side : {arch::eNodeAnchorSideLeft, arch::eNodeAnchorSideRight})
                sides.push_back(node->anchorSide(anchor, side));
    return sides;
}

// A free wall from (0, 0) to (4, 0) with a chair standing against its left face (y 0.1),
// a one-node list on a control point of its own at (2, 3), and a one-node list whose
// node shares the wall's start control point.
struct DegenerateLists {
    DegenerateLists() : sketch(source) {
        wall = sketch.path({{0, 0}, {4, 0}});
        lone = sketch.plan.list();
        sketch.plan.node(lone, {2, 3});
        shared = sketch.plan.list();
        sketch.plan.node(shared, {0, 0}, sketch.at({0, 0}));
        sketch.build();
        makeObject(source.storey(), arch::eObjectConstraintTypeFloor, kChairBox, at(2, 0.35f, 0), "chair");
        loneNode = lone->firstNode()->id();
        lonePoint = lone->firstNode()->controlPoint()->id();
        sharedPoint = sketch.at({0, 0})->id();
        message = saved(source.architecture);
    }

    Building source;
    model_test::Sketch sketch;
    arch::NodeList* wall = nullptr;
    arch::NodeList* lone = nullptr;
    arch::NodeList* shared = nullptr;
    arch::Id loneNode;
    arch::Id lonePoint;
    arch::Id sharedPoint;
    proto::arch::Architecture message;
};

// No stored field carries an object's older attachment (projects up to version 7 stored
// it, and loading turns it into surface constraints), so the scene fake gives the loaded
// chair one as it is made, as it stands when the repairs run.
TEST(Storey, LoadRemovesListsOfOneNodeAndFastensTheirObjectsToTheWallTheyStandAt) {
    DegenerateLists plan;
    model_test::FakeElementCreation creation;
    const arch::Id loneId = plan.lone->id();
    const arch::Id wallId = plan.wall->id();
    creation.onMade = [&](arch::Object* chair) {
        arch::Storey& storey = *chair->storey();
        arch::ShallowObjectConstraint attachment;
        attachment.nodeList = loneId;
        attachment.prevNode = plan.loneNode;
        attachment.secondaryNodeList = loneId;
        chair->setConstraintValue(attachment);
        ASSERT_EQ(storey.findNodeList(loneId)->objects().size(), 1u);
    };

    Building loaded;
    loaded.architecture.load(plan.message, arch::Architecture::kCurrentProtoVersion);
    arch::Storey& storey = loaded.storey();
    EXPECT_EQ(storey.findNodeList(loneId), nullptr);
    EXPECT_EQ(storey.findNodeList(plan.shared->id()), nullptr);
    EXPECT_EQ(storey.nodeLists().size(), 1u);
    EXPECT_EQ(storey.findNode(plan.loneNode), nullptr);
    EXPECT_EQ(storey.findControlPoint(plan.lonePoint), nullptr) << "it held the lone node alone";
    ASSERT_NE(storey.findControlPoint(plan.sharedPoint), nullptr) << "the wall's start stands on it";
    EXPECT_EQ(storey.findControlPoint(plan.sharedPoint)->nodeCount(), 1u);

    ASSERT_EQ(storey.objects().size(), 1u);
    const arch::ObjectConstraint& fastened = storey.objects()[0]->constraint();
    EXPECT_EQ(fastened.nodeList, storey.findNodeList(wallId));
    ASSERT_NE(fastened.prevNode, nullptr);
    EXPECT_EQ(fastened.prevNode, storey.findNodeList(wallId)->firstNode());
    EXPECT_EQ(fastened.secondaryNodeList, nullptr);
    EXPECT_EQ(fastened.secondaryPrevNode, nullptr);
}

// An attachment half that names a segment start must name its path, and that node must
// start a segment of it; otherwise the half is cleared. Both halves are checked.
TEST(Storey, LoadClearsAttachmentHalvesThatPointNowhere) {
    struct Case {
        const char* name;
        bool secondary;
        bool withList;
        // The node named: the other path's first node, or the wall's first or last node.
        enum { kOtherPath, kWallStart, kWallEnd } node;
        bool kept;
    };
    const Case cases[] = {
        {"a start of another path", false, true, Case::kOtherPath, false},
        {"a start without its path", false, false, Case::kWallStart, false},
        {"a last node, which starts no segment", false, true, Case::kWallEnd, false},
        {"a start of its path", false, true, Case::kWallStart, true},
        {"second: a start of another path", true, true, Case::kOtherPath, false},
        {"second: a start of its path", true, true, Case::kWallStart, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Building source;
        model_test::Sketch sketch(source);
        arch::NodeList* wall = sketch.path({{0, 0}, {4, 0}});
        arch::NodeList* other = sketch.path({{0, 2}, {4, 2}});
        sketch.build();
        makeObject(source.storey(), arch::eObjectConstraintTypeFloor, kChairBox, at(2, 1, 0), "chair");
        const arch::Id wallId = wall->id();
        const arch::Id nodeId = c.node == Case::kOtherPath ? other->firstNode()->id()
                                : c.node == Case::kWallEnd ? wall->lastNode()->id()
                                                           : wall->firstNode()->id();
        const proto::arch::Architecture message = saved(source.architecture);

        model_test::FakeElementCreation creation;
        creation.onMade = [&](arch::Object* chair) {
            arch::ShallowObjectConstraint attachment;
            (c.secondary ? attachment.secondaryNodeList : attachment.nodeList) =
                c.withList ? wallId : arch::Id();
            (c.secondary ? attachment.secondaryPrevNode : attachment.prevNode) = nodeId;
            chair->setConstraintValue(attachment);
        };
        Building loaded;
        loaded.architecture.load(message, arch::Architecture::kCurrentProtoVersion);
        ASSERT_EQ(loaded.storey().objects().size(), 1u);
        const arch::ObjectConstraint& held = loaded.storey().objects()[0]->constraint();
        arch::NodeList* list = c.secondary ? held.secondaryNodeList : held.nodeList;
        arch::Node* previous = c.secondary ? held.secondaryPrevNode : held.prevNode;
        EXPECT_EQ(previous != nullptr, c.kept);
        EXPECT_EQ(list != nullptr, c.kept);
        if (c.kept) {
            EXPECT_EQ(previous->id(), nodeId);
        }
        EXPECT_EQ(loaded.storey().findNodeList(wallId)->objects().size(), c.kept ? 1u : 0u);
    }
}

TEST(Storey, LoadPlacesCoordinatesStoredWithoutANumberAtZero) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const char* name;
        bool flat; // stored as the older two-dimensional placement and an altitude
        math::Vector3<float> stored;
        math::Vector3<float> expected;
    };
    const Case cases[] = {
        {"x", false, {nan, 2, 0.5f}, {0, 2, 0.5f}},
        {"y and z", false, {1, nan, nan}, {1, 0, 0}},
        {"x of a flat placement", true, {nan, 2, 0.5f}, {0, 2, 0.5f}},
        {"altitude of a flat placement", true, {1, 2, nan}, {1, 2, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Building source;
        makeObject(source.storey(), arch::eObjectConstraintTypeFloor, kChairBox, at(1, 1, 0), "chair");
        proto::arch::Architecture message = saved(source.architecture);
        proto::arch::Object* stored = message.mutable_storeys(0)->mutable_objects(0);
        if (c.flat) {
            stored->clear_transform();
            proto::math::Transform2f* flat = stored->mutable_deprecated_transform2();
            math::toProto(math::Vector2<float>{c.stored.x, c.stored.y}, flat->mutable_position());
            flat->mutable_orientation()->set_s(0.0f);
            flat->mutable_orientation()->set_c(1.0f);
            math::toProto(math::Vector2<float>{1, 1}, flat->mutable_scale());
            stored->mutable_super()->set_deprecated_altitude(c.stored.z);
        } else {
            math::toProto(c.stored, stored->mutable_transform()->mutable_position());
        }

        model_test::FakeElementCreation creation;
        Building loaded;
        loaded.architecture.load(message, arch::Architecture::kCurrentProtoVersion);
        ASSERT_EQ(creation.asked.size(), 1u);
        EXPECT_EQ(creation.asked[0].constraintType, -1) << "no catalogue answers: the snapshot's own";
        const math::Vector3<float>& asked = creation.asked[0].transform.position;
        EXPECT_EQ(asked.x, c.expected.x);
        EXPECT_EQ(asked.y, c.expected.y);
        EXPECT_EQ(asked.z, c.expected.z);
        ASSERT_EQ(loaded.storey().objects().size(), 1u);
        const math::Vector3<float> placed = loaded.storey().objects()[0]->transform().position;
        EXPECT_EQ(placed.x, c.expected.x);
        EXPECT_EQ(placed.y, c.expected.y);
        EXPECT_EQ(placed.z, c.expected.z);
    }
}

// Files before version 5 dressed only the bottom chunk of a stack: loading them gives the
// chunks above its thickness and material. Later files keep what they stored.
TEST(Storey, OnlyFilesBeforeVersion5CopyTheBottomChunksSidesUpTheStack) {
    model_test::WallFixture fixture;
    for (arch::NodeAnchorSide* side : sidesOf(fixture.lower->contour())) {
        side->setThicknessWithoutCommand(0.15f);
        side->setMaterialWithoutCommand("brick");
    }
    const arch::Id upperId = fixture.upper->contour()->id();
    const proto::arch::Architecture message = saved(fixture.building.architecture);

    for (std::int32_t version : {4, 5}) {
        SCOPED_TRACE(version);
        Building loaded;
        loaded.architecture.load(message, version);
        const std::vector<arch::NodeAnchorSide*> upper = sidesOf(loaded.storey().findNodeList(upperId));
        ASSERT_EQ(upper.size(), 16u);
        for (arch::NodeAnchorSide* side : upper) {
            EXPECT_EQ(side->thickness(), version < 5 ? 0.15f : 0.1f);
            EXPECT_EQ(side->material(), version < 5 ? "brick" : "");
        }
    }
}

// One plan image at most: the first stored plan is made by the scene, which gives it the
// box its scale spans; the others are ignored.
TEST(Storey, OnlyTheFirstStoredPlanIsMade) {
    for (bool highDensity : {false, true}) {
        SCOPED_TRACE(highDensity ? "high-density images" : "ordinary images");
        Building source;
        proto::arch::Architecture message = saved(source.architecture);
        for (std::uint32_t id : {40u, 41u}) {
            proto::arch::Plan* plan = message.mutable_storeys(0)->add_plans();
            plan->mutable_super()->mutable_super()->mutable_id()->set_value(id);
            math::toProto(math::Vector2<float>{8.0f + static_cast<float>(id - 40), 6.0f},
                          plan->mutable_echelle());
            plan->set_imageratio(1.5f);
            plan->set_opacity(0.5f);
            plan->set_type_name("plan.png");
        }

        model_test::FakeElementCreation creation;
        creation.highDensityImages = highDensity;
        Building loaded;
        loaded.architecture.load(message, arch::Architecture::kCurrentProtoVersion);
        arch::Storey& storey = loaded.storey();
        ASSERT_NE(storey.plan(), nullptr);
        EXPECT_EQ(storey.plan()->id(), arch::Id(40));
        EXPECT_EQ(storey.findElement(arch::Id(41)), nullptr);
        ASSERT_EQ(creation.plansAsked.size(), 1u);
        const float half = highDensity ? 0.25f : 0.5f;
        EXPECT_EQ(storey.plan()->localAABB(),
                  math::AABB3<float>({-8 * half, -6 * half, 0}, {8 * half, 6 * half, 0}));
        EXPECT_EQ(storey.plan()->opacity(), 0.5f);
        EXPECT_EQ(storey.plan()->typeName(), "plan.png");
    }
}

// A wire or a comment stored without an id is made under a new one, which finds it while
// it lives and nothing once it is gone.
TEST(Storey, AnAnnotationStoredWithoutAnIdLoadsUnderANewOne) {
    Building source;
    source.storey().createWireWithoutCommand(arch::WireSnapshot());
    source.storey().createCommentWithoutCommand(arch::CommentSnapshot());
    proto::arch::Architecture message = saved(source.architecture);
    message.mutable_storeys(0)->mutable_wires(0)->clear_super();
    message.mutable_storeys(0)->mutable_comments(0)->mutable_super()->mutable_super()->clear_id();

    Building loaded;
    loaded.architecture.load(message, arch::Architecture::kCurrentProtoVersion);
    arch::Storey& storey = loaded.storey();
    ASSERT_EQ(storey.wires().size(), 1u);
    ASSERT_EQ(storey.comments().size(), 1u);
    arch::Element* made[] = {storey.wires()[0], storey.comments()[0]};
    std::vector<arch::Id> ids;
    for (arch::Element* element : made) {
        EXPECT_TRUE(element->id().isValid());
        EXPECT_EQ(loaded.architecture.findElement(element->id()), element);
        ids.push_back(element->id());
    }
    EXPECT_NE(ids[0], ids[1]);
    loaded.architecture.clear();
    for (arch::Id id : ids) EXPECT_EQ(loaded.architecture.findElement(id), nullptr);
}

// A room whose contour names no list, or the list of another room, has no shape of its
// own: it is dropped with one WARNING, and the rest of the file loads.
TEST(Storey, ARoomWithoutAContourOfItsOwnIsDroppedAndTheRestLoads) {
    struct Case {
        const char* name;
        bool another; // the contour of the room stored after it, else a list that does not exist
    };
    const Case cases[] = {{"no such list", false}, {"another room's contour", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Building source;
        model_test::Sketch sketch(source);
        sketch.room({{0, 0}, {4, 0}, {4, 4}, {0, 4}});
        arch::Room* kept = sketch.room({{4, 0}, {8, 0}, {8, 4}, {4, 4}});
        kept->setNameWithoutCommand("kitchen");
        sketch.build();
        proto::arch::Architecture message = saved(source.architecture);
        proto::arch::Storey* stored = message.mutable_storeys(0);
        stored->mutable_rooms(0)->mutable_contour_id()->set_value(c.another ? kept->contour()->id().value()
                                                                            : 999);
        // The room that keeps the contour comes first in the file.
        stored->mutable_rooms()->SwapElements(0, 1);

        platform::ScopedLogCapture capture;
        Building loaded;
        loaded.architecture.load(message, arch::Architecture::kCurrentProtoVersion);
        arch::Storey& storey = loaded.storey();
        ASSERT_EQ(storey.rooms().size(), 1u);
        EXPECT_EQ(storey.rooms()[0]->name(), "kitchen");
        EXPECT_EQ(storey.rooms()[0]->contour()->room(), storey.rooms()[0]);
        EXPECT_EQ(storey.nodeLists().size(), 2u) << "the dropped room's own contour stays a wall path";
        EXPECT_EQ(capture.at(platform::kLogWarning).size(), 1u);
        EXPECT_FALSE(storey.walls().empty());
        // Saved again, the file holds the one room.
        EXPECT_EQ(saved(loaded.architecture).storeys(0).rooms_size(), 1);
    }
}

// The two ends of a wall are dressed alike: the start's height and material, the mean of
// the thicknesses, and shown when either end was. Which end starts the piece depends on
// the order the walls are rebuilt in, so the height and material are those of one end.
TEST(Storey, LoadDressesBothEndsOfAWallAlike) {
    Building source;
    model_test::Sketch sketch(source);
    arch::NodeList* path = sketch.path({{0, 0}, {4, 0}});
    sketch.build();
    const auto dress = [](arch::NodeAnchor* anchor, float height, float thickness, bool visible,
                          const char* material) {
        for (arch::ENodeAnchorSide side : {arch::eNodeAnchorSideLeft, arch::eNodeAnchorSideRight}) {
            anchor->side(side)->setHeightWithoutCommand(height);
            anchor->side(side)->setThicknessWithoutCommand(thickness);
            anchor->side(side)->setVisibleWithoutCommand(visible);
            anchor->side(side)->setMaterialWithoutCommand(material);
        }
    };
    dress(path->firstNode()->anchor(arch::eNodeAnchorNext), 2.5f, 0.1f, false, "brick");
    dress(path->lastNode()->anchor(arch::eNodeAnchorPrevious), 3.0f, 0.2f, true, "stone");
    const arch::Id pathId = path->id();
    const proto::arch::Architecture message = saved(source.architecture);

    Building loaded;
    loaded.architecture.load(message, arch::Architecture::kCurrentProtoVersion);
    arch::NodeList* back = loaded.storey().findNodeList(pathId);
    std::vector<arch::NodeAnchorSide*> ends;
    for (arch::ENodeAnchorSide side : {arch::eNodeAnchorSideLeft, arch::eNodeAnchorSideRight}) {
        ends.push_back(back->firstNode()->anchorSide(arch::eNodeAnchorNext, side));
        ends.push_back(back->lastNode()->anchorSide(arch::eNodeAnchorPrevious, side));
    }
    const float height = ends[0]->height();
    EXPECT_TRUE(height == 2.5f || height == 3.0f) << height;
    for (arch::NodeAnchorSide* side : ends) {
        EXPECT_EQ(side->height(), height);
        EXPECT_FLOAT_EQ(side->thickness(), 0.15f);
        EXPECT_TRUE(side->isVisible());
        EXPECT_EQ(side->material(), height == 2.5f ? "brick" : "stone");
    }
}

// The room rises to the highest side on the linked anchors of its contour, and every side
// of the contour follows it.
TEST(Storey, ALoadedRoomIsAsHighAsTheHighestLinkedSideOfItsContour) {
    Building source;
    model_test::Sketch sketch(source);
    arch::Room* room = sketch.room({{0, 0}, {4, 0}, {4, 4}, {0, 4}});
    sketch.build();
    arch::Node* raised = room->contour()->findNodeAt({4, 4}, 1e-4f);
    for (arch::ENodeAnchor anchor : {arch::eNodeAnchorPrevious, arch::eNodeAnchorNext})
        for (arch::ENodeAnchorSide side : {arch::eNodeAnchorSideLeft, arch::eNodeAnchorSideRight})
            raised->anchorSide(anchor, side)->setHeightWithoutCommand(3.0f);
    EXPECT_EQ(room->height(), 2.5f) << "the lowest side, before the load";
    const proto::arch::Architecture message = saved(source.architecture);

    Building loaded;
    loaded.architecture.load(message, arch::Architecture::kCurrentProtoVersion);
    ASSERT_EQ(loaded.storey().rooms().size(), 1u);
    arch::Room* back = loaded.storey().rooms()[0];
    EXPECT_EQ(back->height(), 3.0f);
    for (arch::NodeAnchorSide* side : sidesOf(back->contour())) EXPECT_EQ(side->height(), 3.0f);
}

// The repairs use undoable operations inside groups that are emptied and cancelled: the
// changes stay, and nothing can be undone. With the application's groups and without an
// application alike, the building's open group is given back.
TEST(Storey, LoadLeavesNoUndoHistory) {
    Building source;
    model_test::Sketch sketch(source);
    arch::Room* room = sketch.room({{0, 0}, {4, 0}, {4, 4}, {0, 4}});
    arch::NodeList* lone = sketch.plan.list();
    sketch.plan.node(lone, {6, 6});
    sketch.build();
    arch::Node* raised = room->contour()->findNodeAt({4, 4}, 1e-4f);
    for (arch::ENodeAnchor anchor : {arch::eNodeAnchorPrevious, arch::eNodeAnchorNext})
        for (arch::ENodeAnchorSide side : {arch::eNodeAnchorSideLeft, arch::eNodeAnchorSideRight})
            raised->anchorSide(anchor, side)->setHeightWithoutCommand(3.0f);
    const arch::Id loneId = lone->id();
    const proto::arch::Architecture message = saved(source.architecture);

    for (bool withApplication : {true, false}) {
        SCOPED_TRACE(withApplication ? "the application's groups" : "without an application");
        utilities::UndoStack history;
        arch::Architecture building(arch::Architecture::kCurrentProtoVersion);
        building.createStorey();
        building.createEnvironment();
        auto open = std::make_unique<utilities::UndoCommandGroup>();
        utilities::UndoCommandGroup* group = open.get();
        history.push(std::move(open));
        building.setCommandGroup(group);
        {
            std::unique_ptr<model_test::GroupingApplication> application;
            if (withApplication) application = std::make_unique<model_test::GroupingApplication>(building);
            building.load(message, arch::Architecture::kCurrentProtoVersion);
            if (application) {
                EXPECT_EQ(application->opened,
                          (std::vector<std::string>{
                              "Storey::load Fix rooms/nodelists with 0-1 nodes",
                              "Storey::Set all nodes on closed nodelists to the nodelist's maximum height"}));
                EXPECT_GT(application->cleared, 0u) << "the repairs ran through commands";
                EXPECT_TRUE(application->history.children().empty());
                EXPECT_FALSE(application->history.canUndo());
            }
        }
        EXPECT_EQ(building.currentStorey()->findNodeList(loneId), nullptr);
        ASSERT_EQ(building.currentStorey()->rooms().size(), 1u);
        EXPECT_EQ(building.currentStorey()->rooms()[0]->height(), 3.0f);
        EXPECT_EQ(building.commandGroup(), group);
        EXPECT_TRUE(group->children().empty()) << "nothing reached the group open before the load";
        building.setCommandGroup(nullptr);
    }
}

} // namespace
