// The home bar's modes, entries and help screen, driven by clicks, with the recording
// bridge and the recording home-bar delegate writing one log.
#include "GUI/EditorPanels/HomeBar.h"

#include <gtest/gtest.h>

#include <QPointer>
#include <functional>

#include "GUI/EditorPanels/HomeBarButton.h"
#include "GUI/EditorPanels/HomeButtons.h"
#include "GUI/EditorPanels/Tests/Testing/RecordingBridge.h"
#include "GUI/Toolkit/Animator.h"
#include "GUI/Toolkit/NavigationController.h"
#include "GUI/Toolkit/Palette.h"
#include "GUI/Toolkit/ScreenRegistry.h"
#include "GUI/Toolkit/SnapshotOverlay.h"
#include "GUI/Toolkit/ViewStyle.h"

namespace editorpanels {
namespace {

using Lines = std::vector<std::string>;
using toolkit::testing::tap;

// A help screen as the onboarding declares it: marked by its isInGame property.
class FakeHelpScreen : public toolkit::ViewController {
    Q_OBJECT
    Q_PROPERTY(bool isInGame READ isInGame WRITE setInGame)
public:
    bool isInGame() const { return inGame_; }
    void setInGame(bool inGame) { inGame_ = inGame; }

private:
    // Starts false, so reading true later proves that the bar set the property on the screen it
    // presented.
    bool inGame_ = false;
};

// Puts `factory` under the file and identifier the bar uses for help. An empty factory stands for
// "nothing registered", which both TearDown() and one of the help cases use.
void registerHelp(toolkit::ScreenRegistry::Factory factory) {
    toolkit::ScreenRegistry::registerScreen(HomeBar::kHelpFile, HomeBar::kHelpIdentifier, std::move(factory));
}

// A home bar inside an editor screen that the window's root presents, the recording
// delegate connected.
class HomeBarTest : public testing::RecordingBridge {
protected:
    void SetUp() override {
        RecordingBridge::SetUp();
        auto* root = new toolkit::ViewController();
        root->setObjectName(QStringLiteral("Root"));
        window(QSize(400, 900), root);
        editor = new toolkit::ViewController();
        editor->setObjectName(QStringLiteral("Editor"));
        // Presenting from the root gives the editor a presenter, so that dismissing it can be
        // logged as "dismiss Editor from Root". No transition and no animation keep this step out
        // of the fades the tests measure.
        root->present(editor, toolkit::PresentationStyle::FullScreen, toolkit::Transition::None, false);
        settle();
        build();
    }
    void TearDown() override {
        // The registry is reached through static calls and is not part of the fixture, so a
        // factory left in it would still be there for the next test.
        registerHelp({});
        RecordingBridge::TearDown();
    }
    // Replaces the bar with a fresh one in its starting mode, and may be called repeatedly within
    // a test. Pointers to the old bar's entries dangle afterwards, so fetch them again from `bar`.
    // On the first call `bar` is null and the delete does nothing.
    void build() {
        delete bar;
        bar = new HomeBar(editor->view());
        bar->setGeometry(0, 0, 275, 860);
        bar->setDelegate(&homeDelegate);
        bar->show();
        settle();
        // Both records are emptied last, after showing and settling, so a test sees only what it
        // causes itself. calls() hands over the lines gathered since the previous call, which is
        // why its result can be dropped here.
        clearLog();
        calls();
    }
    // Whether each entry of `entries` shows (as far as the bar goes).
    static std::vector<bool> shown(const std::array<HomeBarButton*, 6>& entries) {
        std::vector<bool> visible;
        // isVisible() also needs the ancestors to be visible, so this holds only while the bar and
        // the editor's window are shown.
        for (HomeBarButton* entry : entries) visible.push_back(entry->isVisible());
        return visible;
    }
    const std::vector<bool> all_ = std::vector<bool>(6, true);
    const std::vector<bool> none_ = std::vector<bool>(6, false);

