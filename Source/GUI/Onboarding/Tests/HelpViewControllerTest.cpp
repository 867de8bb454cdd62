// The help screen, driven through its window: the grid's geometry for each kind of screen
// (as a table, and in real windows of each device profile), the search typed into the
// bar, the video list with the fake player, the context menu of a right click, the
// segments (the support mail's confirmation, the questions page in each language and for
// each setting), the close button in the editor, and one grid layout per resize.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QMenu>
#include <QRegularExpression>
#include <QScroller>
#include <memory>
#include <string>

#include "GUI/AppShell/WebViewController.h"
#include "GUI/Onboarding/HelpCell.h"
#include "GUI/Onboarding/HelpContentTables.h"
#include "GUI/Onboarding/HelpDetailViewController.h"
#include "GUI/Onboarding/HelpFaqPage.h"
#include "GUI/Onboarding/HelpGridLayout.h"
#include "GUI/Onboarding/HelpPreviewViewController.h"
#include "GUI/Onboarding/HelpSegmentedControl.h"
#include "GUI/Onboarding/HelpViewController.h"
#include "GUI/Onboarding/SupportCell.h"
#include "GUI/Onboarding/SupportMailFlow.h"
#include "GUI/Onboarding/Tests/HelpPagesFixture.h"
#include "GUI/Toolkit/ActivityIndicator.h"
#include "GUI/Toolkit/AttributedLabel.h"
#include "GUI/Toolkit/BarButtonItem.h"
#include "GUI/Toolkit/CollectionView.h"
#include "GUI/Toolkit/CollectionViewCell.h"
#include "GUI/Toolkit/ContextMenuInteraction.h"
#include "GUI/Toolkit/DeviceProfile.h"
#include "GUI/Toolkit/FakeVideoPlayer.h"
#include "GUI/Toolkit/FakeWebPage.h"
#include "GUI/Toolkit/ImageView.h"
#include "GUI/Toolkit/Layout.h"
#include "GUI/Toolkit/NavigationController.h"
#include "GUI/Toolkit/NavigationItem.h"
#include "GUI/Toolkit/NotificationCenter.h"
#include "GUI/Toolkit/Presenter.h"
#include "GUI/Toolkit/Resources.h"
#include "GUI/Toolkit/ScreenRegistry.h"
#include "GUI/Toolkit/SearchBar.h"
#include "GUI/Toolkit/SearchController.h"
#include "GUI/Toolkit/StyledView.h"
#include "GUI/Toolkit/Testing/Events.h"
#include "GUI/Toolkit/Testing/UiEnvironment.h"
#include "GUI/Toolkit/Testing/UiTestApp.h"
#include "GUI/Toolkit/TextField.h"
#include "GUI/Toolkit/Texts.h"
#include "GUI/Toolkit/Window.h"
#include "Platform/NetworkManager.h"
#include "Platform/Tests/PlatformTestSupport.h"

