#pragma once
// A button that shows a picture filling its bounds (cropped to its shape, centred), clipped
// to rounded corners, with a border drawn over the picture's edge: the screenshot
// overlay's thumbnails of the latest screenshots. Without a picture it draws its border
// only.
//
// Owned by its parent; main thread.

#include <QColor>
#include <QImage>

#include "GUI/Toolkit/Button.h"

namespace projects {

class ThumbnailButton : public toolkit::Button {
    Q_OBJECT
public:
    explicit ThumbnailButton(QWidget* parent = nullptr);

    // The picture shown in the normal state (as the thumbnails only have one).
    void setThumbnail(const QImage& image);
    const QImage& thumbnail() const { return thumbnail_; }

    // Clips the content to corners of `radius` and frames it with a border.
    void setClippedStyle(double radius, const QColor& borderColor, double borderWidth);
    double clipRadius() const { return radius_; }
    QColor frameColor() const { return borderColor_; }
    double frameWidth() const { return borderWidth_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage thumbnail_;
    double radius_ = 0;
    QColor borderColor_;
    double borderWidth_ = 0;
};

} // namespace projects
