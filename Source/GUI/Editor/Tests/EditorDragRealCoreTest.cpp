// Catalogue drag and drop over the real core and the shipped catalogue, under a virtual X
// server, with real mouse drags of the grid's cells: an object dropped on the plan is one
// undo step, one dragged back over the browser leaves the history as it was, and a
// material dropped over a room in the 3D view is one undo step too.
#include <gtest/gtest.h>

#include <QImage>
#include <QTest>
#include <QWindow>
#include <algorithm>

#include "GUI/Bindings/Application.h"
#include "GUI/Editor/BuildViewController.h"
#include "GUI/Editor/Testing/RealCoreEditor.h"
#include "GUI/EditorPanels/ToolBar.h"
#include "GUI/EditorPanels/ToolBarButton.h"
#include "GUI/Toolkit/CollectionView.h"
#include "GUI/Toolkit/RenderView.h"
#include "GUI/Toolkit/StyledView.h"
#include "GUI/Toolkit/Testing/Events.h"

namespace editor_drag_real_core_test {

using bindings::EditionModeState;
using toolkit::IndexPath;

class EditorDragRealCore : public editor::testing::RealCoreEditorTest {
protected:
    // A real drag of the grid's first cell: across first (so that its pan begins), then to
    // `to` (in the screen's points), 16 ms a move, and the release there.
    void dragFirstCellTo(QPointF to) {
        QWidget* cell = ui().browserCollectionView->visibleCell(IndexPath{0, 0});
        ASSERT_NE(cell, nullptr);
        const QPointF start = QPointF(screen->mapFromGlobal(cell->mapToGlobal(cell->rect().center())));
        dragThroughWindow(start, start + QPointF(30, 0), to);
    }
    // The frame's pixels around `inView` (a square of 60 points).
    QImage regionAt(QPointF inView) {
        screen->glkViewNeedsDisplay();
        run(0.1);
        const QImage frame = screen->glkView()->grabFrame();
        return frame.copy(static_cast<int>(inView.x()) - 30, static_cast<int>(inView.y()) - 30, 60, 60);
    }
    QPointF browserPoint() const {
        const QWidget* container = ui().browserContainerView;
        return QPointF(screen->mapFromGlobal(container->mapToGlobal(QPoint(container->width() / 2, 30))));
    }
    // The view's centre, or the nearest point above the open browser on its vertical.
    QPointF aboveTheBrowser() const {
        const QWidget* container = ui().browserContainerView;
        const double browserTop = screen->mapFromGlobal(container->mapToGlobal(QPoint(0, 0))).y();
        return QPointF(screen->glkView()->width() / 2.0,
                       std::min(screen->glkView()->height() / 2.0, browserTop - 40));
    }
};

TEST_F(EditorDragRealCore, AnObjectDroppedOnThePlanIsOneUndoStepAndOneBroughtBackLeavesNoTrace) {
    ASSERT_NO_FATAL_FAILURE(openNewProject("Drag", kSmallRegularWindow));
    ASSERT_TRUE(switchViewAndArrive(2));
    ASSERT_EQ(app->getEditionModeState(), EditionModeState::ePlan);
    ASSERT_FALSE(app->isUndoable());

    tap(ui().toolBar->objectsButton());
    ASSERT_NO_FATAL_FAILURE(openFirstCategory());
    const QPointF target = aboveTheBrowser();
    const QImage before = regionAt(target);

    // Out over the browser and back, released there: nothing happened.
    ASSERT_NO_FATAL_FAILURE(dragFirstCellTo(browserPoint()));
    EXPECT_FALSE(app->isUndoable());
    EXPECT_EQ(regionAt(target), before);

    ASSERT_NO_FATAL_FAILURE(dragFirstCellTo(target));
    EXPECT_TRUE(app->isUndoable());
    EXPECT_NE(regionAt(target), before) << "the object shows where it was dropped";

    app->undo();
    run(0.3);
    EXPECT_FALSE(app->isUndoable());
    EXPECT_EQ(regionAt(target), before) << "one undo takes it away";
}

TEST_F(EditorDragRealCore, AMaterialDroppedOverTheRoomIn3DIsOneUndoStep) {
    ASSERT_NO_FATAL_FAILURE(openNewProject("Paint", kSmallRegularWindow));
    ASSERT_TRUE(switchViewAndArrive(2));
    const double unit = pointsPerMetre();
    const QPointF centre = QRectF(screen->glkView()->rect()).center();
    const QPointF half(2 * unit, 1.5 * unit);
    const QPointF corners[] = {centre + QPointF(-half.x(), -half.y()), centre + QPointF(half.x(), -half.y()),
                               centre + QPointF(half.x(), half.y()), centre + QPointF(-half.x(), half.y())};
    for (int side = 0; side < 4; ++side)
        ASSERT_NO_FATAL_FAILURE(drawWall(corners[side], corners[(side + 1) % 4]));
    run(0.2);
    ASSERT_GT(app->getIndoorAreaSize(), 0.0f);
    const float area = app->getIndoorAreaSize();
    ASSERT_TRUE(switchViewAndArrive(3));
    ASSERT_EQ(app->getEditionModeState(), EditionModeState::e3D);

    // Four walls: four steps; a fifth comes with the material.
    int steps = 0;
    tap(ui().toolBar->texturesButton());
    ASSERT_NO_FATAL_FAILURE(openFirstCategory());
    const QPointF middle = aboveTheBrowser();
    const QImage before = regionAt(middle);
    ASSERT_NO_FATAL_FAILURE(dragFirstCellTo(middle));
    EXPECT_NE(regionAt(middle), before) << "the material shows on the room";
    while (app->isUndoable() && steps < 10) {
        app->undo();
        run(0.2);
        ++steps;
        if (steps == 1) {
            EXPECT_EQ(regionAt(middle), before) << "one undo takes the material back";
            EXPECT_FLOAT_EQ(app->getIndoorAreaSize(), area) << "and leaves the room";
        }
    }
    EXPECT_EQ(steps, 5);
}

} // namespace editor_drag_real_core_test