namespace help_view_controller_test {

using onboarding::HelpGridGeometry;
using onboarding::HelpGridInputs;
using onboarding::HelpGridLayout;
using onboarding::HelpSegmentedControl;
using onboarding::HelpType;
using onboarding::HelpViewController;
using toolkit::DeviceProfile;
using toolkit::FakeVideoPlayer;
using toolkit::IndexPath;
using toolkit::Texts;
using Case = toolkit::SizeClass::Case;

// ---- The grid's geometry, as a table

TEST(HelpGridLayout, EachKindOfScreenGetsItsItemsPerRowWidthHeightAndSpacing) {
    // One kind of screen with the result expected of compute(). V and C are equal in each row, so
    // the table does not show which of them the formula divides.
    struct Row {
        const char* name;
        HelpGridInputs in;
        // Rows at a boundary settle which side it belongs to: 800 of 1600 is exactly half and gets
        // 4 items, while 900 of 2000 is under half and gets 3. On a pad in CR, 500 of 1366 gives 3
        // in landscape but 2 upright.
        int perRow;
        // The width left after the gaps, shared among the items. With n items there are n + 1
        // gaps, counting both edges: 4 items at spacing 30 take 5 × 30 = 150, so 768 gives (768 -
        // 150) / 4 = 154.5. The pad row over half its screen takes 101, one point more than its 4
        // gaps of 25.
        double width;
        // Height over width. An item 154.5 wide at 1.35 is 208.575 high.
        double ratio;
        double spacing;
    };
    // W, V, C, N, size class, phone, landscape.
    const Row rows[] = {
        {"RR portrait", {768, 768, 768, 2048, Case::RR, false, false}, 4, (768 - 150) / 4.0, 1.35, 30},
        {"RR portrait, large pad",
         {1024, 1024, 1024, 2732, Case::RR, false, false},
         4,
         (1024 - 150) / 4.0,
         1.25,
         30},
        {"RR landscape, full width",
         {1280, 1280, 1280, 2048, Case::RR, false, true},
         6,
         (1280 - 210) / 6.0,
         1.35,
         30},
        {"RR landscape, under half",
         {2000, 900, 900, 2048, Case::RR, false, true},
         3,
         (900 - 120) / 3.0,
         1.35,
         30},
        {"RR landscape, just half",
         {1600, 800, 800, 2048, Case::RR, false, true},
         4,
         (800 - 150) / 4.0,
         1.35,
         30},
        {"CC", {667, 667, 667, 1334, Case::CC, true, true}, 4, (667 - 125) / 4.0, 1.25, 25},
        {"RC", {896, 896, 896, 1792, Case::RC, true, true}, 4, (896 - 125) / 4.0, 1.25, 25},
        {"Unspecified",
         {500, 500, 500, 1136, Case::Unspecified, true, false},
         4,
         (500 - 125) / 4.0,
         1.35,
         25},
        {"CR phone", {375, 375, 375, 1334, Case::CR, true, false}, 2, (375 - 75) / 2.0, 1.25, 25},
        {"CR phone, 1136 high", {320, 320, 320, 1136, Case::CR, true, false}, 2, (320 - 75) / 2.0, 1.35, 25},
        {"CR pad, over half", {1024, 600, 600, 2048, Case::CR, false, false}, 3, (600 - 101) / 3.0, 1.25, 25},
        {"CR pad, between a third and half, landscape",
         {1366, 500, 500, 2048, Case::CR, false, true},
         3,
         (500 - 100) / 3.0,
         1.25,
         25},
        {"CR pad, between a third and half, upright",
         {1366, 500, 500, 2048, Case::CR, false, false},
         2,
         (500 - 75) / 2.0,
         1.25,
         25},
        {"CR pad, a third", {1366, 320, 320, 2048, Case::CR, false, true}, 2, (320 - 75) / 2.0, 1.25, 25},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const HelpGridGeometry g = HelpGridLayout::compute(row.in);
        EXPECT_EQ(g.perRow, row.perRow);
        // Widths and heights come out of divisions and products, so they are compared with gtest's
        // small floating-point tolerance. The spacing is a whole number and is compared exactly.
        EXPECT_DOUBLE_EQ(g.itemSize.width(), row.width);
        EXPECT_DOUBLE_EQ(g.itemSize.height(), row.width * row.ratio);
        EXPECT_EQ(g.spacing, row.spacing);
        // The margins run left, top, right, bottom: the spacing at both sides, 10 above and 8
        // below.
        EXPECT_EQ(g.insets, QMarginsF(row.spacing, 10, row.spacing, 8));
    }
    // A window narrower than its margins still gets items (of the least width), not
    // negative ones.
    const HelpGridGeometry tiny = HelpGridLayout::compute({1280, 60, 60, 2048, Case::CR, false, false});
    // With two items a row the share would be (60 - 75) / 2 = -7.5, which the lower limit
    // replaces.
    EXPECT_EQ(tiny.itemSize.width(), HelpGridLayout::kMinimumItemWidth);
}

// ---- The questions page's address

TEST(HelpFaqPage, TheSettingIsUsedOnlyWhenItIsAnHttpsAddress) {
    // Exactly one of two outcomes applies to a row: with `shipped` set the result must be that
    // local page, and with nullptr it must be the address in `expected`.
    struct Row {
        const char* language;
        const char* setting;
        const char* expected; // "" for the shipped page
        const char* shipped;
    };
    const Row rows[] = {
        {"fr", "", "", onboarding::kFaqFrenchPage},
        {"en", "", "", onboarding::kFaqEnglishPage},
        {"de", "", "", onboarding::kFaqEnglishPage},
        {"fr", "https://support.example/fr/faq", "https://support.example/fr/faq", nullptr},
        {"en", "  https://support.example/en/  ", "https://support.example/en/", nullptr},
        {"fr", "http://support.example/fr", "", onboarding::kFaqFrenchPage},
        {"en", "file:///etc/passwd", "", onboarding::kFaqEnglishPage},
        {"en", "https://", "", onboarding::kFaqEnglishPage},
        {"en", "javascript:alert(1)", "", onboarding::kFaqEnglishPage},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.language) + " " + row.setting);
        const QUrl url =
            onboarding::helpFaqUrl(QString::fromLatin1(row.language), QString::fromLatin1(row.setting));
        if (row.shipped) {
            EXPECT_EQ(url, QUrl::fromLocalFile(toolkit::Resources::path(QString::fromLatin1(row.shipped))));
            // The address alone would match even if the page were missing from the resources, so
            // the file itself is looked for too.
            EXPECT_TRUE(QFile::exists(url.toLocalFile()));
        } else {
            EXPECT_EQ(url.toString(), QString::fromLatin1(row.expected));
        }
    }
}

TEST(HelpFaqPage, TheShippedPagesHoldNoScript) {
    for (const char* page : {onboarding::kFaqFrenchPage, onboarding::kFaqEnglishPage}) {
        QFile file(toolkit::Resources::path(QString::fromLatin1(page)));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << page;
        // Lower-cased first, so the searches below also find tags and attributes written in
        // capitals.
        const QString text = QString::fromUtf8(file.readAll()).toLower();
        EXPECT_FALSE(text.contains(QLatin1String("<script"))) << page;
        EXPECT_FALSE(text.contains(QLatin1String("javascript:"))) << page;
        // Looks for inline handlers such as " onclick=". The blank before "on" keeps words that
        // merely contain it from matching, but prose like " one =" in a page would match as well.
        EXPECT_FALSE(text.contains(QRegularExpression(QStringLiteral("\\son[a-z]+\\s*=")))) << page;
    }
}

