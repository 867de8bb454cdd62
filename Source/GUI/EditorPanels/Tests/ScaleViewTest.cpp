// The plan's scale over the recording bridge: the distance chosen for the core's zoom and
// unit, the bar's width, and what the bar draws for any pixels per unit.
#include <gtest/gtest.h>

#include <limits>

#include "GUI/EditorPanels/ScaleControl.h"
#include "GUI/EditorPanels/ScaleView.h"
#include "GUI/EditorPanels/Tests/Testing/RecordingBridge.h"
#include "GUI/Toolkit/ViewStyle.h"

namespace editorpanels {
namespace {

using toolkit::testing::colorAt;
using toolkit::testing::colorNear;
using toolkit::testing::isUniform;
using toolkit::testing::picture;

// A parent view this wide leaves the bar 300 points.
constexpr int kParentWidth = 310;
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

class ScaleViewTest : public testing::RecordingBridge {
protected:
    ScaleView* scaleView() {
        auto* view = new ScaleView(host(QSize(600, 300)));
        view->setGeometry(10, 10, kParentWidth, ScaleView::kLabelHeight + ScaleView::kBarHeight);
        view->show();
        settle();
        return view;
    }
};

TEST_F(ScaleViewTest, TheStepIsTheLongestThatFitsTheParentsWidth) {
    const struct {
        float pixelsPerUnit, ratio;
        bool metres;
        const char* label;
        int bar;
    } cases[] = {
        {40, 1, true, "5.0m", 200},     // 40 × 5 fits 300, 40 × 10 does not
        {2, 1, true, "100.0m", 200},    // the largest step
        {500, 1, true, "0.5m", 250},    // 500 × 0.8 is too wide, 500 × 0.5 fits
        {10000, 1, true, "0.05m", 500}, // no shrinking step fits: the smallest
        {300, 1, true, "1m", 300},      // a unit exactly as wide: no decimal point
        {40, 1, false, "5.0'", 200},    // feet: the same step
        {20, 2, true, "5.0m", 200},     // the device pixel ratio counts: L = 40
        {150, 2, true, "1m", 300},      // L = 300 through the ratio
        {299, 1, true, "1.0m", 299},    // just under: the first growing step, written as a step
        {301, 1, true, "0.8m", 241},    // just over: 240.8 rounded up
        {7, 1, true, "20.0m", 140},     // the bar is L × f rounded up
        {kNaN, 1, true, "1m", 0},       // a zoom that cannot be measured: one unit, no bar
        {0, 1, true, "100.0m", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        core().answers.pixelsPerUnit = c.pixelsPerUnit;
        core().answers.devicePixelRatio = c.ratio;
        core().settings.answers.inMeters = c.metres;
        ScaleView* view = scaleView();
        ASSERT_EQ(view->parentView()->width(), kParentWidth);
        view->updateScale();
        EXPECT_EQ(view->label()->text(), QString::fromLatin1(c.label));
        EXPECT_EQ(view->scaleWidth(), c.bar);
        EXPECT_EQ(view->scale()->width(), c.bar);
        delete view;
    }
}

TEST_F(ScaleViewTest, SwitchingToFeetRewritesTheUnitAndKeepsTheStep) {
    core().answers.pixelsPerUnit = 500;
    ScaleView* view = scaleView();
    view->updateScale();
    ASSERT_EQ(view->label()->text(), QStringLiteral("0.5m"));
    core().settings.answers.inMeters = false;
    view->updateScale();
    EXPECT_EQ(view->label()->text(), QStringLiteral("0.5'"));
    EXPECT_EQ(view->scaleWidth(), 250);
    // The panel reads the core only: nothing of it is written.
    EXPECT_TRUE(calls().empty());
}

TEST_F(ScaleViewTest, ThePanelIsWhiteRoundedAndSlightlyTransparent) {
    core().answers.pixelsPerUnit = 40;
    ScaleView* view = scaleView();
    EXPECT_DOUBLE_EQ(toolkit::alphaOf(view), ScaleView::kAlpha);
    view->updateScale();
    // Drawn with the window (the panel's alpha is painted by its parent), over the
    // window's light grey.
    const QImage image = picture(view->parentWidget(), 2.0);
    const QPointF at = view->pos();
    const QColor behind = colorAt(image, QPointF(500, 200));
    EXPECT_GT(colorAt(image, at + QPointF(kParentWidth - 20, 8)).lightness(), behind.lightness());
    // The bar: black across from its left end, 200 points, on white.
    const double barY = ScaleView::kLabelHeight + ScaleControl::kBarY;
    EXPECT_LT(colorAt(image, at + QPointF(ScaleView::kInset + 100, barY)).lightness(), 40);
    EXPECT_GT(colorAt(image, at + QPointF(ScaleView::kInset + 250, barY)).lightness(), behind.lightness());
}

TEST_F(ScaleViewTest, AnUpdateBeforeTheFirstShowMeasuresTheSizeGiven) {
    // The editor may size the panel and update it before it is ever shown.
    core().answers.pixelsPerUnit = 40;
    auto* view = new ScaleView(host());
    view->hide();
    view->setFixedSize(kParentWidth, ScaleView::kLabelHeight + ScaleView::kBarHeight);
    view->updateScale();
    EXPECT_EQ(view->parentView()->width(), kParentWidth);
    EXPECT_EQ(view->label()->text(), QStringLiteral("5.0m"));
    EXPECT_EQ(view->scaleWidth(), 200);
}

class ScaleControlTest : public testing::RecordingBridge {
protected:
    // The bar `width` wide drawn with the core's pixels per unit `unit`.
    QImage drawn(float unit, int width) {
        core().answers.pixelsPerUnit = unit;
        auto* control = new ScaleControl(host());
        control->setGeometry(0, 0, width, ScaleView::kBarHeight);
        control->show();
        settle();
        return picture(control);
    }
};

TEST_F(ScaleControlTest, WithoutAUsableUnitOnlyTheBarAndItsEndsAreDrawn) {
    const float kInf = std::numeric_limits<float>::infinity();
    for (float unit : {0.0f, kNaN, kInf, -30.0f, 1e-30f, 0.5f}) {
        SCOPED_TRACE(unit);
        const QImage image = drawn(unit, 100);
        EXPECT_TRUE(colorNear(colorAt(image, QPointF(50, ScaleControl::kBarY)), Qt::black));
        EXPECT_TRUE(colorNear(colorAt(image, QPointF(1, 17)), Qt::black));
        EXPECT_TRUE(colorNear(colorAt(image, QPointF(99, 33)), Qt::black));
        // Nothing between the ends above and below the bar.
        EXPECT_TRUE(isUniform(image, 0, QRect(4, 16, 92, 7)));
        EXPECT_TRUE(isUniform(image, 0, QRect(4, 27, 92, 8)));
        EXPECT_EQ(colorAt(image, QPointF(50, 21)).alpha(), 0);
    }
}

TEST_F(ScaleControlTest, ATickAtEachWholeUnitInsideTheBar) {
    const QImage image = drawn(30, 100);
    for (double x : {30.0, 60.0}) {
        EXPECT_GT(colorAt(image, QPointF(x, 21)).alpha(), 100) << x;
        EXPECT_GT(colorAt(image, QPointF(x, 29)).alpha(), 100) << x;
        EXPECT_EQ(colorAt(image, QPointF(x, 18)).alpha(), 0) << "ticks are shorter than the ends";
    }
    EXPECT_EQ(colorAt(image, QPointF(90, 21)).alpha(), 0);
    EXPECT_EQ(colorAt(image, QPointF(45, 21)).alpha(), 0);
    // Grey, not the bar's black.
    const QColor tick = colorAt(image, QPointF(30, 21));
    EXPECT_GT(tick.lightness(), 60);
    EXPECT_EQ(ScaleControl::tickCount(100, 30), 2);
}

} // namespace
} // namespace editorpanels
