// The shared navigation-bar operations, on screens in a window: the bar's colours as
// painted, the close, custom, select and settings buttons clicked as a user does, the
// centred title and the search fields' look.
#include <gtest/gtest.h>

#include <algorithm>

#include "GUI/AppShell/Navigation.h"
#include "GUI/AppShell/Tests/NavigationFixture.h"
#include "GUI/AppShell/ViewExtensions.h"
#include "GUI/Toolkit/AttributedLabel.h"
#include "GUI/Toolkit/BarButtonItem.h"
#include "GUI/Toolkit/Button.h"
#include "GUI/Toolkit/Fonts.h"
#include "GUI/Toolkit/NavigationBar.h"
#include "GUI/Toolkit/NavigationController.h"
#include "GUI/Toolkit/NavigationItem.h"
#include "GUI/Toolkit/Palette.h"
#include "GUI/Toolkit/ScreenRegistry.h"
#include "GUI/Toolkit/SearchBar.h"
#include "GUI/Toolkit/SearchController.h"
#include "GUI/Toolkit/Testing/Events.h"
#include "GUI/Toolkit/Testing/PixelProbe.h"
#include "GUI/Toolkit/Testing/ScreenHarness.h"
#include "GUI/Toolkit/Window.h"
#include "Platform/BuildTree.h"

