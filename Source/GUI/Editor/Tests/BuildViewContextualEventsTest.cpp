// The contextual menu's and the project manager's events over the recording doubles,
// raised from inside an update as the core raises them: every contextual event in one
// table (which button shows or is selected, the value slider, the traces and the calls
// back to the core), clearing the selection, and the project manager's traces.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "GUI/Bindings/ContextualMenuInterfaceDelegate.h"
#include "GUI/Bindings/ProjectManagerDelegate.h"
#include "GUI/Editor/Tests/BuildViewFixture.h"
#include "GUI/EditorPanels/ContextualButton.h"
#include "GUI/EditorPanels/ContextualMenu.h"
#include "GUI/EditorPanels/SliderView.h"
#include "GUI/Toolkit/FloatSlider.h"
#include "GUI/Toolkit/TextField.h"

namespace build_view_contextual_events_test {

using bindings::ContextualMenuInterfaceDelegate;
using editor::BuildViewController;
using editorpanels::ContextualButton;
using editorpanels::ContextualMenu;
using Answers = bindings::testing::RecordingContextualMenuInterface::Answers;
using MenuEvent = void (ContextualMenuInterfaceDelegate::*)();
using Button = ContextualButton* (ContextualMenu::*)() const;
using Flag = bool Answers::*;

// How a row's event is checked: availability looks at whether the button is shown, state at
// whether it is selected, slider at the selection and at the value slider too. With none, the menu
// and the slider must stay as they were.
enum class Shape { availability, state, slider, none };

// Compared with the whole captured output, so the dashes and the final newline count as much as
// the names.
constexpr const char* kWallDimensionAvailableLine =
    "----- ContextualMenuInterfaceDelegate BuildViewController - "
    "ContextualMenuInterface.isWallDimensionAvailableChanged() -----\n";
// The table test recognises the wall-dimension row by comparing its line with this pointer, not by
// its text. The row has to use this constant itself; the same words typed out again need not
// compare equal.
constexpr const char* kChangingWallDimensionLine =
    "----- ContextualMenuInterfaceDelegate BuildViewController - "
    "ContextualMenuInterface.isChangingWallDimensionChanged() -----\n";

// One line of the table, filled in the order of its fields. A row may stop early: the defaults
// then mean no button, no flag, no trace and no call back to the core.
struct Row {
    const char* name;
    MenuEvent event;
    Shape shape = Shape::none;
    // An accessor rather than a button, because the table is built before a menu exists. The test
    // applies it to the open screen's menu.
    Button button = nullptr;
    // The answer the core gives when the screen asks about this event. It is null for events whose
    // row expects no change of a button, and the test then leaves the answers alone.
    Flag flag = nullptr;
    // A trace written first, whatever the flag.
    const char* line = "";
    // The rename ends (and the editing) when the flag is true.
    bool endsRenaming = false;
};

// Fills the first two fields of a row from one word, so the name printed on a failure is the
// method that was raised. It is undefined after the table because a later test defines it again in
// another form.
#define EVENT(name) #name, &ContextualMenuInterfaceDelegate::name
using CM = ContextualMenu;
using A = Answers;

// The forty-three events. hasSelectionChanged, objectAltitudeChanged and the scaling's
// availability have tests of their own besides.
const std::vector<Row> kRows = {
    {EVENT(hasSelectionChanged)},
    {EVENT(selectionDebugTextChanged)},
    {EVENT(isResetDimensionsAvailableChanged), Shape::availability, &CM::resetDimensionsButton,
     &A::isResetDimensionsAvailable},
    {EVENT(isResetMaterialsAvailableChanged), Shape::availability, &CM::resetColorButton,
     &A::isResetMaterialsAvailable},
    {EVENT(isScalingAvailableChanged), Shape::availability, &CM::dimensionsButton, &A::isScalingAvailable},
    {EVENT(isScalingChanged), Shape::state, &CM::dimensionsButton, &A::isScaling},
    {EVENT(isWallDimensionAvailableChanged), Shape::availability, &CM::wallDimensionButton,
     &A::isWallDimensionAvailable, kWallDimensionAvailableLine},
    {EVENT(isChangingWallDimensionChanged), Shape::state, &CM::wallDimensionButton,
     &A::isWallDimensionChanging, kChangingWallDimensionLine, true},
    {EVENT(isMirroringAvailableChanged), Shape::availability, &CM::mirrorButton, &A::isMirroringAvailable},
    {EVENT(isMirroredChanged), Shape::state, &CM::mirrorButton, &A::isMirrored},
    {EVENT(isVisibleAvailableChanged), Shape::availability, &CM::showButton, &A::isVisibleAvailable},
    {EVENT(isVisibleChanged), Shape::state, &CM::showButton, &A::isVisible},
    {EVENT(isChangingWallThicknessAvailableChanged), Shape::availability, &CM::thicknessButton,
     &A::isChangingWallThicknessAvailable},
    {EVENT(isChangingWallThicknessChanged), Shape::slider, &CM::thicknessButton, &A::isChangingWallThickness,
     "", true},
    {EVENT(wallThicknessChanged)},
    {EVENT(isChangingWallHeightAvailableChanged), Shape::availability, &CM::heightButton,
     &A::isChangingWallHeightAvailable},
    {EVENT(isChangingWallHeightChanged), Shape::slider, &CM::heightButton, &A::isChangingWallHeight, "",
     true},
    {EVENT(wallHeightChanged)},
    {EVENT(maximumWallHeightChanged)},
    {EVENT(isChangingObjectAltitudeAvailableChanged), Shape::availability, &CM::altitudeButton,
     &A::isChangingObjectAltitudeAvailable},
    {EVENT(isChangingObjectAltitudeChanged), Shape::slider, &CM::altitudeButton,
     &A::isChangingObjectAltitude},
    {EVENT(objectAltitudeChanged)},
    {EVENT(maximumObjectAltitudeChanged)},
    {EVENT(isRenameAvailableChanged), Shape::availability, &CM::renameButton, &A::isRenameAvailable},
    {EVENT(isChangingNameChanged), Shape::state, &CM::renameButton, &A::isChangingName},
    {EVENT(nameChanged)},
    {EVENT(isChangingCommentTextAvailableChanged)},
    {EVENT(isChangingCommentTextChanged)},
    {EVENT(commentTextChanged)},
    {EVENT(commentScreenPositionChanged)},
    {EVENT(isChangingCommentColorAvailableChanged)},
    {EVENT(isChangingCommentColorChanged)},
    {EVENT(commentColorChanged)},
    {EVENT(isCeilingVisibleAvailableChanged), Shape::availability, &CM::ceilingButton,
     &A::isCeilingVisibleAvailable},
    {EVENT(isCeilingVisibleChanged), Shape::state, &CM::ceilingButton, &A::isCeilingVisible},
    {EVENT(isAddControlPointAvailableChanged), Shape::availability, &CM::angleButton,
     &A::isAddControlPointAvailable},
    {EVENT(isAddControlPointEnabledChanged)},
    {EVENT(isChangingOpacityAvailableChanged), Shape::availability, &CM::opacityButton,
     &A::isChangingOpacityAvailable},
    {EVENT(isChangingOpacityChanged), Shape::slider, &CM::opacityButton, &A::isChangingOpacity},
    {EVENT(opacityChanged)},
    {EVENT(isCopyObjectAvailableChanged), Shape::availability, &CM::copyButton, &A::isCopyObjectAvailable},
    {EVENT(isCopyObjectReadyChanged)},
    {EVENT(isCopyOpeningReadyChanged)},
};

#undef EVENT

// Opens a phone-sized screen with one element selected and the menu shown. Tests set the core's
// answers through menuCore(), raise an event with raise(), then compare the buttons, the slider,
// the console and the call log.
class EditorContextualEvents : public editor::testing::BuildViewFixture {
protected:
    void SetUp() override {
        BuildViewFixture::SetUp();
        // A fatal failure in the base set-up returns from that function alone, so it is checked
        // here before a screen is opened on a half-made fixture.
        if (HasFatalFailure()) return;
        screen = &open(QSize(390, 844));
        // Something is selected, the menu in the view.
        menuCore().answers.selection = 1;
        ui().contextualMenu->show();
    }

