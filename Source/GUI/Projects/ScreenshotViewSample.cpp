// The screenshot overlay's sample for the screenshot harness ("ScreenshotOverlay"): three
// overlays over a drawn room, as the editor reveals them at the bottom of its view: a new
// series, after one shot and after three (the two latest on the thumbnails).

#include <QColor>
#include <QPainter>
#include <vector>

#include "GUI/Projects/ScreenshotView.h"
#include "GUI/Toolkit/ScreenRegistry.h"
#include "GUI/Toolkit/SizeClass.h"
#include "GUI/Toolkit/ViewController.h"
#include "GUI/Toolkit/Window.h"

namespace projects {

namespace {

// A room seen from above in one of three tints, standing in for a screenshot.
QImage sampleShot(int hue) {
    QImage image(400, 300, QImage::Format_ARGB32_Premultiplied);
    image.fill(QColor::fromHsv(hue, 60, 240));
    QPainter painter(&image);
    painter.setPen(QPen(QColor::fromHsv(hue, 160, 90), 12));
    painter.drawRect(QRectF(50, 40, 300, 220));
    painter.fillRect(QRectF(120, 110, 90, 60), QColor::fromHsv((hue + 180) % 360, 140, 200));
    return image;
}

// The editor's plan behind the overlays: a grid, so that the backdrop's translucency shows.
class PlanBackground : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(rect(), QColor(236, 240, 244));
        painter.setPen(QColor(190, 200, 210));
        for (int x = 0; x < width(); x += 24) painter.drawLine(x, 0, x, height());
        for (int y = 0; y < height(); y += 24) painter.drawLine(0, y, width(), y);
    }
};

class ScreenshotOverlaySample : public toolkit::ViewController {
protected:
    void viewDidLoad() override {
        background_ = new PlanBackground(view());
        const std::vector<int> shotsPerOverlay = {0, 1, 3};
        for (int shots : shotsPerOverlay) {
            auto* overlay = new ScreenshotView(view());
            std::vector<QImage> images;
            for (int i = 0; i < shots; ++i) images.push_back(sampleShot(40 + 110 * i));
            overlay->setScreenshotsTaken(std::move(images));
            overlay->updateScreenshotButtons();
            overlays_.push_back(overlay);
        }
    }

    void layoutSubviews() override {
        toolkit::ViewController::layoutSubviews();
        background_->setGeometry(view()->rect());
        const double height = toolkit::SizeClass::caseOf(view()) == toolkit::SizeClass::Case::RR
                                  ? ScreenshotView::kRegularHeight
                                  : ScreenshotView::kCompactHeight;
        // Stacked from the bottom edge up, with a strip of the plan between them.
        double bottom = view()->height();
        for (auto it = overlays_.rbegin(); it != overlays_.rend(); ++it) {
            (*it)->setGeometry(QRectF(0, bottom - height, view()->width(), height).toRect());
            bottom -= height + 16;
        }
    }

private:
    QWidget* background_ = nullptr;
    std::vector<ScreenshotView*> overlays_;
};

const toolkit::ScreenRegistry::SampleRegistration
    kScreenshotOverlaySample(QStringLiteral("ScreenshotOverlay"), [](toolkit::Window& window) {
        window.setRootViewController(new ScreenshotOverlaySample());
    });

} // namespace

} // namespace projects
