#pragma once
// The bar of the plan's scale: a line across its width with an end stroke at each side,
// and a grey tick at every whole unit inside it. The unit's length is the core's pixels
// per unit, read again at every drawing (kept from the last drawing while no core runs).
// With no usable unit (zero, negative, not finite, or under a point, where the ticks
// would merge into a band) only the bar and its ends are drawn.
//
// Owned by its parent (the scale view); main thread.

#include <QColor>
#include <QWidget>

namespace editorpanels {

class ScaleControl : public QWidget {
    Q_OBJECT
public:
    // The strokes' rows, in points from the top.
    static constexpr double kEndTop = 15;
    static constexpr double kEndBottom = 35;
    static constexpr double kBarY = 25;
    static constexpr double kTickTop = 20;
    static constexpr double kTickBottom = 30;
    static constexpr double kMainWidth = 2;
    static constexpr double kTickWidth = 1;

    explicit ScaleControl(QWidget* parent = nullptr);

    QColor mainColor() const { return mainColor_; }
    QColor innerColor() const { return innerColor_; }
    // The unit's length used by the last drawing.
    double pixelsPerUnit() const { return pixelsPerUnit_; }
    double lineWidth() const { return lineWidth_; }

    // The inner ticks at `width` for a unit of `pixelsPerUnit`: one at each whole unit
    // strictly inside the bar.
    static int tickCount(double width, double pixelsPerUnit);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor mainColor_ = Qt::black;
    QColor innerColor_ = Qt::gray;
    double pixelsPerUnit_ = 30;
    double lineWidth_ = 2;
};

} // namespace editorpanels
