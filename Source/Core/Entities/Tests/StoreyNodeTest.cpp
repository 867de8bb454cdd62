// The storey node: one entity per element of its storey, made at once for rooms, objects,
// plans, wires and comments and lazily, from pools, for walls and control points; its
// listeners hear every registration and removal in order; the model's element removals
// and node-list splits reach the selection; entities go, last first, with the node.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "Architecture/Annotations/Comment.h"
#include "Architecture/Annotations/CommentSnapshot.h"
#include "Architecture/Annotations/Plan.h"
#include "Architecture/Annotations/PlanSnapshot.h"
#include "Architecture/Annotations/Wire.h"
#include "Architecture/Annotations/WireSnapshot.h"
#include "Architecture/Objects/Object.h"
#include "Architecture/Objects/ObjectSnapshot.h"
#include "Architecture/Tests/WallTestSupport.h"
#include "Architecture/Walls/ControlPoint.h"
#include "Core/Entities/CommentEntity.h"
#include "Core/Entities/ControlPointEntity.h"
#include "Core/Entities/ObjectEntity.h"
#include "Core/Entities/PlanEntity.h"
#include "Core/Entities/RoomEntity.h"
#include "Core/Entities/StoreyNode.h"
#include "Core/Entities/Tests/SiteTestSupport.h"
#include "Core/Entities/WallEntity.h"
#include "Core/Entities/WireEntity.h"
#include "Core/Tests/Support/FakeEntityTools.h"

namespace {

using site_test::Event;

// A storey node alone on a building's storey (no site), its listener and the selection.
class StoreyNodeTest : public ::testing::Test {
protected:
    // The body runs after the member initializers, so `node` already exists here.
    StoreyNodeTest() { node->addListener(&listener); }

    arch::Storey& storey() { return building.storey(); }
    // The walls as the node's property gives them once the storey built the walls of
    // changed control points (as a frame reads them).
    const std::vector<core::WallEntity*>& wallEntities() {
        // Called for its effect: it builds the pending walls, so that the property read next has
        // them to give entities to.
        storey().walls();
        return node->wallEntities.get();
    }

