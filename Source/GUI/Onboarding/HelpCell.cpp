/*
 * Lays out one help topic as a picture above a title strip, with a media view and a spinner over
 * the picture. Construction sets the fixed look, configure() replaces only the title and image,
 * and each layout pass places the four parts from the cell's current size. Playing a video or
 * starting the spinner is left to users of the accessors.
 */
#include "GUI/Onboarding/HelpCell.h"

#include <QPainterPath>
#include <algorithm>

#include "GUI/Onboarding/Support.h"
#include "GUI/Toolkit/ActivityIndicator.h"
#include "GUI/Toolkit/AttributedLabel.h"
#include "GUI/Toolkit/Color.h"
#include "GUI/Toolkit/Fonts.h"
#include "GUI/Toolkit/RoundedImageView.h"
#include "GUI/Toolkit/StyledView.h"

namespace onboarding {

HelpCell::HelpCell(QWidget* parent)
    : toolkit::CollectionViewCell(parent), imageView_(new toolkit::RoundedImageView(this)),
      mediaView_(new toolkit::StyledView(this)), titleLabel_(new toolkit::AttributedLabel(this)),
      loading_(new toolkit::ActivityIndicator(this)) {
    setObjectName(QString::fromLatin1(kReuseIdentifier));
    imageView_->setObjectName(QStringLiteral("imageView"));
    mediaView_->setObjectName(QStringLiteral("mediaView"));
    titleLabel_->setObjectName(QStringLiteral("titleLabel"));
    loading_->setObjectName(QStringLiteral("loading"));
    // The cell takes the clicks: its parts only show.
    for (QWidget* part : {static_cast<QWidget*>(imageView_), static_cast<QWidget*>(mediaView_),
                          static_cast<QWidget*>(titleLabel_), static_cast<QWidget*>(loading_)})
        part->setAttribute(Qt::WA_TransparentForMouseEvents);
    titleLabel_->setFont(toolkit::Fonts::system(kTitlePoints, toolkit::Fonts::Weight::Semibold));
    titleLabel_->setAlignment(Qt::AlignCenter);
    titleLabel_->setNumberOfLines(2);
    setupView();
}

void HelpCell::setupView() {
    titleLabel_->setText(QString());
    setCornerRadius(kCornerRadius);
    mediaView_->setCornerRadius(kCornerRadius);
    imageView_->setCornerRadius(kCornerRadius);
    imageView_->setBorder(toolkit::StandardColors::lightGray.toQColor(), kImageBorderWidth);
    loading_->setHidesWhenStopped(true);
    loading_->hide();
}

void HelpCell::configure(const Support& support) {
    // A missing title or image is written as an empty one, so a cell that is configured again does
    // not keep the previous topic's.
    titleLabel_->setText(support.title.value_or(QString()));
    imageView_->setImage(support.image.value_or(QImage()));
}

// The picture over the cell's width and all its height but the title's; the media view
// over the picture, clipped to the same rounded shape; the spinner in the picture's centre.
void HelpCell::layoutSubviews() {
    toolkit::CollectionViewCell::layoutSubviews();
    // A cell of 200 by 186 gives a 200 by 150 picture and a title from y = 150 to 186; below
    // kTitleHeight the picture's height stops at 0 instead of going negative.
    const QRectF picture(0, 0, width(), std::max(0.0, height() - kTitleHeight));
    imageView_->setGeometry(picture.toRect());
    // The mask is rebuilt only when the picture's rectangle changes; its path starts at (0, 0)
    // because it is in the media view's own coordinates.
    if (mediaView_->geometry() != picture.toRect()) {
        mediaView_->setGeometry(picture.toRect());
        QPainterPath shape;
        shape.addRoundedRect(QRectF(QPointF(0, 0), picture.size()), kCornerRadius, kCornerRadius);
        mediaView_->setMaskPath(shape);
    }
    titleLabel_->setGeometry(QRectF(0, picture.bottom(), width(), kTitleHeight).toRect());
    const QSize spinner = loading_->sizeHint();
    loading_->setGeometry(
        QRect(QPoint(0, 0), spinner)
            .translated(picture.center().toPoint() - QPoint(spinner.width() / 2, spinner.height() / 2)));
}

} // namespace onboarding
