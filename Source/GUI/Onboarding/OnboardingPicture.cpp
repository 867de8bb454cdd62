/*
 * Keeps a copy of the named picture already scaled to cover the frame, and paints it centred over
 * the background. A new name or size goes through render(), which makes that copy again; colour,
 * radius and clipping only ask for a repaint.
 */
#include "GUI/Onboarding/OnboardingPicture.h"

#include <QPainter>
#include <QPainterPath>
#include <QResizeEvent>
#include <algorithm>

#include "GUI/Toolkit/ImageStore.h"

namespace onboarding {

OnboardingPicture::OnboardingPicture(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_TranslucentBackground);
}

void OnboardingPicture::setImageName(const QString& name) {
    if (name == imageName_) return;
    imageName_ = name;
    render();
}

void OnboardingPicture::setBackgroundColor(const QColor& color) {
    background_ = color;
    update();
}

void OnboardingPicture::setCornerRadius(double radius) {
    cornerRadius_ = std::max(0.0, radius);
    update();
}

void OnboardingPicture::setClipsToBounds(bool clips) {
    clips_ = clips;
    update();
}

void OnboardingPicture::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    render();
}

void OnboardingPicture::render() {
    // Dropped first, so a missing picture or an empty frame leaves the background alone.
    image_ = QImage();
    if (!imageName_.isEmpty() && !size().isEmpty()) {
        // The picture's own proportions, scaled to cover the whole frame.
        const toolkit::ImageStore& store = toolkit::ImageStore::shared();
        const QImage natural = store.image(imageName_, 1.0);
        if (!natural.isNull() && !natural.size().isEmpty()) {
            const QSizeF own(natural.size());
            // The larger ratio covers the frame: a 100 by 100 picture in a 200 by 100 frame gets
            // max(2, 1) = 2 and becomes 200 by 200, losing 50 at the top and at the bottom.
            const double factor = std::max(width() / own.width(), height() / own.height());
            image_ = store.image(imageName_, own * factor, std::max(1.0, devicePixelRatioF()));
        }
    }
    update();
}

void OnboardingPicture::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF bounds(rect());
    if (clips_ && cornerRadius_ > 0) {
        QPainterPath shape;
        shape.addRoundedRect(bounds, cornerRadius_, cornerRadius_);
        painter.setClipPath(shape);
    }
    painter.fillRect(bounds, background_);
    if (image_.isNull()) return;
    // From pixels to points: 400 pixels at a ratio of 2 are drawn 200 wide.
    const QSizeF drawn = QSizeF(image_.size()) / image_.devicePixelRatio();
    const QRectF target(QPointF((bounds.width() - drawn.width()) / 2, (bounds.height() - drawn.height()) / 2),
                        drawn);
    painter.drawImage(target, image_);
}

} // namespace onboarding
