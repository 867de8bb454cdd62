// The what's-new screen on the bridge's recording trophies: its six rows in key order, a
// search that filters nothing, one trophy count per appearance, and the badge of its own
// tab cleared (and the setting stored) wherever the tab bar puts that tab, nothing stored
// outside a tab bar.
#include <gtest/gtest.h>

#include <QPointer>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "GUI/AppShell/AppGlobals.h"
#include "GUI/AppShell/UserSettings.h"
#include "GUI/Bindings/Testing/CallLog.h"
#include "GUI/Bindings/Testing/RecordingWrappers.h"
#include "GUI/Onboarding/NewsCell.h"
#include "GUI/Onboarding/NewsContent.h"
#include "GUI/Onboarding/WhatsNewViewController.h"
#include "GUI/Toolkit/AttributedLabel.h"
#include "GUI/Toolkit/ImageStore.h"
#include "GUI/Toolkit/ImageView.h"
#include "GUI/Toolkit/Layout.h"
#include "GUI/Toolkit/NavigationController.h"
#include "GUI/Toolkit/NavigationItem.h"
#include "GUI/Toolkit/ScreenRegistry.h"
#include "GUI/Toolkit/SearchBar.h"
#include "GUI/Toolkit/StyledView.h"
#include "GUI/Toolkit/TabBar.h"
#include "GUI/Toolkit/TabBarController.h"
#include "GUI/Toolkit/TableView.h"
#include "GUI/Toolkit/Testing/UiTestApp.h"
#include "GUI/Toolkit/TextField.h"
#include "GUI/Toolkit/Window.h"

namespace {

using onboarding::NewsCell;
using onboarding::WhatsNewViewController;

const QString kFile = QString::fromLatin1(WhatsNewViewController::kFile);

// Each test gets a fresh fixture, and so an empty log_. The shared globals outlive the fixture, so
// they are reset on the way in and on the way out, and no test sees the core objects or settings
// another one left there.
class WhatsNewTest : public toolkit::testing::UiTestApp {
protected:
    void SetUp() override {
        UiTestApp::SetUp();
        shell::AppGlobals::shared().reset();
        shell::CoreObjects core;
        // The recording application writes its calls into log_, which is how trophyCounts() can
        // read them back. It is the only core object filled in; the rest of CoreObjects keeps its
        // defaults.
        core.app = std::make_unique<bindings::testing::RecordingApplication>(log_);
        shell::AppGlobals::shared().adoptCore(std::move(core));
    }
    void TearDown() override {
        // The image store is shared by the whole process, so the resolver that the missing-icon
        // test installs would otherwise stay in force for later tests. The base class is torn down
        // next, while the globals still hold the recording application, and log_ goes last, with
        // the fixture.
        toolkit::ImageStore::shared().setResolver(toolkit::ImageStore::defaultResolver());
        UiTestApp::TearDown();
        shell::AppGlobals::shared().reset();
    }

    // The tab's navigation stack, as the tab bar asks for it.
    static toolkit::NavigationController* newsStack() {
        // Passing kFile twice asks for the screen registered under that file with the same string
        // as its identifier, which is the navigation stack; with kFile alone the registry gives
        // the bare screen. The cast yields null if something else is registered there.
        return qobject_cast<toolkit::NavigationController*>(
            toolkit::ScreenRegistry::instantiate(kFile, kFile));
    }
    // The stack must not be null, because it is dereferenced at once. The result is null when the
    // top screen is of another type.
    static WhatsNewViewController* screenOf(toolkit::NavigationController* stack) {
        return qobject_cast<WhatsNewViewController*>(stack->topViewController());
    }

    int trophyCounts() {
        int count = 0;
        // The comparison adds 1 for a matching line and 0 for any other. The whole line has to
        // match, so a trophy call with another name is not counted.
        for (const std::string& line : log_.lines()) count += line == "incrementTrophy quoi_de_neuf";
        return count;
    }

    // The rows the table shows now, by their titles.
    static QStringList shownTitles(toolkit::TableView& table) {
        QStringList titles;
        for (int row = 0; row < table.numberOfItems(0); ++row) {
            table.scrollToItem({0, row}, toolkit::CollectionView::ScrollPosition::None, false);
            toolkit::layoutIfNeeded(&table);
            auto* cell = qobject_cast<NewsCell*>(table.visibleCell({0, row}));
            titles.append(cell ? cell->titleLabel()->text() : QStringLiteral("<none>"));
        }
        return titles;
    }