namespace navigation_bar_test {

using shell::testing::NamedStandIn;
using shell::testing::NavigationTest;
using toolkit::BarButtonItem;
using toolkit::testing::colorAt;
using toolkit::testing::colorNear;
using toolkit::testing::picture;

// Puts a home screen in a navigation stack, applies the shared operations to it and checks the
// result on the bar's items, on its painted pixels and by tapping the buttons. openHome() comes
// first wherever the stack is used, since it provides the home screen and the navigation
// controller. Tests that go through several cases clear the windows after each one and open the
// home screen again. Layout and transitions have to be settled or finished before a view is tapped
// or a result is read.
class NavigationBarTest : public NavigationTest {
protected:
    toolkit::NavigationBar& bar() { return *navigation->navigationBar(); }
    // Lays the bar out again with the screen's items.
    void relayout() {
        settle();
        // Qt sends a resize event only when the size really changes, so the bar grows by one pixel
        // and shrinks back to be laid out at its old size.
        bar().resize(bar().size() + QSize(0, 1));
        bar().resize(bar().size() - QSize(0, 1));
        settle();
    }
};

TEST_F(NavigationBarTest, WithoutANavigationStackOnlyTheTitleIsSet) {
    auto* root = new NamedStandIn(QStringLiteral("Root"));
    window(QSize(375, 667), root);
    shell::configureNavigationBar(*root, QStringLiteral("Projects"), Qt::red, Qt::white, true);
    EXPECT_EQ(root->navigationItem().title(), "Projects");
    // The screen has no stack around it, so only its own item takes the title: no bar is made for
    // the colours to go to.
    EXPECT_TRUE(root->findChildren<toolkit::NavigationBar*>().isEmpty());
}

TEST_F(NavigationBarTest, TheBarIsPaintedOpaqueInTheColourWithTheTitleInTheTint) {
    openHome();
    const QColor background(20, 90, 200, 120); // half transparent: the bar is opaque anyway
    const QColor tint(250, 200, 0);
    // A gradient set before is replaced by the colour.
    bar().setGradient(Qt::black, Qt::green);
    shell::configureNavigationBar(*home, QStringLiteral("MMMMMMMM"), background, tint, false);
    settle();
    EXPECT_EQ(home->navigationItem().title(), "MMMMMMMM");
    EXPECT_EQ(bar().tintColor(), tint);
    EXPECT_FALSE(bar().prefersLargeTitles());

    const QImage shot = picture(&bar(), 1.0, Qt::white);
    // The middle of the button row, measured from the bottom edge so that it holds however much of
    // the bar lies above the row.
    const double y = bar().height() - toolkit::NavigationBar::kRowHeight / 2;
    EXPECT_TRUE(colorNear(colorAt(shot, QPointF(4, y)), QColor(20, 90, 200), 2));
    EXPECT_TRUE(colorNear(colorAt(shot, QPointF(bar().width() - 4, y)), QColor(20, 90, 200), 2));
    // The title's strokes are in the tint.
    toolkit::AttributedLabel* title = bar().titleLabel();
    ASSERT_NE(title, nullptr);
    // The picture is taken at scale 1, so the label's geometry in the bar can be used directly as
    // pixel positions.
    const QRect area = title->geometry();
    bool tinted = false;
    // Antialiased edges mix the tint with the background, so one pixel close to the pure tint is
    // enough. The row of wide letters gives plenty of solid strokes to find it in.
    for (int x = area.left(); x <= area.right() && !tinted; ++x)
        for (int row = area.top(); row <= area.bottom() && !tinted; ++row)
            tinted = colorNear(shot.pixelColor(x, row), tint, 12);
    EXPECT_TRUE(tinted);

    shell::configureNavigationBar(*home, QStringLiteral("Large"), background, tint, true);
    EXPECT_TRUE(bar().prefersLargeTitles());
    EXPECT_EQ(bar().largeTitleAttributes().color, std::optional<QColor>(tint));
    // Passing false must also take large titles away again, not just leave them unset on a fresh
    // bar.
    shell::configureNavigationBar(*home, QStringLiteral("Small"), background, tint, false);
    EXPECT_FALSE(bar().prefersLargeTitles());
}

// A screen that closes in its own way.
class SelfClosing : public NamedStandIn, public shell::DismissHook {
public:
    SelfClosing() : NamedStandIn(QStringLiteral("SelfClosing")) {}
    // Counts the call and dismisses nothing, so the screen stays presented unless the shared
    // dismissal runs as well.
    void dismissController() override { ++closes; }
    int closes = 0;
};

TEST_F(NavigationBarTest, TheCloseButtonIsTheSymbolOrTheTextAndClosesTheScreen) {
    struct Case {
        const char* title;
        BarButtonItem::Kind kind;
    };
    // An empty title gives the symbol and any other the text. Both cases pass red, but only the
    // symbol takes it; the text item's tint stays unset.
    for (const Case& c : {Case{"", BarButtonItem::Kind::Image}, Case{"Close", BarButtonItem::Kind::Text}}) {
        SCOPED_TRACE(c.title);
        openHome();
        auto* closing = new NamedStandIn(QStringLiteral("Closing"));
        auto* stack = new toolkit::NavigationController(closing);
        home->present(stack, false);
        settle();
        shell::setDismissButton(*closing, Qt::red, QString::fromLatin1(c.title));
        BarButtonItem* item = closing->navigationItem().leftItem();
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->kind(), c.kind);
        if (c.kind == BarButtonItem::Kind::Image) {
            EXPECT_EQ(item->imageName(), "xmark");
            EXPECT_TRUE(item->isSymbol());
            EXPECT_EQ(item->tint(), QColor(Qt::red));
        } else {
            EXPECT_EQ(item->title(), "Close");
            EXPECT_FALSE(item->tint().isValid());
        }
        settle();
        ASSERT_NE(item->view(), nullptr);
        // The tap goes to the item's real view, so the whole way from the click to the dismissal
        // is covered.
        toolkit::testing::tap(item->view());
        finish();
        // The screen was presented from home, but the presentation is read from the navigation
        // controller around it.
        EXPECT_EQ(navigation->presentedViewController(), nullptr);
        clearWindows();
    }
}

TEST_F(NavigationBarTest, AScreenWithItsOwnDismissalRunsItOnceInPlaceOfTheShared) {
    openHome();
    auto* own = new SelfClosing;
    home->present(new toolkit::NavigationController(own), false);
    settle();
    shell::setDismissButton(*own, Qt::white, {});
    settle();
    toolkit::testing::tap(own->navigationItem().leftItem()->view());
    finish();
    EXPECT_EQ(own->closes, 1);
    // The screen's own dismissal replaces the shared one; had both run, nothing would be presented
    // any more.
    EXPECT_NE(navigation->presentedViewController(), nullptr);
}

