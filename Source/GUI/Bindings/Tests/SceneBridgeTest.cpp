// The main scene and the object preview through the bridge over the real core: rectangles
// reach the engine in whole pixels, the scene is the application's one, and the preview
// chooses its model file, hides the boolean volumes, turns with the finger and draws
// nothing at its blit.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "Core/Application/Application.h"
#include "Engine3D/Render/RenderTarget.h"
#include "Engine3D/Render/Renderable.h"
#include "Engine3D/Render/Viewport.h"
#include "Engine3D/Scene/ArchitectureScene.h"
#include "Engine3D/Scene/ObjectPreviewScene.h"
#include "GUI/Bindings/ArchitectureScene.h"
#include "GUI/Bindings/Internal/CoreAccess.h"
#include "GUI/Bindings/Internal/PreviewMeshFilter.h"
#include "GUI/Bindings/ObjectPreviewScene.h"
#include "GUI/Bindings/Testing/HostFramebuffer.h"
#include "GUI/Bindings/Testing/RealCore.h"
#include "Platform/BuildTree.h"
#include "Platform/Tests/TempFolder.h"

namespace {

using bindings::CoreAccess;
using bindings::RectF;
using bindings::testing::HostFramebuffer;

// The fixtures start the real core, and CoreAccess gives the tests the engine objects behind the
// bridge's wrappers, so a call made on a wrapper is checked on the engine's side. PreviewBridge
// adds a temporary models folder and a preview built over the same application. Pixel tests clear
// a HostFramebuffer to one known colour, draw, and read back which pixels still have it.
constexpr std::uint32_t kMagenta = 0xFF00FFFF;
// Every part ends in .9 so that truncation shows: it gives 0, 0, 100, 50, where rounding would
// give 1, 1, 101, 51.
const RectF kFractional{0.9, 0.9, 100.9, 50.9};

class SceneBridge : public bindings::testing::RealCoreTest {
protected:
    void SetUp() override {
        RealCoreTest::SetUp();
        // A skip or a fatal failure in the base SetUp returns only from that function, so it has
        // to be checked here before app is used.
        if (IsSkipped() || HasFatalFailure()) return;
        core = CoreAccess::getCppObject(*app);
    }
    engine3D::Viewport& mainViewport() const { return *core->getRenderTarget()->getViewport(0); }

