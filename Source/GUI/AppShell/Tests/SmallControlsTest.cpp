// The five small controls: their look after creation, what follows a change of size and
// where images and titles go; the gallery sample that shows them all.
#include <gtest/gtest.h>

#include <QPalette>
#include <memory>

#include "GUI/AppShell/Controls/BackView.h"
#include "GUI/AppShell/Controls/GradientButton.h"
#include "GUI/AppShell/Controls/LoadingBanner.h"
#include "GUI/AppShell/Controls/MultiLineButton.h"
#include "GUI/AppShell/Controls/ProgressBar.h"
#include "GUI/AppShell/ViewExtensions.h"
#include "GUI/Toolkit/ActivityIndicator.h"
#include "GUI/Toolkit/AttributedLabel.h"
#include "GUI/Toolkit/Color.h"
#include "GUI/Toolkit/ImageView.h"
#include "GUI/Toolkit/Palette.h"
#include "GUI/Toolkit/ProgressView.h"
#include "GUI/Toolkit/Testing/Events.h"
#include "GUI/Toolkit/Testing/PixelProbe.h"
#include "GUI/Toolkit/Testing/ScreenHarness.h"
#include "GUI/Toolkit/Testing/UiTestApp.h"
#include "GUI/Toolkit/ViewStyle.h"
#include "Platform/BuildTree.h"

namespace {

using toolkit::testing::colorAt;
using toolkit::testing::colorNear;
using toolkit::testing::picture;

const QColor kRed(255, 0, 0);
const QColor kBlue(0, 0, 255);

class SmallControls : public toolkit::testing::UiTestApp {
protected:
    // The host, and with it the view under test, is destroyed while the base fixture is still set
    // up. Left to the member's destructor, it would go only after UiTestApp::TearDown.
    void TearDown() override {
        host.reset();
        UiTestApp::TearDown();
    }

    // A white host of 320 × 200 holding `view` at (20, 20), shown.
    template <typename View> View* shown(View* view) {
        // Assigning a new host destroys an earlier one together with its view, so a case can have
        // one shown view at a time.
        host = std::make_unique<QWidget>();
        host->resize(320, 200);
        host->setAutoFillBackground(true);
        QPalette p = host->palette();
        p.setColor(QPalette::Window, Qt::white);
        host->setPalette(p);
        // The host takes ownership here, which is why the cases pass in a bare new and do not
        // delete it. setParent() also hides a widget, so the show() below has to come after it.
        view->setParent(host.get());
        view->move(20, 20);
        view->show();
        host->show();
        settle();
        return view;
    }

    // ASSERT_TRUE keeps an empty optional from being dereferenced. It returns from this helper
    // alone, so the calling case carries on with its other checks, and it requires the helper to
    // return void.
    static void expectStandardShadow(const QWidget* view) {
        const std::optional<toolkit::Shadow> shadow = toolkit::shadowOf(view);
        ASSERT_TRUE(shadow);
        EXPECT_EQ(shadow->color, QColor(Qt::black));
        EXPECT_EQ(shadow->offset, QPointF(0, 1));
        EXPECT_DOUBLE_EQ(shadow->opacity, 0.7);
        EXPECT_DOUBLE_EQ(shadow->radius, 3);
    }

