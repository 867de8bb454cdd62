// A part of an entity: its own material, what it hands to each renderable it takes, its
// flags and material values pushed down only on a change, its two light lists kept in step
// with the renderables, and the box of its renderables.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "Core/Entities/SubEntity.h"
#include "Core/Tests/Support/QuadRenderable.h"
#include "Engine3D/Lights/Light.h"
#include "Engine3D/Materials/Material.h"
#include "Engine3D/Render/Renderable.h"
#include "Engine3D/Render/VertexData.h"
#include "Engine3D/SceneGraph/SceneNode.h"
#include "EntityTestSupport.h"

namespace {

using core::SubEntity;
using engine3D::Light;
using engine3D::Renderable;
using entity_test::RecordingEntity;
using velmora_test::newQuadRenderable;
using velmora_test::Quad;

class SubEntityParts : public ::testing::Test {
protected:
    RecordingEntity entity;
    SubEntity* part = entity.createSubEntity("room_floor");
};

TEST_F(SubEntityParts, OwnsAMaterialNamedAfterItForTheAutomaticProgram) {
    const auto material = part->material();
    ASSERT_NE(material, nullptr);
    EXPECT_EQ(material->getName(), "room_floor");
    EXPECT_EQ(material->getShaderProgramAutoSelectionMask(), 30);
    EXPECT_EQ(part->flags.get(), static_cast<std::uint32_t>(SubEntity::ePropertyVisible));
    EXPECT_EQ(part->getEntity(), &entity);
    EXPECT_EQ(part->alternateMaterial(), nullptr);
    EXPECT_NE(entity.createSubEntity("other")->material(), material) << "each part has its own";
}

// Each renderable taken gets the part's material, flags, owner references and lights.
TEST_F(SubEntityParts, HandsItsStateToEveryRenderableItTakes) {
    Light sun, lamp;
    part->addLight(&sun);
    part->addLightLink(&lamp);
    part->setPickable(true);
    part->setAuxiliaryRenderFlag(true);
    part->setVisible(false);

    std::unique_ptr<Renderable> owned = newQuadRenderable({});
    Renderable* r = owned.get();
    part->addRenderable(std::move(owned));
    EXPECT_EQ(r->getMaterial(), part->material());
    EXPECT_TRUE(r->isPickable());
    EXPECT_TRUE(r->auxiliaryFlag);
    EXPECT_FALSE(r->isEnabled());
    EXPECT_EQ(r->subEntity.get(), part);
    EXPECT_EQ(r->getOwner().as<SubEntity>(), part);
    EXPECT_EQ(r->getShadowLights(), std::vector<Light*>{&sun});
    EXPECT_EQ(r->getLights(), std::vector<Light*>{&lamp});
    EXPECT_EQ(part->renderable(0), r);

    const std::unique_ptr<Renderable> removed = part->removeRenderable(r);
    EXPECT_EQ(removed.get(), r) << "handed back to the caller";
    EXPECT_EQ(r->subEntity.get(), nullptr);
    EXPECT_TRUE(r->getLights().empty());
    EXPECT_EQ(part->renderable(0), nullptr);
    Renderable stranger;
    EXPECT_EQ(part->removeRenderable(&stranger), nullptr) << "not the part's to hand back";
}

// Setting a renderable past the end leaves the slots before it empty; hiding then reaches
// no renderable (the first slot is empty) but still clears the visible bit.
TEST_F(SubEntityParts, LeavesTheSlotsBeforeALateRenderableEmpty) {
    std::unique_ptr<Renderable> owned = newQuadRenderable({});
    Renderable* r = owned.get();
    part->setRenderable(3, std::move(owned));
    ASSERT_EQ(part->renderables().size(), 4u);
    for (std::size_t i = 0; i < 3; ++i) EXPECT_EQ(part->renderable(i), nullptr) << i;
    EXPECT_EQ(part->renderable(3), r);
    EXPECT_EQ(part->renderable(9), nullptr);

    part->setVisible(false);
    EXPECT_EQ(part->flags.get() & SubEntity::ePropertyVisible, 0u);
    EXPECT_TRUE(r->isEnabled()) << "only the first slot follows at once";
}

TEST_F(SubEntityParts, HidingDisablesOnlyTheFirstRenderable) {
    part->addRenderable(newQuadRenderable({}));
    part->addRenderable(newQuadRenderable({}));
    part->setVisible(false);
    EXPECT_FALSE(part->renderable(0)->isEnabled());
    EXPECT_TRUE(part->renderable(1)->isEnabled());
    part->addRenderable(newQuadRenderable({}));
    EXPECT_FALSE(part->renderable(2)->isEnabled()) << "a later renderable takes the visible bit";
}

// A scene-ambient or outdoor mark that already has the value sends nothing: the material's
// checksum stays clean. A change re-applies the material.
TEST_F(SubEntityParts, MarksThatAlreadyHoldLeaveTheMaterialClean) {
    const auto material = part->material();
    part->setSceneAmbient(true);
    EXPECT_EQ(material->getSunLightEnabled(), 1);
    EXPECT_EQ(material->getAmbientColor(), (math::Vector3<float>{1.0f, 1.0f, 1.0f}));
    material->getHash();
    ASSERT_FALSE(material->isHashDirty());

    part->setSceneAmbient(true);
    part->setOutdoorMark(false);
    part->setOpacity(1.0f);
    part->setAmbientRatio(0.3f);
    part->setShadowIntensityFactor(1.0f);
    part->setSunLightAmbientRatio(0.8f);
    part->setShadowCosTheta(-0.35f);
    EXPECT_FALSE(material->isHashDirty());

    part->setShadowCosTheta(-0.1f);
    EXPECT_TRUE(material->isHashDirty());
    EXPECT_EQ(material->getShadowCosTheta(), -0.1f);
    part->setSceneAmbient(false);
    EXPECT_EQ(material->getSunLightEnabled(), 0);
}

// A light added twice is held once, as each renderable holds it: one removal takes it off
// everywhere, and a renderable set afterwards does not receive it.
TEST_F(SubEntityParts, HoldsALightAddedTwiceOnce) {
    Light sun;
    part->addRenderable(newQuadRenderable({}));
    part->addLight(&sun);
    part->addLight(&sun);
    EXPECT_EQ(part->lights(), std::vector<Light*>{&sun});
    EXPECT_EQ(part->renderable(0)->getShadowLights(), std::vector<Light*>{&sun});

    part->removeLight(&sun);
    EXPECT_TRUE(part->lights().empty());
    EXPECT_TRUE(part->renderable(0)->getShadowLights().empty());
    part->addRenderable(newQuadRenderable({}));
    EXPECT_TRUE(part->renderable(1)->getShadowLights().empty());
}

TEST_F(SubEntityParts, ClearingLightsZeroesBothMaterialCounts) {
    Light sun, lamp;
    part->addRenderable(newQuadRenderable({}));
    part->addLight(&sun);
    part->addLightLink(&lamp);
    part->addLightLink(&lamp);
    const auto material = part->material();
    EXPECT_EQ(material->getShadowMapCount(), 1);
    EXPECT_EQ(material->getPointLightCount(), 2);

    part->removeLightLink(&lamp);
    EXPECT_EQ(part->lightLinks(), std::vector<Light*>{&lamp});
    EXPECT_EQ(part->renderable(0)->getLights(), std::vector<Light*>{&lamp});

    part->clearLights();
    EXPECT_TRUE(part->lights().empty());
    EXPECT_TRUE(part->lightLinks().empty());
    EXPECT_TRUE(part->renderable(0)->getLights().empty());
    EXPECT_TRUE(part->renderable(0)->getShadowLights().empty());
    EXPECT_EQ(material->getShadowMapCount(), 0);
    EXPECT_EQ(material->getPointLightCount(), 0);
}

// The owner's box covers the renderables of its parts, and shrinks with them when one is
// told to have changed: a pooled entity rebound to a smaller element does not keep the
// larger box, and neither does the box of its scene node.
TEST_F(SubEntityParts, OwnerBoxFollowsTheRenderablesAsTheyAreNow) {
    engine3D::SceneNode node;
    node.attachMovableObject(&entity);
    EXPECT_TRUE(part->box().isEmpty());

    part->addRenderable(newQuadRenderable({-2.0f, -1.0f, 2.0f, 1.0f, 0.5f}));
    Renderable* r = part->renderable(0);
    const math::AABB3<float> large{{-2.0f, -1.0f, 0.5f}, {2.0f, 1.0f, 0.5f}};
    EXPECT_EQ(part->box(), large);
    EXPECT_EQ(entity.aabb.get(), large);
    EXPECT_EQ(entity.sceneNodeAABB(), large);

    r->setVertexData(velmora_test::quadVertexData({0.0f, 0.0f, 1.0f, 1.0f, 0.0f}).release(), true);
    part->renderableChanged(0);
    const math::AABB3<float> small{{0.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 0.0f}};
    EXPECT_EQ(part->box(), small);
    EXPECT_EQ(entity.aabb.get(), small);
    EXPECT_EQ(entity.sceneNodeAABB(), small);
    node.detachMovableObject(&entity);
}

} // namespace
