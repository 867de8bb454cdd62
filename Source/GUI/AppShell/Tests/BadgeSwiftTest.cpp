// The badge label: its size from the text, the shape it fills and outlines, and its
// shadow, which stays off until a layout assigns one of the shadow properties.
#include <gtest/gtest.h>

#include <QFontMetricsF>
#include <QPalette>
#include <cmath>
#include <memory>

#include "GUI/AppShell/Controls/BadgeSwift.h"
#include "GUI/Toolkit/Testing/PixelProbe.h"
#include "GUI/Toolkit/Testing/UiTestApp.h"
#include "GUI/Toolkit/ViewStyle.h"

namespace badge_test {

using shell::BadgeSwift;
using toolkit::testing::colorAt;
using toolkit::testing::colorNear;
using toolkit::testing::picture;

const QColor kRed(255, 0, 0);
const QColor kBlue(0, 0, 255);
const QColor kGreen(0, 255, 0);

// Badges start as children of holder, which deletes them; shown moves one over to host, which then
// owns it. Both widgets are released before the base fixture is torn down.
class Badges : public toolkit::testing::UiTestApp {
protected:
    void SetUp() override {
        UiTestApp::SetUp();
        holder = std::make_unique<QWidget>();
    }
    void TearDown() override {
        host.reset();
        holder.reset();
        UiTestApp::TearDown();
    }

    // A badge inside a plain holder, so its picture shows only what it paints.
    BadgeSwift* badge(const QString& text) { return new BadgeSwift(text, holder.get()); }

    // The badge at its own size (or `size`) on a white host, at (40, 40).
    BadgeSwift* shown(BadgeSwift* badge, QSize size = {}) {
        // A new host deletes the previous one with its children, so a badge already shown must not
        // be passed in again.
        host = std::make_unique<QWidget>();
        host->resize(240, 160);
        host->setAutoFillBackground(true);
        QPalette palette = host->palette();
        palette.setColor(QPalette::Window, Qt::white);
        host->setPalette(palette);
        badge->setParent(host.get());
        // A default QSize is not valid, which is how the missing argument selects the badge's own
        // size.
        badge->setGeometry(QRect(QPoint(40, 40), size.isValid() ? size : badge->sizeHint()));
        host->show();
        settle();
        return badge;
    }

    static QSizeF textSize(const BadgeSwift& badge) {
        return QFontMetricsF(badge.font()).size(0, badge.text());
    }
    // Smoothed edges leave a faint trace of colour just outside a shape, so a low alpha still
    // counts as nothing painted.
    static bool transparent(const QColor& color) { return color.alpha() < 40; }

