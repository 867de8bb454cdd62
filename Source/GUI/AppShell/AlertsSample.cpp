// The screenshot harness's samples of the shared alerts and the loading banner, each over
// a blank screen: the picture alert (as a trophy shows), a progress alert part way, the
// text-field alert of a new project, and the loading banner over a dimmed screen.
#include <QLinearGradient>
#include <QPainter>
#include <QPalette>

#include "GUI/AppShell/AlertCollection.h"
#include "GUI/AppShell/Alerts.h"
#include "GUI/Toolkit/NamedColors.h"
#include "GUI/Toolkit/Palette.h"
#include "GUI/Toolkit/ScreenRegistry.h"
#include "GUI/Toolkit/ViewController.h"
#include "GUI/Toolkit/Window.h"

namespace shell {

namespace alerts_sample {

class BlankScreen : public toolkit::ViewController {
protected:
    void viewDidLoad() override {
        view()->setObjectName(QStringLiteral("BlankScreen"));
        view()->setAutoFillBackground(true);
        QPalette palette = view()->palette();
        palette.setColor(QPalette::Window,
                         toolkit::NamedColors::named(toolkit::NamedColors::kBackgroundPrimary));
        view()->setPalette(palette);
    }
};

BlankScreen* blankRoot(toolkit::Window& window) {
    auto* screen = new BlankScreen();
    window.setRootViewController(screen);
    screen->loadViewIfNeeded();
    return screen;
}

// A medal drawn in code: the samples ship no picture of their own.
QImage medal() {
    QImage image(300, 200, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 0, 200);
    sky.setColorAt(0, toolkit::Palette::lightBlue().toQColor());
    sky.setColorAt(1, toolkit::Palette::homeBlue().toQColor());
    painter.fillRect(image.rect(), sky);
    painter.setPen(Qt::NoPen);
    painter.setBrush(toolkit::Palette::homeGreen().toQColor());
    painter.drawEllipse(QPointF(150, 100), 60, 60);
    painter.setBrush(Qt::white);
    painter.drawEllipse(QPointF(150, 100), 30, 30);
    return image;
}

const toolkit::ScreenRegistry::SampleRegistration
    kPictureAlertSample(QStringLiteral("AlertsPicture"), [](toolkit::Window& window) {
        BlankScreen* root = blankRoot(window);
        presentPictureAlert(*root, QStringLiteral("Architect"),
                            QStringLiteral("Ten projects made.\n50 points"), medal());
    });

const toolkit::ScreenRegistry::SampleRegistration
    kProgressAlertSample(QStringLiteral("AlertsProgress"), [](toolkit::Window& window) {
        BlankScreen* root = blankRoot(window);
        static AlertCollection collection;
        collection.setHostViewController(root);
        collection.showProgressAlert(QStringLiteral("Uploading"), QStringLiteral("The model is on its way."),
                                     toolkit::Palette::vmraMainColor().toQColor(),
                                     toolkit::NamedColors::named(toolkit::NamedColors::kProgressTrack), true,
                                     false, {}, {});
        // Part way: the shot is taken before the alert's arrival ends, when the update
        // callback would come.
        collection.updateProgress(3, 10);
    });

const toolkit::ScreenRegistry::SampleRegistration
    kTextFieldAlertSample(QStringLiteral("AlertsTextField"), [](toolkit::Window& window) {
        BlankScreen* root = blankRoot(window);
        showTextFieldAlert(*root, QStringLiteral("Project name"), QStringLiteral("Name the new project."),
                           QStringLiteral("Kitchen"), QStringLiteral("A project needs a name."),
                           [](std::optional<QString>, std::optional<QString>) {});
    });

const toolkit::ScreenRegistry::SampleRegistration
    kLoadingBannerSample(QStringLiteral("AlertsLoadingBanner"), [](toolkit::Window& window) {
        BlankScreen* root = blankRoot(window);
        showLoadingBanner(*root, toolkit::NamedColors::named(toolkit::NamedColors::kDimming), 25);
    });

} // namespace alerts_sample

} // namespace shell
