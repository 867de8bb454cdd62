// The structure entity: it hangs under the site's node from its construction on, gathers
// the entities of the objects in its wall or on its room, and asks the scene for the
// volumes of the objects around a wall over the wall's height from its lowest chunk, an
// equal answer telling nobody.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "Architecture/Objects/Object.h"
#include "Architecture/Objects/ObjectConstraint2.h"
#include "Architecture/Objects/ObjectSnapshot.h"
#include "Architecture/Rooms/Room.h"
#include "Architecture/Walls/Node.h"
#include "Architecture/Walls/NodeList.h"
#include "Architecture/Walls/Wall.h"
#include "Core/Entities/ArchitectureSite.h"
#include "Core/Entities/ObjectEntity.h"
#include "Core/Entities/RoomEntity.h"
#include "Core/Entities/StructureEntity.h"
#include "Core/Entities/Tests/SiteTestSupport.h"
#include "Core/Entities/WallEntity.h"
#include "Utilities/Property.h"

namespace {

using Box = math::AABB3<float>;
using Volumes = core::StructureEntity::ClipVolumes;

// Checks how a structure entity finds its objects and its clip volumes, using a small site world
// in which the tests build walls or a room through the plan. Model elements are created on the
// storey, and their entities are then looked up through the site and compared with what the model
// reports. The fake scene records each clip-volume question and returns an answer the tests can
// replace, so they see both what was asked and whether a changed input reached a dependent reader.
// `plan` is built from `world`'s storey, so `world` has to stay declared before it.
class StructureEntityTest : public ::testing::Test {
protected:
    // An object fastened to the room itself, or set into the wall of the segment from
    // `from` (resting on its centre surface).
    arch::Object* objectOn(arch::NodeList* contour, arch::Node* from) {
        arch::ObjectSnapshot snapshot;
        snapshot.modelBox = Box({-0.2f, -0.2f, 0.0f}, {0.2f, 0.2f, 1.0f});
        snapshot.transform.position = {1.0f, 1.0f, 0.0f};
        snapshot.constraint.nodeList = contour->id();
        // The snapshot names nodes by id, while the constraint value set after creation holds the
        // node pointer. A null `from` skips both, which leaves the object tied to the contour
        // alone.
        if (from != nullptr) snapshot.constraint.prevNode = from->id();
        arch::Object* object = world.storey().createObjectWithoutCommand(snapshot);
        if (from != nullptr) object->setConstraints2Value({{from, "eNodeAnchorSideLeft_center", {}}});
        return object;
    }
    core::WallEntity* entityOf(arch::Wall* wall) { return world.site->wallEntityOf(wall); }

