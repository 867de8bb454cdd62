/*
 * Lays out the caption, the name and a framed image in one row when the cell is made, then lets
 * configure fill in what depends on the material. The caption is fixed text, so configure leaves
 * it alone. Both of its branches set an image, so a cell configured again for another material
 * does not keep the previous picture.
 */
#include "GUI/EditorPanels/MaterialCell.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include "GUI/Bindings/Application.h"
#include "GUI/EditorPanels/BarStyle.h"
#include "GUI/Toolkit/Color.h"
#include "GUI/Toolkit/Fonts.h"
#include "GUI/Toolkit/ImageOps.h"
#include "GUI/Toolkit/Palette.h"

namespace editorpanels {

namespace {

constexpr int kMaterialCellInset = 16;
constexpr int kMaterialCellSpacing = 8;
constexpr int kMaterialCaptionPoints = 16;

} // namespace

MaterialCell::MaterialCell(QWidget* parent) : toolkit::TableViewCell(parent) {
    setObjectName(QString::fromLatin1(kIdentifier));
    setRestingBackground(toolkit::Palette::vmraThirdColor().toQColor());

    materialLabel_ = new toolkit::AttributedLabel(this);
    materialLabel_->setObjectName(QStringLiteral("materialLabel"));
    materialLabel_->setFont(toolkit::Fonts::bold(kMaterialCaptionPoints));
    materialLabel_->setTextColor(Qt::black);
    materialLabel_->setNumberOfLines(1);
    materialLabel_->setText(toolkit::Texts::get(kCaption));
    materialNameLabel_ = new toolkit::AttributedLabel(this);
    materialNameLabel_->setObjectName(QStringLiteral("materialNameLabel"));
    materialNameLabel_->setFont(toolkit::Fonts::system(kMaterialCaptionPoints));
    materialNameLabel_->setNumberOfLines(1);
    // A hidden widget takes no room in the row, so the caption runs up to the image; configure
    // still writes the text.
    materialNameLabel_->hide();

    materialImageFrame_ = new toolkit::StyledView(this);
    materialImageFrame_->setObjectName(QStringLiteral("materialImageFrame"));
    materialImageFrame_->setFixedSize(kImageSide, kImageSide);
    materialImageFrame_->setCornerRadius(kImageCornerRadius);
    materialImageFrame_->setBorder(toolkit::StandardColors::lightGray.toQColor(), kImageBorderWidth);
    // The image view is a child of the frame and fills it through a layout without margins, so the
    // frame's fixed 34-point square also decides the image's size.
    materialImageView_ = new toolkit::ImageView(materialImageFrame_);
    materialImageView_->setObjectName(QStringLiteral("materialImageView"));
    materialImageView_->setContentMode(toolkit::ImageView::ContentMode::ScaleToFill);
    auto* frame = new QVBoxLayout(materialImageFrame_);
    frame->setContentsMargins(0, 0, 0, 0);
    frame->addWidget(materialImageView_);

    // Mouse events pass through the three parts to the cell itself, so a press on the caption or
    // the image counts as a press on the cell.
    for (QWidget* part : {static_cast<QWidget*>(materialLabel_), static_cast<QWidget*>(materialNameLabel_),
                          static_cast<QWidget*>(materialImageFrame_)})
        part->setAttribute(Qt::WA_TransparentForMouseEvents);

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(kMaterialCellInset, 0, kMaterialCellInset, 0);
    row->setSpacing(kMaterialCellSpacing);
    // The only stretch in the row goes to the caption, which takes the spare width and keeps the
    // image at the right edge.
    row->addWidget(materialLabel_, 1);
    row->addWidget(materialNameLabel_);
    row->addWidget(materialImageFrame_);
}

// A material named Oak gives "- Oak"; one without a name gives just the dash and space. An image
// that is absent and one that is an empty string are treated alike.
void MaterialCell::configure(const MaterialSurface& material) {
    materialNameLabel_->setText(QStringLiteral("- ") + material.name.value_or(QString()));
    if (material.image && !material.image->isEmpty()) {
        materialImageView_->setImage(
            toolkit::ImageOps::toQImage(coreApp().loadImage(material.image->toStdString())));
    } else {
        // The square takes the view's size at this moment, which may be from before the layout has
        // run; being one flat colour, it looks the same when ScaleToFill stretches it.
        materialImageView_->setImage(
            toolkit::ImageOps::solidColorImage(Qt::white, materialImageView_->size()));
    }
}

} // namespace editorpanels