    QPointer<toolkit::ViewController> editor;
    QPointer<HomeBar> bar;
};

TEST_F(HomeBarTest, StartsClosedWithOnlyTheMenuButton) {
    ASSERT_EQ(bar->menuMode(), MenuMode::small);
    EXPECT_TRUE(bar->menuView()->isVisible());
    EXPECT_TRUE(bar->menuButton()->isVisible());
    EXPECT_EQ(shown(bar->homeGroup()), none_);
    EXPECT_EQ(shown(bar->shareGroup()), none_);
    EXPECT_FALSE(bar->footerView()->isVisible());
    EXPECT_EQ(bar->view()->property("backgroundColor").value<QColor>(),
              toolkit::Palette::vmraMainColor().toQColor());
    // The bar lies flush with the left edge of its parent, so its left corners are square and only
    // the two right ones are rounded.
    EXPECT_DOUBLE_EQ(bar->cornerRadius(toolkit::StyledView::TopLeft), 0);
    EXPECT_DOUBLE_EQ(bar->cornerRadius(toolkit::StyledView::TopRight), HomeBar::kContentCornerRadius);
    EXPECT_DOUBLE_EQ(bar->cornerRadius(toolkit::StyledView::BottomRight), HomeBar::kContentCornerRadius);
    EXPECT_DOUBLE_EQ(bar->cornerRadius(toolkit::StyledView::BottomLeft), 0);
    EXPECT_TRUE(toolkit::shadowOf(bar).has_value());
    EXPECT_TRUE(calls().empty());
}

TEST_F(HomeBarTest, EachEntryHasItsPictureTitleAndAccessory) {
    // The rows hold pointers to the entries of the current bar, so build() must not run while they
    // are in use.
    struct Case {
        HomeBarButton* entry;
        const char* image;
        QString title;
        bool close;
        bool back;
    };
    bar->setMenuMode(MenuMode::home);
    const Case cases[] = {
        {bar->homeButton(), "homebar_white_home_icon", "My projects", true, false},
        {bar->importPlanButton(), "homebar_white_importshare_icon", "Import a plan", false, false},
        {bar->importShareButton(), "homebar_white_share_icon", "Community / Share", false, false},
        {bar->arButton(), "homebar_white_ar_icon", "Augmented reality", false, false},
        {bar->settingsButton(), "homebar_white_settings_icon", "Settings", false, false},
        {bar->helpButton(), "homebar_white_help_icon", "Help", false, false},
        {bar->communityButton(), "homebar_white_community_icon", "Share with the community", false, true},
        {bar->shareProjectButton(), "homebar_white_file_icon", "Send the project file", false, false},
        {bar->shareScreenshotButton(), "homebar_white_screenshot_icon", "Share screenshots", false, false},
        {bar->printButton(), "homebar_white_print_icon", "Print the plan", false, false},
        {bar->export3dButton(), "homebar_white_obj_icon", "3D export", false, false},
        {bar->vrButton(), "homebar_white_vr_icon", "Virtual reality", false, false},
    };
    // A title longer than the entry is wide goes on by words on the next line.
    EXPECT_GT(bar->communityButton()->titleLabel()->lineCount(120), 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry->objectName().toStdString());
        EXPECT_EQ(c.entry->imageName(), QString::fromLatin1(c.image));
        EXPECT_FALSE(c.entry->imageView()->image().isNull());
        EXPECT_EQ(c.entry->titleLabel()->text(), c.title);
        // isVisibleTo() asks whether the button would show if its entry did. The share entries are
        // hidden in home mode, so isVisible() would be false for the community entry's back button
        // even though that entry has one.
        EXPECT_EQ(c.entry->closeButton()->isVisibleTo(c.entry), c.close);
        EXPECT_EQ(c.entry->backButton()->isVisibleTo(c.entry), c.back);
    }
}

TEST_F(HomeBarTest, MenuThenImportShareFadesTheShareGroupIn) {
    // With a clocked animator the fade moves only when the test calls advance(), so its middle can
    // be inspected without depending on real time.
    environment().animator().setMode(toolkit::Animator::Mode::Clocked, &environment().scheduler());
    tap(bar->menuButton());
    EXPECT_EQ(bar->menuMode(), MenuMode::home);
    EXPECT_FALSE(bar->menuView()->isVisible());
    EXPECT_EQ(shown(bar->homeGroup()), all_);
    EXPECT_EQ(shown(bar->shareGroup()), none_);

    tap(bar->importShareButton()->button());
    EXPECT_EQ(bar->menuMode(), MenuMode::share);
    // The home group goes at once; the share group comes from under a fading snapshot.
    EXPECT_EQ(shown(bar->homeGroup()), none_);
    // The share entries count as visible before the fade has moved at all, because the fade is
    // done by the snapshot lying over them and not by the entries themselves.
    EXPECT_EQ(shown(bar->shareGroup()), all_);
    auto* cover = bar->findChild<toolkit::SnapshotOverlay*>();
    ASSERT_NE(cover, nullptr);
    // The snapshot covers the entries while it fades, so it must let the mouse through or clicks
    // during the fade would be swallowed.
    EXPECT_TRUE(cover->testAttribute(Qt::WA_TransparentForMouseEvents));
    advance(0.25);
    ASSERT_TRUE(cover);
    // A quarter of a second is about halfway. The wide bounds show that the fade is under way
    // without fixing its curve.
    EXPECT_GT(cover->opacity(), 0.1);
    EXPECT_LT(cover->opacity(), 0.9);
    // 0.25 and 0.26 make 0.51 seconds, just past the half second, after which no snapshot may be
    // left in the bar.
    advance(0.26);
    settle();
    EXPECT_EQ(bar->findChild<toolkit::SnapshotOverlay*>(), nullptr);
    // The last word names the control that was tapped: the menu button itself, but for an entry
    // the button inside it. There is no analytics line, as neither tap logs an event.
    EXPECT_EQ(calls(), (Lines{"home didTapMenuButton menuButton",
                              "home didTapImportShareButton importShareButton.button"}));
}

TEST_F(HomeBarTest, BackFromTheShareGroupShowsTheHomeGroupAtOnce) {
    bar->setMenuMode(MenuMode::home);
    bar->setMenuMode(MenuMode::share);
    // The move to share happens and settles before the animator is clocked. Otherwise its own
    // snapshot could still be there and spoil the later check that going back creates none.
    settle();
    environment().animator().setMode(toolkit::Animator::Mode::Clocked, &environment().scheduler());
    tap(bar->communityButton()->backButton());
    EXPECT_EQ(bar->menuMode(), MenuMode::home);
    EXPECT_EQ(shown(bar->homeGroup()), all_);
    EXPECT_EQ(shown(bar->shareGroup()), none_);
    EXPECT_EQ(bar->findChild<toolkit::SnapshotOverlay*>(), nullptr);
    // Only the tap is told. The two setMenuMode() calls above leave no line, so changing the mode
    // from code does not reach the delegate.
    EXPECT_EQ(calls(), Lines{"home didTapMenuBackButton communityButton.backButton"});
}

TEST_F(HomeBarTest, CloseFromTheHomeGroupClosesTheBar) {
    tap(bar->menuButton());
    // Drops the line from opening the menu, leaving only the close tap for the comparison at the
    // end.
    calls();
    tap(bar->homeButton()->closeButton());
    EXPECT_EQ(bar->menuMode(), MenuMode::small);
    EXPECT_TRUE(bar->menuView()->isVisible());
    EXPECT_EQ(shown(bar->homeGroup()), none_);
    EXPECT_EQ(calls(), Lines{"home didTapCloseButton homeButton.closeButton"});
}

TEST_F(HomeBarTest, EachEntryLogsItsEventThenTellsTheDelegate) {
    struct Case {
        // An accessor and not a pointer to the entry, because build() deletes the bar and makes a
        // new one for each case.
        HomeBarButton* (HomeBar::*entry)() const;
        MenuMode mode;
        const char* event; // null: none
        const char* operation;
    };
    const Case cases[] = {
        {&HomeBar::importPlanButton, MenuMode::home, "Import_plan_button_clicked", "didTapImportPlanButton"},
        {&HomeBar::importShareButton, MenuMode::home, nullptr, "didTapImportShareButton"},
        {&HomeBar::arButton, MenuMode::home, "AR_button_clicked", "didTapArProjectButton"},
        {&HomeBar::settingsButton, MenuMode::home, nullptr, "didTapSettingsButton"},
        {&HomeBar::helpButton, MenuMode::home, nullptr, "didTapHelpButton"},
        {&HomeBar::homeButton, MenuMode::home, nullptr, "didBackToProjectsMenu"},
        {&HomeBar::communityButton, MenuMode::share, "Share_with_community_button_clicked",
         "didTapShareInCommunityButton"},
        {&HomeBar::shareProjectButton, MenuMode::share, "Share_VMRA_file_button_clicked",
         "didTapShareProjectButton"},
        {&HomeBar::shareScreenshotButton, MenuMode::share, "Share_screenshots_button_clicked",
         "didTapShareScreenshotButton"},
        {&HomeBar::printButton, MenuMode::share, "Print_plan_2D_button_clicked", "didTapPrintButton"},
        {&HomeBar::export3dButton, MenuMode::share, nullptr, "didTapExport3dButton"},
        {&HomeBar::vrButton, MenuMode::share, "VR_button_clicked", "didTapVrButton"},
    };
    // Twelve cases run with and without a delegate, 24 fresh bars in all. The second round shows
    // that the analytics event does not depend on anyone listening and that a null delegate is
    // accepted.
    for (bool withDelegate : {true, false}) {
        for (const Case& c : cases) {
            build();
            if (!withDelegate) bar->setDelegate(nullptr);
            bar->setMenuMode(MenuMode::home);
            // Share is entered by way of home, the same path a user's clicks take.
            if (c.mode == MenuMode::share) bar->setMenuMode(MenuMode::share);
            settle();
            calls();
            HomeBarButton* entry = (bar->*c.entry)();
            SCOPED_TRACE(entry->objectName().toStdString() + (withDelegate ? "" : " without a delegate"));
            tap(entry->button());
            // For the community entry this gives "analyticsLogEvent
            // Share_with_community_button_clicked" and then "home didTapShareInCommunityButton
            // communityButton.button". Without a delegate only the first line stays, and an entry
            // with no event, such as 3D export, then expects nothing at all.
            Lines expected;
            if (c.event) expected.push_back(std::string("analyticsLogEvent ") + c.event);
            if (withDelegate)
                expected.push_back(std::string("home ") + c.operation + " " +
                                   entry->objectName().toStdString() + ".button");
            EXPECT_EQ(calls(), expected);
            // No editor to present from or dismiss here.
            EXPECT_TRUE(log("present").isEmpty());
            EXPECT_TRUE(log("dismiss").isEmpty());
        }
    }
}

TEST_F(HomeBarTest, TheHomeEntryTellsTheDelegateThenDismissesTheEditor) {
    // Gives the bar the controller to dismiss. Without it the same tap tells the delegate but
    // dismisses nothing, as the test of all entries checks.
    bar->setSuperViewController(editor);
    bar->setMenuMode(MenuMode::home);
    tap(bar->homeButton()->button());
    EXPECT_EQ(calls(), Lines{"home didBackToProjectsMenu homeButton.button"});
    EXPECT_EQ(log("dismiss"), QStringList{"dismiss Editor from Root"});
}

TEST_F(HomeBarTest, HelpIsPresentedAsASheetOnlyForTheHelpScreen) {
    struct Case {
        const char* name;
        toolkit::ScreenRegistry::Factory factory;
        bool withEditor;
        bool presented;
    };
    // Presenting needs both an editor to present from and a registered screen that has the
    // isInGame property. The first row meets both conditions and each other row breaks just one:
    // no editor, no factory, or a plain controller without the property.
    const Case cases[] = {
        {"the help screen", [] { return new FakeHelpScreen(); }, true, true},
        {"no editor", [] { return new FakeHelpScreen(); }, false, false},
        {"nothing registered", {}, true, false},
        {"another screen", [] { return new toolkit::ViewController(); }, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        build();
        // Overwrites the previous row's factory, so the row with an empty one really finds nothing
        // to create.
        registerHelp(c.factory);
        if (c.withEditor) bar->setSuperViewController(editor);
        bar->setMenuMode(MenuMode::home);
        tap(bar->helpButton()->button());
        settle();
        // The delegate is told in every case.
        EXPECT_EQ(calls(), Lines{"home didTapHelpButton helpButton.button"});
        // The cast gives null both when nothing is presented and when something other than a
        // navigation controller is. The empty "present" log checked below rules out the second.
        auto* navigation = qobject_cast<toolkit::NavigationController*>(editor->presentedViewController());
        if (!c.presented) {
            EXPECT_EQ(navigation, nullptr);
            EXPECT_TRUE(log("present").isEmpty());
            continue;
        }
        EXPECT_EQ(log("present"), QStringList{"present NavigationController on Editor sheet none animated"});
        ASSERT_NE(navigation, nullptr);
        EXPECT_FALSE(navigation->isModalInPresentation());
        ASSERT_NE(navigation->rootViewController(), nullptr);
        EXPECT_TRUE(navigation->rootViewController()->property(HomeBar::kHelpInGameProperty).toBool());
        // Frees the editor for the following rows. They expect no presented navigation controller
        // and would otherwise find this one.
        navigation->dismiss(false);
        settle();
    }
}

} // namespace
} // namespace editorpanels

#include "HomeBarTest.moc"
