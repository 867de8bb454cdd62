// Renderables: scene layers, placement, mirroring, object-id colours, light lists and their
// keys, caster lists, and the release of renderables by a destroyed light.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "Engine3D/Geometry/DynamicStorage.h"
#include "Engine3D/Lights/Light.h"
#include "Engine3D/Lights/LightRegistry.h"
#include "Engine3D/Materials/Material.h"
#include "Engine3D/Render/RenderEngine.h"
#include "Engine3D/Render/Renderable.h"
#include "Engine3D/Render/VertexAttribute.h"
#include "Engine3D/Render/VertexData.h"
#include "Engine3D/SceneGraph/Scene.h"
#include "Math/Quaternion.h"
#include "SceneGraphTestSupport.h"

namespace {

using engine3D::Light;
using engine3D::Material;
using engine3D::Renderable;
using engine3D::RenderEngine;
using engine3D::VertexData;
using Transform = math::Transform3<float>;

// A scene that records what renderables ask of it. Its layers have the masks given.
class RecordingScene : public engine3D::Scene {
public:
    struct Call {
        bool add;
        std::uint16_t mask;
        bool operator==(const Call&) const = default;
    };
    explicit RecordingScene(std::vector<std::uint16_t> masks = {1, 2, 4, 8, 16, 32})
        : mMasks(std::move(masks)) {}

    void setCamera(engine3D::Camera*) override {}
    void render(const math::Rect<int>&) override {}
    void setLightScatteringEnabled(bool) override {}
    void setSSAOEnabled(bool) override {}
    void setMSAASamples(int) override {}
    int getLayerCount() override { return static_cast<int>(mMasks.size()); }
    std::uint16_t getLayerMask(int layer) override { return mMasks[static_cast<std::size_t>(layer)]; }
    void addRenderable(Renderable*, std::uint16_t mask) override { calls.push_back({true, mask}); }
    void removeRenderable(Renderable*, std::uint16_t mask) override { calls.push_back({false, mask}); }