TEST_F(NavigationBarTest, CustomButtonsShowTextOrA36PointImageWithTheirBackgroundAndRunTheirAction) {
    struct Case {
        const char* name;
        QString titleOrImage;
        bool isText;
        bool isRight;
        bool hasBackground;
        bool showsImage;
    };
    // The last case names an image that does not exist: the button keeps its size, tint,
    // background and action and only shows no image.
    const Case cases[] = {
        {"text on the right", QStringLiteral("Validate"), true, true, false, false},
        {"image on the left", QStringLiteral("header_blue_back_icon"), false, false, false, true},
        {"unknown image", QStringLiteral("no_such_image"), false, true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        openHome();
        int clicks = 0;
        BarButtonItem* item = shell::addBarButton(
            *home, c.titleOrImage, Qt::red, [&] { ++clicks; }, c.isText, c.isRight, c.hasBackground);
        // The returned item must be the one on the chosen side.
        EXPECT_EQ(c.isRight ? home->navigationItem().rightItem() : home->navigationItem().leftItem(), item);
        auto* button = qobject_cast<toolkit::Button*>(item->customView());
        ASSERT_NE(button, nullptr);
        // The custom button gets its final place and size from the bar, so the bar is laid out
        // before anything is measured or tapped.
        relayout();
        if (c.isText) {
            EXPECT_EQ(button->titleFor(toolkit::Button::State::Normal), c.titleOrImage);
            EXPECT_EQ(button->titleColorFor(toolkit::Button::State::Normal), QColor(Qt::red));
            EXPECT_EQ(button->font().pixelSize(), 18);
            EXPECT_TRUE(button->font().bold());
        } else {
            EXPECT_EQ(button->size(), QSize(36, 36));
            EXPECT_EQ(button->tint(), QColor(Qt::red));
            EXPECT_EQ(!button->shownImageSize().isEmpty(), c.showsImage);
        }
        if (c.hasBackground) {
            // On a button 36 points wide, (18, 1) is the middle of the top edge, inside the
            // background but clear of the icon. The corner at (0, 0) is cut away and must be fully
            // transparent.
            const QImage shot = picture(button);
            // The second colour, with the corners cut round.
            EXPECT_TRUE(
                colorNear(colorAt(shot, QPointF(18, 1)), toolkit::Palette::vmraSecondColor().toQColor()));
            EXPECT_EQ(colorAt(shot, QPointF(0, 0)).alpha(), 0);
        }
        toolkit::testing::tap(button);
        EXPECT_EQ(clicks, 1);
        clearWindows();
    }
}

TEST_F(NavigationBarTest, TheSelectButtonTogglesEditing) {
    openHome();
    shell::setSelectEditButton(*home);
    BarButtonItem* item = home->navigationItem().rightItem();
    // The button is the screen's own edit item, so its title follows the editing state: Select
    // when off, Done when on.
    ASSERT_EQ(item, home->editButtonItem());
    EXPECT_EQ(item->title(), "Select");
    settle();
    toolkit::testing::tap(item->view());
    EXPECT_TRUE(home->isEditing());
    EXPECT_EQ(item->title(), "Done");
    // The title has changed, so the bar settles and the item's view is asked for again before the
    // second tap.
    settle();
    toolkit::testing::tap(item->view());
    EXPECT_FALSE(home->isEditing());
    EXPECT_EQ(item->title(), "Select");
}

TEST_F(NavigationBarTest, TheSettingsButtonIsAWhiteGearThatPushesTheSettings) {
    openHome();
    // The log names the stack by its object name, which makes the expected line below definite.
    navigation->setObjectName(QStringLiteral("HomeStack"));
    shell::addSettingsButton(*home);
    BarButtonItem* item = home->navigationItem().rightItem();
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->imageName(), "gearshape");
    EXPECT_TRUE(item->isSymbol());
    EXPECT_EQ(item->tint(), QColor(Qt::white));
    settle();
    toolkit::testing::tap(item->view());
    finish();
    EXPECT_EQ(log(QStringLiteral("push")), QStringList{QStringLiteral("push Settings on HomeStack")});
}