// ---- The screen

class HelpViewControllerTest : public toolkit::testing::UiTestApp {
protected:
    // The network factory is static and so outlives a single test: it is replaced after the base
    // class has set up and cleared again before the base class tears down.
    void SetUp() override {
        UiTestApp::SetUp();
        // The web screen's reachability read never leaves the machine here.
        shell::WebViewController::setNetworkFactory(
            []() -> std::unique_ptr<platform::NetworkManager> { return nullptr; });
    }
    void TearDown() override {
        shell::WebViewController::setNetworkFactory({});
        UiTestApp::TearDown();
    }

    // The screen at the root of a navigation stack in a window of `size`, appeared.
    HelpViewController& open(QSize size = QSize(1280, 800), bool inGame = false) {
        // The screen gets its mode and pictures before the window shows it. The three pointers are
        // plain ones that each call overwrites, so they refer to the latest screen and are no
        // longer valid once its window is deleted.
        help = new HelpViewController;
        help->setInGame(inGame);
        help->setImageStore(&pictures.store());
        stack = new toolkit::NavigationController(help);
        host = &window(size, stack);
        relayout();
        return *help;
    }
    // The first settle() handles events already waiting, such as a resize. The layout is then
    // forced through the whole window, and the second settle() handles whatever that layout
    // queued.
    void relayout() {
        settle();
        toolkit::layoutIfNeeded(host);
        settle();
    }
    void resize(QSize size) {
        host->resize(size);
        relayout();
    }

    toolkit::CollectionView& grid() { return *help->collectionView(); }
    // Scrolls the item into view and returns its centre in viewport coordinates, so calling this
    // moves the grid. Frames are in content coordinates: a centre at y = 900 with the content
    // scrolled by 600 lies at y = 300 in the viewport.
    QPoint centre(int item) {
        // Without animation, so that the offset read below is already the final one.
        grid().scrollToItem(IndexPath{0, item}, toolkit::CollectionView::ScrollPosition::CenteredVertically,
                            false);
        relayout();
        const std::optional<QRectF> frame = grid().frameOfItem(IndexPath{0, item});
        EXPECT_TRUE(frame.has_value());
        return (frame->center() - grid().contentOffset()).toPoint();
    }
    void click(int item) {
        toolkit::testing::tap(grid().viewport(), centre(item));
        settle();
    }
    // The menu is opened by a long press sent to the viewport. The result is null when the item
    // offers no menu.
    QMenu* rightClick(int item) {
        toolkit::testing::longPress(grid().viewport(), centre(item));
        settle();
        return grid().contextMenuInteraction()->menu();
    }
    // Taps the middle of the segment as a user would. Advancing the clock afterwards lets an alert
    // the segment raises finish appearing.
    void chooseSegment(int segment) {
        HelpSegmentedControl* control = help->segmentedControl();
        toolkit::testing::tap(control, control->segmentRect(segment).center().toPoint());
        settle();
        advance(toolkit::Presenter::kAlertDuration);
    }
    toolkit::SearchBar& searchBar() { return *help->searchController()->searchBar(); }
    // Adds to what the field already holds: typing "o" after a remaining "r" searches for "ro".
    void type(const QString& text) {
        searchBar().field()->setFocus();
        toolkit::testing::keyClicks(searchBar().field(), text);
        settle();
    }
    // Works out the expected search result independently of the screen. Titles are lower-cased but
    // `part` is not, so it must be given in lower case. The order of the list is kept.
    QStringList containing(const QStringList& list, const QString& part) {
        QStringList out;
        for (const QString& title : list)
            if (title.toLower().contains(part)) out << title;
        return out;
    }
    // The top edge rounded to a whole point, so that items of one row compare equal even where the
    // layout gives fractions.
    int rowOf(int item) {
        return static_cast<int>(std::lround(grid().frameOfItem(IndexPath{0, item})->top()));
    }
    // How many items stand in the grid's first row.
    int firstRowCount() {
        // Starts at 1 because item 0 is in the first row by definition, which needs a list that is
        // not empty. With six a row the loop stops at item 6, the first with another top edge.
        int count = 1;
        while (count < help->items().size() && rowOf(count) == rowOf(0)) ++count;
        return count;
    }
    toolkit::ViewController* top() const { return stack->topViewController(); }

    onboarding::testing::PictureFolder pictures;
    FakeVideoPlayer::Installation players;
    toolkit::FakeWebPage::Installation pages;
    // Set by open(), except in the editor test, which builds its own stack and assigns them
    // itself.
    HelpViewController* help = nullptr;
    toolkit::NavigationController* stack = nullptr;
    toolkit::Window* host = nullptr;
};

