/*
 * Presses a round shutter button through the window system and checks its scale, its clicks and
 * its painted pixels, along with the pixels of the ring around it. The fixture places both widgets
 * in a window before each test and settles, since the presses need the native window. The ring is
 * created first, so the shutter, a later sibling, lies above it and gets the press. Animations end
 * at once unless a test switches the animator to the clock.
 */
#include "GUI/EditorPanels/TakeButton.h"

#include <gtest/gtest.h>

#include <QTest>
#include <QWindow>

#include "GUI/EditorPanels/ContainerTakeButton.h"
#include "GUI/Toolkit/Animator.h"
#include "GUI/Toolkit/Palette.h"
#include "GUI/Toolkit/Testing/UiTestApp.h"
#include "GUI/Toolkit/ViewController.h"
#include "GUI/Toolkit/Window.h"

namespace editorpanels {
namespace {

using toolkit::testing::colorAt;
using toolkit::testing::colorNear;
using toolkit::testing::picture;

// The shutter inside its ring, as the photo view lays them out.
class TakeButtonTest : public toolkit::testing::UiTestApp {
protected:
    void SetUp() override {
        UiTestApp::SetUp();
        auto* root = new toolkit::ViewController();
        window(QSize(300, 200), root);
        ring = new ContainerTakeButton(root->view());
        // The ring's middle is (135, 85) and the shutter's (134.5, 84.5). With a band 6 points
        // wide, the gap is 1 point on the left and 2 on the right.
        ring->setGeometry(100, 50, 70, 70);
        take = new TakeButton(root->view());
        take->setGeometry(107, 57, 55, 55);
        ring->show();
        take->show();
        settle();
    }

    // The finger goes down (or up) on the shutter, through the window system.
    void press(Qt::MouseButton button = Qt::LeftButton) {
        QTest::mousePress(take->window()->windowHandle(), button, Qt::NoModifier, centre());
    }
    void release() {
        QTest::mouseRelease(take->window()->windowHandle(), Qt::LeftButton, Qt::NoModifier, centre());
    }
    // Mouse events sent to a window handle take window coordinates, hence the mapping from the
    // button's own.
    QPoint centre() const { return take->mapTo(take->window(), take->rect().center()); }

    ContainerTakeButton* ring = nullptr;
    TakeButton* take = nullptr;
};

TEST_F(TakeButtonTest, APressShrinksTheShutterAndTheReleaseRestoresIt) {
    int clicks = 0;
    QObject::connect(take, &QAbstractButton::clicked, take, [&clicks] { ++clicks; });
    press();
    EXPECT_DOUBLE_EQ(take->scale(), TakeButton::kPressedScale);
    release();
    EXPECT_DOUBLE_EQ(take->scale(), 1.0);
    EXPECT_EQ(clicks, 1);
}

TEST_F(TakeButtonTest, ThePressIsASpringUnderWay) {
    // The mode must change before the press; on the test's scheduler the spring moves only as
    // advance() passes time.
    environment().animator().setMode(toolkit::Animator::Mode::Clocked, &environment().scheduler());
    press();
    advance(TakeButton::kDuration / 2);
    EXPECT_LT(take->scale(), 1.0);
    EXPECT_GT(take->scale(), TakeButton::kPressedScale);
    // One and a half durations have now passed, so the spring has come to rest.
    advance(TakeButton::kDuration);
    EXPECT_NEAR(take->scale(), TakeButton::kPressedScale, 1e-9);
}

TEST_F(TakeButtonTest, TheShutterIsADarkBlueDisc) {
    const QColor darkBlue = toolkit::Palette::darkBlue().toQColor();
    const QImage shot = picture(take, 2.0);
    EXPECT_TRUE(colorNear(colorAt(shot, QPointF(27.5, 27.5)), darkBlue));
    EXPECT_TRUE(colorNear(colorAt(shot, QPointF(27.5, 2)), darkBlue));
    // The corners lie outside the disc.
    EXPECT_EQ(colorAt(shot, QPointF(2, 2)).alpha(), 0);
}

TEST_F(TakeButtonTest, TheRingIsSixPointsWideAndClearInside) {
    const QColor darkBlue = toolkit::Palette::darkBlue().toQColor();
    const QImage shot = picture(ring, 2.0);
    // At two pixels a point, the samples 5.25 and 6.75 sit on pixel centres on either side of the
    // band's inner edge at 6, clear of its smoothing.
    for (double x : {0.75, 3.0, 5.25}) EXPECT_TRUE(colorNear(colorAt(shot, QPointF(x, 35)), darkBlue)) << x;
    for (double x : {6.75, 20.0, 35.0}) EXPECT_EQ(colorAt(shot, QPointF(x, 35)).alpha(), 0) << x;
    EXPECT_TRUE(colorNear(colorAt(shot, QPointF(69.25, 35)), darkBlue));
}

} // namespace
} // namespace editorpanels