    bindings::testing::RecordingContextualMenuInterface& menuCore() { return app->contextualMenu; }

    // The core raises `event` from inside the next update; what it wrote to the console.
    std::string raise(MenuEvent event) {
        // This only registers the event; it is delivered by the update call below. The method
        // pointer is captured by value through both lambdas, so it does not depend on this
        // function's parameter.
        app->raiseDuringUpdate([this, event](bindings::ApplicationDelegate&) {
            menuCore().raise([event](ContextualMenuInterfaceDelegate& delegate) { (delegate.*event)(); });
        });
        ::testing::internal::CaptureStdout();
        // Capturing starts just before the update and ends just after it, so the returned text
        // holds nothing written while the test prepared its buttons. Captures cannot be nested: a
        // test must not call raise() inside one of its own.
        app->update(BuildViewController::kUpdateElapsed);
        return ::testing::internal::GetCapturedStdout();
    }

    // Each menu button's shown and selected states.
    std::vector<std::pair<bool, bool>> menuLook() const {
        // In each pair the first value is shown and the second is selected. The positions follow
        // allButtons(), which is what lets indexOf() find a button's pair.
        std::vector<std::pair<bool, bool>> look;
        for (ContextualButton* button : allButtons())
            look.emplace_back(!button->isHidden(), button->isSelected());
        return look;
    }
    std::vector<ContextualButton*> allButtons() const {
        std::vector<ContextualButton*> buttons(ui().contextualMenu->buttons().begin(),
                                               ui().contextualMenu->buttons().end());
        // Added at the end by hand, so that an event which wrongly touched the multi-selection
        // button would show up in the comparison too.
        buttons.push_back(ui().contextualMenu->multiSelectionButton());
        return buttons;
    }
    // The button has to be one of allButtons(): for one that is not there, the result is the
    // length of the list and no valid position in menuLook().
    int indexOf(ContextualButton* button) const {
        const std::vector<ContextualButton*> buttons = allButtons();
        return int(std::find(buttons.begin(), buttons.end(), button) - buttons.begin());
    }

