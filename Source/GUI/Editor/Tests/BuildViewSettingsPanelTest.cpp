// The settings panel in the editor over the recording doubles, with real clicks and keys:
// opening on the core's edition mode, closing (always saving) by the bars' taps, the
// render view's tap and Esc, its corners and height by device and size class, the
// keyboard, and what the panel reports (units, pad, scale bar, credits).
#include <gtest/gtest.h>

#include <QImage>
#include <QScrollArea>
#include <string>
#include <vector>

#include "GUI/Editor/Tests/BuildViewFixture.h"
#include "GUI/EditorPanels/DirectionalPad.h"
#include "GUI/EditorPanels/HomeBar.h"
#include "GUI/EditorPanels/ScaleView.h"
#include "GUI/EditorPanels/SettingsView.h"
#include "GUI/EditorPanels/SliderView.h"
#include "GUI/EditorPanels/SurfaceView.h"
#include "GUI/EditorPanels/ToolBar.h"
#include "GUI/EditorPanels/ToolEditBar.h"
#include "GUI/Onboarding/CreditsViewController.h"
#include "GUI/Toolkit/Button.h"
#include "GUI/Toolkit/KeyboardTracker.h"
#include "GUI/Toolkit/NavigationController.h"
#include "GUI/Toolkit/NotificationCenter.h"
#include "GUI/Toolkit/RenderView.h"
#include "GUI/Toolkit/ScreenRegistry.h"
#include "GUI/Toolkit/SegmentedControl.h"
#include "GUI/Toolkit/SizeClass.h"
#include "GUI/Toolkit/StyledView.h"
#include "GUI/Toolkit/Switch.h"
#include "GUI/Toolkit/Testing/Events.h"
#include "GUI/Toolkit/TextField.h"

namespace build_view_settings_panel_test {

using bindings::EditionModeState;
using editor::BuildViewController;
using editorpanels::SettingsView;
using toolkit::StyledView;

// Opens the settings panel in the editor on phone and tablet profiles, works it with synthetic
// clicks, keys and direct calls to the editor's handlers, and checks the call log, visibility,
// corners and constraints. openPanel() empties the log once the panel is up, so the lines a test
// takes come from its own actions. panel() looks the panel up at each call and so follows when a
// test opens a second screen. Closing the panel is recognised by two things together: a
// saveSettings line and the panel no longer visible.
class EditorSettingsPanel : public editor::testing::BuildViewFixture {
protected:
    // The fixture's own set-up runs first, then the device is chosen, so a test starts on an
    // upright phone unless it calls useDevice() again before opening.
    void SetUp() override {
        BuildViewFixture::SetUp();
        useDevice(Idiom::Phone, 2532);
    }

    SettingsView& panel() const { return *ui().settingsView; }

    // The editor with the panel opened, the log emptied.
    BuildViewController& openPanel(QSize size = QSize(390, 844)) {
        BuildViewController& screen = open(size);
        screen.showSettingsPanel();
        settle();
        // Opening the panel logs an activation and an update of its own. The log is cleared after
        // settle(), so that late lines from the opening are dropped too.
        callLog.clear();
        return screen;
    }

    void click(QWidget* widget, QPoint at = {}) {
        toolkit::testing::tap(widget, at);
        settle();
    }
    void choose(toolkit::SegmentedControl* control, int index) {
        // segmentRect() is in the control's coordinates, as the click expects. Clicking the centre
        // goes through the control's own handling, which setting the index directly might not.
        click(control, control->segmentRect(index).center().toPoint());
    }

    // A point of the render view that no bar or panel covers, in the render view.
    QPoint bareRenderViewPoint() const {
        QWidget* render = editorScreen->glkView();
        // Samples the screen every 20 points, starting 40 down and 20 in, and takes the first free
        // spot. The answer depends on what is open at that moment, so it has to be asked after the
        // panel has settled.
        for (int y = 40; y < editorScreen->height(); y += 20)
            for (int x = 20; x < editorScreen->width(); x += 20) {
                QWidget* hit = editorScreen->childAt(QPoint(x, y));
                // childAt() returns the deepest visible child, which may be a widget inside the
                // render view; that counts as the render view as well.
                if (hit == render || (hit && render->isAncestorOf(hit)))
                    return render->mapFrom(editorScreen, QPoint(x, y));
            }
        // Records a failure but does not stop the caller, which goes on with the null point
        // returned below.
        ADD_FAILURE() << "the render view is covered everywhere";
        return {};
    }

