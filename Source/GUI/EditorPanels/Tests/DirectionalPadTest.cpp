// The directional pad: the directions it reports while a finger (or the mouse) moves over
// it, its press and release, the thumb kept inside the ring, and its constant alpha.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <QTouchEvent>
#include <cmath>

#include "GUI/EditorPanels/DirectionalPad.h"
#include "GUI/EditorPanels/Tests/Testing/RecordingBridge.h"
#include "GUI/Toolkit/ViewStyle.h"

namespace editorpanels {
namespace {

using Lines = std::vector<std::string>;
using toolkit::testing::colorAt;
using toolkit::testing::picture;

constexpr int kPadSide = 100;
const QPointF kCentre(kPadSide / 2.0, kPadSide / 2.0);

double distance(QPointF a, QPointF b) {
    return std::hypot(a.x() - b.x(), a.y() - b.y());
}

class DirectionalPadTest : public testing::RecordingBridge {
protected:
    void SetUp() override {
        RecordingBridge::SetUp();
        pad = new DirectionalPad(host());
        pad->setGeometry(50, 50, kPadSide, kPadSide);
        pad->setDelegate(&padDelegate);
        pad->show();
        settle();
    }

    // A mouse event at `at` (pad points, fractions kept), as the window hands it over.
    void mouse(QEvent::Type type, QPointF at) {
        const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent event(type, at, pad->mapTo(pad->window(), at), pad->mapToGlobal(at), Qt::LeftButton, held,
                          Qt::NoModifier);
        QApplication::sendEvent(pad, &event);
    }
    void press(QPointF at) { mouse(QEvent::MouseButtonPress, at); }
    void move(QPointF at) { mouse(QEvent::MouseMove, at); }
    void release(QPointF at) { mouse(QEvent::MouseButtonRelease, at); }

    // The thumb's middle, in pad points.
    QPointF thumbCentre() const { return QRectF(pad->joystickThumb()->geometry()).center(); }

