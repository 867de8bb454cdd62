/*
 * Keeps a bar button's background, icon and icon opacity in step with its state. Qt's pressed and
 * released signals lead to updateHighlight, and setSelected leads to updateSelection; the button
 * type decides which of the two sets the background. Icon names and type are only stored by their
 * setters, so a change shows at the next press or selection, not at once.
 */
#include "GUI/EditorPanels/BarButton.h"

#include <QPainter>

#include "GUI/EditorPanels/BarStyle.h"
#include "GUI/Toolkit/Symbols.h"

namespace editorpanels {

BarButton::BarButton(QWidget* parent) : toolkit::Button(parent) {
    setImageSize(QSizeF(BarStyle::kIconPoints, BarStyle::kIconPoints));
    // Qt reports each change of the pressed state, a finger sliding off and back included.
    connect(this, &QAbstractButton::pressed, this, [this] { updateHighlight(); });
    connect(this, &QAbstractButton::released, this, [this] { updateHighlight(); });
}

void BarButton::setImageIconSelected(const QString& name) {
    requireIcon(name);
    imageIconSelected_ = name;
}

void BarButton::setImageIconUnselected(const QString& name) {
    requireIcon(name);
    imageIconUnselected_ = name;
}

// updateSelection reads isSelected(), so the base call has to come first.
void BarButton::setSelected(bool selected) {
    toolkit::Button::setSelected(selected);
    updateSelection();
}

void BarButton::setImage(const QString& name, State state) {
    toolkit::Button::setImage(name, state);
    // Only the normal image is remembered, because paintEvent draws that one when the icon is
    // dimmed.
    if (state == State::Normal) normalImage_ = name;
}

void BarButton::updateHighlight() {
    const bool pressed = isDown();
    if (barButtonType_ == BarButtonType::staticButton) {
        setBackgroundColor(pressed ? BarStyle::activeBackground() : BarStyle::idleBackground());
        if (imageIconSelected_) setImage(*imageIconSelected_, State::Highlighted);
        return;
    }
    // Reached by a dynamicButton and by a button without a type. The opacity is this class's own
    // member, so the repaint has to be requested here.
    iconAlpha_ = pressed ? kPressedIconAlpha : 1.0;
    update();
}

void BarButton::updateSelection() {
    if (barButtonType_ != BarButtonType::dynamicButton) return;
    const bool selected = isSelected();
    setBackgroundColor(selected ? BarStyle::activeBackground() : BarStyle::idleBackground());
    const std::optional<QString>& icon = selected ? imageIconSelected_ : imageIconUnselected_;
    // With no icon set for this state the background still changes and the earlier image stays.
    if (icon) setImage(*icon, State::Normal);
}

void BarButton::paintEvent(QPaintEvent* event) {
    if (iconAlpha_ >= 1.0 || normalImage_.isEmpty()) {
        toolkit::Button::paintEvent(event);
        return;
    }
    // A dimmed icon over the background of the moment.
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(rect(), backgroundColorFor(state()));
    const QSizeF icon(BarStyle::kIconPoints, BarStyle::kIconPoints);
    // Centres the icon: in a button 44 wide, the left edge is at (44 - 24) / 2 = 10.
    const QRectF target(QPointF((width() - icon.width()) / 2, (height() - icon.height()) / 2), icon);
    // Set after the background is filled, so that only the icon fades.
    painter.setOpacity(iconAlpha_);
    toolkit::Symbols::drawImage(painter, normalImage_, target);
}

} // namespace editorpanels
