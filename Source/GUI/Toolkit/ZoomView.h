#pragma once
// An image that the user zooms from 1× (the whole image fitted in the view) to 6×: Ctrl +
// wheel (the desktop's pinch) and a touchpad's pinch zoom around the pointer, a double
// click zooms in on its point or back out to 1×, and a drag pans while zoomed. Not
// zoomed, it lets drags and the wheel through to its parent (a paging view). The image
// is drawn at the device pixel ratio. Owned by its parent; main thread.

#include <QImage>
#include <QPointF>
#include <QRectF>
#include <QWidget>

namespace toolkit {

class ZoomView : public QWidget {
    Q_OBJECT
public:
    static constexpr double kMinimumZoom = 1;
    static constexpr double kMaximumZoom = 6;
    static constexpr double kDoubleTapZoom = 2.5;
    static constexpr double kWheelFactor = 1.25; // per notch

    explicit ZoomView(QWidget* parent = nullptr);

    const QImage& image() const { return image_; }
    // Back to 1×, unless `keepZoom` and the new image has the old one's shape (a sharper
    // copy of the same picture): then the zoom and the part shown stay as they are.
    void setImage(const QImage& image, bool keepZoom = false);

    double zoomScale() const { return scale_; }
    // Clamped to 1…6, around `anchor` (a point of the view; its centre when none).
    void setZoomScale(double scale);
    void setZoomScale(double scale, const QPointF& anchor);
    // Where the image is drawn, in the view's points.
    QRectF imageRect() const { return QRectF(origin_, fitted().size() * scale_); }

signals:
    void zoomChanged(double scale);

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QRectF fitted() const;
    void clampOrigin();

    QImage image_;
    double scale_ = kMinimumZoom;
    QPointF origin_;
    bool panning_ = false;
    QPointF lastPosition_;
};

} // namespace toolkit
