/*
 * Checks the navigation controller, its bar, the tab bar controller and the window hooks by acting
 * on real widgets and reading what follows. Screens write their appearance hooks to a log, and the
 * tests compare it whole, so both the set of hooks and their order matter. Tests clear the log
 * just before the action they examine. Layout is checked in coordinates mapped to a common parent,
 * and painting by sampling colours from a picture. Changes that need pending work are followed by
 * settle().
 */
#include <gtest/gtest.h>

#include <memory>

#include "GUI/Toolkit/AttributedLabel.h"
#include "GUI/Toolkit/BarButtonItem.h"
#include "GUI/Toolkit/Button.h"
#include "GUI/Toolkit/DeviceProfile.h"
#include "GUI/Toolkit/NavigationBar.h"
#include "GUI/Toolkit/NavigationController.h"
#include "GUI/Toolkit/NavigationItem.h"
#include "GUI/Toolkit/NotificationCenter.h"
#include "GUI/Toolkit/TabBar.h"
#include "GUI/Toolkit/TabBarController.h"
#include "GUI/Toolkit/Testing/UiTestApp.h"
#include "GUI/Toolkit/Window.h"
#include "Screens.h"

using toolkit::BarButtonItem;
using toolkit::Button;
using toolkit::DeviceProfile;
using toolkit::NavigationBar;
using toolkit::NavigationController;
using toolkit::SizeClass;
using toolkit::TabBarController;
using toolkit::ViewController;
using toolkit::Window;
using toolkit::testing::colorAt;
using toolkit::testing::colorNear;
using toolkit::testing::picture;
using toolkit::testing::tap;
using toolkit_test::Screen;

namespace {

// Hosts a navigation controller with one root screen in a phone-sized window, so each test starts
// with the root on screen.
class NavigationControllerInWindow : public toolkit::testing::UiTestApp {
protected:
    void SetUp() override {
        // The base set-up has to run first, as the screens and the window are made on top of it.
        UiTestApp::SetUp();
        root = new Screen(QStringLiteral("Root"));
        root->setTitle(QStringLiteral("Projects"));
        navigation = new NavigationController(root);
        navigation->setObjectName(QStringLiteral("Navigation"));
        host = &window(QSize(375, 667), navigation);
        // Drops the hooks that showing the root has logged, so a test sees only what its own
        // actions cause.
        clearLog();
    }

    // The rectangle of `widget` in the window's coordinates.
    QRect inWindow(const QWidget* widget) const {
        // mapTo() needs an ancestor of the widget as its target, so this works for widgets inside
        // the host window.
        return QRect(widget->mapTo(host, QPoint(0, 0)), widget->size());
    }

    Screen* root = nullptr;
    NavigationController* navigation = nullptr;
    Window* host = nullptr;
};

class TabBarControllerInWindow : public toolkit::testing::UiTestApp {};
class WindowHooks : public toolkit::testing::UiTestApp {};
class NavigationBarLayout : public toolkit::testing::UiTestApp {};

} // namespace

