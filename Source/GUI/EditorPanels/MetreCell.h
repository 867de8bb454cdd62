#pragma once
// A row of the quantities screen with a title and a value. An area row shows an area; a
// quantity row shows what to buy of one material, worked out by the material's kind, with
// two arrows that step through the kind's options (the coats of a paint, straight or
// matched wallpaper, simple or other laying of a floor):
//
//   kind 0, paint ("Peintures"): one, two or three coats; the litres to buy;
//   kind 1, rolls ("PapiersPeint", "ToilesDAmeublement"): straight or matched rolls;
//   kind 2, laid surface ("BoisEtParquet", "Carrelage"): the area with 10 % or 20 % waste;
//   kind 3, any other category: the covered area, no arrows.
//
// The option is the cell's clickCpt; the screen hands each row its own before it
// configures the cell and keeps what the arrows make of it (clickCptChanged), so a reused
// cell never shows another material's option. A paint's quantity row also shows the paint
// tip in the screen's footer.
//
// Numbers are formatted by the core (the app shell's `app`) as 32-bit floats; the
// arithmetic below is done in the same widths, so the rounding matches the core's.
// Reuse identifier "MetreCell". Owned by its table; main thread.

#include <QPointer>
#include <QString>
#include <optional>

#include "GUI/EditorPanels/QuantityRecords.h"
#include "GUI/Toolkit/AttributedLabel.h"
#include "GUI/Toolkit/Button.h"
#include "GUI/Toolkit/StackView.h"
#include "GUI/Toolkit/TableViewCell.h"
#include "GUI/Toolkit/Texts.h"

namespace editorpanels {

class MetreViewController;

class MetreCell : public toolkit::TableViewCell {
    Q_OBJECT
public:
    static constexpr const char* kIdentifier = "MetreCell";

    enum Kind { kPaint = 0, kRolls = 1, kLaidSurface = 2, kOther = 3 };

    static constexpr const char* kPaintCategory = "Peintures";
    static constexpr const char* kLeftArrowImage = "metre_leftarrow_blue_icon";
    static constexpr const char* kRightArrowImage = "metre_rightarrow_blue_icon";
    static constexpr toolkit::TextKey kPaintValue{"METRE_PAINT_VALUE"};
    static constexpr toolkit::TextKey kPaperSimpleValue{"METRE_PAPER_SIMPLE_VALUE"};
    static constexpr toolkit::TextKey kPaperRaccordValue{"METRE_PAPER_RACCORD_VALUE"};
    static constexpr toolkit::TextKey kTilesSimpleValue{"METRE_TILES_SIMPLE_VALUE"};
    static constexpr toolkit::TextKey kTilesOtherValue{"METRE_TILES_OTHER_VALUE"};
    static constexpr toolkit::TextKey kPaintTip{"METRE_PAINT_TIP"};
    static constexpr const char* kQuantityPlaceholder = "%QUANTITY%";
    // The area a litre of paint covers, as the tip tells it.
    static constexpr float kPaintPerformance = 10.0f;
    // The screens (native heights, pixels) with a tighter quantity: the small phone takes
    // a smaller font too.
    static constexpr int kSmallPhoneNativeHeight = 1136;
    static constexpr int kTabletNativeHeight = 2048;
    static constexpr int kTextPoints = 15;
    static constexpr int kSmallPhoneQuantityPoints = 14;
    static constexpr int kStackSpacing = 8;
    static constexpr int kQuantityLabelWidth = 170;
    static constexpr int kArrowSide = 28;

    explicit MetreCell(QWidget* parent = nullptr);

    // The outlets.
    toolkit::AttributedLabel* infoLabel() const { return infoLabel_; }
    toolkit::AttributedLabel* surfaceLabel() const { return surfaceLabel_; }
    toolkit::StackView* stackView() const { return stackView_; }
    toolkit::AttributedLabel* quantityLabel() const { return quantityLabel_; }
    toolkit::Button* leftButton() const { return leftButton_; }
    toolkit::Button* rightButton() const { return rightButton_; }
    // The quantity label's fixed width (on the screens above), on or off.
    bool quantityLabelWidthConstraintActive() const { return widthConstraintActive_; }

    MetreViewController* metreViewController() const { return metreViewController_; }
    void setMetreViewController(MetreViewController* screen) { metreViewController_ = screen; }
    const std::optional<MaterialSurface>& materialSurface() const { return materialSurface_; }
    int clickCpt() const { return clickCpt_; }
    void setClickCpt(int option) { clickCpt_ = option; }

    // The kind of a category, by its exact text.
    static Kind materialKind(const QString& category);

    // An area row: the key's title and the area (square metres) in the settings' unit.
    void configureSurface(toolkit::TextKey titleKey, double value);
    // The quantity row of `material` under the key's title, from the current option.
    void configureQuantity(toolkit::TextKey titleKey, const MaterialSurface& material);
    // The text of what to buy of `material` with the current option.
    QString quantityText(const MaterialSurface& material) const;

    // The arrows: the previous and the next option, then the quantity again. Nothing
    // without a material.
    void leftButtonTouched();
    void rightButtonTouched();

signals:
    // An arrow changed the option.
    void clickCptChanged(int option);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    // The quantity's font, spacing and width by the screen's native height.
    void adjustToScreen();
    void step(int paintStep);

    QPointer<toolkit::AttributedLabel> infoLabel_;
    QPointer<toolkit::AttributedLabel> surfaceLabel_;
    QPointer<toolkit::StackView> stackView_;
    QPointer<toolkit::AttributedLabel> quantityLabel_;
    QPointer<toolkit::Button> leftButton_;
    QPointer<toolkit::Button> rightButton_;
    bool widthConstraintActive_ = false;
    QPointer<MetreViewController> metreViewController_;
    std::optional<MaterialSurface> materialSurface_;
    int clickCpt_ = 0;
};

} // namespace editorpanels