    std::unique_ptr<QWidget> host;
    std::unique_ptr<QWidget> holder;
};

TEST_F(Badges, OneCharacterMakesARedCircle) {
    // The local variable hides the method of the same name, hence the explicit this.
    BadgeSwift* badge = this->badge(QStringLiteral("7"));
    const QSize size = badge->sizeHint();
    EXPECT_EQ(size.width(), size.height());
    // The height is the text's plus 2 above and 2 below, rounded up so that nothing is cut: 14.2
    // would give 19. The width is the same, although a single digit is narrower, and that makes
    // the circle.
    EXPECT_EQ(size.height(), static_cast<int>(std::ceil(textSize(*badge).height() + 4)));
    badge->resize(size);
    const QImage image = picture(badge);
    const double h = size.height();
    EXPECT_TRUE(colorNear(colorAt(image, {1, h / 2}), kRed, 10)) << "the middle of the left edge";
    EXPECT_TRUE(colorNear(colorAt(image, {h / 2, 1}), kRed, 10)) << "the middle of the top edge";
    EXPECT_TRUE(transparent(colorAt(image, {0.5, 0.5}))) << "the corner lies outside the circle";
    EXPECT_TRUE(transparent(colorAt(image, {h - 0.5, h - 0.5})));
}

TEST_F(Badges, ALongTextMakesACapsuleAroundItWithTheInsets) {
    BadgeSwift* badge = this->badge(QStringLiteral("Notifications"));
    const QSizeF text = textSize(*badge);
    const QSize size = badge->sizeHint();
    // The insets add 5 on the left and right and 2 at the top and bottom. This text is wider than
    // it is high, so its own width decides and half the height rounds the ends.
    EXPECT_EQ(size, QSize(static_cast<int>(std::ceil(text.width() + 10)),
                          static_cast<int>(std::ceil(text.height() + 4))));
    EXPECT_DOUBLE_EQ(badge->effectiveRadius(size.height()), size.height() / 2.0);
    badge->resize(size);
    const QImage image = picture(badge);
    const double h = size.height();
    EXPECT_TRUE(transparent(colorAt(image, {1, 1})));
    EXPECT_TRUE(colorNear(colorAt(image, {h / 2, 0.5}), kRed, 10)) << "the straight top begins at the radius";
    EXPECT_TRUE(colorNear(colorAt(image, {1, h / 2}), kRed, 10));
}

TEST_F(Badges, ACornerRadiusOfZeroOrMoreHoldsAtAnyHeight) {
    struct Case {
        double radius;
        bool cornerFilled;     // (0.5, 0.5)
        bool nearCornerFilled; // (5.5, 0.5): inside a corner of 4, outside one of half the height
    };
    // A radius of -1 means half the height, 20 here. The point (5.5, 0.5) is about 24 from that
    // corner's centre at (20, 20) and so outside, while a corner of 4 has already ended at x = 4.
    for (const Case c : {Case{0, true, true}, Case{4, false, true}, Case{-1, false, false}}) {
        SCOPED_TRACE(c.radius);
        BadgeSwift* badge = this->badge(QStringLiteral("12"));
        badge->setCornerRadius(c.radius);
        badge->resize(80, 40);
        const QImage image = picture(badge);
        EXPECT_EQ(!transparent(colorAt(image, {0.5, 0.5})), c.cornerFilled);
        EXPECT_EQ(!transparent(colorAt(image, {5.5, 0.5})), c.nearCornerFilled);
        EXPECT_TRUE(colorNear(colorAt(image, {40, 3}), kRed, 10));
    }
}

TEST_F(Badges, AnOutlineGrowsTheBadgeOnEverySideAndIsStrokedInsideTheBounds) {
    for (const QString& text : {QStringLiteral("1"), QStringLiteral("Notifications")}) {
        SCOPED_TRACE(text.toStdString());
        BadgeSwift* badge = this->badge(text);
        const QSize plain = badge->sizeHint();
        badge->setBorderWidth(2);
        badge->setBorderColor(kBlue);
        // A border of 2 adds 2 on each side, so 4 to both width and height, and a one-character
        // badge stays round. The insets grow from 5 and 2 to 7 and 4.
        EXPECT_EQ(badge->sizeHint(), plain + QSize(4, 4));
        EXPECT_EQ(badge->insetsWithBorder(), QSizeF(7, 4));

        badge->resize(badge->sizeHint());
        const double midX = badge->width() / 2.0;
        QImage image = picture(badge);
        // The outline covers the top 2 units. Its outermost row may blend with the curved edge and
        // gets a wider tolerance than the row at 1.5; at 3 the fill has begun.
        EXPECT_TRUE(colorNear(colorAt(image, {midX, 0.5}), kBlue, 24)) << "the outline reaches the edge";
        EXPECT_TRUE(colorNear(colorAt(image, {midX, 1.5}), kBlue, 10));
        EXPECT_TRUE(colorNear(colorAt(image, {midX, 3}), kRed, 16)) << "the fill inside the outline";

        badge->setBorderColor(kGreen);
        image = picture(badge);
        EXPECT_TRUE(colorNear(colorAt(image, {midX, 0.5}), kGreen, 24)) << "at the next paint";
    }
}

TEST_F(Badges, ANewBadgeHasNoShadowAndOneShadowPropertyBringsThePlainShadow) {
    BadgeSwift* badge = shown(new BadgeSwift(QStringLiteral("New")));
    EXPECT_FALSE(toolkit::shadowOf(badge));
    const QImage before = picture(host.get());
    const QRect frame = badge->geometry();
    // A row just above the badge, read 10 in from either side to keep clear of the round ends. On
    // the white host a shadow can show only as darkening.
    const double above = frame.top() - 1.5;
    EXPECT_GT(toolkit::testing::rowLightness(before, above, frame.left() + 10, frame.right() - 10), 250);

    // Only the opacity is assigned. Colour, offset and radius must then come from the badge's
    // defaults: black, 3 upwards and 3.
    badge->setShadowOpacityBadge(0.5);
    settle();
    const std::optional<toolkit::Shadow> shadow = toolkit::shadowOf(badge);
    ASSERT_TRUE(shadow);
    EXPECT_EQ(shadow->color, QColor(Qt::black));
    EXPECT_EQ(shadow->offset, QPointF(0, -3));
    EXPECT_DOUBLE_EQ(shadow->radius, 3);
    EXPECT_DOUBLE_EQ(shadow->opacity, 0.5);

    const QImage after = picture(host.get());
    const double darkAbove =
        toolkit::testing::rowLightness(after, above, frame.left() + 10, frame.right() - 10);
    // QRect's bottom is the last row inside, one less than the edge, so adding 2.5 reads 1.5 below
    // the badge and matches the distance used above it.
    const double below =
        toolkit::testing::rowLightness(after, frame.bottom() + 2.5, frame.left() + 10, frame.right() - 10);
    EXPECT_LT(darkAbove, 235) << "the shadow spreads above the badge";
    EXPECT_LT(darkAbove, below - 10) << "raised by its offset";
}

TEST_F(Badges, LayoutsSetEveryPropertyByName) {
    BadgeSwift badge(QStringLiteral("3"));
    const QSizeF offset(2, 4);
    const std::pair<const char*, QVariant> values[] = {
        {"badgeColor", kBlue},      {"borderWidth", 1.5},          {"borderColor", kGreen},
        {"insets", QSizeF(8, 3)},   {"shadowOpacityBadge", 0.25},  {"shadowRadiusBadge", 2.0},
        {"shadowColorBadge", kRed}, {"shadowOffsetBadge", offset}, {"cornerRadius", 6.0},
    };
    for (const auto& [name, value] : values) {
        SCOPED_TRACE(name);
        // setProperty returns true only for a declared property. A name the class does not declare
        // would become a dynamic property that reads back correctly, and only this result would
        // tell.
        EXPECT_TRUE(badge.setProperty(name, value));
        EXPECT_EQ(badge.property(name), value);
    }
    // The four shadow values were assigned one at a time among the others, and must have come
    // together in one shadow with none of them reset by a later assignment.
    const std::optional<toolkit::Shadow> shadow = toolkit::shadowOf(&badge);
    ASSERT_TRUE(shadow);
    EXPECT_EQ(shadow->color, kRed);
    EXPECT_EQ(shadow->offset, QPointF(2, 4));
    EXPECT_DOUBLE_EQ(shadow->radius, 2);
    EXPECT_DOUBLE_EQ(shadow->opacity, 0.25);
}

} // namespace badge_test
