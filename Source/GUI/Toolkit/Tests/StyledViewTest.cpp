#include <gtest/gtest.h>

#include <QImage>
#include <QOpenGLWidget>
#include <QPalette>
#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <string>
#include <vector>

#include "GUI/Toolkit/Layout.h"
#include "GUI/Toolkit/StyledView.h"
#include "GUI/Toolkit/Testing/UiTestApp.h"
#include "GUI/Toolkit/ViewStyle.h"

using toolkit::Gradient;
using toolkit::LayoutValue;
using toolkit::Shadow;
using toolkit::StyledView;
using toolkit::testing::colorAt;
using toolkit::testing::colorNear;
using toolkit::testing::picture;
using toolkit::testing::rowLightness;

namespace {

// A card that places a header from two layout values, as a layout file's constraints would.
class Card : public StyledView {
public:
    Card() : header(new QWidget(this)) {}

    LayoutValue top{this, QStringLiteral("headerTop"), 20};
    LayoutValue height{this, QStringLiteral("headerHeight"), 40};
    QWidget* header;
    int passes = 0;

    void layoutSubviews() override {
        ++passes;
        header->setGeometry(0, static_cast<int>(top.valueOr(0)), width(),
                            static_cast<int>(height.valueOr(10)));
    }
};

class StyledViews : public toolkit::testing::UiTestApp {
protected:
    // A white parent of 200 × 160 with `view` at (40, 40), 100 × 60.
    QWidget* onWhite(QWidget* view) {
        parent = std::make_unique<QWidget>();
        parent->resize(200, 160);
        parent->setAutoFillBackground(true);
        QPalette p = parent->palette();
        p.setColor(QPalette::Window, Qt::white);
        parent->setPalette(p);
        view->setParent(parent.get());
        view->setGeometry(40, 40, 100, 60);
        parent->show();
        settle();
        return parent.get();
    }

    std::unique_ptr<QWidget> parent;
};

class LayoutValues : public StyledViews {};

const QColor kRed(255, 0, 0);

} // namespace

TEST_F(LayoutValues, TakeEffectAtTheNextLayoutPass) {
    Card card;
    card.resize(300, 200);
    card.show();
    EXPECT_EQ(card.header->geometry(), QRect(0, 20, 300, 40));
    const int passes = card.passes;

    card.top.setConstant(30);
    card.height.setConstant(50);
    EXPECT_TRUE(card.needsLayout());
    EXPECT_EQ(card.header->geometry(), QRect(0, 20, 300, 40)); // not before the pass
    toolkit::layoutIfNeeded(&card);
    EXPECT_EQ(card.header->geometry(), QRect(0, 30, 300, 50));
    EXPECT_EQ(card.passes, passes + 1); // two changes, one pass

    card.height.setActive(false);
    settle(); // the pass that was asked for runs on the next turn of the loop
    EXPECT_EQ(card.header->geometry(), QRect(0, 30, 300, 10));
    EXPECT_EQ(card.passes, passes + 2);
    card.top.setConstant(30); // no change, no pass
    EXPECT_FALSE(card.needsLayout());
}

TEST_F(LayoutValues, PinnedEdgesFollowTheContainer) {
    QWidget container;
    container.resize(300, 200);
    container.show();
    auto* pinned = new QWidget(&container);
    auto* sibling = new QWidget(&container);
    sibling->setGeometry(50, 60, 100, 80);
    sibling->show();
    auto* inside = new QWidget(&container);
    toolkit::pinEdges(pinned, &container, QMarginsF(10, 20, 30, 40));
    EXPECT_EQ(pinned->geometry(), QRect(10, 20, 260, 140));
    container.resize(400, 300);
    EXPECT_EQ(pinned->geometry(), QRect(10, 20, 360, 240));
    // Pinned to a sibling, in the parent's coordinates.
    toolkit::pinEdges(inside, sibling, QMarginsF(5, 5, 5, 5));
    EXPECT_EQ(inside->geometry(), QRect(55, 65, 90, 70));
    sibling->setGeometry(0, 0, 50, 50);
    EXPECT_EQ(inside->geometry(), QRect(5, 5, 40, 40));
}

