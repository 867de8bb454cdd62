/*
 * Renews the clipping mask from the view's shape at each resize, leaving it alone while the size
 * is empty.
 */
#include "GUI/EditorPanels/BarContentView.h"

#include <QResizeEvent>

namespace editorpanels {

BarContentView::BarContentView(QWidget* parent) : toolkit::StyledView(parent) {}

void BarContentView::resizeEvent(QResizeEvent* event) {
    toolkit::StyledView::resizeEvent(event);
    if (!size().isEmpty()) setMaskPath(shapePath());
}

} // namespace editorpanels
