// The onboarding pages in use: layouts that do not depend on earlier rotations, one arc
// behind a page whatever the rotations and swipes, the description texts and their
// height, the start button's spinner, the hidden previous and next buttons and the moves
// they stand for.
#include <gtest/gtest.h>

#include <QPointer>

#include "GUI/Onboarding/OnboardingArc.h"
#include "GUI/Onboarding/OnboardingPicture.h"
#include "GUI/Onboarding/OnboardingTitle.h"
#include "GUI/Onboarding/SkipButton.h"
#include "GUI/Toolkit/ActivityIndicator.h"
#include "GUI/Toolkit/AttributedLabel.h"
#include "GUI/Toolkit/Button.h"
#include "GUI/Toolkit/PageControl.h"
#include "GUI/Toolkit/Presenter.h"
#include "GUI/Toolkit/StyledView.h"
#include "GUI/Toolkit/Texts.h"
#include "GUI/Toolkit/ViewStyle.h"
#include "OnboardingStepFixture.h"

namespace {

using onboarding::OnboardingArc;
using onboarding::OnboardingStep;
using onboarding::OnboardingViewController;
using onboarding::testing::device;
using onboarding::testing::makePage;
using onboarding::testing::OnboardingStepTest;
using toolkit::DeviceProfile;
using toolkit::PageViewController;

// Puts the real pages, alone in a window or inside the onboarding controller, through rotations,
// swipes, taps and direct page changes, and checks what is left on screen. Nearly every test sets
// the device profile before its window opens, then lets the layout settle before reading it;
// animated changes also need the clock advanced by the transition's duration, or the reading would
// come too early. Where several cases run in one test, each has a window of its own that is
// deleted at the end of the round, so neither it nor its page may be used after that.
constexpr auto kStepPhone = DeviceProfile::Idiom::Phone;
constexpr auto kStepPad = DeviceProfile::Idiom::Pad;

// Looks at direct children only, so the count is of arcs placed on the page itself and not of any
// inside its subviews.
QList<OnboardingArc*> arcsBehind(const OnboardingStep& page) {
    return page.findChildren<OnboardingArc*>(Qt::FindDirectChildrenOnly);
}

// A negative fraction drags left, to the next page, and a positive one right, to the previous. The
// drag starts at the centre, so 0.6 of the width ends beyond the window's edge. It only makes the
// gesture; the caller has to let the transition run.
void swipeOnboarding(OnboardingViewController& onboarding, double fraction) {
    const QPoint centre = onboarding.rect().center();
    toolkit::testing::drag(&onboarding, centre,
                           centre + QPoint(static_cast<int>(fraction * onboarding.width()), 0));
}

// Null when the current page is not an onboarding step, so callers check it before use.
OnboardingStep* shownStep(const OnboardingViewController& onboarding) {
    return qobject_cast<OnboardingStep*>(onboarding.currentPage());
}

// A page that notes, at each layout, how many arcs stood behind it.
class WatchedPage : public onboarding::FirstStepOnboarding {
public:
    // The count is taken before the base class lays the page out, so an entry shows what the
    // layout found and not what it left behind.
    void updateLayout() override {
        arcsAtLayout.push_back(static_cast<int>(arcsBehind(*this).size()));
        onboarding::FirstStepOnboarding::updateLayout();
    }
    // One entry for each layout since the last clear, oldest first.
    std::vector<int> arcsAtLayout;
};

// Values set for one orientation used to stay after turning back (a phone of 2532 pixels
// keeps 20 either way with our base spacings; the smallest phone shows it).
TEST_F(OnboardingStepTest, ALayoutDoesNotDependOnTheRotationsBeforeIt) {
    // `read` is a plain function pointer, so the lambdas in the table cannot capture anything; all
    // they need comes in through the page.
    struct Case {
        const char* what;
        bool startLandscape;
        int (*read)(OnboardingStep&);
        int before;
        int after;
    };
    // Each case picks a value that only one orientation of the 1136 phone changes: the text
    // spacing is 7 on its side and 20 upright, the vertical centring -10 upright and 0 on its
    // side. A value left over from before the turn would therefore show.
    const Case cases[] = {
        {"text spacing after turning upright", true,
         [](OnboardingStep& page) { return page.stackViewText()->spacing(); }, 7, 20},
        {"vertical centring after turning on its side", false,
         [](OnboardingStep& page) { return static_cast<int>(page.stackViewYCenterConstraint().constant()); },
         -10, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        OnboardingStep* page = makePage(0);
        toolkit::Window& shown = showOn(device(kStepPhone, 1136, c.startLandscape), page);
        // Without the special value at the start, finding the base value after the turn would
        // prove nothing.
        ASSERT_EQ(c.read(*page), c.before);
        rotate(shown, device(kStepPhone, 1136, !c.startLandscape));
        settle();
        EXPECT_EQ(c.read(*page), c.after);
        // Back again: the first layout once more.
        rotate(shown, device(kStepPhone, 1136, c.startLandscape));
        settle();
        EXPECT_EQ(c.read(*page), c.before);
        delete &shown;
    }
}

// The order matters here: the old arc has to be gone when the first layout of the new size runs,
// and a single new one has to follow with the page's new bounds. The last check compares positions
// in the child list, because Qt draws later siblings over earlier ones and the arc belongs beneath
// the stack.
TEST_F(OnboardingStepTest, ARotationRemovesTheArcBeforeTheLayoutAndAddsOneForTheNewBounds) {
    auto* page = new WatchedPage;
    toolkit::Window& shown = showOn(device(kStepPhone, 1334, false), page);
    ASSERT_EQ(arcsBehind(*page).size(), 1);
    EXPECT_EQ(page->arc()->geometry(), page->rect());

    // Drops the counts from the first showing, so that front() is the first layout caused by the
    // turn.
    page->arcsAtLayout.clear();
    rotate(shown, device(kStepPhone, 1334, true));
    // There is no settle() between the turn and this check: at least one layout has to run while
    // the window is being resized.
    ASSERT_FALSE(page->arcsAtLayout.empty());
    EXPECT_EQ(page->arcsAtLayout.front(), 0);
    settle();
    ASSERT_EQ(arcsBehind(*page).size(), 1);
    // The phone of 1334 pixels is 375 by 667 points upright, so this is its whole screen on its
    // side.
    EXPECT_EQ(page->arc()->geometry(), QRect(0, 0, 667, 375));
    EXPECT_EQ(page->arc()->view(), page);
    // Under the views.
    EXPECT_LT(page->children().indexOf(page->arc()), page->children().indexOf(page->stackView()));
}

// Turns come between the swipes, so that pages are shown in another orientation than the one they
// were last laid out for. The turns fall on page 0 on its side, 1 upright, 2 on its side, 1
// upright and 0 on its side.
TEST_F(OnboardingStepTest, RotationsAndSwipesLeaveOneArcBehindEachPage) {
    DeviceProfile::current().set(device(kStepPhone, 1334, false));
    auto* onboarding = new OnboardingViewController;
    toolkit::Window& shown = window(QSize(375, 667), onboarding);
    settle();
    const QList<toolkit::ViewController*> pages = onboarding->orderedViewControllers();
    ASSERT_EQ(pages.size(), 3);

    bool landscape = false;
    auto turn = [&] {
        landscape = !landscape;
        rotate(shown, device(kStepPhone, 1334, landscape));
        settle();
        OnboardingStep* page = shownStep(*onboarding);
        // A failed ASSERT leaves only this lambda; the test goes on with the next swipe.
        ASSERT_NE(page, nullptr);
        ASSERT_EQ(arcsBehind(*page).size(), 1);
        EXPECT_EQ(page->arc()->geometry(), page->rect()) << "landscape " << landscape;
    };
    auto swipe = [&](double fraction) {
        swipeOnboarding(*onboarding, fraction);
        // The page change has to be over before the next turn, which reads the current page.
        advance(PageViewController::kTransitionDuration);
        settle();
    };
    turn();
    swipe(-0.6);
    turn();
    swipe(-0.6);
    turn();
    swipe(0.6);
    turn();
    swipe(0.6);
    turn();
    EXPECT_EQ(shownStep(*onboarding), pages[0]);
    // Also covers the two pages that are off screen at the end and were last laid out before the
    // final turn.
    for (toolkit::ViewController* page : pages)
        EXPECT_EQ(arcsBehind(*qobject_cast<OnboardingStep*>(page)).size(), 1)
            << page->objectName().toStdString();
}

// A page made off screen by the onboarding used to keep the stack measured before its
// texts knew their width: taller than its content, pushed to the top.
TEST_F(OnboardingStepTest, APageInTheOnboardingIsLaidOutAsOnItsOwn) {
    DeviceProfile::current().set(device(kStepPhone, 1334, false));
    auto* onboarding = new OnboardingViewController;
    window(QSize(375, 667), onboarding);
    settle();
    const QList<toolkit::ViewController*> pages = onboarding->orderedViewControllers();
    for (int index = 0; index < 3; ++index) {
        SCOPED_TRACE(index);
        // The first page is already shown. The others are set without animation, so settling is
        // enough and the clock need not move.
        if (onboarding->currentPage() != pages[index])
            onboarding->setPage(pages[index], PageViewController::Direction::Forward, false);
        settle();
        auto* inside = qobject_cast<OnboardingStep*>(pages[index]);
        // The reference: the same page in a window of the same size, without the onboarding around
        // it.
        OnboardingStep* alone = makePage(index);
        toolkit::Window& shown = window(QSize(375, 667), alone);
        settle();
        EXPECT_EQ(inside->stackView()->geometry(), alone->stackView()->geometry());
        // Equal to the height its content needs, so the stack holds no slack from an earlier
        // measurement.
        EXPECT_EQ(inside->stackView()->height(), inside->stackView()->compressedFittingSize().height());
        EXPECT_EQ(inside->descriptionView()->geometry(), alone->descriptionView()->geometry());
        delete &shown;
    }
}

TEST_F(OnboardingStepTest, DescriptionsAreOneLabelPerTextSizedByDeviceAndShownWhole) {
    struct Case {
        DeviceProfile::Idiom idiom;
        int nativeHeight;
        int points[3]; // pages 0, 1, 2
    };
    // The size depends on the page as well as the device: at 1334 the first page has 16 pixels
    // where the other two have 20.
    const Case cases[] = {
        {kStepPhone, 1136, {16, 16, 16}},
        {kStepPhone, 1334, {16, 20, 20}},
        {kStepPhone, 2532, {20, 20, 20}},
        {kStepPad, 2732, {30, 30, 30}},
    };
    // One list for each page, in the order its labels are expected: two texts, one, then three.
    const std::vector<QStringList> keys = {
        {"ONBOARDING_FIRST_STEP_FIRST_DESCRIPTION", "ONBOARDING_FIRST_STEP_SECOND_DESCRIPTION"},
        {"ONBOARDING_SECOND_STEP_DESCRIPTION"},
        {"ONBOARDING_THIRD_STEP_FIRST_DESCRIPTION", "ONBOARDING_THIRD_STEP_SECOND_DESCRIPTION",
         "ONBOARDING_THIRD_STEP_THIRD_DESCRIPTION"},
    };
    for (const Case& c : cases)
        for (int index = 0; index < 3; ++index) {
            SCOPED_TRACE(::testing::Message() << "N " << c.nativeHeight << ", page " << index);
            OnboardingStep* page = makePage(index);
            toolkit::Window& shown = showOn(device(c.idiom, c.nativeHeight, false), page);
            const QList<toolkit::AttributedLabel*> labels =
                page->descriptionStackView()->findChildren<toolkit::AttributedLabel*>();
            ASSERT_EQ(labels.size(), keys[index].size());
            // The first row below the labels seen so far. QRect::bottom() is the last row inside,
            // hence the + 1 further down: a label at y 0 and 40 high gives 40, and the next must
            // start at 40 or lower. After the loop it is the height the whole description should
            // have, with nothing added under the last label.
            int bottom = 0;
            for (int i = 0; i < labels.size(); ++i) {
                EXPECT_EQ(labels[i]->text(), toolkit::Texts::get(keys[index][i]));
                EXPECT_EQ(labels[i]->font().pixelSize(), c.points[index]);
                EXPECT_EQ(labels[i]->width(), page->descriptionStackView()->width());
                // Wrapped, and not cut.
                EXPECT_EQ(labels[i]->height(), labels[i]->heightForWidth(labels[i]->width()));
                EXPECT_GT(labels[i]->y(), bottom - 1);
                bottom = labels[i]->geometry().bottom() + 1;
            }
            EXPECT_EQ(page->descriptionViewHeightConstraint().constant(), bottom);
            EXPECT_EQ(page->descriptionView()->height(), bottom);
            delete &shown;
        }
}

// The onboarding is the window's root here, so the projects screen is presented on top of it and
// the page stays alive, only off screen. That makes it possible to look at the spinner and the
// button after the page has disappeared.
TEST_F(OnboardingStepTest, StartShowsTheSpinnerUntilThePageDisappears) {
    DeviceProfile::current().set(device(kStepPhone, 1334, false));
    auto* onboarding = new OnboardingViewController;
    window(QSize(375, 667), onboarding);
    settle();
    onboarding->setPage(onboarding->orderedViewControllers()[2], PageViewController::Direction::Forward,
                        false);
    settle();
    auto* page = qobject_cast<OnboardingStep*>(onboarding->currentPage());
    ASSERT_NE(page, nullptr);
    toolkit::Button* start = page->startButton();
    ASSERT_TRUE(start->isVisible());
    EXPECT_EQ(start->titleFor(toolkit::Button::State::Normal),
              toolkit::Texts::get(QStringLiteral("ONBOARDING_START_BUTTON_TITLE")));
    // The spinner does not exist until the first tap.
    EXPECT_EQ(page->loading(), nullptr);

    clearLog();
    toolkit::testing::tap(start);
    toolkit::ActivityIndicator* spinner = page->loading();
    ASSERT_NE(spinner, nullptr);
    EXPECT_TRUE(spinner->isAnimating());
    EXPECT_TRUE(spinner->isVisible());
    EXPECT_EQ(spinner->color(), QColor(Qt::white));
    // Compared with the button's own rect, so the spinner's position is read in the button's
    // coordinates.
    EXPECT_EQ(spinner->geometry().center(), start->rect().center());
    // The title makes way for the spinner, and as the end of the test shows, it does not come back
    // when the spinner stops.
    EXPECT_TRUE(start->titleFor(toolkit::Button::State::Normal).isEmpty());
    EXPECT_EQ(
        log(QStringLiteral("present")),
        QStringList{QStringLiteral("present Projects on Onboarding fullScreen crossDissolve animated")});

    // The projects screen covers the onboarding: the page goes off screen.
    QPointer<OnboardingStep> alive(page);
    advance(toolkit::Presenter::kTransitionDuration);
    settle();
    // Checked before the page is touched again: had it been deleted, `page`, `spinner` and `start`
    // would all dangle.
    ASSERT_FALSE(alive.isNull());
    ASSERT_EQ(page->appearance(), toolkit::ViewController::Appearance::Disappeared);
    EXPECT_FALSE(spinner->isAnimating());
    EXPECT_FALSE(spinner->isVisible());
    EXPECT_FALSE(start->showsActivity());
    EXPECT_TRUE(start->titleFor(toolkit::Button::State::Normal).isEmpty());
}

// Pages 1 and 2 have a previous button and pages 0 and 1 a next button, each of them hidden. The
// getters return null where a page has none, so pointers are tested before use.
TEST_F(OnboardingStepTest, NoPageShowsAPreviousOrNextButton) {
    DeviceProfile::current().set(device(kStepPhone, 1334, false));
    auto* onboarding = new OnboardingViewController;
    window(QSize(375, 667), onboarding);
    settle();
    const QList<toolkit::ViewController*> pages = onboarding->orderedViewControllers();
    for (int index = 0; index < 3; ++index) {
        SCOPED_TRACE(index);
        if (onboarding->currentPage() != pages[index])
            onboarding->setPage(pages[index], PageViewController::Direction::Forward, false);
        settle();
        auto* page = qobject_cast<OnboardingStep*>(pages[index]);
        // In Qt a child of a hidden widget is not visible either, so on a page off screen the
        // checks on the buttons would pass for the wrong reason.
        ASSERT_TRUE(page->isVisible());
        for (toolkit::Button* button : {page->previousButton(), page->nextButton()})
            if (button) {
                EXPECT_FALSE(button->isVisible()) << button->objectName().toStdString();
            }
        // The buttons the page does have.
        EXPECT_EQ(page->previousButton() != nullptr, index > 0);
        EXPECT_EQ(page->nextButton() != nullptr, index < 2);
        EXPECT_EQ(page->skipButton() && page->skipButton()->isVisible(), index < 2);
        EXPECT_EQ(page->startButton() && page->startButton()->isVisible(), index == 2);
    }
}

// The buttons cannot be tapped while hidden, so the operations are called directly. Each case has
// a new onboarding, and the four cover every move between neighbouring pages in both directions.
TEST_F(OnboardingStepTest, TheHiddenButtonsOperationsTurnTheOnboardingAndItsDot) {
    struct Case {
        int from;
        bool next;
        int to;
    };
    const Case cases[] = {{0, true, 1}, {1, false, 0}, {1, true, 2}, {2, false, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.from << (c.next ? " next" : " previous"));
        DeviceProfile::current().set(device(kStepPhone, 1334, false));
        auto* onboarding = new OnboardingViewController;
        toolkit::Window& shown = window(QSize(375, 667), onboarding);
        settle();
        const QList<toolkit::ViewController*> pages = onboarding->orderedViewControllers();
        if (c.from != 0) {
            onboarding->setPage(pages[c.from], PageViewController::Direction::Forward, false);
            // setPage() does not move the dot, so it is put on the starting page by hand; the
            // check at the end then sees a move of one step.
            onboarding->pageControl()->setCurrentPage(c.from);
        }
        settle();
        auto* page = qobject_cast<OnboardingStep*>(pages[c.from]);
        if (c.next)
            page->showNextStep();
        else
            page->showPreviousStep();
        advance(PageViewController::kTransitionDuration);
        settle();
        EXPECT_EQ(onboarding->currentPage(), pages[c.to]);
        EXPECT_EQ(onboarding->pageControl()->currentPage(), c.to);
        delete &shown;
    }
}

// The corner radius has to follow the logo's size: 25 for 50 upright, then 40 for 80 after the
// turn. A radius set once would leave a rounded square.
TEST_F(OnboardingStepTest, TheLogoIsACircleAtEverySizeAndThePictureIsFramed) {
    OnboardingStep* page = makePage(0);
    toolkit::Window& shown = showOn(device(kStepPhone, 1334, false), page);
    onboarding::OnboardingPicture* logo = page->logoImageView();
    EXPECT_EQ(logo->height(), 50);
    EXPECT_TRUE(logo->clipsToBounds());
    EXPECT_EQ(logo->cornerRadius(), 25);
    EXPECT_EQ(logo->backgroundColor(), QColor(Qt::white));
    // On its side the logo takes the base width again.
    rotate(shown, device(kStepPhone, 1334, true));
    settle();
    EXPECT_EQ(logo->height(), 80);
    EXPECT_EQ(logo->cornerRadius(), 40);

    // Two views share the work: the inner one clips the picture to its rounded corners, the
    // container around it carries the shadow.
    EXPECT_TRUE(page->imageView()->clipsToBounds());
    EXPECT_EQ(page->imageView()->cornerRadius(), OnboardingStep::kImageCornerRadius);
    EXPECT_FALSE(page->imageView()->image().isNull());
    const std::optional<toolkit::Shadow> frame = toolkit::shadowOf(page->imageContainerView());
    ASSERT_TRUE(frame.has_value());
    EXPECT_EQ(frame->color, QColor(Qt::black));
    EXPECT_EQ(frame->offset, QPointF(0, 1));
    EXPECT_EQ(frame->opacity, 0.7);
    EXPECT_EQ(frame->radius, 3);
    EXPECT_EQ(page->titleLabel()->titleLabel()->text(),
              toolkit::Texts::get(QStringLiteral("ONBOARDING_FIRST_STEP_TITLE")));
    EXPECT_EQ(page->skipButton()->skipTitleLabel()->text(),
              toolkit::Texts::get(QStringLiteral("ONBOARDING_SKIP_BUTTON_TITLE")));
}

} // namespace