TEST_F(NavigationControllerInWindow, PushAndPopRunTheHooksAndTheBackItemPops) {
    auto* detail = new Screen(QStringLiteral("Detail"));
    navigation->push(detail, true);
    // The new screen loads before the old one is told to leave. Both "will" hooks come before both
    // "did" hooks, and in either pair the leaving screen is first. The list is complete straight
    // after an animated push, without the clock moving.
    EXPECT_EQ(log(), (QStringList{"push Detail on Navigation", "Detail.viewDidLoad", "Root.viewWillDisappear",
                                  "Detail.viewWillAppear", "Root.viewDidDisappear", "Detail.viewDidAppear"}));
    EXPECT_EQ(navigation->topViewController(), detail);
    EXPECT_EQ(detail->navigationController(), navigation);
    EXPECT_TRUE(detail->isVisible());
    EXPECT_FALSE(root->isVisible());

    // The back item reads the title of the screen below, and a click on it pops.
    Button* back = navigation->navigationBar()->backButton();
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->titleFor(Button::State::Normal), "Projects");
    clearLog();
    tap(back);
    EXPECT_EQ(log(), (QStringList{"pop Detail", "Detail.viewWillDisappear", "Root.viewWillAppear",
                                  "Detail.viewDidDisappear", "Root.viewDidAppear"}));
    // The popped screen is gone from the stack, and with only the root left the bar has no back
    // button.
    EXPECT_EQ(navigation->viewControllers(), QList<ViewController*>{root});
    EXPECT_EQ(navigation->navigationBar()->backButton(), nullptr);
    EXPECT_EQ(navigation->pop(true), nullptr); // the root stays

    // Popping to the root skips the hooks of the screens that were never on screen.
    auto* a = new Screen(QStringLiteral("A"));
    auto* b = new Screen(QStringLiteral("B"));
    navigation->push(a, false);
    navigation->push(b, false);
    clearLog();
    // The popped screens come back top first. A was covered by B and therefore logs its pop but no
    // hooks.
    EXPECT_EQ(navigation->popToRoot(false), (QList<ViewController*>{b, a}));
    EXPECT_EQ(log(), (QStringList{"pop B", "pop A", "B.viewWillDisappear", "Root.viewWillAppear",
                                  "B.viewDidDisappear", "Root.viewDidAppear"}));
}

TEST_F(NavigationControllerInWindow, AMinimalBackModeLeavesTheBareArrowOnTheScreensAbove) {
    root->navigationItem().setBackTitle(QStringLiteral("Home"));
    // The mode is set on the root's item, yet it shapes the back button seen on the screen above.
    // In minimal mode the text is empty and the arrow image stays, even though a back title is
    // set.
    root->navigationItem().setBackButtonDisplayMode(toolkit::NavigationItem::BackButtonDisplayMode::Minimal);
    navigation->push(new Screen(QStringLiteral("Detail")), false);
    Button* back = navigation->navigationBar()->backButton();
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->titleFor(Button::State::Normal), QString());
    EXPECT_EQ(back->imageNameFor(Button::State::Normal), "chevron.left");
    // Set back while the screen above shows: its back item reads the text again.
    root->navigationItem().setBackButtonDisplayMode(toolkit::NavigationItem::BackButtonDisplayMode::Default);
    // A push and a pop bring Detail back to the top, and its back button then reads "Home", the
    // back title, and not the root's title "Projects".
    navigation->push(new Screen(QStringLiteral("Other")), false);
    navigation->pop(false);
    // The button is fetched anew, since the bar may have replaced the earlier one during the push
    // and pop.
    back = navigation->navigationBar()->backButton();
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->titleFor(Button::State::Normal), "Home");
}

