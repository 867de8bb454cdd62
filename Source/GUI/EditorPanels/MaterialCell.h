#pragma once
// The head of a material's section on the quantities screen: the caption "Material" and
// the material's image from the catalogue (a plain white square when it has none). The
// material's name is set too but stays hidden. Reuse identifier "MaterialCell". Owned by
// its table; main thread.

#include <QPointer>

#include "GUI/EditorPanels/QuantityRecords.h"
#include "GUI/Toolkit/AttributedLabel.h"
#include "GUI/Toolkit/ImageView.h"
#include "GUI/Toolkit/StyledView.h"
#include "GUI/Toolkit/TableViewCell.h"
#include "GUI/Toolkit/Texts.h"

namespace editorpanels {

class MaterialCell : public toolkit::TableViewCell {
    Q_OBJECT
public:
    static constexpr const char* kIdentifier = "MaterialCell";
    static constexpr toolkit::TextKey kCaption{"METRE_MATERIAL_CELL_MATERIAL_NAME_LABEL_TEXT"};
    static constexpr double kImageCornerRadius = 5;
    static constexpr double kImageBorderWidth = 0.5;
    static constexpr int kImageSide = 34;

    explicit MaterialCell(QWidget* parent = nullptr);

    toolkit::AttributedLabel* materialLabel() const { return materialLabel_; }
    toolkit::AttributedLabel* materialNameLabel() const { return materialNameLabel_; }
    toolkit::ImageView* materialImageView() const { return materialImageView_; }
    // The image's rounded, bordered frame.
    toolkit::StyledView* materialImageFrame() const { return materialImageFrame_; }

    void configure(const MaterialSurface& material);

private:
    QPointer<toolkit::AttributedLabel> materialLabel_;
    QPointer<toolkit::AttributedLabel> materialNameLabel_;
    QPointer<toolkit::StyledView> materialImageFrame_;
    QPointer<toolkit::ImageView> materialImageView_;
};

} // namespace editorpanels
