#pragma once
// The architecture scene under test: a GL fixture with an initialised render engine, a
// camera at the origin looking down −z, a clean light registry, the application fakes and
// the scene; and boxes to register in it, each a renderable with a dynamic storage, vertex
// data made from it (so that it has a world box) and a material.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

#include "CutGeometrySupport.h"
#include "Engine3D/Geometry/DynamicStorage.h"
#include "Engine3D/Lights/Light.h"
#include "Engine3D/Lights/LightRegistry.h"
#include "Engine3D/Materials/Material.h"
#include "Engine3D/Render/RenderEngine.h"
#include "Engine3D/Render/Renderable.h"
#include "Engine3D/Render/VertexData.h"
#include "Engine3D/Scene/ArchitectureScene.h"
#include "Engine3D/SceneGraph/Camera.h"
#include "GLTestSupport.h"
#include "SceneHostFakes.h"

namespace engine3D::testing {

using Layer = ArchitectureScene::Layer;

inline std::uint16_t maskOf(int layer) {
    return static_cast<std::uint16_t>(1u << layer);
}

inline std::shared_ptr<Material> opaqueMaterial() {
    return std::make_shared<Material>();
}

inline std::shared_ptr<Material> transparentMaterial() {
    auto material = std::make_shared<Material>();
    material->setOpacity(0.5f);
    return material;
}

// What a box is made of: its centre and half size, its primitive mode, and how many
// vertices its storage holds (0: the 36 of a box's triangles; more: that many vertices
// spread over the box).
struct BoxShape {
    Vec3 centre{0, 0, -10};
    float half = 0.5f;
    GLenum mode = GL_TRIANGLES;
    std::size_t vertexCount = 0;
};

// A renderable with a storage holding `shape` and a vertex data made from it, registered
// in `scene` in the layers of `mask`.
inline std::unique_ptr<Renderable> makeBox(ArchitectureScene& scene, std::uint16_t mask,
                                           std::shared_ptr<Material> material, const BoxShape& shape = {}) {
    auto renderable = std::make_unique<Renderable>();
    DynamicStorage* storage = renderable->createDynamicStorage();
    const Vec3 h{shape.half, shape.half, shape.half};
    std::vector<Vec3> positions = boxTriangles(shape.centre - h, shape.centre + h);
    if (shape.vertexCount > 0) {
        std::vector<Vec3> spread(shape.vertexCount);
        for (std::size_t i = 0; i < spread.size(); ++i) spread[i] = positions[i % positions.size()];
        positions.swap(spread);
    }
    storage->reset(shape.mode, positions.size(), true, false, false);
    storage->appendVertices(positions);
    renderable->setVertexData(storage->createVertexData(false, true, true).release(), true);
    renderable->setMaterial(std::move(material));
    renderable->setRenderLayers(mask);
    renderable->setScene(&scene);
    return renderable;
}

inline bool contains(const PointerArray<Renderable>& list, const Renderable* renderable) {
    return std::find(list.begin(), list.end(), renderable) != list.end();
}

// The light registry is process-wide: each test starts with no shadow-map slot and leaves
// none behind.
class ShadowSlots {
public:
    ShadowSlots() { reset(); }
    ~ShadowSlots() { reset(); }
    ShadowSlots(const ShadowSlots&) = delete;
    ShadowSlots& operator=(const ShadowSlots&) = delete;

    // Shadow maps as the application core makes them at start-up.
    static void create(int count) {
        LightRegistry& registry = LightRegistry::getInstance();
        registry.setMaxShadowMaps(2);
        registry.setShadowMapCount(count);
        for (int i = 0; i < count; ++i) registry.createShadowMap(64, 64);
    }

private:
    static void reset() {
        LightRegistry::getInstance().destroyShadowMaps();
        LightRegistry::getInstance().setShadowMapCount(0);
    }
};

class ArchitectureSceneGL : public GLTest {
protected:
    void SetUp() override {
        GLTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        resources = std::make_unique<ResourceEnvironment>(VELMORA_DATA_DIR);
        engine = std::make_unique<RenderEngine>();
        engine->initialize();
        engine->setFeatureFlags(0);
        slots = std::make_unique<ShadowSlots>();
        host = std::make_unique<FakeEngineHost>();
        scene = std::make_unique<ArchitectureScene>();
        assigner = std::make_unique<FakeShadowMapAssigner>(scene->getSunLight());
        scene->setCamera(&camera);
    }
    void TearDown() override {
        assigner.reset();
        scene.reset();
        host.reset();
        slots.reset();
        engine.reset();
        resources.reset();
        GLTest::TearDown();
    }

    // Shadows on, with `slots` shadow maps, the first of which the hand-out gives to the
    // casting sun light, whose shadow camera covers `bounds`.
    void enableSunShadows(const math::AABB3<float>& bounds, int slots = 1) {
        engine->setFeatureFlags(RenderEngine::eFeatureShadows);
        ShadowSlots::create(slots);
        Light* sun = scene->getSunLight();
        sun->setCastShadows(true);
        sun->shadowBounds = bounds;
    }

    std::unique_ptr<ResourceEnvironment> resources;
    std::unique_ptr<RenderEngine> engine;
    std::unique_ptr<ShadowSlots> slots;
    std::unique_ptr<FakeEngineHost> host;
    Camera camera; // at the origin, looking down −z
    std::unique_ptr<ArchitectureScene> scene;
    std::unique_ptr<FakeShadowMapAssigner> assigner;
};

} // namespace engine3D::testing
