#pragma once
// The compass rose of the editor: an image view that draws its picture turned about its
// centre, the way the plan and the camera are turned. The picture keeps its size; what
// turns out of the view is cut. Owned by its parent; main thread.

#include "GUI/Toolkit/ImageView.h"

namespace editor {

class CompassImageView : public toolkit::ImageView {
    Q_OBJECT
public:
    explicit CompassImageView(QWidget* parent = nullptr);

    // Clockwise, in radians.
    double rotation() const { return rotation_; }
    void setRotation(double radians);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    double rotation_ = 0;
};

} // namespace editor