    // Whether the card's colour is missing from its bottom-left corner (two points in from
    // it, outside a rounded corner's arc), as against the card above the corner.
    bool bottomCornerIsCut() const {
        const QImage picture = editorScreen->grab().toImage();
        // The picture is measured in device pixels and the geometry in points, so each coordinate
        // is multiplied by this ratio: at a ratio of 2, a point 12 from the left is pixel 24.
        const double dpr = picture.devicePixelRatio();
        const QRectF card = QRectF(panel().geometry());
        const int x = int((card.left() + 2) * dpr);
        // A QRectF's bottom is top + height, without the - 1 of QRect, so subtracting 2 lands
        // inside the card.
        const int y = int((card.bottom() - 2) * dpr);
        // The second sample lies two radii higher, on the straight part of the edge, where the
        // card's colour is certain. A point two in from both sides falls outside the arc once the
        // radius is over about 7, so differing pixels mean a rounded corner.
        return picture.pixel(x, y) != picture.pixel(x, y - int(2 * SettingsView::kCornerRadius * dpr));
    }
};

// --- Opening -----------------------------------------------------------------------------

TEST_F(EditorSettingsPanel, OpensOnTheSegmentOfTheCoresModeAndTheEditorFollowsThePanelsSwitch) {
    struct Case {
        EditionModeState mode;
        int segment;
        const char* activation;
    };
    // The third row casts a plain 3 to the enum: a mode that is neither of the two named in the
    // rows above still opens on the 3D segment.
    for (const Case c : {Case{EditionModeState::ePlan, 0, "activateEditionMode2D"},
                         Case{EditionModeState::e3D, 1, "activateEditionMode3D"},
                         Case{static_cast<EditionModeState>(3), 1, "activateEditionMode3D"}}) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        app->answers.editionModeState = c.mode;
        BuildViewController& screen = open(QSize(390, 844));
        // Cleared between opening the editor and showing the panel, so an activation found below
        // belongs to the panel.
        callLog.clear();
        screen.showSettingsPanel();
        settle();
        // The panel switches its rows, then the editor switches the core and updates it.
        const Lines lines = take({"activateEditionMode", "update"});
        // Searching for the activation allows other lines around it, but the update must follow
        // directly. The two assertions keep the iterator from being read past the end.
        const auto activation = std::find(lines.begin(), lines.end(), c.activation);
        ASSERT_NE(activation, lines.end());
        ASSERT_NE(activation + 1, lines.end());
        EXPECT_EQ(*(activation + 1), "update 100");

        EXPECT_EQ(panel().segmentedControl()->selectedIndex(), c.segment);
        EXPECT_TRUE(panel().isVisible());
        EXPECT_FALSE(ui().toolBar->isVisible());
        // The rows of the segment's mode show.
        EXPECT_EQ(panel().lightView()->isVisibleTo(&panel()), c.segment == 1);
        // isVisibleTo() asks whether the row would show inside the panel, whatever the state of
        // the windows above it. Light belongs to the 3D segment and units to the plan, so exactly
        // one of the two shows.
        EXPECT_EQ(panel().measureUnitsView()->isVisibleTo(&panel()), c.segment == 0);
        screen.removeSettingsView();
        settle();
    }
}

TEST_F(EditorSettingsPanel, TheUsersClickOnTheModeSegmentSwitchesTheCoresMode) {
    openPanel();
    choose(panel().segmentedControl(), 1);
    // The whole list is compared, so one click must cause one activation and one update, in that
    // order; a second switch for the same click would fail here.
    EXPECT_EQ(take({"activateEditionMode", "update"}), (Lines{"activateEditionMode3D", "update 100"}));
    choose(panel().segmentedControl(), 0);
    EXPECT_EQ(take({"activateEditionMode", "update"}), (Lines{"activateEditionMode2D", "update 100"}));
}

// --- Closing -----------------------------------------------------------------------------

