#pragma once
// A picture that fills a rounded rectangle (aspect fill: it covers the bounds, what
// overflows is cut by the shape), over an optional background colour, with a border drawn
// along the inside of the shape. Without a picture it paints its background and border
// only. The thumbnails of the project, folder and help cells use it.
//
// The rounded clip is dear to rasterise and a grid repaints its cells at every scroll
// step, so the view draws its look once into a picture of its own size and pixel ratio,
// and blits that picture until the size, the pixel ratio or one of its settings changes.
// Owned by its parent; main thread.

#include <QColor>
#include <QImage>
#include <QRectF>
#include <QWidget>

class QPainter;

namespace toolkit {

class RoundedImageView : public QWidget {
    Q_OBJECT
public:
    explicit RoundedImageView(QWidget* parent = nullptr);

    QImage image() const { return image_; }
    void setImage(const QImage& image);
    double cornerRadius() const { return radius_; }
    void setCornerRadius(double radius);
    QColor borderColor() const { return borderColor_; }
    double borderWidth() const { return borderWidth_; }
    // No border when the width is 0 or the colour is transparent.
    void setBorder(const QColor& color, double width);
    QColor backgroundColor() const { return background_; }
    void setBackgroundColor(const QColor& color);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // The look drawn on `painter` over `bounds`, as the cached picture holds it.
    void drawLook(QPainter& painter, const QRectF& bounds) const;
    void invalidateLook();
    // Where the picture lies, covering `bounds` (aspect fill).
    QRectF imageTarget(const QRectF& bounds) const;

    QImage image_;
    QImage look_; // the drawn look; null until the next paint
    bool lookValid_ = false;
    double radius_ = 0;
    QColor borderColor_;
    double borderWidth_ = 0;
    QColor background_ = Qt::transparent;
};

} // namespace toolkit