TEST_F(NavigationBarTest, TheTitleLabelIsCentredInTheBar) {
    openHome();
    shell::configureNavigationBar(*home, QStringLiteral("Export"), Qt::white, Qt::black, false);
    settle();
    toolkit::AttributedLabel* title = bar().titleLabel();
    ASSERT_NE(title, nullptr);
    // The label is moved away first; otherwise a title that the layout had already centred would
    // pass without the call doing anything.
    title->move(3, 2);
    shell::centerNavigationBarTitleLabel(*home);
    const QPointF centre = QRectF(title->geometry()).center();
    // The label sits on whole pixels, so its centre can miss the exact middle by a fraction.
    EXPECT_NEAR(centre.x(), bar().width() / 2.0, 1.0);
    EXPECT_NEAR(centre.y(), bar().height() / 2.0, 1.0);
}

TEST_F(NavigationBarTest, TheSearchFieldsShareOneLook) {
    openHome();
    toolkit::SearchController controller;
    home->navigationItem().setSearchController(&controller);
    shell::applyAppStyle(controller);
    toolkit::SearchBar& field = *controller.searchBar();
    EXPECT_EQ(shell::tintColor(field), toolkit::Palette::vmraMainColor().toQColor());
    EXPECT_EQ(field.fieldColor(), QColor(Qt::white));
    EXPECT_EQ(field.textColor(), QColor(Qt::black));
    EXPECT_EQ(field.placeholderColor(), toolkit::StandardColors::lightGray.toQColor());
    EXPECT_EQ(field.placeholder(), "Search");
    EXPECT_EQ(field.cancelButtonColor(), QColor(Qt::white));
    EXPECT_EQ(field.cornerRadius(), 10);
    // The controller is a local variable and the navigation item outlives it, so it is detached
    // before it goes out of scope.
    home->navigationItem().setSearchController(nullptr);
}

} // namespace navigation_bar_test

namespace navigation_bar_test {

TEST(NavigationBarSample, TheHarnessShootsTheBarDemoAtEveryProfile) {
    const QStringList lines =
        toolkit::testing::harnessSampleLines(QString::fromUtf8(platform::BuildTree::file("velmora_screens")));
    EXPECT_TRUE(lines.contains(QStringLiteral("NavigationBarDemo phone,tablet,desktop plain")))
        << lines.join('\n').toStdString();
}

// Adds nothing to the base fixture. The sample builds its own bars, so it needs a plain window and
// no home screen.
class NavigationBarDemo : public toolkit::testing::UiTestApp {};

TEST_F(NavigationBarDemo, ShowsEachKindOfButtonOnItsBars) {
    const auto& samples = toolkit::ScreenRegistry::samples();
    const auto sample = std::find_if(samples.begin(), samples.end(), [](const auto& s) {
        return s.name == QStringLiteral("NavigationBarDemo");
    });
    // Stops the test when the sample is not registered, because the iterator is dereferenced
    // below.
    ASSERT_NE(sample, samples.end());
    toolkit::Window& host = window(QSize(375, 667));
    sample->build(host);
    settle();
    const QList<toolkit::NavigationBar*> bars = host.findChildren<toolkit::NavigationBar*>();
    ASSERT_EQ(bars.size(), 3);
    QStringList kinds;
    for (toolkit::NavigationBar* bar : bars) {
        ASSERT_NE(bar->item(), nullptr);
        for (BarButtonItem* item : bar->item()->leftItems() + bar->item()->rightItems()) {
            EXPECT_NE(item->view(), nullptr) << item->title().toStdString();
            // Each button is known by what identifies its kind: a symbol by its image name, a
            // custom view by its object name and a plain item by its title.
            kinds << (item->isSymbol()     ? item->imageName()
                      : item->customView() ? item->customView()->objectName()
                                           : item->title());
        }
    }
    // Sorting makes the order of the bars and their sides irrelevant. Capitals come before small
    // letters, so Validate stands before gearshape.
    kinds.sort();
    EXPECT_EQ(kinds,
              (QStringList{"Close", "Select", "Validate", "gearshape", "header_blue_back_icon", "xmark"}));
    // The first bar's gradient runs from the main colour to the third.
    const QImage shot = picture(bars.first(), 1.0, Qt::white);
    // Four pixels above the bottom edge, at both ends of the bar, so that the two colours compared
    // are the background's and not a button's.
    const double y = bars.first()->height() - 4;
    EXPECT_FALSE(
        colorNear(colorAt(shot, QPointF(2, y)), colorAt(shot, QPointF(bars.first()->width() - 2, y)), 10));
}

} // namespace navigation_bar_test
