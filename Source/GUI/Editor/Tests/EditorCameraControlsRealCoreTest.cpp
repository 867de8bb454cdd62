// The editing run through the editor's own bars over the real core, under a virtual X
// server: the view bar's plan button to the plan and back, the tool bar's wall button
// before each wall, the room, then the desktop's undo and redo keys.
#include <gtest/gtest.h>

#include <QImage>
#include <QTest>
#include <cmath>

#include "GUI/Bindings/Application.h"
#include "GUI/Bindings/Architecture.h"
#include "GUI/Editor/BuildViewController.h"
#include "GUI/Editor/EditorShortcuts.h"
#include "GUI/Editor/Testing/RealCoreEditor.h"
#include "GUI/EditorPanels/EditBar.h"
#include "GUI/EditorPanels/ToolBar.h"
#include "GUI/EditorPanels/ToolBarButton.h"
#include "GUI/EditorPanels/ViewBar.h"
#include "GUI/Toolkit/RenderView.h"
#include "GUI/Toolkit/Testing/Events.h"

namespace editor_camera_controls_real_core_test {

using bindings::EditionModeState;

// The room's corners keep at least this far inside the view.
constexpr double kInsideMargin = 80;

class EditorCameraControlsRealCore : public editor::testing::RealCoreEditorTest {
protected:
    void click(QWidget* widget) {
        toolkit::testing::tap(widget);
        step();
    }
    void press(Qt::Key key, Qt::KeyboardModifiers modifiers) {
        toolkit::testing::key(screen, key, modifiers);
        run(0.1);
    }

    // The switch the view bar's plan button starts: in its first frames every button is
    // off, and once the core has arrived they are on again.
    void switchWithThePlanButton(EditionModeState passing, EditionModeState arrived) {
        click(ui().viewBar->planButton());
        for (int i = 0; i < 3 && app->getEditionModeState() != passing; ++i) step();
        ASSERT_EQ(app->getEditionModeState(), passing);
        EXPECT_FALSE(ui().toolBar->wallButton()->isEnabled());
        EXPECT_FALSE(ui().viewBar->planButton()->isEnabled());
        runUntil([&] { return app->getEditionModeState() == arrived; }, 3.0, "the core's arrival");
        ASSERT_TRUE(runUntilStill());
        ASSERT_EQ(app->getEditionModeState(), arrived);
        EXPECT_TRUE(ui().toolBar->wallButton()->isEnabled());
        EXPECT_TRUE(ui().viewBar->planButton()->isEnabled());
    }

    // The tool bar's wall button, then a drag on the render view as drawWall makes it.
    void drawWallThroughTheBar(QPointF from, QPointF to) {
        click(ui().toolBar->wallButton());
        ASSERT_EQ(app->getCurrentTool(), kWallTool);
        dragWall(from, to);
    }
};

TEST_F(EditorCameraControlsRealCore,
       ARoomDrawnThroughTheBarsGoesWithCtrlZAndItsFirstWallComesBackWithCtrlShiftZ) {
    ASSERT_NO_FATAL_FAILURE(openNewProject("Bars", kSmallRegularWindow));
    ASSERT_TRUE(runUntilStill());
    ASSERT_EQ(app->getEditionModeState(), EditionModeState::e3D);
    ASSERT_TRUE(screen->shortcuts()->isScreenOnTop());
    ASSERT_NO_FATAL_FAILURE(
        switchWithThePlanButton(EditionModeState::eSwitchingToPlan, EditionModeState::ePlan));
    const QImage empty = screen->glkView()->grabFrame();

    const double unit = pointsPerMetre();
    const QPointF centre = QRectF(screen->glkView()->rect()).center();
    const QPointF half(2 * unit, 1.5 * unit);
    ASSERT_LE(half.x(), centre.x() - kInsideMargin) << "pixels per unit " << unit;
    ASSERT_LE(half.y(), centre.y() - kInsideMargin) << "pixels per unit " << unit;
    const QPointF corners[] = {centre + QPointF(-half.x(), -half.y()), centre + QPointF(half.x(), -half.y()),
                               centre + QPointF(half.x(), half.y()), centre + QPointF(-half.x(), half.y())};
    for (int side = 0; side < 4; ++side) {
        SCOPED_TRACE(side);
        ASSERT_NO_FATAL_FAILURE(drawWallThroughTheBar(corners[side], corners[(side + 1) % 4]));
    }
    run(0.1);
    const double t = app->getArchitecture().getDefaultWallThickness();
    EXPECT_NEAR(app->getIndoorAreaSize(), (4 - t) * (3 - t), 0.2) << "the room";

    ASSERT_NO_FATAL_FAILURE(switchWithThePlanButton(EditionModeState::eSwitchingTo3D, EditionModeState::e3D));

    // The keys go to the window the user works in.
    screen->window()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(screen->window()));
    toolkit::Button* undo = ui().editBar->undoButton();
    ASSERT_TRUE(undo->isEnabled());
    press(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(app->getIndoorAreaSize(), 0.0f) << "the room goes with the fourth wall";
    for (int i = 0; i < 3; ++i) press(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_FALSE(app->isUndoable());
    EXPECT_FALSE(undo->isEnabled());
    // A further Ctrl+Z has nothing to click.
    press(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_TRUE(app->isRedoable());

    press(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_TRUE(app->isUndoable()) << "the first wall is back";
    EXPECT_TRUE(undo->isEnabled());
    EXPECT_EQ(app->getIndoorAreaSize(), 0.0f) << "one wall closes nothing";
    ASSERT_NO_FATAL_FAILURE(
        switchWithThePlanButton(EditionModeState::eSwitchingToPlan, EditionModeState::ePlan));
    EXPECT_NE(screen->glkView()->grabFrame(), empty) << "the wall shows on the plan";
}

} // namespace editor_camera_controls_real_core_test