    // Both conditions are needed. A slider that was put away has left the screen and has no
    // parent, which its hidden flag alone would not tell.
    bool sliderShown() const {
        editorpanels::SliderView* slider = screen->contextualSlider();
        return slider->parentWidget() == screen && !slider->isHidden();
    }

    // A text being typed in the screen.
    toolkit::TextField* startTyping() {
        toolkit::TextField* field = ui().editCotationTextField;
        // A hidden widget cannot take the focus, so the field is shown first, and the events are
        // settled before the focus is checked.
        field->show();
        field->setFocus();
        settle();
        EXPECT_TRUE(field->hasFocus());
        return field;
    }

    // The calls back to the core, updates aside.
    Lines coreCalls() {
        // raise() runs an update itself, and its log line would otherwise stand in the way of
        // comparisons with an empty list. Searching backwards from position 0 can match only at
        // the start of the line, so this is a test for a prefix.
        Lines kept;
        for (const std::string& line : callLog.take())
            if (line.rfind("update ", 0) != 0) kept.push_back(line);
        return kept;
    }

    BuildViewController* screen = nullptr;
};

// Compares the look of the whole menu before and after, so a change to a button other than the
// row's own fails as well. The answers and the slider carry over from one row to the next.
TEST_F(EditorContextualEvents, EveryEventMovesOnlyItsButtonTheSliderAndTheTracesItShould) {
    // Guards the table itself: a row lost in an edit would otherwise just go untested.
    ASSERT_EQ(kRows.size(), 43u);
    for (const Row& row : kRows) {
        // On comes twice so that it is also tried right after off. The row then ends with its flag
        // true.
        for (const bool on : {true, false, true}) {
            SCOPED_TRACE(::testing::Message() << row.name << " " << on);
            if (row.flag) menuCore().answers.*row.flag = on;
            // A look different from what the event makes, the slider in its opposite state.
            ContextualButton* button = row.button ? (ui().contextualMenu->*row.button)() : nullptr;
            if (button) {
                // The button starts opposite to what is expected. For availability turned on it
                // begins hidden and must appear; for a state turned on it begins shown and
                // unselected and must become selected. Without this, an event that did nothing
                // could pass.
                button->setHidden(row.shape == Shape::availability ? on : false);
                button->setSelected(row.shape == Shape::availability ? false : !on);
            }
            // The isScalingChanged row ends with this answer true and nothing resets it, so the
            // slider rows turn it off for themselves.
            if (row.shape == Shape::slider) menuCore().answers.isScaling = false;
            // Rows of the other shapes must leave the slider as it stands. After a slider row,
            // whose last pass is on, that means still shown.
            const bool sliderBefore = sliderShown();
            // Taken once the button is prepared and before the event, then corrected below for the
            // one value that should change.
            std::vector<std::pair<bool, bool>> expected = menuLook();
            callLog.clear();

            const std::string console = raise(row.event);

            if (button) {
                auto& mine = expected[size_t(indexOf(button))];
                if (row.shape == Shape::availability)
                    mine.first = on;
                else
                    mine.second = on;
            }
            EXPECT_EQ(menuLook(), expected);
            // Turned off, the wall-dimension mode also puts the dimension field away.
            const bool hidesField = row.line == kChangingWallDimensionLine && !on;
            // An exact comparison: rows without a line of their own must write nothing at all.
            EXPECT_EQ(console, std::string(row.line) + (hidesField ? "hideCotationEdition()\n" : ""));
            EXPECT_EQ(sliderShown(), row.shape == Shape::slider ? on : sliderBefore);
            const Lines calls = coreCalls();
            // Three rows end the renaming: the wall dimension, the wall thickness and the wall
            // height, and then only when turned on. For the others, and for off, the core must not
            // be called.
            EXPECT_EQ(calls, (row.endsRenaming && on) ? Lines{"endNameModification"} : Lines{});
        }
    }
}

// The availability event sets two things, the button's visibility from one answer and its
// selection from another. The second raise changes only isScaling, and the selection must still
// follow.
TEST_F(EditorContextualEvents, TheScalingButtonShowsWhetherScalingRunsAsItAppears) {
    ContextualButton* button = ui().contextualMenu->dimensionsButton();
    menuCore().answers.isScalingAvailable = true;
    menuCore().answers.isScaling = true;
    raise(&ContextualMenuInterfaceDelegate::isScalingAvailableChanged);
    EXPECT_FALSE(button->isHidden());
    EXPECT_TRUE(button->isSelected());
    menuCore().answers.isScaling = false;
    raise(&ContextualMenuInterfaceDelegate::isScalingAvailableChanged);
    EXPECT_FALSE(button->isSelected());
}

TEST_F(EditorContextualEvents, AWallsSliderEndsTheTypingAndTheAltitudeSliderLeavesIt) {
    struct Case {
        MenuEvent event;
        bool Answers::*flag;
        editorpanels::SliderMode mode;
        bool endsTyping;
    };
    using D = ContextualMenuInterfaceDelegate;
    // The wall's thickness, height and dimension take the focus from the field, while altitude and
    // opacity leave it there.
    for (const Case c :
         {Case{&D::isChangingWallThicknessChanged, &A::isChangingWallThickness,
               editorpanels::SliderMode::thickness, true},
          Case{&D::isChangingWallHeightChanged, &A::isChangingWallHeight, editorpanels::SliderMode::height,
               true},
          Case{&D::isChangingObjectAltitudeChanged, &A::isChangingObjectAltitude,
               editorpanels::SliderMode::altitude, false},
          Case{&D::isChangingOpacityChanged, &A::isChangingOpacity, editorpanels::SliderMode::opacity, false},
          Case{&D::isChangingWallDimensionChanged, &A::isWallDimensionChanging,
               editorpanels::SliderMode::thickness, true}}) {
        // Begun again for each case, since the case before may have taken the focus away.
        toolkit::TextField* field = startTyping();
        menuCore().answers.*c.flag = true;
        raise(c.event);
        EXPECT_EQ(!field->hasFocus(), c.endsTyping);
        // Turned off again so that the next case starts without a slider and with its
        // predecessor's answer false.
        menuCore().answers.*c.flag = false;
        raise(c.event);
        EXPECT_FALSE(sliderShown());
    }
}

// The count of selected elements decides: with one still selected the slider stays, with none it
// goes. The typing ends in both cases.
TEST_F(EditorContextualEvents, ClearingTheSelectionRemovesTheSliderAndEndsTheTyping) {
    menuCore().answers.isChangingObjectAltitude = true;
    raise(&ContextualMenuInterfaceDelegate::isChangingObjectAltitudeChanged);
    ASSERT_TRUE(sliderShown());

    // Another selection keeps the slider.
    toolkit::TextField* field = startTyping();
    raise(&ContextualMenuInterfaceDelegate::hasSelectionChanged);
    EXPECT_TRUE(sliderShown());
    EXPECT_FALSE(field->hasFocus());

    // The first event has already ended the typing, so it has to start again for the second check
    // to mean something.
    field = startTyping();
    menuCore().answers.selection = 0;
    raise(&ContextualMenuInterfaceDelegate::hasSelectionChanged);
    EXPECT_FALSE(sliderShown());
    // Put away means taken out of the screen, not merely hidden.
    EXPECT_EQ(screen->contextualSlider()->parentWidget(), nullptr);
    EXPECT_FALSE(field->hasFocus());
    // The test does not empty the log before this point, so the check covers the altitude event
    // and both selection events.
    EXPECT_EQ(coreCalls(), Lines{}) << "nothing is written back to the core";
}

// No changing event is raised here, so the value and the text must follow the core even though the
// test has not brought the slider up.
TEST_F(EditorContextualEvents, TheAltitudeSliderFollowsTheObjectsAltitude) {
    editorpanels::SliderView* slider = screen->contextualSlider();
    // Set by hand so that 1.25 lies inside the range.
    slider->slider()->setRange(0.0f, 3.0f);
    menuCore().answers.objectAltitude = 1.25f;
    raise(&ContextualMenuInterfaceDelegate::objectAltitudeChanged);
    EXPECT_FLOAT_EQ(slider->slider()->value(), 1.25f);
    // Looks for the digits alone, so a unit written beside them does not matter.
    EXPECT_TRUE(slider->textField()->text().contains(QStringLiteral("1.25")));
}

// These events are raised directly, not from inside an update, so the log must stay completely
// empty and needs no filtering.
TEST_F(EditorContextualEvents, EachProjectManagerEventOnlyWritesItsLine) {
    using bindings::ProjectManagerDelegate;
    struct Case {
        const char* name;
        void (ProjectManagerDelegate::*event)();
    };
// Here a whole Case is built from the name, which also gives the last word of the expected trace.
#define EVENT(name)                                                                                          \
    Case {                                                                                                   \
#name, &ProjectManagerDelegate::name                                                                 \
    }
    for (const Case c :
         {EVENT(projectAdded), EVENT(projectRemoved), EVENT(projectRenamed), EVENT(directoryAdded),
          EVENT(directoryRemoved), EVENT(directoryRenamed), EVENT(currentProjectHasChanged),
          EVENT(dataChangedIndex), EVENT(forceUpdateProjectList), EVENT(cloudDeleteProjectsUpdated),
          EVENT(cloudConflictProjectsUpdated), EVENT(cloudConflictDeviceNamesUpdated),
          EVENT(cloudConflictLocalDatesUpdated), EVENT(cloudConflictCloudDatesUpdated)}) {
#undef EVENT
        SCOPED_TRACE(c.name);
        const std::vector<std::pair<bool, bool>> look = menuLook();
        callLog.clear();
        ::testing::internal::CaptureStdout();
        // The capture encloses this one call, so the output must be exactly the event's own line.
        app->projectManager.raise([&c](ProjectManagerDelegate& delegate) { (delegate.*c.event)(); });
        EXPECT_EQ(::testing::internal::GetCapturedStdout(),
                  std::string("ProjectManagerDelegate -- BuildViewController -- ") + c.name + "\n");
        EXPECT_EQ(callLog.take(), Lines{});
        EXPECT_EQ(menuLook(), look);
    }
}

} // namespace build_view_contextual_events_test
