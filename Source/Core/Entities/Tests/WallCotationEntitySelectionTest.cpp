// The wall dimension line's selection, showing and looks: the lines a selected wall's run
// ends name, the lines facing a selected room, when the lines show in the plan, and their
// colours by capture, selection and editing mode.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "Architecture/Rooms/Room.h"
#include "Architecture/Walls/NodeList.h"
#include "Core/Entities/SubEntity.h"
#include "Core/Entities/Tests/WallCotationEntityTestSupport.h"
#include "Core/Entities/TextEntity.h"
#include "Core/Entities/WallCotationEntity.h"
#include "Engine3D/Materials/Material.h"
#include "Engine3D/Render/Renderable.h"

namespace {

using arch::eWallSideLeft;
using arch::eWallSideRight;
using core::WallEntity;
using cotation_test::WallCotationEntity;
using Dimension = core::WallCotationEntity;
using Color = math::Vector4<float>;

// A: (0, 0)-(4, 0) and B: (4, 0)-(8, 0) in line, C: (4, 0)-(4, 3) on their north face,
// which stops the north runs at the joint: A and B each end their own north run and share
// the south one.
TEST_F(WallCotationEntity, ASelectedWallSelectsTheLinesItsRunEndsName) {
    arch::NodeList* run = plan->list();
    arch::Node* n0 = plan->node(run, {0, 0});
    arch::Node* joint = plan->node(run, {4, 0});
    arch::Node* n2 = plan->node(run, {8, 0});
    // The branch is given the joint's own control point rather than a new one at (4, 0), so that C
    // meets A and B there and can cut the north run.
    arch::NodeList* branch = plan->list();
    plan->node(branch, {4, 0}, joint->controlPoint());
    arch::Node* top = plan->node(branch, {4, 3});
    arch::Wall* a = pieceBetween(n0, joint);
    arch::Wall* b = pieceBetween(joint, n2);
    arch::Wall* c = pieceBetween(joint, top);
    // The lines are bound during a plan frame, so their pointers can be fetched only after it.
    // They are kept for the whole test, which holds as long as no case edits the walls.
    frame();
    // The sides are picked by the way they face, not as left or right, so the test does not depend
    // on the direction a wall was drawn in.
    Dimension* aNorth = dimensionOf(a, sideFacing(a, true));
    Dimension* bNorth = dimensionOf(b, sideFacing(b, true));
    Dimension* shared = dimensionOf(a, sideFacing(a, false));
    Dimension* cLeft = dimensionOf(c, eWallSideLeft);
    Dimension* cRight = dimensionOf(c, eWallSideRight);
    ASSERT_TRUE(aNorth && bNorth && shared && cLeft && cRight);
    // These two checks hold up the table below: if the north runs were one line, or the south run
    // two, the expected lists would not tell the walls apart.
    ASSERT_NE(aNorth, bNorth);
    ASSERT_EQ(dimensionOf(b, sideFacing(b, false)), shared);

    struct Case {
        const char* name;
        arch::Wall* selected;
        // The lines that must be selected; those of the five that are not listed must be
        // unselected.
        std::vector<Dimension*> expected;
    };
    const std::vector<Case> cases = {
        {"A: its north line and the shared one, not B's north line", a, {aNorth, shared}},
        {"B", b, {bNorth, shared}},
        {"C", c, {cLeft, cRight}},
        {"nothing", nullptr, {}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        // Clearing first keeps the previous case's wall out of this one. The last case selects
        // nothing, so it shows that C's two lines drop their selection again.
        tools->clearSelection();
        if (k.selected != nullptr) tools->select(k.selected);
        frame();
        // Every line is checked in every case, so one selected too many fails as well. For A, the
        // shared line and its north one must be selected, and B's north line and both of C's must
        // not.
        for (Dimension* dimension : {aNorth, bNorth, shared, cLeft, cRight}) {
            const bool expected =
                std::find(k.expected.begin(), k.expected.end(), dimension) != k.expected.end();
            EXPECT_EQ(dimension->selected.get(), expected) << dimension;
        }
    }
}

// Each wall of the room has a line on both faces, and only the one on the room's side may follow
// the selection.
TEST_F(WallCotationEntity, ASelectedRoomSelectsTheLinesFacingIt) {
    arch::Room* selected = room(0, 0, 4, 3);
    frame();
    tools->select(selected);
    frame();
    std::vector<arch::Wall*> walls;
    selected->walls(walls, false);
    // The exact count also keeps the loop below from passing on an empty list.
    ASSERT_EQ(walls.size(), 4u);
    for (arch::Wall* piece : walls) {
        // The inner side is found by asking which side holds the room, so the order in which the
        // contour was drawn does not matter.
        const arch::EWallSide inside =
            piece->roomOnSide(eWallSideLeft) == selected ? eWallSideLeft : eWallSideRight;
        const arch::EWallSide outside = inside == eWallSideLeft ? eWallSideRight : eWallSideLeft;
        ASSERT_NE(dimensionOf(piece, inside), nullptr);
        ASSERT_NE(dimensionOf(piece, outside), nullptr);
        EXPECT_TRUE(dimensionOf(piece, inside)->selected.get());
        EXPECT_FALSE(dimensionOf(piece, outside)->selected.get());
    }
}

TEST_F(WallCotationEntity, ShowsInThePlanNearASelectionOrEverywhereWhenTheSettingAsks) {
    // The room's south wall W, a free wall joined at W's east end (running south, outside
    // the room, so that no run continues through the joint).
    arch::Room* bounded = room(0, 0, 4, 3);
    frame();
    // The corners are looked up by position, within a small tolerance, because the spur has to
    // share the contour's control point at (4, 0).
    arch::Node* corner = bounded->contour()->findNodeAt({4, 0}, 1e-4f);
    arch::Node* southWest = bounded->contour()->findNodeAt({0, 0}, 1e-4f);
    ASSERT_TRUE(corner != nullptr && southWest != nullptr);
    arch::NodeList* spur = plan->list();
    plan->node(spur, {4, 0}, corner->controlPoint());
    arch::Node* freeEnd = plan->node(spur, {4, -3});
    arch::Wall* w = pieceBetween(southWest, corner);
    arch::Wall* joined = pieceBetween(corner, freeEnd);
    ASSERT_TRUE(w != nullptr && joined != nullptr);

    struct Case {
        const char* name;
        // A wall or a room, hence the base type; null leaves the selection empty.
        arch::Element* selected;
        core::ECapturingMode capturing;
        bool setting;
        // Pixels per metre of the plan camera (256 pixels: 32 gives an ortho size of 8).
        float pixelsPerMetre;
        core::EEditionModeState mode;
        // Expected for both lines of W, on the flag and on the drawn line alike.
        bool shown;
    };
    const auto plan2D = arch::eEditionModePlan;
    // The ortho size is 256 / 32 = 8 in most rows and 256 / 8 = 32 in the two zoomed out. At 32
    // the setting alone no longer shows the lines, yet a plan capture with the setting still does.
    // The last row has both a selected wall and the setting in its favour, and the 3D capture
    // still hides the lines.
    const std::vector<Case> cases = {
        {"nothing selected", nullptr, core::eCapturingNone, false, 32, plan2D, false},
        {"the wall selected", w, core::eCapturingNone, false, 32, plan2D, true},
        {"a joined wall selected", joined, core::eCapturingNone, false, 32, plan2D, true},
        {"the room selected", bounded, core::eCapturingNone, false, 32, plan2D, true},
        {"selected while the plan is captured", w, core::eCapturingPlan, false, 32, plan2D, false},
        {"selected in the 3D view", w, core::eCapturingNone, false, 32, arch::eEditionMode3D, false},
        {"the setting, zoomed in", nullptr, core::eCapturingNone, true, 32, plan2D, true},
        {"the setting, zoomed out to 32 m", nullptr, core::eCapturingNone, true, 8, plan2D, false},
        {"the setting while the plan is captured", nullptr, core::eCapturingPlan, true, 8, plan2D, true},
        {"the setting while the 3D view is captured", w, core::eCapturing3D, true, 32, plan2D, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Selection, capture, setting and camera are all set again on each pass, so no case
        // depends on the one before it.
        tools->clearSelection();
        if (c.selected != nullptr) tools->select(c.selected);
        host->capturing.set(c.capturing);
        settings->setDisplayed(c.setting);
        usePlanCamera(c.pixelsPerMetre);
        // The second frame sees the selection state the first gave the entities.
        frame(c.mode);
        frame(c.mode);
        // Both sides share one expectation. With the room selected, even W's outer line shows,
        // although it does not itself count as selected.
        for (arch::EWallSide side : {eWallSideLeft, eWallSideRight}) {
            Dimension* dimension = dimensionOf(w, side);
            // The line must exist in the hidden cases too, the 3D view included: hiding it does
            // not remove it from its wall.
            ASSERT_NE(dimension, nullptr);
            EXPECT_EQ(dimension->visibleFlag.get(), c.shown);
            EXPECT_EQ(dimension->lineSubEntity()->isVisible(), c.shown);
        }
    }

    // A wall standing above the level worked on is not cut by it: its lines stay hidden.
    arch::Wall* above = wall({10, 0}, {14, 0}, 3.0f);
    // The last case left W selected and a 3D capture on; both are undone so that only the setting
    // decides what shows here.
    tools->clearSelection();
    host->capturing.set(core::eCapturingNone);
    settings->setDisplayed(true);
    usePlanCamera(32);
    frame();
    frame();
    // The line is made for the raised wall as well, so the next check is about hiding and not
    // about a missing line.
    ASSERT_NE(dimensionOf(above, eWallSideLeft), nullptr);
    EXPECT_FALSE(dimensionOf(above, eWallSideLeft)->visibleFlag.get());
    // W, under the same setting and zoom, is the control: it shows that the raised wall's height
    // is what hides its lines.
    EXPECT_TRUE(dimensionOf(w, eWallSideLeft)->visibleFlag.get());
}

// The capture row has the wall selected and editing on, so its colours show that a plan capture
// outranks both. The last two rows each turn on just one of the two, which shows that the selected
// looks need them together.
TEST_F(WallCotationEntity, ColoursFollowTheCaptureTheSelectionAndTheEditingMode) {
    // The eight skin colours all differ from each other and from the two capture colours below, so
    // a part painted with the wrong one is caught.
    const Color line{0.9f, 0.1f, 0.1f, 1.0f};
    const Color lineSelected{0.1f, 0.9f, 0.1f, 1.0f};
    const Color frameFill{0.8f, 0.8f, 0.8f, 1.0f};
    const Color frameSelected{0.2f, 0.2f, 0.8f, 1.0f};
    const Color border{0.3f, 0.3f, 0.3f, 1.0f};
    const Color borderSelected{0.4f, 0.1f, 0.6f, 1.0f};
    const Color text{0.05f, 0.05f, 0.05f, 1.0f};
    const Color textSelected{1.0f, 1.0f, 0.9f, 1.0f};
    skin->dimensionLineColor.set(line);
    skin->dimensionLineSelectedColor.set(lineSelected);
    skin->dimensionFrameColor.set(frameFill);
    skin->dimensionFrameSelectedColor.set(frameSelected);
    skin->dimensionFrameBorderColor.set(border);
    skin->dimensionFrameBorderSelectedColor.set(borderSelected);
    skin->dimensionTextColor.set(text);
    skin->dimensionTextSelectedColor.set(textSelected);
    // The setting keeps the line showing in the row where the wall is not selected.
    settings->setDisplayed(true);
    arch::Wall* piece = wall({0, 0}, {4, 0});

    // The capture colours do not come from the skin. The clear one has zero alpha, so the frame's
    // fill and border vanish and only the line and text remain.
    const Color dark{0.1f, 0.1f, 0.1f, 0.7f};
    const Color clear{1.0f, 1.0f, 1.0f, 0.0f};
    struct Case {
        const char* name;
        core::ECapturingMode capturing;
        bool selected;
        bool editing;
        Color line;
        Color fill;
        Color border;
        Color text;
        float size;
        // One expectation for four checks: the icon has its texture, is visible and can be picked,
        // and the frame's fill can be picked.
        bool icon;
    };
    const std::vector<Case> cases = {
        {"plan capture, whatever the selection", core::eCapturingPlan, true, true, dark, clear, clear, dark,
         20, false},
        {"selected while editing", core::eCapturingNone, true, true, lineSelected, frameSelected,
         borderSelected, textSelected, 35, true},
        {"selected", core::eCapturingNone, true, false, line, frameFill, border, text, 30, false},
        {"editing, not selected", core::eCapturingNone, false, true, line, frameFill, border, text, 30,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        tools->clearSelection();
        if (c.selected) tools->select(piece);
        tools->wallDimensionChanging.set(c.editing);
        host->capturing.set(c.capturing);
        // Two frames, since the looks may rest on selection state that the first one hands to the
        // entities.
        frame();
        frame();
        Dimension* dimension = dimensionOf(piece, eWallSideLeft);
        ASSERT_NE(dimension, nullptr);
        ASSERT_TRUE(dimension->visibleFlag.get());
        EXPECT_EQ(dimension->lineSubEntity()->material()->getDiffuseColor(), c.line);
        EXPECT_EQ(dimension->arrowSubEntity()->material()->getDiffuseColor(), c.line);
        EXPECT_EQ(dimension->frameFillSubEntity()->material()->getDiffuseColor(), c.fill);
        EXPECT_EQ(dimension->frameBorderSubEntity()->material()->getDiffuseColor(), c.border);
        EXPECT_EQ(dimension->label()->textSubEntity()->material()->getDiffuseColor(), c.text);
        EXPECT_EQ(dimension->label()->fontSize(), c.size);
        // The font stays the skin's in every case; only its size changes, between 20, 30 and 35.
        EXPECT_EQ(dimension->label()->fontName(), skin->guiFont.get());
        EXPECT_TRUE(dimension->label()->isVisible());
        core::SubEntity* icon = dimension->editIconSubEntity();
        EXPECT_EQ(icon->material()->getDiffuseTexture() != nullptr, c.icon);
        EXPECT_EQ(icon->isVisible(), c.icon);
        // The flags are a bit set, so the pickable bit is masked out and compared alone, whatever
        // other bits are on.
        EXPECT_EQ((icon->flags.get() & core::SubEntity::ePropertyPickable) != 0, c.icon);
        EXPECT_EQ((dimension->frameFillSubEntity()->flags.get() & core::SubEntity::ePropertyPickable) != 0,
                  c.icon);
    }
}

} // namespace
