// The indoor-area panel over the recording bridge: the area text the bridge gives, what a
// click sends, that presses stop at the panel, and which corners it rounds on each device.
#include "GUI/EditorPanels/SurfaceView.h"

#include <gtest/gtest.h>

#include "GUI/EditorPanels/Tests/Testing/RecordingBridge.h"
#include "GUI/EditorPanels/Tests/Testing/RecordingParent.h"
#include "GUI/Toolkit/DeviceProfile.h"
#include "GUI/Toolkit/SizeClass.h"
#include "GUI/Toolkit/Testing/Events.h"
#include "GUI/Toolkit/Testing/PixelProbe.h"

namespace editorpanels {
namespace {

using Lines = std::vector<std::string>;
using toolkit::DeviceProfile;
using toolkit::SizeClass;
using toolkit::StyledView;
using toolkit::testing::colorAt;
using toolkit::testing::colorNear;
using toolkit::testing::picture;
using toolkit::testing::tap;

// Widget coordinates inside the panel run from 0 to 129 across and 0 to 39 down, so the taps at
// (20, 20) and (90, 20) land on it, while the parent's point (300, 200) lies well outside.
constexpr QRect kSurfaceFrame(10, 10, 130, 40);

// Notes the recognizer the panel hands over along with the recording.
class SenderNotingDelegate : public testing::RecordingToolDelegate {
public:
    using RecordingToolDelegate::RecordingToolDelegate;
    void didTapSurfaceView(toolkit::TapRecognizer* sender) override {
        lastSender = sender;
        // The base class writes the log line, so the call has to stay for calls() to see the tap.
        RecordingToolDelegate::didTapSurfaceView(sender);
    }
    toolkit::TapRecognizer* lastSender = nullptr;
};

class SurfaceViewTest : public testing::RecordingBridge {
protected:
    // A panel built in `parent` (the window's root by default) over what the core answers
    // now, shown, and the log emptied.
    SurfaceView* surface(QWidget* parent = nullptr) {
        auto* view = new SurfaceView(parent ? parent : host());
        view->setGeometry(kSurfaceFrame);
        view->show();
        settle();
        // The returned lines are dropped on purpose, since taking them is what empties the log. It
        // comes after settle() so that lines from deferred work go too.
        calls();
        return view;
    }
};

TEST_F(SurfaceViewTest, TheLabelShowsTheBridgesTextForTheIndoorArea) {
    const struct {
        float area;
        bool metres;
        const char* text;
    } cases[] = {
        {0.0f, true, "0 m²"},
        {20.0f, true, "20 m²"},
        {20.0f, false, "20 ft²"},
    };
    // The answers are scripted before each panel is built, because the panel is made over what the
    // core answers at that moment. The number is not converted: the same 20.0f reads "20 m²" or
    // "20 ft²", and inMeters picks only the unit.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        core().answers.indoorAreaSize = c.area;
        core().settings.answers.inMeters = c.metres;
        SurfaceView* view = surface();
        EXPECT_EQ(view->surfaceLabel()->text().toStdString(), c.text);
        delete view;
    }
    EXPECT_TRUE(calls().empty()) << "reading the area changes nothing";
}

TEST_F(SurfaceViewTest, AClickTellsOnlyAListeningDelegateWhileTheTapIsOn) {
    SenderNotingDelegate noting(callLog);
    ToolDelegate deaf; // overrides nothing
    const struct {
        const char* name;
        ToolDelegate* delegate;
        bool tapEnabled;
        Lines sent;
    } cases[] = {
        {"no delegate", nullptr, true, {}},
        {"a delegate without the operation", &deaf, true, {}},
        {"a listening delegate", &noting, true, {"tool didTapSurfaceView"}},
        {"the tap switched off", &noting, false, {}},
    };
    // One panel serves all the rows, so each row sets both the delegate and the switch. The last
    // row keeps the listening delegate of the row before, which leaves the disabled tap as the
    // sole reason for its silence.
    SurfaceView* view = surface();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Cleared for each row, or the sender noted in the third row would still be there when the
        // fourth expects null.
        noting.lastSender = nullptr;
        view->setDelegate(c.delegate);
        view->tap()->setEnabled(c.tapEnabled);
        tap(view, QPoint(90, 20));
        EXPECT_EQ(calls(), c.sent);
        // The sender must be the panel's own recognizer, and null in the rows where no line is
        // expected.
        EXPECT_EQ(noting.lastSender, c.sent.empty() ? nullptr : view->tap());
    }
}

