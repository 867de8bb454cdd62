/*
 * Builds one row as two nested layouts: the outer one stretches the content view over the widget,
 * the inner one places the number and then the text inside it. The constructor does all the work
 * and sets only the appearance, so both labels stay empty until the row's maker fills them through
 * the accessors.
 */
#include "GUI/Onboarding/TipElement.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include "GUI/Onboarding/RoundLabel.h"
#include "GUI/Toolkit/AttributedLabel.h"
#include "GUI/Toolkit/Color.h"
#include "GUI/Toolkit/Fonts.h"

namespace onboarding {

TipElement::TipElement(QWidget* parent)
    : QWidget(parent), view_(new QWidget(this)), number_(new RoundLabel(view_)),
      text_(new toolkit::AttributedLabel(view_)) {
    setObjectName(QStringLiteral("tipElement"));
    view_->setObjectName(QStringLiteral("view"));
    number_->setObjectName(QStringLiteral("number"));
    text_->setObjectName(QStringLiteral("text"));

    // The content view over the whole row; the number, then the text.
    auto* fill = new QVBoxLayout(this);
    fill->setContentsMargins(0, 0, 0, 0);
    fill->addWidget(view_);
    auto* row = new QHBoxLayout(view_);
    row->setContentsMargins(0, kVerticalPadding, 0, kVerticalPadding);
    row->setSpacing(kSpacing);
    row->addWidget(number_, 0, Qt::AlignVCenter);
    // The stretch of 1 gives the text all the width the number leaves.
    row->addWidget(text_, 1);

    // The size comes before the radius: width() then reads 24 at once, giving 12, while a child
    // not yet laid out would report Qt's default width.
    number_->setFixedSize(kNumberSide, kNumberSide);
    number_->setFont(toolkit::Fonts::system(kNumberPoints));
    number_->setCornerRadius(number_->width() / 2.0);
    number_->setBackgroundColor(toolkit::StandardColors::white.toQColor());
    number_->setTextColor(toolkit::StandardColors::black.toQColor());
    number_->setBorder(toolkit::StandardColors::black.toQColor(), kBorderWidth);

    text_->setFont(toolkit::Fonts::system(kTextPoints));
    text_->setNumberOfLines(1);
    text_->setShrinksToFit(true);
}

} // namespace onboarding
