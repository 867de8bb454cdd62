// The indoor-area panel over the real core: with a room traced by the core's room tool,
// the panel shows the core's own text for the project's indoor area, in square metres
// with one decimal; with four walls drawn around 20 m², it reads "20.0 m²".
#include <gtest/gtest.h>

#include <QPoint>
#include <QPointF>
#include <QRegularExpression>
#include <cmath>

#include "GUI/Bindings/Architecture.h"
#include "GUI/Bindings/GUILayer.h"
#include "GUI/Bindings/ProjectManager.h"
#include "GUI/Bindings/Settings.h"
#include "GUI/EditorPanels/SurfaceView.h"
#include "GUI/EditorPanels/Tests/PanelsRealCoreFixture.h"

namespace editorpanels {
namespace {

using bindings::EditionModeState;

constexpr int kSurfaceRoomTool = 3;
constexpr int kWallTool = 4;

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
    // One wall with the wall tool, as a drag whose pan begins at `from`: the core starts a
    // pan, and so the wall, once the finger has moved a little way from the press.
    void drawWall(QPointF from, QPointF to) {
        core->switchCurrentTool(kWallTool);
        bindings::GUILayer& layer = core->getGUILayer();
        const QPointF along = to - from;
        const QPointF lead = along * (24.0 / std::hypot(along.x(), along.y()));
        const QPoint press = (from - lead).toPoint();
        layer.dispatchTouchBegan(1, 1, press.x(), press.y());
        frame();
        for (int i = 0; i <= 20; ++i) {
            const QPoint at = (from + along * i / 20).toPoint();
            layer.dispatchTouchMoved(1, 1, at.x(), at.y());
            frame();
        }
        layer.dispatchTouchEnded(1, 1, qRound(to.x()), qRound(to.y()));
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

TEST_F(SurfaceViewRealCore, FourWallsAroundTwentySquareMetresShow20Point0) {
    ASSERT_GE(core->getProjectManager().createNewProject("Twenty", "", false), 0);
    core->activateEditionMode2D();
    framesUntil(EditionModeState::ePlan);
    ASSERT_EQ(core->getEditionModeState(), EditionModeState::ePlan);
    // Touches land on whole pixels, so the walls' axes are whole pixels apart: of those
    // sides that fit the plan, the pair whose inside (each side less a wall's thickness)
    // comes nearest to 20 m².
    const double t = core->getArchitecture().getDefaultWallThickness();
    const double unit = double(core->getPixelsPerUnit()) * double(core->devicePixelRatio());
    ASSERT_GT(unit, 0.0);
    int width = 0;
    int height = 0;
    double inside = 0;
    for (int w = 40; w <= kPlanWidth - 80; ++w)
        for (int h = 40; h <= kPlanHeight - 80; ++h) {
            const double area = (w / unit - t) * (h / unit - t);
            if (std::abs(area - 20) < std::abs(inside - 20)) {
                width = w;
                height = h;
                inside = area;
            }
        }
    ASSERT_LT(std::abs(inside - 20), 0.02) << "pixels per metre " << unit;
    const QPointF topLeft((kPlanWidth - width) / 2, (kPlanHeight - height) / 2);
    const QPointF corners[] = {topLeft, topLeft + QPointF(width, 0), topLeft + QPointF(width, height),
                               topLeft + QPointF(0, height)};
    for (int side = 0; side < 4; ++side) drawWall(corners[side], corners[(side + 1) % 4]);
    ASSERT_NEAR(core->getIndoorAreaSize(), inside, 0.005) << "the walls stand where they were drawn";

    auto* view = new SurfaceView(host.get());
    view->setGeometry(10, 10, 130, 40);
    view->show();
    EXPECT_EQ(view->surfaceLabel()->text(), QStringLiteral("20.0 m²"));
}

} // namespace
} // namespace editorpanels