    std::vector<Call> calls;

private:
    std::vector<std::uint16_t> mMasks;
};

bool contains(const engine3D::PointerArray<Renderable>& list, const Renderable* renderable) {
    return std::find(list.begin(), list.end(), renderable) != list.end();
}

// A renderable as an entity makes one: a small subclass of the engine's class.
class FakeRenderable : public Renderable {
public:
    using Renderable::Renderable;
};

// A CPU-only triangle whose box is (0, 0, 0) to (1, 2, 3), with normals when asked (stored
// as three signed bytes in four).
std::unique_ptr<VertexData> boxVertexData(bool normals = true) {
    const uint32_t mask = engine3D::vertexAttributeBit(engine3D::eVertexAttributePosition3D) |
                          (normals ? engine3D::vertexAttributeBit(engine3D::eVertexAttributeNormal) : 0u);
    auto data =
        std::make_unique<VertexData>(mask, GL_TRIANGLES, GL_STATIC_DRAW, engine3D::VertexDataOptions{});
    std::vector<uint8_t> bytes;
    for (const math::Vector3<float>& p : {math::Vector3<float>{0, 0, 0}, {1, 2, 3}, {1, 0, 0}}) {
        const float xyz[3] = {p.x, p.y, p.z};
        const auto* raw = reinterpret_cast<const uint8_t*>(xyz);
        bytes.insert(bytes.end(), raw, raw + sizeof xyz);
        if (normals) bytes.insert(bytes.end(), {0, 0, 127, 0});
    }
    data->setVertices(3, bytes.data());
    return data;
}

// Every renderable test runs with a render engine, as the application has one.
class RenderableFixture : public ::testing::Test {
protected:
    RenderEngine engine;
};

class RenderableScene : public RenderableFixture {};
class RenderableLights : public RenderableFixture {};

TEST_F(RenderableScene, ANewRenderableIsEnabledInNoLayerAndListed) {
    FakeRenderable r("wall");
    EXPECT_TRUE(r.isEnabled());
    EXPECT_EQ(r.getRenderLayers(), 0);
    EXPECT_EQ(r.getModelMatrix(), math::Matrix4<float>::identity());
    EXPECT_EQ(r.getNormalMatrix(), math::Matrix4<float>::identity());
    EXPECT_TRUE(r.getBoundingBox().isEmpty());
    EXPECT_EQ(*r.getName(), "wall");
    EXPECT_FALSE(FakeRenderable("").getName().has_value());
    EXPECT_EQ(engine.getRenderables(), std::vector<Renderable*>{&r});
}

TEST_F(RenderableScene, ADeletedRenderableLeavesTheEngineAndItsVertexData) {
    std::unique_ptr<VertexData> shared = boxVertexData();
    auto a = std::make_unique<FakeRenderable>();
    auto b = std::make_unique<FakeRenderable>();
    a->setVertexData(shared.get(), false);
    b->setVertexData(shared.get(), false);
    // An owned vertex data goes with its renderable (the sanitizer run checks the delete).
    auto c = std::make_unique<FakeRenderable>();
    c->setVertexData(boxVertexData().release(), true);
    a.reset();
    c.reset();
    EXPECT_EQ(engine.getRenderables(), std::vector<Renderable*>{b.get()});
    EXPECT_EQ(shared->getUsers(), std::vector<Renderable*>{b.get()});
    b.reset();
    EXPECT_TRUE(engine.getRenderables().empty());
    EXPECT_TRUE(shared->getUsers().empty());
}

TEST_F(RenderableScene, ADisabledRenderableJoinsItsLayersWhenEnabled) {
    RecordingScene scene;
    FakeRenderable r;
    r.setEnabled(false);
    r.setScene(&scene);
    r.setRenderLayers(3);
    EXPECT_EQ(r.getRenderLayerWord(), 3);
    EXPECT_TRUE(scene.calls.empty());
    r.setEnabled(true);
    EXPECT_EQ(scene.calls, (std::vector<RecordingScene::Call>{{true, 0x8003}}));
    r.setEnabled(false);
    EXPECT_EQ(scene.calls.back(), (RecordingScene::Call{false, 0x0003}));
}

TEST_F(RenderableScene, ChangingLayersTouchesOnlyTheLayersThatDiffer) {
    RecordingScene scene({16, 32, 48});
    FakeRenderable r;
    r.setScene(&scene);
    r.setRenderLayers(16);
    scene.calls.clear();
    r.setRenderLayers(32);
    // The 48 layer holds it before and after, so it is not told.
    EXPECT_EQ(scene.calls, (std::vector<RecordingScene::Call>{{false, 0x8010}, {true, 0x8020}}));
    EXPECT_EQ(r.getRenderLayerWord(), 0x8020);
}

TEST_F(RenderableScene, TheSameSceneTwiceChangesNothing) {
    RecordingScene first, second;
    FakeRenderable r;
    r.setRenderLayers(16);
    r.setScene(&first);
    r.setScene(&first);
    EXPECT_EQ(first.calls, (std::vector<RecordingScene::Call>{{true, 0x8010}}));
    r.setScene(&second);
    EXPECT_EQ(first.calls.back(), (RecordingScene::Call{false, 0x8010}));
    EXPECT_EQ(second.calls, (std::vector<RecordingScene::Call>{{true, 0x8010}}));
}

TEST_F(RenderableScene, ADestroyedRenderableLeavesItsScene) {
    RecordingScene scene;
    {
        FakeRenderable r;
        r.setRenderLayers(4);
        r.setScene(&scene);
    }
    EXPECT_EQ(scene.calls.back(), (RecordingScene::Call{false, 0x8004}));
}

TEST_F(RenderableScene, MirroringChoosesTheCulledFace) {
    struct Case {
        math::Vector3<float> scale;
        bool mirrored;
        GLenum cullFace;
    };
    const Case cases[] = {
        {{1, 1, 1}, false, GL_BACK},
        {{-1, 1, 1}, true, GL_FRONT},
        {{-1, -1, -1}, true, GL_FRONT},
        {{-1, -1, 1}, false, GL_BACK},
    };
    std::unique_ptr<VertexData> data = boxVertexData();
    for (const Case& c : cases) {
        FakeRenderable r;
        r.setVertexData(data.get(), false);
        r.inheritTransform.set(false);
        r.transform.set(Transform({0, 0, 0}, {}, c.scale));
        r.updateTransform();
        EXPECT_EQ(r.isMirrored(), c.mirrored) << c.scale.x << " " << c.scale.y << " " << c.scale.z;
        EXPECT_EQ(r.cullFace, c.cullFace) << c.scale.x << " " << c.scale.y << " " << c.scale.z;
    }
}

TEST_F(RenderableScene, PlacementMovesTheBoxAndTheNormalMatrixFollowsTheScale) {
    std::unique_ptr<VertexData> data = boxVertexData();
    FakeRenderable r;
    r.setVertexData(data.get(), false);
    r.inheritTransform.set(false);
    r.transform.set(Transform({10, 0, 0}, {}, {2, 4, 1}));
    r.updateTransform();
    EXPECT_EQ(r.getBoundingBox(), (math::AABB3<float>{{10, 0, 0}, {12, 8, 3}}));
    // The inverse-transpose of a scale is the reciprocal scale.
    EXPECT_FLOAT_EQ(r.getNormalMatrix().at(0, 0), 0.5f);
    EXPECT_FLOAT_EQ(r.getNormalMatrix().at(1, 1), 0.25f);
    EXPECT_FLOAT_EQ(r.getNormalMatrix().at(2, 2), 1.0f);
    EXPECT_FLOAT_EQ(r.getNormalMatrix().at(0, 3), 0.0f);

    // A zero scale leaves only the bottom-right 1.
    r.setModelMatrix(math::Matrix4<float>::makeScale({0, 1, 1}));
    math::Matrix4<float> expected = math::Matrix4<float>::zero();
    expected.at(3, 3) = 1.0f;
    EXPECT_EQ(r.getNormalMatrix(), expected);

    // Without vertex data the world box is empty, the local box stays.
    const math::AABB3<float> local = r.aabb.get();
    r.setVertexData(nullptr, false);
    EXPECT_TRUE(r.getBoundingBox().isEmpty());
    EXPECT_EQ(r.aabb.get(), local);
}

// The world box is the box of the local box's eight corners as the model matrix places them,
// whatever the placement: turned, mirrored, moved far off, or seen through a projection.
TEST_F(RenderableScene, TheWorldBoxHoldsExactlyThePlacedCornersOfTheLocalBox) {
    // A box of uneven extent, whose placed corners round.
    auto data =
        std::make_unique<VertexData>(engine3D::vertexAttributeBit(engine3D::eVertexAttributePosition3D),
                                     GL_LINES, GL_STATIC_DRAW, engine3D::VertexDataOptions{});
    const float points[6] = {-0.3f, 1.7f, 11.0f, 2.9f, -4.1f, 11.3f};
    data->setVertices(2, points);
    const math::AABB3<float> local = data->getAABB();

    math::Matrix4<float> projection = math::Matrix4<float>::identity();
    projection.at(3, 2) = -1.0f;
    projection.at(3, 3) = 0.0f;
    projection.at(2, 3) = 5.0f;
    struct Case {
        const char* name;
        math::Matrix4<float> m;
    };
    const Case cases[] = {
        {"identity", math::Matrix4<float>::identity()},
        {"turned and moved",
         math::Matrix4<float>::makeTransform({1234.567f, -89.1f, 0.3f}, {1, 1, 1},
                                             math::Quaternion<float>::fromAxisAngle({0, 0, 1}, 0.7f))},
        {"mirrored and scaled", math::Matrix4<float>::makeTransform(
                                    {-3.3f, 7.1f, 2.0f}, {-0.013f, 2.7f, -1.0f},
                                    math::Quaternion<float>::fromAxisAngle({0.3f, -0.5f, 0.8f}, 2.1f))},
        {"projection", projection},
    };
    for (const Case& c : cases) {
        math::AABB3<float> expected;
        for (int i = 0; i < 8; ++i) expected.extend(c.m.transformPoint(local.corner(i)));
        FakeRenderable r;
        r.setVertexData(data.get(), false);
        r.setModelMatrix(c.m);
        EXPECT_EQ(r.getBoundingBox(), expected) << c.name;
        // The same box when the vertex data is read again under the placement.
        r.updateBoundingBox();
        EXPECT_EQ(r.getBoundingBox(), expected) << c.name;
    }
}

TEST_F(RenderableScene, ObjectIdColoursComeFromACounterThatSkipsBlack) {
    Renderable::setNextObjectId(0x345678);
    FakeRenderable a, b;
    EXPECT_EQ(a.getObjectIdColor(), (math::Vector3<float>{0.203125f, 0.3359375f, 0.46875f}));
    EXPECT_EQ(b.getObjectId(), 0x345679u);
    // The counter wraps past 24 bits to 1, never to 0 (the object-id image's clear colour).
    Renderable::setNextObjectId(0xFFFFFF);
    FakeRenderable last, wrapped;
    EXPECT_EQ(last.getObjectId(), 0xFFFFFFu);
    EXPECT_EQ(wrapped.getObjectId(), 1u);
    EXPECT_NE(wrapped.getObjectIdColor(), (math::Vector3<float>{0, 0, 0}));
}

TEST_F(RenderableScene, TheOwnerCarriesItsType) {
    FakeRenderable entity;
    engine3D::testing::FakeSubEntity part(&entity);
    FakeRenderable r;
    r.setOwner(&part);
    EXPECT_EQ(r.getOwner().as<engine3D::testing::FakeSubEntity>(), &part);
    EXPECT_EQ(r.getPickOwner().as<engine3D::testing::FakeSubEntity>(), &part);
    // Another owner type is not taken for a sub-entity.
    r.setOwner(&entity);
    EXPECT_EQ(r.getOwner().as<engine3D::testing::FakeSubEntity>(), nullptr);
    EXPECT_EQ(r.getOwner().as<FakeRenderable>(), &entity);
}

TEST_F(RenderableLights, KeysTellDifferentListsApartAndMatchEqualOnes) {
    Light l1, l2, l3, l4;
    const auto withLights = [](Renderable& r, std::vector<Light*> lights) {
        for (Light* l : lights) r.addLight(l);
    };
    FakeRenderable a, b, c, d, e, f;
    withLights(a, {&l1, &l4});
    withLights(b, {&l2, &l3});
    withLights(c, {&l1, &l2});
    withLights(d, {&l2, &l1});
    withLights(e, {&l1, &l4});
    EXPECT_FALSE(a.hasSameLights(b));
    EXPECT_NE(a.getLightsKey(), b.getLightsKey());
    EXPECT_FALSE(c.hasSameLights(d));
    EXPECT_NE(c.getLightsKey(), d.getLightsKey());
    EXPECT_TRUE(a.hasSameLights(e));
    EXPECT_EQ(a.getLightsKey(), e.getLightsKey());
    // Lights and shadow lights are told apart too.
    f.addShadowLight(&l1);
    f.addShadowLight(&l4);
    EXPECT_FALSE(a.hasSameLights(f));
    EXPECT_NE(a.getLightsKey(), f.getLightsKey());
    // Removing brings the key back to that of the shorter list; empty lists key 0.
    e.removeLight(&l4);
    FakeRenderable g;
    g.addLight(&l1);
    EXPECT_TRUE(e.hasSameLights(g));
    e.clearLights();
    EXPECT_EQ(e.getLightsKey(), 0u);
}

TEST_F(RenderableLights, ShadowLightsAreKeptOnceAndCountedOnTheMaterial) {
    Light sun, lamp, absent;
    FakeRenderable r;
    auto material = std::make_shared<Material>();
    r.setMaterial(material);
    r.addShadowLight(&sun);
    r.addShadowLight(&sun);
    EXPECT_EQ(r.getShadowLights(), std::vector<Light*>{&sun});
    EXPECT_EQ(material->getShadowMapCount(), 1);
    EXPECT_EQ(sun.linkedRenderables.count(), 1u);
    // Lights are the caller's to keep unique.
    r.addLight(&lamp);
    r.addLight(&lamp);
    EXPECT_EQ(material->getPointLightCount(), 2);
    // Removing an absent light still brings the material's counts back to the lists.
    material->setShadowMapCount(5);
    material->setPointLightCount(7);
    r.removeShadowLight(&absent);
    r.removeLight(&absent);
    EXPECT_EQ(material->getShadowMapCount(), 1);
    EXPECT_EQ(material->getPointLightCount(), 2);
    r.removeShadowLight(&sun);
    EXPECT_TRUE(sun.linkedRenderables.empty());
    EXPECT_EQ(material->getShadowMapCount(), 0);
}

TEST_F(RenderableLights, CasterListsFollowTheMaterialsTransparency) {
    Light sun;
    FakeRenderable r;
    auto material = std::make_shared<Material>();
    r.setMaterial(material);
    r.createDynamicStorage();
    r.addShadowLight(&sun);
    ASSERT_TRUE(r.isShadowCaster());
    EXPECT_EQ(sun.shadowCasters.count(), 1u);
    EXPECT_TRUE(sun.linkedRenderables.empty());

    bool was = r.isShadowCaster();
    material->setOpacity(0.5f);
    r.updateShadowCasterLists(was);
    EXPECT_TRUE(sun.shadowCasters.empty());
    EXPECT_EQ(sun.linkedRenderables.count(), 1u);

    was = r.isShadowCaster();
    material->setOpacity(1.0f);
    r.updateShadowCasterLists(was);
    EXPECT_EQ(sun.shadowCasters.count(), 1u);
    EXPECT_TRUE(sun.linkedRenderables.empty());
}

TEST_F(RenderableLights, ADestroyedLightLeavesEveryRenderableThatHeldIt) {
    for (const bool enabled : {true, false}) {
        FakeRenderable caster, linked;
        auto material = std::make_shared<Material>();
        caster.setMaterial(material);
        caster.createDynamicStorage();
        {
            Light light;
            light.setEnabled(enabled);
            caster.addShadowLight(&light);
            linked.addShadowLight(&light);
            ASSERT_EQ(light.shadowCasters.count(), 1u);
            ASSERT_EQ(light.linkedRenderables.count(), 1u);
        }
        EXPECT_TRUE(caster.getShadowLights().empty()) << "enabled " << enabled;
        EXPECT_TRUE(linked.getShadowLights().empty()) << "enabled " << enabled;
        EXPECT_EQ(caster.getShadowLightListKey(), 0u);
        EXPECT_EQ(material->getShadowMapCount(), 0);
        // The renderables' destructors run after the light's: the sanitizer run checks
        // that neither reaches the dead light.
    }
}

// A light reaching many renderables: they change list, leave and come back between the
// sorts of the shadow pass, and the light's destructor empties both lists one by one.
TEST_F(RenderableLights, ManyRenderablesChangeListsAndLeaveALightOneByOne) {
    constexpr int kCount = 40;
    auto opaque = std::make_shared<Material>();
    auto seeThrough = std::make_shared<Material>();
    seeThrough->setOpacity(0.5f);
    std::vector<std::unique_ptr<FakeRenderable>> renderables;
    const auto inOne = [](const engine3D::PointerArray<Renderable>& list, const Renderable* r) {
        return std::count(list.begin(), list.end(), r);
    };
    {
        Light light;
        for (int i = 0; i < kCount; ++i) {
            renderables.push_back(std::make_unique<FakeRenderable>());
            renderables.back()->setMaterial(i % 2 == 0 ? opaque : seeThrough);
            renderables.back()->createDynamicStorage();
            renderables.back()->addShadowLight(&light);
        }
        std::reverse(light.shadowCasters.data(), light.shadowCasters.data() + light.shadowCasters.count());
        for (int i = 0; i < kCount; i += 4) { // caster to linked and back to caster
            renderables[i]->setMaterial(seeThrough);
            renderables[i]->updateShadowCasterLists(true);
            renderables[i]->setMaterial(opaque);
            renderables[i]->updateShadowCasterLists(false);
        }
        for (int i = 1; i < kCount; i += 3) renderables[i]->removeShadowLight(&light);
        renderables[1]->removeShadowLight(&light); // twice
        renderables[2]->addShadowLight(&light);    // already held
        renderables[4].reset();                    // destroyed while the light lives
        for (int i = 0; i < kCount; ++i) {
            const Renderable* r = renderables[i].get();
            const bool held = r != nullptr && i % 3 != 1;
            EXPECT_EQ(inOne(light.shadowCasters, r), held && i % 2 == 0 ? 1 : 0) << i;
            EXPECT_EQ(inOne(light.linkedRenderables, r), held && i % 2 == 1 ? 1 : 0) << i;
        }
    }
    for (const auto& r : renderables) {
        if (r) {
            EXPECT_TRUE(r->getShadowLights().empty());
        }
    }
}

// A batch renderable takes the state of the renderables it merges, but they already are the
// light's casters or linked renderables: the copy joins neither list (the shadow pass would
// draw it again) and holds no light that could die under it.
TEST_F(RenderableLights, ACopiedRenderStateTakesTheLightKeysButJoinsNoShadowList) {
    Light sun, lamp;
    FakeRenderable source, batch;
    auto sourceMaterial = std::make_shared<Material>();
    auto batchMaterial = std::make_shared<Material>();
    sourceMaterial->setShininess(0.25f);
    source.setMaterial(sourceMaterial);
    batch.setMaterial(batchMaterial);
    source.addShadowLight(&sun);
    source.addLight(&lamp);
    source.sortOrder = 3;
    source.cullFace = GL_FRONT;
    source.sortDistance = 9.0f;
    batch.copyRenderState(source);
    EXPECT_TRUE(batch.hasSameLights(source));
    EXPECT_EQ(batch.getLightsKey(), source.getLightsKey());
    EXPECT_EQ(batch.sortOrder, 3u);
    EXPECT_EQ(batch.cullFace, static_cast<GLenum>(GL_FRONT));
    EXPECT_EQ(batch.sortDistance, 0.0f);
    EXPECT_FLOAT_EQ(batchMaterial->getShininess(), 0.25f);
    EXPECT_EQ(sun.linkedRenderables.count(), 1u);
    EXPECT_FALSE(contains(sun.linkedRenderables, &batch));
    EXPECT_FALSE(contains(sun.shadowCasters, &batch));
    EXPECT_TRUE(batch.getShadowLights().empty());

    // A renderable that was a shadow light's own leaves its lists when it becomes a copy.
    Light other;
    batch.addShadowLight(&other);
    ASSERT_TRUE(contains(other.linkedRenderables, &batch));
    batch.copyRenderState(source);
    EXPECT_TRUE(other.linkedRenderables.empty());
    EXPECT_TRUE(batch.hasSameLights(source));
}

TEST_F(RenderableLights, TheMaterialTakesUpToTwoShadowLightsThatHaveASlot) {
    engine3D::LightRegistry& registry = engine3D::LightRegistry::getInstance();
    const int32_t savedMax = registry.getMaxShadowMaps();
    registry.setMaxShadowMaps(4);
    engine3D::ShadowMapSlot slots[3];
    Light a, b, c, unlit;
    a.setShadowMap(&slots[0]);
    b.setShadowMap(&slots[1]);
    c.setShadowMap(&slots[2]);
    FakeRenderable r;
    auto material = std::make_shared<Material>();
    r.setMaterial(material);
    for (Light* l : {&unlit, &a, &b, &c}) r.addShadowLight(l);

    engine.setFeatureFlags(0);
    material->updateShadowLights(r);
    EXPECT_EQ(material->getShadowMapCount(), 0);

    engine.setFeatureFlags(RenderEngine::eFeatureShadows);
    material->updateShadowLights(r);
    EXPECT_EQ(material->getShadowMapCount(), 2);
    EXPECT_EQ(material->getShadowLight(0), &a);
    EXPECT_EQ(material->getShadowLight(1), &b);

    registry.setMaxShadowMaps(1);
    material->updateShadowLights(r);
    EXPECT_EQ(material->getShadowMapCount(), 1);
    EXPECT_EQ(material->getShadowLight(1), nullptr);
    registry.setMaxShadowMaps(savedMax);
}

} // namespace
