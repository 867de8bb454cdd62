/*
 * Builds a card with a picture and two texts and places them by arithmetic on the cell's size,
 * without a Qt layout. The constructor sets fonts, names and the corner radius; the frames wait
 * for layoutSubviews, which works them out afresh at each call but rebuilds the card's mask only
 * when its rectangle has changed.
 */
#include "GUI/Onboarding/SupportCell.h"

#include <QPainterPath>
#include <algorithm>

#include "GUI/Toolkit/AttributedLabel.h"
#include "GUI/Toolkit/Fonts.h"
#include "GUI/Toolkit/ImageView.h"
#include "GUI/Toolkit/StyledView.h"

namespace onboarding {

SupportCell::SupportCell(QWidget* parent)
    : toolkit::CollectionViewCell(parent), innerView_(new toolkit::StyledView(this)),
      imageView_(new toolkit::ImageView(innerView_)), titleLabel_(new toolkit::AttributedLabel(innerView_)),
      descriptionLabel_(new toolkit::AttributedLabel(innerView_)) {
    setObjectName(QString::fromLatin1(kReuseIdentifier));
    innerView_->setObjectName(QStringLiteral("innerView"));
    imageView_->setObjectName(QStringLiteral("imageView"));
    titleLabel_->setObjectName(QStringLiteral("titleLabel"));
    descriptionLabel_->setObjectName(QStringLiteral("descriptionLabel"));
    innerView_->setCornerRadius(kCornerRadius);
    titleLabel_->setFont(toolkit::Fonts::system(kTitlePoints, toolkit::Fonts::Weight::Semibold));
    descriptionLabel_->setFont(toolkit::Fonts::system(kDescriptionPoints));
    descriptionLabel_->setNumberOfLines(0);
}

// The card fills the cell and clips to its rounded shape; the picture over its upper half,
// the title and the description under it.
void SupportCell::layoutSubviews() {
    toolkit::CollectionViewCell::layoutSubviews();
    const QRect card = rect();
    if (innerView_->geometry() != card) {
        innerView_->setGeometry(card);
        QPainterPath shape;
        // The mask is in the card's own coordinates, so it starts at 0, 0. It has a fixed size and
        // must be made again whenever the card's size changes.
        shape.addRoundedRect(QRectF(QPointF(0, 0), QSizeF(card.size())), kCornerRadius, kCornerRadius);
        innerView_->setMaskPath(shape);
    }
    // Divided as a double, so an odd height keeps its half until toRect rounds: 201 gives 100.5.
    const double pictureHeight = card.height() / 2.0;
    imageView_->setGeometry(QRectF(0, 0, card.width(), pictureHeight).toRect());
    // A cell narrower than its two margins gets a text width of 0, not a negative one.
    const double textWidth = std::max(0.0, card.width() - 2 * kMargin);
    // The title's height follows from its font size alone, so the description starts at the same
    // place whatever the title says.
    const double titleHeight = kTitlePoints * 1.5;
    titleLabel_->setGeometry(QRectF(kMargin, pictureHeight + kMargin, textWidth, titleHeight).toRect());
    const double descriptionTop = pictureHeight + kMargin + titleHeight;
    // Takes what is left above the bottom margin, and a height of 0 when the card is too low to
    // leave anything.
    descriptionLabel_->setGeometry(
        QRectF(kMargin, descriptionTop, textWidth, std::max(0.0, card.height() - descriptionTop - kMargin))
            .toRect());
}

} // namespace onboarding
