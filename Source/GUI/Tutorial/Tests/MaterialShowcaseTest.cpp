// The spotlight showcase: its settings with and without a key window, the targets and the
// colours they give, showing and dismissing as the user clicks, and what the user sees.
#include <gtest/gtest.h>

#include <QLabel>
#include <functional>

#include "GUI/AppShell/ViewExtensions.h"
#include "GUI/Onboarding/MaterialShowcaseInstructionView.h"
#include "GUI/Toolkit/Animator.h"
#include "GUI/Toolkit/AppLifecycle.h"
#include "GUI/Toolkit/BarButtonItem.h"
#include "GUI/Toolkit/CollectionView.h"
#include "GUI/Toolkit/CollectionViewDataSource.h"
#include "GUI/Toolkit/OverlayHost.h"
#include "GUI/Toolkit/TabBar.h"
#include "GUI/Toolkit/Testing/Events.h"
#include "GUI/Toolkit/Testing/PixelProbe.h"
#include "GUI/Tutorial/Tests/MaterialShowcaseTestSupport.h"

using toolkit::testing::colorAt;
using toolkit::testing::colorNear;
using toolkit::testing::picture;
using toolkit::testing::tap;
using tutorial::MaterialShowcase;
using tutorial::SkipButtonPosition;
using tutorial::SkipButtonStyle;
using tutorial::testing::kShowcaseScreenColor;
using tutorial::testing::RecordingShowcaseDelegate;

