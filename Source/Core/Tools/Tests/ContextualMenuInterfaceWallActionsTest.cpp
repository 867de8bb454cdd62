// The contextual menu's wall actions where they must leave things alone or carry what
// stands on the wall along: hiding a slab alone, and the objects of a wall segment that a
// new control point splits.
#include <gtest/gtest.h>

#include <ostream>
#include <vector>

#include "Architecture/Objects/ObjectConstraint.h"
#include "Architecture/Rooms/Room.h"
#include "Architecture/Walls/NodeAnchor.h"
#include "Architecture/Walls/NodeAnchorSide.h"
#include "Core/Entities/WallEntity.h"
#include "Core/Tools/Tests/ContextualMenuTestSupport.h"
#include "Utilities/UndoCommandGroup.h"

namespace velmora_test {
namespace {

// What the visibility switch may touch on a node: its flags and its four anchor sides.
struct NodeLook {
    int flags;
    std::vector<bool> visible;
    bool operator==(const NodeLook&) const = default;
};

void PrintTo(const NodeLook& look, std::ostream* out) {
    *out << "flags " << look.flags << " visible";
    for (bool visible : look.visible) *out << ' ' << visible;
}

std::vector<NodeLook> looksOf(const std::vector<arch::Node*>& nodes) {
    std::vector<NodeLook> looks;
    for (arch::Node* node : nodes) {
        NodeLook look{static_cast<int>(node->flags()), {}};
        for (arch::ENodeAnchor anchor : {arch::eNodeAnchorPrevious, arch::eNodeAnchorNext})
            for (arch::ENodeAnchorSide side : {arch::eNodeAnchorSideLeft, arch::eNodeAnchorSideRight})
                look.visible.push_back(node->anchor(anchor)->side(side)->isVisible());
        looks.push_back(look);
    }
    return looks;
}

TEST_F(ContextualMenuInterface, SwitchingVisibilityOfASlabAloneRefusesAndChangesNothing) {
    // A thin free wall on a room's first two control points, inside the room's floor slab:
    // in 3D its run selects the slab pieces there and nothing else.
    const std::vector<arch::Node*> contour = nodesOf(square(0.0f, 0.0f)->contour());
    const std::vector<arch::Id> points{contour[0]->controlPoint()->id(), contour[1]->controlPoint()->id()};
    const std::vector<arch::Node*> thin = pathOn({{0.0f, 0.0f}, {3.0f, 0.0f}}, points, -0.05f, 0.02f);
    setMode(arch::eEditionMode3D);
    frame();
    model().setSelectionsWithoutCommand({runRecord(thin[0], thin[1])});
    const std::vector<core::ElementEntity*> selected = menu->selectedElementEntities();
    ASSERT_FALSE(selected.empty());
    for (core::ElementEntity* entity : selected) {
        core::WallEntity* wall = entity->asWallEntity();
        ASSERT_TRUE(wall != nullptr && wall->wall() != nullptr && wall->wall()->isSlab());
    }
    std::vector<arch::Node*> nodes = contour;
    nodes.insert(nodes.end(), thin.begin(), thin.end());
    const std::vector<NodeLook> before = looksOf(nodes);
    const int history = historyIndex();

    EXPECT_FALSE(menu->switchVisible());
    storey().walls();
    EXPECT_EQ(looksOf(nodes), before);
    EXPECT_TRUE(host->openGroups().empty());
    // The fake host keeps even a gesture that recorded nothing (the application drops it).
    ASSERT_LE(historyIndex(), history + 1);
    if (historyIndex() == history + 1) {
        const auto* step =
            dynamic_cast<const utilities::UndoCommandGroup*>(host->history.children().back().get());
        ASSERT_NE(step, nullptr);
        EXPECT_TRUE(step->children().empty()) << "a command recorded";
    }
}

TEST_F(ContextualMenuInterface, AddingAControlPointReanchorsTheObjectsOfTheSplitSegment) {
    const std::vector<arch::Node*> nodes = pathOn({{0.0f, 0.0f}, {4.0f, 0.0f}}, {}, 0.0f, 2.5f);
    arch::NodeList* list = nodes[0]->nodeList();
    // Against the wall, `offset` from the middle of the 4 m segment.
    auto against = [&](float offset) {
        arch::Object* object = sofaAt(2.0f + offset, 0.3f);
        arch::ObjectConstraint attached;
        attached.nodeList = list;
        attached.prevNode = nodes[0];
        attached.positionFromCenter = {offset, 0.0f};
        object->setConstraintValue(arch::ShallowObjectConstraint(attached));
        return object;
    };
    arch::Object* nearStart = against(-1.0f);
    arch::Object* nearEnd = against(1.5f);
    frame();
    selectEntities({entityOf(chunkFrom(nodes[0]))});
    menu->update();
    ASSERT_TRUE(menu->isAddControlPointEnabled.get());

    menu->addControlPoint();
    const std::vector<arch::Node*> after = nodesOf(list);
    ASSERT_EQ(after.size(), 3u);
    arch::Node* middle = after[1];
    ASSERT_NEAR(middle->position().x, 2.0f, 1e-5f);
    // Each keeps its place along the wall, measured from the middle of its new segment.
    EXPECT_EQ(nearStart->constraint().prevNode, nodes[0]);
    EXPECT_NEAR(nearStart->constraint().positionFromCenter.x, 0.0f, 1e-5f);
    EXPECT_EQ(nearEnd->constraint().prevNode, middle);
    EXPECT_NEAR(nearEnd->constraint().positionFromCenter.x, 0.5f, 1e-5f);

    host->history.undo();
    EXPECT_EQ(nodesOf(list).size(), 2u);
    EXPECT_EQ(nearStart->constraint().prevNode, nodes[0]);
    EXPECT_NEAR(nearStart->constraint().positionFromCenter.x, -1.0f, 1e-5f);
    EXPECT_EQ(nearEnd->constraint().prevNode, nodes[0]);
    EXPECT_NEAR(nearEnd->constraint().positionFromCenter.x, 1.5f, 1e-5f);
}

} // namespace
} // namespace velmora_test