TEST_F(NavigationControllerInWindow, TheBarShowsTheTopItemAndItsItemsAct) {
    int saved = 0;
    int closed = 0;
    root->navigationItem().setLeftItem(BarButtonItem::system(BarButtonItem::Kind::Cancel, [&] { ++closed; }));
    auto* save = BarButtonItem::withTitle(QStringLiteral("Save"), [&] { ++saved; });
    // An empty action is allowed: tapping the item still sends its signal, as the heard list shows
    // further down.
    auto* trash = BarButtonItem::system(BarButtonItem::Kind::Trash, {});
    root->navigationItem().setRightItems({save, BarButtonItem::fixedSpace(20), trash});
    // The items get their views and places when the bar is laid out, so views are read after this.
    settle();

    toolkit::NavigationBar* bar = navigation->navigationBar();
    EXPECT_EQ(bar->titleLabel()->text(), "Projects");
    // view() gives a general widget; the cast both checks that the item is a button and gives
    // access to its title.
    auto* cancel = qobject_cast<Button*>(root->navigationItem().leftItem()->view());
    ASSERT_NE(cancel, nullptr);
    EXPECT_EQ(cancel->titleFor(Button::State::Normal), "Cancel");
    ASSERT_NE(save->view(), nullptr);
    ASSERT_NE(trash->view(), nullptr);
    // The first right item is the outermost; the fixed space keeps 20 points between them.
    EXPECT_GT(save->view()->x(), trash->view()->x());
    // The gap is measured from the right edge of the inner item to the left edge of the outer one.
    EXPECT_GE(save->view()->x() - (trash->view()->x() + trash->view()->width()), 20);
    // The title stays centred on the bar while it clears the items.
    const QRect title = bar->titleLabel()->geometry();
    // The two-point tolerance covers integer halves, as both the label and the bar may have an odd
    // width.
    EXPECT_NEAR(title.center().x(), bar->width() / 2, 2);
    EXPECT_GE(title.left(), cancel->geometry().right());

    // Beside the item's own action, anyone may hear the click.
    QStringList heard;
    QObject listener;
    // The item is captured by value, because the loop variable is gone by the time a signal
    // arrives.
    for (BarButtonItem* item : {save, trash})
        QObject::connect(item, &BarButtonItem::triggered, &listener,
                         [&heard, item] { heard << item->title(); });
    tap(save->view());
    tap(cancel);
    tap(trash->view());
    EXPECT_EQ(saved, 1);
    EXPECT_EQ(closed, 1);
    // Cancel has no listener here and shows up only in its own counter. Trash has no title, so it
    // adds an empty string.
    EXPECT_EQ(heard, (QStringList{"Save", ""}));

    // A change of the item shows at once.
    root->navigationItem().setTitle(QStringLiteral("Kitchen"));
    EXPECT_EQ(bar->titleLabel()->text(), "Kitchen");
    // Edit reads Done while the screen edits.
    root->navigationItem().setRightItem(root->editButtonItem());
    // The tap goes through the item's own action, which switches the screen to editing and with it
    // the button's title.
    tap(root->editButtonItem()->view());
    EXPECT_TRUE(root->isEditing());
    settle();
    EXPECT_EQ(qobject_cast<Button*>(root->editButtonItem()->view())->titleFor(Button::State::Normal), "Done");
}

TEST_F(NavigationControllerInWindow, AShownItemsViewHasItsGeometryAndNoneOnceGone) {
    auto* detail = new Screen(QStringLiteral("Detail"));
    // A guarded pointer turns null when the item is destroyed, which lets the end of the test
    // check that without touching freed memory.
    QPointer<BarButtonItem> share = BarButtonItem::withImage(QStringLiteral("chevron.left"), {}, true);
    detail->navigationItem().setRightItem(share);
    // The view is made when the item comes onto a bar, so callers must expect null before that.
    EXPECT_EQ(share->view(), nullptr); // not on a bar yet
    navigation->push(detail, false);
    settle();
    ASSERT_NE(share->view(), nullptr);
    const QRect item = inWindow(share->view());
    EXPECT_EQ(item.size(), QSize(36, 36)); // an image item is a 36-point square
    EXPECT_TRUE(inWindow(navigation->navigationBar()).contains(item));
    EXPECT_GT(item.left(), host->width() / 2);
    // Popped, the screen goes with its items, and the bar with their views.
    QPointer<QWidget> view = share->view();
    // After the pop neither the detail screen nor its item may be used; both guarded pointers are
    // read once pending work has run.
    navigation->pop(false);
    settle();
    EXPECT_TRUE(share.isNull());
    EXPECT_TRUE(view.isNull());
}

TEST_F(NavigationControllerInWindow, AGradientBarPaintsFromLeftToRight) {
    toolkit::NavigationBar* bar = navigation->navigationBar();
    bar->setGradient(QColor(255, 0, 0), QColor(0, 0, 255));
    const QImage image = bar->grab().toImage();
    const double middle = bar->height() / 2.0;
    // The samples lie just inside the edges, where the blend has already begun, hence the
    // tolerance of 8.
    EXPECT_TRUE(colorNear(colorAt(image, QPointF(1, middle)), QColor(255, 0, 0), 8));
    EXPECT_TRUE(colorNear(colorAt(image, QPointF(bar->width() - 2, middle)), QColor(0, 0, 255), 8));
    const QColor centre = colorAt(image, QPointF(bar->width() / 2.0, middle));
    // An even blend has about 127 of red and of blue in the middle. The low limit of 60 only rules
    // out a hard edge or a single colour.
    EXPECT_GT(centre.red(), 60);
    EXPECT_GT(centre.blue(), 60);
    // The bar reaches up under the status bar of the device.
    EXPECT_EQ(bar->y(), 0);
}

