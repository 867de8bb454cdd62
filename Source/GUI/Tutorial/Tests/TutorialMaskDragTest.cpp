// The tutorial mask's bot dragged by the mouse (kept in the safe area, snapped to the side
// its middle is on, lifted when its card would hang below the window) and the mask's
// dismissal as it runs on the clock.
#include <gtest/gtest.h>

#include <QPointer>
#include <QTest>
#include <cmath>

#include "GUI/Onboarding/TutoCloseButton.h"
#include "GUI/Onboarding/TutorialCard.h"
#include "GUI/Toolkit/Animator.h"
#include "GUI/Toolkit/OverlayHost.h"
#include "GUI/Toolkit/StackView.h"
#include "GUI/Toolkit/Testing/Events.h"
#include "GUI/Tutorial/BotView.h"
#include "GUI/Tutorial/Tests/TutorialMaskTestSupport.h"

using onboarding::BotSide;
using onboarding::CardSize;
using tutorial::TutorialMask;
using tutorial::testing::RecordingTutorialDelegate;

namespace {

// The middle of this rectangle is (630, 420), the point tapped below to complete the step.
const QRect kTargetAway(600, 400, 60, 40);
// The bot starts as an 80-pixel square at (13, 50), so its middle is (13 + 40, 50 + 40). Drags
// start here, and the expected positions below are this start plus the drag.
const QPoint kBotMiddle(53, 90);

class TutorialMaskDragTest : public tutorial::testing::MaskTest {
protected:
    // Puts animations on the scheduler's time, so a test can look at a half-finished one by
    // advancing part of its duration. Call it before step(), whose advance() then plays the
    // fade-in. Tests that skip it reach the end state through settle().
    void useClock() {
        environment().animator().setMode(toolkit::Animator::Mode::Clocked, &environment().scheduler());
    }

    // A step on a 1024 × 768 window (RR), faded in.
    TutorialMask& step() {
        makeScene(QSize(1024, 768), kTargetAway);
        TutorialMask& mask = showMask([this](TutorialMask& m) {
            m.setDelegate(&delegate_);
            m.primaryText = QStringLiteral("Open the 3D view");
            m.secondaryText = QStringLiteral("Tap the button");
            m.onTapThroughTarget = [this] { ++throughTarget_; };
        });
        // Plays the fade-in to its end, so the times a test advances afterwards count from a fully
        // shown mask.
        advance(TutorialMask::kFadeInDuration);
        // Becomes null when the mask is destroyed, which lets a test check the removal without
        // touching a dead reference.
        mask_ = &mask;
        return mask;
    }

    // Press on the bot's middle, eight moves by `delta`, release.
    void dragBot(QPoint delta) { toolkit::testing::drag(window_, kBotMiddle, kBotMiddle + delta, 8); }

