// Batching in the architecture scene: which renderables share a batch, how the batch pools
// keep and reuse their objects, groups larger than one storage, the shadow casters of the
// sun, and the uploads that make the batches drawable (real GL buffers on the headless
// context).
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <vector>

#include "ArchitectureSceneTestSupport.h"
#include "Engine3D/Render/Texture.h"

namespace {

using engine3D::DynamicStorage;
using engine3D::Light;
using engine3D::PointerArray;
using engine3D::Renderable;
using engine3D::testing::ArchitectureSceneGL;
using engine3D::testing::BoxShape;
using engine3D::testing::contains;
using engine3D::testing::makeBox;
using engine3D::testing::maskOf;
using engine3D::testing::opaqueMaterial;
using engine3D::testing::transparentMaterial;

// The objects of a pool between 0 and its capacity, spares included.
template <typename T> std::vector<T*> slotsOf(const PointerArray<T>& pool) {
    return std::vector<T*>(pool.begin(), pool.begin() + pool.capacity());
}

std::size_t uploadedVertices(const Renderable* batch) {
    return batch->getVertexData() ? batch->getVertexData()->getVertexCount() : 0;
}

// Two layer-4 renderables with equal uniforms share a batch only when they hold the same
// lights and shadow lights in the same order.
TEST_F(ArchitectureSceneGL, BatchableRenderablesShareABatchOnlyWithTheSameLightsInOrder) {
    Light l1, l2;
    struct Case {
        const char* what;
        std::vector<Light*> lightsA, lightsB;
        std::vector<Light*> shadowA, shadowB;
        std::uint64_t batches;
    };
    const Case cases[] = {
        {"no lights", {}, {}, {}, {}, 1},
        {"the same lights in the same order", {&l1, &l2}, {&l1, &l2}, {}, {}, 1},
        {"different lights", {&l1}, {&l2}, {}, {}, 2},
        {"the same lights in another order", {&l1, &l2}, {&l2, &l1}, {}, {}, 2},
        {"different shadow lights", {&l1}, {&l1}, {&l1}, {&l2}, 2},
    };
    for (const Case& c : cases) {
        auto a = makeBox(*scene, maskOf(4), opaqueMaterial());
        auto b = makeBox(*scene, maskOf(4), opaqueMaterial());
        for (Light* light : c.lightsA) a->addLight(light);
        for (Light* light : c.lightsB) b->addLight(light);
        for (Light* light : c.shadowA) a->addShadowLight(light);
        for (Light* light : c.shadowB) b->addShadowLight(light);
        scene->prepareFrame();
        const PointerArray<DynamicStorage>& storages = scene->getBatchStorages(4);
        ASSERT_EQ(storages.count(), c.batches) << c.what;
        std::size_t vertices = 0;
        for (DynamicStorage* storage : storages) vertices += storage->vertexCount();
        EXPECT_EQ(vertices, 72u) << c.what;
        // Each batch took the lights of its renderables.
        for (Renderable* batch : scene->getBatchRenderables(4))
            EXPECT_TRUE(batch->hasSameLights(*a) || batch->hasSameLights(*b)) << c.what;
    }
}

TEST_F(ArchitectureSceneGL, MaterialsWithOtherUniformsAreBatchedApart) {
    auto red = opaqueMaterial();
    red->setDiffuseColor(math::Vector3<float>{1, 0, 0});
    auto a = makeBox(*scene, maskOf(4), opaqueMaterial());
    auto b = makeBox(*scene, maskOf(4), opaqueMaterial());
    auto c = makeBox(*scene, maskOf(4), red);
    scene->prepareFrame();
    ASSERT_EQ(scene->getBatchStorages(4).count(), 2u);
    // The red batch draws with the red material's uniforms.
    int redBatches = 0;
    for (Renderable* batch : scene->getBatchRenderables(4))
        redBatches += batch->getMaterial()->getDiffuseColor().y == 0.0f ? 1 : 0;
    EXPECT_EQ(redBatches, 1);
}

// When fewer batches are needed the spare storages and renderables stay allocated beyond
// the count, and the same objects serve again when the count grows.
TEST_F(ArchitectureSceneGL, SpareBatchesAreKeptAndReused) {
    std::vector<std::unique_ptr<Renderable>> boxes;
    for (float red : {0.1f, 0.2f, 0.3f}) {
        auto material = opaqueMaterial();
        material->setDiffuseColor(math::Vector3<float>{red, 0, 0});
        boxes.push_back(makeBox(*scene, maskOf(4), material));
    }
    scene->prepareFrame();
    ASSERT_EQ(scene->getBatchStorages(4).count(), 3u);
    const std::vector<DynamicStorage*> storages = slotsOf(scene->getBatchStorages(4));
    const std::vector<Renderable*> renderables = slotsOf(scene->getBatchRenderables(4));

    boxes[0]->setEnabled(false);
    boxes[2]->setEnabled(false);
    scene->prepareFrame();
    EXPECT_EQ(scene->getBatchStorages(4).count(), 1u);
    EXPECT_EQ(scene->getBatchRenderables(4).count(), 1u);
    EXPECT_EQ(slotsOf(scene->getBatchStorages(4)), storages);
    EXPECT_EQ(slotsOf(scene->getBatchRenderables(4)), renderables);

    boxes[0]->setEnabled(true);
    boxes[2]->setEnabled(true);
    scene->prepareFrame();
    ASSERT_EQ(scene->getBatchStorages(4).count(), 3u);
    EXPECT_EQ(
        std::set<DynamicStorage*>(storages.begin(), storages.end()),
        std::set<DynamicStorage*>(scene->getBatchStorages(4).begin(), scene->getBatchStorages(4).end()));
    EXPECT_EQ(
        std::set<Renderable*>(renderables.begin(), renderables.end()),
        std::set<Renderable*>(scene->getBatchRenderables(4).begin(), scene->getBatchRenderables(4).end()));
}

// Seven renderables of 10,000 vertices with equal state pass the 65,534 vertices one
// storage takes: the group goes on in a second batch and all 70,000 vertices are drawn.
TEST_F(ArchitectureSceneGL, AGroupLargerThanOneStorageContinuesInAFurtherBatch) {
    std::vector<std::unique_ptr<Renderable>> boxes;
    BoxShape shape;
    shape.vertexCount = 10000;
    for (int i = 0; i < 7; ++i) boxes.push_back(makeBox(*scene, maskOf(4), opaqueMaterial(), shape));
    scene->prepareFrame();
    const PointerArray<Renderable>& batches = scene->getBatchRenderables(4);
    ASSERT_EQ(batches.count(), 2u);
    EXPECT_EQ(scene->getBatchStorages(4).count(), 2u);
    EXPECT_EQ(uploadedVertices(batches[0]) + uploadedVertices(batches[1]), 70000u);
    for (Renderable* batch : batches)
        EXPECT_LE(uploadedVertices(batch), DynamicStorage::kMaxAppendedVertices);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));

    // Back under the limit, one batch serves and the other is kept as a spare.
    boxes.resize(3);
    scene->prepareFrame();
    ASSERT_EQ(batches.count(), 1u);
    EXPECT_EQ(uploadedVertices(batches[0]), 30000u);
}

