// The catalogue browser's header: its modes, its title, and what its controls report,
// driven by clicks and keys, with the recording bridge and the recording browser delegate
// writing one log.
#include "GUI/EditorPanels/BrowserHeader.h"

#include <gtest/gtest.h>

#include <QApplication>

#include "GUI/EditorPanels/Tests/Testing/RecordingBridge.h"
#include "GUI/Toolkit/Testing/Events.h"
#include "GUI/Toolkit/TextField.h"

namespace editorpanels {
namespace {

using Lines = std::vector<std::string>;
using toolkit::testing::tap;

// Drives one header through clicks, keys and direct calls, and checks both which rows it shows and
// what it reports. Calls to the core and calls to the browser delegate land in one log, so a test
// can compare their order as well as their content. Reading the log empties it.
class BrowserHeaderTest : public testing::RecordingBridge {
protected:
    void SetUp() override {
        RecordingBridge::SetUp();
        header = new BrowserHeader(host(QSize(420, 300)));
        header->setGeometry(0, 0, 420, 200);
        header->show();
        header->setDelegate(&browserDelegate);
        // The flags mean that this level is not a root, so the back buttons show, and that the
        // pipette is shown.
        header->configureTitle(QStringLiteral("Living room"), false, true);
        header->setHeaderMode(BrowserHeader::kTitleMode);
        settle();
        // Drops whatever the setup logged, so each test starts from an empty log.
        calls();
    }