    RecordingTutorialDelegate delegate_;
    QPointer<TutorialMask> mask_;
    int throughTarget_ = 0;
};

// The deltas take the bot over an edge while the pointer itself stays inside the window. For
// "right" the pointer ends at 53 + 967 = 1020, within 1024, but the bot's left would be 13 + 967 =
// 980 and is held at 1024 - 80 = 944. For "top", 50 - 80 = -30 becomes 0.
TEST_F(TutorialMaskDragTest, ABotDraggedPastAnEdgeOfTheSafeAreaIsPulledBack) {
    useClock(); // the snap waits, so the bot stays where the drag left it
    struct Case {
        const char* name;
        QPoint delta;
        QPoint botAt;
    };
    const Case cases[] = {
        {"top", {0, -80}, {13, 0}},
        {"bottom", {0, 670}, {13, 768 - 80}},
        {"left", {-48, 0}, {0, 50}},
        {"right", {967, 0}, {1024 - 80, 50}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TutorialMask& mask = step();
        dragBot(c.delta);
        EXPECT_EQ(mask.botView()->geometry(), QRect(c.botAt, QSize(80, 80)));
        // The constraints must hold the clamped values too, not just the widget, because the snap
        // and the lift go on from them.
        EXPECT_DOUBLE_EQ(mask.botViewLeadingConstraint.constant(), c.botAt.x());
        EXPECT_DOUBLE_EQ(mask.botViewTopConstraint.constant(), c.botAt.y());
        delete &mask;
    }
}

// Runs without the clock, so settle() carries the snap to its end. The second case is one pixel
// short: 53 + 458 = 511 is below 512 and goes left.
TEST_F(TutorialMaskDragTest, TheBotSnapsRightFromHalfTheWidthAndLeftBelowIt) {
    struct Case {
        int dx;
        BotSide side;
        double leading;
    };
    // The bot's middle starts at 53: 53 + 459 = 512, half of 1024.
    const Case cases[] = {{459, BotSide::Right, 1024 - 80 - 13}, {458, BotSide::Left, 13}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dx);
        TutorialMask& mask = step();
        dragBot(QPoint(c.dx, 0));
        settle();
        EXPECT_EQ(mask.botSide, c.side);
        EXPECT_DOUBLE_EQ(mask.botViewLeadingConstraint.constant(), c.leading);
        EXPECT_EQ(mask.botView()->x(), static_cast<int>(c.leading));
        // The card hangs on the bot's other side again, at its normal size.
        const QRect card = mask.tutorialCard()->geometry();
        const QRect bot = mask.botView()->geometry();
        // Card and bot overlap: the card's outer edge lies 15 pixels inside the bot's outer edge.
        // On the right the bot spans 931 to 1010, so the card ends at 995; on the left the bot
        // starts at 13 and the card at 28.
        if (c.side == BotSide::Right) {
            EXPECT_EQ(card.right(), bot.right() - 15);
        } else {
            EXPECT_EQ(card.left(), bot.left() + 15);
        }
        EXPECT_EQ(card.width(), 450);
        delete &mask;
    }
}

// Sends press, moves and release one by one instead of using dragBot(), because the state has to
// be read in the middle of the drag.
TEST_F(TutorialMaskDragTest, TheDragHidesTheCardAndTheSpringEndsOnTheSidesValue) {
    useClock();
    TutorialMask& mask = step();
    const QSize open = mask.tutorialCard()->size();
    QPoint at = kBotMiddle;
    QTest::mousePress(window_->windowHandle(), Qt::LeftButton, Qt::NoModifier, at);
    for (int i = 0; i < 4; ++i) QTest::mouseMove(window_->windowHandle(), at += QPoint(20, 0));
    // Under way: the card and its close button hide in 0.1 s.
    EXPECT_TRUE(mask.closeButton()->isHidden());
    EXPECT_TRUE(mask.tutorialCard()->stackView()->isHidden());
    // The constraint takes its final value at once, while the card's real size reaches zero only
    // after the hide duration.
    EXPECT_DOUBLE_EQ(mask.tutorialCardWidthConstraint.constant(), 0);
    advance(TutorialMask::kDragHideDuration);
    EXPECT_EQ(mask.tutorialCard()->size(), QSize(0, 0));
    for (int i = 0; i < 4; ++i) QTest::mouseMove(window_->windowHandle(), at += QPoint(120, 0));
    QTest::mouseRelease(window_->windowHandle(), Qt::LeftButton, Qt::NoModifier, at);
    // Start, plus four moves of 20, plus four of 120: 573. The bot's middle is then 613, past 512,
    // so the snap goes right.
    const double released = 13 + 80 + 480;
    EXPECT_DOUBLE_EQ(mask.botViewLeadingConstraint.constant(), released);

    advance(TutorialMask::kSnapDuration / 2);
    // The spring's course isn't pinned to a value halfway, just that it has left the release
    // point.
    EXPECT_GT(mask.botViewLeadingConstraint.constant(), released);
    EXPECT_EQ(mask.botSide, BotSide::Left) << "the side is taken when the snap ends";
    advance(TutorialMask::kSnapDuration / 2);
    EXPECT_DOUBLE_EQ(mask.botViewLeadingConstraint.constant(), 1024 - 80 - 13);
    EXPECT_EQ(mask.botSide, BotSide::Right);
    // The content and the close button are back when the snap ends; the card then needs
    // kCardBackDuration to regain its full size.
    EXPECT_FALSE(mask.closeButton()->isHidden());
    EXPECT_FALSE(mask.tutorialCard()->stackView()->isHidden());
    advance(TutorialMask::kCardBackDuration);
    EXPECT_EQ(mask.tutorialCard()->size(), open);
    EXPECT_EQ(mask.cardSize, CardSize::Normal);
}

// Two records of the size part ways here. The drag reopens the card itself as Normal, but the
// mask's cardSize stays Small, so the next tap on the bot is handled as the reopening of a closed
// card and sends no notice.
TEST_F(TutorialMaskDragTest, AfterADragAClosedCardShowsAtItsSizeAndTheBotsTapOnlyBringsTheCloseButton) {
    TutorialMask& mask = step();
    const QSize open = mask.tutorialCard()->size();
    toolkit::testing::tap(window_, mask.closeButton()->geometry().center());
    settle();
    ASSERT_EQ(mask.cardSize, CardSize::Small);
    dragBot(QPoint(0, 100));
    settle();
    EXPECT_EQ(mask.cardSize, CardSize::Small) << "the mask's record is left alone";
    EXPECT_EQ(mask.tutorialCard()->cardSize(), CardSize::Normal);
    EXPECT_FALSE(mask.isExpanded);
    EXPECT_EQ(mask.tutorialCard()->size(), open);
    EXPECT_FALSE(mask.closeButton()->isHidden());

    // The bot now sits 100 pixels lower, so its place is read again and kBotMiddle no longer
    // serves.
    toolkit::testing::tap(window_, mask.botView()->geometry().center());
    settle();
    EXPECT_EQ(mask.cardSize, CardSize::Normal);
    EXPECT_EQ(mask.tutorialCard()->size(), open);
    EXPECT_TRUE(delegate_.notices.isEmpty());
}

TEST_F(TutorialMaskDragTest, ACardEndingBelowTheSafeAreaLiftsTheBotByTheOverlapIn0_3s) {
    useClock();
    TutorialMask& mask = step();
    dragBot(QPoint(0, 670));
    ASSERT_DOUBLE_EQ(mask.botViewTopConstraint.constant(), 768 - 80);
    advance(TutorialMask::kSnapDuration);
    // The card's top hangs 25 below the bot's top, so this is the highest value that still fits
    // the card above 768. With a card height of 120, the bot at 688 would put the card's bottom at
    // 833, 65 too low, and the lift ends at 623.
    const double lifted = 768 - 25 - mask.cardHeight;
    EXPECT_DOUBLE_EQ(mask.botViewTopConstraint.constant(), lifted);
    EXPECT_EQ(mask.botView()->y(), 768 - 80) << "the lift is animated";
    advance(TutorialMask::kBotLiftDuration / 2);
    EXPECT_LT(mask.botView()->y(), 768 - 80);
    // The extra pixel allows for y() being a whole number while the target may have a fraction.
    EXPECT_GT(mask.botView()->y(), lifted + 1);
    advance(TutorialMask::kBotLiftDuration / 2);
    EXPECT_NEAR(mask.botView()->y(), lifted, 0.5);
    // QRect::bottom() is the last row inside the rectangle, hence the + 1 to get the edge.
    EXPECT_NEAR(mask.tutorialCard()->geometry().bottom() + 1, 768, 1);
}

TEST_F(TutorialMaskDragTest, TheDismissalFadesTheMaskOutTakingNoClicksThenRemovesIt) {
    useClock();
    TutorialMask& mask = step();
    // Counts presses that reach the screen beneath the mask. The tap that completes the step must
    // not be among them, which the total of 2 further down confirms.
    tutorial::testing::EventTally screen(QEvent::MouseButtonPress);
    window_->rootViewController()->installEventFilter(&screen);
    QPointer<QWidget> bot = mask.botView();
    QPointer<QWidget> card = mask.tutorialCard();

    toolkit::testing::tap(window_, QPoint(630, 420));
    // Told at once, while the fade has all to run.
    EXPECT_EQ(delegate_.notices, (QStringList{"will true", "did true"}));
    EXPECT_EQ(throughTarget_, 1);
    EXPECT_TRUE(mask.isDismissing());
    EXPECT_FALSE(mask.targetRippleFrame().has_value());
    EXPECT_FALSE(mask.isPulsing());

    // Times are counted from the tap. At 0.15 the first stage is half done: the holder is midway
    // from 1 to 0.4 and the card midway from 1 to 1.3. The mask's own alpha starts to fall at 0.3
    // and is at 0.5 by 0.4.
    struct Sample {
        double at;
        double holderScale, cardScale, cardAlpha, maskAlpha;
    };
    // The holder and the card over the first 0.3 s, the mask over the last 0.2 s.
    const Sample samples[] = {
        {0.15, 0.7, 1.15, 0.5, 1.0},
        {0.3, 0.4, 1.3, 0.0, 1.0},
        {0.4, 0.4, 1.3, 0.0, 0.5},
    };
    double now = 0;
    for (const Sample& s : samples) {
        SCOPED_TRACE(s.at);
        // advance() takes a step, not a point in time, so the time already played is subtracted.
        advance(s.at - now);
        now = s.at;
        EXPECT_NEAR(mask.holderScale(), s.holderScale, 1e-6);
        EXPECT_NEAR(mask.tutorialCard()->scale(), s.cardScale, 1e-6);
        EXPECT_NEAR(mask.tutorialCard()->alpha(), s.cardAlpha, 1e-6);
        EXPECT_NEAR(mask.alpha(), s.maskAlpha, 1e-6);
    }

    // During the fade a click goes to the screen under the mask.
    toolkit::testing::tap(window_, QPoint(900, 700));
    toolkit::testing::tap(window_, mask.botView()->geometry().center());
    EXPECT_EQ(delegate_.notices.size(), 2);
    EXPECT_EQ(screen.count, 2);

    // Completed again: the notices and the follow-up again, nothing else.
    mask.completeTutorialStepWithAnimated(true, true);
    EXPECT_EQ(delegate_.notices, (QStringList{"will true", "did true", "will true", "did true"}));
    EXPECT_EQ(throughTarget_, 2);
    // The running fade is neither restarted nor skipped ahead by the second completion.
    EXPECT_NEAR(mask.alpha(), 0.5, 1e-6);
    EXPECT_NEAR(mask.holderScale(), 0.4, 1e-6);

    // At 0.45 the mask must still exist; the next step reaches 0.5, where it is destroyed along
    // with its bot and card.
    advance(0.05);
    ASSERT_TRUE(mask_);
    EXPECT_TRUE(bot);
    advance(0.05);
    EXPECT_FALSE(mask_);
    EXPECT_FALSE(bot);
    EXPECT_FALSE(card);
    EXPECT_TRUE(window_->overlays().overlays(QLatin1String(toolkit::OverlayHost::kMask)).isEmpty());
    // The removal itself sends no further notice.
    EXPECT_EQ(delegate_.notices.size(), 4);
}

} // namespace