TEST_F(EditorSettingsPanel, ClosingSavesAndBringsTheBarsBackAndAHiddenPanelIsLeftAlone) {
    BuildViewController& screen = openPanel();
    // Hidden by hand before closing, so that finding it visible again proves the closing itself
    // brings it back.
    ui().toolEditBar->hide();
    screen.removeSettingsView();
    settle();
    EXPECT_EQ(take({"saveSettings"}), Lines{"saveSettings"});
    EXPECT_FALSE(panel().isVisible());
    EXPECT_TRUE(ui().toolBar->isVisible());
    EXPECT_TRUE(ui().toolEditBar->isVisible());
    EXPECT_TRUE(ui().homeBar->isVisible());

    // The first take() removed the saved line from the log, so a new one could only come from this
    // second call.
    screen.removeSettingsView();
    settle();
    EXPECT_TRUE(take({"saveSettings"}).empty()) << "a hidden panel is not saved again";
}

TEST_F(EditorSettingsPanel, OpeningClosesTheHomeBarsMenu) {
    BuildViewController& screen = open(QSize(390, 844));
    // Sets up the expanded bar and the open menu, the two things the opening has to undo: menu
    // mode back to small, the white view hidden and the width collapsed.
    screen.setHomeBarExpanded(true);
    ui().homeBar->setMenuMode(editorpanels::MenuMode::home);
    settle();
    screen.showSettingsPanel();
    settle();
    EXPECT_EQ(ui().homeBar->menuMode(), editorpanels::MenuMode::small);
    EXPECT_FALSE(ui().whiteView->isVisible());
    EXPECT_EQ(ui().homeBar->width(), BuildViewController::kHomeBarCollapsedWidth);
}

TEST_F(EditorSettingsPanel, AClickOnTheHomeBarClosesThePanelAndStillOpensItsMenu) {
    openPanel();
    click(ui().homeBar->menuButton());
    EXPECT_EQ(take({"saveSettings"}), Lines{"saveSettings"});
    EXPECT_FALSE(panel().isVisible());
    EXPECT_EQ(ui().homeBar->menuMode(), editorpanels::MenuMode::home) << "the home bar's own action ran";
}

TEST_F(EditorSettingsPanel, AClickOnABarsButtonClosesThePanelAndTheButtonStillActs) {
    // With snapping off, the button's toggle turns it on, which gives the log a definite line to
    // look for: setSnap true.
    app->answers.snap = false;
    openPanel();
    click(ui().toolEditBar->magnetismButton());
    // The order is part of the check: the panel saves and closes first, then the button acts.
    EXPECT_EQ(take({"saveSettings", "setSnap"}), (Lines{"saveSettings", "setSnap true"}));
    EXPECT_FALSE(panel().isVisible());
    EXPECT_TRUE(ui().toolBar->isVisible());
}

TEST_F(EditorSettingsPanel, AClickOnTheRenderViewClosesThePanelAndStillReachesTheCore) {
    openPanel();
    click(editorScreen->glkView(), bareRenderViewPoint());
    // Only presence is checked here, not order. The touch line carries further text after its
    // name, so it is matched by prefix, while saveSettings is matched whole.
    const Lines lines = take({"saveSettings", "dispatchTouchBegan", "dispatchTouchEnded"});
    EXPECT_NE(std::find(lines.begin(), lines.end(), "saveSettings"), lines.end());
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(),
                            [](const std::string& l) { return l.rfind("dispatchTouchBegan", 0) == 0; }));
    EXPECT_FALSE(panel().isVisible());
}

TEST_F(EditorSettingsPanel, EscClosesThePanelBeforeAnythingElse) {
    openPanel();
    // The key goes to the editor's screen and not to the panel, so closing does not depend on a
    // field in the panel having the focus.
    toolkit::testing::key(editorScreen, Qt::Key_Escape);
    settle();
    EXPECT_EQ(take({"saveSettings"}), Lines{"saveSettings"});
    EXPECT_FALSE(panel().isVisible());
}

// --- Corners and height ------------------------------------------------------------------

