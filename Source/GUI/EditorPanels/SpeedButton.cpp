/*
 * Keeps a toggle button's look in step with its selected state: both constructors and setSelected
 * end in updateStyle, which derives the colours and border anew.
 */
#include "GUI/EditorPanels/SpeedButton.h"

#include "GUI/Toolkit/Palette.h"

namespace editorpanels {

SpeedButton::SpeedButton(QWidget* parent) : toolkit::Button(parent) {
    updateStyle();
}

SpeedButton::SpeedButton(const QString& title, QWidget* parent) : toolkit::Button(title, parent) {
    updateStyle();
}

void SpeedButton::setSelected(bool selected) {
    // The base must store the state first, because updateStyle reads it back through isSelected.
    toolkit::Button::setSelected(selected);
    updateStyle();
}

void SpeedButton::updateStyle() {
    const QColor main = toolkit::Palette::vmraMainColor().toQColor();
    const bool selected = isSelected();
    setTitleColor(selected ? QColor(Qt::white) : QColor(Qt::black));
    setBorder(main, selected ? 0 : kBorderWidth);
    setBackgroundColor(selected ? main : QColor(Qt::white));
    setCornerRadius(kCornerRadius);
    update();
}

} // namespace editorpanels