TEST_F(StyledViews, PaintsRoundedCornersTheCentreAndAShadowBelow) {
    auto* view = new StyledView();
    view->setBackgroundColor(kRed);
    view->setCornerRadius(20);
    view->setShadow(Shadow{Qt::black, QPointF(0, 4), 0.6, 4});
    QWidget* white = onWhite(view);
    const QImage image = picture(white);
    EXPECT_TRUE(colorNear(colorAt(image, QPointF(41, 41)), Qt::white, 12)); // the corner shows the parent
    EXPECT_TRUE(colorNear(colorAt(image, QPointF(90, 70)), kRed));
    EXPECT_TRUE(colorNear(colorAt(image, QPointF(139, 70)), kRed)); // the straight edge is filled
    // The row under the view is darker than the parent further down, and no darker above.
    const double under = rowLightness(image, 102, 60, 120);
    const double far = rowLightness(image, 150, 60, 120);
    const double above = rowLightness(image, 38, 60, 120);
    EXPECT_LT(under, far - 20);
    EXPECT_GT(above, under);

    // Only the rounded corners chosen are round.
    view->setCornerRadius(20, StyledView::TopRight);
    const QImage squared = picture(white);
    EXPECT_TRUE(colorNear(colorAt(squared, QPointF(41, 41)), kRed));
    EXPECT_TRUE(colorNear(colorAt(squared, QPointF(139, 41)), Qt::white, 12));
}

// A plain look (a colour, corners, a border) is drawn once and shared by the views that
// look the same: it must match the drawing a view with a (clear) sublayer still does
// directly, at each ratio, and each view must keep its own settings and size.
TEST_F(StyledViews, APlainLookMatchesTheDirectDrawingAndFollowsEachView) {
    const auto styled = [](QWidget* parent, int x) {
        auto* view = new StyledView(parent);
        view->setGeometry(x, 10, 60, 40);
        view->setBackgroundColor(kRed);
        view->setCornerRadius(12, StyledView::TopLeft | StyledView::BottomRight);
        view->setBorder(QColor(0, 0, 255), 1.5);
        return view;
    };
    QWidget white;
    white.resize(160, 60);
    StyledView* plain = styled(&white, 10);
    StyledView* direct = styled(&white, 90);
    direct->addSublayer(toolkit::Sublayer{QRectF(0, 0, 1, 1), Qt::transparent});
    for (const double dpr : {1.0, 2.0, 3.0}) {
        const QImage image = picture(&white, dpr, Qt::white);
        for (double y = 10.25; y < 50; y += 1.0 / dpr)
            for (double x = 10.25; x < 70; x += 1.0 / dpr)
                ASSERT_TRUE(colorNear(colorAt(image, {x, y}), colorAt(image, {x + 80, y}), 2))
                    << "at " << x << "," << y << " ×" << dpr;
    }
    // A second view of the same look changed: the first keeps its colour.
    direct->setBackgroundColor(QColor(0, 200, 0));
    StyledView* twin = styled(&white, 90);
    twin->setBackgroundColor(QColor(0, 200, 0));
    twin->resize(70, 50);
    const QImage image = picture(&white, 2.0, Qt::white);
    EXPECT_TRUE(colorNear(colorAt(image, {40, 30}), kRed));
    EXPECT_TRUE(colorNear(colorAt(image, {155, 55}), QColor(0, 200, 0)));
    // A view with nothing to paint leaves what is behind it.
    plain->setBackgroundColor(Qt::transparent);
    plain->setBorder(Qt::transparent, 0);
    const QImage cleared = picture(&white, 2.0, Qt::white);
    EXPECT_TRUE(colorNear(colorAt(cleared, {40, 30}), colorAt(cleared, {5, 5}), 0));
}