    BrowserHeader* header = nullptr;
};

TEST_F(BrowserHeaderTest, EachModeShowsItsRows) {
    struct Case {
        int mode;
        bool titleShown;
        bool categoryShown;
        bool searchShown;
    };
    // Modes above 2 show what 2 shows.
    const Case cases[] = {
        {0, true, false, false}, {1, false, false, true}, {2, true, true, false}, {3, true, true, false}};
    // One header passes through the modes in turn, so each mode must also undo the one before:
    // mode 2 has to bring back the title that mode 1 hid.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        header->setHeaderMode(c.mode);
        // isHidden tells whether the row itself was hidden, whatever the state of its parents,
        // which is the part the header decides.
        EXPECT_EQ(!header->titleView()->isHidden(), c.titleShown);
        EXPECT_EQ(!header->categoryView()->isHidden(), c.categoryShown);
        EXPECT_EQ(!header->searchBar()->isHidden(), c.searchShown);
    }
}

TEST_F(BrowserHeaderTest, ARootHidesBothBackButtonsAndAHiddenPipetteStaysHiddenInEveryMode) {
    header->configureTitle(QStringLiteral("Furniture"), true, false);
    // The title is kept in two places, the button and the label, and one call must update both.
    EXPECT_EQ(header->titleButton()->titleFor(toolkit::Button::State::Normal), QStringLiteral("Furniture"));
    EXPECT_EQ(header->titleLabel()->text(), QStringLiteral("Furniture"));
    EXPECT_TRUE(header->backButton()->isHidden());
    EXPECT_TRUE(header->backgroundButton()->isHidden());
    // Changing the mode shows and hides rows, and must not bring back a pipette that
    // configureTitle turned off.
    for (int mode : {0, 1, 2, 3}) {
        header->setHeaderMode(mode);
        EXPECT_TRUE(header->pipetteButton()->isHidden()) << "mode " << mode;
    }
    // The header is still in mode 3, the last of the loop, so the buttons must return through this
    // call alone, with no change of mode after it.
    header->configureTitle(QStringLiteral("Sofas"), false, true);
    EXPECT_FALSE(header->backButton()->isHidden());
    EXPECT_FALSE(header->backgroundButton()->isHidden());
    EXPECT_FALSE(header->pipetteButton()->isHidden());
}

TEST_F(BrowserHeaderTest, TheControlsReportWithTheirSenders) {
    struct Case {
        const char* name;
        std::function<void()> click;
        Lines expected;
    };
    // The clicks are stored as functions and run only in the loop below, one at a time, so each
    // has the log to itself.
    const Case cases[] = {
        // A press on the row outside its controls lands on the background button, which
        // goes back as the back button does, and says so with the back button.
        {"background",
         [&] { tap(header->backgroundButton(), QPoint(3, BrowserHeader::kTitleRowHeight / 2)); },
         {"browser didTapBackBrowserButton backButton"}},
        {"back", [&] { tap(header->backButton()); }, {"browser didTapBackBrowserButton backButton"}},
        {"title", [&] { tap(header->titleButton()); }, {"browser didTapTitleButton titleButton"}},
        {"pipette",
         [&] { tap(header->pipetteButton()); },
         {"switchCurrentTool 7", "browser didTapPipetteButton pipetteButton"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.click();
        settle();
        // The comparison covers order too: for the pipette, the tool is switched first and the
        // delegate hears afterwards.
        EXPECT_EQ(calls(), c.expected);
    }
}

TEST_F(BrowserHeaderTest, ThePipetteSwitchesTheToolWithoutADelegate) {
    // A header may have no delegate. The call to the core does not depend on one, so its line is
    // the only one left.
    header->setDelegate(nullptr);
    tap(header->pipetteButton());
    settle();
    EXPECT_EQ(calls(), Lines{"switchCurrentTool 7"});
}

TEST_F(BrowserHeaderTest, AChangedSegmentIsReported) {
    header->setHeaderMode(BrowserHeader::kCategoryMode);
    settle();
    // The tap below has to land on another segment to count as a change, so the first must be the
    // selected one here.
    EXPECT_EQ(header->segmentedControl()->selectedIndex(), 0);
    // The rectangle is in the control's own coordinates, as the tap expects, so its centre falls
    // within the second segment.
    const QRectF second = header->segmentedControl()->segmentRect(1);
    tap(header->segmentedControl(), second.center().toPoint());
    settle();
    EXPECT_EQ(header->segmentedControl()->selectedIndex(), 1);
    EXPECT_EQ(calls(), Lines{"browser didTapSegmentedControl segmentedControl"});
}

TEST_F(BrowserHeaderTest, SearchShowsAndFocusesTheBarBeforeTheDelegateHears) {
    header->setHeaderMode(BrowserHeader::kCategoryMode);
    settle();
    // Shows that the callback ran. Without it, the expectations inside would be skipped unnoticed
    // if the delegate were never called.
    bool checked = false;
    // The rows are checked from inside the delegate's call, because after the tap it could no
    // longer be told whether they changed before or after the report.
    browserDelegate.onOperation = [&](const std::string& operation) {
        if (operation != "didTapSearchButton") return;
        checked = true;
        EXPECT_TRUE(header->titleView()->isHidden());
        EXPECT_TRUE(header->categoryView()->isHidden());
        EXPECT_FALSE(header->searchBar()->isHidden());
        EXPECT_TRUE(header->searchBar()->field()->hasFocus());
    };
    tap(header->searchButton());
    settle();
    EXPECT_TRUE(checked);
    EXPECT_EQ(calls(), Lines{"browser didTapSearchButton searchButton"});

    // The keys go to whichever widget holds the focus, not to the field by name, so the text
    // reaches the bar only if the focus is really there.
    toolkit::testing::keyClicks(QApplication::focusWidget(), QStringLiteral("sofa"));
    EXPECT_EQ(header->searchBar()->text(), QStringLiteral("sofa"));
}

TEST_F(BrowserHeaderTest, SearchModeShowsTheBarWithoutFocusingIt) {
    header->setHeaderMode(BrowserHeader::kSearchMode);
    settle();
    EXPECT_FALSE(header->searchBar()->isHidden());
    // Only the search button moves the focus. Setting the mode from code shows the bar, leaves the
    // focus alone and reports nothing to the delegate.
    EXPECT_FALSE(header->searchBar()->field()->hasFocus());
    EXPECT_TRUE(calls().empty());
}

TEST_F(BrowserHeaderTest, TheTextsComeFromTheTable) {
    EXPECT_EQ(header->searchBar()->placeholder(), QStringLiteral("Search"));
    EXPECT_EQ(header->segmentedControl()->titleAt(0), QStringLiteral("By room"));
    EXPECT_EQ(header->segmentedControl()->titleAt(1), QStringLiteral("By type"));
    // The list is compared in order, button by button. The parentheses around it keep the macro
    // from splitting it at its commas.
    EXPECT_EQ(header->buttons(), (QList<toolkit::Button*>{header->backgroundButton(), header->backButton(),
                                                          header->titleButton(), header->pipetteButton(),
                                                          header->searchButton()}));
}

} // namespace
} // namespace editorpanels