    // Borrowed from app, which must outlive its use.
    core::Application* core = nullptr;
};

// The engine's scene with its frame recorded instead of drawn.
class RecordedScene : public engine3D::ArchitectureScene {
public:
    // Overrides the engine's drawing, so the rectangle can be read exactly as the wrapper passed
    // it on.
    void render(const math::Rect<int>& rect) override { rendered.push_back(rect); }
    std::vector<math::Rect<int>> rendered;
};

TEST_F(SceneBridge, OneWrapperDrawsTheApplicationsScene) {
    bindings::ArchitectureScene& scene = app->getArchitectureScene();
    EXPECT_EQ(&scene, &app->getArchitectureScene());
    EXPECT_EQ(CoreAccess::getCppObject(scene), core->architectureScene);
}

TEST_F(SceneBridge, SetRectPlacesTheMainViewportAndSizesTheRenderTargetInWholePixels) {
    app->getArchitectureScene().setRect(kFractional);
    engine3D::Viewport& viewport = mainViewport();
    // Placing the viewport switches off its fitting to the target; otherwise the window resize
    // below would change its size.
    EXPECT_FALSE(viewport.getFitToRenderTarget());
    EXPECT_EQ(viewport.getX(), 0u);
    EXPECT_EQ(viewport.getY(), 0u);
    EXPECT_EQ(viewport.getWidth(), 100);
    EXPECT_EQ(viewport.getHeight(), 50);
    EXPECT_EQ(core->getRenderTarget()->getWidth(), 100);
    EXPECT_EQ(core->getRenderTarget()->getHeight(), 50);
    // No longer following the target: a window resize leaves it where the view put it.
    app->setRenderWindowSize(300, 200);
    EXPECT_EQ(viewport.getWidth(), 100);
    // Each number is truncated by itself: 12.5 gives 12, 7.99 gives 7, 300.2 gives 300 and 200.7
    // gives 200. The far edge is not worked out from the fractional sum.
    app->getArchitectureScene().setRect({12.5, 7.99, 300.2, 200.7});
    EXPECT_EQ(viewport.getX(), 12u);
    EXPECT_EQ(viewport.getY(), 7u);
    EXPECT_EQ(viewport.getWidth(), 300);
    EXPECT_EQ(viewport.getHeight(), 200);
}

TEST_F(SceneBridge, RenderTakesTheRectangleInWholePixels) {
    RecordedScene scene;
    // A second wrapper over the local scene, with the real viewport and target, so render ends in
    // the recording override.
    bindings::ArchitectureScene wrapper(scene, mainViewport(), *core->getRenderTarget());
    wrapper.render(kFractional);
    // 3.999 becomes 3, which rules out rounding to the nearest pixel.
    wrapper.render({3.999, 0.0, 64.0, 64.5});
    ASSERT_EQ(scene.rendered.size(), 2u);
    EXPECT_EQ(scene.rendered[0], (math::Rect<int>{0, 0, 100, 50}));
    EXPECT_EQ(scene.rendered[1], (math::Rect<int>{3, 0, 64, 64}));
}

// An off-screen frame (multisampled) is copied by blit into exactly the whole-pixel
// rectangle of the framebuffer the host has bound.
TEST_F(SceneBridge, BlitCopiesAnOffscreenFrameIntoTheWholePixelRectangleOfTheBoundFramebuffer) {
    // Larger than the 100 by 50 frame, so there are pixels outside it to check.
    HostFramebuffer host(128, 64);
    ASSERT_TRUE(host.isComplete());
    // Must be set before the frame is rendered: it is what asks for the off-screen frame that blit
    // copies.
    core->architectureScene->setMSAASamples(4);
    bindings::ArchitectureScene& scene = app->getArchitectureScene();
    app->update(100.0f);
    host.clear(kMagenta);
    scene.setRect(kFractional);
    scene.render(kFractional);
    // If the frame was drawn straight to the framebuffer there is nothing for blit to copy, and
    // the checks below would not apply.
    if (!core->architectureScene->drewOffscreen()) GTEST_SKIP() << "the driver draws no multisampled frame";
    // Cleared again after render, so a pixel that is no longer magenta can only come from blit.
    host.clear(kMagenta);
    scene.blit(kFractional);
    EXPECT_NE(host.glPixel(0, 0), kMagenta);
    EXPECT_NE(host.glPixel(99, 49), kMagenta);
    // Column 100 and row 50 are the first ones outside the rectangle, next to its last pixel at
    // 99, 49. A copy one pixel too wide or too high would show here.
    EXPECT_EQ(host.glPixel(100, 49), kMagenta);
    EXPECT_EQ(host.glPixel(99, 50), kMagenta);
}

// ---- The object preview ----

class PreviewBridge : public SceneBridge {
protected:
    void SetUp() override {
        SceneBridge::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        const std::filesystem::path models = std::filesystem::path(folder.path()) / "Database" / "Models";
        std::filesystem::create_directories(models);
        const std::filesystem::path shipped =
            std::filesystem::path(VELMORA_DATA_DIR) / "Database" / "Models" / "canape_001.mod";
        // One shipped model under three names: "withpreview" has both files to choose from,
        // "plain" only the ordinary one. The contents are the same, so the tests tell the choice
        // by its path.
        for (const char* name : {"withpreview_preview.mod", "withpreview.mod", "plain.mod"})
            std::filesystem::copy_file(shipped, models / name);
        preview = std::make_unique<bindings::ObjectPreviewScene>(*app, folder.path());
        engine = CoreAccess::getCppObject(*preview);
    }
    void TearDown() override {
        // The preview was built over app, so it goes before the base class takes the application
        // down.
        preview.reset();
        SceneBridge::TearDown();
    }
    std::string model(const std::string& file) const { return folder / ("Database/Models/" + file); }

