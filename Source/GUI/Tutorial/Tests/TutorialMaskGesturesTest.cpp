// The tutorial mask's taps as a user makes them: on the dim and the target's square, on the
// bot with each badge and card state, on the card, its close and expand buttons and the
// home button; and what the delegate hears of each.
#include <gtest/gtest.h>

#include <QPointer>
#include <cmath>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "GUI/Onboarding/TutoCloseButton.h"
#include "GUI/Onboarding/TutorialCard.h"
#include "GUI/Toolkit/Animator.h"
#include "GUI/Toolkit/Button.h"
#include "GUI/Toolkit/OverlayHost.h"
#include "GUI/Toolkit/StackView.h"
#include "GUI/Toolkit/Testing/Events.h"
#include "GUI/Tutorial/BotView.h"
#include "GUI/Tutorial/Tests/TutorialMaskTestSupport.h"

using onboarding::BotType;
using onboarding::CardSize;
using onboarding::CardType;
using toolkit::testing::tap;
using tutorial::TutorialMask;
using tutorial::testing::RecordingTutorialDelegate;

namespace {

// The target away from the card, whose part inside the hole would take the clicks there.
const QRect kFarTarget(600, 400, 60, 40);
// The middle of kFarTarget: 600 + 30, 400 + 20.
const QPoint kTargetCentre(630, 420);
const QPoint kOnTheDim(900, 700);
const QPoint kBotCentre(53, 90);

// The animator keeps the mode the base fixture gives it unless a test changes it, so settle() is
// normally enough to finish what a tap started. The counters and the delegate belong to the
// fixture and carry over between the cases of a loop, which have to reset them.
class TutorialMaskGesturesTest : public tutorial::testing::MaskTest {
protected:
    // A step on a 1024 × 768 window (RR) with the target at `target`, told to `delegate_`.
    TutorialMask& step(const std::function<void(TutorialMask&)>& fill = {}, QRect target = kFarTarget) {
        makeScene(QSize(1024, 768), target);
        TutorialMask& mask = showMask([&](TutorialMask& m) {
            m.setDelegate(&delegate_);
            m.primaryText = QStringLiteral("Open the 3D view");
            m.secondaryText = QStringLiteral("Tap the button");
            m.onTapThroughTarget = [this] { ++throughTarget_; };
            m.onTapThroughBot = [this] { ++throughBot_; };
            // Runs last, so a test can override the defaults set above. The check is needed
            // because calling an empty std::function throws.
            if (fill) fill(m);
        });
        mask_ = &mask;
        return mask;
    }

    // The tap and whatever it sets going, up to its end. A tap that dismisses may therefore leave
    // mask_ null on return.
    void click(QPoint at) {
        tap(window_, at);
        settle();
    }

    // Worked out on each call, since the card moves and changes size between taps. Needs a live
    // mask_.
    QPoint cardPoint() const { return mask_->tutorialCard()->geometry().center(); }