TEST_F(NavigationControllerInWindow, LargeTitlesAndASearchFieldMakeTheBarTaller) {
    toolkit::NavigationBar* bar = navigation->navigationBar();
    // The height is taken before anything is added, so the sum below does not depend on the
    // device's inset.
    const int plain = bar->height();
    auto* search = new QWidget();
    root->navigationItem().setSearchField(search);
    bar->setPrefersLargeTitles(true);
    root->navigationItem().setTitleView(nullptr);
    // Lays the controller out at once, so that the bar's new height and the root's place below it
    // can be read on the next lines.
    navigation->layoutSubviews();
    EXPECT_EQ(bar->height(), plain + static_cast<int>(toolkit::NavigationBar::kLargeTitleHeight +
                                                      toolkit::NavigationBar::kSearchHeight));
    EXPECT_EQ(root->y(), bar->height());
    // The large title stands at the left under the items' row, the search field under it.
    const QRect title(bar->titleLabel()->mapTo(bar, QPoint(0, 0)), bar->titleLabel()->size());
    EXPECT_EQ(title.left(), 16);
    // The old height is where the row of items ends, so the large title must start at or below it.
    EXPECT_GE(title.top(), plain);
    EXPECT_GE(search->geometry().top(), title.bottom());
    // The bar becomes the parent of the search field that was handed over without one.
    EXPECT_EQ(search->parentWidget(), bar);

    // A title view takes the title's place, centred.
    bar->setPrefersLargeTitles(false);
    // Keeps its own 80 x 30 size; the bar centres it and hides the title label.
    auto* logo = new QWidget();
    logo->resize(80, 30);
    root->navigationItem().setTitleView(logo);
    EXPECT_FALSE(bar->titleLabel()->isVisible());
    EXPECT_EQ(bar->titleWidget(), logo);
    EXPECT_NEAR(logo->geometry().center().x(), bar->width() / 2, 1);
}

TEST_F(NavigationControllerInWindow, HidingTheBarGivesItsRoomToTheScreen) {
    const int top = root->y();
    // The screen starts exactly where the bar ends, with no gap or overlap.
    EXPECT_EQ(top, navigation->navigationBar()->height());
    navigation->setNavigationBarHidden(true, true);
    EXPECT_EQ(root->y(), 0);
    EXPECT_EQ(root->height(), host->height());
    // The hidden bar is moved up past the window's top edge, and the screen takes the full height
    // from y = 0.
    EXPECT_LE(navigation->navigationBar()->geometry().bottom(), 0);
    navigation->setNavigationBarHidden(false, false);
    // Showing the bar again must restore the same offset, so hiding leaves no lasting shift.
    EXPECT_EQ(root->y(), top);
}

TEST_F(WindowHooks, TraitsChangeOnceWhenTheWidthCrossesTheRegularLine) {
    auto* screen = new Screen(QStringLiteral("Screen"));
    Window& w = window(QSize(600, 700), screen);
    // The first two widths stay below 680 and the last three are at or above it. Five resizes
    // therefore cross the line once, at 680, and a hook that ran on every resize would count too
    // many.
    for (int width : {640, 679, 680, 700, 720}) {
        w.resize(width, 700);
        settle();
    }
    EXPECT_EQ(screen->traitChanges, 1);
    // The height of 700 is regular throughout, so only the width class differs between the old and
    // the new traits.
    EXPECT_EQ(screen->previousTraits, (SizeClass{SizeClass::Compact, SizeClass::Regular}));
    EXPECT_EQ(screen->traitCollection(), (SizeClass{SizeClass::Regular, SizeClass::Regular}));
    // Going back below the line is a change as well, which makes the count 2.
    w.resize(600, 700);
    settle();
    EXPECT_EQ(screen->traitChanges, 2);
    // Each change of size was announced with the size to come.
    EXPECT_TRUE(screen->sizes.contains(QSizeF(720, 700)));
    EXPECT_EQ(screen->sizes.last(), QSizeF(600, 700));
    // The warning is posted without naming a screen and still reaches this one, once.
    ViewController::postMemoryWarning();
    EXPECT_EQ(screen->memoryWarnings, 1);
}

