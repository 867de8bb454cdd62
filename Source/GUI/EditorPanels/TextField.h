#pragma once
// The editor panels' value field: the toolkit's field whose text, placeholder and editing
// area are its bounds moved by (insetX, insetY), the same size: 5 points lower, so the
// text sits on the underline the panels draw under it.
//
// Owned by its parent; main thread.

#include "GUI/Toolkit/TextField.h"

namespace editorpanels {

class TextField : public toolkit::TextField {
    Q_OBJECT
public:
    static constexpr double kDefaultInsetX = 0;
    static constexpr double kDefaultInsetY = 5;

    explicit TextField(QWidget* parent = nullptr);

    double insetX() const { return insetX_; }
    double insetY() const { return insetY_; }
    void setInsets(double x, double y);

private:
    double insetX_ = kDefaultInsetX;
    double insetY_ = kDefaultInsetY;
};

} // namespace editorpanels
