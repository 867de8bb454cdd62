/*
 * Checks how a window's overlay host manages its layers, using a fixture that opens a 375 × 667
 * window around one screen. Widgets are shown in named slots, and the tests follow which ones a
 * slot still holds as time passes, how slots stack, and where a mask lets paint and clicks
 * through. The tests move time themselves with advance(), whose amounts are in the same seconds as
 * the removal delays.
 */
#include <gtest/gtest.h>

#include <QPainter>

#include "GUI/Toolkit/Button.h"
#include "GUI/Toolkit/OverlayHost.h"
#include "GUI/Toolkit/Testing/UiTestApp.h"
#include "GUI/Toolkit/Window.h"
#include "Screens.h"

using toolkit::OverlayHost;
using toolkit::Window;
using toolkit::testing::colorAt;
using toolkit::testing::colorNear;
using toolkit::testing::picture;
using toolkit::testing::tap;
using toolkit_test::Screen;

namespace {

class OverlayHostInWindow : public toolkit::testing::UiTestApp {
protected:
    void SetUp() override {
        UiTestApp::SetUp();
        root = new Screen(QStringLiteral("Root"), Qt::white);
        host = &window(QSize(375, 667), root);
    }

    Screen* root = nullptr;
    Window* host = nullptr;
};

// A translucent black layer over the whole window.
class Dim : public QWidget {
protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), QColor(0, 0, 0, 153)); }
};

const QString kBanner = QString::fromLatin1(OverlayHost::kBanner);
const QString kMask = QString::fromLatin1(OverlayHost::kMask);

} // namespace

TEST_F(OverlayHostInWindow, ANewBannerReplacesTheOldOneAndItsTimer) {
    OverlayHost& overlays = host->overlays();
    // A QPointer turns null when its widget is deleted, which lets the test see whether a removed
    // banner was destroyed as well.
    QPointer<QWidget> first = new QWidget();
    overlays.show(kBanner, first);
    overlays.removeAfter(first, 20);
    advance(1);
    overlays.remove(first);
    advance(4);
    // Shown at 5 s with a delay of 20, the second banner is due at 25 s. The first one's timer
    // would have fired at 20 s.
    QPointer<QWidget> second = new QWidget();
    overlays.show(kBanner, second);
    overlays.removeAfter(second, 20);
    advance(15); // 20 s after the first banner: its timer is gone with it
    EXPECT_EQ(overlays.overlays(kBanner), QList<QWidget*>{second.data()});
    EXPECT_TRUE(second->isVisible());
    advance(5);
    EXPECT_TRUE(overlays.overlays(kBanner).isEmpty());
    settle();
    EXPECT_TRUE(second.isNull());

    // Shown over one another without a removal in between, the slot still holds one.
    auto* third = new QWidget();
    auto* fourth = new QWidget();
    overlays.show(kBanner, third);
    overlays.removeAfter(third, 20);
    overlays.show(kBanner, fourth);
    // This is when the third banner's timer falls due; it must not empty the slot now held by the
    // fourth.
    advance(20);
    EXPECT_EQ(overlays.overlays(kBanner), QList<QWidget*>{fourth});
}

TEST_F(OverlayHostInWindow, MasksStackUntilTheFirstRemovesItself) {
    OverlayHost& overlays = host->overlays();
    auto* first = new QWidget();
    auto* second = new QWidget();
    overlays.show(kMask, first);
    // The first fades out and then removes itself, while the next is already up.
    overlays.removeAfter(first, 0.25);
    overlays.show(kMask, second);
    EXPECT_EQ(overlays.overlays(kMask), (QList<QWidget*>{first, second}));
    advance(0.25);
    EXPECT_EQ(overlays.overlays(kMask), QList<QWidget*>{second});

    // Slots stack by level whatever the order they were shown in.
    auto* banner = new QWidget();
    auto* dim = new QWidget();
    overlays.show(kBanner, banner);
    overlays.show(QString::fromLatin1(OverlayHost::kDim), dim);
    EXPECT_EQ(overlays.stackingOrder(), (QList<QWidget*>{dim, second, banner}));
    // Qt paints later siblings over earlier ones, so the child order must agree with the reported
    // stacking order.
    const QObjectList children = host->children();
    EXPECT_LT(children.indexOf(dim), children.indexOf(second));
    EXPECT_LT(children.indexOf(second), children.indexOf(banner));
    EXPECT_FALSE(overlays.show(QStringLiteral("nowhere"), new QWidget()));
}

TEST_F(OverlayHostInWindow, AHoleShowsAndPassesClicksToTheScreenBelow) {
    auto* inside = new toolkit::Button(QStringLiteral("Inside"), root);
    inside->setBackgroundColor(QColor(52, 199, 89));
    inside->setGeometry(40, 200, 120, 44);
    auto* outside = new toolkit::Button(QStringLiteral("Outside"), root);
    outside->setBackgroundColor(QColor(52, 199, 89));
    outside->setGeometry(200, 200, 120, 44);
    inside->show();
    outside->show();
    int insideClicks = 0;
    int outsideClicks = 0;
    QObject::connect(inside, &QAbstractButton::clicked, [&] { ++insideClicks; });
    QObject::connect(outside, &QAbstractButton::clicked, [&] { ++outsideClicks; });

    // Taken before the mask is shown, as the reference for the tolerance of 0 inside the hole.
    const QColor below = colorAt(picture(host), QPointF(50, 205));
    auto* mask = new Dim();
    host->overlays().show(kMask, mask);
    host->overlays().setPassThrough(mask, QRegion(inside->geometry()));
    const QImage image = picture(host);
    EXPECT_TRUE(colorNear(colorAt(image, QPointF(50, 205)), below, 0));
    // Black at alpha 153 of 255 leaves 40 % of the colour: the button's green of 199 drops to
    // about 80, far beyond the tolerance of 40.
    EXPECT_FALSE(colorNear(colorAt(image, QPointF(210, 205)), below, 40));

    tap(inside);
    tap(outside);
    EXPECT_EQ(insideClicks, 1);
    EXPECT_EQ(outsideClicks, 0);

    // The holes follow the window's size.
    host->resize(500, 700);
    settle();
    EXPECT_EQ(mask->size(), QSize(500, 700));
    // The button has not moved, so the hole must still lie over it after the mask has grown.
    tap(inside);
    EXPECT_EQ(insideClicks, 2);
}
