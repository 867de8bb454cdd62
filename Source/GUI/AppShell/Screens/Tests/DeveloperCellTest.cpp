// A row of the developer menu: its card as painted, and the spring of its press.
#include <gtest/gtest.h>

#include <QTest>
#include <QWindow>

#include "GUI/AppShell/Screens/Developer/DeveloperCell.h"
#include "GUI/AppShell/Screens/Tests/DeveloperMenuFixture.h"
#include "GUI/Toolkit/Animator.h"
#include "GUI/Toolkit/Palette.h"
#include "GUI/Toolkit/StyledView.h"

namespace shell::testing {
namespace {

using toolkit::IndexPath;
using toolkit::testing::colorAt;
using toolkit::testing::colorNear;
using toolkit::testing::picture;

TEST_F(DeveloperMenuTest, TheRowIsACardWithADarkBlueBorderOnTheThirdColour) {
    openMenu();
    DeveloperCell* row = cellAt(IndexPath{0, 0});
    ASSERT_NE(row, nullptr);
    const QImage shot = picture(row, 2.0);
    const QRectF card = row->containerView()->geometry();
    const double middle = card.center().y();
    const QColor border = toolkit::Palette::darkBlue().toQColor();
    const QColor fill = toolkit::Palette::vmraThirdColor().toQColor();
    // The border along the left and right edges, inside the card.
    EXPECT_TRUE(colorNear(colorAt(shot, QPointF(card.left() + 1, middle)), border));
    EXPECT_TRUE(colorNear(colorAt(shot, QPointF(card.right() - 1, middle)), border));
    // The fill between the border and the icon, and past the title's text.
    EXPECT_TRUE(colorNear(colorAt(shot, QPointF(card.left() + 8, middle)), fill));
    EXPECT_TRUE(colorNear(colorAt(shot, QPointF(card.right() - 8, middle)), fill));
    // The rounded corner leaves the card's very corner unpainted by the fill.
    EXPECT_FALSE(colorNear(colorAt(shot, QPointF(card.left() + 0.5, card.top() + 0.5)), fill));
    // The icon is drawn black.
    const QImage icon = picture(row->iconImageView(), 2.0);
    bool dark = false;
    for (int y = 0; y < icon.height() && !dark; ++y)
        for (int x = 0; x < icon.width() && !dark; ++x)
            dark = icon.pixelColor(x, y).alpha() > 200 && icon.pixelColor(x, y).lightness() < 40;
    EXPECT_TRUE(dark);
}

// The click that selects the row on release once stopped the spring back half-way, and
// the row stayed shrunk.
TEST_F(DeveloperMenuTest, APressShrinksTheRowOnASpringAndTheReleaseSpringsItBack) {
    openMenu();
    DeveloperCell* row = cellAt(IndexPath{0, 0});
    ASSERT_NE(row, nullptr);
    environment().animator().setMode(toolkit::Animator::Mode::Clocked, &environment().scheduler());
    QWidget* top = row->window();
    const QPoint centre = row->mapTo(top, row->rect().center());
    QTest::mousePress(top->windowHandle(), Qt::LeftButton, Qt::NoModifier, centre);
    advance(DeveloperCell::kPressDuration / 2);
    EXPECT_LT(row->scale(), 1.0);
    EXPECT_GT(row->scale(), DeveloperCell::kPressedScale);
    advance(DeveloperCell::kPressDuration);
    EXPECT_NEAR(row->scale(), DeveloperCell::kPressedScale, 1e-9);

    QTest::mouseRelease(top->windowHandle(), Qt::LeftButton, Qt::NoModifier, centre);
    advance(DeveloperCell::kPressDuration / 2);
    EXPECT_NE(row->scale(), DeveloperCell::kPressedScale);
    advance(DeveloperCell::kPressDuration);
    EXPECT_NEAR(row->scale(), 1.0, 1e-9);
    // The click ran the entry.
    EXPECT_EQ(calls.take(), std::vector<std::string>{"dumpTextures"});
}

} // namespace
} // namespace shell::testing
