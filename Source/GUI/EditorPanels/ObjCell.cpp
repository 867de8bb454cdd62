/*
 * Builds the cell's widgets once in the constructor, places them by hand at each resize, and fills
 * them from a record in configure(). The record decides the texts and which badges show; the
 * thumbnail is left to the caller. configure() ends by turning the drag on and prepareForReuse()
 * turns it off through disableDrag(). In between, didPanCell() hands pans to the delegate together
 * with the stored index path.
 */
#include "GUI/EditorPanels/ObjCell.h"

#include <QLabel>
#include <QResizeEvent>

#include "GUI/AppShell/AppGlobals.h"
#include "GUI/Bindings/ObjectInformation.h"
#include "GUI/Toolkit/AttributedLabel.h"
#include "GUI/Toolkit/Defaults.h"
#include "GUI/Toolkit/Fonts.h"
#include "GUI/Toolkit/ImageStore.h"
#include "GUI/Toolkit/ImageView.h"
#include "GUI/Toolkit/Palette.h"
#include "GUI/Toolkit/StyledView.h"

namespace editorpanels {

namespace {

constexpr int kObjBadgeSide = 20;
constexpr int kObjBadgeInset = 4;
constexpr int kObjNewLabelHeight = 16;
constexpr int kObjNewLabelPoints = 10;
constexpr int kObjTitleHeight = 18;
constexpr int kObjTitlePoints = 11;

} // namespace

ObjCell::ObjCell(QWidget* parent) : CatalogueDragCell(parent) {
    setObjectName(QString::fromLatin1(kReuseIdentifier));
    containerView_ = new toolkit::StyledView(this);
    containerView_->setObjectName(QStringLiteral("containerView"));
    containerView_->setBackgroundColor(Qt::white);
    // Sibling widgets stack in creation order, so the picture comes first and the title and badges
    // made after it are drawn over it.
    objectImageView_ = new toolkit::ImageView(containerView_);
    objectImageView_->setObjectName(QStringLiteral("objectImageView"));
    objectImageView_->setContentMode(toolkit::ImageView::ContentMode::AspectFit);
    objectTitleLabel_ = new toolkit::AttributedLabel(containerView_);
    objectTitleLabel_->setObjectName(QStringLiteral("objectTitleLabel"));
    objectTitleLabel_->setFont(toolkit::Fonts::system(kObjTitlePoints));
    objectTitleLabel_->setAlignment(Qt::AlignCenter);
    vrImageView_ = new toolkit::ImageView(containerView_);
    vrImageView_->setObjectName(QStringLiteral("vrImageView"));
    vrImageView_->setContentMode(toolkit::ImageView::ContentMode::AspectFit);
    vrImageView_->setImage(toolkit::ImageStore::shared().image(
        QString::fromLatin1(kVrBadgeImage), QSizeF(kObjBadgeSide, kObjBadgeSide), devicePixelRatioF()));
    newObjectLabel_ = new QLabel(toolkit::Texts::get(kNewText), containerView_);
    newObjectLabel_->setObjectName(QStringLiteral("newObjectLabel"));
    newObjectLabel_->setAlignment(Qt::AlignCenter);
    newObjectLabel_->setFont(toolkit::Fonts::bold(kObjNewLabelPoints));
    newObjectLabel_->setStyleSheet(
        QStringLiteral("QLabel { background: %1; color: white; border-radius: %2px; }")
            .arg(toolkit::Palette::vmraMainColor().toQColor().name())
            .arg(kCornerRadius));

    // The looks the cell always has.
    setCornerRadius(kCornerRadius);
    objectTitleLabel_->setShrinksToFit(true);
    containerView_->setCornerRadius(kCornerRadius);
    containerView_->setBorder(toolkit::Palette::lightGrey().toQColor(), kBorderWidth);
    // Nothing is known about the object yet, so these stay hidden until configure() decides.
    objectTitleLabel_->hide();
    vrImageView_->hide();
    newObjectLabel_->hide();
}

void ObjCell::resizeEvent(QResizeEvent* event) {
    CatalogueDragCell::resizeEvent(event);
    const QRect bounds = rect();
    containerView_->setGeometry(bounds);
    objectImageView_->setGeometry(bounds);
    // The picture fills the whole cell and the title strip lies over its bottom edge. In a cell
    // 100 wide and 120 high the strip starts at y = 102 and the badge on the right at x = 100 - 20
    // - 4 = 76.
    objectTitleLabel_->setGeometry(0, bounds.height() - kObjTitleHeight, bounds.width(), kObjTitleHeight);
    vrImageView_->setGeometry(bounds.width() - kObjBadgeSide - kObjBadgeInset, kObjBadgeInset, kObjBadgeSide,
                              kObjBadgeSide);
    // The width follows the translated text, with the inset as padding on both sides: a text 30
    // wide gives a label 38 wide.
    const int newWidth = newObjectLabel_->sizeHint().width() + 2 * kObjBadgeInset;
    newObjectLabel_->setGeometry(kObjBadgeInset, kObjBadgeInset, newWidth, kObjNewLabelHeight);
}

void ObjCell::configure(const bindings::ObjectInformation& record) {
    setId(QString::fromStdString(record.getId()));
    const bool showsIds = shell::AppGlobals::shared().showsCatalogueIds;
    objectTitleLabel_->setText(showsIds ? id() : QString::fromStdString(record.getTitle()));
    objectTitleLabel_->setHidden(!showsIds);
    // Visibility is set both ways here, for this badge and the next, so a reused cell cannot keep
    // a badge of its former object; prepareForReuse() leaves them alone.
    vrImageView_->setVisible(record.hasVRMapping() &&
                             toolkit::Defaults::standard().flag(QString::fromLatin1(kVrIndicatorKey)));
    newObjectLabel_->setVisible(record.isNew());
    enableDrag();
}

void ObjCell::disableDrag() {
    removeDrag();
    setDelegate(nullptr);
    setDragIndexPath(std::nullopt);
}

void ObjCell::prepareForReuse() {
    CatalogueDragCell::prepareForReuse();
    objectImageView_->setImage(QImage());
    objectTitleLabel_->setText(QString());
    disableDrag();
}

// Without an index path the pan is dropped, since the delegate could not tell which object is
// dragged.
void ObjCell::didPanCell(toolkit::GestureRecognizer& pan) {
    if (!dragIndexPath()) return;
    if (BrowserDelegate* receiver = delegate()) receiver->didPanObjectCell(this, &pan, *dragIndexPath());
}

} // namespace editorpanels
