// The image view: its frames timed by the scheduler's clock, the runs it plays and the
// picture it rests on afterwards, and how it places an image; the tracking authorization
// that Linux answers at once.
#include <gtest/gtest.h>

#include <QImage>
#include <vector>

#include "GUI/Toolkit/ImageView.h"
#include "GUI/Toolkit/Testing/UiTestApp.h"
#include "GUI/Toolkit/TrackingAuthorization.h"
#include "GUI/Toolkit/Window.h"

namespace {

using toolkit::ImageView;

QImage filled(const QColor& color, QSize size = QSize(10, 10)) {
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(color);
    return image;
}

// The red value is the frame's index, so no two frames of a list are equal.
QList<QImage> frames(int count) {
    QList<QImage> list;
    for (int i = 0; i < count; ++i) list.push_back(filled(QColor(i, 0, 0)));
    return list;
}

class ImageViewTest : public toolkit::testing::UiTestApp {};

// Two seconds over four frames gives 0.5 s a frame. The run ends after one pass, and the view then
// shows the image set before it.
TEST_F(ImageViewTest, PlaysEachFrameAtItsShareOfTheDurationThenRestsOnItsImage) {
    ImageView view;
    const QImage rest = filled(Qt::blue);
    view.setImage(rest);
    view.setAnimationImages(frames(4));
    view.setAnimationDuration(2.0);
    view.setAnimationRepeatCount(1);
    int finished = 0;
    QObject::connect(&view, &ImageView::animationFinished, &view, [&] { ++finished; });

    view.startAnimating();
    ASSERT_TRUE(view.isAnimating());
    struct Step {
        double advance;
        int frame; // -1: the run is over
    };
    // The advances add up to 0, 0.49, 0.5, 1.0, 1.5, 1.99 and 2.0 s. A frame therefore changes
    // exactly on its boundary, and the last one keeps its full half second before the run ends.
    const Step steps[] = {{0.0, 0}, {0.49, 0}, {0.01, 1}, {0.5, 2}, {0.5, 3}, {0.49, 3}, {0.01, -1}};
    for (const Step& step : steps) {
        advance(step.advance);
        EXPECT_EQ(view.currentFrame(), step.frame);
    }
    EXPECT_FALSE(view.isAnimating());
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(view.displayedImage(), rest);
    // Time passing after the end must not start another run or send the signal again.
    advance(5.0);
    EXPECT_EQ(finished, 1);
}

TEST_F(ImageViewTest, RepeatsTheGivenNumberOfRunsOrUntilStopped) {
    ImageView view;
    view.setAnimationImages(frames(3));
    view.setAnimationDuration(0.3);
    view.setAnimationRepeatCount(2);
    view.startAnimating();
    // A run of three frames lasts 0.3 s, so 0.35 s is 0.05 s into the second run and frame 0 is
    // back. Another 0.3 s makes 0.65 s, past the 0.6 s that two runs take.
    advance(0.35);
    EXPECT_EQ(view.currentFrame(), 0); // the second run began
    advance(0.3);
    EXPECT_FALSE(view.isAnimating());
    // No resting image was set, so nothing is left to show.
    EXPECT_TRUE(view.displayedImage().isNull());

    // A count of zero sets no limit: after 30.05 s, a hundred runs of 0.3 s are over and the view
    // still plays until stopAnimating().
    view.setAnimationRepeatCount(0);
    view.startAnimating();
    advance(30.05);
    EXPECT_TRUE(view.isAnimating());
    view.stopAnimating();
    EXPECT_EQ(view.currentFrame(), -1);
}

TEST_F(ImageViewTest, WithoutADurationAFrameLastsAThirtiethOfASecond) {
    ImageView view;
    view.setAnimationImages(frames(30));
    view.startAnimating();
    // 0.501 s x 30 is 15.03, so frame 15 shows. The extra millisecond keeps the check off the
    // exact boundary, where rounding could decide it.
    advance(0.5 + 0.001);
    EXPECT_EQ(view.currentFrame(), 15);
}

TEST_F(ImageViewTest, NewFramesStopARunAndNoFramesPlayNothing) {
    ImageView view;
    // Starting with no frames is allowed and leaves the view idle.
    view.startAnimating();
    EXPECT_FALSE(view.isAnimating());
    view.setAnimationImages(frames(2));
    view.startAnimating();
    // Replacing the frames ends the run, and the new ones wait for another startAnimating().
    view.setAnimationImages(frames(5));
    EXPECT_FALSE(view.isAnimating());
}

TEST_F(ImageViewTest, AspectFitCentresTheImageAndScaleToFillCoversTheView) {
    ImageView* view = new ImageView;
    toolkit::Window& w = window(QSize(200, 100));
    view->setParent(&w);
    view->setGeometry(0, 0, 200, 100);
    view->show();
    QImage square = filled(Qt::red, QSize(40, 40));
    // 40 pixels at ratio 2 count as 20 points. The largest square that fits a 200 x 100 view is
    // 100 x 100, centred from x = 50 to 150, so the points at x = 20 and x = 160 must show the
    // white background.
    square.setDevicePixelRatio(2.0); // 20 points
    view->setImage(square);
    view->setContentMode(ImageView::ContentMode::AspectFit);
    QImage shot = toolkit::testing::picture(view, 1.0, Qt::white);
    EXPECT_TRUE(toolkit::testing::colorNear(toolkit::testing::colorAt(shot, QPointF(100, 50)), Qt::red));
    EXPECT_TRUE(toolkit::testing::colorNear(toolkit::testing::colorAt(shot, QPointF(20, 50)), Qt::white));
    EXPECT_TRUE(toolkit::testing::colorNear(toolkit::testing::colorAt(shot, QPointF(160, 50)), Qt::white));
    view->setContentMode(ImageView::ContentMode::ScaleToFill);
    shot = toolkit::testing::picture(view, 1.0, Qt::white);
    // This corner lies outside the fitted square and turns red once the image is stretched over
    // the whole view.
    EXPECT_TRUE(toolkit::testing::colorNear(toolkit::testing::colorAt(shot, QPointF(5, 5)), Qt::red));
    // The hint is the image's size in points, 40 / 2, whatever the view's own size or content
    // mode.
    EXPECT_EQ(view->sizeHint(), QSize(20, 20));
}

TEST(TrackingAuthorization, AnswersRestrictedAtOnceWithAnAllZeroIdentifier) {
    toolkit::TrackingAuthorization tracking;
    std::vector<int> answers;
    // The handler must have run by the time the call returns, and once: the list is compared on
    // the next line without the clock or the event loop moving.
    tracking.requestAuthorization([&](int status) { answers.push_back(status); });
    EXPECT_EQ(answers, std::vector<int>{toolkit::TrackingAuthorization::kRestricted});
    EXPECT_EQ(tracking.advertisingIdentifier(), "00000000-0000-0000-0000-000000000000");
}

} // namespace
