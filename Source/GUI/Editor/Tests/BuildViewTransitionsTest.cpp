// The editor as its window changes and the keyboard comes and goes, over the recording
// doubles: the size transitions' order in and out of the tutorial project, the margin of
// each size class, and the keyboard's notifications as the application's tracker posts
// them.
#include <gtest/gtest.h>

#include <QVariantMap>
#include <memory>

#include "GUI/AppShell/AppGlobals.h"
#include "GUI/Editor/EditorTutorialHooks.h"
#include "GUI/Editor/Tests/BuildViewFixture.h"
#include "GUI/EditorPanels/HomeBar.h"
#include "GUI/EditorPanels/RenameView.h"
#include "GUI/EditorPanels/ViewBar.h"
#include "GUI/Toolkit/KeyboardTracker.h"
#include "GUI/Toolkit/NotificationCenter.h"
#include "GUI/Toolkit/RenderView.h"
#include "GUI/Toolkit/TextField.h"
#include "GUI/Toolkit/Window.h"

namespace build_view_transitions_test {

using bindings::EditionModeState;
using editor::BuildViewController;

// Records what the tutorial is asked during a transition, with the tool edit bar's height
// at that moment (which tells whether the bars had followed the new size yet).
struct TransitionHooks : editor::EditorTutorialHooks {
    std::vector<std::string> calls;
    void enableOnlyTutorialTarget(BuildViewController& editor) override {
        calls.push_back("enableOnlyTutorialTarget " + height(editor));
    }
    void reloadTutorialStep(BuildViewController& editor, bool delayed) override {
        calls.push_back(std::string("reloadTutorialStep ") + (delayed ? "delayed " : "at once ") +
                        height(editor));
    }
    static std::string height(BuildViewController& editor) {
        // The constraint's constant is cut to a whole number, so a height reads as "122" or "152"
        // in the recorded line.
        return std::to_string(static_cast<int>(editor.constraints().toolEditBarHeight.constant()));
    }
};

class EditorTransitions : public editor::testing::BuildViewFixture {
protected:
    void SetUp() override {
        BuildViewFixture::SetUp();
        editor::EditorTutorialHooks::install(&hooks);
    }
    TransitionHooks hooks;
};

// Resizes the window from phone to tablet size and looks twice: right after the resize, when the
// first hook has run at the old bar height of 122, and after settling, when the tutorial's reload
// has seen 152. Outside the tutorial the second call must be missing.
TEST_F(EditorTransitions, TheBarsFollowTheNewSizeBeforeTheTransitionEndsAndTheTutorialStepReturns) {
    struct Case {
        bool tutorial;
        Lines calls;
    };
    const Case cases[] = {
        {false, {"enableOnlyTutorialTarget 122"}},
        {true, {"enableOnlyTutorialTarget 122", "reloadTutorialStep delayed 152"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tutorial);
        app->answers.editionModeState = EditionModeState::ePlan;
        // The round before left visitor mode on, so it goes off again before the screen opens with
        // its home bar showing.
        app->answers.inVisitorMode = false;
        BuildViewController& screen = open(QSize(390, 844));
        shell::AppGlobals::shared().shouldShowTutorialProject = c.tutorial;
        hooks.calls.clear();
        ASSERT_FALSE(ui().homeBar->isHidden());

        // The core enters its visitor mode meanwhile: the transition's end hides the home bar.
        app->answers.inVisitorMode = true;
        screen.window()->resize(1024, 768);
        // Nothing has settled yet: this pins what the resize does at once, before the change of
        // visitor mode reaches the home bar.
        EXPECT_EQ(hooks.calls, Lines{"enableOnlyTutorialTarget 122"}) << "before the window changed";
        EXPECT_FALSE(ui().homeBar->isHidden());
        settle();
        EXPECT_EQ(hooks.calls, c.calls);
        EXPECT_EQ(screen.constraints().toolEditBarHeight.constant(), BuildViewController::kRegularBarHeight);
        EXPECT_EQ(screen.constraints().viewBarHeightConstraint.constant(),
                  BuildViewController::kRegularBarHeight);
        EXPECT_TRUE(ui().homeBar->isHidden());
        // These globals are shared, so the flag goes back off for the next round and whatever runs
        // later.
        shell::AppGlobals::shared().shouldShowTutorialProject = false;
    }
}

TEST_F(EditorTransitions, TheMarginFollowsTheSizeClass) {
    BuildViewController& screen = open(QSize(390, 844));
    EXPECT_EQ(screen.state.margin, BuildViewController::kCompactMargin);
    // Regular and compact sizes alternate, so each resize has to change the margin. 800x400 is
    // wider than the phone but still takes the compact margin, and the last size returns to the
    // starting one.
    for (const auto& [size, margin] : {std::pair{QSize(1024, 768), BuildViewController::kRegularMargin},
                                       std::pair{QSize(800, 400), BuildViewController::kCompactMargin},
                                       std::pair{QSize(1366, 1024), BuildViewController::kRegularMargin},
                                       std::pair{QSize(390, 844), BuildViewController::kCompactMargin}}) {
        screen.window()->resize(size);
        settle();
        EXPECT_EQ(screen.state.margin, margin) << size.width() << "x" << size.height();
        // The panels keep that margin from the edges.
        EXPECT_EQ(ui().viewBar->geometry().right() + 1, size.width() - margin);
    }
}

// --- The keyboard ------------------------------------------------------------------------

class EditorKeyboard : public editor::testing::BuildViewFixture {
protected:
    // The profile first, then the tracker the application makes at start-up.
    void startTracker() {
        tracker = std::make_unique<toolkit::KeyboardTracker>(toolkit::NotificationCenter::defaultCenter(),
                                                             toolkit::DeviceProfile::current());
    }
    void TearDown() override {
        // The tracker goes before the fixture takes the screen down, so no focus change during the
        // teardown is turned into a keyboard notification.
        tracker.reset();
        BuildViewFixture::TearDown();
    }
    // A phone upright whose keyboard is 300 points high.
    void usePhoneWithKeyboard() {
        useDevice(Idiom::Phone, 1334);
        toolkit::DeviceProfile::Values values = toolkit::DeviceProfile::current().values();
        values.keyboardHeight = 300;
        toolkit::DeviceProfile::current().set(values);
    }
    // The dimension field being edited, at `frame`, with the keyboard's focus.
    void editDimension(BuildViewController& screen, const QRect& frame) {
        toolkit::TextField* field = ui().editCotationTextField;
        field->setGeometry(frame);
        field->show();
        // Place and flag are set before the focus, because taking the focus is what brings the
        // keyboard's notification, and the editor must find a dimension edit under way when it
        // arrives.
        screen.state.isCotationEditionActive = true;
        field->setFocus();
        settle();
    }
    // The focus leaves the text inputs.
    void endEditing(BuildViewController& screen) {
        screen.glkView()->setFocus();
        settle();
    }
    std::unique_ptr<toolkit::KeyboardTracker> tracker;
};

// The screen is 667 high and the keyboard 300, so the keyboard's top is at 367. A field at 600 to
// 636 is covered and the view rises by the full 300; one from 200 to 650 is covered too, but may
// rise by 200 - 16 = 184 at most; one ending at 236 is clear and nothing moves.
TEST_F(EditorKeyboard, TheDimensionFieldNearTheBottomLiftsTheViewAboveTheKeyboard) {
    usePhoneWithKeyboard();
    struct Case {
        const char* name;
        QRect field;
        int lift;
    };
    const Case cases[] = {
        {"near the bottom: by the keyboard's height", QRect(100, 600, 120, 36), 300},
        {"a tall field: no nearer than 16 to the top", QRect(100, 200, 120, 450), 184},
        {"above the keyboard: nothing moves", QRect(100, 200, 120, 36), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BuildViewController& screen = open(QSize(375, 667));
        startTracker();
        ui().renameView->show();
        editDimension(screen, c.field);
        EXPECT_EQ(screen.state.keyboardHeight, 300);
        // The rename view makes room for the keyboard in all three cases, even when the view
        // itself stays put.
        EXPECT_EQ(screen.constraints().renameViewBottomConstraint.constant(), 300);
        EXPECT_EQ(screen.y(), -c.lift);

        endEditing(screen);
        EXPECT_EQ(screen.y(), 0);
        EXPECT_FALSE(screen.state.isCotationEditionActive);
        EXPECT_EQ(screen.state.keyboardHeight, 0);
        EXPECT_EQ(screen.constraints().renameViewBottomConstraint.constant(), 0);
        EXPECT_TRUE(ui().renameView->isHidden());
        // Each round starts its own tracker; dropping this one keeps it from reacting while the
        // next screen opens.
        tracker.reset();
    }
}

TEST_F(EditorKeyboard, ANotificationWithoutTheKeyboardsFrameMovesNothing) {
    usePhoneWithKeyboard();
    BuildViewController& screen = open(QSize(375, 667));
    ui().editCotationTextField->setGeometry(100, 600, 120, 36);
    screen.state.isCotationEditionActive = true;
    screen.keyboardWillShow({});
    EXPECT_EQ(screen.state.keyboardHeight, 0);
    EXPECT_EQ(screen.constraints().renameViewBottomConstraint.constant(), 0);
    EXPECT_EQ(screen.y(), 0);

    // Shown with a frame, then hidden without one: the editing ends, the view stays lifted.
    QVariantMap info;
    // The bottom 300 points of the 667 high screen, 667 - 300 = 367, given by hand as no tracker
    // runs here.
    info.insert(QLatin1String(toolkit::KeyboardTracker::kFrameEndKey), QRectF(0, 367, 375, 300));
    screen.keyboardWillShow(info);
    // Must hold for the last check to mean anything: a view that never rose could not be seen to
    // stay lifted.
    ASSERT_EQ(screen.y(), -300);
    screen.keyboardWillHide({});
    EXPECT_FALSE(screen.state.isCotationEditionActive);
    EXPECT_EQ(screen.state.keyboardHeight, 0);
    EXPECT_EQ(screen.y(), -300);
}

TEST_F(EditorKeyboard, OnTheDesktopFocusChangesStillEndTheEditingWithoutMovingAnything) {
    BuildViewController& screen = open(QSize(390, 844));
    startTracker();
    std::vector<double> heights;
    toolkit::NotificationCenter& center = toolkit::NotificationCenter::defaultCenter();
    QObject owner;
    for (const char* name : {toolkit::KeyboardTracker::kWillShow, toolkit::KeyboardTracker::kWillHide})
        center.observe(QLatin1String(name), &owner, [&](const QVariantMap& info) {
            // A missing key gives an invalid QVariant, whose rectangle is empty, so 0 stands for
            // no frame as well as for a frame without height.
            heights.push_back(
                info.value(QLatin1String(toolkit::KeyboardTracker::kFrameEndKey)).toRectF().height());
        });

    ui().renameView->show();
    // The field ends at 836 of 844, so a keyboard more than 8 points high would cover it; y
    // staying 0 shows there is none.
    editDimension(screen, QRect(100, 800, 120, 36));
    EXPECT_EQ(screen.y(), 0);
    EXPECT_EQ(screen.state.keyboardHeight, 0);
    endEditing(screen);
    // Exactly one show and one hide, both without height: the focus is still announced, and that
    // is what ends the editing below.
    EXPECT_EQ(heights, (std::vector<double>{0, 0}));
    EXPECT_FALSE(screen.state.isCotationEditionActive);
    EXPECT_TRUE(ui().renameView->isHidden());
    EXPECT_EQ(screen.y(), 0);
}

} // namespace build_view_transitions_test