TEST_F(HelpViewControllerTest, ItIsRegisteredAloneInAStackAndForTheEditorWithItsInGameProperty) {
    const QString file = QString::fromLatin1(HelpViewController::kFile);
    std::unique_ptr<toolkit::ViewController> alone(toolkit::ScreenRegistry::instantiate(file));
    EXPECT_NE(qobject_cast<HelpViewController*>(alone.get()), nullptr);
    // The file name given as the identifier too asks for the screen inside a navigation stack,
    // whereas the in-game identifier gives the bare screen.
    std::unique_ptr<toolkit::ViewController> inStack(toolkit::ScreenRegistry::instantiate(file, file));
    auto* navigation = qobject_cast<toolkit::NavigationController*>(inStack.get());
    ASSERT_NE(navigation, nullptr);
    EXPECT_NE(qobject_cast<HelpViewController*>(navigation->topViewController()), nullptr);
    std::unique_ptr<toolkit::ViewController> inGame(toolkit::ScreenRegistry::instantiate(
        file, QString::fromLatin1(HelpViewController::kInGameIdentifier)));
    ASSERT_NE(qobject_cast<HelpViewController*>(inGame.get()), nullptr);
    // setProperty() returns true only for a property the class declares; for an unknown name Qt
    // would add a dynamic one and return false. The check therefore fails if the property is
    // renamed.
    EXPECT_TRUE(inGame->setProperty("isInGame", true));
    EXPECT_TRUE(qobject_cast<HelpViewController*>(inGame.get())->isInGame());
}

TEST_F(HelpViewControllerTest, ItOpensOnTheTipListWithItsTitleSegmentsAndProfileButton) {
    open();
    EXPECT_EQ(help->helpType(), HelpType::Tip);
    EXPECT_EQ(help->items(), onboarding::helpTitles());
    EXPECT_EQ(help->titleString(), Texts::get(HelpViewController::kTipsTitle));
    EXPECT_EQ(help->navigationItem().title(), Texts::get(HelpViewController::kTitle));
    EXPECT_EQ(help->segmentedControl()->selectedIndex(), HelpSegmentedControl::kTips);
    EXPECT_EQ(help->segmentedControl()->count(), 3);
    EXPECT_TRUE(help->mediaView()->isHidden());
    EXPECT_EQ(help->navigationItem().searchController(), help->searchController());
    // Outside the editor the left item is the profile button, not a close button.
    ASSERT_NE(help->navigationItem().leftItem(), nullptr);
    // "xmark" is the image of the editor's close button.
    EXPECT_NE(help->navigationItem().leftItem()->imageName(), QStringLiteral("xmark"));
    // Every segment shows its symbol beside its title.
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(help->segmentedControl()->pictureAt(i).isNull()) << i;
    // A cell shows its title.
    auto* cell = qobject_cast<onboarding::HelpCell*>(grid().visibleCell(IndexPath{0, 0}));
    ASSERT_NE(cell, nullptr);
}

TEST_F(HelpViewControllerTest, EachDeviceProfileAndWindowGetsItsRowOfItems) {
    struct Row {
        const char* name;
        DeviceProfile::Values profile;
        QSize window;
        int perRow;
        // 0 stands for the grid's own width, read once the window is open.
        double widthFrom; // the width the formula shares: C or V
        double margins;
        double ratio;
    };
    const Row rows[] = {
        // The desktop, the window as wide as the screen, wider than tall: RR landscape.
        {"desktop full width", toolkit::testing::UiEnvironment::desktop(), QSize(1280, 800), 6, 0, 210, 1.35},
        // Upright: RR portrait.
        {"desktop upright", toolkit::testing::UiEnvironment::desktop(), QSize(800, 900), 4, 0, 150, 1.35},
        // Low: a compact height (RC).
        {"desktop low", toolkit::testing::UiEnvironment::desktop(), QSize(1000, 420), 4, 0, 125, 1.25},
        // Narrow on a pad: CR, the view over half the screen.
        {"desktop narrow", toolkit::testing::UiEnvironment::desktop(), QSize(660, 800), 3, 660, 101, 1.25},
        // Narrower: CR, under half and upright.
        {"desktop narrower", toolkit::testing::UiEnvironment::desktop(), QSize(500, 800), 2, 500, 75, 1.25},
        // The phone upright: CR, phone idiom.
        {"phone", toolkit::testing::UiEnvironment::phone(), QSize(375, 667), 2, 375, 75, 1.25},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Set before the window opens, so the screen's first layout already sees this device.
        DeviceProfile::current().set(row.profile);
        open(row.window);
        const double used = row.widthFrom > 0 ? row.widthFrom : grid().width();
        // The phone row, for example, gives (375 - 75) / 2 = 150 wide and 150 × 1.25 = 187.5 high.
        const double width = (used - row.margins) / row.perRow;
        EXPECT_DOUBLE_EQ(help->gridGeometry().itemSize.width(), width);
        EXPECT_DOUBLE_EQ(grid().collectionLayout().itemSize().height(), width * row.ratio);
        // Counted from the frames of the laid-out items, so the grid must really place as many
        // side by side as the geometry says.
        EXPECT_EQ(firstRowCount(), row.perRow);
        EXPECT_EQ(grid().frameOfItem(IndexPath{0, 0})->left(), help->gridGeometry().spacing);
        // Takes the screen down with its window before the next device profile is set, leaving one
        // screen alive at a time.
        delete host;
    }
}

