// The tutorial bot's badge for each type, its two reports for one touch, and the welcome
// panel's corners as the mask leaves them on each side.
#include <gtest/gtest.h>

#include <QLabel>
#include <vector>

#include "GUI/Toolkit/Button.h"
#include "GUI/Toolkit/Layout.h"
#include "GUI/Toolkit/NamedColors.h"
#include "GUI/Toolkit/Palette.h"
#include "GUI/Tutorial/ActionButton.h"
#include "GUI/Tutorial/BotView.h"
#include "GUI/Tutorial/Tests/TutorialMaskTestSupport.h"
#include "GUI/Tutorial/WelcomeView.h"

using onboarding::BotSide;
using onboarding::BotType;
using toolkit::testing::colorAt;
using toolkit::testing::colorNear;
using toolkit::testing::picture;
using tutorial::BotView;
using tutorial::TutorialMask;

namespace {

// Adds nothing to MaskTest; it gives these tests their own suite name.
class BotViewTest : public tutorial::testing::MaskTest {};

// Keeps the senders in the order of their reports, so one comparison checks who reported, how
// often and in which order.
class RecordingDelegate : public onboarding::TutorialDelegate {
public:
    std::vector<QWidget*> actionSenders;
    void didTapActionButton(QWidget* sender) override { actionSenders.push_back(sender); }
};

// One bot goes through all the types in turn, so each case also checks that configure replaces
// what the type before it left behind.
TEST_F(BotViewTest, TheBadgeShowsTheColourAndSymbolOfEachType) {
    struct Case {
        BotType type;
        bool shown;
        QColor color;
        const char* symbol;
    };
    const QColor orange = toolkit::Palette::homeOrange().toQColor();
    const Case cases[] = {
        {BotType::Normal, false, {}, ""},
        {BotType::Play, true, orange, "play.fill"},
        {BotType::Info, true, orange, "video.fill"},
        {BotType::StepOut, true, toolkit::Palette::vmraSecondColor().toQColor(), "checkmark"},
        {BotType::Error, true, toolkit::NamedColors::named(toolkit::NamedColors::kDestructive),
         "autostartstop.trianglebadge.exclamationmark"},
    };
    QWidget host;
    auto* bot = new BotView(&host);
    // isVisible is true only when the parents are shown too, so without this the cases with a
    // badge would fail.
    host.show();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.symbol);
        bot->configure(c.type);
        EXPECT_EQ(bot->buttonContainerView()->isVisible(), c.shown);
        EXPECT_EQ(bot->actionSymbol(), QLatin1String(c.symbol));
        // Normal has no badge to look at, and its colour in the table is only an invalid
        // placeholder.
        if (!c.shown) continue;
        EXPECT_EQ(bot->buttonContainerView()->backgroundColor(), c.color);
        // The badge's disc, between its white ring and its white symbol.
        const QImage shot = picture(bot);
        // The sample point lies 4.5 pixels in from the badge's left edge, at half its height. A
        // wider ring or symbol could reach this point and would need another one.
        const QRect badge = bot->buttonContainerView()->geometry();
        EXPECT_TRUE(colorNear(colorAt(shot, QPointF(badge.x() + 4.5, badge.center().y())), c.color, 8));
    }
}

// The points fit a circle of radius 40 around (40, 40). The point (2, 2) is about 54 from that
// centre, so it is clear; (1.5, 40) is 38.5 away, just inside the edge, where the ring runs.
TEST_F(BotViewTest, ThePictureIsRoundWithAWhiteRing) {
    QWidget host;
    auto* bot = new BotView(&host);
    bot->configure(BotType::Normal);
    const QImage shot = picture(bot);
    EXPECT_EQ(colorAt(shot, QPointF(2, 2)).alpha(), 0) << "outside the circle";
    EXPECT_TRUE(colorNear(colorAt(shot, QPointF(1.5, 40)), Qt::white, 8)) << "the ring";
    EXPECT_EQ(colorAt(shot, QPointF(40, 40)).alpha(), 255);
}

// Only the action button is tapped, yet two senders are expected: the action button first, then
// the bot's own button. Comparing the whole vectors fixes both the order and the count.
TEST_F(BotViewTest, OneTouchOfTheBadgeReportsBothButtons) {
    makeScene(QSize(400, 400));
    auto* bot = new BotView(window_->rootViewController());
    bot->move(20, 20);
    bot->configure(BotType::Play);
    bot->show();
    RecordingDelegate delegate;
    bot->setDelegate(&delegate);
    settle();
    toolkit::testing::tap(bot->actionButton());
    const std::vector<QWidget*> expected = {bot->actionButton(), bot->button()};
    EXPECT_EQ(delegate.actionSenders, expected);

    // Without a delegate a touch does nothing.
    bot->setDelegate(nullptr);
    toolkit::testing::tap(bot->actionButton());
    // Still the two senders of the first tap; the second tap added none.
    EXPECT_EQ(delegate.actionSenders.size(), 2u);
}

// Here the button stands alone, without a bot around it, so one tap gives exactly one sender.
TEST_F(BotViewTest, AnActionButtonReportsItself) {
    tutorial::ActionButton button;
    button.resize(30, 30);
    RecordingDelegate delegate;
    button.setDelegate(&delegate);
    button.show();
    settle();
    toolkit::testing::tap(&button);
    EXPECT_EQ(delegate.actionSenders, std::vector<QWidget*>{&button});
}

// Whether the bottom corners of the panel's picture are painted (square) or clear (rounded).
struct BottomCorners {
    // True stands for a painted, square corner and false for a rounded one.
    bool leftSquare, rightSquare;
    friend bool operator==(const BottomCorners&, const BottomCorners&) = default;
};

// Samples the picture 1.5 pixels in from the bottom and from each side, where a rounded corner
// leaves the pixel clear. Only full opacity counts as square, so a half-blended edge pixel counts
// as rounded.
BottomCorners bottomCorners(tutorial::WelcomeView& welcome) {
    const QImage shot = picture(&welcome);
    const double bottom = welcome.height() - 1.5;
    return {colorAt(shot, QPointF(1.5, bottom)).alpha() == 255,
            colorAt(shot, QPointF(welcome.width() - 1.5, bottom)).alpha() == 255};
}

// The first mask keeps the default side and has its square corner at the bottom left. With the bot
// on the right the square corner is at the bottom right, but only until the panel lays itself out.
TEST_F(BotViewTest, TheWelcomePanelsSquareCornerPointsAtTheBotUntilItsOwnNextLayout) {
    makeScene(QSize(1024, 768));
    TutorialMask& left = showMask([](TutorialMask& m) { m.isWelcomeStep = true; });
    EXPECT_EQ(left.welcomeView()->label()->text(), toolkit::Texts::get(tutorial::WelcomeView::kTitleKey));
    EXPECT_EQ(bottomCorners(*left.welcomeView()), (BottomCorners{true, false}));

    TutorialMask& right = showMask([](TutorialMask& m) {
        m.isWelcomeStep = true;
        m.botSide = BotSide::Right;
    });
    tutorial::WelcomeView& welcome = *right.welcomeView();
    EXPECT_EQ(bottomCorners(welcome), (BottomCorners{false, true}));
    // Marking the panel first makes layoutIfNeeded really run its layout. Afterwards the bottom
    // left corner is the square one, although botSide is still Right.
    toolkit::setNeedsLayout(&welcome);
    toolkit::layoutIfNeeded(&welcome);
    EXPECT_EQ(bottomCorners(welcome), (BottomCorners{true, false}));
}

} // namespace