TEST_F(StyledViews, BordersAndGradientsPaintInside) {
    auto* view = new StyledView();
    view->setBackgroundColor(Qt::white);
    view->insertGradient(QStringLiteral("gradient"),
                         Gradient{{kRed, QColor(0, 0, 255)}, {}, {0, 0.5}, {1, 0.5}});
    view->setBorder(Qt::black, 2, StyledView::BorderStyle::Dashed, 6);
    QWidget* white = onWhite(view);
    const QImage image = picture(white);
    EXPECT_TRUE(colorNear(colorAt(image, QPointF(44, 70)), kRed, 20));
    EXPECT_TRUE(colorNear(colorAt(image, QPointF(136, 70)), QColor(0, 0, 255), 20));
    // A dashed border: black dashes with gaps along the top edge.
    int dark = 0;
    int light = 0;
    for (int x = 44; x < 136; ++x) (colorAt(image, QPointF(x, 40.5)).lightness() < 80 ? dark : light)++;
    EXPECT_GT(dark, 20);
    EXPECT_GT(light, 20);
    EXPECT_EQ(view->gradientNames(), QStringList{"gradient"});
    view->removeGradient(QStringLiteral("gradient"));
    EXPECT_TRUE(colorNear(colorAt(picture(white), QPointF(90, 70)), Qt::white));
}

TEST_F(StyledViews, AlphaAndScaleAreOneEffectAndNoneOnAGlView) {
    auto* view = new StyledView();
    view->setBackgroundColor(kRed);
    auto* child = new StyledView(view);
    child->setBackgroundColor(QColor(0, 0, 255));
    child->setGeometry(0, 0, 20, 20);
    QWidget* white = onWhite(view);

    view->setScale(0.5);
    view->setAlpha(0.5);
    EXPECT_NE(view->graphicsEffect(), nullptr);
    const QImage image = picture(white);
    // Half the size about the centre (90, 70): the corners are the parent's, the middle
    // is red at half strength, and the child moved in with the view.
    EXPECT_TRUE(colorNear(colorAt(image, QPointF(45, 45)), Qt::white, 4));
    EXPECT_TRUE(colorNear(colorAt(image, QPointF(90, 70)), QColor(255, 128, 128), 8));
    EXPECT_TRUE(colorNear(colorAt(image, QPointF(68, 58)), QColor(128, 128, 255), 8));

    view->setScale(1.0);
    view->setAlpha(1.0);
    EXPECT_EQ(view->graphicsEffect(), nullptr);
    EXPECT_TRUE(colorNear(colorAt(picture(white), QPointF(45, 45)), QColor(0, 0, 255)));

    // A view that holds a GL view keeps its look: an effect would stop the GL view. (It
    // is never shown: the offscreen platform has no GL.)
    StyledView holder;
    new QOpenGLWidget(&holder);
    EXPECT_FALSE(toolkit::setAlpha(&holder, 0.5));
    EXPECT_EQ(holder.graphicsEffect(), nullptr);
    EXPECT_EQ(holder.alpha(), 1.0);
}

TEST_F(StyledViews, ABlurCardShowsWhatIsBehindItSoftened) {
    auto* stripe = new StyledView();
    stripe->setBackgroundColor(QColor(0, 0, 255));
    QWidget* white = onWhite(stripe);
    stripe->setGeometry(60, 40, 20, 60);
    auto* card = new StyledView(white);
    card->setGeometry(40, 40, 100, 60);
    card->setBlurBackdrop(true, 12, QColor(255, 255, 255, 0));
    card->show();
    settle();
    const QImage image = picture(white);
    const QColor atStripe = colorAt(image, QPointF(70, 70));
    const QColor beside = colorAt(image, QPointF(95, 70));
    const QColor far = colorAt(image, QPointF(135, 70));
    // Blue shows through, softened at its edge, and fades away from it.
    EXPECT_GT(atStripe.blue(), atStripe.red() + 60);
    EXPECT_LT(beside.red(), 250);
    EXPECT_GT(far.red(), beside.red());
}

