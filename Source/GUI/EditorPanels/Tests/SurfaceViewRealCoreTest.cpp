// The indoor-area panel over the real core: with a room traced by the core's room tool,
// the panel shows the core's own text for the project's indoor area, in square metres
// with one decimal.
#include <gtest/gtest.h>

#include <QPoint>
#include <QRegularExpression>

#include "GUI/Bindings/GUILayer.h"
#include "GUI/Bindings/ProjectManager.h"
#include "GUI/Bindings/Settings.h"
#include "GUI/EditorPanels/SurfaceView.h"
#include "GUI/EditorPanels/Tests/PanelsRealCoreFixture.h"

namespace editorpanels {
namespace {

using bindings::EditionModeState;

constexpr int kSurfaceRoomTool = 3;

class SurfaceViewRealCore : public testing::PanelsRealCoreTest {
protected:
    SurfaceViewRealCore() : PanelsRealCoreTest(QSize(300, 200)) {}

    // One finger across the plan with the room tool.
    void traceRoom(QPoint from, QPoint to) {
        core->switchCurrentTool(kSurfaceRoomTool);
        bindings::GUILayer& layer = core->getGUILayer();
        layer.dispatchTouchBegan(1, 1, from.x(), from.y());
        frame();
        for (int i = 1; i <= 12; ++i) {
            const QPoint at = from + (to - from) * i / 12;
            layer.dispatchTouchMoved(1, 1, at.x(), at.y());
            frame();
        }
        layer.dispatchTouchEnded(1, 1, to.x(), to.y());
        for (int i = 0; i < 3; ++i) frame();
    }
};

TEST_F(SurfaceViewRealCore, TheIndoorAreaOfTheProjectShowsInSquareMetres) {
    ASSERT_GE(core->getProjectManager().createNewProject("Area", "", false), 0);
    core->activateEditionMode2D();
    framesUntil(EditionModeState::ePlan);
    ASSERT_EQ(core->getEditionModeState(), EditionModeState::ePlan);
    ASSERT_TRUE(core->getSettings().getInMeters());
    const QPoint centre(kPlanWidth / 2, kPlanHeight / 2);
    traceRoom(centre - QPoint(100, 60), centre + QPoint(100, 60));
    const float area = core->getIndoorAreaSize();
    ASSERT_GT(area, 0.0f) << "a room was traced";

    auto* view = new SurfaceView(host.get());
    view->setGeometry(10, 10, 130, 40);
    view->show();
    const QString text = view->surfaceLabel()->text();
    EXPECT_EQ(text.toStdString(), core->localizeAreaSize(area, true));
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d+\\.\\d m²$")).match(text).hasMatch())
        << text.toStdString();
}

} // namespace
} // namespace editorpanels
