// The plan background: when it shows, the two quad forms and their texture coordinates,
// how it follows the plan camera and the render target's size, and how it looks on the
// headless context.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Core/Entities/Background.h"
#include "Core/Entities/SubEntity.h"
#include "Engine3D/Materials/Material.h"
#include "Engine3D/Render/PlanBackgroundHost.h"
#include "Engine3D/Render/Renderable.h"
#include "Engine3D/Render/ShaderProgramManager.h"
#include "Engine3D/Render/VertexAttribute.h"
#include "Engine3D/Render/VertexData.h"
#include "Engine3D/Tests/ArchitectureSceneFrameTestSupport.h"
#include "PlanViewTestSupport.h"

namespace {

using core::Background;
using engine3D::testing::Picture;
using engine3D::testing::Rgba;
using plan_view_test::positionsOf;
using plan_view_test::texCoordOf;
using Vec2 = math::Vector2<float>;
using Vec3 = math::Vector3<float>;

// A colour no other part of the frame has.
const core::SkinManager::Color kPaper{0.2f, 0.6f, 0.3f, 1.0f};

// A square picture in four quadrants, red where the row and the column lie in the same
// half (top left, bottom right) and blue elsewhere, written as a PNG file.
std::string writeCheckerImage(const std::string& folder, int side) {
    Picture picture{side, side, std::vector<std::uint8_t>(static_cast<std::size_t>(side * side * 4))};
    for (int row = 0; row < side; ++row)
        for (int column = 0; column < side; ++column) {
            const bool red = (row < side / 2) == (column < side / 2);
            std::uint8_t* p = &picture.rows[static_cast<std::size_t>((row * side + column) * 4)];
            p[0] = red ? 230 : 20;
            p[1] = 20;
            p[2] = red ? 20 : 230;
            p[3] = 255;
        }
    const std::string path = folder + "/checker" + std::to_string(side) + ".png";
    EXPECT_TRUE(picture.save(path));
    return path;
}

// The background on a node of its own, registered as the engine's plan background.
class BackgroundFrame : public plan_view_test::PlanViewFrame {
protected:
    void SetUp() override {
        PlanViewFrame::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        skin->view2DBackgroundImage.set(std::string());
        skin->view2DBackgroundRepeatImage.set(false);
        skin->view2DBackgroundColor.set(kPaper);
        background = std::make_unique<Background>();
        attach(*background);
        engine3D::PlanBackgroundHost::set(background.get());
    }
    void TearDown() override {
        if (background) detach(*background);
        background.reset();
        PlanViewFrame::TearDown();
    }

    void update() { background->updateApplicationEditionModeState(host->mode.get(), 0.0f, 0.0f); }

    engine3D::Renderable* quad() const { return background->imageSubEntity()->renderable(0); }
    engine3D::VertexData& quadData() const { return *quad()->getVertexData(); }
    // How many times the quad was built.
    std::uint32_t builds() const { return background->subEntityDirtyBinding.cachedValue() + 1; }

    void useImage(const std::string& path, bool repeat) {
        skin->view2DBackgroundImage.set(path);
        skin->view2DBackgroundRepeatImage.set(repeat);
    }

