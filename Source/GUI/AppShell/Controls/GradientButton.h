#pragma once
// A button over gradient layers that stay the button's size: whoever styles the button
// adds the gradients (addGradientLayer, insertGradientLayer); on every layout pass each
// gradient layer takes the button's bounds again, while plain sublayers keep their frames.
// The title, image and clicks are those of button(), which fills the view. Owned by its
// parent; main thread.

#include "GUI/Toolkit/StyledView.h"

namespace toolkit {
class Button;
}

namespace shell {

class GradientButton : public toolkit::StyledView {
    Q_OBJECT
public:
    explicit GradientButton(QWidget* parent = nullptr);

    toolkit::Button* button() const { return button_; }
    // Every gradient layer framed to the bounds.
    void fitGradientLayers();

    void layoutSubviews() override;
    QSize sizeHint() const override;

signals:
    void clicked();

private:
    toolkit::Button* button_;
};

} // namespace shell
