// The empty state's image: drawn at the size and in the colour asked for, centred above
// the title; without either, the defaults.
#include <gtest/gtest.h>

#include "GUI/Toolkit/AttributedLabel.h"
#include "GUI/Toolkit/EmptyStateView.h"
#include "GUI/Toolkit/Layout.h"
#include "GUI/Toolkit/NamedColors.h"
#include "GUI/Toolkit/Testing/UiTestApp.h"

namespace toolkit {
namespace {

using testing::colorAt;
using testing::colorNear;
using testing::picture;

class EmptyStateViewTest : public testing::UiTestApp {
protected:
    EmptyStateView& make() {
        view_ = std::make_unique<EmptyStateView>();
        view_->resize(320, 480);
        view_->setBackgroundColor(Qt::white);
        view_->setImage(QStringLiteral("xmark.circle.fill"));
        view_->setTitle(QStringLiteral("Nothing here"));
        layoutIfNeeded(view_.get());
        return *view_;
    }

    std::unique_ptr<EmptyStateView> view_;
};

TEST_F(EmptyStateViewTest, TheImageTakesTheSizeAskedForAndStaysCentredAboveTheTitle) {
    EmptyStateView& view = make();
    EXPECT_EQ(view.imageRect().size(), QSizeF(EmptyStateView::kImageSize, EmptyStateView::kImageSize));
    view.setImageSize(32);
    layoutIfNeeded(&view);
    EXPECT_EQ(view.imageRect().size(), QSizeF(32, 32));
    EXPECT_DOUBLE_EQ(view.imageRect().center().x(), 160);
    EXPECT_LT(view.imageRect().bottom(), view.titleLabel()->geometry().top());
    // No room asked for: no image, and the title alone stands in the middle.
    view.setImageSize(0);
    layoutIfNeeded(&view);
    EXPECT_TRUE(view.imageRect().isEmpty());
    EXPECT_NEAR(view.titleLabel()->geometry().center().y(), 240, 2);
}

TEST_F(EmptyStateViewTest, ASymbolIsDrawnInTheTintAskedForElseTheSecondaryIconColour) {
    EmptyStateView& view = make();
    EXPECT_EQ(view.imageTint(), NamedColors::named(NamedColors::kIconSecondary));
    const QColor tint(200, 30, 40);
    view.setImageTint(tint);
    layoutIfNeeded(&view);
    // The filled circle's middle (the cross is cut out of it) is a quarter in from its side.
    const QRectF rect = view.imageRect();
    const QPointF inside(rect.left() + rect.width() * 0.25, rect.center().y());
    EXPECT_TRUE(colorNear(colorAt(picture(&view), inside), tint, 20));
    view.setImageTint(QColor());
    EXPECT_EQ(view.imageTint(), NamedColors::named(NamedColors::kIconSecondary));
}

} // namespace
} // namespace toolkit
