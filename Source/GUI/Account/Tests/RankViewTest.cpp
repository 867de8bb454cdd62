// The rank card: its content fitted once to the card, clipped to rounded corners, and the
// shadow the card casts around it.
#include <gtest/gtest.h>

#include <optional>

#include "GUI/Account/RankView.h"
#include "GUI/Toolkit/StyledView.h"
#include "GUI/Toolkit/Testing/UiTestApp.h"
#include "GUI/Toolkit/ViewController.h"
#include "GUI/Toolkit/ViewStyle.h"
#include "GUI/Toolkit/Window.h"

namespace account {
namespace {

class RankViewTest : public toolkit::testing::UiTestApp {};

TEST_F(RankViewTest, AZeroFrameGivesAZeroSizedContentWithTheShadowSet) {
    RankView card(QRect(0, 0, 0, 0));
    ASSERT_NE(card.view(), nullptr);
    EXPECT_EQ(card.view()->objectName(), RankView::kContentName);
    EXPECT_EQ(card.view()->size(), QSize(0, 0));
    const std::optional<toolkit::Shadow> shadow = toolkit::shadowOf(&card);
    ASSERT_TRUE(shadow);
    EXPECT_EQ(shadow->color, QColor(Qt::black));
    EXPECT_EQ(shadow->offset, QPointF(0, 1));
    EXPECT_DOUBLE_EQ(shadow->opacity, 0.7);
    EXPECT_DOUBLE_EQ(shadow->radius, 3);
}

TEST_F(RankViewTest, TheCardIsRoundedAndCastsItsShadowBelow) {
    auto* screen = new toolkit::ViewController();
    screen->setAutoFillBackground(true);
    QPalette palette = screen->palette();
    palette.setColor(QPalette::Window, Qt::white);
    screen->setPalette(palette);
    window(QSize(300, 200), screen);
    auto* card = new RankView(QRect(40, 40, 200, 100), screen);
    card->show();
    settle();
    EXPECT_EQ(card->view()->geometry(), QRect(0, 0, 200, 100));
    auto* content = qobject_cast<toolkit::StyledView*>(card->view());
    ASSERT_NE(content, nullptr);
    EXPECT_DOUBLE_EQ(content->cornerRadius(toolkit::StyledView::BottomRight), RankView::kCornerRadius);

    // The card alone: its corner outside the radius is empty, its middle the content's.
    const QImage alone = toolkit::testing::picture(card);
    EXPECT_EQ(toolkit::testing::colorAt(alone, QPointF(0.5, 0.5)).alpha(), 0);
    EXPECT_EQ(toolkit::testing::colorAt(alone, QPointF(199.5, 99.5)).alpha(), 0);
    EXPECT_EQ(toolkit::testing::colorAt(alone, QPointF(100, 50)).alpha(), 255);

    // On the screen, the row under the card is darker than the white above it.
    const QImage onScreen = toolkit::testing::picture(screen);
    const QColor under = toolkit::testing::colorAt(onScreen, QPointF(140, 141));
    const QColor above = toolkit::testing::colorAt(onScreen, QPointF(140, 30));
    EXPECT_TRUE(toolkit::testing::colorNear(above, QColor(Qt::white)));
    EXPECT_LT(under.lightness(), above.lightness() - 20);

    // Fitted once: a later size leaves the content as it was.
    card->resize(260, 120);
    settle();
    EXPECT_EQ(card->view()->size(), QSize(200, 100));
}

} // namespace
} // namespace account