namespace {

// Adds the two ways the tests click: on a point given in window coordinates, and on the dim part
// of the overlay. Both go through the window, so whatever lies on top gets the click, as it would
// for a user.
class MaterialShowcaseTest : public tutorial::testing::ShowcaseTest {
protected:
    // Rounds to whole pixels, since the target's centre may fall on a half.
    void click(QPointF at) { tap(window_, at.toPoint()); }
    // A point of the overlay outside the holder, the texts and the skip button.
    QPoint dimPoint() const { return QPoint(20, 20); }
};

// --- Settings

TEST_F(MaterialShowcaseTest, WithoutAKeyWindowTheConstructionValuesStay) {
    // Must come before the construction: the default appearance is applied there, and only if a
    // key window exists.
    toolkit::setKeyWindow(nullptr);
    MaterialShowcase showcase;
    EXPECT_EQ(showcase.containerView(), nullptr);
    // The colours and texts are optionals, so an unset one is empty and not some default colour or
    // an empty string.
    EXPECT_FALSE(showcase.backgroundPromptColor);
    EXPECT_EQ(showcase.backgroundPromptColorAlpha, 0.0);
    EXPECT_FALSE(showcase.targetTintColor);
    EXPECT_EQ(showcase.targetHolderRadius, 0.0);
    EXPECT_FALSE(showcase.targetHolderColor);
    EXPECT_FALSE(showcase.primaryText);
    EXPECT_FALSE(showcase.secondaryTextColor);
    EXPECT_EQ(showcase.primaryTextSize, 0.0);
    EXPECT_EQ(showcase.aniComeInDuration, 0.0);
    EXPECT_EQ(showcase.aniRippleScale, 0.0);
    EXPECT_FALSE(showcase.aniRippleColor);
    // The radius and the skip button's settings have values of their own and do not wait for a key
    // window. The next test finds the same -1 with one.
    EXPECT_EQ(showcase.backgroundRadius, -1.0);
    EXPECT_EQ(showcase.skipButtonType, SkipButtonStyle::Image);
    EXPECT_EQ(showcase.skipButtonPosition, SkipButtonPosition::TopRight);
    EXPECT_EQ(showcase.skipButtonImage(), QStringLiteral("HintClose"));
}

TEST_F(MaterialShowcaseTest, WithAKeyWindowTheDefaultAppearanceApplies) {
    // The scene provides the key window, so it has to exist before the showcase is constructed.
    makeScene();
    MaterialShowcase showcase;
    EXPECT_EQ(showcase.containerView(), window_);
    const QColor blue(33, 150, 243);
    EXPECT_EQ(MaterialShowcase::BACKGROUND_DEFAULT_COLOR(), blue);
    EXPECT_EQ(showcase.backgroundPromptColor, blue);
    EXPECT_EQ(showcase.targetTintColor, blue);
    EXPECT_DOUBLE_EQ(showcase.backgroundPromptColorAlpha, 0.96);
    EXPECT_EQ(showcase.targetHolderRadius, 44.0);
    EXPECT_EQ(showcase.targetHolderColor, QColor(Qt::white));
    EXPECT_EQ(showcase.primaryText, QStringLiteral("Awesome action"));
    EXPECT_EQ(showcase.secondaryText, QStringLiteral("Tap here to do some awesome thing"));
    EXPECT_EQ(showcase.primaryTextColor, QColor(Qt::white));
    // Stops the test if the colour is missing, because the next line reads through the optional.
    ASSERT_TRUE(showcase.secondaryTextColor);
    // QColor stores alpha as an integer, so 0.87 comes back slightly rounded and cannot be
    // compared exactly.
    EXPECT_NEAR(showcase.secondaryTextColor->alphaF(), 0.87, 0.01);
    EXPECT_EQ(showcase.primaryTextSize, 20.0);
    EXPECT_EQ(showcase.secondaryTextSize, 15.0);
    EXPECT_EQ(showcase.aniComeInDuration, 0.5);
    EXPECT_EQ(showcase.aniGoOutDuration, 0.5);
    EXPECT_EQ(showcase.aniRippleScale, 1.6);
    EXPECT_EQ(showcase.aniRippleColor, QColor(Qt::white));
    // Untouched by the defaults.
    EXPECT_EQ(showcase.backgroundAlpha, 1.0);
    EXPECT_EQ(showcase.backgroundRadius, -1.0);
    EXPECT_FALSE(showcase.primaryTextFont);
}

// Each setter also writes skipButtonType, so setting both is no conflict: the later call decides,
// whichever of the two it is.
TEST_F(MaterialShowcaseTest, TheLastWrittenOfImageAndTitleDecidesTheSkipButtonStyle) {
    MaterialShowcase imageThenTitle;
    imageThenTitle.setSkipButtonImage(QStringLiteral("other"));
    imageThenTitle.setSkipButtonTitle(QStringLiteral("Later"));
    EXPECT_EQ(imageThenTitle.skipButtonType, SkipButtonStyle::Title);

    MaterialShowcase titleThenImage;
    titleThenImage.setSkipButtonTitle(QStringLiteral("Later"));
    titleThenImage.setSkipButtonImage(QStringLiteral("other"));
    EXPECT_EQ(titleThenImage.skipButtonType, SkipButtonStyle::Image);
}

// The accepted raw values run from 0 to 4 for the position and from 0 to 1 for the two styles. The
// refusals test for an empty optional, so the valid raw value 0 is not mistaken for one.
TEST_F(MaterialShowcaseTest, EnumerationsFromRawValuesRefuseValuesOutsideTheirRange) {
    EXPECT_EQ(tutorial::skipButtonPositionFromRaw(4), SkipButtonPosition::BelowInstruction);
    EXPECT_EQ(tutorial::skipButtonPositionFromRaw(0), SkipButtonPosition::TopRight);
    EXPECT_FALSE(tutorial::skipButtonPositionFromRaw(5));
    EXPECT_FALSE(tutorial::skipButtonPositionFromRaw(-1));
    EXPECT_EQ(tutorial::skipButtonStyleFromRaw(1), SkipButtonStyle::Title);
    EXPECT_FALSE(tutorial::skipButtonStyleFromRaw(2));
    EXPECT_EQ(tutorial::backgroundTypeStyleFromRaw(1), tutorial::BackgroundTypeStyle::Full);
    EXPECT_FALSE(tutorial::backgroundTypeStyleFromRaw(2));
}

// --- Targets

TEST_F(MaterialShowcaseTest, AViewTargetGivesItsColourToTheTintAndTheBackdrop) {
    makeScene();
    QWidget* root = window_->rootViewController();
    auto* label = new QLabel(QStringLiteral("text"), root);
    // The label's text colour is its palette's WindowText. The palette is copied, changed and set
    // back, since a widget hands out its palette read-only.
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, Qt::red);
    label->setPalette(palette);
    auto* plain = new QWidget(root);
    shell::setTintColor(*plain, Qt::green, false);

