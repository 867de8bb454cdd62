// The tutorial mask: what setTargetView records, where the mask goes, the hole and the dim
// as the user sees them, the pieces' geometry in each size class, the card's width and
// height, and a step without a target.
#include <gtest/gtest.h>

#include <QLabel>
#include <QMouseEvent>
#include <vector>

#include "GUI/Onboarding/TutoCloseButton.h"
#include "GUI/Onboarding/TutorialCard.h"
#include "GUI/Toolkit/AttributedLabel.h"
#include "GUI/Toolkit/DeviceProfile.h"
#include "GUI/Toolkit/Fonts.h"
#include "GUI/Toolkit/Layout.h"
#include "GUI/Toolkit/OverlayHost.h"
#include "GUI/Toolkit/Palette.h"
#include "GUI/Toolkit/StackView.h"
#include "GUI/Tutorial/BotView.h"
#include "GUI/Tutorial/Tests/TutorialMaskTestSupport.h"
#include "GUI/Tutorial/WelcomeView.h"

using onboarding::BotSide;
using onboarding::CardType;
using toolkit::testing::colorAt;
using toolkit::testing::colorNear;
using toolkit::testing::picture;
using tutorial::TutorialMask;
using tutorial::testing::dimmed;
using tutorial::testing::kScreenColor;
using tutorial::testing::kTargetColor;

