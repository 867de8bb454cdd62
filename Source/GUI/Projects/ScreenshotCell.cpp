/*
 * Draws one grid cell and keeps its picture, labels and selection mark in step with how the screen
 * uses it. One configure overload takes a file path and may get its picture later through the
 * loader; the other takes a ready image with a name and a count. The path and the cell's token tie
 * a late picture to the use that asked for it. Changing the editing flag shows nothing by itself:
 * updateEditingState has to follow.
 */
#include "GUI/Projects/ScreenshotCell.h"

#include <QLabel>
#include <algorithm>
#include <cmath>

#include "GUI/Projects/RoundedImageView.h"
#include "GUI/Projects/ScreenshotImageLoader.h"
#include "GUI/Toolkit/ActivityIndicator.h"
#include "GUI/Toolkit/AttributedLabel.h"
#include "GUI/Toolkit/Color.h"
#include "GUI/Toolkit/Fonts.h"
#include "GUI/Toolkit/ImageStore.h"
#include "GUI/Toolkit/Palette.h"
#include "GUI/Toolkit/StyledView.h"
#include "GUI/Toolkit/Texts.h"

namespace projects {

ScreenshotCell::ScreenshotCell(QWidget* parent)
    : toolkit::CollectionViewCell(parent), containerView_(new toolkit::StyledView(this)),
      screenshotImageView_(new RoundedImageView(containerView_)),
      titleLabel_(new toolkit::AttributedLabel(containerView_)), infoLabel_(new QLabel(containerView_)),
      containerSelectedView_(new RoundedImageView(containerView_)),
      selectedView_(new RoundedImageView(containerSelectedView_)),
      loadingIndicator_(new toolkit::ActivityIndicator(containerView_)) {
    setObjectName(QString::fromLatin1(kIdentifier));
    containerView_->setObjectName(QStringLiteral("containerView"));
    screenshotImageView_->setObjectName(QStringLiteral("screenshotImageView"));
    titleLabel_->setObjectName(QStringLiteral("titleLabel"));
    infoLabel_->setObjectName(QStringLiteral("infoLabel"));
    containerSelectedView_->setObjectName(QStringLiteral("containerSelectedView"));
    selectedView_->setObjectName(QStringLiteral("selectedView"));
    loadingIndicator_->setObjectName(QStringLiteral("loadingIndicator"));
    // The clicks belong to the cell.
    for (QWidget* child : findChildren<QWidget*>()) child->setAttribute(Qt::WA_TransparentForMouseEvents);
    setupView();
    updateEditingState();
}

void ScreenshotCell::setupView() {
    titleLabel_->setFont(toolkit::Fonts::system(14, toolkit::Fonts::Weight::Semibold));
    titleLabel_->setAlignment(Qt::AlignCenter);
    titleLabel_->setNumberOfLines(1);
    titleLabel_->setShrinksToFit(true);
    infoLabel_->setFont(toolkit::Fonts::system(12));
    infoLabel_->setAlignment(Qt::AlignCenter);
    screenshotImageView_->setCornerRadius(kImageCornerRadius);
    screenshotImageView_->setBorder(toolkit::StandardColors::lightGray.toQColor(), kImageBorderWidth);
    // Half of the 26 side, so a radius of 13 turns the square into a circle.
    containerSelectedView_->setCornerRadius(kMarkSide / 2);
    selectedView_->setCornerRadius(kMarkSide / 2);
    loadingIndicator_->setHidesWhenStopped(true);
    loadingIndicator_->stopAnimating();
}

void ScreenshotCell::updateEditingState() {
    selectedView_->setVisible(isEditing_);
    containerSelectedView_->setVisible(isEditing_);
    QColor backdrop = toolkit::Palette::darkGrey().toQColor();
    backdrop.setAlphaF(static_cast<float>(kEditingBackdropAlpha));
    containerSelectedView_->setBackgroundColor(isEditing_ ? backdrop : QColor(Qt::transparent));
    updateSelectionState();
}

void ScreenshotCell::updateSelectionState() {
    // Outside editing the mark is hidden, so its old image may stay; updateEditingState comes
    // through here again when editing starts.
    if (!isEditing_) return;
    if (isSelected()) {
        const double dpr = std::max(1.0, devicePixelRatioF());
        selectedView_->setImage(toolkit::ImageStore::shared().image(QString::fromLatin1(kCheckImage),
                                                                    QSizeF(kMarkSide, kMarkSide), dpr));
        selectedView_->setBorder(Qt::white, kMarkBorderWidth);
    } else {
        selectedView_->setImage(QImage());
        selectedView_->setBorder(QColor(), 0);
    }
}

void ScreenshotCell::setSelected(bool selected) {
    // The base class goes first, because updateSelectionState reads isSelected() and not the
    // argument.
    toolkit::CollectionViewCell::setSelected(selected);
    updateSelectionState();
}

QSize ScreenshotCell::imagePixelSize() const {
    const double dpr = std::max(1.0, devicePixelRatioF());
    return toolkit::ImageStore::pixelSize(QSizeF(screenshotImageView_->size()), dpr);
}

void ScreenshotCell::configure(const QString& imagePath) {
    imagePath_ = imagePath;
    titleLabel_->setText(QString());
    infoLabel_->setText(QString());
    screenshotImageView_->setImage(QImage());
    // The labels were emptied just above, so this layout gives the picture the whole cell, and
    // imagePixelSize() below then measures that frame and not the one left by an earlier use.
    layoutSubviews();
    const Token token = this->token();
    const auto show = [this, token, imagePath](const QImage& image) {
        // The path test also drops a picture when the cell was configured again for another file
        // under the same token.
        if (!isCurrent(token) || imagePath_ != imagePath) return;
        loadingIndicator_->stopAnimating();
        screenshotImageView_->setImage(image);
    };
    if (!loader_) {
        // Without a loader the file is decoded during this call, and the spinner is never started.
        show(ScreenshotImageLoader::decode(imagePath, imagePixelSize()));
        return;
    }
    // Started before the load, so that show would still stop it if the loader answered at once.
    loadingIndicator_->startAnimating();
    loader_->load(imagePath, imagePixelSize(), this, show);
}

void ScreenshotCell::configure(const QString& projectName, const QImage& image, int screenshotCount) {
    // With no path kept, a file picture still on its way no longer matches and cannot replace this
    // image.
    imagePath_.clear();
    // "Home/Kitchen" is titled "Kitchen"; a name without a slash is kept whole.
    const qsizetype slash = projectName.lastIndexOf(QLatin1Char('/'));
    titleLabel_->setText(slash < 0 ? projectName : projectName.mid(slash + 1));
    infoLabel_->setText(
        QStringLiteral("%1 %2").arg(screenshotCount).arg(toolkit::Texts::get(kCountDescription)));
    loadingIndicator_->stopAnimating();
    screenshotImageView_->setImage(image);
    // Comes after the texts are set, since they decide whether the label band takes room from the
    // image.
    layoutSubviews();
}

void ScreenshotCell::prepareForReuse() {
    toolkit::CollectionViewCell::prepareForReuse();
    // The editing flag outlives reuse, so the mark follows it here and not a default.
    selectedView_->setVisible(isEditing_);
    screenshotImageView_->setImage(QImage());
    imagePath_.clear();
    loadingIndicator_->stopAnimating();
}

void ScreenshotCell::layoutSubviews() {
    containerView_->setGeometry(rect());
    // One text is enough to reserve both lines: a cell 120 high leaves 80 for the image, or all
    // 120 when both are empty. A cell under 40 high with labels gets an image height of 0, not a
    // negative one.
    const bool labels = !titleLabel_->text().isEmpty() || !infoLabel_->text().isEmpty();
    const int labelBand = labels ? static_cast<int>(2 * kLabelHeight) : 0;
    const int imageHeight = std::max(0, height() - labelBand);
    screenshotImageView_->setGeometry(0, 0, width(), imageHeight);
    titleLabel_->setGeometry(0, imageHeight, width(), static_cast<int>(kLabelHeight));
    infoLabel_->setGeometry(0, imageHeight + static_cast<int>(kLabelHeight), width(),
                            static_cast<int>(kLabelHeight));
    titleLabel_->setVisible(labels);
    infoLabel_->setVisible(labels);
    const int side = static_cast<int>(kMarkSide);
    const int inset = static_cast<int>(kMarkInset);
    // Measured from the image's bottom right corner, not the cell's, so the mark stays clear of
    // the labels: with a width of 100 and an image height of 80 it stands at 66, 46.
    containerSelectedView_->setGeometry(width() - side - inset, imageHeight - side - inset, side, side);
    selectedView_->setGeometry(0, 0, side, side);
    const QSize spinner = loadingIndicator_->sizeHint();
    loadingIndicator_->setGeometry((width() - spinner.width()) / 2, (imageHeight - spinner.height()) / 2,
                                   spinner.width(), spinner.height());
}

} // namespace projects
