// The full-screen viewer's samples for the screenshot harness, over three JPEGs drawn into
// a temporary folder (no core): the viewer with its bars ("ScreenshotViewer"), full
// screen ("ScreenshotViewerFullScreen") and with its action sheet open
// ("ScreenshotViewerActions").

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QStandardPaths>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "GUI/Bindings/Project.h"
#include "GUI/Projects/SampleProjectSource.h"
#include "GUI/Projects/ScreenshotViewerViewController.h"
#include "GUI/Toolkit/NavigationController.h"
#include "GUI/Toolkit/ScreenRegistry.h"
#include "GUI/Toolkit/ViewController.h"
#include "GUI/Toolkit/Window.h"
#include "GUI/Toolkit/WorkQueue.h"

namespace projects {

namespace {

// Drives both the drawing loop and the file names in samplePaths, so the viewer gets one page per
// shot.
constexpr int kSampleShots = 3;

// A living room seen from above, one tint per shot, in the shape of a wide screen.
QImage sampleScreenshot(int index) {
    QImage image(1600, 900, QImage::Format_RGB32);
    // The hues are 20, 73 and 126 for shots 0, 1 and 2; the modulo keeps larger indexes inside the
    // colour wheel.
    const int hue = (index * 53 + 20) % 360;
    image.fill(QColor::fromHsv(hue, 40, 240));
    QPainter painter(&image);
    painter.setPen(QPen(QColor::fromHsv(hue, 150, 80), 24));
    painter.drawRect(QRectF(160, 110, 1280, 680));
    // The block moves 60 pixels right with each shot (420, 480, 540), so neighbouring pages differ
    // in more than tint.
    painter.fillRect(QRectF(420 + index * 60, 300, 420, 260), QColor::fromHsv((hue + 160) % 360, 120, 210));
    painter.fillRect(QRectF(1000, 200, 260, 140), QColor::fromHsv((hue + 60) % 360, 90, 190));
    return image;
}

std::vector<QString> samplePaths() {
    // Filled on the first call and reused by the later ones, so the three samples share the same
    // files within a run.
    static std::vector<QString> paths;
    if (!paths.empty()) return paths;
    const QDir folder(QStandardPaths::writableLocation(QStandardPaths::TempLocation) +
                      QStringLiteral("/velmora-viewer-sample"));
    folder.mkpath(QStringLiteral("."));
    for (int i = 0; i < kSampleShots; ++i) {
        // Padded to six digits: shot 0 becomes Screenshot_000001.jpg.
        const QString path =
            folder.filePath(QStringLiteral("Screenshot_%1.jpg").arg(i + 1, 6, 10, QLatin1Char('0')));
        // A file left by an earlier run is reused, so a change to the drawing shows only after the
        // old files are deleted.
        if (!QFileInfo::exists(path)) sampleScreenshot(i).save(path, "JPEG", 90);
        paths.push_back(path);
    }
    return paths;
}

// Decodes at once, so the harness sees the pictures in its first frame.
class InlineWorkQueue : public toolkit::WorkQueue {
public:
    // The completion runs before submit returns, on the caller's own stack, with no event loop
    // needed in between.
    void submit(Work work, Completion completion) override {
        if (work) work();
        if (completion) completion();
    }
};

enum class SampleState { Bars, FullScreen, Actions };

void buildViewerSample(toolkit::Window& window, SampleState state) {
    // Static because the viewer keeps only a pointer to the queue and outlives this function.
    static InlineWorkQueue queue;
    static const bindings::Project project(
        "sample-uuid", "/samples/Seaside house.vmra",
        std::make_shared<SampleProjectSource>(SampleProjectRow{"Seaside house"}));
    // An empty controller takes the root's place, so that the viewer sits on top of a stack as a
    // pushed screen and its close button has something to pop to.
    auto* library = new toolkit::ViewController();
    auto* navigation = new toolkit::NavigationController(library);
    window.setRootViewController(navigation);
    window.show();
    auto* viewer = new ScreenshotViewerViewController(&queue);
    // Set up before the push, since loading and showing the view read the project, the paths and
    // the index.
    viewer->setupViewer(project, samplePaths(), QStringLiteral("Seaside house"), {0, 1}, nullptr);
    navigation->push(viewer, false);
    // Both states are applied after the push: toggleFullScreen needs the toolbar container that
    // viewDidLoad creates and the navigation stack whose bar it hides.
    if (state == SampleState::FullScreen) viewer->toggleFullScreen();
    if (state == SampleState::Actions) viewer->presentScreenshotActions();
}

const toolkit::ScreenRegistry::SampleRegistration
    kViewerSample(QStringLiteral("ScreenshotViewer"),
                  [](toolkit::Window& window) { buildViewerSample(window, SampleState::Bars); });
const toolkit::ScreenRegistry::SampleRegistration
    kViewerFullScreenSample(QStringLiteral("ScreenshotViewerFullScreen"), [](toolkit::Window& window) {
        buildViewerSample(window, SampleState::FullScreen);
    });
const toolkit::ScreenRegistry::SampleRegistration
    kViewerActionsSample(QStringLiteral("ScreenshotViewerActions"),
                         [](toolkit::Window& window) { buildViewerSample(window, SampleState::Actions); });

} // namespace

} // namespace projects
