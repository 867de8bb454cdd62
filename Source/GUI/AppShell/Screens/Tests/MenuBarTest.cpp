// The two menu bars: the gaps between their buttons by size class, what each button
// presents and from where, what they refuse, and the larger bar's titles.
#include <gtest/gtest.h>

#include <QVBoxLayout>
#include <functional>

#include "GUI/AppShell/Screens/MenuBar/MenuBar.h"
#include "GUI/AppShell/Screens/MenuBar/iPadMenuBar.h"
#include "GUI/AppShell/Screens/Tests/MenuBarStandIns.h"
#include "GUI/Toolkit/Layout.h"
#include "GUI/Toolkit/NavigationController.h"
#include "GUI/Toolkit/Presenter.h"
#include "GUI/Toolkit/ScreenRegistry.h"
#include "GUI/Toolkit/SizeClass.h"
#include "GUI/Toolkit/StackView.h"
#include "GUI/Toolkit/Testing/UiTestApp.h"
#include "GUI/Toolkit/Window.h"

namespace shell::testing {
namespace {

using editorpanels::MenuButton;

// The factory reads registeredMakeOtherClass when a screen is made, not when it is registered, so
// one registration serves both the tests that need the right class and the one that needs a wrong
// one.
template <typename Right> void registerDestination(const char* file, const char* identifier = "") {
    toolkit::ScreenRegistry::registerScreen(QString::fromLatin1(file), QString::fromLatin1(identifier),
                                            []() -> toolkit::ViewController* {
                                                if (registeredMakeOtherClass)
                                                    return new StandIn(QStringLiteral("Other"));
                                                return new Right;
                                            });
}

// Builds a host screen with a single bar for each call of host() and keeps the latest host in
// hostScreen. A test that presents taps a button, calls finish(), then reads the log and the
// host's presented screen.
class MenuBarTest : public toolkit::testing::UiTestApp {
protected:
    void SetUp() override {
        UiTestApp::SetUp();
        // The static local makes the registrations in the first SetUp of the process; later tests
        // find them in place.
        static const bool registered = [] {
            registerDestination<projects::ProjectsViewController>("ProjectsViewController");
            registerDestination<community::CommunityHomeViewController>("CommunityHomeViewController",
                                                                        "Community");
            registerDestination<projects::LibraryViewController>("LibraryViewController");
            registerDestination<onboarding::WhatsNewViewController>("WhatsNewViewController");
            registerDestination<onboarding::HelpViewController>("HelpViewController");
            return true;
        }();
        (void)registered;
        // The flag outlives a test, so it is cleared here as well as in TearDown: a test never
        // starts with wrong classes left over from another.
        registeredMakeOtherClass = false;
    }
    void TearDown() override {
        registeredMakeOtherClass = false;
        UiTestApp::TearDown();
    }

    // A "Host" screen in a window `width` points wide holding `bar` along its bottom.
    template <typename Bar> Bar& host(int width, bool setHost = true) {
        hostScreen = new StandIn(QStringLiteral("Host"));
        window(QSize(width, 667), hostScreen);
        auto* column = new QVBoxLayout(hostScreen);
        column->setContentsMargins(0, 0, 0, 0);
        column->addStretch();
        auto* bar = new Bar(hostScreen);
        // Either kind of bar gets MenuBar's height, cut to whole pixels as Qt takes them.
        bar->setFixedHeight(static_cast<int>(MenuBar::kHeight));
        column->addWidget(bar);
        // Left out, the bar is still a child widget of the host but has not been told which
        // controller to present from.
        if (setHost) bar->setSuperViewController(hostScreen);
        // Positions are read and buttons tapped right after this, so the layout must be complete.
        // The log is emptied last, to hold only what the test itself causes.
        settle();
        toolkit::layoutIfNeeded(hostScreen);
        clearLog();
        return *bar;
    }

    void finish() {
        // Presentations are animated: the transition's whole duration has to pass before its
        // outcome is checked.
        advance(toolkit::Presenter::kTransitionDuration);
        settle();
    }