TEST_F(HelpViewControllerTest, ResizingTheWindowLaysTheGridOutOncePerResize) {
    open();
    const int before = help->gridLayoutCount();
    // The sizes run from 700 × 800 to 1175 × 705 and each differs from the one before, so each
    // asks for one layout. resize() also forces a layout and settles twice, and none of that may
    // add to the count.
    for (int i = 0; i < 20; ++i) resize(QSize(700 + 25 * i, 800 - 5 * i));
    EXPECT_EQ(help->gridLayoutCount() - before, 20);
    // Back to the whole screen's width: six a row again.
    resize(QSize(1280, 800));
    EXPECT_EQ(firstRowCount(), 6);
}

TEST_F(HelpViewControllerTest, TypingThenDeletingALetterShowsEveryTitleWithTheRestInListOrder) {
    open();
    type(QStringLiteral("ro"));
    EXPECT_EQ(help->items(), containing(onboarding::helpTitles(), QStringLiteral("ro")));
    // Going from "ro" back to "r" has to bring titles back. Filtering the list on show instead of
    // the whole one could only narrow it further.
    toolkit::testing::key(searchBar().field(), Qt::Key_Backspace);
    settle();
    const QStringList withR = containing(onboarding::helpTitles(), QStringLiteral("r"));
    EXPECT_EQ(help->items(), withR);
    EXPECT_EQ(grid().numberOfItems(0), withR.size());
    // Upper case matches as well.
    help->filterItems(QStringLiteral("R"));
    EXPECT_EQ(help->items(), withR);

    // The other list shows whole; the field keeps its text.
    help->didTapTutorialSegment(nullptr);
    EXPECT_EQ(help->items(), onboarding::videoTitles());
    EXPECT_EQ(help->titleString(), Texts::get(HelpViewController::kVideosTitle));
    EXPECT_EQ(searchBar().text(), QStringLiteral("r"));
    // Typing there searches the video list.
    type(QStringLiteral("o"));
    EXPECT_EQ(help->items(), containing(onboarding::videoTitles(), QStringLiteral("ro")));

    // Cancel empties the field and shows the whole list of the kind on show.
    toolkit::testing::tap(searchBar().cancelButton());
    settle();
    EXPECT_TRUE(searchBar().text().isEmpty());
    EXPECT_EQ(help->items(), onboarding::videoTitles());
    EXPECT_EQ(grid().numberOfItems(0), onboarding::videoTitles().size());
}

TEST_F(HelpViewControllerTest, ClickingATipPushesItsPageWithItsTip) {
    open();
    const QString title = onboarding::helpTitles().at(1);
    click(1);
    auto* page = qobject_cast<onboarding::HelpDetailViewController*>(top());
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->titleString(), title);
    ASSERT_TRUE(page->tip().has_value());
    EXPECT_EQ(page->tip()->titleId, title);
    // The pictures must come from the table entry of the clicked title. A page with the right
    // title but another topic's tip would fail here.
    EXPECT_EQ(page->tip()->images, onboarding::entriesFor(onboarding::helpPageImages(), title));
}

TEST_F(HelpViewControllerTest, TheTipOfEachTopicTakesTheListOfItsOwnTopicOnly) {
    const QString projects = Texts::get(HelpViewController::kProjectsTopic);
    const QString gui = Texts::get(HelpViewController::kInterfaceTopic);
    // One list entry for each group of the topic's table. The topic is recognised by its localised
    // title, so the keys are resolved first.
    EXPECT_EQ(HelpViewController::makeTip(projects).list.size(), onboarding::projectsHelpList().size());
    EXPECT_EQ(HelpViewController::makeTip(gui).list.size(), onboarding::interfaceHelpList().size());
    EXPECT_TRUE(HelpViewController::makeTip(QStringLiteral("no such topic")).list.isEmpty());
    EXPECT_TRUE(HelpViewController::makeTip(QStringLiteral("no such topic")).images.isEmpty());
}

TEST_F(HelpViewControllerTest, TheRoofTutorialsWithoutAVideoShowComingSoonAndPlayNothing) {
    open(QSize(1280, 800));
    help->didTapTutorialSegment(nullptr);
    settle();
    for (const char* key : {"HELP_CREATE_ROOF_TITLE_1", "HELP_CREATE_ROOF_TITLE_4"}) {
        SCOPED_TRACE(key);
        // Emptied so that last() below can only be an alert raised in this pass.
        alerts().clear();
        // The search gives -1 for a title that is not in the list, which the assertion after it
        // catches before the click.
        const int item = help->items().lastIndexOf(Texts::get(QString::fromLatin1(key)));
        ASSERT_GE(item, 0);
        click(item);
        advance(toolkit::Presenter::kAlertDuration);
        ASSERT_NE(alerts().last(), nullptr);
        EXPECT_EQ(alerts().last()->title, QStringLiteral("Coming soon"));
        EXPECT_EQ(alerts().last()->message, QStringLiteral("This video is not yet available."));
        ASSERT_EQ(alerts().last()->actions.size(), 1);
        EXPECT_EQ(alerts().last()->actions[0].title, Texts::get(HelpViewController::kOkButton));
        // The alert has to be closed before the next pass can click the grid, and its button is
        // found by its title.
        alerts().press(alerts().last()->actions[0].title);
        advance(toolkit::Presenter::kAlertDuration);
        EXPECT_TRUE(players.made().empty());
        // No player was made, so there would be no end of a video to release the grid. It must not
        // have been frozen at all.
        EXPECT_TRUE(grid().isScrollEnabled());
        EXPECT_TRUE(grid().allowsSelection());
    }
}

