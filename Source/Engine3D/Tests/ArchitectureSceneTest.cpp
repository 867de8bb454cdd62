// The architecture scene: what it owns from construction to destruction, which lists its
// layers fill, the sort orders of its queues, its two sun lights and ambient colours, and
// what it asks of the application.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "ArchitectureSceneTestSupport.h"
#include "Engine3D/Render/ShaderProgram.h"
#include "Engine3D/Render/Texture.h"
#include "Engine3D/SceneGraph/SceneNode.h"

namespace {

using engine3D::ArchitectureScene;
using engine3D::Light;
using engine3D::Material;
using engine3D::PointerArray;
using engine3D::Renderable;
using engine3D::testing::ArchitectureSceneGL;
using engine3D::testing::BoxShape;
using engine3D::testing::contains;
using engine3D::testing::makeBox;
using engine3D::testing::maskOf;
using engine3D::testing::opaqueMaterial;
using engine3D::testing::transparentMaterial;
using engine3D::testing::Vec3;

// The order of `renderables` in `list`, as their indices; -1 for an item not in the list.
std::vector<int> orderIn(const PointerArray<Renderable>& list, const std::vector<Renderable*>& renderables) {
    std::vector<int> order;
    for (Renderable* item : list) {
        const auto it = std::find(renderables.begin(), renderables.end(), item);
        order.push_back(it == renderables.end() ? -1 : static_cast<int>(it - renderables.begin()));
    }
    return order;
}

TEST_F(ArchitectureSceneGL, IsBuiltWithItsLightsNodesQuadAndFramebuffers) {
    EXPECT_EQ(scene->getLayerCount(), 10);
    EXPECT_EQ(scene->getLayerMask(9), 0x200);

    Light* sun = scene->getSunLight();
    EXPECT_EQ(sun->name, "SunLight");
    EXPECT_TRUE(sun->isEnabled());
    EXPECT_FALSE(sun->castShadows);
    EXPECT_EQ(sun->shadowBias, 0.15f);
    Light* impostor = scene->getImpostorSunLight();
    EXPECT_EQ(impostor->name, "ImpostorSunLight");
    EXPECT_FALSE(impostor->isEnabled());
    EXPECT_FALSE(impostor->castShadows);

    // The impostor node hangs under the root and carries the impostor light.
    EXPECT_EQ(scene->getImpostorNode()->parent.get(), scene->getRootNode());
    EXPECT_EQ(impostor->sceneNode.get(), scene->getImpostorNode());

    ASSERT_NE(scene->getFullScreenQuad(), nullptr);
    EXPECT_EQ(scene->getFullScreenQuad()->getVertexCount(), 6u);
    EXPECT_EQ(scene->getFullScreenQuad()->getIndexCount(), 6u);
    EXPECT_NE(scene->getMainFramebuffer(), 0u);
    EXPECT_NE(scene->getResolveFramebuffer(), 0u);
    EXPECT_NE(scene->getMainFramebuffer(), scene->getResolveFramebuffer());
    ASSERT_NE(scene->getCopyProgram(), nullptr);
    EXPECT_TRUE(scene->getCopyProgram()->isLinked());
    EXPECT_EQ(scene->getAmbientColor(), (Vec3{0.2f, 0.2f, 0.2f}));
    EXPECT_EQ(scene->getClearColor(), (math::Vector4<float>{1, 1, 1, 1}));
    EXPECT_EQ(scene->getMSAASamples(), 1);
}

TEST_F(ArchitectureSceneGL, RenderablesStillRegisteredAreDetachedWhenTheSceneGoes) {
    auto a = makeBox(*scene, maskOf(4) | maskOf(5), opaqueMaterial());
    auto b = makeBox(*scene, maskOf(8), opaqueMaterial());
    scene->prepareFrame();
    ASSERT_EQ(scene->getBatchRenderables(8).count(), 1u);
    scene.reset();
    EXPECT_EQ(a->getScene(), nullptr);
    EXPECT_EQ(b->getScene(), nullptr);
    // Their destruction must not reach the scene any more.
    a.reset();
    b.reset();
}

// Which lists a renderable of each mask lands in after a frame. The passes and picking read
// the render queues of layers 0 to 3 and 6, the visible queue of layer 5 and the batches of
// layers 4, 7 and 8 (culled through their visible queues); layer 9 is read by nobody.
TEST_F(ArchitectureSceneGL, EachLayerFillsTheListItsPassReads) {
    struct Case {
        std::uint16_t mask;
        std::vector<int> renderQueues;  // layers whose render queue holds it
        std::vector<int> visibleQueues; // layers whose visible queue holds it
        int batchLayer;                 // the layer that batched it, or -1
    };
    const Case cases[] = {
        {0x001, {0}, {}, -1}, {0x002, {1}, {}, -1},  {0x004, {2}, {}, -1},       {0x008, {3}, {}, -1},
        {0x010, {4}, {4}, 4}, {0x020, {5}, {5}, -1}, {0x040, {6}, {}, -1},       {0x080, {7}, {7}, 7},
        {0x100, {8}, {8}, 8}, {0x200, {9}, {}, -1},  {0x030, {4, 5}, {4, 5}, 4},
    };
    const auto has = [](const std::vector<int>& layers, int layer) {
        return std::find(layers.begin(), layers.end(), layer) != layers.end();
    };
    for (const Case& c : cases) {
        auto box = makeBox(*scene, c.mask, opaqueMaterial());
        scene->prepareFrame();
        for (int layer = 0; layer < 10; ++layer) {
            EXPECT_EQ(contains(scene->getRenderQueue(layer), box.get()), has(c.renderQueues, layer))
                << "mask " << c.mask << " layer " << layer;
            EXPECT_EQ(contains(scene->getVisibleQueue(layer), box.get()), has(c.visibleQueues, layer))
                << "mask " << c.mask << " layer " << layer;
            const bool batched = scene->getBatchStorages(layer).count() == 1 &&
                                 scene->getBatchStorages(layer)[0]->vertexCount() == 36;
            EXPECT_EQ(batched, c.batchLayer == layer) << "mask " << c.mask << " layer " << layer;
        }
        box.reset();
        scene->prepareFrame();
    }
}

TEST_F(ArchitectureSceneGL, ARenderableLeavesExactlyTheLayersOfTheMaskRemoved) {
    auto a = makeBox(*scene, maskOf(2) | maskOf(3), opaqueMaterial());
    a->setRenderLayers(maskOf(3) | maskOf(6));
    EXPECT_FALSE(contains(scene->getRenderQueue(2), a.get()));
    EXPECT_TRUE(contains(scene->getRenderQueue(3), a.get()));
    EXPECT_TRUE(contains(scene->getRenderQueue(6), a.get()));
    // Removing what is not there changes nothing.
    scene->removeRenderable(a.get(), maskOf(2) | maskOf(9));
    EXPECT_EQ(scene->getRenderQueue(3).count(), 1u);
    a->setEnabled(false);
    for (int layer = 0; layer < 10; ++layer) EXPECT_TRUE(scene->getRenderQueue(layer).empty()) << layer;
}

// Hiding and showing many renderables between frames (a switch between the plan and 3D):
// the queue holds what the layer's scan would hold, in the same slots, whether a renderable
// was hidden and shown again before the frame, hidden twice or destroyed, and the frame
// still orders it by draw order.
TEST_F(ArchitectureSceneGL, ManyRenderablesHiddenAndShownBetweenFramesKeepTheQueueOfAScan) {
    constexpr int kCount = 48;
    const std::uint16_t overlay = maskOf(6);
    std::vector<std::unique_ptr<Renderable>> boxes;
    PointerArray<Renderable> model; // the same steps on a list without index
    for (int i = 0; i < kCount; ++i) {
        boxes.push_back(makeBox(*scene, overlay, opaqueMaterial()));
        boxes.back()->sortOrder = static_cast<std::uint32_t>((i * 7) % kCount);
        model.append(boxes.back().get(), 32);
    }
    const auto sortModel = [&model] {
        std::sort(model.data(), model.data() + model.count(),
                  [](const Renderable* a, const Renderable* b) { return a->sortOrder < b->sortOrder; });
    };
    scene->prepareFrame();
    sortModel();
    const auto queueIs = [&](const char* step) {
        const PointerArray<Renderable>& queue = scene->getRenderQueue(6);
        ASSERT_EQ(queue.count(), model.count()) << step;
        for (std::uint64_t i = 0; i < queue.count(); ++i)
            EXPECT_EQ(queue[i], model[i]) << step << " slot " << i;
    };
    for (int i = 0; i < kCount; i += 2) {
        boxes[i]->setEnabled(false);
        model.remove(boxes[i].get());
    }
    queueIs("half hidden");
    for (int i = 0; i < kCount; i += 8) { // shown again before the frame
        boxes[i]->setEnabled(true);
        model.append(boxes[i].get(), 32);
    }
    scene->removeRenderable(boxes[1].get(), overlay); // twice: the second finds nothing
    scene->removeRenderable(boxes[1].get(), overlay);
    model.remove(boxes[1].get());
    model.remove(boxes[3].get());
    boxes[3].reset(); // destroyed while others wait for the frame
    queueIs("shown again, removed twice, destroyed");
    scene->prepareFrame();
    sortModel();
    queueIs("next frame");
    for (std::uint64_t i = 1; i < model.count(); ++i) EXPECT_LE(model[i - 1]->sortOrder, model[i]->sortOrder);
    // Emptied after a sort, as the scene's destructor and a house switch do.
    for (auto& box : boxes)
        if (box) box->setEnabled(false);
    EXPECT_TRUE(scene->getRenderQueue(6).empty());
}

// Layer 5: opaque before transparent; far before near; no program before a program; lower
// GL program name; lower draw order; lower textures key; lower shadow angle. Opaque items
// keep the distance they were given; transparent ones are measured from the eye.
TEST_F(ArchitectureSceneGL, ElementsAreSortedOpaqueFirstThenByDistanceProgramAndState) {
    engine3D::ShaderProgram* p1 = engine3D::RenderEngine::getColorProgram();
    engine3D::ShaderProgram* p2 = engine3D::RenderEngine::getTranslucentShadowProgram();
    ASSERT_TRUE(p1 && p2);
    ASSERT_NE(p1->getGLName(), p2->getGLName());
    engine3D::ShaderProgram* low = p1->getGLName() < p2->getGLName() ? p1 : p2;
    engine3D::ShaderProgram* high = low == p1 ? p2 : p1;

    struct Item {
        bool transparent;
        float distance; // opaque: given; transparent: the box centre is at z = −distance
        engine3D::ShaderProgram* program;
        std::uint32_t sortOrder;
        float cosTheta;
    };
    // Listed in the order expected.
    const std::vector<Item> items = {
        {false, 9, high, 0, 0},         // the farthest opaque item
        {false, 5, nullptr, 7, 0},      // no program at equal distance
        {false, 5, low, 0, -0.35f},     // lower program name
        {false, 5, low, 0, 0.5f},       // the same but a larger shadow angle
        {false, 5, low, 1, -0.35f},     // a later draw order
        {false, 5, high, 0, -0.35f},    // higher program name
        {true, 30, nullptr, 0, -0.35f}, // the transparent ones after, far first
        {true, 12, low, 9, -0.35f},     // equal distance: the program name before the draw order
        {true, 12, high, 0, -0.35f},
    };
    std::vector<std::unique_ptr<Renderable>> owned;
    std::vector<Renderable*> renderables;
    // Registered in reverse so that the sort has work to do.
    for (auto it = items.rbegin(); it != items.rend(); ++it) {
        auto material = it->transparent ? transparentMaterial() : opaqueMaterial();
        if (it->program) material->setShaderProgram(it->program);
        material->setShadowCosTheta(it->cosTheta);
        BoxShape shape;
        shape.centre = {0, 0, it->transparent ? -it->distance : -10.0f};
        owned.push_back(makeBox(*scene, maskOf(5), material, shape));
        owned.back()->sortDistance = it->distance;
        owned.back()->sortOrder = it->sortOrder;
    }
    for (auto it = owned.rbegin(); it != owned.rend(); ++it) renderables.push_back(it->get());

    scene->prepareFrame();
    std::vector<int> expected(items.size());
    for (std::size_t i = 0; i < expected.size(); ++i) expected[i] = static_cast<int>(i);
    EXPECT_EQ(orderIn(scene->getVisibleQueue(5), renderables), expected);
    for (std::size_t i = 0; i < items.size(); ++i) {
        const float d = items[i].distance;
        EXPECT_FLOAT_EQ(renderables[i]->sortDistance, items[i].transparent ? d * d : d) << i;
    }
}

// Layer 6 by draw order, then far first; layers 2 and 3 by the height nearest the eye's,
// then draw order.
TEST_F(ArchitectureSceneGL, OverlayAndFlatLayersHaveTheirOwnOrders) {
    struct Item {
        Vec3 centre;
        std::uint32_t sortOrder;
    };
    struct Case {
        int layer;
        std::vector<Item> items; // in the order expected
    };
    const Case cases[] = {
        {6, {{{0, 0, -20}, 0}, {{0, 0, -5}, 0}, {{0, 0, -40}, 1}, {{0, 0, -3}, 2}}},
        {2, {{{0, 0, -1}, 3}, {{0, 0, 2}, 0}, {{0, 0, 2}, 1}, {{0, 0, -8}, 0}}},
        {3, {{{5, 0, 0.5f}, 1}, {{0, 0, -3}, 0}, {{3, 0, 3}, 1}}},
    };
    for (const Case& c : cases) {
        std::vector<std::unique_ptr<Renderable>> owned;
        std::vector<Renderable*> renderables(c.items.size());
        for (std::size_t i = c.items.size(); i-- > 0;) {
            BoxShape shape;
            shape.centre = c.items[i].centre;
            owned.push_back(makeBox(*scene, maskOf(c.layer), opaqueMaterial(), shape));
            owned.back()->sortOrder = c.items[i].sortOrder;
            renderables[i] = owned.back().get();
        }
        scene->prepareFrame();
        std::vector<int> expected(c.items.size());
        for (std::size_t i = 0; i < expected.size(); ++i) expected[i] = static_cast<int>(i);
        EXPECT_EQ(orderIn(scene->getRenderQueue(c.layer), renderables), expected) << "layer " << c.layer;
    }
}

// A transparent renderable of the batchable layer cannot share an opaque batch; it is drawn
// with layer 5's transparent items, in their distance order, when it is in the frustum.
TEST_F(ArchitectureSceneGL, ATransparentBatchableRenderableIsDrawnAmongTheTransparentElements) {
    BoxShape near, middle, far, behind;
    near.centre = {0, 0, -10};
    middle.centre = {0, 0, -20};
    far.centre = {0, 0, -30};
    behind.centre = {0, 0, 20};
    auto opaque = makeBox(*scene, maskOf(5), opaqueMaterial(), near);
    auto nearGlass = makeBox(*scene, maskOf(5), transparentMaterial(), near);
    auto farGlass = makeBox(*scene, maskOf(5), transparentMaterial(), far);
    auto batchableGlass = makeBox(*scene, maskOf(4), transparentMaterial(), middle);
    auto hiddenGlass = makeBox(*scene, maskOf(4), transparentMaterial(), behind);
    auto inBothLayers = makeBox(*scene, maskOf(4) | maskOf(5), transparentMaterial(), far);

    scene->prepareFrame();
    const std::vector<Renderable*> all = {opaque.get(),         farGlass.get(),  inBothLayers.get(),
                                          batchableGlass.get(), nearGlass.get(), hiddenGlass.get()};
    const std::vector<int> order = orderIn(scene->getVisibleQueue(5), all);
    ASSERT_EQ(order.size(), 5u); // the one behind the camera is not there; none twice
    EXPECT_EQ(order[0], 0);
    EXPECT_EQ(order[3], 3); // between the far and the near glass
    EXPECT_EQ(order[4], 4);
    EXPECT_FLOAT_EQ(batchableGlass->sortDistance, 400.0f);
    // None of them went into a batch.
    EXPECT_EQ(scene->getBatchStorages(4).count(), 0u);
}

TEST_F(ArchitectureSceneGL, WithShadowsOnTheHandOutIsAskedOnceAFrameAndTheSunOwnsSlotZero) {
    // Shadows off: nobody is asked.
    scene->prepareFrame();
    EXPECT_EQ(assigner->calls, 0);

    enableSunShadows({{-5, -5, -15}, {5, 5, -5}});
    scene->prepareFrame();
    EXPECT_EQ(assigner->calls, 1);
    engine3D::ShadowMapSlot& slot = engine3D::LightRegistry::getInstance().getShadowMapSlots()[0];
    EXPECT_EQ(scene->getSunLight()->shadowMap, &slot);
    EXPECT_EQ(slot.light, scene->getSunLight());
}

TEST_F(ArchitectureSceneGL, RenderIsSkippedWhileTheApplicationUpdates) {
    auto glass = makeBox(*scene, maskOf(5), transparentMaterial());
    host->updating = true;
    scene->render({0, 0, 64, 64});
    EXPECT_TRUE(scene->getVisibleQueue(5).empty());
    host->updating = false;
    scene->render({0, 0, 64, 64});
    EXPECT_TRUE(contains(scene->getVisibleQueue(5), glass.get()));
}

TEST_F(ArchitectureSceneGL, ImpostorModeSwitchesTheSunLightAndTheAmbientColour) {
    const Vec3 sky{0.768235f, 0.805882f, 0.840392f};
    EXPECT_EQ(scene->getActiveSunLight(), scene->getSunLight());
    scene->setImpostorMode(true);
    EXPECT_EQ(scene->getActiveSunLight(), scene->getImpostorSunLight());
    EXPECT_TRUE(scene->getImpostorSunLight()->castShadows);
    EXPECT_FALSE(scene->getSunLight()->castShadows);
    EXPECT_EQ(scene->getAmbientColor(), (Vec3{1, 1, 1}));
    scene->setAmbientColor(sky);
    EXPECT_EQ(scene->getAmbientColor(), sky);

    scene->setImpostorMode(false);
    EXPECT_EQ(scene->getActiveSunLight(), scene->getSunLight());
    EXPECT_FALSE(scene->getImpostorSunLight()->castShadows);
    EXPECT_TRUE(scene->getSunLight()->castShadows);
    EXPECT_EQ(scene->getAmbientColor(), (Vec3{0.2f, 0.2f, 0.2f})); // the normal colour is untouched
    scene->setAmbientColor({0.3f, 0.3f, 0.3f});
    scene->setImpostorMode(true);
    EXPECT_EQ(scene->getAmbientColor(), sky);
}

TEST_F(ArchitectureSceneGL, TheImpostorLightShinesAlongItsFixedDirectionWithZUp) {
    Light* light = scene->getImpostorSunLight();
    const Vec3 d = light->getDirection();
    EXPECT_NEAR(d.x, 0.2822163f, 1e-5f);
    EXPECT_NEAR(d.y, -0.9407209f, 1e-5f);
    EXPECT_NEAR(d.z, 0.1881442f, 1e-5f);
    // Its local x axis is level and its local y leans up.
    const auto& q = light->worldTransform.get().orientation;
    const Vec3 x = q.rotate(Vec3{1, 0, 0});
    const Vec3 y = q.rotate(Vec3{0, 1, 0});
    EXPECT_NEAR(x.z, 0.0f, 1e-5f);
    EXPECT_GT(y.z, 0.0f);
}

TEST_F(ArchitectureSceneGL, RestoringTheImpostorLightTakesItBackFromTheRigNode) {
    Light* light = scene->getImpostorSunLight();
    engine3D::SceneNode* rig = host->getCameraRigNode();
    // As the scene manager does in impostor mode.
    scene->getImpostorNode()->detachMovableObject(light);
    rig->attachMovableObject(light);

    scene->restoreImpostorSunLight();
    EXPECT_EQ(light->sceneNode.get(), scene->getImpostorNode());
    EXPECT_TRUE(rig->movableObjects.get().empty());
    EXPECT_EQ(scene->getImpostorNode()->movableObjects.get().size(), 1u);
    // Already home: nothing moves and nothing is attached twice.
    scene->restoreImpostorSunLight();
    EXPECT_EQ(scene->getImpostorNode()->movableObjects.get().size(), 1u);
}

} // namespace