    StandIn* hostScreen = nullptr;
};

TEST_F(MenuBarTest, OutsideRegularRegularTheButtonsSpreadOverTheWidth) {
    MenuBar& bar = host<MenuBar>(415);
    // Asserted first, since the spacing of 50 expected below belongs to the other size classes.
    ASSERT_NE(toolkit::SizeClass::caseOf(&bar), toolkit::SizeClass::Case::RR);
    EXPECT_EQ(bar.width(), 415);
    EXPECT_EQ(bar.horizontalStackView()->spacing(), 50);
    // The five buttons in the bar's order, left to right.
    const QList<MenuButton*> order{bar.homeButton(), bar.communityButton(), bar.libraryButton(),
                                   bar.newsButton(), bar.helpButton()};
    // Strictly rising left edges prove the order only; the size of the gaps is covered by the
    // spacing checked above.
    for (int i = 1; i < order.size(); ++i) EXPECT_LT(order[i - 1]->x(), order[i]->x());
}

TEST_F(MenuBarTest, InRegularRegularTheLayoutsSpacingStays) {
    MenuBar& bar = host<MenuBar>(415);
    const int before = bar.horizontalStackView()->spacing();
    // The override is set on the host, above the bar, and before the spacing is set by hand, so
    // that anything the change of class does to the spacing comes before the 24.
    toolkit::SizeClass::setOverride(
        hostScreen, toolkit::SizeClass{toolkit::SizeClass::Regular, toolkit::SizeClass::Regular});
    bar.horizontalStackView()->setSpacing(24);
    // The new width asks for another layout, the moment at which a bar that spreads its buttons
    // would write a spacing of its own. That 24 survives shows that the bar leaves it alone here.
    bar.resize(600, bar.height());
    toolkit::layoutIfNeeded(&bar);
    EXPECT_EQ(bar.horizontalStackView()->spacing(), 24);
    // Had the bar stood at 24 from the start, the check above would prove nothing.
    EXPECT_NE(before, 24);
}

// One row per button, so that the tests can run the same steps over the whole bar. `button` is
// filled with a pointer to a member function, which std::function calls on the bar it is given.
struct Click {
    const char* name;
    std::function<MenuButton*(MenuBar&)> button;
    // The screen presented, and the root of its stack for the one that is wrapped.
    const char* presented;
    // Null for a screen presented as it is. For a wrapped one the log names the
    // NavigationController, so the screen inside has to be checked through this name.
    const char* root;
};

const std::vector<Click>& clicks() {
    static const std::vector<Click> table{
        {"home", &MenuBar::homeButton, "Projects", nullptr},
        {"community", &MenuBar::communityButton, "NavigationController", "Community"},
        {"library", &MenuBar::libraryButton, "Library", nullptr},
        {"news", &MenuBar::newsButton, "WhatsNew", nullptr},
        {"help", &MenuBar::helpButton, "Help", nullptr},
    };
    return table;
}

TEST_F(MenuBarTest, EachButtonPresentsItsScreenFullScreenWithACrossDissolve) {
    for (const Click& click : clicks()) {
        SCOPED_TRACE(click.name);
        MenuBar& bar = host<MenuBar>(375);
        toolkit::testing::tap(click.button(bar));
        finish();
        // Comparing the whole list also proves that one tap presents exactly once.
        EXPECT_EQ(log(QStringLiteral("present")),
                  QStringList{QStringLiteral("present %1 on Host fullScreen crossDissolve animated")
                                  .arg(QString::fromLatin1(click.presented))});
        toolkit::ViewController* shown = hostScreen->presentedViewController();
        ASSERT_NE(shown, nullptr);
        if (click.root) {
            auto* stack = qobject_cast<toolkit::NavigationController*>(shown);
            ASSERT_NE(stack, nullptr);
            EXPECT_EQ(stack->rootViewController()->objectName(), QString::fromLatin1(click.root));
        }
        // Ends this round's window, so the next button starts from a host that presents nothing.
        // hostScreen must not be used again until host() sets it anew.
        delete hostScreen->window();
        settle();
    }
}

TEST_F(MenuBarTest, ADestinationOfAnotherClassOrNoHostPresentsNothing) {
    // The two refusals are tried separately over all the buttons: first a registered screen of the
    // wrong class, then a bar without a host.
    for (bool otherClass : {true, false}) {
        for (const Click& click : clicks()) {
            SCOPED_TRACE(std::string(click.name) + (otherClass ? " other class" : " no host"));
            registeredMakeOtherClass = otherClass;
            // The host is missing just when the class is right, so each round has a single reason
            // to refuse: true gives a wrong class with a host, false the right class without one.
            MenuBar& bar = host<MenuBar>(375, !otherClass ? false : true);
            toolkit::testing::tap(click.button(bar));
            finish();
            EXPECT_TRUE(log(QStringLiteral("present")).isEmpty());
            EXPECT_EQ(hostScreen->presentedViewController(), nullptr);
            delete hostScreen->window();
            settle();
        }
    }
}

TEST_F(MenuBarTest, TheLargerBarShowsTheFiveLocalisedTitlesUnderTheirIcons) {
    iPadMenuBar& bar = host<iPadMenuBar>(1024);
    const QList<MenuButton*> buttons{bar.homeButton(), bar.communityButton(), bar.libraryButton(),
                                     bar.newsButton(), bar.helpButton()};
    // Matched to `buttons` by index, so both lists must keep the same order.
    const QStringList titles{QStringLiteral("My projects"), QStringLiteral("Community"),
                             QStringLiteral("Library"), QStringLiteral("What's new"), QStringLiteral("Help")};
    for (int i = 0; i < buttons.size(); ++i) {
        SCOPED_TRACE(titles[i].toStdString());
        MenuButton* button = buttons[i];
        EXPECT_EQ(button->nameLabel()->text(), titles[i]);
        EXPECT_FALSE(button->iconImageView()->pixmap().isNull());
        // QRect::bottom() is the last row inside the rectangle: an icon at 0 with a height of 30
        // has its bottom at 29, and a title starting at 30 passes.
        EXPECT_GE(button->nameLabel()->geometry().top(), button->iconImageView()->geometry().bottom());
    }
    // The phone's bar has no titles.
    MenuBar& small = host<MenuBar>(375);
    // The small bar's buttons have the label too; it is the empty text that leaves the icon alone.
    EXPECT_TRUE(small.homeButton()->nameLabel()->text().isEmpty());
    EXPECT_FALSE(small.homeButton()->iconImageView()->pixmap().isNull());
}

} // namespace
} // namespace shell::testing