TEST_F(SurfaceViewTest, APressOnThePanelStopsThereAndStillTaps) {
    auto* parent = new testing::RecordingParent(host());
    // The parent covers the whole host and so lies under the panel everywhere; a press the panel
    // let through would be counted here.
    parent->setGeometry(QRect(QPoint(), host()->size()));
    parent->show();
    SurfaceView* view = surface(parent);
    view->setDelegate(&toolDelegate);
    for (const QPoint at : {QPoint(20, 20), QPoint(90, 20)}) { // on the icon, on the text
        tap(view, at);
        // Reading the log also empties it, so each of the two taps has to send exactly one line of
        // its own.
        EXPECT_EQ(calls(), Lines{"tool didTapSurfaceView"});
    }
    // A touch moved by 3 points checks the touch path as well, which the parent counts apart from
    // mouse presses.
    toolkit::testing::touchDrag(view, {QPoint(90, 20)}, QPoint(3, 0));
    EXPECT_EQ(parent->presses, 0);
    EXPECT_EQ(parent->touches, 0);
    // The counter-check: a tap beside the panel does reach the parent, so the zeros above mean
    // that the panel stopped the presses.
    tap(parent, QPoint(300, 200));
    EXPECT_EQ(parent->presses, 1) << "the parent records what reaches it";
}

TEST_F(SurfaceViewTest, TheCornersFollowTheDeviceTheSizeClassAndTheSafeArea) {
    constexpr int kAll = StyledView::AllCorners;
    constexpr int kBottom = SurfaceView::kBottomCorners;
    const SizeClass regular{SizeClass::Regular, SizeClass::Regular};
    const SizeClass compactWidth{SizeClass::Compact, SizeClass::Regular};
    const SizeClass compact{SizeClass::Compact, SizeClass::Compact};
    // A phone upright whose screen has no inset at all.
    DeviceProfile::Values insetFree = *DeviceProfile::device(DeviceProfile::Idiom::Phone, 1334);
    // With the insets cleared, this phone shares its size class with the upright notched phone
    // below but expects kBottom instead of kAll, which ties the difference to the safe area.
    insetFree.safeAreaInsets = QMarginsF();
    const struct {
        const char* name;
        DeviceProfile::Values device;
        SizeClass sizeClass;
        int corners;
    } cases[] = {
        {"pad, full screen", *DeviceProfile::device(DeviceProfile::Idiom::Pad, 2048), regular, kAll},
        {"pad, a compact-width split", *DeviceProfile::device(DeviceProfile::Idiom::Pad, 2048), compactWidth,
         kBottom},
        {"notched phone upright", *DeviceProfile::device(DeviceProfile::Idiom::Phone, 2436), compactWidth,
         kAll},
        {"phone upright without insets", insetFree, compactWidth, kBottom},
        {"notched phone on its side",
         *DeviceProfile::device(DeviceProfile::Idiom::Phone, 2436, DeviceProfile::kOrientationLandscapeLeft),
         compact, kBottom},
    };
    // Index 2 is the upright notched phone, so the rows must keep their order. Without insets that
    // row would no longer differ from the inset-free one in what it tests.
    ASSERT_FALSE(cases[2].device.safeAreaInsets.isNull()) << "the notched phone has insets";
    SurfaceView* view = surface();
    const QColor white(Qt::white);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The device and the size class are both in place before the corners are updated. The
        // override goes on the host, the same widget that updateCornerRadius() is given.
        DeviceProfile::current().set(c.device);
        SizeClass::setOverride(host(), c.sizeClass);
        view->updateCornerRadius(host());
        EXPECT_EQ(view->roundedCorners(), c.corners);

        const QImage drawn = picture(view->view());
        // A rounded corner leaves its outermost pixel transparent and a square one paints it, so
        // alpha 0 at the top corners must agree with the TopLeft bit.
        const bool topRounded = (c.corners & StyledView::TopLeft) != 0;
        EXPECT_EQ(colorAt(drawn, QPointF(0.5, 0.5)).alpha() == 0, topRounded);
        EXPECT_EQ(colorAt(drawn, QPointF(kSurfaceFrame.width() - 0.5, 0.5)).alpha() == 0, topRounded);
        // Both expected values, kAll and kBottom, round the bottom, so this corner is clear in
        // every row.
        EXPECT_EQ(colorAt(drawn, QPointF(0.5, kSurfaceFrame.height() - 0.5)).alpha(), 0);
        // Halfway down and 3 points from the right edge, at (127, 20), the panel must be white.
        // This shows that the clear corners do not come from an empty picture.
        EXPECT_TRUE(colorNear(
            colorAt(drawn, QPointF(kSurfaceFrame.width() - 3, kSurfaceFrame.height() / 2.0)), white));
    }
}

} // namespace
} // namespace editorpanels
