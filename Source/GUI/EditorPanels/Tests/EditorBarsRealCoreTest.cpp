// The view bar and the edit bar over the real core: a project of two storeys made and
// saved by the core, then opened again by the project manager; the bars' clicks move
// between its storeys, take back a wall traced with the wall tool, and start the switch
// from the plan to the 3D view.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <optional>
#include <vector>

#include <QPoint>

#include "GUI/AppShell/AppGlobals.h"
#include "GUI/Bindings/ArchitectureScene.h"
#include "GUI/Bindings/GUILayer.h"
#include "GUI/Bindings/Project.h"
#include "GUI/Bindings/ProjectManager.h"
#include "GUI/Bindings/Testing/ClockLink.h"
#include "GUI/Bindings/Testing/HostFramebuffer.h"
#include "GUI/Bindings/Testing/RealCore.h"
#include "GUI/EditorPanels/BarButton.h"
#include "GUI/EditorPanels/EditBar.h"
#include "GUI/EditorPanels/ToolButton.h"
#include "GUI/EditorPanels/ViewBar.h"
#include "GUI/Toolkit/Testing/Events.h"
#include "GUI/Toolkit/Testing/UiEnvironment.h"

namespace editorpanels {
namespace {

using bindings::EditionModeState;
using toolkit::testing::tap;

constexpr int kViewWidth = 640;
constexpr int kViewHeight = 360;
const bindings::RectF kView{0.0, 0.0, kViewWidth, kViewHeight};
constexpr int kRoomTool = 3;
constexpr int kWallTool = 4;
constexpr const char* kProjectName = "Two storeys";

class EditorBarsRealCore : public bindings::testing::RealCoreTest {
protected:
    void SetUp() override {
        RealCoreTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        ui = std::make_unique<toolkit::testing::UiEnvironment>();
        // The engine's timers start well after their zero.
        ui->clock().advance(std::chrono::hours(1));
        link.emplace(ui->clock(), app.get());
        framebuffer = std::make_unique<bindings::testing::HostFramebuffer>(kViewWidth, kViewHeight);
        ASSERT_TRUE(framebuffer->isComplete());
        // The core goes to the app shell's globals, where the bars find it.
        core = app.get();
        shell::AppGlobals& globals = shell::AppGlobals::shared();
        globals.reset();
        shell::CoreObjects objects;
        objects.platformSpecifications = std::move(facade);
        objects.app = std::move(app);
        globals.adoptCore(std::move(objects));
        host = std::make_unique<QWidget>();
        host->resize(300, 200);
        host->show();
    }
    void TearDown() override {
        host.reset();
        framebuffer.reset();
        link.reset();
        shell::AppGlobals::shared().reset();
        ui.reset();
        RealCoreTest::TearDown();
    }