    // Members are destroyed in reverse order, so the node goes first, while its listener, the
    // building and these tools still exist. The node's end reports removals to the listener, and
    // removed elements reach the tools, so both have to outlive it.
    velmora_test::FakeEntityTools tools;
    model_test::Building building;
    model_test::PlanBuilder plan{building.storey()};
    site_test::RecordingNodeListener listener;
    std::unique_ptr<core::StoreyNode> node = std::make_unique<core::StoreyNode>(&building.storey(), nullptr);
};

using StoreyNode = StoreyNodeTest;

// Follows one entity through two walls: made for the first, released with it, then bound to the
// second.
TEST_F(StoreyNode, WallEntitiesComeAtTheNextReadAndAreReusedForTheNextWall) {
    arch::NodeList* first = site_test::freeWall(plan, 0, 4, 0);
    EXPECT_TRUE(node->entities().empty()) << "walls wait for the property";
    ASSERT_EQ(wallEntities().size(), 1u);
    core::WallEntity* entity = wallEntities()[0];
    arch::Wall* firstWall = storey().walls()[0];
    EXPECT_EQ(entity->wall(), firstWall);
    EXPECT_EQ(entity->storeyNode(), node.get());
    EXPECT_EQ(core::ElementEntity::of(firstWall), entity);

    // The first wall goes and the second is laid out with no entity read in between, so a single
    // read has to show the whole exchange.
    storey().destroyNodeList(first);
    site_test::freeWall(plan, 0, 4, 5);
    ASSERT_EQ(wallEntities().size(), 1u);
    arch::Wall* secondWall = storey().walls()[0];
    EXPECT_EQ(wallEntities()[0], entity) << "the pooled entity, rebound";
    EXPECT_EQ(entity->wall(), secondWall);
    EXPECT_EQ(core::ElementEntity::of(secondWall), entity);
    // Empty because the released entity was taken out again for the second wall.
    EXPECT_TRUE(node->wallEntityPool().empty());
    EXPECT_EQ(node->entities(), std::vector<core::ElementEntity*>{entity});
    // The same address appears three times: listeners hear a reused entity leave and arrive as
    // they would two separate ones.
    EXPECT_EQ(listener.events,
              (std::vector<Event>{{"added", entity}, {"removed", entity}, {"added", entity}}));
}

TEST_F(StoreyNode, AWallGoneBeforeTheReadNeverGetsAnEntityAndAGoneEntityWaitsInThePool) {
    arch::NodeList* brief = site_test::freeWall(plan, 0, 4, 0);
    // Builds the wall in the storey without touching the node's property, so the wall really
    // exists for a while but nobody asks for its entity.
    storey().walls();
    storey().destroyNodeList(brief);
    storey().walls();
    EXPECT_TRUE(wallEntities().empty());
    EXPECT_TRUE(node->entities().empty());
    EXPECT_TRUE(node->wallEntityPool().empty());
    EXPECT_TRUE(listener.events.empty());

    // The second half differs by one step: the entities are read while the wall stands, so there
    // is an entity to put in the pool.
    arch::NodeList* kept = site_test::freeWall(plan, 0, 4, 0);
    ASSERT_EQ(wallEntities().size(), 1u);
    core::WallEntity* entity = wallEntities()[0];
    storey().destroyNodeList(kept);
    EXPECT_TRUE(wallEntities().empty());
    EXPECT_EQ(node->wallEntityPool(), std::vector<core::WallEntity*>{entity});
    // A pooled entity holds no wall, neither through wall() nor through its element property, so
    // nothing can reach the destroyed wall through it.
    EXPECT_EQ(entity->wall(), nullptr);
    EXPECT_EQ(entity->element.get(), nullptr);
}

TEST_F(StoreyNode, ControlPointEntitiesFollowTheStoreysPointsThroughThePool) {
    arch::ControlPoint* a = storey().createControlPointWithoutCommand(building.architecture.newId());
    arch::ControlPoint* b = storey().createControlPointWithoutCommand(building.architecture.newId());
    // A copy, not a reference: the node's own list changes below, while `made` keeps both entities
    // at their first indexes.
    const std::vector<core::ControlPointEntity*> made = node->controlPointEntities.get();
    ASSERT_EQ(made.size(), 2u);
    EXPECT_EQ(made[0]->element.get(), a);
    EXPECT_EQ(made[1]->element.get(), b);
    EXPECT_EQ(made[0]->kind, core::Entity::eTypeElement | core::Entity::eTypeControlPoint);
    EXPECT_EQ(made[0]->asControlPointEntity(), made[0]);

    storey().destroyControlPointWithoutCommand(a);
    // The read brings the list up to date; only afterwards is the pool checked for the entity of
    // the destroyed point.
    EXPECT_EQ(node->controlPointEntities.get(), std::vector<core::ControlPointEntity*>{made[1]});
    EXPECT_EQ(node->controlPointEntityPool(), std::vector<core::ControlPointEntity*>{made[0]});
    arch::ControlPoint* c = storey().createControlPointWithoutCommand(building.architecture.newId());
    // The reused entity joins at the end and does not return to its former place: the list goes
    // from {made[0], made[1]} to {made[1]} and then to {made[1], made[0]}.
    EXPECT_EQ(node->controlPointEntities.get(), (std::vector<core::ControlPointEntity*>{made[1], made[0]}));
    EXPECT_EQ(made[0]->element.get(), c);
    EXPECT_TRUE(node->controlPointEntityPool().empty());
}

// Covers a point that appears in the middle of the storey's id order instead of after all known
// points, as an undo can cause.
TEST_F(StoreyNode, APointBroughtBackUnderItsOldIdGetsAnEntityAgain) {
    std::vector<arch::ControlPoint*> points;
    for (int i = 0; i < 4; ++i)
        points.push_back(storey().createControlPointWithoutCommand(building.architecture.newId()));
    // This read makes the four entities; without it the deletion below would have none to release.
    ASSERT_EQ(node->controlPointEntities.get().size(), 4u);
    const arch::Id first = points[0]->id();
    // Undoably deleted, then brought back by the undo: the lowest id, first in the map.
    storey().destroyControlPoint(points[0]);
    // Reading between the deletion and the undo makes the node notice the loss, so the point's
    // return has to be noticed as a separate change.
    EXPECT_EQ(node->controlPointEntities.get().size(), 3u);
    building.architecture.commandGroup()->rollback();
    // Looked up by id, because the pointer in points[0] belongs to the deleted point and need not
    // be the restored one.
    arch::ControlPoint* back = storey().findControlPoint(first);
    ASSERT_NE(back, nullptr);
    const std::vector<core::ControlPointEntity*>& live = node->controlPointEntities.get();
    ASSERT_EQ(live.size(), 4u);
    // The restored point is first by id but its entity is last in the list, so the order of the
    // entities says nothing about the order of the ids.
    EXPECT_EQ(live.back()->element.get(), back);
    EXPECT_EQ(core::ElementEntity::of(back), live.back());
    EXPECT_TRUE(node->controlPointEntityPool().empty());
}

// Takes each kind through its whole life: the entity is there right after the element is created,
// with no property read, and goes as the element is destroyed.
TEST_F(StoreyNode, MakesTheOtherEntitiesAtOnceAndDeletesThemWithTheirElements) {
    arch::Room* room = model_test::roomOn(storey(), plan, 0.0f, 2.5f, {{0, 0}, {4, 0}, {4, 4}, {0, 4}});
    arch::ObjectSnapshot objectSnapshot;
    objectSnapshot.modelBox = math::AABB3<float>({-0.5f, -0.5f, 0.0f}, {0.5f, 0.5f, 1.0f});
    arch::Object* object = storey().createObjectWithoutCommand(objectSnapshot);
    arch::WireSnapshot wireSnapshot;
    wireSnapshot.endPoint = {1, 0, 0};
    arch::Wire* wire = storey().createWireWithoutCommand(wireSnapshot);
    arch::Comment* comment = storey().createCommentWithoutCommand(arch::CommentSnapshot());
    arch::Plan* backgroundPlan = storey().createPlanWithoutCommand(arch::PlanSnapshot());

    core::ElementEntity* roomEntity = core::ElementEntity::of(room);
    core::ElementEntity* objectEntity = core::ElementEntity::of(object);
    core::ElementEntity* wireEntity = core::ElementEntity::of(wire);
    core::ElementEntity* commentEntity = core::ElementEntity::of(comment);
    core::ElementEntity* planEntity = core::ElementEntity::of(backgroundPlan);
    ASSERT_NE(roomEntity, nullptr);
    // The as...Entity() calls answer null for a kind the entity is not: a room's entity is both a
    // room and a structure entity, but not a wall entity.
    EXPECT_NE(roomEntity->asRoomEntity(), nullptr);
    EXPECT_NE(roomEntity->asStructureEntity(), nullptr);
    EXPECT_EQ(roomEntity->asWallEntity(), nullptr);
    ASSERT_NE(objectEntity, nullptr);
    EXPECT_NE(objectEntity->asObjectEntity(), nullptr);
    ASSERT_NE(wireEntity, nullptr);
    EXPECT_NE(wireEntity->asWireEntity(), nullptr);
    EXPECT_EQ(wireEntity->kind, core::Entity::eTypeElement | core::Entity::eTypeWire);
    ASSERT_NE(commentEntity, nullptr);
    EXPECT_NE(commentEntity->asCommentEntity(), nullptr);
    ASSERT_NE(planEntity, nullptr);
    EXPECT_NE(planEntity->asPlanEntity(), nullptr);
    // Registration follows the order of creation. No wall or control point entity is among them,
    // since neither property has been read.
    EXPECT_EQ(node->entities(), (std::vector<core::ElementEntity*>{roomEntity, objectEntity, wireEntity,
                                                                   commentEntity, planEntity}));

    // Drops the five additions so that the comparison below sees removals only.
    listener.events.clear();
    storey().destroyObjectWithoutCommand(object, false);
    storey().destroyWireWithoutCommand(wire);
    storey().destroyCommentWithoutCommand(comment);
    storey().destroyPlanWithoutCommand(backgroundPlan);
    storey().destroyRoomWithoutCommand(room);
    // Follows the order of destruction, in which the room goes last although it came first. The
    // entities are gone by now; an Event keeps only an address, which is compared and never
    // followed.
    EXPECT_EQ(listener.events, (std::vector<Event>{{"removed", objectEntity},
                                                   {"removed", wireEntity},
                                                   {"removed", commentEntity},
                                                   {"removed", planEntity},
                                                   {"removed", roomEntity}}));
    EXPECT_TRUE(node->entities().empty());
    // The removed elements reached the selection as they left the registry.
    EXPECT_NE(std::find(tools.removedElements.begin(), tools.removedElements.end(), object),
              tools.removedElements.end());
}

TEST_F(StoreyNode, APlanAnnouncedAgainLosesItsOldEntityFirst) {
    arch::Plan* backgroundPlan = storey().createPlanWithoutCommand(arch::PlanSnapshot());
    core::ElementEntity* old = core::ElementEntity::of(backgroundPlan);
    ASSERT_NE(old, nullptr);
    // Calls the listener method directly, as if the storey announced the same plan twice. Keeping
    // the old entity would leave two for one element.
    node->planCreated(backgroundPlan);
    core::ElementEntity* replacement = core::ElementEntity::of(backgroundPlan);
    ASSERT_NE(replacement, nullptr);
    // The old entity was removed (and deleted: its address may well be the new one's)
    // before the new one came.
    EXPECT_EQ(node->entities(), std::vector<core::ElementEntity*>{replacement});
    // Here the order of the words carries the proof, since `old` and `replacement` may be equal
    // addresses: the removal must stand between the two additions.
    EXPECT_EQ(listener.events,
              (std::vector<Event>{{"added", old}, {"removed", old}, {"added", replacement}}));
}

// Nothing is really split: the two ends of the wall path serve as distinct pointers, enough to
// show that the node passes on all three arguments in their order.
TEST_F(StoreyNode, HandsNodeListSplitsToTheSelectionUnchanged) {
    arch::NodeList* list = site_test::freeWall(plan, 0, 4, 0);
    arch::Node* split = list->firstNode();
    arch::Node* made = list->lastNode();
    node->nodeListSplit(list, split, made);
    ASSERT_EQ(tools.splits.size(), 1u);
    EXPECT_EQ(tools.splits[0].nodeList, list);
    EXPECT_EQ(tools.splits[0].splitNode, split);
    EXPECT_EQ(tools.splits[0].newNode, made);
}

// Contrasts a property fixed when the entity is made with one that follows the node: the first
// room is made before activate(), the second after it.
TEST_F(StoreyNode, EntitiesMadeWhileActiveAreTheEditableOnes) {
    EXPECT_FALSE(node->isActive()) << "a node starts inactive";
    model_test::roomOn(storey(), plan, 0.0f, 2.5f, {{0, 0}, {4, 0}, {4, 4}, {0, 4}});
    node->activate();
    EXPECT_TRUE(node->isActive());
    model_test::roomOn(storey(), plan, 0.0f, 2.5f, {{5, 0}, {9, 0}, {9, 4}, {5, 4}});
    ASSERT_EQ(node->entities().size(), 2u);
    // Activating the node later does not make this entity selectable; it keeps what it got when it
    // was made.
    EXPECT_FALSE(node->entities()[0]->isSelectable());
    EXPECT_TRUE(node->entities()[1]->isSelectable());
    EXPECT_TRUE(node->entities()[0]->isEditable()) << "read now: the node is active";
    node->deactivate();
    // The second call checks that deactivating an inactive node does no harm.
    node->deactivate();
    EXPECT_FALSE(node->entities()[1]->isEditable());
}

TEST_F(StoreyNode, ListenersMayLeaveWhileBeingTold) {
    // A listener that leaves at its first call: the other one still hears it.
    struct Leaving : site_test::RecordingNodeListener {
        core::StoreyNode* from = nullptr;
        // Records the event before leaving, so that the one call it gets can be counted.
        void elementEntityAdded(core::ElementEntity* entity) override {
            RecordingNodeListener::elementEntityAdded(entity);
            from->removeListener(this);
        }
    } leaving;
    leaving.from = node.get();
    // Removed and added again so that `leaving` stands ahead of it. A listener that drops out
    // shifts those behind it, so this order shows whether the next one gets skipped during the
    // same announcement.
    node->removeListener(&listener);
    node->addListener(&leaving);
    node->addListener(&listener);
    model_test::roomOn(storey(), plan, 0.0f, 2.5f, {{0, 0}, {4, 0}, {4, 4}, {0, 4}});
    model_test::roomOn(storey(), plan, 0.0f, 2.5f, {{5, 0}, {9, 0}, {9, 4}, {5, 4}});
    EXPECT_EQ(leaving.events.size(), 1u);
    // Both rooms were heard, including the one during whose announcement `leaving` dropped out.
    EXPECT_EQ(listener.events.size(), 2u);
}

// Registers entities of the lazy and the immediate kinds, then destroys the node while the
// building lives on.
TEST_F(StoreyNode, GoesWithEveryEntityLastRegisteredFirst) {
    site_test::freeWall(plan, 0, 4, 0);
    arch::Room* room = model_test::roomOn(storey(), plan, 0.0f, 2.5f, {{0, 0}, {4, 0}, {4, 4}, {0, 4}});
    // Read for their effect: without these two reads only the room would have an entity. The
    // room's is therefore registered first, although the free wall was laid out before it.
    wallEntities();
    node->controlPointEntities.get();
    // A copy, since the node's own list goes with the node. After the reset its pointers serve
    // only as addresses to compare.
    std::vector<core::ElementEntity*> registered = node->entities();
    ASSERT_GT(registered.size(), 2u);
    listener.events.clear();
    node.reset();
    std::vector<Event> expected;
    // Walks the copy backwards: entities registered as A, B, C must be reported removed as C, B,
    // A.
    for (auto it = registered.rbegin(); it != registered.rend(); ++it) expected.push_back({"removed", *it});
    EXPECT_EQ(listener.events, expected);
    // The room itself outlives the node, so the link it held to its entity must be cleared.
    EXPECT_EQ(room->userData(), nullptr) << "the entity let go of its element";
    // The storey no longer tells the node anything.
    model_test::roomOn(storey(), plan, 0.0f, 2.5f, {{5, 0}, {9, 0}, {9, 4}, {5, 4}});
    // Unchanged although a room was just created: the node must have stopped listening to the
    // storey, or the storey would call an object that no longer exists.
    EXPECT_EQ(listener.events, expected);
}

} // namespace
