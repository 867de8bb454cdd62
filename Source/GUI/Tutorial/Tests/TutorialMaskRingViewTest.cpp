// The pulsing ring in a window that composes GL views (the editor's): drawn in a GL view of
// its own over the ring's box, so that the pulse's frames repaint nothing of the window's
// backing store; still in the window's pictures; gone before the mask fades or rests, so
// the mask paints the ring itself again. Needs GL: runs under a virtual X server.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QPaintEvent>
#include <QWidget>
#include <cmath>
#include <vector>

#include "GUI/Toolkit/Animator.h"
#include "GUI/Toolkit/RenderView.h"
#include "GUI/Toolkit/Testing/GlRequirement.h"
#include "GUI/Toolkit/ViewStyle.h"
#include "GUI/Tutorial/Tests/TutorialMaskTestSupport.h"

using toolkit::testing::colorAt;
using toolkit::testing::colorNear;
using toolkit::testing::picture;
using tutorial::TutorialMask;

namespace {

class TutorialMaskRingView : public tutorial::testing::MaskTest {
protected:
    void SetUp() override {
        MaskTest::SetUp();
        TOOLKIT_REQUIRE_GL();
    }

    // The scene with, when `withGlView`, a render view away from the target, as the
    // editor's window holds one; the mask shown on the clocked animator, its fade-in over
    // and the window's frames come.
    TutorialMask& pulsingMask(bool withGlView = true) {
        environment().animator().setMode(toolkit::Animator::Mode::Clocked, &environment().scheduler());
        makeScene(QSize(1024, 768));
        if (withGlView) {
            auto* view = new toolkit::RenderView(window_->rootViewController());
            view->setGeometry(500, 400, 300, 200);
            view->show();
        }
        toolkit::testing::processFor(200);
        TutorialMask& mask = showMask();
        advance(TutorialMask::kFadeInDuration);
        EXPECT_TRUE(mask.isPulsing());
        toolkit::testing::processFor(100);
        return mask;
    }

    // Moves the clock by `seconds` in ticks of a 60 Hz display, each given the time for the
    // window to put its frame on screen (its redraws wait for the display's next one).
    void tick(double seconds) {
        const int ticks = static_cast<int>(std::lround(seconds * 60));
        for (int i = 0; i < ticks; ++i) {
            advance(1.0 / 60);
            toolkit::testing::processFor(20);
        }
    }

    void setApplicationState(Qt::ApplicationState state) {
        emit qGuiApp->applicationStateChanged(state);
        settle();
    }
};

TEST_F(TutorialMaskRingView, ThePulseDrawsInAViewOverTheRingsBoxAndRepaintsNothingOfTheMask) {
    TutorialMask& mask = pulsingMask();
    QWidget* ring = mask.pulseRingView();
    ASSERT_NE(ring, nullptr);
    EXPECT_EQ(ring->geometry(), mask.pulseRect());
    EXPECT_TRUE(ring->isVisible());
    EXPECT_TRUE(ring->testAttribute(Qt::WA_TransparentForMouseEvents));
    // The hole's pieces are cut by the hole; the ring's view is not one of them.
    EXPECT_TRUE(ring->mask().isEmpty());

    tutorial::testing::EventTally maskPaints(QEvent::Paint);
    tutorial::testing::EventTally ringPaints(QEvent::Paint);
    mask.installEventFilter(&maskPaints);
    ring->installEventFilter(&ringPaints);
    tick(0.5);
    mask.removeEventFilter(&maskPaints);
    ring->removeEventFilter(&ringPaints);
    EXPECT_EQ(maskPaints.count, 0);
    EXPECT_GE(ringPaints.count, 10);
}

// At the pulse's peak the holder's white ring stands 4.5 points round the hole and the
// ripple's half-white as far; beyond them the dim. The window's picture reads the ring's
// view as the screen composes it.
TEST_F(TutorialMaskRingView, TheRingShowsInTheWindowsPicture) {
    TutorialMask& mask = pulsingMask();
    ASSERT_NE(mask.pulseRingView(), nullptr);
    tick(0.5);
    EXPECT_NEAR(mask.holderScale(), TutorialMask::kPulseGrowth, 0.03);
    ASSERT_TRUE(mask.holeCircle());
    const QPointF centre = mask.holeCircle()->center();
    const double radius = mask.holeCircle()->width() / 2;
    const QImage image = picture(window_);
    // Right of the hole (the target's button lies across it) and below it.
    for (const QPointF direction : {QPointF(1, 0), QPointF(0, 1)}) {
        SCOPED_TRACE(direction.x());
        EXPECT_TRUE(colorNear(colorAt(image, centre + direction * (radius + 2)), Qt::white, 24));
        EXPECT_TRUE(colorNear(colorAt(image, centre + direction * (radius + 30)),
                              tutorial::testing::dimmed(tutorial::testing::kScreenColor), 4));
    }
}

TEST_F(TutorialMaskRingView, TheViewGoesBeforeTheMaskFadesOut) {
    TutorialMask& mask = pulsingMask();
    ASSERT_NE(mask.pulseRingView(), nullptr);
    mask.completeTutorialStepWithAnimated(true, false);
    EXPECT_EQ(mask.pulseRingView(), nullptr);
    EXPECT_FALSE(toolkit::holdsGlView(&mask));
    advance(TutorialMask::kDismissDuration * (TutorialMask::kDismissFirstShare + 1) / 2);
    // A GL view inside would have kept the mask from taking its alpha.
    EXPECT_LT(toolkit::alphaOf(&mask), 0.9);
    EXPECT_GT(toolkit::alphaOf(&mask), 0.1);
}

TEST_F(TutorialMaskRingView, WhileThePulseRestsTheMaskPaintsTheRingItself) {
    TutorialMask& mask = pulsingMask();
    ASSERT_NE(mask.pulseRingView(), nullptr);
    setApplicationState(Qt::ApplicationInactive);
    EXPECT_FALSE(mask.isPulsing());
    EXPECT_EQ(mask.pulseRingView(), nullptr);
    setApplicationState(Qt::ApplicationActive);
    ASSERT_NE(mask.pulseRingView(), nullptr);
    EXPECT_EQ(mask.pulseRingView()->geometry(), mask.pulseRect());
}

// A window without a GL view composes no textures: a view of the ring's would make it.
TEST_F(TutorialMaskRingView, AWindowWithoutAGlViewKeepsTheRingInTheMask) {
    TutorialMask& mask = pulsingMask(false);
    EXPECT_EQ(mask.pulseRingView(), nullptr);
    EXPECT_FALSE(toolkit::holdsGlView(window_));
}

} // namespace
