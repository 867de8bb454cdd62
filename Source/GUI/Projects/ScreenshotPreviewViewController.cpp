/*
 * Shows one image over the whole view and derives from it a preferred size, recomputed when the
 * view loads and at each layout pass. The result is stored and announced only when it differs from
 * the last one.
 */
#include "GUI/Projects/ScreenshotPreviewViewController.h"

#include <QVBoxLayout>

#include "GUI/Toolkit/ImageView.h"

namespace projects {

ScreenshotPreviewViewController::ScreenshotPreviewViewController(const QImage& image, QWidget* parent)
    : toolkit::ViewController(parent), image_(image), imageView_(new toolkit::ImageView()) {
    setObjectName(QString::fromLatin1(kScreenName));
    imageView_->setObjectName(QStringLiteral("screenshotPreviewImage"));
}

void ScreenshotPreviewViewController::viewDidLoad() {
    imageView_->setImage(image_);
    imageView_->setContentMode(toolkit::ImageView::ContentMode::AspectFill);
    // The view's whole area, in width and height, whatever size it takes.
    auto* layout = new QVBoxLayout(view());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(imageView_);
    imageView_->setGeometry(view()->rect());
    updatePreferredContentSize(image_);
}

void ScreenshotPreviewViewController::viewDidLayoutSubviews() {
    updatePreferredContentSize(image_);
}

// In a view of 1000 × 800, an image of 1600 × 900 gives 1000 × 562.5 and one of 900 × 1600 gives
// 450 × 800. The argument serves this call alone: the next layout pass computes from image_ again.
void ScreenshotPreviewViewController::updatePreferredContentSize(const QImage& image) {
    const double viewWidth = view()->width();
    const double viewHeight = view()->height();
    if (image.isNull() || image.width() <= 0 || image.height() <= 0) return;
    QSizeF size;
    if (image.width() > image.height())
        size = QSizeF(viewWidth, image.height() * (viewWidth / image.width()));
    else
        size = QSizeF(image.width() * (viewHeight / image.height()), viewHeight);
    if (size == preferredContentSize_) return;
    // Stored before the signal, so a receiver that asks for the size, or causes another layout
    // pass, meets the new value.
    preferredContentSize_ = size;
    emit preferredContentSizeChanged(size);
}

} // namespace projects