namespace {

// The blur as its definition states it: three times, each pixel becomes the mean (rounded
// down) of the 2 × half + 1 pixels around it along the rows, then along the columns,
// every channel, pixels beyond the edge counting as transparent.
QImage referenceBlur(QImage image, int half) {
    const int window = 2 * half + 1;
    for (int pass = 0; pass < 6; ++pass) {
        const bool rows = pass % 2 == 0;
        const QImage source = image.copy();
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                int sum[4] = {0, 0, 0, 0};
                for (int d = -half; d <= half; ++d) {
                    const QPoint at = rows ? QPoint(x + d, y) : QPoint(x, y + d);
                    if (!source.rect().contains(at)) continue;
                    const QRgb p = reinterpret_cast<const QRgb*>(source.constScanLine(at.y()))[at.x()];
                    sum[0] += qRed(p);
                    sum[1] += qGreen(p);
                    sum[2] += qBlue(p);
                    sum[3] += qAlpha(p);
                }
                reinterpret_cast<QRgb*>(image.scanLine(y))[x] =
                    qRgba(sum[0] / window, sum[1] / window, sum[2] / window, sum[3] / window);
            }
    }
    return image;
}

} // namespace

// Every pixel as the definition gives it, for images narrower and shorter than the window
// too, and for a window wider than the fast division serves.
TEST(BlurImage, EachPassIsTheWindowsMeanWithTransparentEdges) {
    struct Case {
        int width, height;
        double radius; // half = radius / 2, rounded
    };
    for (const Case c : {Case{37, 23, 6}, Case{5, 41, 17}, Case{64, 1, 9}, Case{1, 1, 4}, Case{9, 7, 8300}}) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " radius " << c.radius);
        QImage image(c.width, c.height, QImage::Format_ARGB32_Premultiplied);
        unsigned seed = 12345u + static_cast<unsigned>(c.width * 31 + c.height);
        for (int y = 0; y < c.height; ++y)
            for (int x = 0; x < c.width; ++x) {
                seed = seed * 1103515245u + 12345u;
                const int alpha = static_cast<int>((seed >> 8) % 256);
                const int shade = static_cast<int>((seed >> 16) % (alpha + 1));
                image.setPixel(x, y, qRgba(shade, alpha - shade / 2, alpha / 3, alpha));
            }
        const QImage expected =
            referenceBlur(image, std::max(1, static_cast<int>(std::lround(c.radius / 2.0))));
        toolkit::blurImage(image, c.radius);
        EXPECT_EQ(image, expected);
    }
}

namespace {

// A view that notes its passes in a shared log.
class Recorder : public QWidget, public toolkit::Layoutable {
public:
    Recorder(const char* name, QWidget* parent, std::vector<std::string>& log)
        : QWidget(parent), name_(name), log_(log) {}
    void layoutSubviews() override { log_.push_back(name_); }

private:
    std::string name_;
    std::vector<std::string>& log_;
};

} // namespace

// A pass over a tree runs its marked views only, parents before children and siblings in
// their order whatever order they were marked in, leaves a separate window's views to it,
// and forgets a marked view deleted before the pass.
TEST_F(LayoutValues, MarkedViewsRunInTreeOrderWithinTheirWindow) {
    std::vector<std::string> log;
    QWidget root;
    auto* a = new Recorder("a", &root, log);
    auto* b = new Recorder("b", a, log);
    auto* c = new Recorder("c", &root, log);
    auto* unmarked = new Recorder("unmarked", c, log);
    auto* window = new QWidget(a, Qt::Window);
    auto* inWindow = new Recorder("inWindow", window, log);
    auto* gone = new Recorder("gone", c, log);
    for (QWidget* view : std::initializer_list<QWidget*>{c, inWindow, b, gone, a})
        toolkit::setNeedsLayout(view);
    delete gone;
    toolkit::layoutIfNeeded(&root);
    EXPECT_EQ(log, (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_FALSE(a->needsLayout());
    EXPECT_FALSE(unmarked->needsLayout());
    EXPECT_TRUE(inWindow->needsLayout());
    log.clear();
    toolkit::layoutIfNeeded(&root);
    EXPECT_TRUE(log.empty());
    toolkit::layoutIfNeeded(window);
    EXPECT_EQ(log, (std::vector<std::string>{"inWindow"}));
}