    std::unique_ptr<QWidget> host;
};

// The button starts at 100 × 40 with two gradients and a border one point wide, then grows to 200
// × 40. Both gradients must take the new bounds, even the second, which began with a frame of 10 ×
// 10. The border is a plain layer and stays where it was made, at x = 99, instead of moving to
// 199.
TEST_F(SmallControls, AGradientButtonRefitsItsGradientsButNotItsPlainLayers) {
    auto* button = new shell::GradientButton;
    button->resize(100, 40);
    shell::addGradientLayer(*button, kRed, kBlue);
    toolkit::Gradient second;
    second.frame = QRectF(0, 0, 10, 10);
    shell::insertGradientLayer(*button, QStringLiteral("second"), second, kBlue, kRed, true, 0);
    shell::addRightBorder(*button, Qt::black, 1);
    shown(button);

    button->resize(200, 40);
    settle();
    for (const QString& name : button->gradientNames()) {
        SCOPED_TRACE(name.toStdString());
        EXPECT_EQ(button->gradient(name)->frame, QRectF(0, 0, 200, 40));
    }
    ASSERT_EQ(button->sublayers().size(), 1u);
    EXPECT_EQ(button->sublayers()[0].frame, QRectF(99, 0, 1, 40));
    EXPECT_EQ(button->button()->geometry(), QRect(0, 0, 200, 40));
    // The first gradient runs from red to blue and the second from blue to red. Blue at x = 198
    // therefore shows the first one on top and stretched to 200; had it kept its old width, it
    // would have ended at 100.
    EXPECT_TRUE(colorNear(colorAt(picture(button), {198, 20}), kBlue, 40))
        << "the gradient is drawn to the new edge";
}

TEST_F(SmallControls, AGradientButtonPassesItsClicksOn) {
    auto* button = shown(new shell::GradientButton);
    button->resize(100, 40);
    int clicks = 0;
    QObject::connect(button, &shell::GradientButton::clicked, button, [&] { ++clicks; });
    toolkit::testing::tap(button, QPoint(50, 20));
    EXPECT_EQ(clicks, 1);
}

TEST_F(SmallControls, AMultiLineButtonWrapsAtItsWidthAndReportsTheWrappedHeight) {
    auto* button = shown(new shell::MultiLineButton);
    button->setTitle(QStringLiteral("A title far too long to stand on a single line of this button"));
    // The height is read before the button is narrowed, so it stands for the unwrapped title and
    // gives the wrapped height something to be measured against.
    const int oneLine = button->sizeHint().height();
    button->resize(120, 30);
    settle();

    toolkit::AttributedLabel* label = button->titleLabel();
    EXPECT_GT(label->lineCount(120), 2);
    EXPECT_EQ(label->width(), 120) << "wraps at the button's final width";
    // The fitted height can be fractional while a size hint is whole. Rounding up keeps the last
    // line from being cut.
    EXPECT_EQ(button->sizeHint().height(), static_cast<int>(std::ceil(label->fittedHeight(120))));
    EXPECT_GT(button->sizeHint().height(), 2 * oneLine);
    EXPECT_LE(button->sizeHint().width(), 120);
    // The title must not also be in the button's own slot, or it would be drawn a second time
    // beside the wrapped label.
    EXPECT_TRUE(button->titleFor(toolkit::Button::State::Normal).isEmpty())
        << "the label alone draws the title";
}

// The radius follows from the size given at creation: a height of 12 gives 6. An explicit radius
// in configureAppearance replaces it, and the same call sets the progress, track and text colours
// in that order.
TEST_F(SmallControls, AProgressBarIsRoundedByHalfItsHeightInRedOnDarkGrey) {
    shell::ProgressBar bar(QSize(200, 12));
    EXPECT_EQ(bar.barCornerRadius(), 6);
    EXPECT_EQ(bar.progressView()->progressColor(), toolkit::StandardColors::red.toQColor());
    EXPECT_EQ(bar.progressView()->trackColor(), toolkit::Palette::darkGrey().toQColor());
    EXPECT_EQ(bar.progressLabel()->textColor(), QColor(Qt::white));
    EXPECT_EQ(bar.view()->geometry(), QRect(0, 0, 200, 12));

    bar.configureAppearance(kBlue, Qt::white, Qt::black, 3);
    EXPECT_EQ(bar.barCornerRadius(), 3);
    EXPECT_EQ(bar.progressView()->progressColor(), kBlue);
    EXPECT_EQ(bar.progressView()->trackColor(), QColor(Qt::white));
    EXPECT_EQ(bar.progressLabel()->textColor(), QColor(Qt::black));
}

// The bar stands at (20, 20) in the host and covers x from 20 to 220 and y from 20 to 40. The blue
// content fills its left half, up to x = 120. The corner pixel must show the white host, (70, 30)
// the content, and (170, 30) the red progress, which reaches that far because the progress is set
// to 1.
TEST_F(SmallControls, AProgressBarClipsItsContentToItsRoundedShape) {
    auto* bar = shown(new shell::ProgressBar(QSize(200, 20)));
    // Square, opaque content of the owner's over the whole bar: only the bar's clip rounds it.
    auto* content = new toolkit::StyledView(bar->view());
    content->setBackgroundColor(kBlue);
    content->setGeometry(0, 0, 100, 20);
    content->show();
    bar->progressView()->setProgress(1);
    settle();
    const QImage image = picture(host.get());
    EXPECT_TRUE(colorNear(colorAt(image, {20.5, 20.5}), Qt::white, 10)) << "a rounded corner shows the host";
    EXPECT_TRUE(colorNear(colorAt(image, {70, 30}), kBlue, 10));
    EXPECT_TRUE(colorNear(colorAt(image, {170, 30}), kRed, 10));
}

TEST_F(SmallControls, ABackViewShowsEveryImageInItsImageViewAndKeepsItsOwnEmpty) {
    auto* back = shown(new shell::BackView(QSize(40, 40)));
    EXPECT_FALSE(back->backImageView()->image().isNull()) << "the back arrow at creation";
    EXPECT_EQ(back->tint(), QColor(Qt::black));
    // The first image is kept so that the next check can tell that the view's picture really
    // changed.
    const QImage arrow = back->backImageView()->image();

    // The image is set for the highlighted state while the button is not pressed, and it must
    // still show in the image view. The state does not hold it back.
    back->setImage(QStringLiteral("tool_comment_white"), toolkit::Button::State::Highlighted);
    EXPECT_NE(back->backImageView()->image(), arrow);
    EXPECT_EQ(back->shownImageSize(), QSizeF()) << "the button's own image slots stay empty";

    expectStandardShadow(back);
    EXPECT_EQ(back->view()->cornerRadius(toolkit::StyledView::TopLeft), shell::BackView::kContentRadius);
    // The content view lies over the button, so it has to let mouse events pass or it would
    // swallow the clicks.
    EXPECT_TRUE(back->view()->testAttribute(Qt::WA_TransparentForMouseEvents));
}

TEST_F(SmallControls, ABackViewDrawsItsArrowBlackAndTakesTheClick) {
    auto* back = shown(new shell::BackView(QSize(40, 40)));
    // A white ground makes the dark pixels counted below belong to the arrow.
    back->view()->setBackgroundColor(Qt::white);
    settle();
    const QImage image = picture(back);
    int dark = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            // The alpha test matters because a fully transparent pixel can read as black and would
            // be counted as part of the arrow.
            if (c.alpha() > 200 && c.lightness() < 40) ++dark;
            // Smoothed edges between black and white are greys with equal channels, so they pass;
            // a picture left in a blue tint would not.
            EXPECT_FALSE(c.blue() > c.red() + 60) << "no blue left at " << x << "," << y;
        }
    EXPECT_GT(dark, 20);

