/*
 * Keeps a clear, bordered button round by setting its corner radius to half the shorter side on
 * each resize.
 */
#include "GUI/EditorPanels/ContainerTakeButton.h"

#include <QResizeEvent>
#include <algorithm>

#include "GUI/Toolkit/Palette.h"

namespace editorpanels {

ContainerTakeButton::ContainerTakeButton(QWidget* parent) : toolkit::Button(parent) {
    setObjectName(QStringLiteral("containerTakeButton"));
    setBackgroundColor(Qt::transparent);
    setBorder(toolkit::Palette::darkBlue().toQColor(), kRingWidth);
}

void ContainerTakeButton::resizeEvent(QResizeEvent* event) {
    toolkit::Button::resizeEvent(event);
    // At 80 by 60 the radius becomes 30.
    setCornerRadius(std::min(width(), height()) / 2.0);
}

} // namespace editorpanels
