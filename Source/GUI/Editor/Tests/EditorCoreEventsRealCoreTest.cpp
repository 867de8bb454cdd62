// The editor following the real core, under a virtual X server: a wall drawn in an
// ordinary project locks every editor button from the drag's start to its end, and a
// wall selected shows each button of the selection's menu exactly while the core offers
// its action.
#include <gtest/gtest.h>

#include <QPointF>
#include <QRectF>
#include <QSize>
#include <vector>

#include "GUI/Bindings/Application.h"
#include "GUI/Bindings/ContextualMenuInterface.h"
#include "GUI/Editor/BuildViewController.h"
#include "GUI/Editor/Testing/RealCoreEditor.h"
#include "GUI/EditorPanels/CameraView.h"
#include "GUI/EditorPanels/ContextualButton.h"
#include "GUI/EditorPanels/ContextualMenu.h"
#include "GUI/EditorPanels/EditBar.h"
#include "GUI/EditorPanels/ToolBar.h"
#include "GUI/EditorPanels/ToolBarButton.h"
#include "GUI/EditorPanels/ToolEditBar.h"
#include "GUI/EditorPanels/ViewBar.h"
#include "GUI/Toolkit/Button.h"
#include "GUI/Toolkit/RenderView.h"

namespace editor_core_events_real_core_test {

using bindings::EditionModeState;
using editor::BuildViewController;

// Both tests start from openProjectInPlan and read the widgets through the screen's outlets, while
// `app` gives the core's own answer to hold them against.
class EditorCoreEventsRealCore : public editor::testing::RealCoreEditorTest {
protected:
    // Every button the editor locks while an edit runs, and whether each takes input.
    std::vector<bool> enabledStates() const {
        const editor::BuildViewOutlets& o = screen->outlets();
        std::vector<QWidget*> all;
        // The bars are read in a fixed order, so the index at which two snapshots differ tells
        // which button is wrong.
        for (auto* b : o.toolEditBar->buttons()) all.push_back(b);
        for (auto* b : o.viewBar->buttons()) all.push_back(b);
        for (auto* b : o.cameraView->buttons()) all.push_back(b);
        for (auto* b : o.editBar->buttons()) all.push_back(b);
        for (auto* b : o.toolBar->allButtons()) all.push_back(b);
        std::vector<bool> states;
        // QWidget::isEnabled is also false when a parent is disabled, so a bar locked as a whole
        // and a bar locked button by button read the same here.
        for (QWidget* button : all) states.push_back(button->isEnabled());
        return states;
    }

    // The middle of the render view, where the walls are drawn.
    QPointF viewCentre() const { return QRectF(screen->glkView()->rect()).center(); }

