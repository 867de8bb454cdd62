// Nodes and their anchor sides: the segment footprint, undoable setters, copying,
// overlap of segments, and saving and loading.

#include <gtest/gtest.h>

#include "Architecture/Commands/SetSubObjectPropertyCommand.h"
#include "Architecture/Tests/ModelTestSupport.h"
#include "Architecture/Walls/Node.h"
#include "Architecture/architecture.pb.h"

namespace {

using arch::eNodeAnchorNext;
using arch::eNodeAnchorPrevious;
using arch::eNodeAnchorSideLeft;
using arch::eNodeAnchorSideRight;
using arch::Node;
using arch::NodeAnchorSide;
using model_test::Building;
using model_test::PlanBuilder;

// The ring runs start centre, right side at start and end, end centre, then left side at end and
// start. For a wall along +x the right side is at -y. The thickness counts per side, so 0.1 puts
// the outline at y = -0.1 and y = 0.1 and the wall is 0.2 thick in total.
TEST(Node, SegmentFootprint) {
    struct Case {
        const char* name;
        math::Vector2<float> end;
        float thickness;
        math::Ring2<float> expected;
    };
    // In the last row both ends lie at (0, 0), and the far end is expected at (0.001, 0.001): the
    // push is 0.001 on x and on y, so the segment never has zero length.
    const Case cases[] = {
        {"along x", {4, 0}, 0.1f, {{0, 0}, {0, -0.1f}, {4, -0.1f}, {4, 0}, {4, 0.1f}, {0, 0.1f}}},
        {"no thickness collapses onto the ends",
         {0, 3},
         0.0f,
         {{0, 0}, {0, 0}, {0, 3}, {0, 3}, {0, 3}, {0, 0}}},
        {"coincident ends are pushed 0.001 apart",
         {0, 0},
         0.0f,
         {{0, 0}, {0, 0}, {0.001f, 0.001f}, {0.001f, 0.001f}, {0.001f, 0.001f}, {0, 0}}},
    };
    for (const Case& c : cases) {
        Building building;
        PlanBuilder plan(building.storey());
        plan.thickness = c.thickness;
        arch::NodeList* list = plan.list();
        Node* a = plan.node(list, {0, 0});
        Node* b = plan.node(list, c.end);
        const math::Ring2<float>& ring = a->virtualGeometryToNextNode();
        // Fatal on purpose: the loop below indexes six points and would read past the end of a
        // shorter ring.
        ASSERT_EQ(ring.size(), 6u) << c.name;
        for (int i = 0; i < 6; ++i) {
            EXPECT_NEAR(ring[i].x, c.expected[i].x, 1e-6f) << c.name << " point " << i;
            EXPECT_NEAR(ring[i].y, c.expected[i].y, 1e-6f) << c.name << " point " << i;
        }
        // The segment belongs to the node it starts from. As the last node of its list, b has no
        // next node and so neither footprint nor surfaces.
        EXPECT_TRUE(b->virtualGeometryToNextNode().empty()) << c.name;
        EXPECT_TRUE(b->constraintSurfaces().empty()) << c.name;
    }
}

TEST(Node, SurfacesOfAFreeWallAreNamedAfterSideAndPass) {
    Building building;
    PlanBuilder plan(building.storey());
    arch::NodeList* list = plan.list();
    Node* a = plan.node(list, {0, 0});
    plan.node(list, {4, 0});
    std::vector<arch::ConstraintSurface> surfaces;
    a->constraintSurfaces(surfaces);
    std::vector<std::string> names;
    for (const auto& surface : surfaces) names.push_back(surface.name);
    // The order matters as well as the names: the pass (center, side, roof edge) is the outer loop
    // and the side the inner one, left before right.
    EXPECT_EQ(names,
              (std::vector<std::string>{"eNodeAnchorSideLeft_center", "eNodeAnchorSideRight_center",
                                        "eNodeAnchorSideLeft_side", "eNodeAnchorSideRight_side",
                                        "eNodeAnchorSideLeft_roof_edge", "eNodeAnchorSideRight_roof_edge"}));
    EXPECT_EQ(surfaces[0].referencePoint, (math::Vector3<float>{0, 0, 0}));
    // The side is told from the name alone, so renaming a surface also affects this lookup.
    EXPECT_TRUE(arch::isLeftSurfaceName(names[0]));
    EXPECT_FALSE(arch::isLeftSurfaceName(names[1]));
}

// Overlap needs both segments on one line and their stretches to meet. Touching in a single point
// counts if they are collinear, as at x = 4, but a crossing in one point does not, and the
// direction of either segment plays no part.
TEST(Node, SegmentsOverlap) {
    struct Case {
        const char* name;
        math::Segment2<float> s, t;
        bool overlap;
    };
    const Case cases[] = {
        {"same stretch", {{0, 0}, {4, 0}}, {{1, 0}, {3, 0}}, true},
        {"shared end only", {{0, 0}, {4, 0}}, {{4, 0}, {6, 0}}, true},
        {"collinear apart", {{0, 0}, {1, 0}}, {{2, 0}, {3, 0}}, false},
        {"parallel offset", {{0, 0}, {4, 0}}, {{0, 1}, {4, 1}}, false},
        {"crossing", {{0, 0}, {4, 0}}, {{2, -1}, {2, 1}}, false},
        {"opposite directions", {{0, 0}, {4, 0}}, {{3, 0}, {1, 0}}, true},
    };
    for (const Case& c : cases) EXPECT_EQ(arch::segmentsOverlap(c.s, c.t, 0.001f), c.overlap) << c.name;
}

TEST(Node, UndoableSettersPushOnlyForChanges) {
    Building building;
    PlanBuilder plan(building.storey());
    Node* node = plan.node(nullptr, {1, 2});
    utilities::UndoCommandGroup& group = *building.architecture.commandGroup();
    // Drops whatever building the plan pushed, so that the group holds just the setters called
    // below and its undo stops at the state reached here.
    group.clear();

    node->setPosition({1, 2});
    node->setFlags(0);
    // 2.5 is the height the side already has, so this is a call without a change, like the two
    // before it.
    node->anchorSide(eNodeAnchorNext, eNodeAnchorSideLeft)->setHeight(2.5f);
    EXPECT_TRUE(group.children().empty());

    node->setPosition({3, 4});
    node->setFlags(arch::eNodeFlagKeepControlPoint);
    node->anchor(eNodeAnchorNext)->setThickness(0.2f);
    // The anchor's setter takes the thickness of the whole wall: 0.2 on the anchor reads as 0.1 on
    // a side.
    EXPECT_EQ(node->anchorSide(eNodeAnchorNext, eNodeAnchorSideRight)->thickness(), 0.1f);
    // One undo of the group takes back its children together, so position, flags and thickness are
    // checked after a single call.
    group.undo();
    EXPECT_EQ(node->position(), (math::Vector2<float>{1, 2}));
    EXPECT_EQ(node->flags(), 0u);
    EXPECT_EQ(node->anchorSide(eNodeAnchorNext, eNodeAnchorSideLeft)->thickness(), 0.1f);
    group.redo();
    EXPECT_EQ(node->anchorSide(eNodeAnchorNext, eNodeAnchorSideLeft)->thickness(), 0.1f);
    // Here the number is the thickness of one side, not of the whole wall: 0.1 goes in and a side
    // reads 0.1. The two setters are therefore not interchangeable with the same argument.
    node->anchor(eNodeAnchorPrevious)->setThicknessWithoutCommand(0.1f);
    EXPECT_EQ(node->anchorSide(eNodeAnchorPrevious, eNodeAnchorSideRight)->thickness(), 0.1f);
}

TEST(NodeAnchorSide, CopyAndMaterialCommands) {
    Building building;
    PlanBuilder plan(building.storey());
    Node* node = plan.node(nullptr, {0, 0});
    NodeAnchorSide* side = node->anchorSide(eNodeAnchorNext, eNodeAnchorSideLeft);
    NodeAnchorSide* other = node->anchorSide(eNodeAnchorPrevious, eNodeAnchorSideRight);
    utilities::UndoCommandGroup& group = *building.architecture.commandGroup();
    group.clear();

    // Equal values: six commands, none for the height.
    side->copyFrom(*other);
    // Copying pushes for these properties even when nothing differs, so the count follows the
    // number of properties copied and moves when one is added.
    EXPECT_EQ(group.children().size(), 6u);
    group.clear();

    // Set past the command group, so the group holds only the next change and its undo has to land
    // on "brick".
    side->setMaterialWithoutCommand("brick");
    side->setMaterial("");
    EXPECT_EQ(side->material(), "");
    group.undo();
    EXPECT_EQ(side->material(), "brick");
    group.redo();
    EXPECT_EQ(side->material(), "");

    // The command finds the side again through the node's id, after the node was
    // recreated under it.
    group.clear();
    side->setThickness(0.3f);
    // Taken after the change and before the node is destroyed: the recreated node starts with 0.3,
    // so the 0.1 below can only come from the undo.
    const arch::NodeSnapshot snapshot(*node);
    // From here on node, side and other point to a destroyed node and must not be used; only the
    // pointer returned by the next call is good.
    building.storey().destroyNodeWithoutCommand(node);
    Node* again = building.storey().createNodeWithoutCommand(snapshot);
    group.undo();
    EXPECT_EQ(again->anchorSide(eNodeAnchorNext, eNodeAnchorSideLeft)->thickness(), 0.1f);
}

TEST(NodeAnchorSide, SaveAndLoadMetaData) {
    Building building;
    PlanBuilder plan(building.storey());
    NodeAnchorSide* side = plan.node(nullptr, {0, 0})->anchorSide(eNodeAnchorNext, eNodeAnchorSideLeft);
    side->setForTerrainWithoutCommand(true);
    proto::arch::NodeAnchorSide message;
    side->save(&message);
    // The entries are read by index below, so both their number and their order, forTerrain before
    // material, are part of what is checked.
    ASSERT_EQ(message.meta_data().custom_data_size(), 2);
    EXPECT_EQ(message.meta_data().custom_data(0).key(), "forTerrain");
    EXPECT_EQ(message.meta_data().custom_data(0).value_int(), 1);
    EXPECT_EQ(message.meta_data().custom_data(1).key(), "material");
    EXPECT_EQ(message.meta_data().custom_data(1).value_string(), "");

    struct Case {
        std::vector<std::string> materials;
        std::string expected;
    };
    // A name that begins with "@" is dropped on loading, while an "@" further in is kept. If the
    // key occurs twice the later entry wins: "wood", then "stone" gives "stone".
    for (const Case& c :
         {Case{{"@old"}, ""}, Case{{"tile@2x"}, "tile@2x"}, Case{{"wood", "stone"}, "stone"}}) {
        proto::arch::NodeAnchorSide stored;
        stored.set_height(2.0f);
        stored.set_thickness(0.1f);
        for (const std::string& name : c.materials) {
            auto* entry = stored.mutable_meta_data()->add_custom_data();
            entry->set_key("material");
            entry->set_value_string(name);
        }
        // The message carries no visibility. Hiding the side before each load shows that loading
        // leaves the flag alone instead of resetting it to visible.
        side->setVisibleWithoutCommand(false);
        side->load(stored);
        EXPECT_EQ(side->material(), c.expected);
        EXPECT_FALSE(side->isVisible()) << "no stored visibility keeps the current one";
        EXPECT_EQ(side->height(), 2.0f);
    }
}

TEST(Node, SaveAndLoadKeepAnchorsApart) {
    Building building;
    PlanBuilder plan(building.storey());
    Node* node = plan.node(nullptr, {1.5f, -2});
    // The two heights differ from each other and from the default 2.5, so swapped or skipped
    // anchors would show up both in the message and in the loaded copy.
    node->anchorSide(eNodeAnchorPrevious, eNodeAnchorSideLeft)->setHeightWithoutCommand(1.0f);
    node->anchorSide(eNodeAnchorNext, eNodeAnchorSideLeft)->setHeightWithoutCommand(3.0f);
    node->setFlagsWithoutCommand(arch::eNodeFlagKeepControlPoint);
    proto::arch::Node message;
    node->save(&message);
    EXPECT_EQ(message.prev_anchor().left_side().height(), 1.0f);
    EXPECT_EQ(message.next_anchor().left_side().height(), 3.0f);

    // Starts at another position with default sides and flags, so the values expected below must
    // come from the message.
    Node* copy = plan.node(nullptr, {0, 0});
    copy->load(message);
    EXPECT_EQ(copy->position(), (math::Vector2<float>{1.5f, -2}));
    EXPECT_EQ(copy->anchorSide(eNodeAnchorPrevious, eNodeAnchorSideLeft)->height(), 1.0f);
    EXPECT_EQ(copy->anchorSide(eNodeAnchorNext, eNodeAnchorSideLeft)->height(), 3.0f);
    EXPECT_EQ(copy->flags(), arch::eNodeFlagKeepControlPoint);
}

} // namespace