TEST_F(EditorSettingsPanel, APhoneOnItsSideRoundsEveryCornerAndHidesTheToolEditBar) {
    useDevice(Idiom::Phone, 2532, toolkit::DeviceProfile::kOrientationLandscapeLeft);
    openPanel(QSize(844, 390));
    EXPECT_GT(panel().cornerRadius(StyledView::BottomLeft), 0);
    // Looks at painted pixels, since a radius could be set without the card's corner being cut in
    // the picture.
    EXPECT_TRUE(bottomCornerIsCut());
    EXPECT_FALSE(ui().toolEditBar->isVisible());
    // The rows' own height is used unless it exceeds the view less a margin above and below. With
    // a margin of 8 the limit would be 390 - 16 = 374.
    EXPECT_EQ(editorScreen->constraints().settingsViewHeightConstraint.constant(),
              std::min(panel().stackViewSize().height(), 390 - 2 * editorScreen->state.margin));

    // Upright again: the top corners only, the bar back.
    useDevice(Idiom::Phone, 2532);
    // The profile changes before the resize, so the layout that the resize triggers already sees
    // the upright device.
    editorScreen->window()->resize(390, 844);
    settle();
    EXPECT_EQ(panel().cornerRadius(StyledView::TopLeft), SettingsView::kCornerRadius);
    EXPECT_EQ(panel().cornerRadius(StyledView::BottomLeft), 0);
    EXPECT_TRUE(ui().toolEditBar->isVisible());
}

TEST_F(EditorSettingsPanel, AnUprightPhoneKeepsTheLaidOutHeightATabletFitsTheRowsWithinTheView) {
    // Read from an editor whose panel was never opened; the later comparison shows that opening on
    // an upright phone leaves this constant alone.
    const double laidOut = [&] {
        BuildViewController& screen = open(QSize(390, 844));
        return screen.constraints().settingsViewHeightConstraint.constant();
    }();
    BuildViewController& phone = openPanel();
    // The size class decides both height and corners, so a wrong one stops the test here and not
    // in a misleading mismatch further down.
    ASSERT_EQ(toolkit::SizeClass::caseOf(&phone), toolkit::SizeClass::Case::CR);
    EXPECT_EQ(phone.constraints().settingsViewHeightConstraint.constant(), laidOut);
    EXPECT_EQ(panel().cornerRadius(StyledView::BottomRight), 0);

    useDevice(Idiom::Pad, 2732);
    BuildViewController& tablet = openPanel(QSize(1024, 1366));
    ASSERT_EQ(toolkit::SizeClass::caseOf(&tablet), toolkit::SizeClass::Case::RR);
    const double height = tablet.constraints().settingsViewHeightConstraint.constant();
    EXPECT_LE(height, 1366 - 2 * tablet.state.margin);
    // The card shrinks to its rows when they are shorter than the view; otherwise it is capped and
    // the rows have to scroll.
    EXPECT_EQ(height, std::min(panel().stackViewSize().height(), 1366 - 2 * tablet.state.margin));
    EXPECT_EQ(panel().cornerRadius(StyledView::BottomRight), SettingsView::kCornerRadius)
        << "four corners in RR";
}

// --- The keyboard ------------------------------------------------------------------------

TEST_F(EditorSettingsPanel, TheKeyboardMakesRoomInThePhonesPanelAndLiftsTheTabletsPanel) {
    BuildViewController& phone = openPanel();
    QWidget* rows = panel().scrollView()->widget();
    const QMargins before = rows->contentsMargins();
    phone.settingsPanelKeyboardWillShow(300);
    // On the phone the card stays put and the rows gain 300 points of bottom margin, the last
    // argument, so the lowest fields can scroll clear of the keyboard.
    EXPECT_EQ(rows->contentsMargins(), QMargins(0, 0, 0, 300));
    phone.settingsPanelKeyboardWillHide();
    EXPECT_EQ(rows->contentsMargins(), before);

    useDevice(Idiom::Pad, 2732);
    BuildViewController& tablet = openPanel(QSize(1024, 1366));
    // The resting position is kept to compare with: the tablet's card must rise by the keyboard's
    // full 300 points and come back to this exact value. Both sides use QRect::bottom(), so its -
    // 1 cancels out.
    const double bottom = panel().geometry().bottom();
    tablet.settingsPanelKeyboardWillShow(300);
    settle();
    EXPECT_EQ(panel().geometry().bottom(), bottom - 300);
    tablet.settingsPanelKeyboardWillHide();
    settle();
    EXPECT_EQ(panel().geometry().bottom(), bottom);
}

