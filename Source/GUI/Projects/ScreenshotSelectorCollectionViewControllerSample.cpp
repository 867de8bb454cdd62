// The screenshot selector's samples for the screenshot harness: browsing the series
// ("ScreenshotSelector"), selection mode with two screenshots picked
// ("ScreenshotSelectorSelecting"), no screenshot ("ScreenshotSelectorEmpty"), and one
// screenshot at full size, pushed over the selector ("ScreenshotPreview"). The screenshots are drawn in
// memory.

#include <QImage>
#include <QPainter>
#include <memory>
#include <vector>

#include "GUI/Projects/ScreenshotPreviewViewController.h"
#include "GUI/Projects/ScreenshotSelectorCollectionViewController.h"
#include "GUI/Toolkit/CollectionView.h"
#include "GUI/Toolkit/FlowLayout.h"
#include "GUI/Toolkit/NavigationController.h"
#include "GUI/Toolkit/ScreenRegistry.h"
#include "GUI/Toolkit/Window.h"

namespace projects {

namespace {

// The Selecting sample picks items 1 and 3, so there must be at least four shots.
constexpr int kSampleShots = 5;

// A room seen from above, one tint per shot.
QImage sampleScreenshot(int index) {
    QImage image(640, 480, QImage::Format_RGB32);
    // The remainder keeps the hue within the 0 to 359 that QColor expects. Shot 0 gets 20, shot 2
    // gets 126 and shot 4 gets 232.
    const int hue = (index * 53 + 20) % 360;
    image.fill(QColor::fromHsv(hue, 45, 240));
    QPainter painter(&image);
    painter.setPen(QPen(QColor::fromHsv(hue, 140, 80), 14));
    painter.drawRect(QRectF(80, 60, 480, 360));
    // The block moves 30 pixels to the right with each shot and takes a hue 150 degrees further
    // on: for shot 2 it starts at x = 220 with hue 276. The last shot's block ends at x = 450,
    // still inside the wall at 560.
    painter.fillRect(QRectF(160 + index * 30, 160, 170, 120), QColor::fromHsv((hue + 150) % 360, 120, 200));
    return image;
}

enum class SelectorSample { Browsing, Selecting, Empty };

// Sets up the three selector samples, which differ only in the list they start with and in whether
// selection mode is entered.
void buildSelectorSample(toolkit::Window& window, SelectorSample sample) {
    auto* selector = new ScreenshotSelectorCollectionViewController(std::make_unique<toolkit::FlowLayout>());
    std::vector<BasicScreenshot> list;
    if (sample != SelectorSample::Empty)
        for (int i = 0; i < kSampleShots; ++i) list.push_back({sampleScreenshot(i), false});
    // An Empty sample passes an empty list here. The list is set before the view is loaded, so the
    // first load already sees the series.
    selector->setScreenshotsList(std::move(list));
    window.setRootViewController(new toolkit::NavigationController(selector));
    selector->loadViewIfNeeded();
    // Browsing and Empty are complete at this point; the rest is for selection mode.
    if (sample != SelectorSample::Selecting) return;
    window.show();
    selector->toggleEditMode();
    // Picks the second and the fourth shot through the selector's own selection handler, after
    // selection mode has been switched on.
    for (int item : {1, 3}) selector->didSelectItem(*selector->collectionView(), {0, item});
}

// Constructing these constants during static initialisation registers the samples by name. The
// function given with each is what fills the window passed to it.
const toolkit::ScreenRegistry::SampleRegistration
    kSelectorSample(QStringLiteral("ScreenshotSelector"),
                    [](toolkit::Window& window) { buildSelectorSample(window, SelectorSample::Browsing); });
const toolkit::ScreenRegistry::SampleRegistration
    kSelectorSelectingSample(QStringLiteral("ScreenshotSelectorSelecting"), [](toolkit::Window& window) {
        buildSelectorSample(window, SelectorSample::Selecting);
    });
const toolkit::ScreenRegistry::SampleRegistration
    kSelectorEmptySample(QStringLiteral("ScreenshotSelectorEmpty"),
                         [](toolkit::Window& window) { buildSelectorSample(window, SelectorSample::Empty); });
const toolkit::ScreenRegistry::SampleRegistration
    kPreviewSample(QStringLiteral("ScreenshotPreview"), [](toolkit::Window& window) {
        window.setRootViewController(
            new toolkit::NavigationController(new ScreenshotPreviewViewController(sampleScreenshot(2))));
    });

} // namespace

} // namespace projects
