// The mask's fade-in and pulse on the scheduler's clock: the keyframes' values, a pulse
// that keeps going, rests while the application is inactive or the window hidden, and
// repaints only the ripple's box.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QPaintEvent>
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
    PaintRecorder recorder;
    mask.installEventFilter(&recorder);
    for (int frame = 0; frame < 20; ++frame) advance(1.0 / 30);
    ASSERT_FALSE(recorder.rects.empty());
    const QRect box = mask.pulseRect();
    EXPECT_LT(box.width(), 160);
    for (const QRect& rect : recorder.rects) EXPECT_TRUE(box.contains(rect)) << rect.x() << "," << rect.y();
}

} // namespace