    struct Case {
        const char* name;
        QWidget* view;
        QColor colour;
    };
    // All three go in as plain widgets, so the showcase has to find out the kind itself: a label
    // gives its text colour, a button its title colour and any other view its tint.
    for (const Case& c : {Case{"label", label, Qt::red}, Case{"button", target_, Qt::yellow},
                          Case{"other view", plain, Qt::green}}) {
        SCOPED_TRACE(c.name);
        // A new showcase starts with the default blue for both colours, so a match shows that the
        // target's colour has replaced it.
        MaterialShowcase showcase;
        showcase.setTargetViewWithView(c.view);
        EXPECT_EQ(showcase.targetView(), c.view);
        EXPECT_EQ(showcase.targetTintColor, c.colour);
        EXPECT_EQ(showcase.backgroundPromptColor, c.colour);
    }
}

TEST_F(MaterialShowcaseTest, ABarItemOffScreenGivesNoTargetAndNoTapThrough) {
    makeScene();
    int triggered = 0;
    auto* item = toolkit::BarButtonItem::withTitle(
        QStringLiteral("Go"), [&triggered] { ++triggered; }, window_);
    // The item has been put in no bar and so has no view. The rest of the test depends on that.
    ASSERT_EQ(item->view(), nullptr);
    auto* showcase = new MaterialShowcase();
    showcase->setTargetViewWithBarButtonItem(item, true);
    EXPECT_EQ(showcase->targetView(), nullptr);
    // Nothing to show: the completion still runs, and nothing ever triggers the item.
    bool completed = false;
    // The return from show is enough for the completion to have run; there is no settling before
    // the check.
    showcase->showWithAnimated(true, false, false, [&completed] { completed = true; });
    EXPECT_TRUE(completed);
    // Reports a click on the target with tap-through on, the one combination that could trigger
    // the item. Without a target it must not.
    showcase->completeShowcaseWithAnimated(false, true);
    EXPECT_EQ(triggered, 0);
    // This showcase was not put on the window, so the test that created it deletes it.
    delete showcase;
}

TEST_F(MaterialShowcaseTest, ATabIndexOutsideTheItemsWritesTheLineAndKeepsTheTarget) {
    makeScene();
    auto* bar = new toolkit::TabBar(window_->rootViewController());
    QList<toolkit::TabBarItem*> items;
    for (int i = 0; i < 3; ++i) items << new toolkit::TabBarItem(bar);
    bar->setItems(items);
    bar->setTintColor(Qt::magenta);
    bar->setGeometry(0, 600, 375, 49);
    bar->show();
    // Lets the bar lay out its items, so that itemView(2) has a view to compare with.
    settle();

    MaterialShowcase showcase;
    showcase.setTargetViewWithTabBar(bar, 2, false);
    EXPECT_EQ(showcase.targetView(), bar->itemView(2));
    EXPECT_EQ(showcase.backgroundPromptColor, QColor(Qt::magenta));
    // With three items the valid indexes are 0 to 2, so 3 is the first one past the end and -1 the
    // first one before the start.
    for (int index : {3, -1}) {
        ::testing::internal::CaptureStdout();
        showcase.setTargetViewWithTabBar(bar, index, false);
        EXPECT_EQ(::testing::internal::GetCapturedStdout(),
                  std::string(MaterialShowcase::kOutOfRangeLine) + "\n");
        // The refused index leaves the target from the valid call in place. A collection view
        // behaves differently: there a missing cell clears the target.
        EXPECT_EQ(showcase.targetView(), bar->itemView(2));
    }
}

