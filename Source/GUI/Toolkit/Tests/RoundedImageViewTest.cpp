// The rounded picture view on pixels: the corners cut by the radius, the border along the
// inside of the shape, the picture covering the bounds (aspect fill), the background
// colour where no picture is.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include "GUI/Toolkit/RoundedImageView.h"
#include "GUI/Toolkit/Testing/UiTestApp.h"

using toolkit::RoundedImageView;
using toolkit::testing::colorAt;
using toolkit::testing::colorNear;
using toolkit::testing::picture;

namespace {

const QColor kRed(255, 0, 0);
const QColor kBlue(0, 0, 255);
const QColor kGreen(0, 200, 0);
const QColor kWhite(255, 255, 255);

// A square picture: a blue band over its top quarter, a green band over its bottom
// quarter, red between.
QImage bandedSquare() {
    QImage image(100, 100, QImage::Format_ARGB32_Premultiplied);
    image.fill(kRed);
    QPainter painter(&image);
    painter.fillRect(QRect(0, 0, 100, 25), kBlue);
    painter.fillRect(QRect(0, 75, 100, 25), kGreen);
    return image;
}

class RoundedImageViews : public toolkit::testing::UiTestApp {
protected:
    // The view at 100 × 50 points with the banded square, drawn on white at two pixels
    // per point.
    QImage draw(double radius, const QColor& border, double borderWidth) {
        view.resize(100, 50);
        view.setImage(bandedSquare());
        view.setCornerRadius(radius);
        view.setBorder(border, borderWidth);
        return picture(&view, 2.0, kWhite);
    }

    // A child, so that drawing it paints no window background under it.
    QWidget host;
    RoundedImageView& view = *new RoundedImageView(&host);
};

TEST_F(RoundedImageViews, CutsTheCornersByTheRadius) {
    const QImage rounded = draw(12, Qt::transparent, 0);
    // Outside the arc the parent's white shows; the picture reaches the straight edges
    // and the arc's inside.
    for (const QPointF corner :
         {QPointF(0.5, 0.5), QPointF(99.5, 0.5), QPointF(0.5, 49.5), QPointF(99.5, 49.5)})
        EXPECT_TRUE(colorNear(colorAt(rounded, corner), kWhite, 2)) << corner.x() << "," << corner.y();
    EXPECT_TRUE(colorNear(colorAt(rounded, {50, 0.5}), kRed, 8));
    EXPECT_TRUE(colorNear(colorAt(rounded, {0.5, 25}), kRed, 8));
    EXPECT_TRUE(colorNear(colorAt(rounded, {5, 5}), kRed, 8));

    // The near miss: without a radius the corners show the picture.
    const QImage square = draw(0, Qt::transparent, 0);
    EXPECT_TRUE(colorNear(colorAt(square, {0.5, 0.5}), kRed, 8));
}

TEST_F(RoundedImageViews, DrawsTheBorderInsideTheShape) {
    const QImage image = draw(12, kBlue, 2);
    // The straight edges carry the border over their first two points, the picture
    // starts past it; the corners outside the arc stay clear of it.
    for (const QPointF edge : {QPointF(50, 0.5), QPointF(50, 49.5), QPointF(0.5, 25), QPointF(99.5, 25)})
        EXPECT_TRUE(colorNear(colorAt(image, edge), kBlue, 8)) << edge.x() << "," << edge.y();
    EXPECT_TRUE(colorNear(colorAt(image, {50, 3}), kRed, 8));
    EXPECT_TRUE(colorNear(colorAt(image, {3, 25}), kRed, 8));
    EXPECT_TRUE(colorNear(colorAt(image, {0.5, 0.5}), kWhite, 2));
    // A transparent border colour or a zero width draws none.
    EXPECT_TRUE(colorNear(colorAt(draw(12, Qt::transparent, 2), {50, 0.5}), kRed, 8));
    EXPECT_TRUE(colorNear(colorAt(draw(12, kBlue, 0), {50, 0.5}), kRed, 8));
}

TEST_F(RoundedImageViews, CoversItsBoundsKeepingThePicturesShape) {
    // The square fills the width, so its middle half fills the height: the bands are
    // cut off, not squeezed in.
    const QImage image = draw(0, Qt::transparent, 0);
    EXPECT_TRUE(colorNear(colorAt(image, {50, 1}), kRed, 8));
    EXPECT_TRUE(colorNear(colorAt(image, {50, 49}), kRed, 8));
    EXPECT_TRUE(colorNear(colorAt(image, {1, 25}), kRed, 8));
}

TEST_F(RoundedImageViews, PaintsTheBackgroundWithoutAPicture) {
    view.resize(40, 40);
    view.setCornerRadius(10);
    view.setBackgroundColor(kGreen);
    const QImage image = picture(&view, 2.0, kWhite);
    EXPECT_TRUE(colorNear(colorAt(image, {20, 20}), kGreen, 2));
    EXPECT_TRUE(colorNear(colorAt(image, {0.5, 0.5}), kWhite, 2));
    // Behind a picture the background does not show.
    view.setImage(bandedSquare());
    EXPECT_TRUE(colorNear(colorAt(picture(&view, 2.0, kWhite), {20, 20}), kRed, 8));
}

// The look is drawn once and blitted after: each change, a new size and a new pixel ratio
// must still show at the next paint, as sharp as drawn directly.
TEST_F(RoundedImageViews, TheDrawnLookFollowsEachChangeAndRatio) {
    view.resize(100, 100);
    // Two pixels a point, so at that ratio each lands on one pixel.
    view.setImage(bandedSquare().scaled(200, 200));
    // At one pixel per point first, so a look kept from it would be blurred at two.
    EXPECT_TRUE(colorNear(colorAt(picture(&view, 1.0, kWhite), {50, 10}), kBlue, 8));
    const QImage sharp = picture(&view, 2.0, kWhite);
    EXPECT_TRUE(colorNear(colorAt(sharp, {50, 24.75}), kBlue, 2));
    EXPECT_TRUE(colorNear(colorAt(sharp, {50, 25.25}), kRed, 2));

    QImage green(100, 100, QImage::Format_ARGB32_Premultiplied);
    green.fill(kGreen);
    view.setImage(green);
    EXPECT_TRUE(colorNear(colorAt(picture(&view, 2.0, kWhite), {50, 10}), kGreen, 2));
    view.setImage({});
    view.setBackgroundColor(kBlue);
    EXPECT_TRUE(colorNear(colorAt(picture(&view, 2.0, kWhite), {50, 10}), kBlue, 2));
    // A larger view: the look covers all of it, not the old size.
    view.resize(160, 160);
    EXPECT_TRUE(colorNear(colorAt(picture(&view, 2.0, kWhite), {150, 150}), kBlue, 2));
    view.setBorder(kRed, 4);
    EXPECT_TRUE(colorNear(colorAt(picture(&view, 2.0, kWhite), {80, 1}), kRed, 8));
    // Nothing to show paints nothing.
    view.setBorder(Qt::transparent, 0);
    view.setBackgroundColor(Qt::transparent);
    EXPECT_TRUE(colorNear(colorAt(picture(&view, 2.0, kWhite), {80, 80}), kWhite, 0));
}

} // namespace
