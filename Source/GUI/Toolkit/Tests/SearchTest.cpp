/*
 * Drives a search bar and a search controller with simulated taps and keys in a 375 × 667 window,
 * and checks what they announce, show and lay out. The first tests host a bare bar in a plain
 * screen and compare its signals, written down as lines of text in order of arrival. The later
 * ones give a search controller to a screen's navigation item and look at where the navigation bar
 * puts the search bar. Steps within a test build on each other: focus, typed text and recorded
 * lines carry over unless a step resets them.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QToolButton>
#include <QVBoxLayout>

#include "GUI/Toolkit/Button.h"
#include "GUI/Toolkit/NavigationBar.h"
#include "GUI/Toolkit/NavigationController.h"
#include "GUI/Toolkit/NavigationItem.h"
#include "GUI/Toolkit/SearchBar.h"
#include "GUI/Toolkit/SearchController.h"
#include "GUI/Toolkit/Testing/UiTestApp.h"
#include "GUI/Toolkit/TextField.h"
#include "GUI/Toolkit/Window.h"
#include "Screens.h"

using toolkit::NavigationItem;
using toolkit::SearchBar;
using toolkit::SearchController;
using toolkit::testing::key;
using toolkit::testing::keyClicks;
using toolkit::testing::tap;
using toolkit_test::Screen;

namespace {

// QLineEdit shows an added action through an internal tool button and offers no accessor for it,
// so the button is found among the field's children by its default action. Null means the field
// shows no button for that action.
QToolButton* buttonOf(QLineEdit* field, QAction* action) {
    for (QToolButton* button : field->findChildren<QToolButton*>())
        if (button->defaultAction() == action) return button;
    return nullptr;
}

// What a search bar announces, in order.
struct Heard {
    QStringList lines;

    // The lambdas keep a pointer to this object, so it must not move or go away while the bar can
    // still signal. The connections end when the bar or the owner is destroyed.
    void listen(SearchBar* bar, QObject* owner) {
        QObject::connect(bar, &SearchBar::searchRequested, owner,
                         [this](const QString& text) { lines << "search " + text; });
        QObject::connect(bar, &SearchBar::cancelled, owner, [this] { lines << "cancelled"; });
    }
};

class SearchBarInWindow : public toolkit::testing::UiTestApp {
protected:
    // The layout makes the bar a child of the screen, and the stretch below takes the spare
    // height, so the bar stays at the top at its own height.
    SearchBar* hostedBar() {
        auto* screen = new Screen(QStringLiteral("Search"));
        auto* column = new QVBoxLayout(screen);
        auto* bar = new SearchBar();
        bar->setPlaceholder(QStringLiteral("Search"));
        column->addWidget(bar);
        column->addStretch();
        window(QSize(375, 667), screen);
        // Connected last, so the lines hold only what the bar announces once the window has been
        // set up.
        heard.listen(bar, screen);
        return bar;
    }

    Heard heard;
};

class SearchControllerInNavigation : public toolkit::testing::UiTestApp {};

} // namespace

TEST_F(SearchBarInWindow, SearchesOnReturnOrOnEveryKeystroke) {
    struct Case {
        SearchBar::SearchMode mode;
        QStringList searches;
    };
    // Typing "ro" is two keystrokes. OnReturn gives one search, at Return, with the whole text;
    // EveryKeystroke gives one per letter, and Return adds no third.
    const Case cases[] = {
        {SearchBar::SearchMode::OnReturn, {"search ro"}},
        {SearchBar::SearchMode::EveryKeystroke, {"search r", "search ro"}},
    };
    SearchBar* bar = hostedBar();
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        // Emptied before the text is reset, so that a search announced by setText() would stay in
        // the list and fail the comparison. The second pass needs the reset: the field still holds
        // "ro" from the first.
        heard.lines.clear();
        bar->setText(QString()); // by code: announces nothing
        bar->setSearchMode(c.mode);
        tap(bar->field());
        keyClicks(bar->field(), QStringLiteral("ro"));
        key(bar, Qt::Key_Return);
        EXPECT_EQ(heard.lines, c.searches);
        EXPECT_FALSE(bar->field()->hasFocus()); // Return gives the keyboard up
    }
}

TEST_F(SearchBarInWindow, CancelShowsWhileEditingAndEmptiesTheFieldWithoutASearch) {
    SearchBar* bar = hostedBar();
    bar->setCancelButtonColor(QColor(255, 255, 255));
    EXPECT_FALSE(bar->cancelButton()->isVisible());
    EXPECT_EQ(bar->cancelButton()->titleFor(toolkit::Button::State::Normal), "Cancel");
    EXPECT_EQ(bar->cancelButton()->titleColorFor(toolkit::Button::State::Normal), QColor(255, 255, 255));

    tap(bar->field());
    EXPECT_TRUE(bar->cancelButton()->isVisible());
    // The field makes room for the button.
    EXPECT_LE(bar->field()->geometry().right(), bar->cancelButton()->geometry().left());
    keyClicks(bar->field(), QStringLiteral("ro"));
    tap(bar->cancelButton());
    EXPECT_EQ(bar->text(), "");
    EXPECT_FALSE(bar->cancelButton()->isVisible());
    EXPECT_FALSE(bar->field()->hasFocus());
    // With the button hidden again, the field takes back the whole width of the bar.
    EXPECT_EQ(bar->field()->width(), bar->width());
    // The search mode is left at its default here. Neither the two typed letters nor the emptying
    // by the cancel button may add a search line.
    EXPECT_EQ(heard.lines, QStringList{"cancelled"});

    // Editing that ends with text keeps the button: the search still shows.
    tap(bar->field());
    keyClicks(bar->field(), QStringLiteral("k"));
    bar->field()->clearFocus();
    EXPECT_TRUE(bar->cancelButton()->isVisible());
}

TEST_F(SearchBarInWindow, TheClearButtonShowsWithTextAndEmptiesTheFieldAsAUserChange) {
    SearchBar* bar = hostedBar();
    // In this mode a change by the user is announced at once, which makes the emptying by the
    // clear button visible in the lines.
    bar->setSearchMode(SearchBar::SearchMode::EveryKeystroke);
    QToolButton* clear = buttonOf(bar->field(), bar->clearAction());
    ASSERT_NE(clear, nullptr);
    EXPECT_FALSE(clear->isVisible());
    tap(bar->field());
    keyClicks(bar->field(), QStringLiteral("k"));
    EXPECT_TRUE(clear->isVisible());
    heard.lines.clear();
    tap(clear);
    EXPECT_EQ(bar->text(), "");
    EXPECT_FALSE(clear->isVisible());
    // The prefix "search " followed by the empty text: unlike cancelling, clearing is announced as
    // a search for nothing.
    EXPECT_EQ(heard.lines, QStringList{"search "});
    EXPECT_EQ(bar->clearAction()->objectName(), "xmark.circle.fill");
    EXPECT_TRUE(buttonOf(bar->field(), bar->field()->findChild<QAction*>(QStringLiteral("magnifyingglass"))));
}

TEST_F(SearchBarInWindow, PaintsTheFieldColourInsideItsRoundedCorners) {
    SearchBar* bar = hostedBar();
    const QColor field(200, 40, 40);
    bar->setFieldColors(field, Qt::black, Qt::gray);
    bar->setCornerRadius(12);
    EXPECT_EQ(bar->placeholderColor(), QColor(Qt::gray));
    EXPECT_EQ(bar->field()->palette().color(QPalette::Text), QColor(Qt::black));
    const QImage image = toolkit::testing::picture(bar, 2.0);
    // The sample lies 20 in from the right edge, beyond the corner radius of 12, and away from the
    // placeholder's start, so it meets plain field colour.
    EXPECT_TRUE(
        toolkit::testing::colorNear(toolkit::testing::colorAt(image, QPointF(bar->width() - 20, 18)), field));
    // Outside the rounded corner the bar stays clear.
    EXPECT_EQ(toolkit::testing::colorAt(image, QPointF(0.5, 0.5)).alpha(), 0);
}

TEST_F(SearchControllerInNavigation, AnActiveSearchShowsItsResultsAndCancelEndsIt) {
    auto* screen = new Screen(QStringLiteral("Projects"));
    screen->setTitle(QStringLiteral("Projects"));
    auto* search = new SearchController(screen);
    auto* results = new Screen(QStringLiteral("Results"));
    search->setSearchResultsController(results);
    screen->navigationItem().setSearchController(search);
    auto* navigation = new toolkit::NavigationController(screen);
    window(QSize(375, 667), navigation);

    SearchBar* bar = search->searchBar();
    // The bar stands in the navigation bar's search row, under the title.
    EXPECT_EQ(bar->parent(), navigation->navigationBar());
    EXPECT_TRUE(bar->isVisible());
    EXPECT_GE(bar->geometry().top(), navigation->navigationBar()->titleWidget()->geometry().bottom());
    EXPECT_EQ(screen->navigationItem().searchController(), search);

    QStringList heard;
    QObject::connect(search, &SearchController::activeChanged, screen,
                     [&](bool active) { heard << (active ? "active" : "inactive"); });
    QObject::connect(search, &SearchController::updateSearchResults, screen,
                     [&](const QString& text) { heard << "update " + text; });
    // A window that shows gives the focus to its first field that takes it from Tab: the
    // search must not start by itself then, covering the screen with its results.
    EXPECT_FALSE(search->isActive());
    EXPECT_FALSE(results->isVisible());

    tap(bar->field());
    EXPECT_TRUE(search->isActive());
    EXPECT_TRUE(results->isVisible());
    // The results are placed in the screen's own coordinates and cover it entirely, leaving the
    // navigation bar with the search bar in reach.
    EXPECT_EQ(results->geometry(), screen->rect());
    keyClicks(bar->field(), QStringLiteral("ro"));
    key(bar, Qt::Key_Return);
    tap(bar->cancelButton());
    EXPECT_FALSE(search->isActive());
    EXPECT_FALSE(results->isVisible());
    EXPECT_EQ(bar->text(), "");
    // The tap activates the search and at once asks for results for the empty text. Typing adds
    // nothing until Return sends "ro", and cancelling ends with "inactive" alone, with no update
    // for the emptied field.
    EXPECT_EQ(heard, (QStringList{"active", "update ", "update ro", "inactive"}));

    // Deactivated by code, the bar ends its editing as its cancel button does.
    tap(bar->field());
    keyClicks(bar->field(), QStringLiteral("k"));
    search->setActive(false);
    EXPECT_FALSE(bar->cancelButton()->isVisible());
    EXPECT_EQ(bar->text(), "");
}

TEST_F(SearchControllerInNavigation, TheBarTakesTheTitlesPlaceAndLeavesWithItsController) {
    auto* screen = new Screen(QStringLiteral("Library"));
    screen->setTitle(QStringLiteral("Library"));
    auto* search = new SearchController(screen);
    screen->navigationItem().setSearchController(search, NavigationItem::SearchPlacement::TitleView);
    auto* navigation = new toolkit::NavigationController(screen);
    window(QSize(375, 667), navigation);
    toolkit::NavigationBar* navigationBar = navigation->navigationBar();

    SearchBar* bar = search->searchBar();
    EXPECT_EQ(navigationBar->titleWidget(), bar);
    // The item's search field stands for the search row only; in the title's place the bar is
    // reached as the title widget instead.
    EXPECT_EQ(screen->navigationItem().searchField(), nullptr);
    // Across the bar's row, within its margins.
    EXPECT_GE(bar->geometry().left(), static_cast<int>(toolkit::NavigationBar::kMargin));
    EXPECT_LE(bar->geometry().right(),
              navigationBar->width() - static_cast<int>(toolkit::NavigationBar::kMargin));
    // Rules out a bar that keeps within the margins merely by shrinking to a small title.
    EXPECT_GT(bar->width(), navigationBar->width() / 2);

    // Taken away, the controller keeps its bar for later.
    screen->navigationItem().setSearchController(nullptr);
    EXPECT_NE(navigationBar->titleWidget(), bar);
    ASSERT_NE(search->searchBar(), nullptr);
    // Height with no search in place: the baseline for the row added next and for its removal at
    // the end.
    const int withoutSearch = navigationBar->height();
    screen->navigationItem().setSearchController(search, NavigationItem::SearchPlacement::SearchField);
    settle();
    EXPECT_EQ(bar->parent(), navigationBar);
    // The bar grows by the search row, and the screen moves down under it.
    EXPECT_EQ(navigationBar->height(),
              withoutSearch + static_cast<int>(toolkit::NavigationBar::kSearchHeight));
    EXPECT_EQ(screen->geometry().top(), navigationBar->height());
    EXPECT_TRUE(navigationBar->rect().contains(bar->geometry()));

    // A controller that goes takes its bar along, and the bar's row goes too.
    delete search;
    settle();
    EXPECT_EQ(screen->navigationItem().searchField(), nullptr);
    EXPECT_EQ(navigationBar->height(), withoutSearch);
    EXPECT_EQ(screen->geometry().top(), withoutSearch);
}