namespace {

// Adds nothing to MaskTest. Tests call makeScene first, because showMask hands the target_ it set
// to the new mask; showMask allocates that mask and never deletes it, so a test that loops over
// several scenes deletes each mask at the end of its pass.
class TutorialMaskTest : public tutorial::testing::MaskTest {};

TEST_F(TutorialMaskTest, SetTargetViewRecordsTheTargetsColourAndAZeroFrameGivesNoRadius) {
    makeScene(QSize(1024, 768));
    // Neither mask here is ever shown, so what is read back was recorded by setTargetView alone.
    TutorialMask withButton;
    withButton.setTargetView(target_);
    // Yellow is the title colour makeScene gives the button; its background, kTargetColor, is not
    // what is recorded.
    EXPECT_EQ(withButton.targetTintColor, QColor(Qt::yellow));
    EXPECT_EQ(withButton.targetHolderRadius, 45);

    // A plain widget has no title colour to read, so the tint falls back to the palette's main
    // colour, and an empty frame gives a radius of 0.
    QWidget unsized(window_->rootViewController());
    unsized.setGeometry(0, 0, 0, 0);
    TutorialMask withNothing;
    withNothing.setTargetView(&unsized);
    EXPECT_EQ(withNothing.targetHolderRadius, 0);
    EXPECT_EQ(withNothing.targetTintColor, toolkit::Palette::vmraMainColor().toQColor());
}

TEST_F(TutorialMaskTest, ShowPutsTheMaskInTheStackingMaskSlotOverTheWholeWindow) {
    makeScene(QSize(1024, 768));
    // Two masks at once: the second must join the first in the slot instead of replacing it, and
    // the list keeps the order in which they were shown.
    TutorialMask& first = showMask();
    TutorialMask& second = showMask();
    const QList<QWidget*> masks = window_->overlays().overlays(QLatin1String(toolkit::OverlayHost::kMask));
    ASSERT_EQ(masks.size(), 2);
    EXPECT_EQ(masks[0], &first);
    EXPECT_EQ(masks[1], &second);
    EXPECT_EQ(first.geometry(), window_->rect());
    EXPECT_DOUBLE_EQ(first.alpha(), 1.0);

    // The window resized during a step: the mask still covers it, the hole stays where it was.
    const QRectF hole = *first.holeCircle();
    // Copied before the resize, so that the comparisons below set the old values against whatever
    // the mask answers afterwards.
    const QRectF holder = *first.targetHolderFrame();
    window_->resize(1200, 800);
    settle();
    EXPECT_EQ(first.geometry(), window_->rect());
    EXPECT_EQ(first.targetHolderFrame(), holder);
    EXPECT_EQ(first.holeCircle(), hole);
    // The band the window gained is dimmed like the rest (two masks: a quarter of the light).
    const QColor band = colorAt(picture(window_), QPointF(1150, 780));
    // Each mask halves the light in turn: (200, 120, 40) becomes (100, 60, 20), then (50, 30, 10).
    // The point (1150, 780) lies outside the former 1024 × 768, so a mask that had kept its old
    // size would leave it bright.
    EXPECT_TRUE(colorNear(band, dimmed(dimmed(kScreenColor)), 3));
}

TEST_F(TutorialMaskTest, WithoutAKeyWindowTheMaskIsAddedNowhereAndBuildsNothing) {
    // No makeScene here: with no key window there is no container to join, and show() must leave
    // the mask without a parent and its pieces unbuilt, which the accessors report as null.
    toolkit::setKeyWindow(nullptr);
    TutorialMask mask;
    EXPECT_EQ(mask.containerView(), nullptr);
    mask.show();
    settle();
    EXPECT_EQ(mask.parentWidget(), nullptr);
    EXPECT_EQ(mask.botView(), nullptr);
    EXPECT_EQ(mask.tutorialCard(), nullptr);
}

// The holder square follows from the default target: the centre (200, 120) less the radius 45
// gives the corner (155, 75), and twice 45 gives the side of 90.
TEST_F(TutorialMaskTest, BuildsThePiecesInTheirStackingOrder) {
    makeScene(QSize(1024, 768));
    TutorialMask& mask = showMask([](TutorialMask& m) { m.isWelcomeStep = true; });
    std::vector<QWidget*> order;
    // Qt keeps child widgets in stacking order, the lowest first, and moves a raised one to the
    // end of the list. The walk therefore reads the real stacking; children other than the six
    // pieces are passed over.
    for (QObject* child : mask.children()) {
        auto* widget = qobject_cast<QWidget*>(child);
        if (widget == mask.hiddenTargetHolderView() || widget == mask.tutorialCard() ||
            widget == mask.botView() || widget == mask.welcomeView() || widget == mask.closeButton() ||
            widget == mask.homeButton())
            order.push_back(widget);
    }
    // Lowest first: the tap square lies under every other piece, and the two buttons lie on top,
    // where neither card nor panel can cover them.
    const std::vector<QWidget*> expected = {mask.hiddenTargetHolderView(),
                                            mask.tutorialCard(),
                                            mask.botView(),
                                            mask.welcomeView(),
                                            mask.closeButton(),
                                            mask.homeButton()};
    EXPECT_EQ(order, expected);
    // The hidden holder is the target's tap square: centred on it, radius × multiplier a side.
    EXPECT_EQ(mask.hiddenTargetHolderView()->geometry(), QRect(155, 75, 90, 90));
    // With that attribute set, Qt would pass the press over the square to what lies beneath, and a
    // tap on the target would not reach it.
    EXPECT_FALSE(mask.hiddenTargetHolderView()->testAttribute(Qt::WA_TransparentForMouseEvents));
}

// --- What the user sees

TEST_F(TutorialMaskTest, TheHoleShowsTheTargetAndTheRestIsDimmedByHalf) {
    makeScene(QSize(1024, 768));
    TutorialMask& mask = showMask();
    // The hole shows a snapshot of the target, so there must be one before the colours are read.
    EXPECT_FALSE(mask.targetCopy().isNull());
    const QImage shot = picture(window_);
    // Target (170, 100, 60 × 40), centre (200, 120), hole radius 45.
    EXPECT_TRUE(colorNear(colorAt(shot, QPointF(200, 120)), kTargetColor, 3));
    // 40 points below the centre: still within the radius of 45, but past the button's lower edge
    // at y = 140, so the plain screen colour shows at full light.
    EXPECT_TRUE(colorNear(colorAt(shot, QPointF(200, 160)), kScreenColor, 3))
        << "inside the hole, off the target";
    // 50 points below the centre, 5 beyond the hole's edge: the screen at half light, (100, 60,
    // 20).
    EXPECT_TRUE(colorNear(colorAt(shot, QPointF(200, 170)), dimmed(kScreenColor), 3))
        << "just outside the hole";
    EXPECT_TRUE(colorNear(colorAt(shot, QPointF(900, 700)), dimmed(kScreenColor), 3));
}

TEST_F(TutorialMaskTest, AClearHolderColourLeavesTheTargetDimmedAndTakesNoSnapshot) {
    makeScene(QSize(1024, 768));
    // A transparent holder colour is what switches the hole off; the target is still set, so its
    // absence is not the cause.
    TutorialMask& mask = showMask([](TutorialMask& m) { m.targetHolderColor = Qt::transparent; });
    EXPECT_TRUE(mask.targetCopy().isNull());
    EXPECT_FALSE(mask.hasHole());
    const QImage shot = picture(window_);
    // The same two points that were bright through the hole in the test above; the target now
    // reads (15, 30, 100).
    EXPECT_TRUE(colorNear(colorAt(shot, QPointF(200, 120)), dimmed(kTargetColor), 3));
    EXPECT_TRUE(colorNear(colorAt(shot, QPointF(200, 160)), dimmed(kScreenColor), 3));
}

TEST_F(TutorialMaskTest, ACardOverTheHoleIsCutByItButKeepsItsClicksThere) {
    // The card hangs from (28, 75): the target's hole overlaps it.
    makeScene(QSize(1024, 768), QRect(170, 110, 60, 40));
    TutorialMask& mask = showMask([](TutorialMask& m) { m.primaryText = QStringLiteral("Tap the button"); });
    const QRect card = mask.tutorialCard()->geometry();
    // The overlap has to be real: if the card did not reach the hole, the colour check below would
    // pass without the card having been cut.
    ASSERT_TRUE(card.contains(QPoint(200, 130)));
    const QImage shot = picture(window_);
    EXPECT_TRUE(colorNear(colorAt(shot, QPointF(200, 130)), kTargetColor, 3))
        << "the target through the card";
    const QColor cardColor = toolkit::NamedColors::named(toolkit::NamedColors::kBackgroundPrimary);
    // Near the card's lower right corner, away from the hole: the card's own background at full
    // light, so the card is cut only at the hole and is not dimmed.
    EXPECT_TRUE(colorNear(colorAt(shot, QPointF(card.right() - 20, card.bottom() - 4)), cardColor, 3));

    // The tally only counts and lets the event go on, so the card handles the press as usual.
    tutorial::testing::EventTally counter(QEvent::MouseButtonPress);
    mask.tutorialCard()->installEventFilter(&counter);
    // The hole's centre, where the card's pixels are cut away: the press must still arrive at the
    // card, exactly once. Cutting the card in a way that also cuts its input would make this 0.
    toolkit::testing::tap(window_, QPoint(200, 130));
    EXPECT_EQ(counter.count, 1);
}

// --- Geometry

struct PieceCase {
    // Named in the failure message through SCOPED_TRACE, since all rows share one test body.
    const char* name;
    QSize window;
    BotSide side;
    bool ended;
    // Expected frames in the mask's coordinates. The card's height is written as 0 and compared
    // apart; a home y of 0 in an ended row means that the button hangs below the card and its y is
    // worked out in the loop.
    QRect bot, card, close, home;
};

// The right side mirrors the left: in a width of 1024 the bot goes from 13 to 1024 - 13 - 80 = 931
// and the card from 28 to 1024 - 28 - 450 = 546. The close button stands 7 points out past the
// card's far edge: 28 + 450 + 7 - 30 = 455 on the left, 546 - 7 = 539 on the right. An ended step
// centres the home button, (1024 - 250) / 2 = 387, with halves rounded up: 62.5 gives 63.
TEST_F(TutorialMaskTest, PiecesStandWhereTheirLayoutValuesPutThem) {
    // Card heights vary with the text; the table checks them apart from the other edges.
    const PieceCase cases[] = {
        {"RR left",
         {1024, 768},
         BotSide::Left,
         false,
         {13, 50, 80, 80},
         {28, 75, 450, 0},
         {455, 68, 30, 30},
         {101, 16, 30, 30}},
        {"RR right",
         {1024, 768},
         BotSide::Right,
         false,
         {931, 50, 80, 80},
         {546, 75, 450, 0},
         {539, 68, 30, 30},
         {101, 16, 30, 30}},
        {"CR left",
         {375, 667},
         BotSide::Left,
         false,
         {13, 50, 80, 80},
         {28, 75, 268, 0},
         {273, 68, 30, 30},
         {93, 8, 30, 30}},
        {"CC right",
         {667, 375},
         BotSide::Right,
         false,
         {574, 50, 80, 80},
         {314, 75, 325, 0},
         {307, 68, 30, 30},
         {93, 8, 30, 30}},
        {"RR ended",
         {1024, 768},
         BotSide::Left,
         true,
         {13, 50, 80, 80},
         {28, 75, 450, 0},
         {455, 68, 30, 30},
         {387, 354, 250, 60}},
        {"CR ended",
         {375, 667},
         BotSide::Left,
         true,
         {13, 50, 80, 80},
         {28, 75, 268, 0},
         {273, 68, 30, 30},
         {63, 304, 250, 60}},
        {"CC ended",
         {667, 375},
         BotSide::Left,
         true,
         {13, 50, 80, 80},
         {28, 75, 325, 0},
         {330, 68, 30, 30},
         {209, 0, 250, 60}},
    };
    // Each row gets a window and a mask of its own, because the side, the size and the ended flag
    // must be set before the mask is shown.
    for (const PieceCase& c : cases) {
        SCOPED_TRACE(c.name);
        makeScene(c.window);
        TutorialMask& mask = showMask([&](TutorialMask& m) {
            m.botSide = c.side;
            m.isEndedStep = c.ended;
            m.primaryText = QStringLiteral("Draw your room");
            m.tertiaryText = QStringLiteral("Back home");
        });
        const bool right = c.side == BotSide::Right;
        // Of the three window sizes in the table only 1024 × 768 has the wide margin and bar; both
        // others share the small values, whichever way they are turned.
        const bool regular = c.window == QSize(1024, 768);
        EXPECT_EQ(mask.margin(), regular ? 16 : 8);
        EXPECT_EQ(mask.viewBarWidth(), regular ? 50 : 40);
        EXPECT_EQ(mask.botViewTopConstraint.constant(), 50);
        // The bot has one leading constraint for both sides, its constant carrying the mirrored x.
        // The card and the close button instead switch between two constraints, of which exactly
        // one may be active, or their horizontal place would be over-determined.
        EXPECT_EQ(mask.botViewLeadingConstraint.constant(), c.bot.x());
        EXPECT_EQ(mask.tutorialCardLeadingConstraint.isActive(), !right);
        EXPECT_EQ(mask.tutorialCardTrailingConstraint.isActive(), right);
        EXPECT_EQ(mask.closeButtonTrailingConstraint.isActive(), !right);
        EXPECT_EQ(mask.closeButtonLeadingConstraint.isActive(), right);
        EXPECT_EQ(mask.tutorialCardWidthConstraint.constant(), c.card.width());

        EXPECT_EQ(mask.botView()->geometry(), c.bot);
        const QRect card = mask.tutorialCard()->geometry();
        // The height is dropped from the comparison since it depends on how the text wraps; that
        // it is above 0 is checked on its own.
        EXPECT_EQ(QRect(card.x(), card.y(), card.width(), 0), c.card);
        EXPECT_GT(card.height(), 0);
        EXPECT_EQ(mask.closeButton()->geometry(), c.close);
        QRect home = c.home;
        // QRect::bottom() is the last row inside the card, so one more gives the edge below it;
        // the home button hangs 50 points under that edge.
        if (c.ended && home.y() == 0) home.moveTop(card.bottom() + 1 + 50);
        EXPECT_EQ(mask.homeButton()->geometry(), home);
        // Every row sets the tertiary text, but only an ended step may show it as the home
        // button's title.
        EXPECT_EQ(mask.homeButton()->titleFor(toolkit::Button::State::Normal).isEmpty(), !c.ended);
        // Taken down before the next pass, so that no two rows' masks are alive together.
        delete &mask;
    }
}

TEST_F(TutorialMaskTest, TheWelcomePanelSitsOnTheCardsTopEdgeBesideTheBot) {
    for (BotSide side : {BotSide::Left, BotSide::Right}) {
        makeScene(QSize(1024, 768));
        TutorialMask& mask = showMask([&](TutorialMask& m) {
            m.isWelcomeStep = true;
            m.botSide = side;
        });
        const QRect welcome = mask.welcomeView()->geometry();
        const QRect bot = mask.botView()->geometry();
        EXPECT_EQ(welcome.height(), 39);
        // The panel overlaps the card by 8 points: with the card's top at 75, it ends at 83 and,
        // being 39 high, starts at 44.
        EXPECT_EQ(welcome.bottom() + 1, mask.tutorialCard()->geometry().top() + 8);
        EXPECT_EQ(welcome.width(), mask.welcomeView()->sizeHint().width());
        // The panel touches the bot without a gap on whichever side is free: from x = 93 with the
        // bot at 13 to 92, or up to x = 931 with the bot on the right.
        if (side == BotSide::Left)
            EXPECT_EQ(welcome.left(), bot.right() + 1);
        else
            EXPECT_EQ(welcome.right() + 1, bot.left());
        delete &mask;
    }
}

TEST_F(TutorialMaskTest, CardWidthFollowsTheSizeClassTheDeviceAndTheType) {
    struct Case {
        const char* name;
        QSize window;
        toolkit::DeviceProfile::Idiom idiom;
        CardType type;
        double width; // < 0: the title label's width
    };
    // The formula of the narrow window gives 375 - 40 - 24 - 43 = 268, the card width in the table
    // of pieces; pad and phone must agree on it. The bot type gives 0 even in the wide window.
    const Case cases[] = {
        {"CR pad", {375, 667}, toolkit::DeviceProfile::Idiom::Pad, CardType::Main, 375 - 40 - 24 - 43},
        {"CR phone", {375, 667}, toolkit::DeviceProfile::Idiom::Phone, CardType::Main, 375 - 40 - 24 - 43},
        {"CR comment", {375, 667}, toolkit::DeviceProfile::Idiom::Pad, CardType::Comment, -1},
        {"RR", {1024, 768}, toolkit::DeviceProfile::Idiom::Pad, CardType::Main, 450},
        {"CC", {667, 375}, toolkit::DeviceProfile::Idiom::Pad, CardType::Main, 325},
        {"RR bot", {1024, 768}, toolkit::DeviceProfile::Idiom::Pad, CardType::Bot, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The device's values are replaced before the mask is shown, because showing it already
        // works out the card's width.
        toolkit::DeviceProfile::Values values = toolkit::DeviceProfile::current().values();
        values.idiom = c.idiom;
        toolkit::DeviceProfile::current().set(values);
        makeScene(c.window);
        TutorialMask& mask = showMask([&](TutorialMask& m) { m.cardType = c.type; });
        // Read only after the mask is shown and laid out, when the title label has its final
        // width.
        const double expected = c.width < 0 ? mask.tutorialCard()->titleLabel()->width() : c.width;
        EXPECT_DOUBLE_EQ(mask.computeCardWidth(), expected);
        // The stored width dates from the show; computing it afresh must give the same.
        EXPECT_DOUBLE_EQ(mask.cardWidth, expected);
        delete &mask;
    }
}

TEST_F(TutorialMaskTest, GifCardHeightComesFromTheRatioOrStaysAsItWas) {
    makeScene(QSize(1024, 768));
    // No animated image of that name: no ratio, the height stays 0.
    TutorialMask& mask = showMask([](TutorialMask& m) {
        m.cardType = CardType::Gif;
        m.gifImage = QStringLiteral("no_such_animation");
    });
    EXPECT_FALSE(mask.gifRatio.has_value());
    EXPECT_DOUBLE_EQ(mask.cardHeight, 0);
    // Any height other than 0 would do: it tells a height left as it was from one reset to 0.
    mask.cardHeight = 70;
    EXPECT_DOUBLE_EQ(mask.computeCardHeight(), 70);
    mask.gifRatio = 1.5;
    // The ratio is width over height, so a 450-point card at 1.5 is 300 high; the 70 set above no
    // longer counts once there is a ratio.
    EXPECT_DOUBLE_EQ(mask.computeCardHeight(), 450 / 1.5);
}

TEST_F(TutorialMaskTest, AOneLineTitleTightensTheCardsStackAndALongerOneLeavesIt) {
    struct Case {
        const char* title;
        int spacing;
    };
    const Case cases[] = {
        {"Welcome", TutorialMask::kOneLineStackSpacing},
        {"Draw the walls of your first room one corner after the other, then close the outline where it "
         "began",
         onboarding::TutorialCard::kStackSpacing},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        // The narrow window leaves the card 268 points wide, so that the long title has to wrap
        // and \"Welcome\" does not.
        makeScene(QSize(375, 667));
        TutorialMask& mask = showMask([&](TutorialMask& m) {
            m.primaryText = QString::fromUtf8(c.title);
            m.secondaryText = QStringLiteral("Tap here.");
        });
        toolkit::StackView* stack = mask.tutorialCard()->stackView();
        EXPECT_EQ(stack->spacing(), c.spacing);
        // The card's height is the stack's plus 24 points, taken after the spacing was tightened;
        // a height computed earlier would be too large for the one-line title.
        EXPECT_DOUBLE_EQ(mask.cardHeight, stack->height() + 24.0);
        EXPECT_EQ(mask.tutorialCard()->height(), static_cast<int>(mask.cardHeight));
        delete &mask;
    }
}

TEST(TutorialMaskLineCount, CountsTheLinesTheTextTakesAtTheLabelsWidth) {
    QLabel label;
    label.setFont(toolkit::Fonts::system(15));
    // The width of 200 decides where the text wraps. The label itself is left without word wrap,
    // yet the last text must count as two lines, and an empty text as none rather than one.
    label.resize(200, 20);
    struct Case {
        QString text;
        int lines;
    };
    const Case cases[] = {
        {QString(), 0},
        {QStringLiteral("One line"), 1},
        {QStringLiteral("Draw the walls of the room"), 2},
    };
    for (const Case& c : cases) {
        label.setText(c.text);
        EXPECT_EQ(tutorial::lineCount(label), c.lines) << c.text.toStdString();
    }
}

// A step whose target is off screen must not trap the user under a dim with no control.
TEST_F(TutorialMaskTest, WithoutATargetTheStepStillHasItsPiecesAndAWorkingHomeButton) {
    makeScene(QSize(1024, 768));
    // The scene still has its button, but setTargetView is never called on the mask, so the radius
    // stays 0 and the holder's frame is present but empty.
    TutorialMask& mask = showMask([](TutorialMask&) {}, false);
    ASSERT_NE(mask.botView(), nullptr);
    ASSERT_NE(mask.tutorialCard(), nullptr);
    ASSERT_NE(mask.homeButton(), nullptr);
    EXPECT_EQ(mask.targetHolderRadius, 0);
    EXPECT_TRUE(mask.targetHolderFrame()->isEmpty());
    EXPECT_FALSE(mask.hasHole());
    int clicks = 0;
    QObject::connect(mask.homeButton(), &toolkit::Button::clicked, [&] { ++clicks; });
    // The tap goes in through the window at the button's centre, not to the button directly, so
    // any piece lying over it would take the click and fail the test.
    toolkit::testing::tap(window_, mask.homeButton()->geometry().center());
    EXPECT_EQ(clicks, 1);
}

TEST_F(TutorialMaskTest, OnlyThePiecesAUserActsOnTakeClicks) {
    makeScene(QSize(1024, 768));
    // Only the target completes this step, so the mask stays for the second click.
    TutorialMask& mask = showMask([](TutorialMask& m) {
        m.isWelcomeStep = true;
        m.isTapRecognizerForTargetView = true;
    });
    // The casts bring the pieces to one pointer type, which a braced list in a range-for needs.
    for (QWidget* piece :
         {static_cast<QWidget*>(mask.botView()), static_cast<QWidget*>(mask.tutorialCard()),
          static_cast<QWidget*>(mask.closeButton()), static_cast<QWidget*>(mask.homeButton())})
        EXPECT_FALSE(piece->testAttribute(Qt::WA_TransparentForMouseEvents))
            << piece->objectName().toStdString();
    EXPECT_TRUE(mask.welcomeView()->testAttribute(Qt::WA_TransparentForMouseEvents));
    // A click on the dim stays with the mask: the screen underneath never gets it.
    tutorial::testing::EventTally screen(QEvent::MouseButtonPress);
    // One tally on both the screen and its button: a press leaking to either would be counted.
    window_->rootViewController()->installEventFilter(&screen);
    target_->installEventFilter(&screen);
    toolkit::testing::tap(window_, QPoint(900, 700));
    // The second tap falls on the target as seen through the hole; even there the mask's own tap
    // square takes the press, and the real button gets nothing.
    toolkit::testing::tap(window_, QPoint(200, 120));
    EXPECT_EQ(screen.count, 0);
}

} // namespace
