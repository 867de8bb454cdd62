// The editor's frame through the bridge over the real core, at 1280 × 720 into the view's
// own framebuffer: a wall drawn with a finger on the plan, a catalogue object dragged in,
// and the object preview of a catalogue model.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Architecture/Storey.h"
#include "Core/Application/Application.h"
#include "Core/SkinManager.h"
#include "GUI/Bindings/ArchitectureScene.h"
#include "GUI/Bindings/DatabaseManager.h"
#include "GUI/Bindings/GUILayer.h"
#include "GUI/Bindings/Internal/CoreAccess.h"
#include "GUI/Bindings/ObjectPreviewScene.h"
#include "GUI/Bindings/ProjectManager.h"
#include "GUI/Bindings/Testing/ClockLink.h"
#include "GUI/Bindings/Testing/HostFramebuffer.h"
#include "GUI/Bindings/Testing/RealCore.h"
#include "Platform/ManualClock.h"

namespace {

using bindings::RectF;
using bindings::testing::HostFramebuffer;

constexpr int kViewWidth = 1280;
constexpr int kViewHeight = 720;
const RectF kView{0.0, 0.0, kViewWidth, kViewHeight};
// The editor's clear colour (0.85 grey).
constexpr std::uint32_t kClearGrey = 0xD9D9D9FF;
constexpr int kWallTool = 4;
constexpr int kSelectionTool = 1;

int channel(std::uint32_t rgba, int shift) {
    return static_cast<int>((rgba >> shift) & 0xFF);
}

// Each of red, green and blue within `tolerance`.
bool near(std::uint32_t rgba, int red, int green, int blue, int tolerance) {
    return std::abs(channel(rgba, 24) - red) <= tolerance &&
           std::abs(channel(rgba, 16) - green) <= tolerance && std::abs(channel(rgba, 8) - blue) <= tolerance;
}

class EditorFrame : public bindings::testing::RealCoreTest {
protected:
    void SetUp() override {
        RealCoreTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        core = bindings::CoreAccess::getCppObject(*app);
        clock.advance(std::chrono::hours(1));
        link.emplace(clock, app.get());
        host = std::make_unique<HostFramebuffer>(kViewWidth, kViewHeight);
        ASSERT_TRUE(host->isComplete());
        ASSERT_GE(app->getProjectManager().createNewProject("Plan", "", false), 0);
        // A project opens in the 3D view: the plan, once its camera's second-long move is
        // over (the tools edit nothing while the view switches). The move is drawn a frame
        // every quarter of a second, as a slow machine draws it: each frame of the 3D view
        // costs the software rasteriser a tenth of a second, and what the tests look at is
        // the plan after it.
        app->activateEditionMode2D();
        for (int i = 0; i < 40 && app->getEditionModeState() != bindings::EditionModeState::ePlan; ++i)
            frame(std::chrono::milliseconds(250));
        ASSERT_EQ(app->getEditionModeState(), bindings::EditionModeState::ePlan);
        frame();
    }
    void TearDown() override {
        host.reset();
        link.reset();
        RealCoreTest::TearDown();
    }

