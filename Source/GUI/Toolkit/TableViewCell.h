#pragma once
// A row of a TableView: a text, an optional detail text at the right, and an accessory at
// the far right (a checkmark or a disclosure chevron, drawn as symbols in a tint), over
// the background; while it is selected or pressed, the highlight colour takes the
// background's place unless its selection style is None. Subclasses add their own outlets
// and may leave the labels empty. Owned by its table; main thread.

#include <QColor>
#include <QRectF>

#include "GUI/Toolkit/CollectionViewCell.h"

namespace toolkit {

class AttributedLabel;

class TableViewCell : public CollectionViewCell {
    Q_OBJECT
public:
    enum class Accessory { None, Checkmark, DisclosureIndicator };
    enum class SelectionStyle { Default, None };

    static constexpr double kHorizontalInset = 16;
    static constexpr double kVerticalInset = 11;
    static constexpr double kAccessorySize = 18;
    static constexpr double kAccessorySpacing = 10;
    static constexpr double kRowHeight = 44;
    // The symbols the accessories draw.
    static constexpr const char* kCheckmarkSymbol = "checkmark";
    static constexpr const char* kDisclosureSymbol = "chevron.right";

    explicit TableViewCell(QWidget* parent = nullptr);

    // The texts go through these (so the labels share the row again); the labels are there
    // for their fonts and colours.
    void setText(const QString& text);
    QString text() const;
    void setDetailText(const QString& text);
    QString detailText() const;
    AttributedLabel* textLabel() const { return text_; }
    AttributedLabel* detailTextLabel() const { return detail_; }

    Accessory accessory() const { return accessory_; }
    void setAccessory(Accessory accessory);
    // The accessory's colour: the tint role for a checkmark, the secondary icon role for a
    // chevron, unless set (an invalid colour goes back to the role).
    QColor accessoryTint() const;
    void setAccessoryTint(const QColor& tint);
    // Where the accessory is drawn, in the cell; empty without one.
    QRectF accessoryRect() const;

    SelectionStyle selectionStyle() const { return selectionStyle_; }
    void setSelectionStyle(SelectionStyle style);
    // The background at rest (the primary background role unless set).
    QColor restingBackground() const { return resting_; }
    void setRestingBackground(const QColor& color);
    // The background it shows now for its state: the highlight while selected or pressed.
    QColor stateBackground() const;

    void setSelected(bool selected) override;
    void setHighlighted(bool highlighted) override;

    QSize sizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    // The text's lines at that width, between the vertical insets; a row's height at least.
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    // Stops a deselection's fade; the state's background again.
    void prepareForReuse() override;

private:
    void placeLabels();
    double textWidth(double width) const;

    AttributedLabel* text_;
    AttributedLabel* detail_;
    Accessory accessory_ = Accessory::None;
    QColor accessoryTint_;
    SelectionStyle selectionStyle_ = SelectionStyle::Default;
    QColor resting_;
};

} // namespace toolkit