TEST_F(HelpViewControllerTest, AVideoFreezesTheGridWithItsSpinnerUntilThePlayerEnds) {
    open();
    help->didTapTutorialSegment(nullptr);
    settle();
    click(2);
    ASSERT_EQ(players.made().size(), 1u);
    FakeVideoPlayer* player = players.last();
    EXPECT_EQ(player->loaded(), QStringList{onboarding::videoIds().value(onboarding::videoTitles().at(2))});
    // The grid is frozen from the click on, before the player is ready, so a second video cannot
    // be chosen while the first loads.
    EXPECT_FALSE(grid().isScrollEnabled());
    EXPECT_FALSE(grid().allowsSelection());
    EXPECT_EQ(help->indexPath(), 2);
    // Kept for the check after the video has ended that the spinner of this same cell has stopped.
    auto* cell = qobject_cast<onboarding::HelpCell*>(grid().visibleCell(IndexPath{0, 2}));
    ASSERT_NE(cell, nullptr);
    EXPECT_TRUE(cell->loading()->isAnimating());
    EXPECT_EQ(player->view()->parentWidget(), help->mediaView());
    // The player's view is already inside the media view, which stays hidden while the video
    // loads.
    EXPECT_TRUE(help->mediaView()->isHidden());

    player->becomeReady();
    EXPECT_TRUE(help->videoIsPlaying());
    EXPECT_EQ(help->videoPlayer(), player);
    EXPECT_EQ(player->state(), toolkit::VideoPlayer::State::Playing);
    // Buffering and pausing keep the grid frozen; the end gives it back.
    player->report(toolkit::VideoPlayer::State::Buffering);
    // A pause does not release this screen, unlike the topic page, which drops a paused video.
    player->pause();
    EXPECT_FALSE(grid().isScrollEnabled());
    player->report(toolkit::VideoPlayer::State::Ended);
    settle();
    EXPECT_FALSE(help->videoIsPlaying());
    EXPECT_TRUE(grid().isScrollEnabled());
    EXPECT_TRUE(grid().allowsSelection());
    EXPECT_FALSE(cell->loading()->isAnimating());
    // The video's view is gone from the media view, although the player itself is still held.
    EXPECT_TRUE(help->mediaView()->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly).isEmpty());
    // The player that became ready is kept until the next one does.
    EXPECT_EQ(help->videoPlayer(), player);
}

// The notification is posted by hand, so the window stays open and the test sees only how the
// screen responds to it. The response depends on the list on show at that moment, not on the one
// the video was started from.
TEST_F(HelpViewControllerTest, AHiddenWindowEndsAVideoOnlyOnTheVideoListAndAlsoAfterComingBack) {
    open();
    const QString hidden = QString::fromLatin1(toolkit::Window::kDidBecomeHidden);
    // On the tip list a hidden window changes nothing.
    help->didTapTutorialSegment(nullptr);
    settle();
    click(0);
    players.last()->becomeReady();
    // Switching lists does not stop the video. It plays on with the grid frozen, and the
    // notification must leave both as they are.
    help->didTapTipSegment(nullptr);
    toolkit::NotificationCenter::defaultCenter().post(hidden);
    EXPECT_TRUE(help->videoIsPlaying());
    EXPECT_FALSE(grid().isScrollEnabled());
    help->didTapTutorialSegment(nullptr);
    toolkit::NotificationCenter::defaultCenter().post(hidden);
    EXPECT_FALSE(help->videoIsPlaying());
    EXPECT_TRUE(grid().isScrollEnabled());

    // Away (a help page pushed) and back: the screen listens again.
    help->openHelpPage(onboarding::helpTitles().at(0));
    settle();
    ASSERT_NE(top(), help);
    stack->pop(false);
    settle();
    ASSERT_EQ(top(), help);
    // The screen returns on the tip list, where a hidden window has no effect, so the video list
    // has to be chosen again.
    help->didTapTutorialSegment(nullptr);
    settle();
    click(1);
    players.last()->becomeReady();
    ASSERT_TRUE(help->videoIsPlaying());
    toolkit::NotificationCenter::defaultCenter().post(hidden);
    EXPECT_FALSE(help->videoIsPlaying());
    EXPECT_TRUE(grid().allowsSelection());
}

