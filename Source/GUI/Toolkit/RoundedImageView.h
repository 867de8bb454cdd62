#pragma once
// A picture that fills a rounded rectangle (aspect fill: it covers the bounds, what
// overflows is cut by the shape), over an optional background colour, with a border drawn
// along the inside of the shape. Without a picture it paints its background and border
// only. The thumbnails of the project, folder and help cells use it. Owned by its parent;
// main thread.

#include <QColor>
#include <QImage>
#include <QWidget>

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
    QImage image_;
    double radius_ = 0;
    QColor borderColor_;
    double borderWidth_ = 0;
    QColor background_ = Qt::transparent;
};

} // namespace toolkit
