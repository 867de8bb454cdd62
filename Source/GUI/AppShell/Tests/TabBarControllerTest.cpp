// The tab bar of the main screens: its tabs in order with their titles and symbols, the
// what's-new badge as the setting says, the tabs left out when their registered entry is
// not a navigation stack, and the bar's colours as painted.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "GUI/AppShell/TabBarController.h"
#include "GUI/AppShell/Tests/LaunchFixture.h"
#include "GUI/AppShell/UserSettings.h"
#include "GUI/Toolkit/NavigationController.h"
#include "GUI/Toolkit/Palette.h"
#include "GUI/Toolkit/ScreenRegistry.h"
#include "GUI/Toolkit/Symbols.h"
#include "GUI/Toolkit/TabBar.h"
#include "GUI/Toolkit/Testing/Events.h"
#include "GUI/Toolkit/Testing/PixelProbe.h"
#include "Platform/LogCapture.h"

namespace tab_bar_test {

using shell::TabBarController;
using shell::testing::StandIn;
using toolkit::testing::colorAt;
using toolkit::testing::colorNear;
using toolkit::testing::picture;

// What each tab's registered name makes now.
enum class Made { Stack, PlainScreen, Nothing };

// These switches are static and are read each time a screen is made. A case can therefore change
// what a name gives after the names have been registered, as long as it does so before the tab bar
// is built.
struct Registered {
    static inline Made community = Made::Stack;
    static inline Made news = Made::Stack;
    static inline Made help = Made::Stack;

    // SetUp calls this for each case, while the registration is meant to happen once per process;
    // the flag makes the later calls do nothing.
    static void registerOnce() {
        static bool done = false;
        if (done) return;
        done = true;
        add("CommunityHomeViewController", &community);
        add("WhatsNewViewController", &news);
        add("HelpViewController", &help);
    }
    static void add(const char* name, const Made* made) {
        const QString file = QString::fromLatin1(name);
        // The factory keeps the name by value and a pointer to the switch. The pointer stays valid
        // because it leads to a static member, and going through it gives the value of the moment,
        // not the one at registration.
        toolkit::ScreenRegistry::registerScreen(file, file, [file, made]() -> toolkit::ViewController* {
            switch (*made) {
            case Made::Stack:
                return new toolkit::NavigationController(new StandIn(file));
            case Made::PlainScreen:
                return new StandIn(file);
            case Made::Nothing:
                break;
            }
            return nullptr;
        });
    }
};

class TabBarTest : public toolkit::testing::UiTestApp {
protected:
    void SetUp() override {
        UiTestApp::SetUp();
        shell::testing::StandIns::registerOnce();
        shell::testing::StandIns::projectsMenu = true;
        Registered::registerOnce();
        // A case may have left other values in the statics, so each one starts again with three
        // navigation stacks.
        Registered::community = Registered::news = Registered::help = Made::Stack;
    }
    void TearDown() override {
        // This flag outlives the fixture too and is lowered again so that it does not reach other
        // tests in the process.
        shell::testing::StandIns::projectsMenu = false;
        UiTestApp::TearDown();
    }

    // The registered tab bar, shown in a window.
    TabBarController& show() {
        auto* tabs = toolkit::ScreenRegistry::instantiateAs<TabBarController>(
            QString::fromLatin1(TabBarController::kRegisteredName));
        // An ASSERT cannot stand here, because it returns without a value and this function
        // returns a reference.
        EXPECT_NE(tabs, nullptr);
        window(QSize(375, 667), tabs);
        settle();
        return *tabs;
    }

    static QStringList titles(const TabBarController& tabs) {
        QStringList out;
        for (toolkit::ViewController* tab : tabs.viewControllers()) out.append(tab->tabBarItem().title());
        return out;
    }

