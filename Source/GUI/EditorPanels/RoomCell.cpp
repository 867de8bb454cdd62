/*
 * Builds the whole cell once, in the constructor: a one-line bold label, an arrow image and the
 * layout that holds them. Both children let mouse events through, so a click on the name or the
 * arrow lands on the cell itself. No text is set here, so the label stays blank until a caller
 * writes to it through nameLabel().
 */
#include "GUI/EditorPanels/RoomCell.h"

#include <QHBoxLayout>
#include <numbers>

#include "GUI/Toolkit/DeviceProfile.h"
#include "GUI/Toolkit/Fonts.h"
#include "GUI/Toolkit/ImageOps.h"
#include "GUI/Toolkit/ImageStore.h"
#include "GUI/Toolkit/Palette.h"

namespace editorpanels {

namespace {

constexpr int kRoomCellInset = 16;
constexpr int kRoomNamePoints = 16;

} // namespace

RoomCell::RoomCell(QWidget* parent) : toolkit::TableViewCell(parent) {
    setObjectName(QString::fromLatin1(kIdentifier));
    setRestingBackground(toolkit::Palette::vmraThirdColor().toQColor());

    nameLabel_ = new toolkit::AttributedLabel(this);
    nameLabel_->setObjectName(QStringLiteral("nameLabel"));
    nameLabel_->setFont(toolkit::Fonts::bold(kRoomNamePoints));
    nameLabel_->setTextColor(Qt::black);
    nameLabel_->setNumberOfLines(1);
    nameLabel_->setAttribute(Qt::WA_TransparentForMouseEvents);

    // The back arrow as a template in black, turned to point the other way.
    accessoryImageView_ = new toolkit::ImageView(this);
    accessoryImageView_->setObjectName(QStringLiteral("accessoryImageView"));
    accessoryImageView_->setFixedSize(kAccessorySide, kAccessorySide);
    accessoryImageView_->setContentMode(toolkit::ImageView::ContentMode::AspectFit);
    accessoryImageView_->setAttribute(Qt::WA_TransparentForMouseEvents);
    const QImage arrow = toolkit::ImageStore::shared().image(QString::fromLatin1(kAccessoryImage),
                                                             QSizeF(kAccessorySide, kAccessorySide),
                                                             toolkit::DeviceProfile::current().scale());
    accessoryImageView_->setImage(
        toolkit::ImageOps::rotated(toolkit::ImageOps::tinted(arrow, Qt::black), std::numbers::pi));

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(kRoomCellInset, 0, kRoomCellInset, 0);
    // The stretch of 1 gives the label the spare width and keeps the fixed-size arrow at the far
    // end. In a cell 320 wide the label gets 320 - 2 * 16 - 18 = 270, less the layout's own
    // spacing between the two.
    row->addWidget(nameLabel_, 1);
    row->addWidget(accessoryImageView_);
}

} // namespace editorpanels
