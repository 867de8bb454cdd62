// The edit, tool-edit and view bars over the recording bridge: what they read from the
// core as they are built, and what each tap sends to the core and to the delegate.
#include <gtest/gtest.h>

#include "GUI/EditorPanels/BarButton.h"
#include "GUI/EditorPanels/BarStyle.h"
#include "GUI/EditorPanels/EditBar.h"
#include "GUI/EditorPanels/Tests/Testing/RecordingBridge.h"
#include "GUI/EditorPanels/ToolButton.h"
#include "GUI/EditorPanels/ToolEditBar.h"
#include "GUI/EditorPanels/ViewBar.h"
#include "GUI/Toolkit/ViewStyle.h"

namespace editorpanels {
namespace {

using bindings::EditionModeState;
using Lines = std::vector<std::string>;
using toolkit::testing::tap;

// Builds one bar at a time over answers scripted in the recording core, taps its buttons and
// compares the log with the expected lines. A bar takes its state from the core while it is built,
// so each case sets the answers first and then makes a new bar. Core calls and delegate reports
// share one log, which also proves their order within a tap. The answers persist from case to case
// within a test, so a case sets each one it depends on.
class EditorBarsTest : public testing::RecordingBridge {
protected:
    // A bar of type T built in the window with the delegate connected, over the answers
    // scripted before; the log emptied.
    template <typename T> T* build(QSize size) {
        // Deletes the bar of the previous case, or nothing the first time. A pointer returned by
        // an earlier build, or to one of that bar's buttons, is dead from here on.
        delete bar_;
        auto* bar = new T(host());
        bar->setGeometry(QRect(QPoint(10, 10), size));
        bar->setDelegate(&toolDelegate);
        bar->show();
        settle();
        // Drops whatever the building logged, so the next call returns only what the test's own
        // taps cause.
        calls();
        bar_ = bar;
        return bar;
    }
    EditBar* editBar() { return build<EditBar>(QSize(89, 44)); }
    ToolEditBar* toolEditBar() { return build<ToolEditBar>(QSize(133, 44)); }
    ViewBar* viewBar() { return build<ViewBar>(QSize(44, 133)); }

private:
    // The bar built last. The host is its Qt parent; the pointer is kept so that the next build
    // can delete it.
    QWidget* bar_ = nullptr;
};

TEST_F(EditorBarsTest, ANewEditBarOverAnEmptyHistoryIsDimmedWithBothButtonsOff) {
    EditBar* bar = editBar();
    EXPECT_FALSE(bar->undoButton()->isEnabled());
    EXPECT_FALSE(bar->redoButton()->isEnabled());
    EXPECT_DOUBLE_EQ(bar->alpha(), BarStyle::kIdleAlpha);
    // A disabled button takes no tap, so neither the core nor the delegate may hear of these two.
    tap(bar->undoButton());
    tap(bar->redoButton());
    EXPECT_TRUE(calls().empty());
}

TEST_F(EditorBarsTest, UndoAndRedoGoToTheCoreThenToTheDelegate) {
    const struct {
        bool undoable, redoable;
        toolkit::Button* (EditBar::*button)() const;
        Lines expected;
    } cases[] = {
        {true, false, &EditBar::undoButton, {"undo", "tool didTapUndoButton undoButton cleared"}},
        {false, true, &EditBar::redoButton, {"redo", "tool didTapRedoButton redoButton cleared"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected.front());
        // Both answers are set in each case, or the second would still find undo possible from the
        // first.
        core().answers.undoable = c.undoable;
        core().answers.redoable = c.redoable;
        EditBar* bar = editBar();
        EXPECT_EQ(bar->undoButton()->isEnabled(), c.undoable);
        EXPECT_EQ(bar->redoButton()->isEnabled(), c.redoable);
        // The table holds a pointer to the getter, applied to the bar just built. The inner
        // parentheses are needed because a call binds tighter than ->*.
        tap((bar->*c.button)());
        EXPECT_EQ(calls(), c.expected);
        // The editor keeps the buttons current from the core's events, not the bar.
        EXPECT_TRUE((bar->*c.button)()->isEnabled());
    }
}

TEST_F(EditorBarsTest, TheSwitchesStartFromTheCoresSettingsAndTheAlphaFollows) {
    // One switch that is on is enough for the active alpha: the last two rows have a single one
    // on. Only the row with all three off gives the idle alpha.
    const struct {
        bool snap, cotations, multiSelection;
        double alpha;
    } cases[] = {
        {true, true, false, BarStyle::kActiveAlpha},
        {false, false, false, BarStyle::kIdleAlpha},
        {false, false, true, BarStyle::kActiveAlpha},
        {false, true, false, BarStyle::kActiveAlpha},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.snap << c.cotations << c.multiSelection);
        core().answers.snap = c.snap;
        core().answers.wallCotationsDisplayed = c.cotations;
        core().answers.multiSelection = c.multiSelection;
        ToolEditBar* bar = toolEditBar();
        EXPECT_EQ(bar->magnetismButton()->isSelected(), c.snap);
        EXPECT_EQ(bar->quotationButton()->isSelected(), c.cotations);
        EXPECT_EQ(bar->multiSelectionButton()->isSelected(), c.multiSelection);
        EXPECT_DOUBLE_EQ(bar->alpha(), c.alpha);
        EXPECT_TRUE(bar->metreButton()->isHidden());
        EXPECT_TRUE(calls().empty()) << "reads are not calls";
        // The switch shows that it is on through the background of its Normal state: active in the
        // first row, idle in the other three.
        const QColor magnetismLook =
            bar->magnetismButton()->backgroundColorFor(toolkit::Button::State::Normal);
        EXPECT_EQ(magnetismLook, c.snap ? BarStyle::activeBackground() : BarStyle::idleBackground());
    }
}

TEST_F(EditorBarsTest, ASwitchTapInvertsItTellsTheDelegateThenSetsTheAlpha) {
    // Magnetism starts on in every row. Clearing it with nothing else on leaves the idle alpha,
    // while dimensions still on keep the active one; in the last row dimensions go off but
    // magnetism holds the alpha up. The word at the end of each line is the sender's state after
    // the tap, so the switch inverts before it reports. No core call is expected: the bar tells
    // only its delegate.
    const struct {
        const char* name;
        BarButton* (ToolEditBar::*button)() const;
        bool cotations; // the other switch on or off
        Lines expected;
        double alpha;
    } cases[] = {
        {"magnetism cleared, nothing else on",
         &ToolEditBar::magnetismButton,
         false,
         {"tool didTapMagnetismButton magnetismButton cleared"},
         BarStyle::kIdleAlpha},
        {"magnetism cleared, dimensions on",
         &ToolEditBar::magnetismButton,
         true,
         {"tool didTapMagnetismButton magnetismButton cleared"},
         BarStyle::kActiveAlpha},
        {"multi-selection on",
         &ToolEditBar::multiSelectionButton,
         false,
         {"tool didTapMultiSelectionButton multiSelectionButton selected"},
         BarStyle::kActiveAlpha},
        {"dimensions off",
         &ToolEditBar::quotationButton,
         true,
         {"tool didTapQuotationButton quotationButton cleared"},
         BarStyle::kActiveAlpha},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        core().answers.snap = true;
        core().answers.wallCotationsDisplayed = c.cotations;
        core().answers.multiSelection = false;
        ToolEditBar* bar = toolEditBar();
        tap((bar->*c.button)());
        EXPECT_EQ(calls(), c.expected);
        EXPECT_DOUBLE_EQ(bar->alpha(), c.alpha);
    }
}

TEST_F(EditorBarsTest, ThePlanButtonShowsTheViewItOffersAndRestsWhileTheViewSwitches) {
    // The icon names the view a tap would lead to, so the plan shows 3D. During a switch it is
    // already the icon of the destination: switching to 3D shows 2D, as 3D itself does, but the
    // button is disabled and dimmed. The second 3D mode has no icon and yet stays enabled.
    const struct {
        EditionModeState state;
        const char* icon; // "2D", "3D" or none
        bool enabled;
        double alpha;
    } cases[] = {
        {EditionModeState::ePlan, "3D", true, 1.0},
        {EditionModeState::e3D, "2D", true, 1.0},
        {EditionModeState::eSwitchingTo3D, "2D", false, ViewBar::kSwitchingAlpha},
        {EditionModeState::eSwitchingToPlan, "3D", false, ViewBar::kSwitchingAlpha},
        {EditionModeState::eSecond3D, "", true, 1.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.state));
        core().answers.editionModeState = c.state;
        ToolButton* plan = viewBar()->planButton();
        const QImage shown = plan->imageViewIcon()->image();
        // Compared as std::string, since two const char pointers would compare addresses rather
        // than text.
        if (std::string(c.icon) == "2D")
            EXPECT_EQ(shown, plan->imageIconSelected());
        else if (std::string(c.icon) == "3D")
            EXPECT_EQ(shown, plan->imageIconUnselected());
        else
            EXPECT_TRUE(shown.isNull());
        EXPECT_EQ(plan->isEnabled(), c.enabled);
        EXPECT_DOUBLE_EQ(toolkit::alphaOf(plan), c.alpha);
    }
}

TEST_F(EditorBarsTest, APlanTapSwitchesTheViewFromTheCoresModeThenRunsOneUpdate) {
    // The update comes after the mode change, and it runs even in the second 3D mode, where no
    // change is asked for. The two switching states are absent because the button is disabled in
    // them.
    const struct {
        EditionModeState state;
        Lines expected;
    } cases[] = {
        {EditionModeState::ePlan, {"activateEditionMode3D", "update 100"}},
        {EditionModeState::e3D, {"activateEditionMode2D", "update 100"}},
        {EditionModeState::eSecond3D, {"update 100"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.state));
        core().answers.editionModeState = c.state;
        tap(viewBar()->planButton());
        EXPECT_EQ(calls(), c.expected);
    }
}

TEST_F(EditorBarsTest, TheStoreyButtonsFollowTheCurrentStoreyAndTheCount) {
    // Up needs a storey above, so the index must be below count - 1; down needs an index above 0.
    // A single storey allows neither, and index 1 of 3 allows both.
    const struct {
        int index, count;
        bool up, down;
    } cases[] = {
        {0, 1, false, false},
        {0, 3, true, false},
        {2, 3, false, true},
        {1, 3, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.index << " of " << c.count);
        core().answers.currentStoreyIndex = c.index;
        core().answers.storeyCount = c.count;
        ViewBar* bar = viewBar();
        EXPECT_EQ(bar->upButton()->isEnabled(), c.up);
        EXPECT_EQ(bar->downButton()->isEnabled(), c.down);
        // Renewed on demand, as the editor asks when the core reports a storey change.
        core().answers.currentStoreyIndex = c.count - 1 - c.index;
        bar->updateStoreyButtons();
        // The index was mirrored, so the two expectations trade places: 0 of 3 becomes 2 of 3,
        // where only down is possible. Index 1 of 3 and the single storey mirror onto themselves,
        // and their two flags are equal.
        EXPECT_EQ(bar->upButton()->isEnabled(), c.down);
        EXPECT_EQ(bar->downButton()->isEnabled(), c.up);
    }
}

TEST_F(EditorBarsTest, TheStoreyMovesCallTheCoreThenUpdateAndOnlyTheMoveUpIsReported) {
    // The update follows the core call even when the move is refused, and the delegate then gets
    // the core's answer as true or false. The down row has no delegate line although a delegate is
    // connected.
    const struct {
        const char* name;
        BarButton* (ViewBar::*button)() const;
        bool answer;
        Lines expected;
    } cases[] = {
        {"up",
         &ViewBar::upButton,
         true,
         {"changeCurrentStoreyUpper", "update 100", "tool didTapUpButton upButton true"}},
        {"up, refused",
         &ViewBar::upButton,
         false,
         {"changeCurrentStoreyUpper", "update 100", "tool didTapUpButton upButton false"}},
        {"down", &ViewBar::downButton, true, {"changeCurrentStoreyLower", "update 100"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The middle of three storeys, so that both buttons are enabled and either tap gets
        // through.
        core().answers.currentStoreyIndex = 1;
        core().answers.storeyCount = 3;
        core().answers.changeCurrentStoreyUpper = c.answer;
        tap((viewBar()->*c.button)());
        EXPECT_EQ(calls(), c.expected);
    }
}

TEST_F(EditorBarsTest, WithoutADelegateTheBarsStillCallTheCoreAndChangeTheirOwnState) {
    core().answers.undoable = true;
    core().answers.currentStoreyIndex = 0;
    core().answers.storeyCount = 2;
    core().answers.snap = false;
    core().answers.wallCotationsDisplayed = false;

    EditBar* edit = editBar();
    // Cleared after the build, which connects a delegate to each bar it makes.
    edit->setDelegate(nullptr);
    tap(edit->undoButton());
    EXPECT_EQ(calls(), Lines{"undo"});

    // This build deletes the edit bar, so edit must not be used below; the tool-edit bar later
    // replaces this one in the same way.
    ViewBar* view = viewBar();
    view->setDelegate(nullptr);
    tap(view->upButton());
    EXPECT_EQ(calls(), (Lines{"changeCurrentStoreyUpper", "update 100"}));

    ToolEditBar* toolEdit = toolEditBar();
    toolEdit->setDelegate(nullptr);
    tap(toolEdit->magnetismButton());
    // Magnetism was scripted off, so the tap turns it on and raises the alpha with no delegate to
    // answer.
    EXPECT_TRUE(toolEdit->magnetismButton()->isSelected());
    EXPECT_DOUBLE_EQ(toolEdit->alpha(), BarStyle::kActiveAlpha);
    EXPECT_TRUE(calls().empty());
}

} // namespace
} // namespace editorpanels