// --- What the panel reports --------------------------------------------------------------

TEST_F(EditorSettingsPanel, FeetRewriteTheSurfaceAndTheSlidersText) {
    app->answers.editionModeState = EditionModeState::ePlan;
    app->answers.indoorAreaSize = 42.5f;
    BuildViewController& screen = openPanel();
    // The flag and the thickness are answers the editor reads when it is told of the change, so
    // both must be in place before isChangingWallThicknessChanged().
    app->contextualMenu.answers.isChangingWallThickness = true;
    app->contextualMenu.answers.wallThickness = 0.3f;
    screen.isChangingWallThicknessChanged();
    settle();
    const QString metres = screen.contextualSlider()->textField()->text();

    // The unit the double reports is switched by hand before the click, so that the texts
    // rewritten in response to the click are already formatted in feet.
    app->settings.answers.inMeters = false;
    choose(panel().measureUnitsSegmentedControl(), 1);
    // The number stays 42.5 because the area answer is unchanged; only the unit differs. The
    // slider's text is merely required to differ from the metres.
    EXPECT_EQ(ui().surfaceView->surfaceLabel()->text(), QStringLiteral("42.5 ft²"));
    EXPECT_NE(screen.contextualSlider()->textField()->text(), metres);
}

TEST_F(EditorSettingsPanel, ThePadAndTheScaleBarFollowTheirSwitches) {
    app->answers.editionModeState = EditionModeState::e3D;
    openPanel();
    for (bool on : {true, false}) {
        panel().padSwitch()->setOn(on);
        // The switch is set in code and its handler called directly, in that order, because the
        // handler is given the switch and has to find the new value in it. On comes before off, so
        // each panel is seen to appear and to go.
        editorScreen->didChangeDirectionalPad(panel().padSwitch());
        EXPECT_EQ(ui().directionalPad->isVisibleTo(editorScreen), on);
        panel().scaleSwitch()->setOn(on);
        editorScreen->didChangeScaleView(panel().scaleSwitch());
        EXPECT_EQ(ui().scaleView->isVisibleTo(editorScreen), on);
    }
}

TEST_F(EditorSettingsPanel, CreditsOpenInASheetThatEscClosesAndNothingOpensWhenNoneIsRegistered) {
    app->answers.editionModeState = EditionModeState::e3D;
    openPanel();
    editorScreen->didTapCreditsButton(panel().creditsButton());
    settle();
    // The credits are wrapped in a navigation controller, so two casts are needed. Each gives null
    // for another type, and the assertion after it stops the test before the pointer is used.
    auto* navigation = qobject_cast<toolkit::NavigationController*>(editorScreen->presentedViewController());
    ASSERT_NE(navigation, nullptr);
    auto* credits = qobject_cast<onboarding::CreditsViewController*>(navigation->topViewController());
    ASSERT_NE(credits, nullptr);
    EXPECT_TRUE(credits->isInGame());
    // Esc is sent to the sheet next and has to dismiss it, which a sheet that is modal in
    // presentation would refuse.
    EXPECT_FALSE(navigation->isModalInPresentation());
    toolkit::testing::key(navigation, Qt::Key_Escape);
    settle();
    EXPECT_EQ(editorScreen->presentedViewController(), nullptr);

    const QString name = QString::fromLatin1(BuildViewController::kCreditsScreen);
    // Registers an empty factory under the same name, after which the click must present nothing.
    toolkit::ScreenRegistry::registerScreen(name, {}, nullptr);
    click(panel().creditsButton());
    EXPECT_EQ(editorScreen->presentedViewController(), nullptr);
    // The registry is shared by the whole process, so the factory is put back for the tests that
    // run later. The check above is an EXPECT, so this line runs even if it fails.
    toolkit::ScreenRegistry::registerScreen(name, {}, [] { return new onboarding::CreditsViewController; });
}

} // namespace build_view_settings_panel_test
