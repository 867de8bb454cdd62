#pragma once
// One screenshot of the series at full size, pushed by the screenshot selector when a
// screenshot is clicked: the image fills the screen keeping its proportions (cut at the
// edges where they differ) and follows its size.
//
// Its preferred size is the image's shape at the screen's scale: a landscape image as
// wide as the screen and proportionally lower, any other (square included) as high as the
// screen and proportionally narrower. The screen that shows it reads it through
// preferredContentSizeChanged().
//
// Made only from an image. Owned by the navigation stack it is pushed on; main thread.

#include <QImage>
#include <QSizeF>

#include "GUI/Toolkit/ViewController.h"

namespace toolkit {
class ImageView;
}

namespace projects {

class ScreenshotPreviewViewController : public toolkit::ViewController {
    Q_OBJECT
public:
    static constexpr const char* kScreenName = "ScreenshotPreviewViewController";

    explicit ScreenshotPreviewViewController(const QImage& image, QWidget* parent = nullptr);

    const QImage& image() const { return image_; }
    toolkit::ImageView* imageView() const { return imageView_; }
    QSizeF preferredContentSize() const { return preferredContentSize_; }

    void updatePreferredContentSize(const QImage& image);

signals:
    void preferredContentSizeChanged(const QSizeF& size);

protected:
    void viewDidLoad() override;
    // The size follows the view's.
    void viewDidLayoutSubviews() override;

private:
    QImage image_;
    toolkit::ImageView* imageView_;
    QSizeF preferredContentSize_;
};

} // namespace projects
