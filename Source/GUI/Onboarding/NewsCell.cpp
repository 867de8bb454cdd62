/*
 * Shows one news entry as a rounded white card with a tinted icon on the left and a title over a
 * description beside it. The constructor builds the views without placing them, configure() fills
 * them from the news table by key, and resizeEvent() does all the positioning. The icon and labels
 * are children of the card, so their coordinates start at the card's corner, not the cell's.
 */
#include "GUI/Onboarding/NewsCell.h"

#include <algorithm>

#include "GUI/Onboarding/NewsContent.h"
#include "GUI/Toolkit/AttributedLabel.h"
#include "GUI/Toolkit/Fonts.h"
#include "GUI/Toolkit/ImageOps.h"
#include "GUI/Toolkit/ImageStore.h"
#include "GUI/Toolkit/ImageView.h"
#include "GUI/Toolkit/Palette.h"
#include "GUI/Toolkit/StyledView.h"

namespace onboarding {

NewsCell::NewsCell(QWidget* parent) : toolkit::TableViewCell(parent) {
    setObjectName(QString::fromLatin1(kIdentifier));
    setRestingBackground(Qt::transparent);
    containerView_ = new toolkit::StyledView(this);
    containerView_->setObjectName(QStringLiteral("containerView"));
    // Lets mouse events over the card reach the cell itself.
    containerView_->setAttribute(Qt::WA_TransparentForMouseEvents);
    containerView_->setBackgroundColor(Qt::white);
    containerView_->setCornerRadius(kCornerRadius);
    iconImageView_ = new toolkit::ImageView(containerView_);
    iconImageView_->setObjectName(QStringLiteral("iconImageView"));
    iconImageView_->setContentMode(toolkit::ImageView::ContentMode::AspectFit);
    titleLabel_ = new toolkit::AttributedLabel(containerView_);
    titleLabel_->setObjectName(QStringLiteral("titleLabel"));
    titleLabel_->setFont(toolkit::Fonts::bold(kTitleFontSize));
    titleLabel_->setTextColor(toolkit::Palette::vmraMainColor().toQColor());
    titleLabel_->setNumberOfLines(1);
    descriptionLabel_ = new toolkit::AttributedLabel(containerView_);
    descriptionLabel_->setObjectName(QStringLiteral("descriptionLabel"));
    descriptionLabel_->setFont(toolkit::Fonts::system(kDescriptionFontSize));
    descriptionLabel_->setTextColor(toolkit::Palette::darkGrey().toQColor());
    descriptionLabel_->setNumberOfLines(kDescriptionLines);
}

void NewsCell::configure(const QString& key) {
    const QHash<QString, NewsContent>& table = newsContents();
    const auto found = table.constFind(key);
    // An unknown key returns before anything is touched, so the cell keeps its previous content.
    if (found == table.constEnd()) return;
    const QImage icon = toolkit::ImageStore::shared().image(found->image, QSizeF(kIconSize, kIconSize),
                                                            std::max(1.0, devicePixelRatioF()));
    // A missing icon sets an empty image, which replaces the picture of an earlier entry, and
    // skips the tinting.
    iconImageView_->setImage(
        icon.isNull() ? QImage()
                      : toolkit::ImageOps::tinted(icon, toolkit::Palette::vmraSecondColor().toQColor()));
    titleLabel_->setText(toolkit::Texts::get(found->title));
    descriptionLabel_->setText(toolkit::Texts::get(found->content));
    setAccessibleName(titleLabel_->text());
}

void NewsCell::resizeEvent(QResizeEvent* event) {
    toolkit::TableViewCell::resizeEvent(event);
    const QRectF card =
        QRectF(rect()).adjusted(kHorizontalMargin, kVerticalMargin, -kHorizontalMargin, -kVerticalMargin);
    containerView_->setGeometry(card.toRect());
    iconImageView_->setGeometry(
        QRectF(kInnerMargin, (card.height() - kIconSize) / 2, kIconSize, kIconSize).toRect());
    const double textLeft = kInnerMargin + kIconSize + kInnerMargin;
    // The text column gives up an inner margin on the right as well; a card too narrow for it gets
    // width 0 rather than a negative one.
    const double textWidth = std::max(0.0, card.width() - textLeft - kInnerMargin);
    const double titleHeight = titleLabel_->fittedHeight(static_cast<int>(textWidth));
    // The description gets at most what the title, the spacing and a vertical margin at top and
    // bottom leave. On a very low card this is negative, so it is clamped to 0 when the label is
    // placed.
    const double descriptionHeight =
        std::min(card.height() - 2 * kVerticalMargin - titleHeight - kTextSpacing,
                 static_cast<double>(descriptionLabel_->fittedHeight(static_cast<int>(textWidth))));
    // Centres the two texts as one block. For example, with a card 100 high, title 20, spacing 4,
    // description 40 and margin 8, the cap is 60 and the top is 18; the description then runs from
    // 42 to 82. A description at the cap puts the top exactly at the margin, 8.
    const double top =
        std::max(kVerticalMargin, (card.height() - titleHeight - kTextSpacing - descriptionHeight) / 2);
    titleLabel_->setGeometry(QRectF(textLeft, top, textWidth, titleHeight).toRect());
    descriptionLabel_->setGeometry(
        QRectF(textLeft, top + titleHeight + kTextSpacing, textWidth, std::max(0.0, descriptionHeight))
            .toRect());
}

} // namespace onboarding