    // A new project, shown in the plan.
    void openProjectInPlan() {
        // A failed ASSERT returns only from the function it stands in, so the helper's failure has
        // to be passed on by this macro. Callers wrap openProjectInPlan in it for the same reason.
        ASSERT_NO_FATAL_FAILURE(openNewProject("Events", kSmallRegularWindow));
        ASSERT_TRUE(switchViewAndArrive(2));
        ASSERT_EQ(app->getEditionModeState(), EditionModeState::ePlan);
    }
};

TEST_F(EditorCoreEventsRealCore, DrawingAWallLocksEveryButtonFromTheDragsStartToItsEnd) {
    ASSERT_NO_FATAL_FAILURE(openProjectInPlan());
    // The count comes from the bars themselves, so a button added to one of them is covered
    // without a change here.
    const size_t count = enabledStates().size();
    const std::vector<bool> allOn(count, true);
    const std::vector<bool> allOff(count, false);
    // With every button on before the drag, one found off during it must have been turned off
    // since.
    ASSERT_EQ(enabledStates(), allOn);

    // Lengths in metres are turned into view points here: two metres to each side of the centre
    // make a wall of 4 m.
    const double unit = pointsPerMetre();
    const QPointF from = viewCentre() - QPointF(2 * unit, 0);
    const QPointF to = viewCentre() + QPointF(2 * unit, 0);
    app->switchCurrentTool(kWallTool);
    // The press lands kLeadIn points left of the wall's start and the first move brings the mouse
    // to `from`, so the moves counted below begin where the wall does.
    mouse(QEvent::MouseButtonPress, from - QPointF(kLeadIn, 0), Qt::LeftButton);
    step();
    mouse(QEvent::MouseMove, from, Qt::LeftButton);
    step();
    // The core opens its command group as the wall begins: from then on nothing is free.
    int grouped = 0;
    // Counting from 1 skips `from`, which the mouse has already reached, and the last move, where
    // i equals kMovesPerDrag, lands exactly on `to`.
    for (int i = 1; i <= kMovesPerDrag; ++i) {
        SCOPED_TRACE(i);
        mouse(QEvent::MouseMove, from + (to - from) * i / kMovesPerDrag, Qt::LeftButton);
        step();
        // A move made before the group opens is passed over, not failed. The count kept here is
        // what stops the loop from succeeding without having compared anything.
        if (!app->hasCommandGroup()) continue;
        ++grouped;
        EXPECT_EQ(enabledStates(), allOff);
    }
    // At most one of the moves may go by without an open group.
    EXPECT_GE(grouped, kMovesPerDrag - 1) << "the wall began with the drag";
    mouse(QEvent::MouseButtonRelease, to, Qt::NoButton);
    step();
    step();
    EXPECT_FALSE(app->hasCommandGroup());
    // Free again, but for what the storeys and the history say.
    const editor::BuildViewOutlets& o = screen->outlets();
    // With a single storey the index is 0, so both 0 < 0 and 0 > 0 are false and both buttons have
    // to be off.
    EXPECT_EQ(o.viewBar->upButton()->isEnabled(), app->currentStoreyIndex() < app->storeyCount() - 1);
    EXPECT_EQ(o.viewBar->downButton()->isEnabled(), app->currentStoreyIndex() > 0);
    EXPECT_TRUE(o.editBar->undoButton()->isEnabled()) << "the wall can be undone";
    EXPECT_EQ(o.editBar->redoButton()->isEnabled(), app->isRedoable());
    // These three may rightly be off, and their states were checked just above. Turning them on by
    // hand lets one comparison cover all the other buttons. Undo is not forced, because the wall
    // must have enabled it.
    o.viewBar->upButton()->setEnabled(true);
    o.viewBar->downButton()->setEnabled(true);
    o.editBar->redoButton()->setEnabled(true);
    EXPECT_EQ(enabledStates(), allOn);
}

TEST_F(EditorCoreEventsRealCore, ASelectedWallShowsTheButtonsOfTheActionsTheCoreOffers) {
    ASSERT_NO_FATAL_FAILURE(openProjectInPlan());
    const double unit = pointsPerMetre();
    const QPointF from = viewCentre() - QPointF(2 * unit, 0);
    const QPointF to = viewCentre() + QPointF(2 * unit, 0);
    // The wall is centred on the view, so the midpoint clicked below lies on it.
    ASSERT_NO_FATAL_FAILURE(drawWall(from, to));
    run(0.2);

    // A click on the wall's middle selects it.
    const QPointF middle = (from + to) / 2;
    mouse(QEvent::MouseButtonPress, middle, Qt::LeftButton);
    step();
    mouse(QEvent::MouseButtonRelease, middle, Qt::NoButton);
    run(0.3);
    bindings::ContextualMenuInterface& menu = app->getContextualMenuInterface();
    // Without a selection the comparisons below would say nothing about a wall, so the test stops
    // here.
    ASSERT_NE(menu.hasSelection(), 0);

    using CM = editorpanels::ContextualMenu;
    using I = bindings::ContextualMenuInterface;
    // Each row ties a button's getter to the core's question through member pointers, so one loop
    // body serves them all. The getters are const and the flags are not, which is why `menu` is a
    // non-const reference.
    struct Pair {
        const char* name;
        editorpanels::ContextualButton* (CM::*button)() const;
        bool (I::*flag)();
    };
    const editorpanels::ContextualMenu& buttons = *screen->outlets().contextualMenu;
    int offered = 0;
    // The names on the two sides don't always match: "angle" follows isAddControlPointAvailable
    // and "dimensions" follows isScalingAvailable. A new menu action needs a row here to be
    // checked.
    for (const Pair p : {Pair{"resetDimensions", &CM::resetDimensionsButton, &I::isResetDimensionsAvailable},
                         Pair{"resetColor", &CM::resetColorButton, &I::isResetMaterialsAvailable},
                         Pair{"dimensions", &CM::dimensionsButton, &I::isScalingAvailable},
                         Pair{"wallDimension", &CM::wallDimensionButton, &I::isWallDimensionAvailable},
                         Pair{"mirror", &CM::mirrorButton, &I::isMirroringAvailable},
                         Pair{"show", &CM::showButton, &I::isVisibleAvailable},
                         Pair{"thickness", &CM::thicknessButton, &I::isChangingWallThicknessAvailable},
                         Pair{"height", &CM::heightButton, &I::isChangingWallHeightAvailable},
                         Pair{"altitude", &CM::altitudeButton, &I::isChangingObjectAltitudeAvailable},
                         Pair{"rename", &CM::renameButton, &I::isRenameAvailable},
                         Pair{"ceiling", &CM::ceilingButton, &I::isCeilingVisibleAvailable},
                         Pair{"angle", &CM::angleButton, &I::isAddControlPointAvailable},
                         Pair{"opacity", &CM::opacityButton, &I::isChangingOpacityAvailable},
                         Pair{"copy", &CM::copyButton, &I::isCopyObjectAvailable}}) {
        SCOPED_TRACE(p.name);
        const bool available = (menu.*p.flag)();
        offered += available ? 1 : 0;
        // isHidden tells whether the button itself was hidden, whereas isVisible would also be
        // false for a shown button inside a hidden parent.
        EXPECT_EQ(!(buttons.*p.button)()->isHidden(), available);
    }
    // If the core offered nothing and every button were hidden, all the pairs would agree, so at
    // least one action is required.
    EXPECT_GT(offered, 0) << "a wall offers some action";
}

} // namespace editor_core_events_real_core_test