    bindings::testing::CallLog log_;
};

// The expected titles, from the texts table, in key order.
QStringList expectedTitles() {
    const char* keys[] = {
        "01_whats_new_new_ui",       "02_whats_new_new_textures", "03_whats_new_trophies_avatars",
        "04_whats_new_new_measures", "05_whats_new_roofs",        "06_whats_new_export3d"};
    QStringList titles;
    // Each key must be present in newsContents(), since the found iterator is dereferenced without
    // a check. The titles go through the same text lookup as the screen's, so the comparison holds
    // in whichever language is active.
    for (const char* key : keys)
        titles.append(
            toolkit::Texts::get(onboarding::newsContents().constFind(QString::fromLatin1(key))->title));
    return titles;
}

TEST_F(WhatsNewTest, ShowsTheSixNoveltiesInKeyOrderWithTheirTranslatedTexts) {
    toolkit::NavigationController* stack = newsStack();
    ASSERT_NE(stack, nullptr);
    window(QSize(375, 667), stack);
    settle();
    WhatsNewViewController* screen = screenOf(stack);
    ASSERT_NE(screen, nullptr);

    EXPECT_EQ(screen->keys(), (QStringList{"01_whats_new_new_ui", "02_whats_new_new_textures",
                                           "03_whats_new_trophies_avatars", "04_whats_new_new_measures",
                                           "05_whats_new_roofs", "06_whats_new_export3d"}));
    const QStringList titles = shownTitles(*screen->tableView());
    EXPECT_EQ(titles, expectedTitles());
    // Both lists come from the same lookup, so they would also agree if it handed back raw keys.
    // Checking the prefix rules that out.
    for (const QString& title : titles)
        EXPECT_FALSE(title.startsWith(QStringLiteral("WHATS_NEW_"))) << title.toStdString();
    EXPECT_EQ(screen->navigationItem().title(), toolkit::Texts::get(WhatsNewViewController::kTitle));

    // Reading the titles has moved the table down to its last row, so the first row is brought
    // back and laid out before its cell is examined.
    screen->tableView()->scrollToItem({0, 0}, toolkit::CollectionView::ScrollPosition::Top, false);
    toolkit::layoutIfNeeded(screen->tableView());
    auto* first = qobject_cast<NewsCell*>(screen->tableView()->visibleCell({0, 0}));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->height(), static_cast<int>(WhatsNewViewController::kRowHeight));
    EXPECT_EQ(first->selectionStyle(), toolkit::TableViewCell::SelectionStyle::None);
    EXPECT_DOUBLE_EQ(first->containerView()->cornerRadius(toolkit::StyledView::TopLeft),
                     NewsCell::kCornerRadius);
    EXPECT_FALSE(first->iconImageView()->image().isNull());
    EXPECT_FALSE(first->descriptionLabel()->text().isEmpty());
}

TEST_F(WhatsNewTest, TypingFiltersNothingReturnHidesTheKeyboardAndCancelShowsTheSameRows) {
    toolkit::NavigationController* stack = newsStack();
    window(QSize(375, 667), stack);
    settle();
    WhatsNewViewController* screen = screenOf(stack);
    toolkit::SearchBar* bar = screen->searchBar();
    toolkit::testing::tap(bar->field());
    settle();
    // Without this the later check that Return takes the focus away would pass even if the field
    // had never had it.
    ASSERT_TRUE(bar->field()->hasFocus());
    // The typed word occurs in just one of the six keys, 05_whats_new_roofs, so a filter working
    // on the keys would leave one row instead of six.
    toolkit::testing::keyClicks(bar->field(), QStringLiteral("roof"));
    settle();
    EXPECT_EQ(screen->tableView()->numberOfItems(0), 6);
    EXPECT_EQ(shownTitles(*screen->tableView()), expectedTitles());

    toolkit::testing::key(bar->field(), Qt::Key_Return);
    settle();
    EXPECT_FALSE(bar->field()->hasFocus());

    toolkit::testing::tap(bar->cancelButton());
    settle();
    EXPECT_EQ(screen->tableView()->numberOfItems(0), 6);
    EXPECT_EQ(shownTitles(*screen->tableView()), expectedTitles());
}

TEST_F(WhatsNewTest, AMissingIconLeavesTheIconEmptyAndTheTextsShown) {
    const toolkit::ImageStore::Resolver shipped = toolkit::ImageStore::defaultResolver();
    // The lambda keeps its own copy of the default resolver and passes other files on to it. Only
    // names starting with "whatsnew_" resolve to an empty path, which stands for a missing icon.
    // It has to be installed before configure() asks for the image.
    toolkit::ImageStore::shared().setResolver([shipped](const QString& file) {
        return file.startsWith(QStringLiteral("whatsnew_")) ? QString() : shipped(file);
    });
    // The cell is used on its own, without a table or a window, so the test depends on configure()
    // alone.
    NewsCell cell;
    cell.resize(375, 120);
    cell.configure(QStringLiteral("05_whats_new_roofs"));
    EXPECT_TRUE(cell.iconImageView()->image().isNull());
    EXPECT_EQ(cell.titleLabel()->text(),
              toolkit::Texts::get(toolkit::TextKey("WHATS_NEW_V5.0.0_ROOFS_TITLE")));
    EXPECT_EQ(cell.descriptionLabel()->text(),
              toolkit::Texts::get(toolkit::TextKey("WHATS_NEW_V5.0.0_ROOFS_DESCRIPTION")));

    // A key the table does not hold leaves the cell as it was.
    cell.configure(QStringLiteral("07_unknown"));
    EXPECT_EQ(cell.titleLabel()->text(),
              toolkit::Texts::get(toolkit::TextKey("WHATS_NEW_V5.0.0_ROOFS_TITLE")));
}