    std::unique_ptr<Background> background;
};

// Shown in the settled plan view only, and never while a thumbnail is captured; the
// renderable follows, and the background comes back with the plan view.
TEST_F(BackgroundFrame, ShowsOnlyInThePlanViewOutsideCaptures) {
    struct Case {
        const char* name;
        core::EEditionModeState mode;
        core::ECapturingMode capturing;
        bool shown;
    };
    const Case cases[] = {
        {"plan view", arch::eEditionModePlan, core::eCapturingNone, true},
        {"3D view", arch::eEditionMode3D, core::eCapturingNone, false},
        {"switching to the plan", arch::eEditionModeSwitchingToPlan, core::eCapturingNone, false},
        {"back in the plan view", arch::eEditionModePlan, core::eCapturingNone, true},
        {"capturing the 3D view", arch::eEditionModePlan, core::eCapturing3D, false},
        {"capturing the plan", arch::eEditionModePlan, core::eCapturingPlan, false},
        {"capture over", arch::eEditionModePlan, core::eCapturingNone, true},
    };
    for (const Case& c : cases) {
        host->mode.set(c.mode);
        host->capturing.set(c.capturing);
        update();
        EXPECT_EQ(background->visibleBinding.get(), c.shown) << c.name;
        EXPECT_EQ(background->imageSubEntity()->isVisible(), c.shown) << c.name;
        ASSERT_NE(quad(), nullptr) << c.name;
        EXPECT_EQ(quad()->isEnabled(), c.shown) << c.name;
    }
}

// Without an image the stretched quad is drawn with the flat-colour program in the skin's
// colour, positions only, in the background layer first; the entity sits 10 m below the
// plan under the camera, scaled to the longer side of the view.
TEST_F(BackgroundFrame, PlainSkinDrawsTheUnitQuadInItsColourUnderTheCamera) {
    viewPlan(12.0f, 3.0f, -4.0f);
    update();
    ASSERT_NE(quad(), nullptr);
    EXPECT_EQ(quad()->getName(), std::optional<std::string>("Background"));
    EXPECT_EQ(quad()->getRenderLayers(), 4);
    EXPECT_EQ(quad()->sortOrder, 0u);
    EXPECT_FALSE(quadData().getLayout().hasAttribute(engine3D::eVertexAttributeTexCoord0));
    const std::vector<Vec3> corners = positionsOf(quadData());
    EXPECT_EQ(corners, (std::vector<Vec3>{{-0.5f, 0.5f, 0.0f},
                                          {0.5f, 0.5f, 0.0f},
                                          {0.5f, -0.5f, 0.0f},
                                          {0.5f, -0.5f, 0.0f},
                                          {-0.5f, -0.5f, 0.0f},
                                          {-0.5f, 0.5f, 0.0f}}));
    EXPECT_EQ(background->form(), Background::Form::eSingle);

    const engine3D::Material& material = *background->imageSubEntity()->material();
    EXPECT_EQ(material.getShaderProgram(), engine3D::ShaderProgramManager::getInstance().loadProgram(
                                               "Shader/DiffuseColor.vsh", "Shader/DiffuseColor.fsh"));
    EXPECT_EQ(material.getDiffuseColor(), kPaper);

    const math::Transform3<float> placement = background->sceneNode.get()->transform.get();
    EXPECT_EQ(placement.position, (Vec3{3.0f, -4.0f, -10.0f}));
    EXPECT_EQ(placement.scale, (Vec3{12.0f, 12.0f, 12.0f}));
    // A wider view: the longer side.
    camera->getFrustum().setAspect(2.0f);
    update();
    EXPECT_EQ(background->sceneNode.get()->transform.get().scale, (Vec3{24.0f, 24.0f, 24.0f}));
}

// An image not repeated is stretched over the quad, u from the top edge down and v from
// the left edge across, with the image program; the image part stays at the entity's
// origin wherever the camera is.
TEST_F(BackgroundFrame, StretchedImageSpansZeroToOne) {
    useImage(writeCheckerImage(resources->tempPath(), 8), false);
    viewPlan(10.0f, 5.0f, 7.0f);
    update();
    ASSERT_NE(quad(), nullptr);
    EXPECT_EQ(background->form(), Background::Form::eSingle);
    ASSERT_TRUE(quadData().getLayout().hasAttribute(engine3D::eVertexAttributeTexCoord0));
    // The triangles (c0, c1, c2) and (c2, c3, c0).
    const std::array<Vec2, 6> expected{Vec2{0.0f, 0.0f}, Vec2{0.0f, 1.0f}, Vec2{1.0f, 1.0f},
                                       Vec2{1.0f, 1.0f}, Vec2{1.0f, 0.0f}, Vec2{0.0f, 0.0f}};
    for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(texCoordOf(quadData(), i), expected[i]) << i;
    EXPECT_EQ(background->imageSubEntity()->material()->getShaderProgram(),
              engine3D::ShaderProgramManager::getInstance().loadProgram("Shader/Background.vsh",
                                                                        "Shader/Background.fsh"));
    EXPECT_EQ(background->imageSubEntity()->transform.get().position, (Vec3{0.0f, 0.0f, 0.0f}));
}

// Tiled at 1024 × 768 with a 256 × 256 texture: 704 × 528 repeats across the view, the
// coordinates running to two more over a quad 200 times the view.
TEST_F(BackgroundFrame, TiledImageRepeatsByTheViewAndTextureSizes) {
    useImage(writeCheckerImage(resources->tempPath(), 256), true);
    target->resize(1024, 768);
    update();
    ASSERT_NE(quad(), nullptr);
    EXPECT_EQ(background->form(), Background::Form::eTiled);
    const std::vector<Vec3> corners = positionsOf(quadData());
    ASSERT_EQ(corners.size(), 6u);
    EXPECT_EQ(corners[0], (Vec3{-100.0f, 100.0f, 0.0f}));
    EXPECT_EQ(corners[2], (Vec3{100.0f, -100.0f, 0.0f}));
    const std::array<Vec2, 4> expected{Vec2{0.0f, 0.0f}, Vec2{0.0f, 530.0f}, Vec2{706.0f, 530.0f},
                                       Vec2{706.0f, 0.0f}};
    const std::array<std::size_t, 4> cornerVertex{0, 1, 2, 4};
    for (std::size_t i = 0; i < 4; ++i) {
        const Vec2 uv = texCoordOf(quadData(), cornerVertex[i]);
        EXPECT_NEAR(uv.x, expected[i].x, 1e-3f) << i;
        EXPECT_NEAR(uv.y, expected[i].y, 1e-3f) << i;
    }
}

// The tiled image part moves against the camera by the zoom, so the tiles stay on the
// plan; every camera move or zoom rebuilds the quad. The stretched form stays put.
TEST_F(BackgroundFrame, TiledImageStaysFixedToThePlan) {
    useImage(writeCheckerImage(resources->tempPath(), 16), true);
    viewPlan(8.0f, 2.0f, -6.0f);
    update();
    EXPECT_EQ(background->imageSubEntity()->transform.get().position, (Vec3{-0.25f, 0.75f, 0.0f}));
    const std::uint32_t before = builds();
    viewPlan(16.0f, 4.0f, 8.0f);
    update();
    EXPECT_EQ(builds(), before + 1);
    EXPECT_EQ(background->imageSubEntity()->transform.get().position, (Vec3{-0.25f, -0.5f, 0.0f}));

    skin->view2DBackgroundRepeatImage.set(false);
    update();
    EXPECT_EQ(background->imageSubEntity()->transform.get().position, (Vec3{0.0f, 0.0f, 0.0f}));
    const std::uint32_t stretched = builds();
    viewPlan(16.0f, -3.0f, 1.0f);
    update();
    EXPECT_EQ(builds(), stretched);
}

// Outside the settled plan view the offset is left where it was.
TEST_F(BackgroundFrame, LeavesTheOffsetAloneOutsideThePlanView) {
    useImage(writeCheckerImage(resources->tempPath(), 16), true);
    viewPlan(8.0f, 2.0f, -6.0f);
    update();
    host->mode.set(arch::eEditionMode3D);
    viewPlan(8.0f, 4.0f, 4.0f);
    update();
    background->updateImageOffset();
    EXPECT_EQ(background->imageSubEntity()->transform.get().position, (Vec3{-0.25f, 0.75f, 0.0f}));
}

// A render target that changes size has the quad rebuilt at the next update (with the
// new tiling); the same size again rebuilds nothing.
TEST_F(BackgroundFrame, RebuildsOnceTheRenderTargetChangesSize) {
    useImage(writeCheckerImage(resources->tempPath(), 256), true);
    update();
    const std::uint32_t first = builds();
    update();
    EXPECT_EQ(builds(), first);

    target->resize(1024, 768);
    EXPECT_EQ(builds(), first) << "nothing is built before the update";
    update();
    EXPECT_EQ(builds(), first + 1);
    EXPECT_NEAR(texCoordOf(quadData(), 2).x, 706.0f, 1e-3f);

    target->resize(1024, 768);
    update();
    EXPECT_EQ(builds(), first + 1);

    background->renderTargetResized(512, 512);
    update();
    EXPECT_EQ(builds(), first + 2);
}

// Repeat on with no texture to tile (none named, or one that cannot be loaded): the
// stretched quad in the plain colour, without texture coordinates.
TEST_F(BackgroundFrame, RepeatWithoutTextureDrawsTheSingleForm) {
    for (const std::string& path : {std::string(), resources->tempPath() + "/missing.png"}) {
        useImage(path, true);
        update();
        ASSERT_NE(quad(), nullptr) << path;
        EXPECT_EQ(background->form(), Background::Form::eSingle) << path;
        EXPECT_FALSE(quadData().getLayout().hasAttribute(engine3D::eVertexAttributeTexCoord0)) << path;
        EXPECT_EQ(positionsOf(quadData()).front(), (Vec3{-0.5f, 0.5f, 0.0f})) << path;
        EXPECT_EQ(background->imageSubEntity()->transform.get().position, (Vec3{0.0f, 0.0f, 0.0f})) << path;
    }
}

// Each rebuild replaces the one renderable; destroying the background unregisters it as
// the engine's plan background.
TEST_F(BackgroundFrame, KeepsOneRenderableAndUnregistersOnDestruction) {
    update();
    skin->view2DBackgroundColor.set(core::SkinManager::Color{0.1f, 0.1f, 0.1f, 1.0f});
    target->resize(300, 200);
    update();
    EXPECT_EQ(background->imageSubEntity()->renderables().size(), 1u);
    EXPECT_EQ(engine3D::PlanBackgroundHost::get(), background.get());
    detach(*background);
    background.reset();
    EXPECT_EQ(engine3D::PlanBackgroundHost::get(), nullptr);
    // A resize with no background registered has nothing to tell.
    target->resize(320, 200);
}

bool near(const Rgba& pixel, const core::SkinManager::Color& colour) {
    const float expected[3] = {colour.x, colour.y, colour.z};
    for (int k = 0; k < 3; ++k)
        if (std::abs(static_cast<float>(pixel[static_cast<std::size_t>(k)]) - expected[k] * 255.0f) > 3.0f)
            return false;
    return true;
}

// The plain background fills the whole view, centre and corners, in its colour.
TEST_F(BackgroundFrame, PlainBackgroundFillsTheView) {
    viewPlan(10.0f, 40.0f, -25.0f);
    update();
    const Picture picture = draw();
    for (const auto& [x, y] :
         std::array<std::array<int, 2>, 5>{{{128, 128}, {1, 1}, {254, 1}, {1, 254}, {254, 254}}})
        EXPECT_TRUE(near(picture.at(x, y), kPaper)) << x << ", " << y;
}

// A tiled checker image: each tile is the texture's side times 1.136 pixels, the tiles'
// corners on the plan's origin, the image's rows running across the view and its columns
// down it. Both colours show where the texture coordinates put them.
TEST_F(BackgroundFrame, TiledImageShowsBothColoursWhereExpected) {
    useImage(writeCheckerImage(resources->tempPath(), 64), true);
    const float side = 8.0f; // metres across the 256-pixel frame
    viewPlan(side);
    update();
    const Picture picture = draw();

    // Texture coordinates at a pixel centre: (u, v) = ((100 − Y) / 200, (X + 100) / 200)
    // times the repeats, (X, Y) in the quad's units (the view side).
    const float repeats = 256.0f / (64.0f * 0.5681818f) * 100.0f + 2.0f;
    int red = 0;
    int blue = 0;
    for (int y = 4; y < 256; y += 9)
        for (int x = 4; x < 256; x += 9) {
            const float X = (static_cast<float>(x) + 0.5f - 128.0f) / 256.0f;
            const float Y = (static_cast<float>(y) + 0.5f - 128.0f) / 256.0f;
            const float u = (100.0f - Y) / 200.0f * repeats;
            const float v = (X + 100.0f) / 200.0f * repeats;
            const float s = u - std::floor(u);
            const float t = v - std::floor(v);
            // Well inside a quadrant only: the texture is filtered at the borders.
            const auto inside = [](float f) {
                return std::abs(f - 0.25f) < 0.15f || std::abs(f - 0.75f) < 0.15f;
            };
            if (!inside(s) || !inside(t)) continue;
            const bool expectRed = (s < 0.5f) == (t < 0.5f);
            const Rgba pixel = picture.at(x, y);
            const bool seenRed = pixel[0] > 150 && pixel[2] < 80;
            const bool seenBlue = pixel[2] > 150 && pixel[0] < 80;
            EXPECT_TRUE(expectRed ? seenRed : seenBlue)
                << x << ", " << y << " (" << s << ", " << t << ") " << int{pixel[0]} << " " << int{pixel[2]};
            (expectRed ? red : blue) += 1;
        }
    EXPECT_GT(red, 20);
    EXPECT_GT(blue, 20);
}

} // namespace
