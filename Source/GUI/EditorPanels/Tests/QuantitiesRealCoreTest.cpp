// The quantities screen over the real core: a room traced with the core's room tool has
// painted walls, so the materials list holds a paint covering the room's wall area, and
// the rooms list shows the room's floor as the core words it.
#include <gtest/gtest.h>

#include <QPoint>
#include <algorithm>
#include <cmath>
#include <memory>

#include "GUI/Bindings/GUILayer.h"
#include "GUI/Bindings/ProjectManager.h"
#include "GUI/EditorPanels/MetreCell.h"
#include "GUI/EditorPanels/MetreViewController.h"
#include "GUI/EditorPanels/Tests/PanelsRealCoreFixture.h"
#include "GUI/Toolkit/NavigationController.h"
#include "GUI/Toolkit/Window.h"

namespace editorpanels {
namespace {

constexpr int kQuantitiesRoomTool = 3;

class QuantitiesRealCore : public testing::PanelsRealCoreTest {
protected:
    QuantitiesRealCore() : PanelsRealCoreTest(QSize(300, 200)) {}
    void TearDown() override {
        window.reset();
        PanelsRealCoreTest::TearDown();
    }

    // One finger across the plan with the room tool.
    void traceRoom(QPoint from, QPoint to) {
        core->switchCurrentTool(kQuantitiesRoomTool);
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

    MetreViewController* present() {
        auto* screen = new MetreViewController();
        window = std::make_unique<toolkit::Window>();
        window->resize(400, 900);
        window->setRootViewController(new toolkit::NavigationController(screen));
        window->show();
        ui->settle();
        return screen;
    }

    std::unique_ptr<toolkit::Window> window;
};

TEST_F(QuantitiesRealCore, ATracedRoomsPaintedWallsAndFloorAreListed) {
    ASSERT_GE(core->getProjectManager().createNewProject("Quantities", "", false), 0);
    core->activateEditionMode2D();
    framesUntil(bindings::EditionModeState::ePlan);
    const QPoint centre(kPlanWidth / 2, kPlanHeight / 2);
    traceRoom(centre - QPoint(100, 60), centre + QPoint(100, 60));
    ASSERT_GT(core->getIndoorAreaSize(), 0.0f) << "a room was traced";

    ::testing::internal::CaptureStdout();
    MetreViewController* screen = present();
    const std::string trace = ::testing::internal::GetCapturedStdout();
    EXPECT_NE(trace.find(MetreViewController::kRoomsTrace), std::string::npos);

    EXPECT_EQ(screen->navigationItem().title(), QStringLiteral("Quantities"));
    ASSERT_FALSE(screen->rooms().empty()) << trace;
    const RoomSurface& room = screen->rooms().front();
    ASSERT_TRUE(room.wallSurface && room.surface && room.materials);
    EXPECT_GT(*room.wallSurface, 0.0);
    // The room's walls are painted: a paint of the room covers exactly their area.
    const auto paint = std::find_if(room.materials->begin(), room.materials->end(), [&](const auto& m) {
        return m.category == QLatin1String(MetreCell::kPaintCategory) && m.surface &&
               std::abs(*m.surface - *room.wallSurface) < 1e-3;
    });
    ASSERT_NE(paint, room.materials->end()) << "a paint covers the walls:\n" << trace;
    // The project's list holds that paint, with at least what the room has of it (the
    // outer faces add theirs).
    const auto listed = std::find_if(screen->materials().begin(), screen->materials().end(),
                                     [&](const auto& m) { return m.name == paint->name; });
    ASSERT_NE(listed, screen->materials().end());
    EXPECT_EQ(listed->category, QLatin1String(MetreCell::kPaintCategory));
    EXPECT_GE(listed->surface.value_or(0.0), *room.wallSurface - 1e-3);

    screen->segmentedControl()->setSelectedIndex(1);
    screen->segmentedControlTouched();
    ui->settle();
    toolkit::layoutIfNeeded(screen->tableView());
    auto* floor = qobject_cast<MetreCell*>(screen->tableView()->visibleCell(toolkit::IndexPath{0, 1}));
    ASSERT_NE(floor, nullptr);
    EXPECT_EQ(floor->surfaceLabel()->text().toStdString(),
              core->localizeAreaSize(static_cast<float>(*room.surface), true));
}

} // namespace
} // namespace editorpanels