TEST_F(MaterialShowcaseTest, ACellTargetHasNoHolderAndACellOffScreenNoTarget) {
    // Overrides only the number of cells, which is enough because the test needs their places and
    // not their contents.
    struct ThreeEmptyCells : toolkit::CollectionViewDataSource {
        int numberOfItems(toolkit::CollectionView&, int) override { return 3; }
    } source;
    makeScene();
    auto* grid = new toolkit::CollectionView(window_->rootViewController());
    grid->setDataSource(&source);
    grid->setGeometry(0, 300, 375, 200);
    grid->show();
    grid->reloadData();
    settle();
    // The cell has to be on screen before it can be a target, so the test stops here if the grid
    // has not laid it out.
    ASSERT_NE(grid->visibleCell(toolkit::IndexPath{0, 1}), nullptr);

    MaterialShowcase& showcase =
        show([grid](MaterialShowcase& s) { s.setTargetViewWithCollectionView(grid, 0, 1); });
    EXPECT_EQ(showcase.targetView(), grid->visibleCell(toolkit::IndexPath{0, 1}));
    // A cell is shown by its picture alone: the holder shrinks to nothing, and the hole with it.
    EXPECT_EQ(showcase.targetHolderFrame()->size(), QSizeF(0, 0));
    EXPECT_EQ(showcase.holeRadius(), 0.0) << "the hole is closed";
    EXPECT_TRUE(showcase.targetCopyFrame()) << "only the cell's picture shows";
    showcase.completeShowcaseWithAnimated(false, false);

    MaterialShowcase missing;
    // Sets a valid target first, so that the null afterwards shows the missing cell cleared it and
    // not merely that none was ever set. Index 7 lies past the three cells.
    missing.setTargetViewWithView(target_);
    missing.setTargetViewWithCollectionView(grid, 0, 7);
    EXPECT_EQ(missing.targetView(), nullptr);
    // The data source is a local of this test, while the grid belongs to the window's root and
    // lives on until the fixture is torn down. Detaching keeps the grid from calling a source that
    // is gone.
    grid->setDataSource(nullptr);
}

TEST_F(MaterialShowcaseTest, TapThroughClicksTheButtonOnceAfterATargetClickNeverAfterADimClick) {
    makeScene();
    int clicks = 0;
    // Counts the target's real clicks, whether they come from the user or are passed on by the
    // showcase.
    QObject::connect(target_, &QAbstractButton::clicked, window_, [&clicks] { ++clicks; });
    struct Case {
        const char* name;
        bool onTarget;
        int clicks;
        QStringList notices;
    };
    // A dim click dismisses with false and leaves the button alone. A target click dismisses with
    // true and presses the button exactly once.
    for (const Case& c : {Case{"dim", false, 0, {"will false", "did false"}},
                          Case{"target", true, 1, {"will true", "did true"}}}) {
        SCOPED_TRACE(c.name);
        clicks = 0;
        RecordingShowcaseDelegate delegate;
        MaterialShowcase& showcase = show([&delegate, this](MaterialShowcase& s) {
            s.setTargetViewWithButton(target_, true);
            s.setDelegate(&delegate);
        });
        // Also shows that the showcase of the previous round has left the window.
        ASSERT_EQ(MaterialShowcase::showcasesOnKeyWindow().size(), 1);
        EXPECT_EQ(MaterialShowcase::showcasesOnKeyWindow().first(), &showcase);
        click(c.onTarget ? targetCentre() : QPointF(dimPoint()));
        settle();
        EXPECT_EQ(delegate.notices, c.notices);
        EXPECT_EQ(clicks, c.clicks);
        EXPECT_TRUE(MaterialShowcase::showcasesOnKeyWindow().isEmpty());
        // Clicks now reach the screen again, the target included.
        click(targetCentre());
        // The count goes on from the dismissal, so this click makes 1 after the dim case and 2
        // after the target case. A lower number would mean an overlay still catches clicks.
        EXPECT_EQ(clicks, c.clicks + 1);
    }
}

// --- Showing and dismissing