// Every frame the batches are uploaded into their vertex data, with real GL buffers.
TEST_F(ArchitectureSceneGL, BatchesAreUploadedEveryFrame) {
    auto a = makeBox(*scene, maskOf(4), opaqueMaterial());
    auto b = makeBox(*scene, maskOf(4), opaqueMaterial());
    scene->prepareFrame();
    const Renderable* batch = scene->getBatchRenderables(4)[0];
    ASSERT_NE(batch->getVertexData(), nullptr);
    EXPECT_TRUE(batch->getVertexData()->usesGLBuffers());
    EXPECT_NE(batch->getVertexData()->getVertexBuffer(), 0u);
    EXPECT_EQ(uploadedVertices(batch), 72u);

    auto c = makeBox(*scene, maskOf(4), opaqueMaterial());
    scene->prepareFrame();
    EXPECT_EQ(scene->getBatchRenderables(4)[0], batch);
    EXPECT_EQ(uploadedVertices(batch), 108u);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

// A renderable outside the camera's frustum is left out of its layer's batch.
TEST_F(ArchitectureSceneGL, OnlyWhatIsInTheFrustumIsBatched) {
    BoxShape behind;
    behind.centre = {0, 0, 10};
    auto seen = makeBox(*scene, maskOf(4), opaqueMaterial());
    auto hidden = makeBox(*scene, maskOf(4), opaqueMaterial(), behind);
    auto hiddenLine = makeBox(*scene, maskOf(7), opaqueMaterial(), behind);
    scene->prepareFrame();
    ASSERT_EQ(scene->getBatchStorages(4).count(), 1u);
    EXPECT_EQ(scene->getBatchStorages(4)[0]->vertexCount(), 36u);
    EXPECT_EQ(scene->getBatchStorages(7).count(), 0u);
}

// Dimension layers batch transparent items too, and keep lines apart from triangles; a
// batch that changes mode from one frame to the next draws in its new mode.
TEST_F(ArchitectureSceneGL, DimensionLayersBatchByPrimitiveModeAndKeepTransparentItems) {
    BoxShape lines;
    lines.mode = GL_LINES;
    std::vector<std::unique_ptr<Renderable>> boxes;
    boxes.push_back(makeBox(*scene, maskOf(7), transparentMaterial()));
    boxes.push_back(makeBox(*scene, maskOf(7), transparentMaterial(), lines));
    boxes.push_back(makeBox(*scene, maskOf(8), transparentMaterial(), lines));
    scene->prepareFrame();
    ASSERT_EQ(scene->getBatchStorages(7).count(), 2u);
    ASSERT_EQ(scene->getBatchStorages(8).count(), 1u);
    for (int layer : {7, 8}) {
        for (std::uint64_t i = 0; i < scene->getBatchStorages(layer).count(); ++i)
            EXPECT_EQ(scene->getBatchRenderables(layer)[i]->getVertexData()->getPrimitiveMode(),
                      scene->getBatchStorages(layer)[i]->primitiveMode())
                << "layer " << layer << " batch " << i;
    }

    // The triangles go: the line group now starts the first batch of layer 7.
    const GLenum firstMode = scene->getBatchStorages(7)[0]->primitiveMode();
    boxes[firstMode == GL_TRIANGLES ? 0 : 1].reset();
    boxes.push_back(makeBox(*scene, maskOf(7), opaqueMaterial()));
    scene->prepareFrame();
    ASSERT_EQ(scene->getBatchStorages(7).count(), 2u);
    for (std::uint64_t i = 0; i < 2; ++i)
        EXPECT_EQ(scene->getBatchRenderables(7)[i]->getVertexData()->getPrimitiveMode(),
                  scene->getBatchStorages(7)[i]->primitiveMode())
            << "batch " << i;
}

// The casters of the sun share one batch whatever their materials; the renderables that
// only receive its shadow are culled and sorted for the shadow pass.
TEST_F(ArchitectureSceneGL, OpaqueShadowCastersOfTheSunShareOneBatch) {
    enableSunShadows({{-5, -5, -15}, {5, 5, -5}});
    Light* sun = scene->getSunLight();
    auto red = opaqueMaterial();
    red->setDiffuseColor(math::Vector3<float>{1, 0, 0});
    BoxShape left, right, outside;
    left.centre = {-2, 0, -10};
    right.centre = {2, 0, -10};
    outside.centre = {40, 0, -10};
    auto a = makeBox(*scene, maskOf(5), opaqueMaterial(), left);
    auto b = makeBox(*scene, maskOf(5), red, right);
    auto far = makeBox(*scene, maskOf(5), opaqueMaterial(), outside);
    for (Renderable* r : {a.get(), b.get(), far.get()}) r->addShadowLight(sun);
    ASSERT_EQ(sun->shadowCasters.count(), 3u);

    scene->prepareFrame();
    ASSERT_EQ(sun->casterBatches.count(), 1u);
    ASSERT_EQ(sun->casterRenderables.count(), 1u);
    EXPECT_EQ(sun->casterBatches[0]->vertexCount(), 72u); // the one outside the sun's frustum is left out
    EXPECT_EQ(uploadedVertices(sun->casterRenderables[0]), 72u);

    // The same batch serves the next frame.
    DynamicStorage* batch = sun->casterBatches[0];
    scene->prepareFrame();
    EXPECT_EQ(sun->casterBatches[0], batch);
    EXPECT_EQ(batch->vertexCount(), 72u);
}

// Renderables that take the sun's shadow without casting by a batch (no storage, or
// blended) are drawn one by one in the shadow pass: those without an alpha texture first.
TEST_F(ArchitectureSceneGL, LinkedRenderablesOfTheSunAreCulledAndSortedForTheShadowPass) {
    enableSunShadows({{-5, -5, -15}, {5, 5, -5}});
    Light* sun = scene->getSunLight();
    auto alphaTexture = std::make_shared<engine3D::Texture>();
    ASSERT_TRUE(alphaTexture->create("/T/alpha", 1, 1, true, engine3D::Texture::eFormatRGBA, 0,
                                     std::vector<uint8_t>(4, 128), false));
    auto leaves = transparentMaterial();
    leaves->setTexture(0, alphaTexture);
    BoxShape outside;
    outside.centre = {40, 0, -10};
    auto textured = makeBox(*scene, maskOf(5), leaves);
    auto glass = makeBox(*scene, maskOf(5), transparentMaterial());
    auto away = makeBox(*scene, maskOf(5), transparentMaterial(), outside);
    for (Renderable* r : {textured.get(), glass.get(), away.get()}) r->addShadowLight(sun);
    ASSERT_EQ(sun->linkedRenderables.count(), 3u);

    scene->prepareFrame();
    const PointerArray<Renderable>& visible = sun->visibleRenderables;
    EXPECT_FALSE(contains(visible, away.get()));
    ASSERT_EQ(visible.count(), 2u);
    EXPECT_EQ(visible[0], glass.get());
    EXPECT_EQ(visible[1], textured.get());
    EXPECT_EQ(sun->casterBatches.count(), 0u);
}

// A light other than the sun covers what it lights without a fitted frustum: all its
// casters are batched unculled, and its linked renderables are sorted where they are. Its
// caster batch goes when the light goes.
TEST_F(ArchitectureSceneGL, ARoomLightBatchesAllItsCastersAndSortsItsLinkedRenderables) {
    enableSunShadows({{-5, -5, -15}, {5, 5, -5}}, 2);
    auto owned = std::make_unique<Light>();
    Light& lamp = *owned;
    lamp.setType(Light::eTypePoint);
    lamp.setEnabled(true);
    assigner->roomLights.push_back(&lamp);
    auto alphaTexture = std::make_shared<engine3D::Texture>();
    ASSERT_TRUE(alphaTexture->create("/T/alpha", 1, 1, true, engine3D::Texture::eFormatRGBA, 0,
                                     std::vector<uint8_t>(4, 128), false));
    auto leaves = transparentMaterial();
    leaves->setTexture(0, alphaTexture);
    BoxShape far;
    far.centre = {400, 0, 10};
    auto near = makeBox(*scene, maskOf(4), opaqueMaterial());
    auto away = makeBox(*scene, maskOf(4), opaqueMaterial(), far);
    auto textured = makeBox(*scene, maskOf(5), leaves);
    auto glass = makeBox(*scene, maskOf(5), transparentMaterial());
    for (Renderable* r : {near.get(), away.get(), textured.get(), glass.get()}) r->addShadowLight(&lamp);

    scene->prepareFrame();
    ASSERT_NE(lamp.shadowMap, nullptr);
    ASSERT_EQ(lamp.casterBatches.count(), 1u);
    EXPECT_EQ(lamp.casterBatches[0]->vertexCount(), 72u);
    EXPECT_EQ(uploadedVertices(lamp.casterRenderables[0]), 72u);
    // Blended renderables without an alpha texture first, the alpha-textured ones last.
    const PointerArray<Renderable>& linked = lamp.linkedRenderables;
    ASSERT_TRUE(contains(linked, glass.get()));
    EXPECT_EQ(linked[linked.count() - 1], textured.get());

    // The light takes its caster batch with it.
    assigner->roomLights.clear();
    const std::size_t renderables = engine->getRenderables().size();
    owned.reset();
    EXPECT_EQ(engine->getRenderables().size(), renderables - 1);
}

} // namespace
