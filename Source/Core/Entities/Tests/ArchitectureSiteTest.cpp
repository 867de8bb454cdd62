// The architecture site: what a new site holds, how storey nodes come, go and take turns
// as the current one, the ground made anew with each environment, the look-ups from
// elements to entities (bringing the lazy ones up to date where they say so), the frame,
// and a teardown that leaves the undo history alone.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "Architecture/Annotations/Comment.h"
#include "Architecture/Annotations/CommentSnapshot.h"
#include "Architecture/Annotations/Plan.h"
#include "Architecture/Annotations/PlanSnapshot.h"
#include "Architecture/Annotations/Wire.h"
#include "Architecture/Annotations/WireSnapshot.h"
#include "Architecture/Objects/Object.h"
#include "Architecture/Objects/ObjectSnapshot.h"
#include "Architecture/Rooms/Room.h"
#include "Architecture/Services/ModelServices.h"
#include "Architecture/Walls/ControlPoint.h"
#include "Architecture/Walls/Wall.h"
#include "Architecture/architecture.pb.h"
#include "Core/Entities/ControlPointEntity.h"
#include "Core/Entities/EditorContext.h"
#include "Core/Entities/GroundEntity.h"
#include "Core/Entities/ObjectEntity.h"
#include "Core/Entities/RoomEntity.h"
#include "Core/Entities/SiteEntityVisibility.h"
#include "Core/Entities/SubEntity.h"
#include "Core/Entities/Tests/SiteTestSupport.h"
#include "Core/Entities/WallEntity.h"
#include "Core/Entities/WireEntity.h"
#include "Core/SettingsSource.h"
#include "Core/Tests/Support/GeneratedHouse.h"
#include "Core/Tests/Support/SiteFrameDriver.h"
#include "Core/core.pb.h"
#include "Platform/LogCapture.h"
#include "Utilities/Property.h"

