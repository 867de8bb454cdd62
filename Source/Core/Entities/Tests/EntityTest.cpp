// The entity base: visibility and box over its parts, the selection state and its hooks,
// the parts kept and visited in name order, and the default drop and texture size.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Core/Entities/Entity.h"
#include "Core/Entities/SubEntity.h"
#include "Core/Tests/Support/FakeEntityScene.h"
#include "Core/Tests/Support/QuadRenderable.h"
#include "Engine3D/Materials/Material.h"
#include "Engine3D/Render/Renderable.h"
#include "Engine3D/SceneGraph/SceneNode.h"
#include "Engine3D/Tests/SceneGraphTestSupport.h"
#include "EntityTestSupport.h"

namespace {

using core::Entity;
using core::SubEntity;
using engine3D::testing::BindingProbe;
using entity_test::RecordingEntity;

std::vector<std::string> namesOf(const std::vector<SubEntity*>& parts) {
    std::vector<std::string> names;
    for (const SubEntity* part : parts) names.push_back(part->name());
    return names;
}

TEST(Entity, WithoutSubEntitiesIsInvisibleAndStoresTheEmptyBox) {
    RecordingEntity entity;
    entity.setAABB({{0, 0, 0}, {1, 1, 1}});
    EXPECT_FALSE(entity.isVisible());
    EXPECT_FALSE(entity.isVisibleNoBinding());
    EXPECT_TRUE(entity.visibleSubEntities().empty());
    entity.updateAABB();
    EXPECT_TRUE(entity.aabb.get().isEmpty());
}

TEST(Entity, SelectingTwiceRunsTheHookTwiceButNotifiesTheStateOnce) {
    RecordingEntity entity;
    entity.setSelectable(true);
    BindingProbe probe([&entity] { entity.state.get(); });
    probe.value.get();

    entity.setSelected(true);
    probe.value.get();
    entity.setSelected(true);
    probe.value.get();
    EXPECT_EQ(entity.selectedCalls, 2);
    EXPECT_EQ(probe.runs, 2) << "the state told its readers of one change";
    EXPECT_TRUE(entity.isSelected());

    entity.setSelected(false);
    probe.value.get();
    EXPECT_EQ(entity.unselectedCalls, 1);
    EXPECT_EQ(probe.runs, 3);
    EXPECT_FALSE(entity.isSelected());
}

TEST(Entity, IgnoresSelectionUnlessSelectable) {
    RecordingEntity entity;
    entity.setDraggable(true);
    entity.setSelected(true);
    EXPECT_FALSE(entity.isSelected());
    EXPECT_EQ(entity.selectedCalls, 0);
    EXPECT_EQ(entity.state.get(), 0u);

    entity.setDropTarget(true);
    EXPECT_EQ(entity.state.get(), static_cast<std::uint32_t>(Entity::eStateDropTarget));
}

// Parts are visited in ascending byte order of their names, whatever the order they were
// made in; the entity is visible while one of them is, read as a dependency.
TEST(Entity, KeepsItsPartsInNameOrderAndIsVisibleWhileOneIs) {
    RecordingEntity entity;
    SubEntity* lower = entity.createSubEntity("wall_b");
    SubEntity* upper = entity.createSubEntity("Wall_z");
    SubEntity* middle = entity.createSubEntity("wall_a");
    EXPECT_EQ(namesOf(entity.visibleSubEntities()), (std::vector<std::string>{"Wall_z", "wall_a", "wall_b"}));
    EXPECT_TRUE(entity.hasSubEntity(middle));

    BindingProbe probe([&entity] { entity.isVisible(); });
    probe.value.get();
    entity.setVisible(false);
    EXPECT_FALSE(entity.isVisible());
    probe.value.get();
    EXPECT_EQ(probe.runs, 2);
    lower->setVisible(true);
    EXPECT_TRUE(entity.isVisibleNoBinding());
    EXPECT_EQ(namesOf(entity.visibleSubEntities()), std::vector<std::string>{"wall_b"});

    entity.destroySubEntity(upper);
    EXPECT_FALSE(entity.hasSubEntity(upper));
    EXPECT_EQ(entity.subEntities().size(), 2u);
    EXPECT_EQ(entity.subEntities().count("Wall_z"), 0u);
}

// The default drop remembers the material under its short name: folder and image
// extensions gone, cut at the first extension found in the order webp, jpg, jpeg, png.
TEST(Entity, DropRecordsTheShortNameOfTheMaterial) {
    struct Case {
        const char* materialName;
        const char* recorded;
    };
    const Case cases[] = {
        {"Textures/wood.webp", "wood"},
        {"tile.jpg.png", "tile"},
        {"Walls/Brick/red.jpeg", "red"},
        {"marble.png.webp", "marble"},
        {"plain", "plain"},
        {"photo.PNG", "photo.PNG"},
        {"folder/", ""},
    };
    velmora_test::FakeEntityScene scene;
    RecordingEntity entity;
    for (const Case& c : cases) {
        auto material = std::make_shared<engine3D::Material>();
        material->setName(c.materialName);
        entity.dropped(nullptr, {0, 0, 0}, material, false);
    }
    std::vector<std::string> expected;
    for (const Case& c : cases) expected.emplace_back(c.recorded);
    EXPECT_EQ(scene.recentMaterials, expected);
}

TEST(Entity, TextureSizeWithoutATextureIsMinusOne) {
    RecordingEntity entity;
    SubEntity* part = entity.createSubEntity("part");
    float width = 0.0f, height = 0.0f;
    EXPECT_FALSE(entity.subEntityTextureSize(part, width, height));
    EXPECT_EQ(width, -1.0f);
    EXPECT_EQ(height, -1.0f);
}

// Each frame places every renderable where its entity's node and its part put it: after the
// node moved, a renderable added later, a part moved; not before the frame.
TEST(Entity, PlacesEveryRenderableAtTheNextFrame) {
    const auto frame = [](Entity& entity) {
        entity.updateApplicationEditionModeState(arch::eEditionModePlan, 0, 0);
    };
    const auto centreX = [](const engine3D::Renderable* r) { return r->getBoundingBox().center().x; };
    engine3D::SceneNode node;
    RecordingEntity entity;
    node.attachMovableObject(&entity);
    std::unique_ptr<engine3D::Renderable> ownedFirst = velmora_test::newQuadRenderable({});
    engine3D::Renderable* first = ownedFirst.get();
    entity.createSubEntity("a")->addRenderable(std::move(ownedFirst));
    frame(entity);
    EXPECT_FLOAT_EQ(centreX(first), 0.0f);

    math::Transform3<float> placement;
    placement.position = {2.0f, 0.0f, 0.0f};
    node.transform.set(placement);
    EXPECT_FLOAT_EQ(centreX(first), 0.0f) << "not before the frame";
    frame(entity);
    EXPECT_FLOAT_EQ(centreX(first), 2.0f);

    std::unique_ptr<engine3D::Renderable> ownedSecond = velmora_test::newQuadRenderable({});
    engine3D::Renderable* second = ownedSecond.get();
    SubEntity* later = entity.createSubEntity("b");
    later->addRenderable(std::move(ownedSecond));
    frame(entity);
    EXPECT_FLOAT_EQ(centreX(second), 2.0f);

    placement.position = {1.0f, 0.0f, 0.0f};
    later->transform.set(placement);
    frame(entity);
    EXPECT_FLOAT_EQ(centreX(second), 3.0f);
    EXPECT_FLOAT_EQ(centreX(first), 2.0f);
    node.detachMovableObject(&entity);
}

// Without a scene manager the hooks and the drop go nowhere, and nothing breaks.
TEST(Entity, CallsNothingUpwardWithoutAScene) {
    RecordingEntity entity;
    entity.onAttached();
    entity.dropped(nullptr, {0, 0, 0}, std::make_shared<engine3D::Material>(), false);
    entity.onDetached();

    velmora_test::FakeEntityScene scene;
    entity.onAttached();
    entity.onDetached();
    EXPECT_EQ(scene.attached, std::vector<Entity*>{&entity});
    EXPECT_EQ(scene.detached, std::vector<Entity*>{&entity});
}

} // namespace