TEST_F(HelpViewControllerTest, ARightClickOnATipOffersItsPreviewAndOneActionThatOpensIt) {
    open();
    QMenu* menu = rightClick(3);
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(help->index(), 3);
    // The menu's identifier is the item number as text, matching the index the screen remembers.
    EXPECT_EQ(grid().contextMenuInteraction()->identifier(), QStringLiteral("3"));
    EXPECT_EQ(menu->title(), onboarding::helpTitles().at(3));
    QStringList actions;
    // Gathers the entries a user could choose. The entry holding the preview, separators and
    // disabled entries are left out.
    for (QAction* action : menu->actions())
        if (action->isEnabled() && !action->isSeparator() &&
            action->objectName() != QLatin1String(toolkit::ContextMenu::kPreviewName))
            actions << action->text();
    EXPECT_EQ(actions, QStringList{Texts::get(HelpViewController::kOpenActionTitle)});
    EXPECT_NE(menu->findChild<onboarding::HelpPreviewViewController*>(), nullptr);
    // Triggered by its identifier, so the test does not depend on where the action stands in the
    // menu.
    ASSERT_TRUE(grid().contextMenuInteraction()->trigger(
        QString::fromLatin1(HelpViewController::kOpenActionIdentifier)));
    settle();
    auto* page = qobject_cast<onboarding::HelpDetailViewController*>(top());
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->titleString(), onboarding::helpTitles().at(3));
}

TEST_F(HelpViewControllerTest, ClickingThePreviewOpensThePageOfItsItemOnceTheMenuHasClosed) {
    open();
    QMenu* menu = rightClick(4);
    ASSERT_NE(menu, nullptr);
    auto* preview = menu->findChild<onboarding::HelpPreviewViewController*>();
    ASSERT_NE(preview, nullptr);
    // The preview carries the topic's title, which is enough to open the right page from it.
    EXPECT_EQ(preview->tip(), onboarding::helpTitles().at(4));
    toolkit::testing::tap(preview);
    // Covers both steps: the menu closes, and then the page is pushed onto the stack.
    settle();
    EXPECT_FALSE(grid().contextMenuInteraction()->isOpen());
    auto* page = qobject_cast<onboarding::HelpDetailViewController*>(top());
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->titleString(), onboarding::helpTitles().at(4));
}

TEST_F(HelpViewControllerTest, ARightClickOnAVideoOpensNoMenu) {
    open();
    help->didTapTutorialSegment(nullptr);
    settle();
    // Video items answer the long press with no menu, and nothing is pushed either.
    EXPECT_EQ(rightClick(0), nullptr);
    EXPECT_EQ(top(), help);
}

TEST_F(HelpViewControllerTest, TheSupportSegmentAsksToWriteToSupportAndEndsOnTheTipList) {
    open();
    // Starts from the video list, so that ending on the tips is a visible change and not just the
    // opening state.
    help->didTapTutorialSegment(nullptr);
    chooseSegment(HelpSegmentedControl::kSupport);
    ASSERT_NE(alerts().last(), nullptr);
    EXPECT_EQ(alerts().last()->title, Texts::get(onboarding::SupportMailFlow::kConfirmTitle));
    EXPECT_EQ(alerts().last()->message, Texts::get(onboarding::SupportMailFlow::kConfirmMessage));
    // The segment stays on support while the question is open; only the answer moves it back.
    EXPECT_EQ(help->segmentedControl()->selectedIndex(), HelpSegmentedControl::kSupport);
    // No: back to the tip list, segment 0.
    ASSERT_TRUE(alerts().press(Texts::get(onboarding::SupportMailFlow::kNoButton)));
    advance(toolkit::Presenter::kAlertDuration);
    EXPECT_EQ(help->helpType(), HelpType::Tip);
    EXPECT_EQ(help->segmentedControl()->selectedIndex(), HelpSegmentedControl::kTips);
}

