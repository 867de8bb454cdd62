/*
 * Stacks a title over its names and reports the row height they need. heightForWidth() and
 * resizeEvent() use the same inner width, margins and fitted heights, so a change to one must be
 * made in the other or the texts will not fit the row.
 */
#include "GUI/Onboarding/CreditCell.h"

#include <algorithm>
#include <cmath>

#include "GUI/Toolkit/AttributedLabel.h"
#include "GUI/Toolkit/Fonts.h"

namespace onboarding {

CreditCell::CreditCell(QWidget* parent) : toolkit::TableViewCell(parent) {
    setObjectName(QString::fromLatin1(kIdentifier));
    setRestingBackground(Qt::transparent);
    titleLabel_ = new toolkit::AttributedLabel(this);
    titleLabel_->setObjectName(QStringLiteral("titleLabel"));
    titleLabel_->setFont(toolkit::Fonts::system(kTitleFontSize, toolkit::Fonts::Weight::Semibold));
    titleLabel_->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    titleLabel_->setNumberOfLines(1);
    nameLabel_ = new toolkit::AttributedLabel(this);
    nameLabel_->setObjectName(QStringLiteral("nameLabel"));
    nameLabel_->setFont(toolkit::Fonts::system(kNameFontSize));
    nameLabel_->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    nameLabel_->setNumberOfLines(0);
    titleLabel_->setTextColor(Qt::white);
    nameLabel_->setTextColor(Qt::white);
}

// A width of 320 leaves 288 for text; a width of 20 would give -12 and is held at 0.
double CreditCell::textWidth(double width) const {
    return std::max(0.0, width - 2 * kHorizontalMargin);
}

int CreditCell::heightForWidth(int width) const {
    const double inner = textWidth(width);
    const double height = kVerticalMargin + titleLabel_->fittedHeight(inner) + kSpacing +
                          nameLabel_->fittedHeight(inner) + kVerticalMargin;
    // Rounded up because truncating, say, 77.5 to 77 would cut into the names.
    return static_cast<int>(std::ceil(height));
}

void CreditCell::resizeEvent(QResizeEvent* event) {
    toolkit::TableViewCell::resizeEvent(event);
    const double inner = textWidth(width());
    const double titleHeight = titleLabel_->fittedHeight(inner);
    titleLabel_->setGeometry(QRectF(kHorizontalMargin, kVerticalMargin, inner, titleHeight).toRect());
    const double top = kVerticalMargin + titleHeight + kSpacing;
    // The names take what is left: with a title 18 high, top is 28, so a row of 80 leaves 44. A
    // row too short gives 0, not a negative height.
    nameLabel_->setGeometry(
        QRectF(kHorizontalMargin, top, inner, std::max(0.0, height() - top - kVerticalMargin)).toRect());
}

} // namespace onboarding