    // A frame as the editor draws one, a sixtieth of a second after the last (or `step`);
    // each wrapper asked for afresh.
    void frame(std::chrono::microseconds step = std::chrono::microseconds(16'667)) {
        clock.advance(step);
        app->update(100.0f);
        host->clear(kClearGrey);
        app->getArchitectureScene().setRect(kView);
        app->getArchitectureScene().render(kView);
        app->getArchitectureScene().blit(kView);
        app->onFrameSwapped();
    }
    // One finger from `from` to `to` in `steps` moves, a frame after each event.
    void drag(int fromX, int fromY, int toX, int toY, int steps) {
        app->getGUILayer().dispatchTouchBegan(1, 1, fromX, fromY);
        frame();
        for (int i = 1; i <= steps; ++i) {
            app->getGUILayer().dispatchTouchMoved(1, 1, fromX + (toX - fromX) * i / steps,
                                                  fromY + (toY - fromY) * i / steps);
            frame();
        }
        frame();
        app->getGUILayer().dispatchTouchEnded(1, 1, toX, toY);
        frame();
        frame();
    }
    std::vector<std::uint32_t> row(int y, const std::vector<int>& xs) const {
        std::vector<std::uint32_t> pixels;
        for (int x : xs) pixels.push_back(host->viewPixel(x, y));
        return pixels;
    }
    // Whether a pixel near (x, y) vertically has the wall's plan fill.
    bool wallFillNear(int x, int y) const {
        const math::Vector4<float> fill = core->getSkinManager()->wallFillColor.get();
        for (int dy = -8; dy <= 8; ++dy)
            if (near(host->viewPixel(x, y + dy), static_cast<int>(std::lround(fill.x * 255.0f)),
                     static_cast<int>(std::lround(fill.y * 255.0f)),
                     static_cast<int>(std::lround(fill.z * 255.0f)), 6))
                return true;
        return false;
    }

    core::Application* core = nullptr;
    platform::ManualClock clock;
    std::optional<bindings::testing::ClockLink> link;
    std::unique_ptr<HostFramebuffer> host;
};

TEST_F(EditorFrame, AWallDrawnWithAFingerShowsAlongItsLineAndGoesWithUndo) {
    const std::vector<int> along = {520, 600, 680, 760};
    const std::vector<int> away = {100, 300, 1000, 1200};
    const std::vector<std::uint32_t> planOnLine = row(360, along);
    const std::vector<std::uint32_t> planAway = row(150, away);
    for (std::uint32_t pixel : planOnLine) EXPECT_NE(pixel, kClearGrey);

    app->switchCurrentTool(kWallTool);
    ASSERT_EQ(app->getCurrentTool(), kWallTool);
    drag(440, 360, 840, 360, 20);
    ASSERT_EQ(core->editorContext().storey()->walls().size(), 1u);
    // Drawn selected; the plan's own colour once the selection is cleared.
    app->clearSelection();
    frame();
    for (int x : along) EXPECT_TRUE(wallFillNear(x, 360)) << "x " << x;
    EXPECT_EQ(row(150, away), planAway);

    ASSERT_TRUE(app->isUndoable());
    app->undo();
    frame();
    EXPECT_TRUE(core->editorContext().storey()->walls().empty());
    EXPECT_EQ(row(360, along), planOnLine);
}

TEST_F(EditorFrame, ACatalogueObjectDroppedOnThePlanIsOneUndoStep) {
    app->switchCurrentTool(kSelectionTool);
    std::optional<bindings::ObjectInformation> sofa;
    for (const bindings::ObjectInformation& object :
         app->getDatabaseManager().getObjectsFromFurnishing("Canapes"))
        if (object.getId() == "canape_001") sofa = object;
    ASSERT_TRUE(sofa.has_value());
    const int history = core->undoStack().index();
    const std::size_t objects = core->editorContext().storey()->objects().size();

    bindings::GUILayer& layer = app->getGUILayer();
    layer.dispatchDragEntered("Object", *sofa, 600, 300);
    frame();
    for (int i = 1; i <= 5; ++i) {
        layer.dispatchDragMoved("Object", *sofa, 600 + 10 * i, 300 + 6 * i);
        frame();
    }
    layer.dispatchDragDroped("Object", *sofa, 650, 330);
    frame();
    EXPECT_FALSE(layer.isDragging());
    EXPECT_EQ(core->editorContext().storey()->objects().size(), objects + 1);
    EXPECT_EQ(core->undoStack().index(), history + 1);
    EXPECT_FALSE(app->hasCommandGroup());
    app->undo();
    frame();
    EXPECT_EQ(core->editorContext().storey()->objects().size(), objects);
    EXPECT_EQ(core->undoStack().index(), history);
}

TEST_F(EditorFrame, ThePreviewShowsTheModelAtItsCentreOnGrey) {
    constexpr int kSide = 240;
    HostFramebuffer view(kSide, kSide);
    ASSERT_TRUE(view.isComplete());
    bindings::ObjectPreviewScene preview(*app);
    preview.setModel("canape_001");
    const RectF rect{0.0, 0.0, kSide, kSide};
    app->update(100.0f);
    view.clear(kClearGrey);
    preview.render(rect);
    preview.blit(rect);
    app->onFrameSwapped();
    const std::uint32_t grey245 = 0xF5F5F5FF;
    for (const auto& [x, y] :
         {std::pair{2, 2}, std::pair{kSide - 3, 2}, std::pair{2, kSide - 3}, std::pair{kSide - 3, kSide - 3}})
        EXPECT_TRUE(near(view.viewPixel(x, y), 245, 245, 245, 1)) << x << "," << y;
    EXPECT_FALSE(near(view.viewPixel(kSide / 2, kSide / 2), 245, 245, 245, 3));
    EXPECT_NE(view.viewPixel(kSide / 2, kSide / 2), grey245);
    host->bind();
}

} // namespace
