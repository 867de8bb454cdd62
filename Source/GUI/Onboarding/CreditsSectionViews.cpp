/*
 * Builds the two section views that the credits table reuses. The header passes its title to a
 * centred child label and sets that label's frame by hand at each resize; the footer adds no
 * content, only a clear background.
 */
#include "GUI/Onboarding/CreditsSectionViews.h"

#include <algorithm>

#include "GUI/Toolkit/AttributedLabel.h"
#include "GUI/Toolkit/Fonts.h"
#include "GUI/Toolkit/Palette.h"

namespace onboarding {

CreditsHeaderView::CreditsHeaderView(QWidget* parent)
    : toolkit::CollectionReusableView(parent), titleLabel_(new toolkit::AttributedLabel(this)) {
    setObjectName(QString::fromLatin1(kIdentifier));
    setBackgroundColor(toolkit::Palette::vmraSecondColor().toQColor());
    titleLabel_->setObjectName(QStringLiteral("titleLabel"));
    titleLabel_->setFont(toolkit::Fonts::bold(kFontSize));
    titleLabel_->setTextColor(Qt::white);
    titleLabel_->setAlignment(Qt::AlignCenter);
    titleLabel_->setNumberOfLines(0);
}

void CreditsHeaderView::setTitle(const QString& title) {
    titleLabel_->setText(title);
    setAccessibleName(title);
}

void CreditsHeaderView::resizeEvent(QResizeEvent* event) {
    toolkit::CollectionReusableView::resizeEvent(event);
    // The inset comes off the left only: a header 320 wide gives x 16 and width 304. Below 16 the
    // width stops at 0 instead of going negative.
    titleLabel_->setGeometry(QRectF(kLabelInset, 0, std::max(0.0, width() - kLabelInset), height()).toRect());
}

CreditsFooterView::CreditsFooterView(QWidget* parent) : toolkit::CollectionReusableView(parent) {
    setObjectName(QString::fromLatin1(kIdentifier));
    setBackgroundColor(Qt::transparent);
}

} // namespace onboarding
