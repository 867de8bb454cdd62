#pragma once
// The line the plan-import screen draws between its two markers: a transparent view over
// the picture with a 3-point straight line from `fromPoint` to `toPoint` (its own
// coordinates) in `color`. It paints afresh whenever it is laid out or a field changes.
// It takes no input, so the markers above and the picture below keep theirs.
//
// Owned by its parent (the picture's view); main thread.

#include <QColor>
#include <QPointF>
#include <QWidget>

namespace editorpanels {

class DistanceLine : public QWidget {
    Q_OBJECT
public:
    static constexpr double kLineWidth = 3;

    explicit DistanceLine(QWidget* parent = nullptr);

    QColor color() const { return color_; }
    void setColor(const QColor& color);
    QPointF fromPoint() const { return fromPoint_; }
    void setFromPoint(QPointF point);
    QPointF toPoint() const { return toPoint_; }
    void setToPoint(QPointF point);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QColor color_;
    QPointF fromPoint_;
    QPointF toPoint_;
};

} // namespace editorpanels
