// The projects screen's samples for the screenshot harness, over a small projects tree of
// their own (no core): the root ("ProjectsScreen"), inside a folder
// ("ProjectsScreenFolder"), selecting ("ProjectsScreenSelecting") and with nothing to list
// ("ProjectsScreenEmpty").

#include <QColor>
#include <QImage>
#include <QPainter>
#include <cstdint>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "GUI/AppShell/AppGlobals.h"
#include "GUI/Bindings/ProjectManager.h"
#include "GUI/Projects/ProjectsViewController.h"
#include "GUI/Projects/SampleProjectSource.h"
#include "GUI/Toolkit/CollectionView.h"
#include "GUI/Toolkit/NavigationController.h"
#include "GUI/Toolkit/ScreenRegistry.h"
#include "GUI/Toolkit/Window.h"

namespace projects {

namespace {

struct SampleProject {
    const char* name;
    const char* folder;
    std::uint64_t date;
    float area;
    bool tutorial;
    QColor sky;
};

// The row order matters: the manager builds its projects in this order, and buildSample pairs row
// i with project i to give each one its picture. An empty folder text means the root, so five rows
// belong there and two in "Renovations".
const SampleProject kSampleProjects[] = {
    {"Tuto", "", 10, 64, true, QColor(220, 220, 220)},
    {"Seaside house", "", 9000, 132, false, QColor(170, 210, 240)},
    {"Flat on Rue Verte", "", 8000, 58, false, QColor(200, 230, 200)},
    {"Garden studio", "", 7000, 24, false, QColor(250, 220, 170)},
    {"Mountain chalet", "", 6000, 180, false, QColor(210, 200, 240)},
    {"Attic conversion", "Renovations", 5000, 41, false, QColor(240, 200, 200)},
    {"Kitchen", "Renovations", 4000, 18, false, QColor(190, 225, 235)},
};
// "Renovations" has to stay spelled as in the rows above and in buildSample, since folders are
// matched by their whole text. No row belongs to "Clients".
const char* const kSampleFolders[] = {"Clients", "Renovations"};

// Lists the sample tree as the bridge lists the user's.
class SampleProjectManager : public bindings::ProjectManager {
public:
    // The projects are built even for the empty sample: the flag only silences getProjects and
    // getFolders, while getProjectByPath and all() still answer.
    explicit SampleProjectManager(bool empty) : empty_(empty) {
        for (const SampleProject& row : kSampleProjects)
            projects_.emplace_back(row.name, std::string(),
                                   std::make_shared<SampleProjectSource>(SampleProjectRow{
                                       row.name, row.folder, row.date, row.area, 3, row.tutorial}));
    }

    // The folder must match exactly, so listing the root does not bring in the projects of
    // "Renovations"; the name filter then narrows that one folder only.
    std::vector<bindings::Project> getProjects(const std::string& folder,
                                               const std::string& filter) override {
        std::vector<bindings::Project> listed;
        if (empty_) return listed;
        for (const bindings::Project& project : projects_)
            if (project.getVMRARelativeSubDirectories() == folder && matches(project.getName(), filter))
                listed.push_back(project);
        return listed;
    }

    std::vector<bindings::Folder> getFolders(const std::string& folder, const std::string& filter) override {
        std::vector<bindings::Folder> folders;
        // Folders exist only at the root: a listing inside any folder has projects but no
        // subfolders.
        if (empty_ || !folder.empty()) return folders;
        for (const char* title : kSampleFolders)
            if (matches(title, filter)) folders.emplace_back(title);
        return folders;
    }

    std::optional<bindings::Project> getProjectByPath(const std::string& path) override {
        for (const bindings::Project& project : projects_)
            if (project.getVMRAPath() == path) return project;
        return std::nullopt;
    }

    // Nothing waits for a cloud choice (the screen reads both lists as it appears).
    std::vector<std::string> cloudDeletedProjects() override { return {}; }
    std::vector<std::string> cloudConflictProjects() override { return {}; }