TEST_F(WindowHooks, HidingPostsOnceAndTheScreensDisappear) {
    auto* screen = new Screen(QStringLiteral("Screen"));
    Window& w = window(QSize(375, 667), screen);
    EXPECT_TRUE(screen->isAppeared());
    QObject owner;
    int hidden = 0;
    toolkit::NotificationCenter::defaultCenter().observe(QString::fromLatin1(Window::kDidBecomeHidden),
                                                         &owner, [&](const QVariantMap&) { ++hidden; });
    // The second hide() finds the window already hidden and must not post again.
    w.hide();
    w.hide();
    settle();
    EXPECT_EQ(hidden, 1);
    EXPECT_EQ(screen->appearance(), ViewController::Appearance::Disappeared);
    w.show();
    settle();
    EXPECT_TRUE(screen->isAppeared());
    // Shown in between, the window posts again when hidden. The count is read without settling, so
    // the notification has to go out during hide().
    w.hide();
    EXPECT_EQ(hidden, 2);
}

TEST_F(TabBarControllerInWindow, TheBadgeShowsUnlessHiddenAndItemViewsSelectTabs) {
    // A fresh controller and window are made for both rounds, so nothing selected or loaded in the
    // first carries over.
    for (bool badgeHidden : {false, true}) {
        SCOPED_TRACE(badgeHidden ? "badge hidden" : "badge shown");
        auto* tabs = new TabBarController();
        auto* home = new Screen(QStringLiteral("Home"));
        home->tabBarItem().setTitle(QStringLiteral("Home"));
        home->tabBarItem().setSymbol(QStringLiteral("eye"));
        auto* news = new Screen(QStringLiteral("News"));
        news->tabBarItem().setTitle(QStringLiteral("News"));
        news->tabBarItem().setSymbol(QStringLiteral("trash"));
        // An empty string and no value mean different things here: the empty string shows a badge
        // without text, nullopt shows none.
        news->tabBarItem().setBadge(badgeHidden ? std::nullopt : std::optional<QString>(QString()));
        tabs->setViewControllers({home, news});
        Window& w = window(QSize(375, 667), tabs);

        toolkit::TabBar* bar = tabs->tabBar();
        QWidget* first = bar->itemView(0);
        QWidget* second = bar->itemView(1);
        ASSERT_NE(first, nullptr);
        ASSERT_NE(second, nullptr);
        // The rectangles are mapped to the window, as the bar and its items have different parents
        // and their own coordinates cannot be compared.
        const QRect barRect(bar->mapTo(&w, QPoint(0, 0)), bar->size());
        const QRect firstRect(first->mapTo(&w, QPoint(0, 0)), first->size());
        // QRect::bottom() is top + height - 1, so a bar that touches the window's lower edge ends
        // at height - 1.
        EXPECT_EQ(barRect.bottom(), w.height() - 1);
        EXPECT_TRUE(barRect.contains(firstRect));
        EXPECT_EQ(firstRect.height(), static_cast<int>(toolkit::TabBar::kHeight));
        EXPECT_LT(firstRect.right(), second->mapTo(&w, QPoint(0, 0)).x());

        // The badge is painted red at the top right of the symbol, or not at all.
        const QRectF badge = badgeHidden ? QRectF(20, 4, 10, 10) : bar->badgeRect(1);
        // The picture is of the second item alone, so the badge rectangle is used in that item's
        // coordinates. Without a badge, a fixed spot near the top, centred at (25, 9), is sampled
        // instead.
        const QImage image = picture(second);
        const QColor atBadge = colorAt(image, badge.center());
        // One comparison serves both rounds: the spot must be red when the badge shows and must
        // not be when it is hidden.
        EXPECT_EQ(colorNear(atBadge, QColor(255, 59, 48), 10), !badgeHidden) << atBadge.name().toStdString();
        if (!badgeHidden) {
            // Nothing red elsewhere in the item.
            EXPECT_FALSE(colorNear(colorAt(image, QPointF(4, 40)), QColor(255, 59, 48), 10));
        }

        EXPECT_EQ(tabs->selectedViewController(), home);
        // A tab's view loads when it is first selected.
        EXPECT_FALSE(news->isViewLoaded());
        clearLog();
        tap(second);
        EXPECT_EQ(tabs->selectedIndex(), 1);
        // Unlike a push, where the new screen loads first, here Home is told it will disappear
        // before News loads. The "will" and "did" hooks then follow in the same order as in a
        // push.
        EXPECT_EQ(log(), (QStringList{"select News in TabBarController", "Home.viewWillDisappear",
                                      "News.viewDidLoad", "News.viewWillAppear", "Home.viewDidDisappear",
                                      "News.viewDidAppear"}));
        EXPECT_TRUE(news->isVisible());
        EXPECT_FALSE(home->isVisible());
    }
}