    velmora_test::TempFolder folder;
    std::unique_ptr<bindings::ObjectPreviewScene> preview;
    engine3D::ObjectPreviewScene* engine = nullptr;
};

TEST_F(PreviewBridge, ThePreviewModelIsChosenWhenThereIsOne) {
    preview->setModel("withpreview");
    EXPECT_EQ(engine->getModelPath(), model("withpreview_preview.mod"));
    preview->setModel("plain");
    EXPECT_EQ(engine->getModelPath(), model("plain.mod"));
    // Not checked: a missing model is the scene's to report.
    preview->setModel("missing");
    EXPECT_EQ(engine->getModelPath(), model("missing.mod"));
}

TEST_F(PreviewBridge, TheSameModelAgainKeepsTheSceneAsItIs) {
    preview->setModel("plain");
    ASSERT_FALSE(engine->getModelRenderables().empty());
    preview->touchBegan({0.0, 0.0});
    // Moves both angles off the default view, so a reset by the second setModel would be seen.
    preview->touchMoved({45.0, 30.0});
    const float yaw = engine->getYaw();
    const float pitch = engine->getPitch();
    preview->setModel("plain");
    EXPECT_EQ(engine->getYaw(), yaw);
    EXPECT_EQ(engine->getPitch(), pitch);
    // Another model starts from the default view.
    preview->setModel("withpreview");
    // The pitch is back at its default, which differs from the one the drag left.
    EXPECT_NE(engine->getPitch(), pitch);
}

TEST_F(PreviewBridge, AnIdThatWouldLeaveTheModelsFolderShowsNothing) {
    // A model is loaded first, so the empty path and list show that the refused id also clears
    // what was on screen.
    preview->setModel("plain");
    preview->setModel("../../../etc/passwd");
    EXPECT_EQ(engine->getModelPath(), "");
    EXPECT_TRUE(engine->getModelRenderables().empty());
}

// A pan's translation turns the model: 90 units down raise the pitch by one radian, and
// no pan goes past the pole.
TEST_F(PreviewBridge, APanTurnsTheModelAndStopsBeforeThePole) {
    preview->setModel("plain");
    const float pitch = engine->getPitch();
    const float yaw = engine->getYaw();
    preview->touchBegan({0.4, 0.0});
    // The 90.6 units count as 90: one radian exactly, where 90.6 / 90 would be 1.0067 and miss the
    // tolerance. The x stays at 0.4, so the yaw does not move.
    preview->touchMoved({0.4, 90.6});
    EXPECT_NEAR(engine->getPitch(), pitch + 1.0f, 1e-5f);
    EXPECT_FLOAT_EQ(engine->getYaw(), yaw);
    preview->touchMoved({0.0, 300.0});
    // 300 units would be over three radians; the pitch is held at a quarter turn less 0.1,
    // 1.5707963 - 0.1.
    EXPECT_FLOAT_EQ(engine->getPitch(), 1.4707963f);
    preview->touchEnd({0.0, 300.0});
    // The next pan starts where its finger goes down.
    preview->touchBegan({500.0, 500.0});
    // 90 units up from the new start take one radian off the held pitch. Measured from the old
    // finger position, the jump to 500 would have counted too.
    preview->touchMoved({500.0, 410.0});
    EXPECT_NEAR(engine->getPitch(), 1.4707963f - 1.0f, 1e-5f);
}

TEST(PreviewMeshFilter, HidesTheBooleanVolumesOnly) {
    struct Case {
        const char* mesh;
        bool hidden;
    };
    // The part after a colon decides, as in "sofa:b_cut", and it must be "b" alone or begin with
    // "b_". "bo" and "baytopview_door" lack the underscore, and "rb_o" has the mark in the wrong
    // place.
    for (const Case& c :
         {Case{"b_o", true}, Case{"b_i", true}, Case{"b_ceiling_1", true}, Case{"b_floor", true},
          Case{"b_rooftop", true}, Case{"b_roof_a", true}, Case{"b_cut", true}, Case{"sofa:b_cut", true},
          Case{"b", true}, Case{"i_glass", false}, Case{"topview_sofa", false},
          Case{"baytopview_door", false}, Case{"seat", false}, Case{"rb_o", false}, Case{"bo", false}})
        EXPECT_EQ(bindings::previewHidesMesh(c.mesh), c.hidden) << c.mesh;
}

TEST_F(PreviewBridge, TheBlitChangesNoPixel) {
    HostFramebuffer host(96, 64);
    ASSERT_TRUE(host.isComplete());
    preview->setModel("plain");
    host.clear(kMagenta);
    preview->render({0.0, 0.0, 96.0, 64.0});
    std::vector<std::uint32_t> before;
    // Every seventh pixel both ways, 14 across and 10 down, gives 140 samples. The loop after the
    // blits must visit them in the same order for the vectors to compare.
    for (int y = 0; y < 64; y += 7)
        for (int x = 0; x < 96; x += 7) before.push_back(host.glPixel(x, y));
    preview->blit({0.0, 0.0, 96.0, 64.0});
    // A smaller rectangle inside the frame, so the result does not depend on blitting the one just
    // rendered.
    preview->blit({10.0, 10.0, 20.0, 20.0});
    std::vector<std::uint32_t> after;
    for (int y = 0; y < 64; y += 7)
        for (int x = 0; x < 96; x += 7) after.push_back(host.glPixel(x, y));
    EXPECT_EQ(after, before);
    // Shows that render did draw; otherwise two untouched framebuffers would compare equal.
    EXPECT_NE(before.front(), kMagenta);
}

} // namespace