    // The reference points into the manager, so it holds only as long as the manager does. The
    // list keeps the order of kSampleProjects because nothing changes it after construction.
    const std::vector<bindings::Project>& all() const { return projects_; }

private:
    // An empty filter keeps every name. The texts go through QString for a search that ignores
    // case: "CHEN" finds "Kitchen".
    static bool matches(const std::string& name, const std::string& filter) {
        return filter.empty() ||
               QString::fromStdString(name).contains(QString::fromStdString(filter), Qt::CaseInsensitive);
    }

    bool empty_;
    std::vector<bindings::Project> projects_;
};

QImage sampleThumbnail(const QColor& sky) {
    QImage image(355, 355, QImage::Format_ARGB32_Premultiplied);
    image.fill(sky);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // The ground fills the lowest part, 250 + 105 = 355, and the wall drawn next runs from 150 to
    // 270, so it overlaps the ground by 20 and leaves no gap.
    painter.fillRect(QRectF(0, 250, 355, 105), QColor(126, 186, 104));
    painter.fillRect(QRectF(95, 150, 165, 120), QColor(240, 232, 214));
    painter.setBrush(QColor(190, 76, 60));
    // Without this the polygon would get the painter's default outline; the rectangles above are
    // filled without a pen.
    painter.setPen(Qt::NoPen);
    // The eaves reach 20 beyond the wall on each side (75 against 95, 280 against 260), with the
    // ridge at the middle, 177.5. They lie 5 below the wall's top, so no sky shows between.
    const QPointF roof[] = {{75, 155}, {177.5, 75}, {280, 155}};
    painter.drawPolygon(roof, 3);
    return image;
}

enum class SampleState { Root, Folder, Selecting, Empty };

void buildSample(toolkit::Window& window, SampleState state) {
    // Static because the globals keep a bare pointer to the manager after this function has
    // returned.
    static SampleProjectManager full(false);
    static SampleProjectManager empty(true);
    shell::AppGlobals& globals = shell::AppGlobals::shared();
    // Set before the screen exists, as the screen looks the manager up in the globals when it
    // loads and at each listing.
    globals.projectManager = state == SampleState::Empty ? &empty : &full;
    auto* screen = new ProjectsViewController();
    // The pictures are in the cache before a cell can ask for one, under the same path that the
    // screen hands to its cells.
    for (size_t i = 0; i < std::size(kSampleProjects); ++i)
        screen->thumbnailCache().insertThumbnail(full.all()[i].getVMRAPath(),
                                                 {sampleThumbnail(kSampleProjects[i].sky), true});
    window.setRootViewController(new toolkit::NavigationController(screen));
    // Loads the view now, so that the grid exists before a folder is opened or items are selected.
    screen->loadViewIfNeeded();
    // The screen keeps the opened folder as its current one, so the listing made when it appears
    // shows the same folder again.
    if (state == SampleState::Folder) screen->openFolder(bindings::Folder("Renovations"));
    if (state == SampleState::Selecting) {
        // Selected once the screen has appeared (appearing lists again, which clears the grid's
        // selection).
        window.show();
        // Must come before the selection: it allows several selected items and drops whatever was
        // selected before.
        screen->setEditing(true, false);
        // These are positions in the list as the screen orders it, not rows of kSampleProjects.
        for (int item : {3, 4}) screen->collectionView()->selectItem({0, item}, false);
    }
}

// Each registration ties a name to one state; the window is filled only when its function is
// called.
const toolkit::ScreenRegistry::SampleRegistration kRootSample(QStringLiteral("ProjectsScreen"),
                                                              [](toolkit::Window& window) {
                                                                  buildSample(window, SampleState::Root);
                                                              });
const toolkit::ScreenRegistry::SampleRegistration kFolderSample(QStringLiteral("ProjectsScreenFolder"),
                                                                [](toolkit::Window& window) {
                                                                    buildSample(window, SampleState::Folder);
                                                                });
const toolkit::ScreenRegistry::SampleRegistration
    kSelectingSample(QStringLiteral("ProjectsScreenSelecting"),
                     [](toolkit::Window& window) { buildSample(window, SampleState::Selecting); });
const toolkit::ScreenRegistry::SampleRegistration kEmptySample(QStringLiteral("ProjectsScreenEmpty"),
                                                               [](toolkit::Window& window) {
                                                                   buildSample(window, SampleState::Empty);
                                                               });

} // namespace

} // namespace projects