TEST_F(TabBarControllerInWindow, AHiddenBarGivesItsRoomAndARefusedTabStays) {
    auto* tabs = new TabBarController();
    auto* one = new Screen(QStringLiteral("One"));
    auto* two = new Screen(QStringLiteral("Two"));
    tabs->setViewControllers({one, two});
    // The predicate is asked with the screen about to be selected, and false refuses it. The first
    // argument is the owner that the refusal is tied to, here the controller itself.
    tabs->setShouldSelect(tabs, [&](ViewController* screen) { return screen != two; });
    Window& w = window(QSize(375, 667), tabs);
    // While the bar shows, the screen is shorter than the window; hiding the bar must give it the
    // full height at once.
    EXPECT_LT(one->height(), w.height());
    tap(tabs->tabBar()->itemView(1));
    EXPECT_EQ(tabs->selectedIndex(), 0);
    tabs->setTabBarHidden(true);
    EXPECT_EQ(one->height(), w.height());
    EXPECT_FALSE(tabs->tabBar()->isVisible());
}

// A selection used to be one callback each: a second listener replaced the first, and a
// closed screen's refusal kept holding after it.
TEST_F(TabBarControllerInWindow, EverySelectionListenerHearsAndARefusalEndsWithItsOwner) {
    auto* tabs = new TabBarController();
    auto* one = new Screen(QStringLiteral("One"));
    auto* two = new Screen(QStringLiteral("Two"));
    tabs->setViewControllers({one, two});
    // Held by a pointer so that the test can end the owner's life, and the refusal with it, in the
    // middle.
    auto refusing = std::make_unique<QObject>();
    // Set after the controllers, so the first tab is already in place and the refusal concerns the
    // tap on the second.
    tabs->setShouldSelect(refusing.get(), [&](ViewController* screen) { return screen != two; });
    QStringList heard;
    QObject first;
    QObject second;
    QObject::connect(tabs, &TabBarController::didSelect, &first,
                     [&](ViewController* screen) { heard << "first " + screen->objectName(); });
    QObject::connect(tabs, &TabBarController::didSelect, &second,
                     [&](ViewController* screen) { heard << "second " + screen->objectName(); });
    window(QSize(375, 667), tabs);

    tap(tabs->tabBar()->itemView(1));
    EXPECT_EQ(tabs->selectedIndex(), 0);
    // A refused tap must not send didSelect, and nothing has been heard from showing the window
    // either.
    EXPECT_TRUE(heard.isEmpty());

    refusing.reset();
    tap(tabs->tabBar()->itemView(1));
    EXPECT_EQ(tabs->selectedIndex(), 1);
    // Qt calls the slots of a signal in the order they were connected, so the first listener comes
    // first. Both entries show that neither replaced the other.
    EXPECT_EQ(heard, (QStringList{"first Two", "second Two"}));
}

TEST_F(NavigationControllerInWindow, TheBackItemIsASignalThatOthersMayHearToo) {
    navigation->push(new Screen(QStringLiteral("Detail")), false);
    QObject listener;
    int heard = 0;
    // A second connection beside the controller's own use of the signal. One tap must reach the
    // listener once and still pop the screen.
    QObject::connect(navigation->navigationBar(), &toolkit::NavigationBar::backTapped, &listener,
                     [&] { ++heard; });
    tap(navigation->navigationBar()->backButton());
    advance(1);
    EXPECT_EQ(heard, 1);
    EXPECT_EQ(navigation->viewControllers().size(), 1);
}