    DirectionalPad* pad = nullptr;
};

TEST_F(DirectionalPadTest, TheDeadZoneEndsAtAQuarterOfTheHalfSizeItsLimitIncluded) {
    const struct {
        QPointF offset; // from the centre, y down as on screen
        const char* direction;
    } cases[] = {
        {{12.5, 0}, "0 0"},   {{12.6, 0}, "1 0"},     {{-12.5, 0}, "0 0"}, {{-12.6, 0}, "-1 0"},
        {{0, -12.6}, "0 1"},  {{0, -40}, "0 1"},      {{0, 12.6}, "0 -1"}, {{30, -30}, "1 1"},
        {{-30, 30}, "-1 -1"}, {{12.5, -12.5}, "0 0"}, {{0, 0}, "0 0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.direction);
        press(kCentre);
        move(kCentre + c.offset);
        release(kCentre + c.offset);
        EXPECT_EQ(calls(), (Lines{"pad directionalPadPressed",
                                  std::string("pad directionalPadMovedToPoint ") + c.direction,
                                  "pad directionalPadReleased"}));
    }
}

TEST_F(DirectionalPadTest, APressAndReleaseWithoutMovementSendsNoDirection) {
    toolkit::testing::tap(pad);
    EXPECT_EQ(calls(), (Lines{"pad directionalPadPressed", "pad directionalPadReleased"}));
    EXPECT_LE(distance(thumbCentre(), kCentre), 0.75); // an odd thumb in whole points
}

TEST_F(DirectionalPadTest, ARealDragReportsEveryMoveThroughTheWindow) {
    toolkit::testing::drag(pad, QPoint(50, 50), QPoint(50, 10), 2);
    EXPECT_EQ(calls(), (Lines{"pad directionalPadPressed", "pad directionalPadMovedToPoint 0 1",
                              "pad directionalPadMovedToPoint 0 1", "pad directionalPadReleased"}));
    EXPECT_DOUBLE_EQ(toolkit::alphaOf(pad), DirectionalPad::kAlwaysActiveAlpha);
}

TEST_F(DirectionalPadTest, FingersCountByTheirFirstPoint) {
    // Moves of 8, 16, 24, 32 and 40 points right: the first inside the dead zone.
    toolkit::testing::touchDrag(pad, {QPoint(50, 50)}, QPoint(40, 0), 5);
    EXPECT_EQ(calls(), (Lines{"pad directionalPadPressed", "pad directionalPadMovedToPoint 0 0",
                              "pad directionalPadMovedToPoint 1 0", "pad directionalPadMovedToPoint 1 0",
                              "pad directionalPadMovedToPoint 1 0", "pad directionalPadMovedToPoint 1 0",
                              "pad directionalPadReleased"}));
    EXPECT_LE(distance(thumbCentre(), kCentre), 0.75); // an odd thumb in whole points
}

TEST_F(DirectionalPadTest, TheThumbStaysInsideThePadWhereverTheFingerGoes) {
    // The thumb's disc at the pad's alpha.
    const QColor thumbDisc(0x55, 0x55, 0x55, qRound(255 * DirectionalPad::kAlwaysActiveAlpha));
    const QRectF padArea(0, 0, kPadSide, kPadSide);
    press(kCentre);
    for (QPointF far : {QPointF(400, 50), QPointF(-300, 50), QPointF(50, -300), QPointF(400, 400)}) {
        SCOPED_TRACE(far.x() * 1000 + far.y());
        move(far);
        EXPECT_TRUE(padArea.contains(QRectF(pad->joystickThumb()->geometry())));
        // The thumb at the edge of its travel, pointing towards the finger.
        const QPointF towards = far - kCentre;
        const QPointF expected = kCentre + towards / std::hypot(towards.x(), towards.y()) * pad->radius();
        EXPECT_LE(distance(thumbCentre(), expected), 1.0);
        // Drawn with the window, as the pad's alpha is painted by its parent.
        const QImage shown = picture(host());
        EXPECT_TRUE(toolkit::testing::colorNear(colorAt(shown, pad->pos() + thumbCentre()), thumbDisc, 8));
        EXPECT_DOUBLE_EQ(toolkit::alphaOf(pad), DirectionalPad::kAlwaysActiveAlpha);
    }
    release(QPointF(400, 400));
    EXPECT_LE(distance(thumbCentre(), kCentre), 0.75); // an odd thumb in whole points
    EXPECT_DOUBLE_EQ(toolkit::alphaOf(pad), DirectionalPad::kAlwaysActiveAlpha);
}

TEST_F(DirectionalPadTest, ALostTouchIsARelease) {
    const struct {
        const char* how;
        void (*lose)(DirectionalPad*);
    } cases[] = {
        {"touch cancelled",
         [](DirectionalPad* lost) {
             QTouchEvent cancel(QEvent::TouchCancel, toolkit::testing::touchDevice());
             QApplication::sendEvent(lost, &cancel);
         }},
        {"hidden", [](DirectionalPad* lost) { lost->hide(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        pad->show();
        press(kCentre);
        move(QPointF(90, 50));
        c.lose(pad);
        EXPECT_FALSE(pad->isTracking());
        EXPECT_LE(distance(thumbCentre(), kCentre), 0.75); // an odd thumb in whole points
        // The release that may follow is not a second one.
        release(QPointF(90, 50));
        EXPECT_EQ(calls(), (Lines{"pad directionalPadPressed", "pad directionalPadMovedToPoint 1 0",
                                  "pad directionalPadReleased"}));
    }
}

TEST_F(DirectionalPadTest, TheLayoutAndTheKeptValues) {
    EXPECT_EQ(pad->joystickArrows()->geometry(), pad->rect());
    EXPECT_EQ(pad->joystickThumb()->size(), QSize(83, 83)); // 100 / 1.2
    EXPECT_LE(distance(thumbCentre(), kCentre), 0.75);      // an odd thumb in whole points
    EXPECT_DOUBLE_EQ(pad->radius() + pad->margin(), kPadSide / 2.0);
    EXPECT_EQ(pad->form(), DirectionalPad::JoystickForm::around);
    EXPECT_DOUBLE_EQ(pad->inactiveAlpha(), 0.6);
    EXPECT_DOUBLE_EQ(pad->activeAlpha(), 1.0);
    EXPECT_DOUBLE_EQ(pad->activationDelay(), 0.2);
    EXPECT_DOUBLE_EQ(pad->activationDuration(), 0.6);
    EXPECT_FALSE(pad->autoHideEnable());
    EXPECT_DOUBLE_EQ(toolkit::alphaOf(pad), DirectionalPad::kAlwaysActiveAlpha);

    using Form = DirectionalPad::JoystickForm;
    const struct {
        int raw;
        std::optional<Form> form;
    } raws[] = {
        {-1, std::nullopt}, {0, Form::vertical}, {1, Form::horizontal}, {2, Form::around}, {3, std::nullopt}};
    for (const auto& r : raws) EXPECT_EQ(DirectionalPad::joystickFormFromRaw(r.raw), r.form) << r.raw;
}

} // namespace
} // namespace editorpanels
