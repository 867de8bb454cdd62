// The copy panel over the recording bridge: its close button abandons the copy in the
// core and empties and hides the panel, and presses on it stop there.
#include "GUI/EditorPanels/CopyView.h"

#include <gtest/gtest.h>

#include "GUI/EditorPanels/Tests/Testing/RecordingBridge.h"
#include "GUI/EditorPanels/Tests/Testing/RecordingParent.h"
#include "GUI/Toolkit/Testing/Events.h"
#include "GUI/Toolkit/Testing/PixelProbe.h"

namespace editorpanels {
namespace {

using Lines = std::vector<std::string>;
using toolkit::testing::tap;

// In the parent's coordinates this covers 20 to 119 both ways. Points tapped on the panel itself
// count from its own top left corner.
constexpr QRect kCopyFrame(20, 20, 100, 100);

class CopyViewTest : public testing::RecordingBridge {
protected:
    // The base goes first because the host it provides carries the parent, which in turn carries
    // the panel. The closing calls() empties the log, so a test sees only what it caused itself.
    void SetUp() override {
        RecordingBridge::SetUp();
        parent = new testing::RecordingParent(host());
        parent->setGeometry(QRect(QPoint(), host()->size()));
        parent->show();
        panel = new CopyView(parent);
        panel->setGeometry(kCopyFrame);
        panel->imageView()->setImage(thumbnail());
        panel->show();
        settle();
        calls();
    }

    // A filled picture, so that a null image after closing proves the panel was emptied.
    static QImage thumbnail() {
        QImage image(40, 40, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::darkCyan);
        return image;
    }

    testing::RecordingParent* parent = nullptr;
    CopyView* panel = nullptr;
};

TEST_F(CopyViewTest, CloseAbandonsTheCopyAndEmptiesAndHidesThePanel) {
    // Closing must do the same whether or not the core has a copy ready. The first round leaves
    // the panel hidden and empty, so each round puts the picture back and shows it again.
    for (const bool ready : {true, false}) {
        SCOPED_TRACE(ready ? "a copy ready" : "no copy ready");
        core().contextualMenu.answers.isCopyObjectReady = ready;
        panel->imageView()->setImage(thumbnail());
        panel->show();
        settle();
        tap(panel->closeButton());
        // Exactly one call is expected. Reading the log also empties it, so the second round
        // doesn't see the first one's reset.
        EXPECT_EQ(calls(), Lines{"resetCopyObject"});
        EXPECT_TRUE(panel->isHidden());
        EXPECT_TRUE(panel->imageView()->image().isNull());
    }
    EXPECT_EQ(parent->presses, 0);
}

TEST_F(CopyViewTest, APressOnThePanelStopsThere) {
    // Beside the close button, on the picture and away from it.
    for (const QPoint at : {QPoint(50, 60), QPoint(10, 90)}) {
        tap(panel, at);
        // The parent counts touches apart from presses, so a short one-finger drag follows the tap
        // at the same point.
        toolkit::testing::touchDrag(panel, {at}, QPoint(3, 0));
    }
    EXPECT_EQ(parent->presses, 0);
    EXPECT_EQ(parent->touches, 0);
    EXPECT_TRUE(calls().empty());
    EXPECT_FALSE(panel->isHidden());
    // This point lies outside the panel's frame, so the press must arrive. Without it the zeros
    // above could also come from a parent that records nothing.
    tap(parent, QPoint(300, 200));
    EXPECT_EQ(parent->presses, 1) << "the parent records what reaches it";
}

TEST_F(CopyViewTest, ThePictureTakesInputForTheEditorsDrag) {
    // childAt() takes the panel's own coordinates, so the frame's offset comes off: the centre
    // (69, 69) becomes (49, 49).
    const QPoint centre = kCopyFrame.center() - kCopyFrame.topLeft();
    EXPECT_EQ(panel->childAt(centre), panel->imageView());
    EXPECT_FALSE(panel->imageView()->testAttribute(Qt::WA_TransparentForMouseEvents));
    // The panel's rounded corners let what lies behind show.
    const QImage drawn = toolkit::testing::picture(panel);
    // Half a point in from the edge is the middle of the corner pixel, here and at (99.5, 99.5)
    // for the opposite corner.
    EXPECT_EQ(toolkit::testing::colorAt(drawn, QPointF(0.5, 0.5)).alpha(), 0);
    EXPECT_EQ(toolkit::testing::colorAt(drawn, QPointF(kCopyFrame.width() - 0.5, kCopyFrame.height() - 0.5))
                  .alpha(),
              0);
}

} // namespace
} // namespace editorpanels