    // A frame as the editor draws one, a sixtieth of a second after the last.
    void frame() {
        ui->clock().advance(std::chrono::microseconds(16'667));
        core->update(100.0f);
        framebuffer->clear(0xD9D9D9FF);
        core->getArchitectureScene().setRect(kView);
        core->getArchitectureScene().render(kView);
        core->getArchitectureScene().blit(kView);
        core->onFrameSwapped();
    }
    // Frames until the core is in `state`, a few seconds at most.
    void framesUntil(EditionModeState state) {
        for (int i = 0; i < 240 && core->getEditionModeState() != state; ++i) frame();
        frame();
    }
    // One finger from `from` to `to` (view pixels) with `tool`: the wall tool traces a wall
    // between them, the room tool a room with them as opposite corners.
    void trace(int tool, QPoint from, QPoint to) {
        core->switchCurrentTool(tool);
        ASSERT_EQ(core->getCurrentTool(), tool);
        bindings::GUILayer& layer = core->getGUILayer();
        layer.dispatchTouchBegan(1, 1, from.x(), from.y());
        frame();
        for (int i = 1; i <= 12; ++i) {
            const QPoint at = from + (to - from) * i / 12;
            layer.dispatchTouchMoved(1, 1, at.x(), at.y());
            frame();
        }
        layer.dispatchTouchEnded(1, 1, to.x(), to.y());
        frame();
        frame();
    }
    // The corners of a 4 × 3 m room around the middle of the plan.
    std::vector<QPoint> roomCorners() {
        const double unit = core->getPixelsPerUnit();
        const QPoint centre(kViewWidth / 2, kViewHeight / 2);
        const QPoint half(static_cast<int>(2 * unit), static_cast<int>(1.5 * unit));
        return {centre + QPoint(-half.x(), -half.y()), centre + QPoint(half.x(), -half.y()),
                centre + QPoint(half.x(), half.y()), centre + QPoint(-half.x(), half.y())};
    }
    // The project of two storeys: a room, whose ceiling is the floor of the storey above;
    // saved, closed and opened again as the projects menu opens a package.
    void openTwoStoreyProject() {
        bindings::ProjectManager& projects = core->getProjectManager();
        ASSERT_GE(projects.createNewProject(kProjectName, "", false), 0);
        core->activateEditionMode2D();
        framesUntil(EditionModeState::ePlan);
        ASSERT_EQ(core->getEditionModeState(), EditionModeState::ePlan);
        const std::vector<QPoint> corners = roomCorners();
        ASSERT_NO_FATAL_FAILURE(trace(kRoomTool, corners[0], corners[2]));
        ASSERT_GT(core->getIndoorAreaSize(), 0.0f) << "a room was traced";
        ASSERT_EQ(core->storeyCount(), 2);
        ASSERT_TRUE(projects.saveCurrentProject());
        projects.closeCurrentProject();

        std::optional<bindings::Project> project;
        for (const bindings::Project& listed : projects.getProjects("", ""))
            if (listed.getName() == kProjectName) project = listed;
        ASSERT_TRUE(project.has_value());
        ASSERT_TRUE(projects.setCurrentProject(*project));
        frame();
        ASSERT_EQ(core->storeyCount(), 2);
        ASSERT_EQ(core->currentStoreyIndex(), 0);
        ASSERT_FALSE(core->isUndoable()) << "an opened project starts without history";
    }
    // A bar at `frame` in the window.
    template <typename T> T* bar(QRect frame) {
        auto* made = new T(host.get());
        made->setGeometry(frame);
        made->show();
        ui->settle();
        return made;
    }

    bindings::Application* core = nullptr;
    std::unique_ptr<toolkit::testing::UiEnvironment> ui;
    std::optional<bindings::testing::ClockLink> link;
    std::unique_ptr<bindings::testing::HostFramebuffer> framebuffer;
    std::unique_ptr<QWidget> host;
};

// One run over one project, as the opening of a project costs seconds.
TEST_F(EditorBarsRealCore, StoreysUndoAndTheViewSwitchGoThroughTheBars) {
    ASSERT_NO_FATAL_FAILURE(openTwoStoreyProject());

    // The project opens moving to the plan it was saved in; the bars are built there.
    framesUntil(EditionModeState::ePlan);
    ASSERT_EQ(core->getEditionModeState(), EditionModeState::ePlan);
    ViewBar* view = bar<ViewBar>(QRect(10, 10, 44, 133));
    ASSERT_TRUE(view->upButton()->isEnabled());
    ASSERT_FALSE(view->downButton()->isEnabled());
    tap(view->upButton());
    EXPECT_EQ(core->currentStoreyIndex(), 1);
    // As the editor does when the core reports the storey change.
    view->updateStoreyButtons();
    EXPECT_FALSE(view->upButton()->isEnabled());
    ASSERT_TRUE(view->downButton()->isEnabled());
    tap(view->downButton());
    frame();
    EXPECT_EQ(core->currentStoreyIndex(), 0);

    const std::vector<QPoint> corners = roomCorners();
    ASSERT_NO_FATAL_FAILURE(trace(kWallTool, corners[0], corners[2]));
    ASSERT_TRUE(core->isUndoable());
    EditBar* edit = bar<EditBar>(QRect(100, 10, 89, 44));
    ASSERT_TRUE(edit->undoButton()->isEnabled()) << "set from the core's history as the bar is built";
    ASSERT_FALSE(edit->redoButton()->isEnabled());
    tap(edit->undoButton());
    frame();
    EXPECT_FALSE(core->isUndoable());
    EXPECT_TRUE(core->isRedoable());

    // On the plan, the plan button starts the switch to 3D.
    ASSERT_EQ(core->getEditionModeState(), EditionModeState::ePlan);
    tap(view->planButton());
    EXPECT_EQ(core->getEditionModeState(), EditionModeState::eSwitchingTo3D);
}

} // namespace
} // namespace editorpanels
