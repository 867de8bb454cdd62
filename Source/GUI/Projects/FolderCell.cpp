/*
 * Builds a folder tile from five child widgets, places them by hand from the cell's current width,
 * and shows editing, selection and presses through the CellStyle helpers. The constructor creates
 * the children and runs setupCell() for the fixed styling, while layoutSubviews() owns the
 * geometry. isEditing_ is the shared state: it gates changes to the check mark and decides whether
 * the check view is visible after reuse. Setting the flag only stores it, so the look changes with
 * the next updateEditingAppearance().
 */
#include "GUI/Projects/FolderCell.h"

#include "GUI/Projects/CellStyle.h"
#include "GUI/Projects/RoundedImageView.h"
#include "GUI/Toolkit/AttributedLabel.h"
#include "GUI/Toolkit/Fonts.h"
#include "GUI/Toolkit/ImageStore.h"
#include "GUI/Toolkit/ImageView.h"
#include "GUI/Toolkit/StyledView.h"

namespace projects {

namespace {

constexpr double kFolderImageShare = 0.6; // of the cell's width

} // namespace

FolderCell::FolderCell(QWidget* parent)
    : toolkit::CollectionViewCell(parent), containerView_(new toolkit::StyledView(this)),
      folderImageView_(new toolkit::ImageView(this)), containerSelectedView_(new RoundedImageView(this)),
      selectedView_(new RoundedImageView(this)), titleLabel_(new toolkit::AttributedLabel(this)) {
    setObjectName(QString::fromLatin1(kReuseIdentifier));
    containerView_->setObjectName(QStringLiteral("containerView"));
    folderImageView_->setObjectName(QStringLiteral("folderImageView"));
    containerSelectedView_->setObjectName(QStringLiteral("containerSelectedView"));
    selectedView_->setObjectName(QStringLiteral("selectedView"));
    titleLabel_->setObjectName(QStringLiteral("titleLabel"));
    // Runs after all five children exist, since findChildren() sees only those already created.
    // With mouse events passed through, a click on the picture or the title reaches the cell.
    for (QWidget* child : findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        child->setAttribute(Qt::WA_TransparentForMouseEvents);
    resize(CellStyle::kPreferredSize.toSize());
    setupCell();
}

void FolderCell::setupCell() {
    containerView_->setBackgroundColor(Qt::white);
    containerView_->setCornerRadius(CellStyle::kCornerRadius);
    titleLabel_->setFont(toolkit::Fonts::bold(CellStyle::kTitlePoints));
    titleLabel_->setAlignment(Qt::AlignCenter);
    titleLabel_->setNumberOfLines(1);
    titleLabel_->setShrinksToFit(true);
    setCornerRadius(CellStyle::kCornerRadius);
    containerSelectedView_->setCornerRadius(CellStyle::kCheckSide / 2);
    selectedView_->setCornerRadius(CellStyle::kCheckSide / 2);
    folderImageView_->setContentMode(toolkit::ImageView::ContentMode::AspectFit);
    // The picture is requested once, at the size it has in a cell of the preferred width. In a
    // cell of another width layoutSubviews() only resizes the view, and the aspect-fit mode scales
    // this same image.
    const double side = CellStyle::kPreferredSize.width() * kFolderImageShare;
    folderImageView_->setImage(toolkit::ImageStore::shared().image(QString::fromLatin1(kFolderImage),
                                                                   QSizeF(side, side), devicePixelRatioF()));
    updateEditingAppearance();
}

void FolderCell::layoutSubviews() {
    toolkit::CollectionViewCell::layoutSubviews();
    containerView_->setGeometry(rect());
    const double side = width() * kFolderImageShare;
    // The image area is a square, so this is its width too. With a width of 100 and an inset of
    // 10, side is 60 and imageHeight 80, which puts the picture at x 20 and y 10 + 10 = 20.
    const double imageHeight = width() - 2 * CellStyle::kInset;
    folderImageView_->setGeometry(
        QRectF((width() - side) / 2, CellStyle::kInset + (imageHeight - side) / 2, side, side).toRect());
    titleLabel_->setGeometry(QRectF(CellStyle::kInset, CellStyle::kInset + imageHeight + 4,
                                    width() - 2 * CellStyle::kInset, CellStyle::kTitleHeight)
                                 .toRect());
    const QRectF ring = CellStyle::checkRingFrame(width());
    containerSelectedView_->setGeometry(ring.toRect());
    // Same frame as the ring: the check view was created later, so it is stacked on top of it.
    selectedView_->setGeometry(ring.toRect());
}

void FolderCell::updateEditingAppearance() {
    CellStyle::applyEditing(isEditing_, containerSelectedView_, selectedView_);
}

void FolderCell::updateSelectionAppearance() {
    if (!isEditing_) return;
    CellStyle::applySelection(isSelected(), selectedView_, kCheckImage);
}

void FolderCell::setSelected(bool selected) {
    toolkit::CollectionViewCell::setSelected(selected);
    updateSelectionAppearance();
}

void FolderCell::setHighlighted(bool highlighted) {
    // Compared before the base call replaces the old value, so a repeated call with the same value
    // does not start the press effect again.
    const bool changed = highlighted != isHighlighted();
    toolkit::CollectionViewCell::setHighlighted(highlighted);
    if (!changed) return;
    if (highlighted)
        CellStyle::press(this);
    else
        CellStyle::release(this);
}

void FolderCell::prepareForReuse() {
    toolkit::CollectionViewCell::prepareForReuse();
    // The editing flag survives reuse, so the check view is brought back in line with it, whatever
    // the previous item left.
    selectedView_->setVisible(isEditing_);
}

} // namespace projects