    RecordingTutorialDelegate delegate_;
    QPointer<TutorialMask> mask_;
    int throughTarget_ = 0;
    int throughBot_ = 0;
};

// Each case lists its taps in order and the total outcome, so "target only, target" also shows
// that a tap on the dim beforehand leaves the step open.
TEST_F(TutorialMaskGesturesTest, TapsOnTheDimAndTheTargetCompleteTheStepAsTheStepAllows) {
    struct Case {
        const char* name;
        bool targetOnly;
        QRect target;
        std::vector<QPoint> clicks;
        bool touch;
        QStringList notices;
        int throughTarget;
    };
    const QRect zero(0, 0, 0, 0);
    // A point on the home button, which answers even when the step has an empty target.
    const QPoint home(116, 31);
    // The target's square is larger than the target and centred on it. (587, 377) lies outside the
    // 60 by 40 rectangle, 43 pixels left of and above its middle, and still counts as the target;
    // (580, 420), 50 pixels to the left, counts as the dim. An empty target at the origin must not
    // turn (0, 0) or (1, 1) into a hit.
    const Case cases[] = {
        {"dim", false, kFarTarget, {kOnTheDim}, false, {"will false", "did false"}, 0},
        {"dim by touch", false, kFarTarget, {kOnTheDim}, true, {"will false", "did false"}, 0},
        {"target square", false, kFarTarget, {kTargetCentre}, false, {"will true", "did true"}, 1},
        {"square's corner", false, kFarTarget, {QPoint(587, 377)}, false, {"will true", "did true"}, 1},
        {"target only, dim", true, kFarTarget, {kOnTheDim, QPoint(580, 420)}, false, {}, 0},
        {"target only, target",
         true,
         kFarTarget,
         {kOnTheDim, kTargetCentre},
         false,
         {"will true", "did true"},
         1},
        {"zero target", true, zero, {QPoint(0, 0), QPoint(1, 1), kOnTheDim}, false, {}, 0},
        {"zero target, home", true, zero, {QPoint(0, 0), home}, false, {"will false", "end false"}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        delegate_.notices.clear();
        throughTarget_ = throughBot_ = 0;
        TutorialMask& mask =
            step([&](TutorialMask& m) { m.isTapRecognizerForTargetView = c.targetOnly; }, c.target);
        for (const QPoint& at : c.clicks) {
            // A touch drag with no movement stands for a tap by finger.
            if (c.touch)
                toolkit::testing::touchDrag(window_, {at}, QPoint(), 1);
            else
                tap(window_, at);
        }
        settle();
        EXPECT_EQ(delegate_.notices, c.notices);
        EXPECT_EQ(throughTarget_, c.throughTarget);
        EXPECT_EQ(throughBot_, 0);
        // Once a dismissal has run out, the mask is gone and the reference dangles, so mask_ is
        // tested before mask is used.
        if (mask_ && c.notices.isEmpty()) {
            EXPECT_FALSE(mask.isDismissing());
        }
        if (mask_) delete mask_.data();
    }
}

// The outcome depends on both the badge and the card's state: a closed card is reopened whatever
// the badge, an enlarged one stays enlarged, and an open one lets Play and Info dismiss.
TEST_F(TutorialMaskGesturesTest, ATapOnTheBotDismissesOnlyAPlayOrInfoBotWithAnOpenCard) {
    enum class Card { Open, Closed, Expanded };
    struct Case {
        const char* name;
        BotType bot;
        Card card;
        QStringList notices;
        CardSize after;
    };
    // A dismissal through the bot ends in its own notice, didAfterTapBot, in place of the plain
    // "did" that a tap on the dim gives.
    const QStringList dismissed = {"will false", "didAfterTapBot false"};
    // The last column is checked just for the cases without notices; in the dismissed ones no mask
    // is left to ask.
    const Case cases[] = {
        {"play", BotType::Play, Card::Open, dismissed, CardSize::Normal},
        {"info", BotType::Info, Card::Open, dismissed, CardSize::Normal},
        {"play, closed card", BotType::Play, Card::Closed, {}, CardSize::Normal},
        {"normal, closed card", BotType::Normal, Card::Closed, {}, CardSize::Normal},
        {"normal", BotType::Normal, Card::Open, {}, CardSize::Normal},
        {"step out", BotType::StepOut, Card::Open, {}, CardSize::Normal},
        {"error", BotType::Error, Card::Open, {}, CardSize::Normal},
        {"play, expanded card", BotType::Play, Card::Expanded, {}, CardSize::Big},
        {"info, expanded card", BotType::Info, Card::Expanded, {}, CardSize::Big},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        delegate_.notices.clear();
        throughBot_ = 0;
        TutorialMask& mask = step([&](TutorialMask& m) { m.botType = c.bot; });
        if (c.card == Card::Closed) click(mask.closeButton()->geometry().center());
        // Calls the handler directly because this is not a gif card, and a tap on such a card does
        // not enlarge it.
        if (c.card == Card::Expanded) mask.didTapExpandButton(mask.tutorialCard()->expandButton());
        click(kBotCentre);
        EXPECT_EQ(delegate_.notices, c.notices);
        EXPECT_EQ(throughBot_, 0) << "only a tap on the target runs the bot's follow-up";
        if (c.notices.isEmpty()) {
            // Stops the test here if the mask was dismissed after all, before the lines below use
            // the reference.
            ASSERT_TRUE(mask_);
            EXPECT_EQ(mask.cardSize, c.after);
            EXPECT_FALSE(mask.closeButton()->isHidden());
        }
        if (mask_) delete mask_.data();
    }
}

// Needs the clock, because the content must still be hidden shortly before the growth ends. The
// size record and the close button, in contrast, change as soon as the bot is tapped.
TEST_F(TutorialMaskGesturesTest, AClosedCardReopensAtItsSizeAndShowsItsContentOnceGrown) {
    environment().animator().setMode(toolkit::Animator::Mode::Clocked, &environment().scheduler());
    TutorialMask& mask = step();
    advance(TutorialMask::kFadeInDuration);
    const QRect open = mask.tutorialCard()->geometry();
    click(mask.closeButton()->geometry().center());
    advance(TutorialMask::kCardSizeDuration);
    EXPECT_TRUE(mask.tutorialCard()->stackView()->isHidden());
    EXPECT_EQ(mask.tutorialCard()->geometry().size(), QSize(0, 0));

    click(kBotCentre);
    EXPECT_EQ(mask.cardSize, CardSize::Normal);
    EXPECT_FALSE(mask.closeButton()->isHidden());
    // Stops 0.05 s short of the end; the next advance covers the rest.
    advance(TutorialMask::kCardSizeDuration - 0.05);
    EXPECT_TRUE(mask.tutorialCard()->stackView()->isHidden()) << "content before the card has grown";
    advance(0.05);
    EXPECT_FALSE(mask.tutorialCard()->stackView()->isHidden());
    EXPECT_EQ(mask.tutorialCard()->cardSize(), CardSize::Normal);
    EXPECT_EQ(mask.tutorialCard()->geometry(), open);
    EXPECT_TRUE(delegate_.notices.isEmpty());
}

// The mask and its card each keep a size, and they differ when enlarged: the mask says Big while
// the card stays Normal. A closed card has width and height 0.
struct CardState {
    CardSize mask;
    CardSize card;
    bool expanded;
    double width, height;
};

// Compares the constraints exactly and the widget's size after rounding, as widgets have whole
// pixels. Call it once the animation has settled, or the two won't agree.
void expectCardState(const TutorialMask& mask, const CardState& state) {
    EXPECT_EQ(mask.cardSize, state.mask);
    EXPECT_EQ(mask.tutorialCard()->cardSize(), state.card);
    EXPECT_EQ(mask.isExpanded, state.expanded);
    EXPECT_DOUBLE_EQ(mask.tutorialCardWidthConstraint.constant(), state.width);
    EXPECT_DOUBLE_EQ(mask.tutorialCardHeightConstraint.constant(), state.height);
    EXPECT_EQ(mask.tutorialCard()->width(), std::lround(state.width));
    EXPECT_EQ(mask.tutorialCard()->height(), std::lround(state.height));
}

TEST_F(TutorialMaskGesturesTest, CloseBotCardAndExpandButtonMoveTheCardBetweenItsSizes) {
    // A gif card whose picture is 3:2 (the mask knows the ratio; the picture itself is
    // not needed): 450 × 300 in RR, 540 × 360 enlarged.
    TutorialMask& mask = step([](TutorialMask& m) {
        m.cardType = CardType::Gif;
        m.gifImage = QStringLiteral("no_such_animation");
    });
    // The ratio is set after the mask is shown, so the height has to be computed again and put
    // into the constraint: 450 / 1.5 = 300. Without this the steps below would start from the
    // wrong height.
    mask.gifRatio = 1.5;
    mask.tutorialCardHeightConstraint.setConstant(mask.computeCardHeight());
    settle();
    ASSERT_DOUBLE_EQ(mask.cardHeight, 300);
    toolkit::Button* expandButton = mask.tutorialCard()->expandButton();

    struct Step {
        const char* name;
        // A function rather than a point, because the place to tap depends on where the previous
        // step left the card.
        std::function<QPoint()> where;
        CardState state;
    };
    // The order matters: every step starts from the state the one before it reached. The card's
    // two ways of growing, a tap on it and its expand button, must lead to the same 540 by 360 and
    // back.
    const Step steps[] = {
        {"close",
         [&] { return mask.closeButton()->geometry().center(); },
         {CardSize::Small, CardSize::Small, false, 0, 0}},
        {"bot", [] { return kBotCentre; }, {CardSize::Normal, CardSize::Normal, false, 450, 300}},
        {"card", [&] { return cardPoint(); }, {CardSize::Big, CardSize::Normal, true, 540, 360}},
        {"card again", [&] { return cardPoint(); }, {CardSize::Normal, CardSize::Normal, false, 450, 300}},
        {"expand button",
         [&] { return expandButton->mapTo(window_, expandButton->rect().center()); },
         {CardSize::Big, CardSize::Normal, true, 540, 360}},
        {"expand button again",
         [&] { return expandButton->mapTo(window_, expandButton->rect().center()); },
         {CardSize::Normal, CardSize::Normal, false, 450, 300}},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        click(s.where());
        expectCardState(mask, s.state);
    }
    EXPECT_FALSE(expandButton->isHidden());
    EXPECT_TRUE(delegate_.notices.isEmpty());
}

// Taps on the card itself are tied to the card being a gif card, but the expand button's handler
// is not.
TEST_F(TutorialMaskGesturesTest, ACardThatIsNoGifCardIgnoresTapsWhileItsExpandButtonStillToggles) {
    TutorialMask& mask = step();
    const CardState normal{CardSize::Normal, CardSize::Normal, false, 450, mask.cardHeight};
    click(cardPoint());
    expectCardState(mask, normal);

    // Shown on such a card, with the room it needs.
    toolkit::Button* expandButton = mask.tutorialCard()->expandButton();
    expandButton->show();
    // Grows the stored height as well as the constraint, because the enlarged height and the
    // return to normal are both worked out from cardHeight.
    mask.cardHeight += 60;
    mask.tutorialCardHeightConstraint.setConstant(mask.cardHeight);
    settle();
    // Makes sure the button lies wholly inside the card; otherwise the tap could miss it and the
    // test would fail for the wrong reason.
    ASSERT_TRUE(mask.tutorialCard()->rect().contains(
        expandButton->mapTo(mask.tutorialCard(), expandButton->rect().bottomRight())));
    auto onButton = [&] { return expandButton->mapTo(window_, expandButton->rect().center()); };
    click(onButton());
    // Not a gif: 540 wide, the height grown by a fifth.
    expectCardState(mask, {CardSize::Big, CardSize::Normal, true, 540, mask.cardHeight * 1.2});
    // Enlarging must leave cardHeight as it was, or the card would not return to its earlier
    // height here.
    click(onButton());
    expectCardState(mask, {CardSize::Normal, CardSize::Normal, false, 450, mask.cardHeight});
    EXPECT_TRUE(delegate_.notices.isEmpty());
}

// With a picture, the height follows from the width and the ratio; without one, the stored height
// is scaled by a factor that depends on the size class.
TEST_F(TutorialMaskGesturesTest, AnEnlargedCardTakesTheSizeOfItsSizeClass) {
    struct Case {
        const char* name;
        QSize window;
        std::optional<double> ratio;
        double width;
        double height; // < 0: the stored height times this
    };
    // In CR the width is 375 - 16 - 36 = 323, which at 3:2 gives a height of about 215.3. Without
    // a picture, a stored height of 120 would give 132 in CC and 144 in RR.
    const Case cases[] = {
        {"CR, 3:2 picture", {375, 667}, 1.5, 375 - 2 * 8 - 36, (375 - 2 * 8 - 36) / 1.5},
        {"CC, 3:2 picture", {667, 375}, 1.5, 357.5, 357.5 / 1.5},
        {"RR, 3:2 picture", {1024, 768}, 1.5, 540, 360},
        {"CC, no picture", {667, 375}, std::nullopt, 357.5, -1.1},
        {"RR, no picture", {1024, 768}, std::nullopt, 540, -1.2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        makeScene(c.window, QRect(0, 0, 0, 0));
        TutorialMask& mask = showMask([](TutorialMask& m) {
            m.cardType = CardType::Gif;
            m.gifImage = QStringLiteral("no_such_animation");
        });
        mask.gifRatio = c.ratio;
        // Set before computeCardHeight() is called, as it serves as the stored height in the cases
        // without a ratio.
        mask.cardHeight = 120;
        mask.tutorialCardHeightConstraint.setConstant(mask.computeCardHeight());
        settle();
        // A negative entry is a factor with its sign turned, applied to the height as it stands
        // before the tap enlarges the card.
        const double height = c.height < 0 ? mask.cardHeight * -c.height : c.height;
        click(mask.tutorialCard()->geometry().center());
        EXPECT_EQ(mask.cardSize, CardSize::Big);
        EXPECT_DOUBLE_EQ(mask.tutorialCardWidthConstraint.constant(), c.width);
        EXPECT_DOUBLE_EQ(mask.tutorialCardHeightConstraint.constant(), height);
        delete &mask;
    }
}

// The home button reports "end" where a dismissal reports "did", and the mask neither fades nor
// leaves the overlays.
TEST_F(TutorialMaskGesturesTest, TheHomeButtonWritesItsLineAndEndsTheTutorialLeavingTheMask) {
    TutorialMask& mask = step();
    ::testing::internal::CaptureStdout();
    click(mask.homeButton()->geometry().center());
    // Fetching the captured text also ends the capture, so later output goes to the console again.
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), std::string(TutorialMask::kHomeLine) + "\n");
    EXPECT_EQ(delegate_.notices, (QStringList{"will false", "end false"}));
    ASSERT_TRUE(mask_);
    EXPECT_FALSE(mask.isDismissing());
    EXPECT_TRUE(mask.isVisible());
    EXPECT_DOUBLE_EQ(mask.alpha(), 1.0);
    EXPECT_TRUE(window_->overlays().contains(&mask));

    // Completed from outside afterwards, the step ends as usual.
    mask.completeTutorialStepWithAnimated(false, false);
    // The second "will" shows that the home button does not mark the step as completed.
    EXPECT_EQ(delegate_.notices, (QStringList{"will false", "end false", "will false", "did false"}));
}

// A delegate that listens to one notice only.
class DismissalListener : public onboarding::TutorialDelegate {
public:
    // Filled by the single override below; the other notices fall to the base class's own
    // versions.
    QStringList heard;
    void didDismiss(QWidget*, bool didTapTarget) override {
        heard << (didTapTarget ? QStringLiteral("did true") : QStringLiteral("did false"));
    }
};

TEST_F(TutorialMaskGesturesTest, ADelegateHearsOnlyTheNoticesItListensTo) {
    DismissalListener listener;
    // The home button sends "will" and "end", which this listener does not override, so it hears
    // nothing. The target then sends "will" and "did", and just the latter is recorded.
    for (const QPoint at : {QPoint(116, 31), kTargetCentre}) {
        TutorialMask& mask = step([&](TutorialMask& m) { m.setDelegate(&listener); });
        Q_UNUSED(mask);
        click(at);
        // Needed after the home button, which leaves its mask up; after the tap on the target,
        // mask_ is already null.
        if (mask_) delete mask_.data();
    }
    EXPECT_EQ(listener.heard, QStringList{"did true"});
}

} // namespace
