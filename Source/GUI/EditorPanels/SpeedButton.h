#pragma once
// A toggle with rounded corners, as the settings panel shows the day-time simulation's
// speeds: selected, a white title on the main colour without a border; otherwise a black
// title on white inside a 1-point border of the main colour.
//
// Owned by its parent; main thread.

#include "GUI/Toolkit/Button.h"

namespace editorpanels {

class SpeedButton : public toolkit::Button {
    Q_OBJECT
public:
    static constexpr double kCornerRadius = 5;
    static constexpr double kBorderWidth = 1;

    explicit SpeedButton(QWidget* parent = nullptr);
    explicit SpeedButton(const QString& title, QWidget* parent = nullptr);

    // As the base, then the look follows. (Hides Button::setSelected: call it on a SpeedButton.)
    void setSelected(bool selected);

protected:
    // The colours and the border for the selected state.
    virtual void updateStyle();
};

} // namespace editorpanels