TEST_F(WhatsNewTest, EveryAppearanceCountsOnceTowardsTheTrophy) {
    auto* tabs = new toolkit::TabBarController;
    auto* other = new toolkit::ViewController;
    toolkit::NavigationController* stack = newsStack();
    // The other screen comes first and is the one selected at the start, so the news stack is in
    // the tab bar but has not appeared yet, and the count is still 0.
    tabs->setViewControllers({other, stack});
    window(QSize(375, 667), tabs);
    settle();
    EXPECT_EQ(trophyCounts(), 0);
    for (int visit = 1; visit <= 3; ++visit) {
        tabs->setSelectedIndex(1);
        settle();
        EXPECT_EQ(trophyCounts(), visit);
        // Going back to the first tab makes the news screen disappear, so the next selection is a
        // new appearance. The counts after the three visits are 1, 2 and 3.
        tabs->setSelectedIndex(0);
        settle();
    }
}

// The badge belongs to the tab holding the screen, wherever the bar puts it: taking a
// fixed index cleared another tab's badge, or went out of range in a shorter bar.
TEST_F(WhatsNewTest, TheFirstAppearanceClearsTheBadgeOfItsOwnTabAtAnyPlace) {
    // Place 0 is left out because the first tab is selected at the start: the screen would appear
    // before the output is captured. Place 3 is the last index of the four tabs.
    for (int place : {1, 2, 3}) {
        SCOPED_TRACE(place);
        // The previous round stored the setting, so it is removed here; otherwise the next first
        // appearance would print true instead of false.
        defaults().remove(QString::fromLatin1(shell::UserSettings::kIsBadgeHidden));
        auto* tabs = new toolkit::TabBarController;
        QList<toolkit::ViewController*> screens;
        for (int i = 0; i < 4; ++i) screens.append(i == place ? newsStack() : new toolkit::ViewController);
        // An empty string is still a badge, distinct from std::nullopt, which means none. Every
        // tab gets one, so clearing the wrong tab would show up.
        for (toolkit::ViewController* tab : screens) tab->tabBarItem().setBadge(QString());
        tabs->setViewControllers(screens);
        toolkit::Window& shown = window(QSize(375, 667), tabs);
        settle();

        ::testing::internal::CaptureStdout();
        tabs->setSelectedIndex(place);
        settle();
        const std::string first = ::testing::internal::GetCapturedStdout();
        // The printed value is the one read before the setting is stored: the output says false,
        // although isBadgeHidden() is already true by the time the test asks.
        EXPECT_NE(first.find("UserSettings.isBadgeHidden: false\n"), std::string::npos) << first;
        EXPECT_TRUE(shell::UserSettings::isBadgeHidden());
        // With place 2, for example, tabs 0, 1 and 3 must still hold the empty badge and tab 2
        // must hold none.
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(screens[i]->tabBarItem().badge(),
                      i == place ? std::nullopt : std::optional<QString>(QString()))
                << "tab " << i;

        // Leaving and returning gives a second appearance in the same window, which now finds the
        // stored setting and prints true.
        tabs->setSelectedIndex(0);
        settle();
        ::testing::internal::CaptureStdout();
        tabs->setSelectedIndex(place);
        settle();
        const std::string later = ::testing::internal::GetCapturedStdout();
        EXPECT_NE(later.find("UserSettings.isBadgeHidden: true\n"), std::string::npos) << later;
        shown.close();
        settle();
    }
}

TEST_F(WhatsNewTest, OutsideATabBarItPrintsTheSettingAndStoresNothing) {
    ::testing::internal::CaptureStdout();
    window(QSize(375, 667), newsStack());
    settle();
    const std::string out = ::testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("UserSettings.isBadgeHidden: false\n"), std::string::npos) << out;
    // Looking for the key itself tells a setting never written from one stored as false, which
    // would print the same. The trophy is counted even without a tab bar.
    EXPECT_FALSE(defaults().contains(QString::fromLatin1(shell::UserSettings::kIsBadgeHidden)));
    EXPECT_EQ(trophyCounts(), 1);
}

TEST_F(WhatsNewTest, IsRegisteredAloneAndInsideItsTabStack) {
    // No window takes these screens, so the unique pointers delete them. The stack is checked for
    // null before screenOf() dereferences it.
    std::unique_ptr<toolkit::ViewController> alone(toolkit::ScreenRegistry::instantiate(kFile));
    EXPECT_NE(qobject_cast<WhatsNewViewController*>(alone.get()), nullptr);
    std::unique_ptr<toolkit::NavigationController> stack(newsStack());
    ASSERT_NE(stack, nullptr);
    EXPECT_NE(screenOf(stack.get()), nullptr);
}

TEST_F(WhatsNewTest, TheProfileButtonIsTheLeftItemOnceShown) {
    toolkit::NavigationController* stack = newsStack();
    window(QSize(375, 667), stack);
    settle();
    // Only the number of left items is checked, after the screen has been shown in a window.
    EXPECT_EQ(screenOf(stack)->navigationItem().leftItems().size(), 1);
}

} // namespace