namespace {

using site_test::Event;

// The member order matters: `world` is built first because `site` and `plan` refer into it, and it
// is destroyed last. Each test gets a new fixture, so storeys, entities and listeners do not carry
// over from one test to the next.
class ArchitectureSiteTest : public ::testing::Test {
protected:
    site_test::SiteWorld world;
    core::ArchitectureSite& site = *world.site;
    model_test::PlanBuilder plan{world.storey()};
};

using ArchitectureSite = ArchitectureSiteTest;

// The scene nodes under the site's node.
std::vector<engine3D::SceneNode*> childrenOf(engine3D::SceneNode* node) {
    // Returned by value, so a list taken before a change keeps what it held then. It works for a
    // node at any height; the tests ask it about the root as well.
    return node->children.get();
}

TEST_F(ArchitectureSite, ANewSiteHasOneActiveCurrentNodeAndAGroundOnItsOwnNode) {
    ASSERT_EQ(std::distance(site.storeyNodesBegin(), site.storeyNodesEnd()), 1);
    core::StoreyNode* node = site.firstStoreyNode();
    EXPECT_EQ(site.currentStoreyNode(), node);
    EXPECT_TRUE(node->isActive());
    EXPECT_EQ(node->storey(), site.architecture()->currentStorey());
    EXPECT_EQ(node->site(), &site);

    engine3D::SceneNode* siteNode = site.sceneNode();
    EXPECT_EQ(siteNode->getName(), std::optional<std::string>("ArchitectureNode"));
    EXPECT_EQ(siteNode->parent.get(), &world.root);
    // The whole list is compared, so anything the site hung on the root beside its own node would
    // fail here.
    EXPECT_EQ(childrenOf(&world.root), std::vector<engine3D::SceneNode*>{siteNode});

    core::GroundEntity* ground = site.groundEntity();
    ASSERT_NE(ground, nullptr);
    EXPECT_EQ(ground->kind, core::Entity::eTypeGround);
    EXPECT_EQ(ground->site(), &site);
    ASSERT_EQ(childrenOf(siteNode).size(), 1u);
    EXPECT_EQ(ground->sceneNode.get(), childrenOf(siteNode)[0]);
    // The ground's node carries no name, so code that wants it has to go through the ground entity
    // and not through a search by name.
    EXPECT_FALSE(ground->sceneNode.get()->getName().has_value());
}

TEST_F(ArchitectureSite, EveryNewEnvironmentReplacesTheGroundAndItsNode) {
    // Two rounds, so that the second one replaces a ground that was itself a replacement. A node
    // left behind by either round would push the child count checked below above 1.
    for (int round = 0; round < 2; ++round) {
        world.building().destroyEnvironment();
        world.building().createEnvironment();
    }
    // Told directly with null, without a new environment being made. The site must still end up
    // with one ground on one node.
    site.environmentChanged(nullptr);
    ASSERT_EQ(childrenOf(site.sceneNode()).size(), 1u);
    EXPECT_EQ(site.groundEntity()->sceneNode.get(), childrenOf(site.sceneNode())[0]);
    // The surviving node holds the new ground and nothing else, so the earlier grounds were
    // detached as well as replaced.
    EXPECT_EQ(childrenOf(site.sceneNode())[0]->movableObjects.get(),
              std::vector<engine3D::MovableObject*>{site.groundEntity()});
}

TEST_F(ArchitectureSite, AStoreyWithoutNodeIsToldAsNullAndChangesNothingElse) {
    site_test::RecordingSiteListener listener;
    site.addListener(&listener);
    arch::Architecture other(arch::Architecture::kCurrentProtoVersion);
    core::StoreyNode* node = site.currentStoreyNode();
    // The storey belongs to another building, so the site has no node for it. The listeners still
    // hear of the removal, with a null node, and have to accept that.
    site.storeyRemoved(other.createStorey());
    EXPECT_EQ(listener.events, (std::vector<Event>{{"node removed", nullptr}}));
    EXPECT_EQ(site.currentStoreyNode(), node);
    EXPECT_TRUE(node->isActive());
    EXPECT_EQ(std::distance(site.storeyNodesBegin(), site.storeyNodesEnd()), 1);
    // The listener is a local and goes before the fixture's site does, so it has to be taken off
    // while it still exists.
    site.removeListener(&listener);
}

TEST_F(ArchitectureSite, NewStoreysBecomeCurrentAndARemovedCurrentOneHandsOverToTheLastLeft) {
    site_test::RecordingSiteListener listener;
    site.addListener(&listener);
    core::StoreyNode* first = site.currentStoreyNode();
    arch::Storey* firstStorey = first->storey();
    arch::Storey* second = world.building().createStorey();
    core::StoreyNode* secondNode = site.currentStoreyNode();
    ASSERT_NE(secondNode, first);
    EXPECT_EQ(secondNode->storey(), second);
    EXPECT_TRUE(secondNode->isActive());
    EXPECT_FALSE(first->isActive());
    // Adding a storey is told as one switch straight to the new node. There is no null step in
    // between, unlike the removal below.
    EXPECT_EQ(listener.events, (std::vector<Event>{{"current", secondNode}}));

    // Emptied before each step, so that every comparison shows the events of that step alone and
    // their exact order.
    listener.events.clear();
    world.building().destroyStorey(second);
    // The order is the contract: the current node is cleared before its removal is told, so a
    // listener hearing "node removed" does not still find that node current. Only then does the
    // remaining node take over. `secondNode` serves here as an address to compare and is not read
    // through.
    EXPECT_EQ(listener.events,
              (std::vector<Event>{{"current", nullptr}, {"node removed", secondNode}, {"current", first}}));
    EXPECT_EQ(site.currentStoreyNode(), first);
    EXPECT_TRUE(first->isActive());

    // The last storey going leaves no current node.
    listener.events.clear();
    world.building().destroyStorey(firstStorey);
    // Two events instead of three: with no node left to take over, the closing "current" event is
    // missing and the current node stays null.
    EXPECT_EQ(listener.events, (std::vector<Event>{{"current", nullptr}, {"node removed", first}}));
    EXPECT_EQ(site.currentStoreyNode(), nullptr);
    EXPECT_EQ(site.firstStoreyNode(), nullptr);
    site.removeListener(&listener);
}

TEST_F(ArchitectureSite, LookUpsBringTheLazyEntitiesUpToDateWhereTheySaySo) {
    site_test::freeWall(plan, 0, 4, 0);
    arch::Wall* wall = world.storey().walls()[0];
    // This check has to come before the call to wallEntityOf. The cached look-up only reports what
    // exists, while wallEntityOf brings the node's list up to date and so makes the entity.
    EXPECT_EQ(site.cachedWallEntityOf(wall), nullptr) << "not made before the node's property is read";
    core::WallEntity* wallEntity = site.wallEntityOf(wall);
    ASSERT_NE(wallEntity, nullptr);
    EXPECT_EQ(site.cachedWallEntityOf(wall), wallEntity);
    EXPECT_EQ(site.cachedWallEntityOf(nullptr), nullptr);

    arch::ControlPoint* point = wall->controlPoint(0);
    core::ControlPointEntity* pointEntity = site.controlPointEntityOf(point);
    ASSERT_NE(pointEntity, nullptr);
    EXPECT_EQ(pointEntity->element.get(), point);
    // A control point's entity hangs its node directly under the site's node, not under a node of
    // the storey.
    EXPECT_EQ(pointEntity->sceneNode.get()->parent.get(), site.sceneNode());

    // Made after the look-ups above have already brought the lists up to date, so elementEntityOf
    // must notice that they are stale again and refresh them before it answers.
    arch::ControlPoint* later = world.storey().createControlPointWithoutCommand(world.building().newId());
    core::ElementEntity* laterEntity = site.elementEntityOf(later);
    ASSERT_NE(laterEntity, nullptr);
    EXPECT_NE(laterEntity->asControlPointEntity(), nullptr);
}

// A computed value that looks up the entities of a wall and of its first point, counting
// its evaluations.
class EntityLookUp : public utilities::PropertyOwner {
public:
    EntityLookUp(core::ArchitectureSite& site, arch::Wall* wall) : site_(site), wall_(wall) {}
    // Adds 1 for each look-up that finds an entity, so 3 means that all three did. The counter
    // rises on each run, which lets a test tell a stored answer from a new evaluation.
    std::size_t foundBinding() {
        ++evaluations;
        return (site_.wallEntityOf(wall_) != nullptr ? 1u : 0u) +
               (site_.controlPointEntityOf(wall_->controlPoint(0)) != nullptr ? 1u : 0u) +
               (site_.elementEntityOf(wall_) != nullptr ? 1u : 0u);
    }
    int evaluations = 0;
    // The binding must not run before the constructor has finished: `site_` and `wall_` are
    // declared below this member and are therefore initialised after it.
    utilities::Property<std::size_t, EntityLookUp, &EntityLookUp::foundBinding, &EntityLookUp::emptySlot>
        found{this};

private:
    core::ArchitectureSite& site_;
    arch::Wall* wall_;
};

TEST_F(ArchitectureSite, ALookUpInsideABindingDoesNotFollowTheStoreysEntityLists) {
    site_test::freeWall(plan, 0, 4, 0);
    arch::Wall* wall = world.storey().walls()[0];
    // Asked before any frame: the look-ups still make the entities they answer with.
    EntityLookUp lookUp(site, wall);
    EXPECT_EQ(lookUp.found.get(), 3u);
    EXPECT_EQ(lookUp.evaluations, 1);

    // Walls and points made elsewhere change both lists; the answer about this wall
    // cannot change, so nothing asks it again.
    site_test::freeWall(plan, 0, 4, 10);
    site_test::freeWall(plan, 20, 24, 10);
    arch::Wall* other = world.storey().walls().back();
    ASSERT_NE(other, wall);
    // Asked outside a binding, this brings the wall list up to date, so the list has really
    // changed by the time `found` is read again.
    ASSERT_NE(site.wallEntityOf(other), nullptr);
    EXPECT_EQ(lookUp.found.get(), 3u);
    // Still 1: the look-ups record no dependency on the storey's lists. If they did, every wall
    // added anywhere would make each binding that had asked for an entity run again.
    EXPECT_EQ(lookUp.evaluations, 1);

    // A wall made after the last read is found by a binding that asks for it.
    site_test::freeWall(plan, 30, 34, 10);
    EntityLookUp fresh(site, world.storey().walls().back());
    EXPECT_EQ(fresh.found.get(), 3u);
}

TEST_F(ArchitectureSite, ALookUpAnswersOnlyForItsOwnClass) {
    arch::Room* room = model_test::roomOn(world.storey(), plan, 0.0f, 2.5f, {{0, 0}, {4, 0}, {4, 4}, {0, 4}});
    arch::ObjectSnapshot snapshot;
    // A box of 1 by 1 by 1, centred on the origin in x and y and standing on z = 0.
    snapshot.modelBox = math::AABB3<float>({-0.5f, -0.5f, 0.0f}, {0.5f, 0.5f, 1.0f});
    arch::Object* object = world.storey().createObjectWithoutCommand(snapshot);
    core::RoomEntity* roomEntity = site.roomEntityOf(room);
    core::ObjectEntity* objectEntity = site.objectEntityOf(object);
    ASSERT_NE(roomEntity, nullptr);
    ASSERT_NE(objectEntity, nullptr);
    EXPECT_EQ(site.elementEntityOf(room), roomEntity);

    // An element whose user data is an entity of another class.
    object->setUserData(static_cast<core::ElementEntity*>(roomEntity));
    // The look-up goes through the element's user data but checks the class of what it finds
    // there. A room entity on an object gives null, not a pointer of the wrong type.
    EXPECT_EQ(site.objectEntityOf(object), nullptr);
    // The object gets its own entity back, which proves that the refusal above came from the class
    // alone and leaves the link intact for the fixture's teardown.
    object->setUserData(static_cast<core::ElementEntity*>(objectEntity));
    EXPECT_EQ(site.objectEntityOf(object), objectEntity);
}

TEST_F(ArchitectureSite, TheCurrentStoreyListsFollowTheStoreysOrder) {
    arch::Room* a = model_test::roomOn(world.storey(), plan, 0.0f, 2.5f, {{0, 0}, {4, 0}, {4, 4}, {0, 4}});
    arch::Room* b = model_test::roomOn(world.storey(), plan, 0.0f, 2.5f, {{5, 0}, {9, 0}, {9, 4}, {5, 4}});
    arch::ObjectSnapshot snapshot;
    snapshot.modelBox = math::AABB3<float>({-0.5f, -0.5f, 0.0f}, {0.5f, 0.5f, 1.0f});
    arch::Object* object = world.storey().createObjectWithoutCommand(snapshot);

    std::vector<core::RoomEntity*> rooms;
    site.currentStoreyRoomEntities(rooms);
    // The rooms come in the order they were made on the storey, `a` before `b`; the comparison is
    // sensitive to order.
    EXPECT_EQ(rooms, (std::vector<core::RoomEntity*>{site.roomEntityOf(a), site.roomEntityOf(b)}));
    std::vector<core::ObjectEntity*> objects;
    site.currentStoreyObjectEntities(objects);
    EXPECT_EQ(objects, std::vector<core::ObjectEntity*>{site.objectEntityOf(object)});
    std::vector<core::WallEntity*> walls;
    site.currentStoreyWallEntities(walls);
    const std::vector<arch::Wall*>& pieces = world.storey().walls();
    // An assertion that stops the test, because the loop below indexes `walls` by the number of
    // pieces and would run past the end of a shorter list.
    ASSERT_EQ(walls.size(), pieces.size());
    for (std::size_t i = 0; i < pieces.size(); ++i) EXPECT_EQ(walls[i]->wall(), pieces[i]);
    std::vector<core::ElementEntity*> registered;
    site.currentStoreyNodeEntities(registered);
    EXPECT_EQ(registered, site.currentStoreyNode()->entities());
}

TEST_F(ArchitectureSite, EntitiesWithANodeOfTheirOwnHangItUnderTheSitesNodeWhileTheyLive) {
    arch::ObjectSnapshot objectSnapshot;
    objectSnapshot.modelBox = math::AABB3<float>({-0.5f, -0.5f, 0.0f}, {0.5f, 0.5f, 1.0f});
    arch::WireSnapshot wireSnapshot;
    wireSnapshot.endPoint = {1, 0, 0};
    const std::vector<arch::Element*> elements = {
        world.storey().createObjectWithoutCommand(objectSnapshot),
        world.storey().createWireWithoutCommand(wireSnapshot),
        world.storey().createCommentWithoutCommand(arch::CommentSnapshot()),
        world.storey().createPlanWithoutCommand(arch::PlanSnapshot()),
    };
    engine3D::SceneNode* siteNode = site.sceneNode();
    std::vector<engine3D::SceneNode*> hung;
    for (arch::Element* element : elements) {
        SCOPED_TRACE(element->toString());
        core::ElementEntity* entity = site.elementEntityOf(element);
        ASSERT_NE(entity, nullptr);
        engine3D::SceneNode* node = entity->sceneNode.get();
        ASSERT_NE(node, nullptr);
        EXPECT_NE(node, siteNode);
        EXPECT_EQ(node->parent.get(), siteNode);
        EXPECT_TRUE(entity->isSelectable()) << "made on the active storey node";
        // A wire entity hangs the nodes of its end grips there first.
        if (core::WireEntity* wire = entity->asWireEntity())
            hung.insert(hung.end(), {wire->gripNode(0), wire->gripNode(1)});
        hung.push_back(node);
    }
    // The ground's node first, then the others in the order they came.
    std::vector<engine3D::SceneNode*> expected = {site.groundEntity()->sceneNode.get()};
    // `hung` was filled in the order of creation, so this checks that new nodes are appended after
    // the ground's and not only that they are present.
    expected.insert(expected.end(), hung.begin(), hung.end());
    EXPECT_EQ(childrenOf(siteNode), expected);

    // Each index has to match the type at that place in `elements`. From here on the pointers in
    // `elements` and `hung` may no longer be read through, as their targets are being destroyed.
    world.storey().destroyObjectWithoutCommand(elements[0]->asObject(), false);
    world.storey().destroyWireWithoutCommand(elements[1]->asWire());
    world.storey().destroyCommentWithoutCommand(elements[2]->asComment());
    world.storey().destroyPlanWithoutCommand(elements[3]->asPlan());
    // Back from seven children to one: each entity takes its node with it, and the wire its two
    // grip nodes too.
    EXPECT_EQ(childrenOf(siteNode), std::vector<engine3D::SceneNode*>{site.groundEntity()->sceneNode.get()});
}

// The settings' units flag, a stored value as the application keeps it.
class UnitsSettings : public core::SettingsSource, public utilities::PropertyOwner {
public:
    // The object makes itself the settings instance on construction, so it has to exist before the
    // first frame that is to read its flag.
    UnitsSettings() { setInstance(this); }
    bool getInMeters() override { return inMeters.get(); }
    std::string getSkin() override { return "TervaneDefault"; }
    // Listeners are not kept, so a change of units has to be picked up by reading the flag, as the
    // frame does, and not by a notification.
    void addListener(core::SettingsListener*) override {}
    void removeListener(core::SettingsListener*) override {}
    utilities::BasicProperty<bool, UnitsSettings, &UnitsSettings::emptySlot> inMeters{this, false};
};

TEST_F(ArchitectureSite, TheFrameMirrorsTheUnitsIntoTheBuildingAndUpdatesTheCurrentNode) {
    UnitsSettings settings;
    velmora_test::SiteFrameDriver frames(site);
    site_test::freeWall(plan, 0, 4, 0);
    frames.frame();
    EXPECT_FALSE(world.building().inMeters());
    // One free wall gives one wall entity and one control point entity for each of its two ends.
    EXPECT_EQ(site.currentStoreyNode()->wallEntities.get().size(), 1u);
    EXPECT_EQ(site.currentStoreyNode()->controlPointEntities.get().size(), 2u);
    settings.inMeters.set(true);
    // The flag reaches the building with a frame, so the check waits for one after the change.
    frames.frame();
    EXPECT_TRUE(world.building().inMeters());
}

// Built without the fixture, because the site is destroyed in the middle of the test and the host
// and root are examined afterwards.
TEST(ArchitectureSiteTeardown, LeavesTheUndoHistoryAsItWas) {
    site_test::SiteWorld world;
    // The 100-wall house, loaded into the site.
    velmora_test::GeneratedHouse house(velmora_test::GeneratedHouse::kAbout100Walls);
    // Only the building is filled in; the recent lists and the current level stay unset in the
    // message.
    proto::core::ArchitectureSite message;
    house.architecture.save(message.mutable_architecture());
    world.site->load(message, arch::Architecture::kCurrentProtoVersion);
    velmora_test::SiteFrameDriver(*world.site).frame();
    // Makes sure that the teardown has real work to do: with no wall entities made, the checks at
    // the end would prove little.
    ASSERT_EQ(world.node().wallEntities.get().size(), house.walls);

    // A gesture made and closed before the site goes.
    world.host.beginCommandGroup("earlier gesture", false);
    world.storey().createControlPoint();
    world.host.endCommandGroup();
    const std::size_t entries = world.host.history.children().size();
    const int index = world.host.history.index();
    // The host lets go of the building before the site that owns it is destroyed.
    world.host.setArchitecture(nullptr);
    // Started only now, so that it holds what the teardown logs and nothing from the loading or
    // the gesture.
    platform::ScopedLogCapture capture;
    world.destroySite();
    EXPECT_EQ(world.host.history.children().size(), entries);
    // The count alone would not show an undo or redo, which moves the index and keeps the entries,
    // so both are compared.
    EXPECT_EQ(world.host.history.index(), index);
    EXPECT_FALSE(world.host.hasCommandGroup());
    // The message after the check is evaluated only when the check fails, so taking element 0 does
    // not touch an empty list.
    EXPECT_TRUE(capture.at(platform::kLogError).empty()) << capture.at(platform::kLogError)[0].text;
    EXPECT_TRUE(world.root.children.get().empty());
}

// ---- What the model asks about visibility ----

TEST_F(ArchitectureSite, VisibilityFollowsTheEntitiesOfTheCurrentSite) {
    const core::EditorContext context(&world.host, &world.scene);
    core::SiteEntityVisibility visibility(context);
    arch::ModelServices::setEntityVisibility(&visibility);
    arch::Room* room = model_test::roomOn(world.storey(), plan, 0.0f, 2.5f, {{0, 0}, {4, 0}, {4, 4}, {0, 4}});
    site.roomEntityOf(room)->setVisible(false);
    EXPECT_FALSE(visibility.isEntityVisible(room)) << "an entity without visible parts";
    // A new part starts with its visible bit set, so adding one after hiding the entity is enough
    // to make the room count as visible again.
    site.roomEntityOf(room)->createSubEntity("floor");
    EXPECT_TRUE(visibility.isEntityVisible(room));

    // The room and its entity still exist with a visible part; only the scene's current site is
    // gone, and that alone turns the answer to false.
    world.scene.site.set(nullptr);
    EXPECT_FALSE(visibility.isEntityVisible(room)) << "no current site";
}

} // namespace
