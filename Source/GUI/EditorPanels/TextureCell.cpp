/*
 * Builds a grid cell from four child widgets and fills it from a material record. The constructor
 * makes the children once and hides the title, the badge and the delete button, so a cell not yet
 * configured shows none of them. configure() then sets the id, text, picture and visibility for
 * one record and arms the drag last; prepareForReuse() drops the picture and the drag before the
 * next record. Pans and delete taps leave through the delegate and are dropped when there is none.
 */
#include "GUI/EditorPanels/TextureCell.h"

#include <QResizeEvent>

#include "GUI/AppShell/AppGlobals.h"
#include "GUI/Bindings/MaterialInformation.h"
#include "GUI/EditorPanels/ObjCell.h"
#include "GUI/Toolkit/AttributedLabel.h"
#include "GUI/Toolkit/Button.h"
#include "GUI/Toolkit/Defaults.h"
#include "GUI/Toolkit/Fonts.h"
#include "GUI/Toolkit/ImageOps.h"
#include "GUI/Toolkit/ImageStore.h"
#include "GUI/Toolkit/ImageView.h"
#include "GUI/Toolkit/Palette.h"

namespace editorpanels {

namespace {

constexpr int kTextureBadgeSide = 20;
constexpr int kTextureInset = 4;
constexpr int kTextureTitleHeight = 18;
constexpr int kTextureTitlePoints = 11;

} // namespace

TextureCell::TextureCell(QWidget* parent) : CatalogueDragCell(parent) {
    setObjectName(QString::fromLatin1(kReuseIdentifier));
    setBackgroundColor(Qt::white);
    // Siblings created later are drawn on top, so the picture comes first: it fills the whole
    // cell, under the title, badge and delete button.
    imageView_ = new toolkit::ImageView(this);
    imageView_->setObjectName(QStringLiteral("imageView"));
    imageView_->setContentMode(toolkit::ImageView::ContentMode::AspectFill);
    titleLabel_ = new toolkit::AttributedLabel(this);
    titleLabel_->setObjectName(QStringLiteral("titleLabel"));
    titleLabel_->setFont(toolkit::Fonts::system(kTextureTitlePoints));
    titleLabel_->setAlignment(Qt::AlignCenter);
    titleLabel_->setShrinksToFit(true);
    titleLabel_->setAutoFillBackground(true);
    vrImageView_ = new toolkit::ImageView(this);
    vrImageView_->setObjectName(QStringLiteral("vrImageView"));
    vrImageView_->setContentMode(toolkit::ImageView::ContentMode::AspectFit);
    vrImageView_->setImage(toolkit::ImageStore::shared().image(QString::fromLatin1(ObjCell::kVrBadgeImage),
                                                               QSizeF(kTextureBadgeSide, kTextureBadgeSide),
                                                               devicePixelRatioF()));
    deleteButton_ = new toolkit::Button(this);
    deleteButton_->setObjectName(QStringLiteral("deleteButton"));
    deleteButton_->setSymbol(QStringLiteral("xmark"));
    deleteButton_->setTitleColor(Qt::white);
    deleteButton_->setBackgroundColor(toolkit::Palette::homeRed().toQColor());
    deleteButton_->setFixedSize(kDeleteButtonSide, kDeleteButtonSide);

    // The looks the cell always has.
    setCornerRadius(kCornerRadius);
    // The label's automatic background fill uses the palette's Window role. White at alpha 0.3
    // keeps the text readable while the picture shows through.
    QPalette titleColours = titleLabel_->palette();
    QColor titleBackground(Qt::white);
    titleBackground.setAlphaF(static_cast<float>(kTitleBackgroundAlpha));
    titleColours.setColor(QPalette::Window, titleBackground);
    titleLabel_->setPalette(titleColours);
    setBorder(toolkit::Palette::lightGrey().toQColor(), kBorderWidth);
    // Half the fixed side, 22 / 2.0 = 11, turns the square button into a circle.
    deleteButton_->setCornerRadius(kDeleteButtonSide / 2.0);
    deleteButton_->setBorder(Qt::white, kDeleteBorderWidth);
    connect(deleteButton_, &toolkit::Button::clicked, this, [this] { deleteButtonTouched(); });
    titleLabel_->hide();
    vrImageView_->hide();
    deleteButton_->hide();
}

void TextureCell::resizeEvent(QResizeEvent* event) {
    CatalogueDragCell::resizeEvent(event);
    const QRect bounds = rect();
    imageView_->setGeometry(bounds);
    // In a cell 100 by 100 the title sits at x 4, y 100 - 18 - 4 = 78 and is 100 - 2 * 4 = 92
    // wide.
    titleLabel_->setGeometry(kTextureInset, bounds.height() - kTextureTitleHeight - kTextureInset,
                             bounds.width() - 2 * kTextureInset, kTextureTitleHeight);
    vrImageView_->setGeometry(kTextureInset, kTextureInset, kTextureBadgeSide, kTextureBadgeSide);
    // Only moved, as its size was fixed in the constructor: at width 100 its left edge is 100 - 22
    // - 4 = 74.
    deleteButton_->move(bounds.width() - kDeleteButtonSide - kTextureInset, kTextureInset);
}

void TextureCell::configure(const bindings::MaterialInformation& record, const QString& category) {
    setId(QString::fromStdString(record.getId()));
    titleLabel_->setText(QString::fromStdString(record.getId()));
    titleLabel_->setHidden(!shell::AppGlobals::shared().showsCatalogueIds);
    showThumbnail(record);
    // The delete button needs an imported material and the badge one that is not, so the two never
    // show together. An imported material listed under the favourites shows neither.
    const bool imported = record.getCategoryId() == kImportedCategory;
    deleteButton_->setVisible(imported && category != QLatin1String(kFavoritesCategory));
    vrImageView_->setVisible(
        !imported && record.hasVRMapping() &&
        toolkit::Defaults::standard().flag(QString::fromLatin1(ObjCell::kVrIndicatorKey)));
    enableDrag();
}

void TextureCell::showThumbnail(const bindings::MaterialInformation& record) {
    QImage thumbnail = toolkit::ImageOps::toQImage(record.getMaterialThumbnail());
    // The overlay colour is read only for a coloured material; its channels go to fromRgbF as
    // fractions of one, not as 0 to 255.
    if (record.getColored()) {
        const bindings::Rgb overlay = record.getOverlayColor();
        thumbnail = toolkit::ImageOps::colorized(thumbnail,
                                                 QColor::fromRgbF(overlay.red, overlay.green, overlay.blue));
    }
    imageView_->setImage(thumbnail);
}

void TextureCell::prepareForReuse() {
    CatalogueDragCell::prepareForReuse();
    // Without this the old picture would stay visible until the next configure().
    imageView_->setImage(QImage());
    removeDrag();
}

void TextureCell::didPanCell(toolkit::GestureRecognizer& pan) {
    // The path is dereferenced below, so a pan on a cell without one stops here.
    if (!dragIndexPath()) return;
    if (BrowserDelegate* receiver = delegate()) receiver->didPanTextureCell(this, &pan, *dragIndexPath());
}

void TextureCell::deleteButtonTouched() {
    if (BrowserDelegate* receiver = delegate()) receiver->didTapDeleteTextureButton(this);
}

} // namespace editorpanels
