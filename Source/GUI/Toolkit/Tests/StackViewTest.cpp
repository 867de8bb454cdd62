#include <gtest/gtest.h>

#include <QLabel>
#include <QSize>
#include <QWidget>

#include "GUI/Toolkit/Layout.h"
#include "GUI/Toolkit/StackView.h"
#include "GUI/Toolkit/Testing/UiTestApp.h"

using toolkit::StackView;

namespace {

// A view that asks for a fixed size and may grow, as a label or an image view does.
QWidget* box(QWidget* parent, int width, int height, const char* name) {
    auto* view = new QWidget(parent);
    view->setObjectName(QLatin1String(name));
    view->setMinimumSize(width, height);
    view->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    view->setFixedHeight(height);
    return view;
}

class StackViews : public toolkit::testing::UiTestApp {
protected:
    // A column of three boxes, 60 × 20, 100 × 30 and 40 × 10, spaced by 8, in a stack
    // 200 × 200 placed in a shown window.
    void SetUp() override {
        UiTestApp::SetUp();
        host_ = new QWidget();
        host_->resize(200, 200);
        stack_ = new StackView(StackView::Axis::Vertical, host_);
        stack_->setGeometry(0, 0, 200, 200);
        stack_->setSpacing(8);
        a_ = box(stack_, 60, 20, "a");
        b_ = box(stack_, 100, 30, "b");
        c_ = box(stack_, 40, 10, "c");
        for (QWidget* view : {a_, b_, c_}) stack_->addArrangedSubview(view);
        host_->show();
        settle();
    }
    void TearDown() override {
        delete host_;
        UiTestApp::TearDown();
    }
    void lay() {
        toolkit::layoutIfNeeded(host_);
        settle();
    }

    QWidget* host_ = nullptr;
    StackView* stack_ = nullptr;
    QWidget *a_ = nullptr, *b_ = nullptr, *c_ = nullptr;
};

TEST_F(StackViews, ViewsFollowEachOtherWithTheSpacingAndHiddenOnesTakeNoRoom) {
    lay();
    EXPECT_EQ(a_->geometry().top(), 0);
    EXPECT_EQ(b_->geometry().top(), 28);
    EXPECT_EQ(c_->geometry().top(), 66);
    EXPECT_EQ(stack_->compressedFittingSize(), QSize(100, 76));

    // The hidden view and one spacing go; the others close up.
    b_->hide();
    lay();
    EXPECT_EQ(c_->geometry().top(), 28);
    EXPECT_EQ(stack_->compressedFittingSize(), QSize(60, 38));

    b_->show();
    a_->hide();
    lay();
    EXPECT_EQ(b_->geometry().top(), 0);
    EXPECT_EQ(c_->geometry().top(), 38);
    EXPECT_EQ(stack_->compressedFittingSize(), QSize(100, 48));

    for (QWidget* view : {a_, b_, c_}) view->hide();
    EXPECT_EQ(stack_->compressedFittingSize(), QSize(0, 0));
}

TEST_F(StackViews, AlignmentPlacesViewsAcrossTheAxis) {
    struct Case {
        StackView::Alignment alignment;
        int left; // of the 60-wide view in the 200-wide column
        int width;
    };
    const Case cases[] = {
        {StackView::Alignment::Fill, 0, 200},
        {StackView::Alignment::Leading, 0, 60},
        {StackView::Alignment::Center, 70, 60},
        {StackView::Alignment::Trailing, 140, 60},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.alignment));
        stack_->setAlignment(c.alignment);
        lay();
        EXPECT_EQ(a_->geometry().left(), c.left);
        EXPECT_EQ(a_->width(), c.width);
    }
}

TEST_F(StackViews, AViewThatExpandsAlongTheAxisTakesTheRoomLeft) {
    auto* grows = new QWidget(stack_);
    grows->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
    stack_->insertArrangedSubview(grows, 1);
    lay();
    // 200 less the three boxes (60) and three spacings (24).
    EXPECT_EQ(grows->geometry(), QRect(0, 28, 200, 116));
    EXPECT_EQ(c_->geometry().bottom(), 199);

    // Hidden, it leaves the room after the last view again.
    grows->hide();
    lay();
    EXPECT_EQ(c_->geometry().top(), 66);
}

TEST_F(StackViews, TheAxisAndTheSpacingCanChangeAfterTheViewsAreArranged) {
    stack_->resize(300, 200);
    stack_->setAxis(StackView::Axis::Horizontal);
    stack_->setSpacing(4);
    stack_->setAlignment(StackView::Alignment::Leading);
    lay();
    // Side by side at their widths, each against the top.
    EXPECT_EQ(a_->geometry().top(), 0);
    EXPECT_EQ(b_->geometry().top(), 0);
    EXPECT_LT(a_->geometry().right(), b_->geometry().left());
    EXPECT_LT(b_->geometry().right(), c_->geometry().left());
    EXPECT_EQ(stack_->compressedFittingSize(), QSize(60 + 4 + 100 + 4 + 40, 30));

    stack_->setAlignment(StackView::Alignment::Trailing);
    lay();
    EXPECT_EQ(c_->geometry().bottom(), 199);
}

TEST_F(StackViews, ArrangedViewsCanBeInsertedMovedAndTakenOut) {
    stack_->insertArrangedSubview(c_, 0);
    EXPECT_EQ(stack_->arrangedSubviews(), (QList<QWidget*>{c_, a_, b_}));
    lay();
    EXPECT_EQ(c_->geometry().top(), 0);
    EXPECT_EQ(a_->geometry().top(), 18);

    stack_->removeArrangedSubview(a_);
    EXPECT_EQ(stack_->arrangedSubviews(), (QList<QWidget*>{c_, b_}));
    EXPECT_EQ(a_->parentWidget(), stack_);
    EXPECT_TRUE(a_->isHidden());
    EXPECT_EQ(stack_->compressedFittingSize(), QSize(100, 48));

    // A view from elsewhere becomes a child; a deleted one leaves the arrangement.
    auto* outside = box(host_, 10, 5, "outside");
    stack_->insertArrangedSubview(outside, 99);
    outside->show();
    EXPECT_EQ(outside->parentWidget(), stack_);
    EXPECT_EQ(stack_->arrangedSubviews().last(), outside);
    delete b_;
    b_ = nullptr;
    EXPECT_EQ(stack_->arrangedSubviews(), (QList<QWidget*>{c_, outside}));
    EXPECT_EQ(stack_->compressedFittingSize(), QSize(40, 23));
}

} // namespace
