/*
 * Builds a grid cell from a picture, a title and a clipped progress bar, and lays them out by
 * hand. The constructor makes the parts and then styles them; after that, the layout pass, the
 * locked state and the progress can each be applied on their own. The title's height is measured
 * first, and the picture gets what remains above the bar.
 */
#include "GUI/Onboarding/TrophyCell.h"

#include <QPainterPath>
#include <algorithm>
#include <cmath>

#include "GUI/Bindings/Trophy2.h"
#include "GUI/Onboarding/TrophyPicture.h"
#include "GUI/Toolkit/AttributedLabel.h"
#include "GUI/Toolkit/Fonts.h"
#include "GUI/Toolkit/ImageView.h"
#include "GUI/Toolkit/Palette.h"
#include "GUI/Toolkit/ProgressView.h"
#include "GUI/Toolkit/StyledView.h"
#include "GUI/Toolkit/ViewStyle.h"

namespace onboarding {

// The order matters: awakeFromNib() uses the parts loadViewFromNib() makes. Called from a
// constructor, it runs this class's version, not a subclass's override.
TrophyCell::TrophyCell(QWidget* parent) : toolkit::CollectionViewCell(parent) {
    loadViewFromNib();
    awakeFromNib();
}

TrophyCell::~TrophyCell() = default;

void TrophyCell::loadViewFromNib() {
    imageView_ = new toolkit::ImageView(this);
    imageView_->setObjectName(QStringLiteral("trophyImage"));
    imageView_->setContentMode(toolkit::ImageView::ContentMode::AspectFit);
    titleLabel_ = new toolkit::AttributedLabel(this);
    titleLabel_->setObjectName(QStringLiteral("trophyTitle"));
    titleLabel_->setFont(toolkit::Fonts::system(kTitlePoints, toolkit::Fonts::Weight::Semibold));
    titleLabel_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    titleLabel_->setNumberOfLines(2);
    progressBar_ = new toolkit::StyledView(this);
    progressBar_->setObjectName(QStringLiteral("trophyProgressBar"));
    progressView_ = new toolkit::ProgressView(progressBar_);
    progressView_->setObjectName(QStringLiteral("trophyProgress"));
    // Made after the progress view, so it is drawn over it; both fill the same rectangle.
    progressLabel_ = new toolkit::AttributedLabel(progressBar_);
    progressLabel_->setObjectName(QStringLiteral("trophyProgressLabel"));
    progressLabel_->setFont(toolkit::Fonts::bold(kProgressPoints));
    progressLabel_->setAlignment(Qt::AlignCenter);
}

void TrophyCell::awakeFromNib() {
    progressBar_->setCornerRadius(kProgressBarCornerRadius);
    progressView_->setTrackColor(toolkit::Palette::darkGrey().toQColor());
    progressLabel_->setTextColor(Qt::white);
    toolkit::setAlpha(imageView_, kLockedAlpha);
    toolkit::setAlpha(titleLabel_, kLockedAlpha);
}

void TrophyCell::layoutSubviews() {
    toolkit::CollectionViewCell::layoutSubviews();
    const double width = std::max(0.0, this->width() - 2 * kMargin);
    // In a cell of 110 by 160 the content is 94 wide and the bar starts at 160 - 8 - 16 = 136. A
    // title 30 high leaves the picture min(94, 136 - 16 - 30) = 90, so the title runs from 102 to
    // 132. The lower limits keep a tiny cell from giving negative sizes.
    const double barTop = std::max(kMargin, height() - kMargin - kProgressBarHeight);
    const double titleHeight = titleLabel_->fittedHeight(width);
    const double pictureSide = std::max(0.0, std::min(width, barTop - 2 * kMargin - titleHeight));
    imageView_->setGeometry(
        QRectF((this->width() - pictureSide) / 2, kMargin, pictureSide, pictureSide).toRect());
    titleLabel_->setGeometry(
        QRectF(kMargin, kMargin + pictureSide + kMargin / 2, width, titleHeight).toRect());
    // Rounded once here, so that the clip and both children share the same whole-pixel size.
    const QRect bar = QRectF(kMargin, barTop, width, kProgressBarHeight).toRect();
    progressBar_->setGeometry(bar);
    // The frame clips what it holds to its rounded shape.
    QPainterPath clip;
    clip.addRoundedRect(QRectF(0, 0, bar.width(), bar.height()), kProgressBarCornerRadius,
                        kProgressBarCornerRadius);
    progressBar_->setMaskPath(clip);
    progressView_->setGeometry(0, 0, bar.width(), bar.height());
    progressLabel_->setGeometry(0, 0, bar.width(), bar.height());
}

void TrophyCell::setTrophyImage(bool unlocked, const QString& imageName) {
    const double alpha = unlocked ? kUnlockedAlpha : kLockedAlpha;
    // Both alphas are set for either state, so a reused cell keeps nothing of its last trophy's
    // look.
    toolkit::setAlpha(imageView_, alpha);
    toolkit::setAlpha(titleLabel_, alpha);
    // Drawn at the width the picture can take at most; none leaves the view empty.
    imageView_->setImage(
        trophyPicture(imageName, kItemWidth - 2 * kMargin, PictureFit::Fit, !unlocked, devicePixelRatioF()));
}

void TrophyCell::updateProgress(const bindings::Trophy2& trophy) {
    const float ratio = static_cast<float>(trophy.count) / static_cast<float>(trophy.unlockValue);
    // The finite check comes before the cap: an infinite ratio would otherwise be capped to 1 and
    // show a full bar.
    const float shown = std::isfinite(ratio) ? std::min(ratio, 1.0f) : 0.0f;
    progressView_->setProgress(shown, false);
    // The cast drops the fraction: 7 of 8 gives 87.5 and reads 87 %, and 199 of 200 still reads 99
    // %.
    const int percent = static_cast<int>(shown * 100.0f);
    progressLabel_->setText(QStringLiteral("%1 %").arg(percent));
}

} // namespace onboarding