    site_test::SiteWorld world;
    model_test::PlanBuilder plan{world.storey()};
};

using StructureEntity = StructureEntityTest;

TEST_F(StructureEntity, HangsUnderTheSitesNodeBeforeTheSubclassBuildsAnything) {
    struct Probe : core::StructureEntity {
        explicit Probe(core::StoreyNode* node) : StructureEntity(nullptr, node) {
            // Runs after the base constructor has finished, so a non-null node recorded here can
            // only come from the base.
            atConstruction = sceneNode.get();
        }
        engine3D::SceneNode* atConstruction = nullptr;
    };
    engine3D::SceneNode* siteNode = world.site->sceneNode();
    {
        // The inner scope ends the probe's life before the node's list is read again below.
        Probe probe(&world.node());
        EXPECT_EQ(probe.atConstruction, siteNode);
        const std::vector<engine3D::MovableObject*>& attached = siteNode->movableObjects.get();
        EXPECT_NE(std::find(attached.begin(), attached.end(), &probe), attached.end());
        EXPECT_EQ(probe.asStructureEntity(), &probe);
    }
    const std::vector<engine3D::MovableObject*>& attached = siteNode->movableObjects.get();
    EXPECT_TRUE(attached.empty()) << "detached when it goes";
}

TEST_F(StructureEntity, ListsTheObjectEntitiesOfItsRoomOrWall) {
    arch::Room* room = model_test::roomOn(world.storey(), plan, 0.0f, 2.5f, {{0, 0}, {4, 0}, {4, 4}, {0, 4}});
    arch::NodeList* contour = room->contour();
    arch::Object* onRoom = objectOn(contour, nullptr);
    arch::Object* inWall = objectOn(contour, contour->firstNode());

    std::vector<core::ObjectEntity*> found;
    world.site->roomEntityOf(room)->objectEntities(found);
    // The object in the wall shares the room's contour and must still be absent here: the room
    // lists only what is fastened to itself.
    EXPECT_EQ(found, std::vector<core::ObjectEntity*>{world.site->objectEntityOf(onRoom)});

    // Every wall piece lists the entities of the objects the model says stand in it.
    bool seen = false;
    for (arch::Wall* wall : world.storey().walls()) {
        std::vector<arch::Object*> objects;
        wall->copyConstrainedObjects(objects);
        std::vector<core::ObjectEntity*> expected;
        for (arch::Object* object : objects) expected.push_back(world.site->objectEntityOf(object));
        // Starts from one null entry, so a call that cleared or replaced the list would show. With
        // one object in the wall the result is {nullptr, entity}.
        found.assign(1, nullptr);
        entityOf(wall)->objectEntities(found);
        expected.insert(expected.begin(), nullptr);
        EXPECT_EQ(found, expected) << "appended after what the list held";
        // Without this the loop could pass on empty lists alone; at least one piece has to report
        // the object set into the wall.
        seen = seen || std::find(objects.begin(), objects.end(), inWall) != objects.end();
    }
    EXPECT_TRUE(seen);

    // Without an element, nothing.
    core::WallEntity* pooled = entityOf(world.storey().walls()[0]);
    pooled->setWall(nullptr);
    found.clear();
    pooled->objectEntities(found);
    EXPECT_TRUE(found.empty());
}

TEST_F(StructureEntity, ListsTheObjectEntitiesOfItsOwnSiteWhicheverSiteIsCurrent) {
    arch::Room* room = model_test::roomOn(world.storey(), plan, 0.0f, 2.5f, {{0, 0}, {4, 0}, {4, 4}, {0, 4}});
    arch::Object* onRoom = objectOn(room->contour(), nullptr);
    // Another site, empty, becomes the scene's current one.
    core::ArchitectureSite other(&world.root);
    world.scene.site.set(&other);
    std::vector<core::ObjectEntity*> found;
    world.site->roomEntityOf(room)->objectEntities(found);
    // Puts the world's own site back before `other`, a local of this test, is destroyed.
    world.scene.site.set(world.site.get());
    EXPECT_EQ(found, std::vector<core::ObjectEntity*>{world.site->objectEntityOf(onRoom)});
}

// A computed value that reads a wall entity's clip volumes, counting its evaluations.
class VolumesReader : public utilities::PropertyOwner {
public:
    explicit VolumesReader(core::StructureEntity& entity) : entity_(entity) {}
    std::size_t countBinding() {
        // Counts runs of the binding, not reads of the property: a read served from the cached
        // value leaves it unchanged.
        ++evaluations;
        return entity_.roofClipVolumes.get().first.size();
    }
    int evaluations = 0;
    utilities::Property<std::size_t, VolumesReader, &VolumesReader::countBinding, &VolumesReader::emptySlot>
        count{this};

private:
    core::StructureEntity& entity_;
};

TEST_F(StructureEntity, AWallAloneGetsTwoEmptyListsAndAnEqualAnswerTellsNobody) {
    site_test::freeWall(plan, 0, 4, 0);
    arch::Wall* wall = world.storey().walls()[0];
    core::WallEntity* entity = entityOf(wall);
    VolumesReader reader(*entity);
    EXPECT_EQ(reader.count.get(), 0u);
    EXPECT_EQ(entity->roofClipVolumes.get(), Volumes());
    // Two reads have been made by now, through the reader and directly, yet the scene was asked
    // once: the second read used the kept answer.
    ASSERT_EQ(world.scene.booleansQuestions.size(), 1u);
    const velmora_test::FakeEntityScene::BooleansQuestion& asked = world.scene.booleansQuestions[0];
    EXPECT_EQ(asked.box, wall->aabb());
    EXPECT_FALSE(asked.gable);
    EXPECT_TRUE(asked.freeWall);
    EXPECT_FALSE(asked.commandGroupOpen);

    // Something the volumes were read from changes, the answer stays: nobody hears.
    world.scene.booleansRevision.set(1u);
    // This read is what brings the volumes up to date, so it has to come before the question count
    // is checked.
    EXPECT_EQ(reader.count.get(), 0u);
    EXPECT_EQ(world.scene.booleansQuestions.size(), 2u) << "asked again";
    EXPECT_EQ(reader.evaluations, 1);

    // A different answer, compared plane by plane.
    const math::ConvexVolume cube = {{{1, 0, 0}, -1},  {{-1, 0, 0}, -1}, {{0, 1, 0}, -1},
                                     {{0, -1, 0}, -1}, {{0, 0, 1}, -1},  {{0, 0, -1}, -1}};
    world.scene.booleans.set(Volumes({cube}, {}));
    EXPECT_EQ(reader.count.get(), 1u);
    math::ConvexVolume moved = cube;
    // Moves only the plane facing -z, from -1 to -2. The list still holds one volume, so its size
    // alone could not reveal the change.
    moved[5].distance = -2;
    world.scene.booleans.set(Volumes({moved}, {}));
    EXPECT_EQ(reader.count.get(), 1u);
    EXPECT_EQ(entity->roofClipVolumes.get(), Volumes({moved}, {}));
    // One run for the empty answer, one for the cube and one for the moved cube; the revision
    // change added none.
    EXPECT_EQ(reader.evaluations, 3) << "the count stayed, but the volumes were told apart";
}

TEST_F(StructureEntity, TheObjectsAroundAWallAreSoughtFromItsLowestChunkUp) {
    model_test::roomOn(world.storey(), plan, 0.0f, 2.5f, {{0, 0}, {4, 0}, {4, 4}, {0, 4}});
    // Held open across the loop so that each question is asked inside a command group, the
    // opposite of the lone wall's case.
    world.host.beginCommandGroup("gesture", false);
    int slabs = 0;
    for (arch::Wall* wall : world.storey().walls()) {
        std::vector<arch::Wall*> stack;
        wall->copyAllWallChunks(stack);
        // Starting from the wall's own top keeps the expected box valid: a slab lying below all
        // the chunks gets its own top as the minimum, never a minimum above its maximum.
        float lowest = wall->aabb().max.z;
        for (arch::Wall* piece : stack)
            if (!piece->isSlab()) lowest = std::min(lowest, piece->altitude());
        slabs += wall->isSlab() ? 1 : 0;
        // Drops the questions of earlier walls, so the single one left belongs to this wall.
        world.scene.booleansQuestions.clear();
        entityOf(wall)->roofClipVolumes.get();
        ASSERT_EQ(world.scene.booleansQuestions.size(), 1u);
        const velmora_test::FakeEntityScene::BooleansQuestion& asked = world.scene.booleansQuestions[0];
        Box expected = wall->aabb();
        // Only the lower bound differs from the wall's own box. A piece higher in the stack
        // therefore asks about the space beneath it too, down to the lowest chunk that is not a
        // slab.
        expected.min.z = lowest;
        EXPECT_EQ(asked.box, expected) << wall->toString();
        EXPECT_FALSE(asked.freeWall);
        EXPECT_TRUE(asked.commandGroupOpen);
    }
    EXPECT_GT(slabs, 0) << "the room's walls stand between slabs";
    world.host.endCommandGroup();
}

} // namespace
