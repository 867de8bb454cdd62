// Where the bridge's test kit says the scale grips are, over the real editor and core
// under a virtual X server: an object dropped on the plan and selected shows no grips
// until the menu's dimensions button is on; then each reported point is on its grip, and a
// press there dragged outwards resizes the object, whose grips follow. In the 3D view the top grip comes too,
// pulled upwards on screen.
#include <gtest/gtest.h>

#include <QTest>
#include <QWindow>
#include <algorithm>
#include <vector>

#include "GUI/Bindings/Application.h"
#include "GUI/Bindings/ContextualMenuInterface.h"
#include "GUI/Bindings/Testing/ScaleGripsOnScreen.h"
#include "GUI/Editor/BuildViewController.h"
#include "GUI/Editor/Testing/RealCoreEditor.h"
#include "GUI/EditorPanels/ContextualButton.h"
#include "GUI/EditorPanels/ContextualMenu.h"
#include "GUI/EditorPanels/ToolBar.h"
#include "GUI/EditorPanels/ToolBarButton.h"
#include "GUI/Toolkit/CollectionView.h"
#include "GUI/Toolkit/DeviceProfile.h"
#include "GUI/Toolkit/RenderView.h"

namespace editor_tutorial_real_core_grips_test {

using bindings::testing::ScaleGripOnScreen;
using toolkit::IndexPath;

// Where the object goes across the view, as a fraction of its width: left of the middle,
// clear of the selection's menu.
constexpr double kDropAcross = 0.39;

class ScaleGripsOnScreenRealCore : public editor::testing::RealCoreEditorTest {
protected:
    // Where the object was dropped and clicked: 40 points above the open browser.
    QPointF dropPoint;

    std::vector<ScaleGripOnScreen> grips() {
        return bindings::testing::scaleGripsOnScreen(*app, toolkit::DeviceProfile::current().scale());
    }
    static std::vector<int> slotNumbers(const std::vector<ScaleGripOnScreen>& found) {
        std::vector<int> numbers;
        for (const ScaleGripOnScreen& grip : found) numbers.push_back(grip.slot);
        return numbers;
    }
    static const ScaleGripOnScreen* gripIn(const std::vector<ScaleGripOnScreen>& found, int number) {
        const auto it = std::find_if(found.begin(), found.end(),
                                     [number](const ScaleGripOnScreen& grip) { return grip.slot == number; });
        return it == found.end() ? nullptr : &*it;
    }
    // A press on the render view at `from`, 20 moves to `to`, the release there.
    void pressDragRelease(QPointF from, QPointF to) {
        mouse(QEvent::MouseButtonPress, from, Qt::LeftButton);
        step();
        for (int i = 1; i <= kMovesPerDrag; ++i) {
            mouse(QEvent::MouseMove, from + (to - from) * i / kMovesPerDrag, Qt::LeftButton);
            step();
        }
        mouse(QEvent::MouseButtonRelease, to, Qt::NoButton);
        run(0.3);
    }
    // The first object of the first category dragged from the browser onto the plan, then
    // clicked: selected.
    void dropAndSelectAnObject() {
        tap(ui().toolBar->objectsButton());
        ASSERT_NO_FATAL_FAILURE(openFirstCategory());
        QWidget* cell = ui().browserCollectionView->visibleCell(IndexPath{0, 0});
        ASSERT_NE(cell, nullptr);
        const QPointF start(screen->mapFromGlobal(cell->mapToGlobal(cell->rect().center())));
        const QWidget* container = ui().browserContainerView;
        const double browserTop = screen->mapFromGlobal(container->mapToGlobal(QPoint(0, 0))).y();
        dropPoint = QPointF(kDropAcross * screen->glkView()->width(), browserTop - 40);
        dragThroughWindow(start, start + QPointF(-30, 0), dropPoint);
        ASSERT_TRUE(app->isUndoable()) << "the object was dropped";
        if (screen->isBrowserOpen()) screen->handleTapHide();
        run(0.6);
        mouse(QEvent::MouseButtonPress, dropPoint, Qt::LeftButton);
        mouse(QEvent::MouseButtonRelease, dropPoint, Qt::NoButton);
        run(0.6);
        ASSERT_EQ(app->getContextualMenuInterface().hasSelection(), 1);
    }
};

TEST_F(ScaleGripsOnScreenRealCore, TheReportedGripsAreWhereAPressTakesThemAndADragOutwardsResizes) {
    ASSERT_NO_FATAL_FAILURE(openNewProject("Grips", kSmallRegularWindow));
    ASSERT_TRUE(switchViewAndArrive(2));
    ASSERT_NO_FATAL_FAILURE(dropAndSelectAnObject());
    bindings::ContextualMenuInterface& menu = app->getContextualMenuInterface();

    // Selected, the dimensions off: no grip shows.
    EXPECT_TRUE(grips().empty());

    // On: the four sides and the four corners around the object in the plan, each on the
    // side it stands for.
    tap(ui().contextualMenu->dimensionsButton());
    ASSERT_TRUE(menu.isScaling());
    const std::vector<ScaleGripOnScreen> plan = grips();
    EXPECT_EQ(slotNumbers(plan), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7}));
    const ScaleGripOnScreen* left = gripIn(plan, 0);
    const ScaleGripOnScreen* right = gripIn(plan, 1);
    ASSERT_NE(left, nullptr);
    ASSERT_NE(right, nullptr);
    EXPECT_LT(left->at.x, dropPoint.x());
    EXPECT_GT(right->at.x, dropPoint.x());
    EXPECT_LT(left->outwards.x, -0.9) << "the left grip pulls to the left";
    EXPECT_GT(right->outwards.x, 0.9) << "the right grip pulls to the right";
    const QRectF view(screen->glkView()->rect());
    for (const ScaleGripOnScreen& grip : plan)
        EXPECT_TRUE(view.contains(QPointF(grip.at.x, grip.at.y))) << grip.slot;

    // The right grip pressed where reported and dragged outwards: the object grows to the
    // right, its left side stays, and the grips stand around it again.
    const QPointF from(right->at.x, right->at.y);
    const double leftBefore = left->at.x;
    const double rightBefore = right->at.x;
    pressDragRelease(from, from + QPointF(right->outwards.x, right->outwards.y) * 40);
    EXPECT_EQ(menu.hasSelection(), 1) << "the press took the grip, not the floor";
    const std::vector<ScaleGripOnScreen> resized = grips();
    ASSERT_NE(gripIn(resized, 0), nullptr);
    ASSERT_NE(gripIn(resized, 1), nullptr);
    EXPECT_GT(gripIn(resized, 1)->at.x, rightBefore + 20) << "the drag resized the object";
    EXPECT_NEAR(gripIn(resized, 0)->at.x, leftBefore, 3);

    // In 3D the top grip shows as well, pulling upwards.
    ASSERT_TRUE(switchViewAndArrive(3));
    const std::vector<ScaleGripOnScreen> inSpace = grips();
    const ScaleGripOnScreen* top = gripIn(inSpace, 8);
    ASSERT_NE(top, nullptr) << ::testing::PrintToString(slotNumbers(inSpace));
    EXPECT_LT(top->outwards.y, -0.5);
}

} // namespace editor_tutorial_real_core_grips_test
