/*
 * Stacks two plain-text labels, the first bold at size 17 and the second at 13, at fixed heights
 * with a margin of 16 on either side.
 */
#include "GUI/Community/CommunityShareHeaderView.h"

#include <QLabel>
#include <algorithm>

#include "GUI/Toolkit/Fonts.h"

namespace community {

CommunityShareHeaderView::CommunityShareHeaderView(QWidget* parent)
    : toolkit::CollectionReusableView(parent), titleLabel_(new QLabel(this)),
      subTitleLabel_(new QLabel(this)) {
    titleLabel_->setObjectName(QStringLiteral("titleLabel"));
    subTitleLabel_->setObjectName(QStringLiteral("subTitleLabel"));
    titleLabel_->setTextFormat(Qt::PlainText);
    subTitleLabel_->setTextFormat(Qt::PlainText);
    titleLabel_->setFont(toolkit::Fonts::bold(17));
    subTitleLabel_->setFont(toolkit::Fonts::system(13));
}

void CommunityShareHeaderView::layoutSubviews() {
    toolkit::CollectionReusableView::layoutSubviews();
    // Takes off both margins and stops at zero, so a view 20 wide gives labels of width 0, not
    // -12.
    const double inner = std::max(0.0, double(width()) - 32);
    titleLabel_->setGeometry(QRectF(16, 4, inner, 24).toRect());
    subTitleLabel_->setGeometry(QRectF(16, 28, inner, 20).toRect());
}

} // namespace community
