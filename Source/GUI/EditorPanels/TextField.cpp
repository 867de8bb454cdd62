#include "GUI/EditorPanels/TextField.h"

#include <cmath>

namespace editorpanels {

TextField::TextField(QWidget* parent) : toolkit::TextField(parent) {
    setInsets(kDefaultInsetX, kDefaultInsetY);
}

void TextField::setInsets(double x, double y) {
    insetX_ = x;
    insetY_ = y;
    const int dx = static_cast<int>(std::lround(x));
    const int dy = static_cast<int>(std::lround(y));
    // A margin on one side and the same, negative, on the other moves the area unchanged
    // in size; the field draws its text, its placeholder and its caret in it.
    setTextMargins(dx, dy, -dx, -dy);
}

} // namespace editorpanels
