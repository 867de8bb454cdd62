// Entities as the editor draws them, on the headless context: a part's quad seen from the
// plan camera and from a perspective one, gone once the part is hidden; and what the
// defaults read of a part's diffuse texture.
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <vector>

#include "Core/Entities/SubEntity.h"
#include "Core/Tests/Support/EntityFrame.h"
#include "Core/Tests/Support/FakeEntityScene.h"
#include "Core/Tests/Support/QuadRenderable.h"
#include "Engine3D/Materials/Material.h"
#include "Engine3D/Render/Renderable.h"
#include "Engine3D/Render/Texture.h"
#include "Engine3D/Scene/ArchitectureScene.h"
#include "Engine3D/SceneGraph/SceneNode.h"
#include "EntityTestSupport.h"

namespace {

using core::SubEntity;
using engine3D::ArchitectureScene;
using engine3D::testing::classify;
using engine3D::testing::describe;
using engine3D::testing::Picture;
using engine3D::testing::Seen;
using entity_test::RecordingEntity;

// An entity on a node of its own under the scene's root, with one part showing a red
// 2 m × 2 m quad around the origin in the plan layer.
class SubEntityFrame : public velmora_test::EntityFrame {
protected:
    void SetUp() override {
        EntityFrame::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        node = new engine3D::SceneNode("entity");
        node->setParent(scene->getRootNode());
        entity = std::make_unique<RecordingEntity>();
        node->attachMovableObject(entity.get());
        part = entity->createSubEntity("quad");
        paintFlat(*part->material(), {0.9f, 0.1f, 0.1f, 1.0f});
        auto quad = velmora_test::newQuadRenderable({-1.0f, -1.0f, 1.0f, 1.0f, 0.0f}, true);
        quad->setRenderLayers(static_cast<std::uint16_t>(1u << ArchitectureScene::eLayerPlan));
        quad->setScene(scene.get());
        part->addRenderable(std::move(quad));
    }
    void TearDown() override {
        entity.reset();
        EntityFrame::TearDown();
    }

    Picture frame() {
        entity->updateApplicationEditionModeState(host->mode.get(), 0.0f, 0.0f);
        return draw();
    }

    static void expectSeen(const Picture& picture, int x, int y, Seen seen) {
        EXPECT_EQ(classify(picture.at(x, y)), seen) << x << ", " << y << ": " << describe(picture.at(x, y));
    }

    engine3D::SceneNode* node = nullptr; // owned by the scene's root
    std::unique_ptr<RecordingEntity> entity;
    SubEntity* part = nullptr;
};

constexpr std::array<std::array<int, 2>, 4> kCorners = {{{2, 2}, {253, 2}, {2, 253}, {253, 253}}};

// At 32 pixels per metre the quad covers the middle 64 × 64 pixels; a blue marker part
// 2 m along +x and +y shows up and to the right of it.
TEST_F(SubEntityFrame, ShowsItsQuadFromThePlanCameraUntilHidden) {
    SubEntity* marker = entity->createSubEntity("marker");
    paintFlat(*marker->material(), {0.1f, 0.2f, 0.95f, 1.0f});
    auto square = velmora_test::newQuadRenderable({1.5f, 1.5f, 2.5f, 2.5f, 0.0f}, true);
    square->setRenderLayers(static_cast<std::uint16_t>(1u << ArchitectureScene::eLayerPlan));
    square->setScene(scene.get());
    marker->addRenderable(std::move(square));

    const Picture shown = frame();
    expectSeen(shown, 128, 128, Seen::eBox);
    expectSeen(shown, 128 + 30, 128 - 30, Seen::eBox);
    expectSeen(shown, 128 + 34, 128, Seen::eClear);
    expectSeen(shown, 128 + 64, 128 + 64, Seen::eLine);
    for (const auto& corner : kCorners) expectSeen(shown, corner[0], corner[1], Seen::eClear);
    expectMatchesGolden(shown, "SubEntityQuadPlan", 8, 0.5);

    entity->setVisible(false);
    const Picture hidden = frame();
    int notClear = 0;
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) notClear += classify(hidden.at(x, y)) != Seen::eClear ? 1 : 0;
    EXPECT_EQ(notClear, 0);
}

// The entity's node places the part: moved 2 m along +x, the quad moves 64 pixels right.
TEST_F(SubEntityFrame, FollowsItsNodeAndThePerspectiveCamera) {
    math::Transform3<float> placement;
    placement.position = {2.0f, 0.0f, 0.0f};
    node->transform.set(placement);
    const Picture moved = frame();
    expectSeen(moved, 128 + 64, 128, Seen::eBox);
    expectSeen(moved, 128, 128, Seen::eClear);

    usePerspectiveCamera({2.0f, -3.0f, 5.0f}, {2.0f, 0.0f, 0.0f});
    const Picture seen = frame();
    expectSeen(seen, 128, 128, Seen::eBox);
    for (const auto& corner : kCorners) expectSeen(seen, corner[0], corner[1], Seen::eClear);
}

// A part whose material has a diffuse texture: its size, and the texture's name is what a
// drop remembers.
class EntityTextures : public engine3D::testing::GLTest {};

TEST_F(EntityTextures, ReadTheDiffuseTextureOfThePart) {
    velmora_test::FakeEntityScene recent;
    RecordingEntity entity;
    SubEntity* part = entity.createSubEntity("floor");
    const std::vector<std::uint8_t> pixels(4 * 2 * 4, 0x80);
    auto texture = std::make_shared<engine3D::Texture>();
    ASSERT_TRUE(
        texture->create("Textures/wood.webp", 4, 2, true, engine3D::Texture::eFormatRGBA, 1, pixels, false));
    part->material()->setTexture(0, texture);

    float width = 0.0f, height = 0.0f;
    EXPECT_TRUE(entity.subEntityTextureSize(part, width, height));
    EXPECT_EQ(width, 4.0f);
    EXPECT_EQ(height, 2.0f);

    entity.dropped(part, {0, 0, 0}, part->material(), false);
    EXPECT_EQ(recent.recentMaterials, std::vector<std::string>{"wood"})
        << "the texture's name, not the material's";
}

} // namespace