TEST_F(MaterialShowcaseTest, TheCompletionHasRunWhenShowReturns) {
    makeScene();
    // In clocked mode animations move only with the test's scheduler. What is seen right after
    // show is therefore the first moment of the come-in and not its end.
    environment().animator().setMode(toolkit::Animator::Mode::Clocked, &environment().scheduler());
    for (bool animated : {true, false}) {
        SCOPED_TRACE(animated ? "animated" : "at once");
        auto* showcase = new MaterialShowcase();
        showcase->setTargetViewWithButton(target_, false);
        bool completed = false;
        showcase->showWithAnimated(animated, false, false, [&completed] { completed = true; });
        EXPECT_TRUE(completed);
        // The completion does not wait for the animation: in the animated case it has run while
        // the overlay is still fully transparent.
        EXPECT_EQ(showcase->alpha(), animated ? 0.0 : 1.0) << "the come-in has only begun";
        showcase->completeShowcaseWithAnimated(false, false);
        settle();
    }
}

TEST_F(MaterialShowcaseTest, ShowingAtOnceSetsTheAlphaAndStartsNoRipple) {
    makeScene();
    // The two flags after the settings turn off the skip button and the animation. Without
    // animation the overlay takes its backgroundAlpha at once, here 0.8, and stands at its final
    // scales.
    MaterialShowcase& atOnce = show([](MaterialShowcase& s) { s.backgroundAlpha = 0.8; }, false, false);
    EXPECT_DOUBLE_EQ(atOnce.alpha(), 0.8);
    EXPECT_FALSE(atOnce.isRippling());
    EXPECT_DOUBLE_EQ(atOnce.holderScale(), 1.0);
    EXPECT_DOUBLE_EQ(atOnce.backdropScale(), 1.0);
    atOnce.completeShowcaseWithAnimated(false, false);

    // The same helper with its defaults animates, and the ripple then runs once the come-in has
    // finished.
    MaterialShowcase& animated = show();
    EXPECT_TRUE(animated.isRippling());
    EXPECT_DOUBLE_EQ(animated.alpha(), 1.0);
}

TEST_F(MaterialShowcaseTest, TheRippleRestsWhileTheApplicationIsInactive) {
    makeScene();
    MaterialShowcase& showcase = show();
    ASSERT_TRUE(showcase.isRippling());
    // The showcase keeps its lifecycle watcher as a child object. Feeding the state to it directly
    // spares the test from changing the state of the real application.
    auto* lifecycle = showcase.findChild<toolkit::AppLifecycle*>();
    ASSERT_NE(lifecycle, nullptr);
    lifecycle->applyState(Qt::ApplicationInactive);
    EXPECT_FALSE(showcase.isRippling());
    // The ring must be invisible while at rest, or a half-grown one would stay frozen on the
    // screen.
    EXPECT_EQ(showcase.rippleAlpha(), 0.0);
    lifecycle->applyState(Qt::ApplicationActive);
    EXPECT_TRUE(showcase.isRippling());
}

TEST_F(MaterialShowcaseTest, WillComesBeforeDidAndBothBeforeTheOverlayHasGone) {
    makeScene();
    // The clock has to be stopped before the showcase is shown, otherwise the start of the come-in
    // could not be observed.
    environment().animator().setMode(toolkit::Animator::Mode::Clocked, &environment().scheduler());
    RecordingShowcaseDelegate delegate;
    MaterialShowcase& showcase = show([&delegate](MaterialShowcase& s) { s.setDelegate(&delegate); });
    // The backdrop comes in from the holder's size and place.
    EXPECT_LT(showcase.backdropScale(), 1.0);
    EXPECT_EQ(showcase.backdropCentre(), showcase.targetHolderFrame()->center());
    // Runs exactly the come-in's own duration, after which the backdrop must have full size and
    // its final centre.
    advance(showcase.aniComeInDuration);
    EXPECT_DOUBLE_EQ(showcase.backdropScale(), 1.0);
    EXPECT_EQ(showcase.backdropCentre(), showcase.backgroundFrame()->center());
    EXPECT_TRUE(showcase.isRippling());
    click(targetCentre());
    // The clock has not moved since the click, so both notices were sent during the click itself
    // and not at the end of the fade.
    EXPECT_EQ(delegate.notices, QStringList({"will true", "did true"}));
    EXPECT_TRUE(window_->overlays().contains(&showcase)) << "still fading";
    EXPECT_FALSE(showcase.targetRippleFrame()) << "the ripple goes at once";

    // A click during the fade, and a later completion, change nothing.
    click(QPointF(dimPoint()));
    // Once a dismissal has begun, further ones are ignored. A second round of notices would make
    // an owner that answers each dismissal with the next showcase skip one.
    showcase.completeShowcaseWithAnimated(false, false);
    EXPECT_EQ(delegate.notices.size(), 2);
    // The fade still ends after its own duration; the click and the completion in between have not
    // started it anew.
    advance(showcase.aniGoOutDuration);
    EXPECT_TRUE(MaterialShowcase::showcasesOnKeyWindow().isEmpty());
}

