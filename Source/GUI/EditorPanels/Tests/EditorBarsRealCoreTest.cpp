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

#include "GUI/Bindings/ArchitectureScene.h"
#include "GUI/Bindings/GUILayer.h"
#include "GUI/Bindings/Project.h"
#include "GUI/Bindings/ProjectManager.h"
#include "GUI/EditorPanels/BarButton.h"
#include "GUI/EditorPanels/EditBar.h"
#include "GUI/EditorPanels/Tests/PanelsRealCoreFixture.h"
#include "GUI/EditorPanels/ToolButton.h"
#include "GUI/EditorPanels/ViewBar.h"
#include "GUI/Toolkit/Testing/Events.h"

namespace editorpanels {
namespace {

using bindings::EditionModeState;
using toolkit::testing::tap;

constexpr int kRoomTool = 3;
constexpr int kWallTool = 4;
constexpr const char* kProjectName = "Two storeys";

class EditorBarsRealCore : public testing::PanelsRealCoreTest {
protected:
    EditorBarsRealCore() : PanelsRealCoreTest(QSize(300, 200)) {}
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
        const QPoint centre(kPlanWidth / 2, kPlanHeight / 2);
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