// The large title stands in its own row under the row of items, on every device (the
// phone's and the tablet's insets above the bar too), with or without a back item: no item
// covers it, also after a screen centres the title in its parent as the app shell does.
TEST_F(NavigationBarLayout, TheLargeTitleNeverOverlapsTheBarsItems) {
    struct Case {
        const char* device; // empty: the desktop
        bool back;
    };
    const Case cases[] = {
        {"", false}, {"", true}, {"phone:2436", false}, {"phone:2436", true}, {"pad:2048", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(*c.device ? c.device : "desktop") + (c.back ? " with back" : ""));
        // The profile is shared state and is set in every round, the desktop included, so the
        // inset of an earlier device does not leak into the next case.
        DeviceProfile::current().set(*c.device ? *DeviceProfile::parse(QString::fromLatin1(c.device))
                                               : DeviceProfile::desktop());
        // Declared before the bar, which is given its address: locals are destroyed in reverse
        // order, so the item outlives the bar.
        toolkit::NavigationItem item;
        item.setTitle(QStringLiteral("Export in 3D for printing"));
        item.setLeftItem(BarButtonItem::withTitle(QStringLiteral("Cancel"), {}));
        // Keeps Cancel beside the back button instead of in its place, which is why three items
        // are expected with back and two without.
        item.setLeftItemsSupplementBackButton(true);
        item.setRightItem(BarButtonItem::system(BarButtonItem::Kind::Done, {}));
        NavigationBar bar;
        bar.setPrefersLargeTitles(true);
        bar.setItem(&item, c.back, QStringLiteral("Projects"));
        // The bar has no controller here to size it, so it is given the height it asks for, with
        // its inset and large title counted in.
        bar.resize(375, static_cast<int>(bar.preferredHeight()));
        bar.show();
        settle();

        // The row of items begins below the device's inset; its lower edge is the border between
        // items and large title.
        const double rowBottom = bar.topInset() + NavigationBar::kRowHeight;
        const auto inBar = [&bar](const QWidget* widget) {
            return QRect(widget->mapTo(&bar, QPoint(0, 0)), widget->size());
        };
        QList<QRect> items;
        // Collects what is visible in the bar besides the title and its row, without naming the
        // buttons, so an extra widget would be noticed too.
        for (QWidget* child : bar.findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            if (child != bar.largeTitleRow() && child != bar.titleLabel() && child->isVisible())
                items.append(inBar(child));
        // Guards the loop further down: with an empty list its overlap checks would pass without
        // testing anything.
        ASSERT_EQ(items.size(), c.back ? 3 : 2);

        // The title is the first label among the bar's children and theirs, where a screen
        // looks for it.
        toolkit::AttributedLabel* first = nullptr;
        for (QWidget* child : bar.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            // The child comes before its own children, in the order the bar holds them, and the
            // first label met is kept. A label added ahead of the title would be found in its
            // place.
            QList<QWidget*> candidates{child};
            candidates += child->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
            for (QWidget* candidate : candidates)
                if (!first) first = qobject_cast<toolkit::AttributedLabel*>(candidate);
        }
        EXPECT_EQ(first, bar.titleLabel());

        // The first pass checks the bar's own layout, the second the same rules after the label
        // has been moved at the end of the first.
        for (int pass = 0; pass < 2; ++pass) {
            const QRect title = inBar(bar.titleLabel());
            EXPECT_GE(title.top(), rowBottom) << "pass " << pass;
            EXPECT_LE(title.bottom(), bar.height()) << "pass " << pass;
            for (const QRect& other : items) {
                EXPECT_LE(other.bottom(), rowBottom) << "pass " << pass;
                EXPECT_FALSE(title.intersects(other)) << "pass " << pass;
            }
            // A screen centres the title label in its parent.
            toolkit::AttributedLabel* label = bar.titleLabel();
            // The geometry is in the parent's coordinates, so the label is centred within that
            // parent. It stays clear of the items only as long as the parent lies below their row.
            QRect frame = label->geometry();
            frame.moveCenter(QPoint(label->parentWidget()->width() / 2, label->parentWidget()->height() / 2));
            label->setGeometry(frame);
        }
    }
}
