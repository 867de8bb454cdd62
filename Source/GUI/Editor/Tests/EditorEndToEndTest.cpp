// The editor over the real core, as the user meets it, under a virtual X server: a new
// project opened from the template, shown as the projects menu shows the editor in a
// desktop window, switched to the plan, a 4 × 3 m room drawn with four mouse drags of the
// wall tool, seen in 3D, then taken back with undo.
#include <gtest/gtest.h>

#include <QColor>
#include <QImage>

#include "GUI/Bindings/Application.h"
#include "GUI/Bindings/Architecture.h"
#include "GUI/Editor/BuildViewController.h"
#include "GUI/Editor/Testing/RealCoreEditor.h"
#include "GUI/Toolkit/RenderView.h"

namespace {

using bindings::EditionModeState;

// The room's corners keep at least this far inside the view, so no drag leaves it.
constexpr double kInsideMargin = 80;

class EditorEndToEnd : public editor::testing::RealCoreEditorTest {
protected:
    QColor centrePixel() {
        const QImage frame = screen->glkView()->grabFrame();
        return frame.pixelColor(frame.width() / 2, frame.height() / 2);
    }
};

TEST_F(EditorEndToEnd, ARoomDrawnOnThePlanShowsIn3DAndGoesWithUndo) {
    ASSERT_NO_FATAL_FAILURE(openNewProject("E2E", kSmallRegularWindow));

    // A project opens in 3D.
    const int framesBefore = screen->glkView()->frameCount();
    run(1.0);
    EXPECT_GT(screen->glkView()->frameCount(), framesBefore + 10) << "frames run while the camera moves";
    ASSERT_EQ(app->getEditionModeState(), EditionModeState::e3D);
    ASSERT_TRUE(switchViewAndArrive(2));
    ASSERT_EQ(app->getEditionModeState(), EditionModeState::ePlan);

    const double unit = pointsPerMetre();
    const QPointF centre = QRectF(screen->glkView()->rect()).center();
    const QPointF half(2 * unit, 1.5 * unit);
    ASSERT_LE(half.x(), centre.x() - kInsideMargin) << "pixels per unit " << unit;
    ASSERT_LE(half.y(), centre.y() - kInsideMargin) << "pixels per unit " << unit;
    const QPointF corners[] = {centre + QPointF(-half.x(), -half.y()), centre + QPointF(half.x(), -half.y()),
                               centre + QPointF(half.x(), half.y()), centre + QPointF(-half.x(), half.y())};

    EXPECT_EQ(app->getIndoorAreaSize(), 0.0f);
    for (int side = 0; side < 3; ++side) {
        SCOPED_TRACE(side);
        ASSERT_NO_FATAL_FAILURE(drawWall(corners[side], corners[side + 1]));
        EXPECT_EQ(app->getCurrentTool(), kSelectionTool) << "back to selection after a wall";
    }
    EXPECT_EQ(app->getIndoorAreaSize(), 0.0f) << "three walls close nothing";
    const QColor planBefore = centrePixel();
    ASSERT_NO_FATAL_FAILURE(drawWall(corners[3], corners[0]));
    run(0.1);

    const double t = app->getArchitecture().getDefaultWallThickness();
    EXPECT_NEAR(app->getIndoorAreaSize(), (4 - t) * (3 - t), 0.2) << "wall thickness " << t;
    const QColor planAfter = centrePixel();
    EXPECT_NE(planAfter, planBefore) << "the room's floor shows at the centre";

    const QImage plan = screen->glkView()->grabFrame();
    ASSERT_TRUE(switchViewAndArrive(3));
    EXPECT_EQ(app->getEditionModeState(), EditionModeState::e3D);
    EXPECT_NE(screen->glkView()->grabFrame(), plan);

    app->undo();
    run(0.1);
    EXPECT_EQ(app->getIndoorAreaSize(), 0.0f) << "the room goes with the fourth wall";
    for (int i = 0; i < 3; ++i) {
        app->undo();
        run(0.1);
    }
    EXPECT_FALSE(app->isUndoable());
}

} // namespace
