/*
 * Shows one category as an icon above a title. The constructor builds the two child views and
 * fixes their look, configure fills them from a record, and resizeEvent places them by hand. The
 * icon's path runs from identifier to image name to picture, through setIconForCategory and then
 * setIcon, which records what it ended up showing.
 */
#include "GUI/EditorPanels/BrowserCell.h"

#include <QResizeEvent>

#include "GUI/Bindings/CategoryInformation.h"
#include "GUI/EditorPanels/CategoryIcons.h"
#include "GUI/Toolkit/AttributedLabel.h"
#include "GUI/Toolkit/DeviceProfile.h"
#include "GUI/Toolkit/Fonts.h"
#include "GUI/Toolkit/ImageStore.h"
#include "GUI/Toolkit/ImageView.h"
#include "GUI/Toolkit/Palette.h"

namespace editorpanels {

namespace {

constexpr int kCategoryInset = 6;
constexpr int kCategoryTitleHeight = 32;

} // namespace

BrowserCell::BrowserCell(QWidget* parent) : toolkit::CollectionViewCell(parent) {
    setObjectName(QString::fromLatin1(kReuseIdentifier));
    setBackgroundColor(Qt::white);
    icon_ = new toolkit::ImageView(this);
    icon_->setObjectName(QStringLiteral("icon"));
    icon_->setContentMode(toolkit::ImageView::ContentMode::AspectFit);
    text_ = new toolkit::AttributedLabel(this);
    text_->setObjectName(QStringLiteral("text"));
    text_->setFont(toolkit::Fonts::system(kTitlePoints));
    text_->setAlignment(Qt::AlignCenter);
    text_->setNumberOfLines(2);

    // The looks the cell always has.
    text_->setShrinksToFit(true);
    setBorder(toolkit::Palette::lightGrey().toQColor(), kBorderWidth);
    setCornerRadius(kCornerRadius);
    adjustFontForSmallScreen();
}

void BrowserCell::resizeEvent(QResizeEvent* event) {
    toolkit::CollectionViewCell::resizeEvent(event);
    const QRect bounds = rect();
    // The icon takes what the title strip leaves. In a cell of 100 by 120 it is 88 wide and 120 -
    // 32 - 12 = 76 high, from y 6 to 82; the title runs from 120 - 32 - 3 = 85 to 117, which
    // leaves 3 below it.
    icon_->setGeometry(kCategoryInset, kCategoryInset, bounds.width() - 2 * kCategoryInset,
                       bounds.height() - kCategoryTitleHeight - 2 * kCategoryInset);
    text_->setGeometry(kCategoryInset, bounds.height() - kCategoryTitleHeight - kCategoryInset / 2,
                       bounds.width() - 2 * kCategoryInset, kCategoryTitleHeight);
}

void BrowserCell::adjustFontForSmallScreen() {
    const toolkit::DeviceProfile& device = toolkit::DeviceProfile::current();
    // The height has to match exactly, and tablets are excluded whatever their height. On other
    // devices the font set in the constructor stays.
    if (device.idiom() != toolkit::DeviceProfile::Idiom::Pad &&
        device.nativeHeight() == kSmallScreenNativeHeight)
        text_->setFont(toolkit::Fonts::system(kSmallScreenTitlePoints));
}

void BrowserCell::configure(const bindings::CategoryInformation& record) {
    id_ = QString::fromStdString(record.getId());
    text_->setText(QString::fromStdString(record.getTitle()));
    setIconForCategory(id_);
}

void BrowserCell::setIconForCategory(const QString& identifier) {
    setIcon(QString::fromStdString(categoryIconName(identifier.toStdString())));
}

void BrowserCell::setIcon(const QString& name) {
    const toolkit::ImageStore& store = toolkit::ImageStore::shared();
    const double ratio = devicePixelRatioF();
    // The name is checked before drawing, so an unknown category still gets a picture. iconName_
    // then holds the symbol's name, not the one asked for.
    if (store.hasImage(name)) {
        iconName_ = name;
        img_ = store.image(name, QSizeF(kIconPoints, kIconPoints), ratio);
    } else {
        iconName_ = QString::fromLatin1(kMissingCategoryIconSymbol);
        img_ = store.symbol(iconName_, kIconPoints, ratio);
    }
    // Both branches have filled img_, so it can be dereferenced without a check.
    icon_->setImage(*img_);
}

} // namespace editorpanels
