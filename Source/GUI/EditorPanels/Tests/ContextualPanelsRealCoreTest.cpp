// The slider and the rename field over the real core: a room and a free wall traced in a
// new project, each selected by a tap of the selection tool; a thickness drag on the wall
// is one step of the history, and a rename names the room while an empty one leaves its
// name.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <optional>
#include <vector>

#include <QPoint>

#include "GUI/Bindings/ArchitectureScene.h"
#include "GUI/Bindings/ContextualMenuInterface.h"
#include "GUI/Bindings/GUILayer.h"
#include "GUI/Bindings/ProjectManager.h"
#include "GUI/EditorPanels/RenameView.h"
#include "GUI/EditorPanels/SliderView.h"
#include "GUI/EditorPanels/Tests/PanelsRealCoreFixture.h"
#include "GUI/Toolkit/Testing/Events.h"

namespace editorpanels {
namespace {

using bindings::EditionModeState;
using toolkit::testing::drag;
using toolkit::testing::key;
using toolkit::testing::keyClicks;

constexpr int kSelectionTool = 1;
constexpr int kPanelsRoomTool = 3;
constexpr int kPanelsWallTool = 4;

class ContextualPanelsRealCore : public testing::PanelsRealCoreTest {
protected:
    ContextualPanelsRealCore() : PanelsRealCoreTest(QSize(300, 300)) {}

    bindings::ContextualMenuInterface& menu() { return core->getContextualMenuInterface(); }

    void frames(int count) {
        for (int i = 0; i < count; ++i) frame();
    }
    // One finger from `from` to `to` (view pixels), in `steps` moves.
    void touch(QPoint from, QPoint to, int steps) {
        bindings::GUILayer& layer = core->getGUILayer();
        layer.dispatchTouchBegan(1, 1, from.x(), from.y());
        frame();
        for (int i = 1; i <= steps; ++i) {
            const QPoint at = from + (to - from) * i / steps;
            layer.dispatchTouchMoved(1, 1, at.x(), at.y());
            frame();
        }
        layer.dispatchTouchEnded(1, 1, to.x(), to.y());
        frames(3);
    }
    // A tap of the selection tool.
    void select(QPoint at) {
        core->switchCurrentTool(kSelectionTool);
        frame();
        touch(at, at, 0);
    }
    // A 4 × 3 m room around the middle of the plan, traced in a new project; its corners.
    std::vector<QPoint> newProjectWithARoom() {
        EXPECT_GE(core->getProjectManager().createNewProject("Rooms", "", false), 0);
        core->activateEditionMode2D();
        for (int i = 0; i < 240 && core->getEditionModeState() != EditionModeState::ePlan; ++i) frame();
        frame();
        const double unit = core->getPixelsPerUnit();
        const QPoint centre(kPlanWidth / 2, kPlanHeight / 2);
        const QPoint half(static_cast<int>(2 * unit), static_cast<int>(1.5 * unit));
        const std::vector<QPoint> corners{centre - half, centre + QPoint(half.x(), -half.y()), centre + half,
                                          centre + QPoint(-half.x(), half.y())};
        core->switchCurrentTool(kPanelsRoomTool);
        touch(corners[0], corners[2], 12);
        return corners;
    }
};

// One run over one project, as making one costs seconds.
TEST_F(ContextualPanelsRealCore, AThicknessDragIsOneUndoStepAndARenameNamesTheRoom) {
    const std::vector<QPoint> corners = newProjectWithARoom();
    ASSERT_GT(core->getIndoorAreaSize(), 0.0f) << "a room was traced";

    // A free wall across the plan under the room, traced with the wall tool.
    const int wallY = corners[2].y() + 30;
    core->switchCurrentTool(kPanelsWallTool);
    touch(QPoint(60, wallY), QPoint(kPlanWidth - 60, wallY), 12);
    ASSERT_TRUE(core->isUndoable());
    select(QPoint(kPlanWidth / 2, wallY));
    ASSERT_GT(menu().hasSelection(), 0);
    ASSERT_TRUE(menu().isChangingWallThicknessAvailable());
    const float before = menu().wallThickness();
    ASSERT_GT(before, 0.0f);
    auto* slider = new SliderView(host.get());
    slider->setGeometry(QRect(QPoint(200, 20), SliderView::kPanelSize));
    slider->show();
    slider->setSliderMode(SliderMode::thickness);
    slider->setRange(SliderMode::thickness);
    slider->refreshValue();
    ui->settle();
    ASSERT_FLOAT_EQ(slider->slider()->value(), before);
    const QPoint thumb = slider->slider()->pointFor(before).toPoint();
    drag(slider->slider(), thumb, thumb - QPoint(0, 40), 4);
    frames(2);
    const float after = menu().wallThickness();
    EXPECT_GT(after, before + 0.05f);
    EXPECT_NEAR(after, slider->slider()->value(), 1e-4f);
    EXPECT_FALSE(core->hasCommandGroup()) << "the drag closed its modification";
    core->undo();
    frames(2);
    EXPECT_NEAR(menu().wallThickness(), before, 1e-4f) << "one undo takes the whole drag back";
    EXPECT_TRUE(core->isUndoable()) << "and only the drag: the wall's trace is still to undo";
    core->redo();
    frames(2);
    EXPECT_NEAR(menu().wallThickness(), after, 1e-4f);
    delete slider;

    // The room, by a tap inside it.
    select((corners[0] + corners[2]) / 2);
    ASSERT_TRUE(menu().isRenameAvailable());
    auto* rename = new RenameView(host.get());
    rename->setGeometry(QRect(QPoint(20, 20), rename->sizeHint()));
    rename->hide();
    rename->beginRenameTextFieldModification();
    ASSERT_TRUE(rename->textField()->hasFocus());
    rename->textField()->selectAll();
    keyClicks(rename->textField(), QStringLiteral("Salon"));
    key(rename->textField(), Qt::Key_Return);
    frames(2);
    EXPECT_EQ(menu().name(), "Salon");
    EXPECT_TRUE(rename->isHidden());

    rename->beginRenameTextFieldModification();
    EXPECT_EQ(rename->textField()->text(), QStringLiteral("Salon"));
    rename->textField()->selectAll();
    key(rename->textField(), Qt::Key_Backspace);
    key(rename->textField(), Qt::Key_Return);
    frames(2);
    EXPECT_EQ(menu().name(), "Salon") << "an empty name is not sent";
    EXPECT_FALSE(menu().isChangingName());
}

} // namespace
} // namespace editorpanels
