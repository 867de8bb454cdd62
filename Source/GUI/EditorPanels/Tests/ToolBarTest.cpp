/*
 * Tests how a tool bar reacts to taps: which button ends up selected, how the bar dims, how the
 * button list is reordered, when textures are offered and what the delegate and the core are told.
 * Each test calls build() for a fresh bar in a chosen edition mode, taps buttons and compares
 * calls() with the expected lines. The lines from the recording delegate and from the core arrive
 * in one log, so their relative order is tested too. Reading calls() also empties it, and each
 * check therefore sees only what happened since the last read.
 */
#include "GUI/EditorPanels/ToolBar.h"

#include <gtest/gtest.h>

#include <memory>

#include "GUI/EditorPanels/BarStyle.h"
#include "GUI/EditorPanels/Tests/Testing/RecordingBridge.h"
#include "GUI/EditorPanels/ToolBarButton.h"
#include "GUI/Toolkit/AttributedLabel.h"
#include "GUI/Toolkit/ImageView.h"
#include "GUI/Toolkit/ViewStyle.h"

namespace editorpanels {
namespace {

using bindings::EditionModeState;
using Lines = std::vector<std::string>;
using toolkit::testing::tap;

// Lists compare by object name, so a failed check prints readable names in their order instead of
// pointers.
QStringList names(const QList<ToolBarButton*>& buttons) {
    QStringList listed;
    for (const ToolBarButton* button : buttons) listed.append(button->objectName());
    return listed;
}

// A tool bar in a window, the recording delegate connected, in the edition mode scripted
// before build().
class ToolBarTest : public testing::RecordingBridge {
protected:
    void build(EditionModeState state = EditionModeState::ePlan) {
        // Set before the bar is created, so that anything it asks while being built or shown
        // already meets this mode.
        core().answers.editionModeState = state;
        // Lets a test call build() several times: the previous bar goes before the next one is
        // created, and on the first call deleting null does nothing.
        delete bar;
        bar = new ToolBar(host());
        bar->setGeometry(10, 10, 420, 56);
        bar->setDelegate(&toolDelegate);
        bar->show();
        settle();
        // Throws away whatever was logged during setup, so that a test starts from an empty log.
        calls();
    }
    double textureAlpha() const { return toolkit::alphaOf(bar->texturesButton()); }