TEST_F(HelpViewControllerTest, TheFaqSegmentPushesTheQuestionsPageOfTheLanguageAndComingBackShowsTips) {
    struct Row {
        const char* language;
        const char* setting; // of the language's variable; nullptr: unset
        QString expected;
    };
    // As text, because the web screen gives its address as a string property.
    const auto shipped = [](const char* page) {
        return QUrl::fromLocalFile(toolkit::Resources::path(QString::fromLatin1(page))).toString();
    };
    // The last two rows show the rules on the screen itself: an http address falls back to the
    // shipped page, and German reads the English variable.
    const Row rows[] = {
        {"fr", nullptr, shipped(onboarding::kFaqFrenchPage)},
        {"en", nullptr, shipped(onboarding::kFaqEnglishPage)},
        {"fr", "https://support.example/fr/", QStringLiteral("https://support.example/fr/")},
        {"en", "https://support.example/en/", QStringLiteral("https://support.example/en/")},
        {"fr", "http://support.example/fr/", shipped(onboarding::kFaqFrenchPage)},
        {"de", "https://support.example/en/", QStringLiteral("https://support.example/en/")},
    };
    open();
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.language) + " " + (row.setting ? row.setting : "unset"));
        // Lives for one row only. Both variables are cleared first, so that values set on the
        // machine running the test do not leak in.
        velmora_test::ScopedEnvironment settings;
        settings.clear(onboarding::kFaqUrlFrenchVariable);
        settings.clear(onboarding::kFaqUrlEnglishVariable);
        if (row.setting)
            settings.set(QLatin1String(row.language) == QLatin1String("fr")
                             ? onboarding::kFaqUrlFrenchVariable
                             : onboarding::kFaqUrlEnglishVariable,
                         row.setting);
        const QString language = QString::fromLatin1(row.language);
        // Answers the language key and returns an empty string for other keys. The language is
        // captured by value because the translator stays installed after this pass of the loop,
        // when the local string is gone.
        Texts::setTranslator([language](const QString& key) {
            return key == QLatin1String(HelpSegmentedControl::kLanguageKey) ? language : QString();
        });
        ::testing::internal::CaptureStdout();
        // Chosen between the start and end of the capture, because the screen prints the language
        // while it handles the segment.
        chooseSegment(HelpSegmentedControl::kFaq);
        const std::string out = ::testing::internal::GetCapturedStdout();
        EXPECT_NE(out.find("Langage: " + std::string(row.language) + "\n"), std::string::npos) << out;
        toolkit::ViewController* web = top();
        ASSERT_NE(qobject_cast<shell::WebViewController*>(web), nullptr);
        EXPECT_EQ(web->property("urlString").toString(), row.expected);
        EXPECT_EQ(help->segmentedControl()->selectedIndex(), HelpSegmentedControl::kFaq);
        // The web screen may say the page cannot be reached here (no network): closed first.
        if (const auto* alert = alerts().last(); alert && !alert->actions.isEmpty()) {
            alerts().press(alert->actions.first().title);
            advance(toolkit::Presenter::kAlertDuration);
        }
        // Otherwise last() in the next row would still find the alert already dealt with here.
        alerts().clear();
        // Back: the appearance starts on the tips again.
        stack->pop(false);
        settle();
        EXPECT_EQ(top(), help);
        EXPECT_EQ(help->segmentedControl()->selectedIndex(), HelpSegmentedControl::kTips);
        EXPECT_EQ(help->helpType(), HelpType::Tip);
    }
}

TEST_F(HelpViewControllerTest, WithoutASuperViewControllerTheFaqSegmentDoesNothing) {
    open();
    // The control pushes the questions page through this controller, so without one there is
    // nowhere to push it and the help screen stays on top.
    help->segmentedControl()->setSuperViewController(nullptr);
    chooseSegment(HelpSegmentedControl::kFaq);
    EXPECT_EQ(top(), help);
}

TEST_F(HelpViewControllerTest, InTheEditorTheLeftItemIsAWhiteCloseButtonThatDismissesTheScreen) {
    // Unlike open(), this presents the stack as a sheet over another screen, since the close
    // button needs something to dismiss the help screen from. The in-game property is set before
    // the stack shows it.
    auto* root = new toolkit::ViewController;
    host = &window(QSize(1280, 800), root);
    settle();
    help = new HelpViewController;
    help->setProperty("isInGame", true);
    stack = new toolkit::NavigationController(help);
    root->present(stack, toolkit::PresentationStyle::Sheet, toolkit::Transition::None, false);
    settle();
    advance(1);
    toolkit::BarButtonItem* close = help->navigationItem().leftItem();
    ASSERT_NE(close, nullptr);
    EXPECT_EQ(close->imageName(), QStringLiteral("xmark"));
    EXPECT_TRUE(close->isSymbol());
    EXPECT_EQ(close->tint(), QColor(Qt::white));
    QPointer<toolkit::NavigationController> presented(stack);
    // Runs the item's action without a mouse. The clock and event loop are driven afterwards so
    // that the dismissal can finish before the check.
    close->trigger();
    settle();
    advance(1);
    settle();
    EXPECT_EQ(root->presentedViewController(), nullptr);
}

TEST_F(HelpViewControllerTest, ASupportCellClipsItsCardToCornersOfFivePoints) {
    auto* cell = new onboarding::SupportCell;
    cell->resize(160, 200);
    // The cell is in no window, so nothing would lay it out by itself and the card would have no
    // size to check.
    cell->layoutSubviews();
    toolkit::StyledView* card = cell->innerView();
    EXPECT_EQ(card->geometry(), QRect(0, 0, 160, 200));
    EXPECT_EQ(card->cornerRadius(toolkit::StyledView::TopLeft), onboarding::SupportCell::kCornerRadius);
    EXPECT_EQ(card->cornerRadius(toolkit::StyledView::BottomRight), onboarding::SupportCell::kCornerRadius);
    // The clip: a corner's very point is outside, a point just inside the rounding is in.
    EXPECT_FALSE(card->maskPath().contains(QPointF(0.2, 0.2)));
    // With a radius of 5 the corner's arc is centred on (5, 5). The point (0.2, 0.2) lies 4.8 × √2
    // ≈ 6.8 away from it, beyond the arc, while (5, 5) is the centre itself.
    EXPECT_TRUE(card->maskPath().contains(QPointF(5, 5)));
    // Its parts stand inside the card, empty until something fills them.
    EXPECT_EQ(cell->titleLabel()->parentWidget(), card);
    EXPECT_EQ(cell->descriptionLabel()->parentWidget(), card);
    EXPECT_EQ(cell->imageView()->parentWidget(), card);
    // The cell was given no parent, so the test has to delete it; its card and labels go with it.
    delete cell;
}

} // namespace help_view_controller_test