TEST_F(MaterialShowcaseTest, ADelegateOverridingOnlyWillGetsOnlyWill) {
    // Leaves the other notice to the base class, whose version must accept the call without doing
    // anything visible.
    struct WillOnly : tutorial::MaterialShowcaseDelegate {
        QStringList notices;
        void showCaseWillDismiss(MaterialShowcase*, bool didTapTarget) override {
            notices << (didTapTarget ? QStringLiteral("will true") : QStringLiteral("will false"));
        }
    };
    makeScene();
    WillOnly delegate;
    MaterialShowcase& showcase = show([&delegate](MaterialShowcase& s) { s.setDelegate(&delegate); });
    // The second argument says whether the target was clicked, and it is what the delegate
    // receives. The notice is there at once although the dismissal is animated.
    showcase.completeShowcaseWithAnimated(true, false);
    EXPECT_EQ(delegate.notices, QStringList({"will false"}));
}

TEST_F(MaterialShowcaseTest, WithTargetOnlyTapsADimClickDoesNothing) {
    makeScene();
    RecordingShowcaseDelegate delegate;
    MaterialShowcase& showcase = show([&delegate](MaterialShowcase& s) {
        // With this set only clicks on the target count: one elsewhere neither dismisses the
        // showcase nor notifies the delegate.
        s.isTapRecognizerForTargetView = true;
        s.setDelegate(&delegate);
    });
    int clicks = 0;
    QObject::connect(target_, &QAbstractButton::clicked, window_, [&clicks] { ++clicks; });
    click(QPointF(dimPoint()));
    settle();
    EXPECT_TRUE(delegate.notices.isEmpty());
    EXPECT_EQ(MaterialShowcase::showcasesOnKeyWindow().size(), 1);
    click(targetCentre());
    settle();
    EXPECT_EQ(delegate.notices, QStringList({"will true", "did true"}));
    // The target was set without tap-through, so the click dismisses the showcase but is not
    // passed on to the button.
    EXPECT_EQ(clicks, 0) << "the target's own action never runs without tap-through";
    EXPECT_FALSE(window_->overlays().contains(&showcase));
}

