// The screenshot library's samples for the screenshot harness, over a library of its own
// (no core; a few JPEGs drawn into a temporary folder): the grid ("ScreenshotsScreen"),
// selecting with two screenshots picked ("ScreenshotsScreenSelecting"), and the grid header
// browsing ("ScreenshotsHeader") and selecting ("ScreenshotsHeaderSelecting").

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QStandardPaths>
#include <QVBoxLayout>
#include <memory>
#include <string>
#include <vector>

#include "GUI/AppShell/AppGlobals.h"
#include "GUI/Bindings/ProjectManager.h"
#include "GUI/Projects/CollectionHeaderView.h"
#include "GUI/Projects/SampleProjectSource.h"
#include "GUI/Projects/ScreenshotsViewController.h"
#include "GUI/Toolkit/CollectionView.h"
#include "GUI/Toolkit/NavigationController.h"
#include "GUI/Toolkit/ScreenRegistry.h"
#include "GUI/Toolkit/ViewController.h"
#include "GUI/Toolkit/Window.h"
#include "GUI/Toolkit/WorkQueue.h"

namespace projects {

namespace {

// The selecting sample picks items 1 and 4, so at least five shots are needed.
constexpr int kSampleShots = 7;

// A room seen from above, one tint per shot.
QImage sampleScreenshot(int index) {
    // The picture depends on the index alone, so each run draws the same one. Shot 6 has hue 6 *
    // 47 = 282 and its block hue (282 + 160) % 360 = 82; the block starts at x = 300 and ends at
    // 450, still inside the walls, which end at 560.
    QImage image(640, 480, QImage::Format_RGB32);
    const int hue = (index * 47) % 360;
    image.fill(QColor::fromHsv(hue, 50, 238));
    QPainter painter(&image);
    painter.setPen(QPen(QColor::fromHsv(hue, 150, 90), 14));
    painter.drawRect(QRectF(80, 60, 480, 360));
    painter.fillRect(QRectF(180 + index * 20, 170, 150, 110), QColor::fromHsv((hue + 160) % 360, 130, 210));
    return image;
}

// The library of the sample project, written once per run.
class SampleLibraryManager : public bindings::ProjectManager {
public:
    // Fills the folder and the path list together, so the list follows the order of the shots.
    SampleLibraryManager()
        : project_("sample-uuid", "/samples/Seaside house.vmra",
                   std::make_shared<SampleProjectSource>(SampleProjectRow{"Seaside house"})) {
        const QDir folder(QStandardPaths::writableLocation(QStandardPaths::TempLocation) +
                          QStringLiteral("/velmora-screenshots-sample"));
        // Creates the folder itself; saving does not make missing folders.
        folder.mkpath(QStringLiteral("."));
        for (int i = 0; i < kSampleShots; ++i) {
            // The number is padded to six digits: the first shot is Screenshot_000001.jpg.
            const QString path =
                folder.filePath(QStringLiteral("Screenshot_%1.jpg").arg(i + 1, 6, 10, QLatin1Char('0')));
            // A file left by an earlier run is kept as it is. After a change to the drawing, the
            // folder has to be emptied for the new pictures to show.
            if (!QFileInfo::exists(path)) sampleScreenshot(i).save(path, "JPEG", 90);
            paths_.push_back(path.toStdString());
        }
    }

    // The single entry carries the same project that the screen is given, so the screen's match on
    // the package path finds it.
    std::vector<bindings::ImageLibraryEntry> getImageLibraryPaths() override { return {{project_, paths_}}; }
    // Deletes nothing and reports false, so the pictures stay for the next sample.
    bool imageLibraryDeleteImage(const bindings::Project&, const std::string&) override { return false; }

    const bindings::Project& project() const { return project_; }

private:
    bindings::Project project_;
    std::vector<std::string> paths_;
};

// Decodes at once, so the harness sees the pictures in its first frame.
class InlineWorkQueue : public toolkit::WorkQueue {
public:
    // Both steps have run when submit returns, the completion after the work. Either may be empty
    // and is then skipped.
    void submit(Work work, Completion completion) override {
        if (work) work();
        if (completion) completion();
    }
};

// The manager and the queue are static because the screen goes on using them after this function
// returns. Both screen samples share them, and the manager stays installed in the globals.
void buildScreenSample(toolkit::Window& window, bool selecting) {
    static SampleLibraryManager manager;
    static InlineWorkQueue queue;
    shell::AppGlobals::shared().projectManager = &manager;
    auto* screen = new ScreenshotsViewController(&queue);
    // Set before the view loads, because the navigation bar takes its title from the project at
    // that point.
    screen->setProject(manager.project());
    screen->setTitle(QString::fromStdString(manager.project().getName()));
    window.setRootViewController(new toolkit::NavigationController(screen));
    // Creates the grid now; without it setEditing would change the mode and return before
    // preparing the grid.
    screen->loadViewIfNeeded();
    if (selecting) {
        // The screen fills its list when it appears, so the window is shown before items are
        // picked. Editing is turned on before the picks because entering that mode clears the
        // selection.
        window.show();
        screen->setEditing(true, false);
        for (int item : {1, 4}) {
            screen->collectionView()->selectItem({0, item}, false);
            // Selecting marks the item in the grid; this call records it in the screen, which
            // enables share and delete.
            screen->didSelectItem(*screen->collectionView(), {0, item});
        }
    }
}

class HeaderSample : public toolkit::ViewController {
public:
    explicit HeaderSample(bool selecting) : selecting_(selecting) {}

protected:
    void viewDidLoad() override {
        auto* layout = new QVBoxLayout(view());
        layout->setContentsMargins(0, 0, 0, 0);
        auto* header = new CollectionHeaderView(view());
        header->title()->setText(QStringLiteral("Screenshots"));
        header->projectName()->setText(QStringLiteral("Seaside house"));
        layout->addWidget(header);
        layout->addStretch(1);
        // Goes through the button's own handler, so the sample shows the state a press gives.
        if (selecting_) header->selectButtonTouched();
    }

private:
    bool selecting_;
};

// These static objects register the samples during static initialisation; a screen is built only
// when its function is called with a window.
const toolkit::ScreenRegistry::SampleRegistration
    kScreenshotsScreenSample(QStringLiteral("ScreenshotsScreen"),
                             [](toolkit::Window& window) { buildScreenSample(window, false); });
const toolkit::ScreenRegistry::SampleRegistration
    kScreenshotsSelectingSample(QStringLiteral("ScreenshotsScreenSelecting"),
                                [](toolkit::Window& window) { buildScreenSample(window, true); });
const toolkit::ScreenRegistry::SampleRegistration
    kScreenshotsHeaderSample(QStringLiteral("ScreenshotsHeader"), [](toolkit::Window& window) {
        window.setRootViewController(new HeaderSample(false));
    });
const toolkit::ScreenRegistry::SampleRegistration kScreenshotsHeaderSelectingSample(
    QStringLiteral("ScreenshotsHeaderSelecting"),
    [](toolkit::Window& window) { window.setRootViewController(new HeaderSample(true)); });

} // namespace

} // namespace projects
