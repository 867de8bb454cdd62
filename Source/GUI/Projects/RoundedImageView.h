#pragma once
// An image filling a rounded rectangle (aspect fill), with a border drawn over it along the
// inside of the shape: the thumbnails and check marks of the project and folder cells.
// Without an image it paints its background colour only. Owned by its parent; main thread.

#include <QColor>
#include <QImage>
#include <QWidget>

namespace projects {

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

} // namespace projects