    QObject watcher;
    back->setDelegate(&watcher);
    int clicks = 0;
    QObject::connect(back, &QAbstractButton::clicked, back, [&] { ++clicks; });
    // (20, 20) is the middle of the 40 × 40 button, a point covered by the content view.
    toolkit::testing::tap(back, QPoint(20, 20));
    EXPECT_EQ(clicks, 1) << "the content view lets the click through";
}

TEST_F(SmallControls, ALoadingBannerIsAWhiteOnDarkGreyRoundedCard) {
    auto* banner = shown(new shell::LoadingBanner(QSize(260, 30)));
    banner->descriptionLabel()->setText(QStringLiteral("Loading…..."));
    banner->loading()->startAnimating();
    settle();

    expectStandardShadow(banner);
    EXPECT_EQ(banner->view()->geometry(), QRect(0, 0, 260, 30));
    EXPECT_EQ(banner->view()->cornerRadius(toolkit::StyledView::TopLeft),
              shell::LoadingBanner::kContentRadius);
    EXPECT_EQ(banner->view()->backgroundColor(), toolkit::StandardColors::darkGray.toQColor())
        << "the system's dark grey, not the palette's";
    EXPECT_NE(banner->view()->backgroundColor(), toolkit::Palette::darkGrey().toQColor());
    EXPECT_EQ(banner->loading()->color(), QColor(Qt::white));
    EXPECT_EQ(banner->descriptionLabel()->textColor(), QColor(Qt::white));
    // The centre is mapped into the host's coordinates because banner->geometry() is expressed in
    // them.
    EXPECT_TRUE(
        banner->geometry().contains(banner->mapTo(host.get(), banner->loading()->geometry().center())));

    const QImage image = picture(host.get());
    const int card = toolkit::StandardColors::darkGray.toQColor().lightness();
    // The shadow may darken the corner, so it is compared with the card's lightness and not with
    // pure white.
    EXPECT_GT(colorAt(image, {20.5, 20.5}).lightness(), card + 60) << "a rounded corner";
    // This point is 2 in from the left edge and 15 down the 30-high card, clear of the rounded
    // corners.
    EXPECT_TRUE(colorNear(colorAt(image, {22, 35}), toolkit::StandardColors::darkGray.toQColor(), 10));
}

// contains() compares whole lines, so the sample's name, its three profiles and the last word must
// match exactly and in this order.
TEST(ControlsSample, TheHarnessListsTheControlsGalleryAtEveryProfile) {
    const QStringList lines =
        toolkit::testing::harnessSampleLines(QString::fromUtf8(platform::BuildTree::file("velmora_screens")));
    EXPECT_TRUE(lines.contains(QStringLiteral("Controls phone,tablet,desktop plain")))
        << lines.join('\n').toStdString();
}

} // namespace
