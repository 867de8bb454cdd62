// A sample of an animated image for the screenshot harness: four frames of a dot going
// round, each with its own delay, played in a loop by an image view, as the tutorial
// cards play a step's GIF. The frames are painted here and go through the same
// frames-to-entries step as a decoded GIF; no image file is read.
#include <QPainter>

#include "GUI/AppShell/AnimatedImage.h"
#include "GUI/Toolkit/ImageView.h"
#include "GUI/Toolkit/NamedColors.h"
#include "GUI/Toolkit/ScreenRegistry.h"
#include "GUI/Toolkit/ViewController.h"
#include "GUI/Toolkit/Window.h"

namespace shell {

namespace {

constexpr int kFrameSide = 240;

std::vector<toolkit::ImageOps::Frame> sampleFrames() {
    const int delays[] = {100, 200, 100, 300};
    std::vector<toolkit::ImageOps::Frame> frames;
    for (int index = 0; index < 4; ++index) {
        QImage image(kFrameSide, kFrameSide, QImage::Format_ARGB32_Premultiplied);
        image.fill(QColor(235, 240, 245));
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(QColor(190, 200, 210), 6));
        painter.drawEllipse(QPointF(120, 120), 80, 80);
        const QPointF spots[] = {{120, 40}, {200, 120}, {120, 200}, {40, 120}};
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor::fromHsv(index * 90, 170, 220));
        painter.drawEllipse(spots[index], 24, 24);
        painter.end();
        frames.push_back({image, delays[index]});
    }
    return frames;
}

class AnimatedImageScreen : public toolkit::ViewController {
public:
    AnimatedImageScreen() { setObjectName(QStringLiteral("AnimatedImageSample")); }

protected:
    void viewDidLoad() override {
        setTitle(QStringLiteral("Animated image"));
        setAutoFillBackground(true);
        QPalette p = palette();
        p.setColor(QPalette::Window, toolkit::NamedColors::named(toolkit::NamedColors::kBackgroundPrimary));
        setPalette(p);
        imageView_ = new toolkit::ImageView(this);
        imageView_->setContentMode(toolkit::ImageView::ContentMode::AspectFit);
        if (const std::optional<AnimatedImage> animated = AnimatedImage::animatedImage(sampleFrames())) {
            imageView_->setImage(animated->images.first());
            animated->play(*imageView_);
        }
    }

    void layoutSubviews() override {
        toolkit::ViewController::layoutSubviews();
        if (!imageView_) return;
        const int side = std::min({width() - 40, height() - 40, kFrameSide});
        imageView_->setGeometry((width() - side) / 2, (height() - side) / 2, std::max(0, side),
                                std::max(0, side));
    }

private:
    toolkit::ImageView* imageView_ = nullptr;
};

const toolkit::ScreenRegistry::SampleRegistration
    kAnimatedImageSample(QStringLiteral("AnimatedImage"), [](toolkit::Window& window) {
        window.setRootViewController(new AnimatedImageScreen());
    });

} // namespace

} // namespace shell