TEST_F(MaterialShowcaseTest, ShowingWithoutWhatItNeedsShowsNothingAndStillCompletes) {
    makeScene();
    struct Case {
        const char* name;
        // Takes away one thing the showcase needs, after everything else has been set up properly.
        std::function<void(MaterialShowcase&)> spoil;
    };
    const std::vector<Case> cases = {
        {"no target", [](MaterialShowcase& s) { s.setTargetViewWithView(nullptr); }},
        {"no backdrop colour", [](MaterialShowcase& s) { s.backgroundPromptColor.reset(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MaterialShowcase showcase;
        showcase.setTargetViewWithButton(target_, false);
        // Has to follow the setting of the target. Choosing a target writes its colour into the
        // backdrop, which would undo the second case if the order were reversed.
        c.spoil(showcase);
        bool completed = false;
        showcase.showWithAnimated(true, true, true, [&completed] { completed = true; });
        EXPECT_TRUE(completed);
        EXPECT_TRUE(MaterialShowcase::showcasesOnKeyWindow().isEmpty());
        // Every option was asked for, the skip button included, yet a showcase that cannot be
        // shown must not build any part of itself.
        EXPECT_EQ(showcase.closeButton(), nullptr);
    }
    toolkit::setKeyWindow(nullptr);
    MaterialShowcase homeless;
    homeless.setTargetViewWithButton(target_, false);
    bool completed = false;
    homeless.showWithAnimated(false, false, false, [&completed] { completed = true; });
    EXPECT_TRUE(completed);
    // There is no key window left to ask for its showcases, so the test looks at the mask overlays
    // of the window itself.
    EXPECT_TRUE(window_->overlays().overlays(QLatin1String(toolkit::OverlayHost::kMask)).isEmpty());
}

TEST_F(MaterialShowcaseTest, ShowcasesStackOnTheKeyWindowAndTheSkipButtonOnlyRunsItsAction) {
    makeScene();
    MaterialShowcase& first = show();
    int skipped = 0;
    MaterialShowcase& second =
        show([&skipped](MaterialShowcase& s) { s.skipButton = [&skipped] { ++skipped; }; }, true);
    // The list runs from the oldest to the newest; showing a second showcase does not take down
    // the first.
    EXPECT_EQ(MaterialShowcase::showcasesOnKeyWindow(), QList<MaterialShowcase*>({&first, &second}));
    ASSERT_NE(second.closeButton(), nullptr);
    // The button lies on the overlay, so the click must end at the button and not also count as a
    // click on the dim part, which would dismiss the showcase.
    click(QRectF(second.closeButton()->geometry()).center());
    settle();
    EXPECT_EQ(skipped, 1);
    EXPECT_EQ(MaterialShowcase::showcasesOnKeyWindow().size(), 2) << "the skip action decides";
}

// --- What the user sees

TEST_F(MaterialShowcaseTest, TheHoleShowsTheHolderTheDiscTheBackdropAndOutsideTheScreen) {
    usePhone();
    makeScene();
    // The button's title colour would be the backdrop's: the default blue is easier to tell.
    MaterialShowcase& showcase = show([](MaterialShowcase& s) {
        // A fixed radius of 100 leaves part of the screen outside the disc, so that all four areas
        // can be found in one picture.
        s.backgroundRadius = 100;
        s.backgroundPromptColor = MaterialShowcase::BACKGROUND_DEFAULT_COLOR();
    });
    const QImage shot = picture(window_);
    const QPointF c = targetCentre();
    // Inside the hole, below the target's picture (40 high), within the holder.
    EXPECT_TRUE(colorNear(colorAt(shot, c + QPointF(0, 32)), Qt::white, 8));
    // The disc beside the hole: the backdrop's blue at 0.96 over the screen.
    const QColor blue = MaterialShowcase::BACKGROUND_DEFAULT_COLOR();
    // Ordinary blending of one colour channel at the default alpha of 0.96. The blue's red channel
    // of 33 contributes 31.68, and the screen adds 4 percent of its own.
    const auto mix = [](int over, int under) {
        return static_cast<int>(std::lround(0.96 * over + 0.04 * under));
    };
    const QColor expected(mix(blue.red(), kShowcaseScreenColor.red()),
                          mix(blue.green(), kShowcaseScreenColor.green()),
                          mix(blue.blue(), kShowcaseScreenColor.blue()));
    // 70 to the left of the centre lies between the hole's edge at 44 and the disc's edge at 100.
    EXPECT_TRUE(colorNear(colorAt(shot, c + QPointF(-70, 0)), expected, 4));
    // Outside the disc, the screen underneath.
    EXPECT_TRUE(colorNear(colorAt(shot, QPointF(5, 600)), kShowcaseScreenColor, 4));
    // The target's picture sits in the hole.
    EXPECT_TRUE(colorNear(colorAt(shot, c + QPointF(-25, 0)), tutorial::testing::kShowcaseTargetColor, 8));
    // The picture has to lie exactly over the real target, or the target would seem to jump when
    // the showcase appears.
    EXPECT_EQ(showcase.targetCopyFrame()->center(), c);
}

} // namespace
