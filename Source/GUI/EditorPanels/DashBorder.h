#pragma once
// Two dashed edges of a rectangle from the view's origin to (maxX, maxY): the right one,
// down from (maxX, 0), and the bottom one, back to (0, maxY). One point wide in homeGrey,
// two points drawn and two skipped; nothing shows while both limits are 0. Each paint
// draws the edges afresh, so repainting never stacks one drawing on another.
//
// Owned by its parent; main thread.

#include <QWidget>

namespace editorpanels {

class DashBorder : public QWidget {
    Q_OBJECT
public:
    static constexpr double kLineWidth = 1;
    static constexpr double kDash = 2;

    explicit DashBorder(QWidget* parent = nullptr);

    // In the view's own points; setting one repaints.
    double maxX() const { return maxX_; }
    void setMaxX(double x);
    double maxY() const { return maxY_; }
    void setMaxY(double y);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    double maxX_ = 0;
    double maxY_ = 0;
};

} // namespace editorpanels
