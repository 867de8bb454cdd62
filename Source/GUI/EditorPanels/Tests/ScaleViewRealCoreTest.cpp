// The plan's scale over the real core: after a wheel zoom of the plan the scale shows the
// step for the core's own pixels per unit.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <optional>

#include "GUI/Bindings/ArchitectureScene.h"
#include "GUI/Bindings/GUILayer.h"
#include "GUI/Bindings/ProjectManager.h"
#include "GUI/Bindings/Settings.h"
#include "GUI/EditorPanels/ScaleView.h"
#include "GUI/EditorPanels/ShortestDecimalText.h"
#include "GUI/EditorPanels/Tests/PanelsRealCoreFixture.h"

namespace editorpanels {
namespace {

using bindings::EditionModeState;

constexpr int kRealParentWidth = 310;
constexpr int kZoomNotch = 120;

// The label a scale `room` points wide shows for a unit `length` points long: the
// longest growing step that fits, or the first shrinking one that does (the smallest when
// none), or one unit when it is exactly as long.
QString expectedLabel(float length, float room, bool metres) {
    const QString unit = metres ? QStringLiteral("m") : QStringLiteral("'");
    const float ratio = length / room;
    if (ratio > 1) {
        for (float f : ScaleView::kDecFactors)
            if (length * f / room <= 1) return shortestDecimalText(f) + unit;
        return shortestDecimalText(ScaleView::kDecFactors.back()) + unit;
    }
    if (ratio < 1) {
        float chosen = ScaleView::kIncFactors.front();
        for (float f : ScaleView::kIncFactors)
            if (length * f / room < 1) chosen = f;
        return shortestDecimalText(chosen) + unit;
    }
    return QStringLiteral("1") + unit;
}

class ScaleViewRealCore : public testing::PanelsRealCoreTest {
protected:
    ScaleViewRealCore() : PanelsRealCoreTest(QSize(400, 200)) {}
};

TEST_F(ScaleViewRealCore, AfterAWheelZoomTheScaleFollowsTheCoresUnit) {
    ASSERT_GE(core->getProjectManager().createNewProject("Scale", "", false), 0);
    core->activateEditionMode2D();
    framesUntil(EditionModeState::ePlan);
    ASSERT_EQ(core->getEditionModeState(), EditionModeState::ePlan);

    auto* view = new ScaleView(host.get());
    view->setGeometry(10, 10, kRealParentWidth, ScaleView::kLabelHeight + ScaleView::kBarHeight);
    view->show();
    const float before = core->getPixelsPerUnit();
    ASSERT_GT(before, 0.0f);

    // A few notches towards the user, as the editor forwards the wheel over the plan.
    for (int notch = 0; notch < 3; ++notch) {
        core->getGUILayer().dispatchWheel(kZoomNotch, kPlanWidth / 2, kPlanHeight / 2);
        for (int i = 0; i < 30; ++i) frame();
    }
    const float after = core->getPixelsPerUnit();
    ASSERT_GT(std::abs(after - before), 0.01f) << "the wheel zoomed the plan";

    view->updateScale();
    const float length = after * core->devicePixelRatio();
    const float room = static_cast<float>(kRealParentWidth) - ScaleView::kWidthInset;
    const bool metres = core->getSettings().getInMeters();
    EXPECT_EQ(view->label()->text(), expectedLabel(length, room, metres));
    EXPECT_GT(view->scaleWidth(), 0);
    EXPECT_LE(view->scaleWidth(), static_cast<int>(std::ceil(room)) + 1);
}

} // namespace
} // namespace editorpanels
