// The mask's fade-in and pulse on the scheduler's clock: the keyframes' values, a pulse
// that keeps going, rests while the application is inactive or the window hidden,
// repaints only the ripple's box, and rides on the window's redraws while something else
// in it draws frames.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QPaintEvent>
#include <QWidget>
#include <vector>

#include "GUI/Toolkit/Animator.h"
#include "GUI/Tutorial/Tests/TutorialMaskTestSupport.h"

using tutorial::TutorialMask;

namespace {

class TutorialMaskPulseTest : public tutorial::testing::MaskTest {
protected:
    // A mask shown on the clocked animator, its fade-in just over: the pulse starts now.
    TutorialMask& pulsingMask() {
        environment().animator().setMode(toolkit::Animator::Mode::Clocked, &environment().scheduler());
        makeScene(QSize(1024, 768));
        TutorialMask& mask = showMask();
        EXPECT_FALSE(mask.isPulsing());
        advance(TutorialMask::kFadeInDuration);
        EXPECT_DOUBLE_EQ(mask.alpha(), 1.0);
        EXPECT_TRUE(mask.isPulsing());
        return mask;
    }

    void setApplicationState(Qt::ApplicationState state) {
        emit qGuiApp->applicationStateChanged(state);
        settle();
    }
};

// Records the rectangles a widget is asked to repaint.
class PaintRecorder : public QObject {
public:
    std::vector<QRect> rects;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) rects.push_back(static_cast<QPaintEvent*>(event)->rect());
        return false;
    }
};

TEST_F(TutorialMaskPulseTest, ThePulseGoesThroughItsTwoKeyframesAndRepeats) {
    TutorialMask& mask = pulsingMask();
    struct Sample {
        double at;
        double rippleAlpha, rippleScale, holderScale;
    };
    // Times from the start of the pulse; each second repeats the first.
    const Sample samples[] = {
        {0.25, 0.25, 1.05, 1.05},
        {0.75, 0.25, 1.35, 1.05},
        {10.25, 0.25, 1.05, 1.05},
    };
    double now = 0;
    for (const Sample& s : samples) {
        SCOPED_TRACE(s.at);
        advance(s.at - now);
        now = s.at;
        EXPECT_NEAR(mask.rippleAlpha(), s.rippleAlpha, 0.01);
        EXPECT_NEAR(mask.rippleScale(), s.rippleScale, 0.01);
        EXPECT_NEAR(mask.holderScale(), s.holderScale, 0.01);
    }
    EXPECT_TRUE(mask.isPulsing());
}

TEST_F(TutorialMaskPulseTest, ThePulseRestsWhileTheApplicationIsInactiveAndResumesAfter) {
    TutorialMask& mask = pulsingMask();
    advance(0.25);
    setApplicationState(Qt::ApplicationInactive);
    EXPECT_FALSE(mask.isPulsing());
    EXPECT_FALSE(environment().animator().isAnimating(&mask));
    advance(0.3);
    EXPECT_DOUBLE_EQ(mask.rippleAlpha(), 0);
    EXPECT_DOUBLE_EQ(mask.holderScale(), 1);

    setApplicationState(Qt::ApplicationActive);
    EXPECT_TRUE(mask.isPulsing());
    advance(0.25);
    EXPECT_NEAR(mask.rippleAlpha(), 0.25, 0.01);
}

TEST_F(TutorialMaskPulseTest, ThePulseRestsWhileTheWindowIsHidden) {
    TutorialMask& mask = pulsingMask();
    window_->hide();
    settle();
    EXPECT_FALSE(mask.isPulsing());
    window_->show();
    settle();
    EXPECT_TRUE(mask.isPulsing());
}

TEST_F(TutorialMaskPulseTest, EachFrameRepaintsOnlyTheRipplesBox) {
    TutorialMask& mask = pulsingMask();
    // Without GL the mask paints the ring itself.
    ASSERT_EQ(mask.pulseRingView(), nullptr);
    PaintRecorder recorder;
    mask.installEventFilter(&recorder);
    for (int frame = 0; frame < 20; ++frame) advance(1.0 / 30);
    ASSERT_FALSE(recorder.rects.empty());
    const QRect box = mask.pulseRect();
    EXPECT_LT(box.width(), 160);
    for (const QRect& rect : recorder.rects) EXPECT_TRUE(box.contains(rect)) << rect.x() << "," << rect.y();
}

TEST_F(TutorialMaskPulseTest, WhileAnotherViewDrawsFramesThePulseRidesOnThemAndAfterItRepaintsAlone) {
    TutorialMask& mask = pulsingMask();
    // A view under the mask drawing its frames every 32 ms, out of step with the pulse's
    // 16-ms ticks, as the editor's render view does while its camera moves.
    auto* view = new QWidget(window_->rootViewController());
    view->setGeometry(400, 300, 200, 150);
    view->show();
    settle();
    int viewFrames = 0;
    bool viewDrawing = true;
    environment().scheduler().every(view, 0.032, [&] {
        if (!viewDrawing) return;
        view->update();
        ++viewFrames;
    });
    tutorial::testing::EventTally windowRedraws(QEvent::UpdateRequest);
    window_->installEventFilter(&windowRedraws);
    PaintRecorder maskPaints;
    mask.installEventFilter(&maskPaints);

    for (int step = 0; step < 125; ++step) advance(0.008);
    ASSERT_GT(viewFrames, 25);
    // The pulse costs the window no redraw of its own (the first may come before the view's
    // first frame was seen)...
    EXPECT_LE(windowRedraws.count, viewFrames + 1);
    // ...and its box is painted with each of the view's frames.
    EXPECT_GE(static_cast<int>(maskPaints.rects.size()), viewFrames - 1);
    const QRect box = mask.pulseRect();
    for (const QRect& rect : maskPaints.rects) EXPECT_TRUE(rect.contains(box)) << rect.x() << "," << rect.y();

    // The view stops: after a moment the pulse repaints on its own, once a tick.
    viewDrawing = false;
    advance(TutorialMask::kPulseRideWindow);
    windowRedraws.count = 0;
    maskPaints.rects.clear();
    for (int step = 0; step < 30; ++step) advance(0.016);
    EXPECT_GE(windowRedraws.count, 28);
    EXPECT_EQ(static_cast<int>(maskPaints.rects.size()), windowRedraws.count);
    EXPECT_FALSE(mask.isPulseRepaintPending());
    window_->removeEventFilter(&windowRedraws);
    // Its timer, which counts into this test's locals, goes with it.
    delete view;
}

} // namespace
