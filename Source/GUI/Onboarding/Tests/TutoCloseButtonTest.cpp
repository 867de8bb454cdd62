// The close button on a tutorial card's corner: a click anywhere on it, the cross
// included, writes its line and tells the delegate once; it is a dark blue disc in a
// white ring at any size.
#include <gtest/gtest.h>

#include <QPalette>
#include <memory>

#include "GUI/Onboarding/TutoCloseButton.h"
#include "GUI/Toolkit/ImageView.h"
#include "GUI/Toolkit/Palette.h"
#include "GUI/Toolkit/StyledView.h"
#include "GUI/Toolkit/Symbols.h"
#include "GUI/Toolkit/Testing/UiTestApp.h"

using onboarding::TutoCloseButton;
using toolkit::testing::colorAt;
using toolkit::testing::colorNear;
using toolkit::testing::picture;

namespace {

struct CloseListener : onboarding::TutorialDelegate {
    void didTapCloseButton(QWidget* sender) override {
        ++closes;
        lastSender = sender;
    }
    void didTapExpandButton(QWidget*) override { ++others; }
    int closes = 0;
    int others = 0;
    QWidget* lastSender = nullptr;
};

class TutoCloseButtons : public toolkit::testing::UiTestApp {
protected:
    void TearDown() override {
        host_.reset();
        UiTestApp::TearDown();
    }

    TutoCloseButton& shownButton(int side) {
        host_ = std::make_unique<QWidget>();
        host_->resize(120, 120);
        auto* button = new TutoCloseButton(host_.get());
        button->setGeometry(20, 20, side, side);
        host_->show();
        settle();
        return *button;
    }

    std::unique_ptr<QWidget> host_;
};

TEST_F(TutoCloseButtons, AClickWritesItsLineAndTellsTheDelegateOnce) {
    TutoCloseButton& button = shownButton(30);
    CloseListener listener;
    button.setDelegate(&listener);
    // On the cross, which takes the click for the button, and on the ring.
    for (QPoint at : {QPoint(15, 15), QPoint(3, 15)}) {
        ::testing::internal::CaptureStdout();
        toolkit::testing::tap(&button, at);
        EXPECT_EQ(::testing::internal::GetCapturedStdout(), "Tap closeButton in TutoCloseButton\n");
    }
    EXPECT_EQ(listener.closes, 2);
    EXPECT_EQ(listener.others, 0);
    EXPECT_EQ(listener.lastSender, &button);

    // Without a delegate the line is still written.
    button.setDelegate(nullptr);
    ::testing::internal::CaptureStdout();
    toolkit::testing::tap(&button);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "Tap closeButton in TutoCloseButton\n");
    EXPECT_EQ(listener.closes, 2);
}

TEST_F(TutoCloseButtons, ADarkBlueDiscInAWhiteRingAtEverySize) {
    ASSERT_TRUE(toolkit::Symbols::exists(QLatin1String(TutoCloseButton::kSymbolName)));
    const QColor darkBlue = toolkit::Palette::darkBlue().toQColor();
    TutoCloseButton& button = shownButton(30);
    EXPECT_FALSE(button.closeImageView()->image().isNull());
    for (int side : {30, 44}) {
        SCOPED_TRACE(side);
        button.resize(side, side);
        EXPECT_DOUBLE_EQ(button.view()->cornerRadius(toolkit::StyledView::TopLeft), side / 2.0);
        EXPECT_EQ(button.view()->size(), button.size());

        const QImage image = picture(&button, 2);
        const double middle = side / 2.0;
        // The ring, 2 points wide, at the left, top and right of the disc.
        EXPECT_TRUE(colorNear(colorAt(image, QPointF(1, middle)), Qt::white, 24));
        EXPECT_TRUE(colorNear(colorAt(image, QPointF(middle, 1)), Qt::white, 24));
        EXPECT_TRUE(colorNear(colorAt(image, QPointF(side - 1, middle)), Qt::white, 24));
        // Inside it, between the ring and the cross.
        EXPECT_TRUE(colorNear(colorAt(image, QPointF(4, middle)), darkBlue));
        // The corners of the square are outside the disc.
        EXPECT_EQ(colorAt(image, QPointF(0.5, 0.5)).alpha(), 0);
        // The white cross in the middle.
        EXPECT_TRUE(colorNear(colorAt(image, QPointF(middle, middle)), Qt::white, 40));
    }
}

} // namespace