    ToolBar* bar = nullptr;
};

// Built on the plan, yet textures start enabled: the mode takes effect on them only at the first
// toggle.
TEST_F(ToolBarTest, StartsDimmedWithNoToolAndTexturesOffered) {
    build();
    EXPECT_DOUBLE_EQ(bar->alpha(), BarStyle::kIdleAlpha);
    for (ToolBarButton* button : bar->allButtons())
        EXPECT_FALSE(button->isSelected()) << button->objectName().toStdString();
    EXPECT_TRUE(bar->texturesButton()->enabledFlag());
    EXPECT_EQ(names(bar->allButtons()),
              QStringList({"terrainButton", "roomButton", "wallButton", "architectureButton", "objectsButton",
                           "texturesButton"}));
    EXPECT_EQ(names(bar->buttons()), names(bar->allButtons()));
    EXPECT_EQ(names(bar->toolButtons()), QStringList({"terrainButton", "roomButton", "wallButton"}));
    const QStringList titles = {"Terrain", "Room", "Wall", "Architecture", "Furniture", "Paint"};
    // Titles are matched by position in allButtons(), so both lists must keep the same order. They
    // differ from the object names in places: objectsButton reads "Furniture" and texturesButton
    // "Paint".
    for (int i = 0; i < titles.size(); ++i)
        EXPECT_EQ(bar->allButtons()[i]->toolTitleLabel()->text(), titles[i]);
}

TEST_F(ToolBarTest, WallThenRoomLeavesRoomTheOnlyToolAndTellsEachAlreadySelected) {
    build();
    tap(bar->wallButton());
    tap(bar->roomButton());

    EXPECT_FALSE(bar->wallButton()->isSelected());
    EXPECT_TRUE(bar->roomButton()->isSelected());
    EXPECT_DOUBLE_EQ(bar->alpha(), BarStyle::kActiveAlpha);
    // Both lines end in "selected", and the recorder reads that state when called, so the bar
    // selects a button before it tells the delegate.
    EXPECT_EQ(calls(), (Lines{"tool didTapWallButton wallButton selected",
                              "tool didTapRoomButton roomButton selected"}));
    // The looks follow: the chosen tool in white on the main colour, the other back to black on white.
    EXPECT_EQ(bar->roomButton()->backgroundColorFor(toolkit::Button::State::Normal),
              BarStyle::activeBackground());
    EXPECT_EQ(bar->roomButton()->toolTitleLabel()->textColor(), BarStyle::activeArtwork());
    EXPECT_EQ(bar->roomButton()->toolImageView()->image(), bar->roomButton()->imageIconSelected());
    EXPECT_EQ(bar->wallButton()->backgroundColorFor(toolkit::Button::State::Normal),
              BarStyle::idleBackground());
    EXPECT_EQ(bar->wallButton()->toolTitleLabel()->textColor(), BarStyle::idleArtwork());
    EXPECT_EQ(bar->wallButton()->toolImageView()->image(), bar->wallButton()->imageIconUnselected());
}

TEST_F(ToolBarTest, TheActiveToolTappedAgainIsClearedAndTheBarDims) {
    build();
    tap(bar->roomButton());
    tap(bar->roomButton());

    // No other tool takes over, so the bar returns to the idle alpha it had at the start.
    EXPECT_FALSE(bar->roomButton()->isSelected());
    EXPECT_DOUBLE_EQ(bar->alpha(), BarStyle::kIdleAlpha);
    EXPECT_EQ(calls(), (Lines{"tool didTapRoomButton roomButton selected",
                              "tool didTapRoomButton roomButton cleared"}));
}

// texturesButton is not among the cases because its tap logs a second line, the overlay colour,
// and has tests of its own.
TEST_F(ToolBarTest, EachButtonSendsItsOwnOperation) {
    build(EditionModeState::e3D);
    const struct {
        ToolBarButton* (ToolBar::*button)() const;
        const char* line;
    } cases[] = {
        {&ToolBar::terrainButton, "tool didTapTerrainButton terrainButton selected"},
        {&ToolBar::roomButton, "tool didTapRoomButton roomButton selected"},
        {&ToolBar::wallButton, "tool didTapWallButton wallButton selected"},
        {&ToolBar::architectureButton, "tool didTapArchitectureButton architectureButton selected"},
        {&ToolBar::objectsButton, "tool didTapObjectsButton objectsButton selected"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        // The outer parentheses are required: a call binds tighter than ->*, so the member pointer
        // must be applied to the bar first.
        tap((bar->*c.button)());
        EXPECT_EQ(calls(), Lines{c.line});
    }
}

TEST_F(ToolBarTest, OnThePlanATexturesTapChangesNothingAndTellsNobody) {
    build(EditionModeState::ePlan);
    tap(bar->roomButton()); // a toggle on the plan takes textures away
    // These are ASSERTs because the rest proves nothing unless textures are really unavailable by
    // now.
    ASSERT_FALSE(bar->texturesButton()->enabledFlag());
    ASSERT_DOUBLE_EQ(textureAlpha(), ToolBar::kTexturesUnavailableAlpha);
    // Drops the line of the room tap, so that the empty log below speaks for the textures tap
    // alone.
    calls();

    tap(bar->texturesButton());

    EXPECT_TRUE(calls().empty());
    EXPECT_FALSE(bar->texturesButton()->isSelected());
    EXPECT_TRUE(bar->roomButton()->isSelected());
    EXPECT_DOUBLE_EQ(bar->alpha(), BarStyle::kActiveAlpha);
    // The refused tap does not move texturesButton to the end either; the room button, toggled
    // last, stays there.
    EXPECT_EQ(names(bar->buttons()).last(), QStringLiteral("roomButton"));
}

TEST_F(ToolBarTest, In3DATexturesTapTellsTheDelegateThenClearsThePaintColourEvenWithoutOne) {
    const struct {
        bool withDelegate;
        // The order counts: the delegate hears of the tap before the overlay colour is cleared.
        Lines expected;
    } cases[] = {
        {true, {"tool didTapTexturesButton texturesButton selected", "setOverlayColor none"}},
        {false, {"setOverlayColor none"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.withDelegate ? "with a delegate" : "without");
        build(EditionModeState::e3D);
        // Must follow build(), which connects the recording delegate every time.
        if (!c.withDelegate) bar->setDelegate(nullptr);
        tap(bar->texturesButton());
        EXPECT_TRUE(bar->texturesButton()->isSelected());
        EXPECT_EQ(calls(), c.expected);
    }
}

// Two taps are made per case: the first brings textures into line with the starting mode, the
// second is made in the mode under test.
TEST_F(ToolBarTest, TexturesFollowTheEditionModeAtEachToggle) {
    struct Case {
        EditionModeState state;
        bool offered;
        double alpha;
        bool changes; // false: the mode leaves textures as they were
    };
    const Case cases[] = {
        {EditionModeState::ePlan, false, ToolBar::kTexturesUnavailableAlpha, true},
        {EditionModeState::eSwitchingToPlan, false, ToolBar::kTexturesUnavailableAlpha, true},
        {EditionModeState::e3D, true, ToolBar::kTexturesAvailableAlpha, true},
        {EditionModeState::eSwitchingTo3D, true, ToolBar::kTexturesAvailableAlpha, true},
        {EditionModeState::eSecond3D, false, 0, false},
        {EditionModeState::eOther, false, 0, false},
    };
    for (const Case& c : cases) {
        // From both starting points, so that a change and its absence both show.
        for (const EditionModeState before : {EditionModeState::ePlan, EditionModeState::e3D}) {
            SCOPED_TRACE(::testing::Message()
                         << "state " << static_cast<int>(c.state) << " after " << static_cast<int>(before));
            build(before);
            // Needed because a new bar offers textures even on the plan. After this toggle they
            // are unavailable for ePlan and available for e3D.
            tap(bar->wallButton());
            // Read after the first tap, since this is the state that a mode with `changes` false
            // must preserve. For eSecond3D after ePlan, textures stay disabled; after e3D, they
            // stay enabled.
            const bool offeredBefore = bar->texturesButton()->enabledFlag();
            const double alphaBefore = textureAlpha();
            core().answers.editionModeState = c.state;
            tap(bar->terrainButton());
            EXPECT_EQ(bar->texturesButton()->enabledFlag(), c.changes ? c.offered : offeredBefore);
            EXPECT_DOUBLE_EQ(textureAlpha(), c.changes ? c.alpha : alphaBefore);
        }
    }
}

TEST_F(ToolBarTest, In3DAnyToggleLeavesTexturesOfferedEvenTexturesToggledOff) {
    build(EditionModeState::e3D);
    tap(bar->texturesButton());
    tap(bar->texturesButton());
    EXPECT_FALSE(bar->texturesButton()->isSelected());
    EXPECT_TRUE(bar->texturesButton()->enabledFlag());
    EXPECT_DOUBLE_EQ(textureAlpha(), ToolBar::kTexturesAvailableAlpha);
    // Walks allButtons(), whose order is fixed, because toggling rearranges buttons(). The
    // textures button itself is among those toggled.
    for (ToolBarButton* button : bar->allButtons()) {
        SCOPED_TRACE(button->objectName().toStdString());
        bar->toggleButton(button);
        EXPECT_TRUE(bar->texturesButton()->enabledFlag());
        EXPECT_DOUBLE_EQ(textureAlpha(), ToolBar::kTexturesAvailableAlpha);
    }
}

TEST_F(ToolBarTest, TheLastToggledButtonMovesToTheEndAndAllButtonsKeepTheirOrder) {
    build();
    const QStringList fixed = names(bar->allButtons());
    tap(bar->terrainButton());
    tap(bar->objectsButton());
    tap(bar->terrainButton());
    // Terrain goes to the end, then objects goes behind it, then terrain moves behind objects
    // again. The four others keep their order, and the moved buttons leave no duplicates.
    EXPECT_EQ(names(bar->buttons()), QStringList({"roomButton", "wallButton", "architectureButton",
                                                  "texturesButton", "objectsButton", "terrainButton"}));
    EXPECT_EQ(names(bar->allButtons()), fixed);
    // The objects tap cleared terrain, so its second tap selects it again instead of clearing it.
    EXPECT_TRUE(bar->terrainButton()->isSelected());
    EXPECT_FALSE(bar->objectsButton()->isSelected());
}

TEST_F(ToolBarTest, AButtonFromElsewhereJoinsTheListAndTheOthersAreCleared) {
    build();
    tap(bar->wallButton());
    auto* other = new ToolBarButton(host());
    other->setObjectName(QStringLiteral("otherButton"));
    other->setSelected(true);
    bar->deselectOtherButtons(other);
    EXPECT_FALSE(bar->wallButton()->isSelected());
    EXPECT_TRUE(other->isSelected()); // the given button is left as it was
    // The bar's own six buttons plus the one just passed in.
    EXPECT_EQ(names(bar->buttons()).size(), 7);
    EXPECT_EQ(names(bar->buttons()).last(), QStringLiteral("otherButton"));
    // Once gone, it leaves the list.
    delete other;
    // Deleting the button is enough; no call to the bar is needed to take it off the list.
    EXPECT_EQ(names(bar->buttons()).size(), 6);
}

TEST_F(ToolBarTest, ADelegateThatIsGoneIsNoLongerCalled) {
    build(EditionModeState::e3D);
    // Writes to the same log under another name, so a call that still reached it would show up as
    // a line starting with "gone".
    auto gone = std::make_unique<testing::RecordingToolDelegate>(callLog, "gone");
    bar->setDelegate(gone.get());
    gone.reset();
    // The bar's pointer turns null when the delegate is destroyed, without a call to
    // setDelegate(nullptr).
    EXPECT_EQ(bar->delegate(), nullptr);
    tap(bar->texturesButton());
    EXPECT_TRUE(bar->texturesButton()->isSelected());
    // The tap still selects the button and clears the overlay colour, just as with no delegate
    // set.
    EXPECT_EQ(calls(), Lines{"setOverlayColor none"});
}

} // namespace
} // namespace editorpanels