    // Whether `image` has a pixel near `color`.
    static bool paints(const QImage& image, const QColor& color) {
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (colorNear(image.pixelColor(x, y), color, 12)) return true;
        return false;
    }
};

TEST_F(TabBarTest, HomeComesFirstThenCommunityWhatsNewAndHelpEachSelectable) {
    TabBarController& tabs = show();
    ASSERT_EQ(tabs.viewControllers().size(), 4);
    EXPECT_EQ(tabs.viewControllers().first()->objectName(), QStringLiteral("Projects"));
    // The extra parentheses keep the commas of the braced list from being read as further macro
    // arguments.
    EXPECT_EQ(titles(tabs), (QStringList{QStringLiteral("My projects"), QStringLiteral("Community"),
                                         QStringLiteral("What's new"), QStringLiteral("Help")}));
    const QStringList symbols{QStringLiteral("house"), QStringLiteral("person.2"), QStringLiteral("bell"),
                              QStringLiteral("questionmark.circle")};
    for (int i = 0; i < 4; ++i) {
        const toolkit::TabBarItem& item = tabs.viewControllers()[i]->tabBarItem();
        EXPECT_EQ(item.symbol(), symbols[i]);
        EXPECT_EQ(item.selectedSymbol(), symbols[i]);
        EXPECT_TRUE(toolkit::Symbols::exists(symbols[i])) << symbols[i].toStdString();
    }
    // The order starts away from the first tab and comes back to it last, so each tap has to
    // change the selection. Tapping the first tab at the start would prove nothing if it was
    // selected already.
    for (int i : {3, 1, 2, 0}) {
        toolkit::testing::tap(tabs.tabBar()->itemView(i));
        settle();
        EXPECT_EQ(tabs.selectedIndex(), i);
    }
}

TEST_F(TabBarTest, TheWhatsNewTabWearsAnEmptyBadgeUntilTheUserHasSeenIt) {
    struct Case {
        const char* name;
        std::optional<bool> hidden;
        bool badge;
        const char* line;
    };
    // An absent setting counts as false, so the badge shows until the setting is true. The log
    // line gives the value as it was read, the same for the first two cases.
    const Case cases[] = {{"absent", std::nullopt, true, "UserSettings.isBadgeHidden: false"},
                          {"false", false, true, "UserSettings.isBadgeHidden: false"},
                          {"true", true, false, "UserSettings.isBadgeHidden: true"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The setting outlives a turn of the loop, so it is removed first; otherwise the absent
        // case could find a stored value.
        defaults().remove(QString::fromLatin1(shell::UserSettings::kIsBadgeHidden));
        if (c.hidden) shell::UserSettings::setBadgeHidden(*c.hidden);
        // The line is logged while the tab bar is being made, so the capture opens before show().
        platform::ScopedLogCapture log;
        TabBarController& tabs = show();
        EXPECT_TRUE(log.contains(platform::kLogInfo, c.line));
        const toolkit::TabBarItem& news = tabs.viewControllers()[2]->tabBarItem();
        // An empty string is a badge without text, while nullopt is no badge at all. The two must
        // not be confused.
        EXPECT_EQ(news.badge(), c.badge ? std::optional<QString>(QString()) : std::nullopt);
        // The badge as painted: red at its place, or nothing there.
        toolkit::TabBar& bar = *tabs.tabBar();
        const QRectF place = bar.badgeRect(2);
        EXPECT_EQ(!place.isEmpty(), c.badge);
        if (c.badge) {
            const QColor painted = colorAt(picture(bar.itemView(2), 2.0), place.center());
            // Loose bounds on red and green accept any clear red, so the check does not depend on
            // the exact shade.
            EXPECT_GT(painted.red(), 180);
            EXPECT_LT(painted.green(), 120);
        }
        // No other item wears one.
        for (int i : {0, 1, 3}) EXPECT_FALSE(tabs.viewControllers()[i]->tabBarItem().badge().has_value());
        // The window takes the tab bar with it, so the references above must not be used from here
        // on. The next turn builds a new one with its own setting.
        delete tabs.window();
        settle();
    }
}

TEST_F(TabBarTest, AnEntryThatIsNotANavigationStackIsLeftOutAndTheOthersStillCome) {
    struct Case {
        const char* name;
        Made community;
        Made news;
        Made help;
        QStringList titles;
    };
    // An entry can fail in two ways, by giving a screen that is not a stack or by giving nothing.
    // Both drop that tab alone, the rest keep their order, and home remains even when the other
    // three are gone.
    const Case cases[] = {
        {"community a plain screen",
         Made::PlainScreen,
         Made::Stack,
         Made::Stack,
         {QStringLiteral("My projects"), QStringLiteral("What's new"), QStringLiteral("Help")}},
        {"what's new missing",
         Made::Stack,
         Made::Nothing,
         Made::Stack,
         {QStringLiteral("My projects"), QStringLiteral("Community"), QStringLiteral("Help")}},
        {"none of them", Made::Nothing, Made::PlainScreen, Made::Nothing, {QStringLiteral("My projects")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The switches are set before show(), since the factories read them while the tab bar is
        // being built.
        Registered::community = c.community;
        Registered::news = c.news;
        Registered::help = c.help;
        TabBarController& tabs = show();
        EXPECT_EQ(titles(tabs), c.titles);
        // The bar's own items are counted as well, so a tab that was left out may not leave an
        // empty place behind.
        EXPECT_EQ(tabs.tabBar()->items().size(), c.titles.size());
        delete tabs.window();
        settle();
    }
}

TEST_F(TabBarTest, TheBarIsOfTheThirdColourAndTheSelectedItemOfTheMainOne) {
    TabBarController& tabs = show();
    toolkit::TabBar& bar = *tabs.tabBar();
    const QColor main = toolkit::Palette::vmraMainColor().toQColor();
    EXPECT_EQ(bar.tintColor(), main);
    const QImage shot = picture(&bar, 2.0);
    // The point (2, 2) lies in the bar's corner, away from the symbols and titles, so it shows the
    // background. The alpha check adds that the bar is opaque and lets nothing through from below.
    EXPECT_TRUE(colorNear(colorAt(shot, QPointF(2, 2)), toolkit::Palette::vmraThirdColor().toQColor()));
    EXPECT_EQ(colorAt(shot, QPointF(2, 2)).alpha(), 255);
    // The selected home item is drawn in the main colour; the others are not.
    EXPECT_TRUE(paints(picture(bar.itemView(0), 2.0), main));
    EXPECT_FALSE(paints(picture(bar.itemView(1), 2.0), main));
}

} // namespace tab_bar_test
