/*
 * Runs the screenshot library against real files and recorded calls, driving it by taps as a user
 * would. SetUp places a recording application in the shared globals, addProject then writes image
 * files and registers their project with the library manager, and show builds the screens around
 * one of those projects. The tapping helpers work on the screen that show created, so show has to
 * come first. Calls made to the application and to the library manager go to one log, which
 * callsMatching searches, while filesOf reads the disk directly so that a test can compare the
 * two.
 */
#pragma once
// The screenshot library's tests: the UI test app over the bridge's recording doubles,
// with a project manager that lists and deletes real files of a fixture "ImageLibrary"
// tree (64 × 48 JPEGs, one folder per project under its relative folder and name) as the
// core does, a fake share sheet, and the screen pushed over a stand-in library screen in a
// navigation stack inside a tab bar controller.

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPointer>
#include <QString>
#include <QTemporaryDir>
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "GUI/AppShell/AppGlobals.h"
#include "GUI/Bindings/Testing/FakeProject.h"
#include "GUI/Bindings/Testing/RecordingWrappers.h"
#include "GUI/Projects/BottomToolBar.h"
#include "GUI/Projects/ScreenshotsViewController.h"
#include "GUI/Toolkit/BarButtonItem.h"
#include "GUI/Toolkit/CollectionView.h"
#include "GUI/Toolkit/CollectionViewCell.h"
#include "GUI/Toolkit/FakeShareSheet.h"
#include "GUI/Toolkit/FileDialog.h"
#include "GUI/Toolkit/Layout.h"
#include "GUI/Toolkit/NavigationController.h"
#include "GUI/Toolkit/TabBarController.h"
#include "GUI/Toolkit/Testing/Events.h"
#include "GUI/Toolkit/Testing/UiTestApp.h"
#include "GUI/Toolkit/ViewController.h"
#include "GUI/Toolkit/WorkQueue.h"

namespace projects::testing {

// The image library as the core keeps it: each project's files under
// <root>/<relative folder>/<name>/, listed per project, deleted for real.
class LibraryProjectManager : public bindings::testing::RecordingProjectManager {
public:
    using RecordingProjectManager::RecordingProjectManager;

    // Has to be set before folderOf is used; the fixture points it into its temporary folder.
    QString root;
    // Entries are listed in this order, so a test controls it by the order of its addProject
    // calls.
    std::vector<bindings::Project> projects;

    // A project "Garden" with no folder gives <root>/Garden, and one in "Plans" gives
    // <root>/Plans/Garden, so equal names in different folders don't collide.
    QString folderOf(const bindings::Project& project) const {
        const std::string folder = project.getVMRARelativeSubDirectories();
        return QDir(root).filePath((folder.empty() ? QString() : QString::fromStdString(folder) + "/") +
                                   QString::fromStdString(project.getName()));
    }

    std::vector<bindings::ImageLibraryEntry> getImageLibraryPaths() override {
        note("getImageLibraryPaths");
        std::vector<bindings::ImageLibraryEntry> entries;
        for (const bindings::Project& project : projects) {
            const QDir folder(folderOf(project));
            std::vector<std::string> paths;
            // Read from disk on each call, so a deleted file is missing from the next listing. The
            // numbers in the names are padded with zeros, which makes name order the same as
            // number order.
            for (const QString& name : folder.entryList({QStringLiteral("*.jpg")}, QDir::Files, QDir::Name))
                paths.push_back(folder.filePath(name).toStdString());
            // A project without screenshots gets no entry at all, so deleting its last file
            // removes it from the listing.
            if (!paths.empty()) entries.push_back({project, paths});
        }
        return entries;
    }

    bool imageLibraryDeleteImage(const bindings::Project& project, const std::string& imagePath) override {
        // Called for its record in the log; its result is dropped, and the caller gets whether the
        // file was really removed.
        RecordingProjectManager::imageLibraryDeleteImage(project, imagePath);
        return QFile::remove(QString::fromStdString(imagePath));
    }
};

// A recording application whose project manager is the library above, held by value so that both
// live equally long.
class LibraryApplication : public bindings::testing::RecordingApplication {
public:
    // Both recorders get the same log, which keeps their calls in one sequence.
    explicit LibraryApplication(bindings::testing::CallLog& log) : RecordingApplication(log), library(log) {}
    bindings::ProjectManager& getProjectManager() override { return library; }
    LibraryProjectManager library;
};

class ScreenshotsScreenTest : public toolkit::testing::UiTestApp {
protected:
    void SetUp() override {
        UiTestApp::SetUp();
        ASSERT_TRUE(folder.isValid());
        shell::AppGlobals& globals = shell::AppGlobals::shared();
        // Clears whatever an earlier test left in the globals before a new core is adopted.
        globals.reset();
        shell::CoreObjects core;
        auto made = std::make_unique<LibraryApplication>(calls);
        // The plain pointer is taken before ownership moves into the globals. It stays good until
        // TearDown resets them.
        app = made.get();
        core.app = std::move(made);
        globals.adoptCore(std::move(core));
        globals.projectManager = &app->library;
        // Only the path is set here; addProject creates the directories.
        app->library.root = QDir(folder.path()).filePath(QStringLiteral("ImageLibrary"));
    }

    void TearDown() override {
        // The UI is torn down first, while the application and its manager still exist; the reset
        // after it releases them.
        UiTestApp::TearDown();
        shell::AppGlobals::shared().reset();
    }

    // A project at `folderPath` ("" the root) with `shots` screenshots in the library.
    bindings::Project addProject(const std::string& uuid, const std::string& name,
                                 const std::string& folderPath, int shots) {
        auto fake = bindings::testing::FakeProject::make(uuid, name);
        fake->folder = folderPath;
        // For "Garden" in "Plans" this gives /projects/Plans/Garden.vmra. It is only a value the
        // fake reports, and no such file is written.
        fake->packagePath =
            "/projects/" + (folderPath.empty() ? std::string() : folderPath + "/") + name + ".vmra";
        // Keeps the fake alive for the whole test, beyond this call.
        fakes.push_back(fake);
        const bindings::Project project = fake->project();
        app->library.projects.push_back(project);
        const QDir dir(app->library.folderOf(project));
        // Creates the project's folder with its missing parents, even when shots is 0; image.save
        // would not create them.
        dir.mkpath(QStringLiteral("."));
        for (int i = 0; i < shots; ++i) {
            QImage image(64, 48, QImage::Format_RGB32);
            // The hue moves 60 degrees per shot, so the first six differ and the seventh repeats
            // the first.
            image.fill(QColor::fromHsv((i * 60) % 360, 120, 200));
            // The number is padded to six digits, so i = 1 gives Screenshot_000001.jpg. The
            // extension must match the *.jpg filter of the listing.
            image.save(dir.filePath(QStringLiteral("Screenshot_%1.jpg").arg(i, 6, 10, QLatin1Char('0'))),
                       "JPEG");
        }
        return project;
    }

    QStringList filesOf(const bindings::Project& project) const {
        return QDir(app->library.folderOf(project))
            .entryList({QStringLiteral("*.jpg")}, QDir::Files, QDir::Name);
    }

    // The screen for `project`, pushed over a stand-in library screen, in a tab, appeared.
    ScreenshotsViewController& show(const bindings::Project& project, QSize size = QSize(1024, 768)) {
        library = new toolkit::ViewController();
        library->setObjectName(QStringLiteral("ImageLibraryStandIn"));
        navigation = new toolkit::NavigationController(library);
        tabs = new toolkit::TabBarController();
        tabs->setViewControllers({navigation.data()});
        window(size, tabs);
        settle();
        screen = new ScreenshotsViewController(&queue);
        // Project, title and share sheet are all set before the push makes the screen appear.
        screen->setProject(project);
        screen->setTitle(QString::fromStdString(project.getName()));
        screen->setShareSheet(&sheet);
        navigation->push(screen, false);
        settle();
        // The screen's queued work runs only here; the settle before lets it be queued, and the
        // one after delivers its results.
        queue.drain();
        settle();
        toolkit::layoutIfNeeded(screen->collectionView());
        return *screen;
    }

    // Scrolls the item into view, since only visible items have cells. The first layout gives the
    // items their positions, and the second creates the cells at the new scroll position. The
    // result can be null and must be checked.
    toolkit::CollectionViewCell* cellAt(int item) {
        toolkit::CollectionView* grid = screen->collectionView();
        toolkit::layoutIfNeeded(grid);
        grid->scrollToItem({0, item}, toolkit::CollectionView::ScrollPosition::None, false);
        toolkit::layoutIfNeeded(grid);
        return grid->visibleCell({0, item});
    }

    void tapItem(int item) {
        toolkit::CollectionViewCell* cell = cellAt(item);
        // A fatal failure here leaves only this helper; the calling test goes on with its next
        // line.
        ASSERT_NE(cell, nullptr) << "no cell for item " << item;
        toolkit::testing::tap(cell);
        settle();
    }

    // The user's clicks on the bar items.
    void tapEdit() {
        QWidget* button = screen->editButtonItem()->view();
        ASSERT_NE(button, nullptr);
        toolkit::testing::tap(button);
        settle();
    }
    void tapBarItem(toolkit::BarButtonItem* item) {
        ASSERT_NE(item, nullptr);
        ASSERT_NE(item->view(), nullptr);
        toolkit::testing::tap(item->view());
        settle();
    }

    // Lets the alert come in, clicks its button and lets it close (its handler runs then).
    bool answer(const QString& title) {
        advance(1);
        // False means no button of that title could be pressed, so callers wrap this in
        // ASSERT_TRUE.
        if (!alerts().press(title)) return false;
        advance(1);
        return true;
    }

    // Entering selection mode and picking `items`.
    void select(std::initializer_list<int> items) {
        // The edit button toggles, so tapping it while already selecting would leave the mode.
        if (!screen->isEditing()) tapEdit();
        // A tap on a selected item deselects it, so an item named twice ends up unselected.
        for (int item : items) tapItem(item);
    }

    // Returns the matching lines in the order they were logged. "incrementTrophy" also finds
    // "incrementTrophy enfin_chez_soi", because only the start is compared.
    std::vector<std::string> callsMatching(const std::string& prefix) const {
        std::vector<std::string> found;
        for (const std::string& line : calls.lines())
            if (line.compare(0, prefix.size(), prefix) == 0) found.push_back(line);
        return found;
    }

    // Belongs to the fixture and so outlives the application that writes to it, which TearDown
    // releases.
    bindings::testing::CallLog calls;
    LibraryApplication* app = nullptr;
    // The directory and the images in it are removed when the fixture is destroyed.
    QTemporaryDir folder;
    toolkit::FakeWorkQueue queue;
    toolkit::FakeFileDialog dialog;
    // Built from dialog, which therefore has to be declared above it: members are initialised in
    // order of declaration.
    toolkit::FakeShareSheet sheet{dialog};
    std::vector<std::shared_ptr<bindings::testing::FakeProject>> fakes;
    // These pointers turn null when their controller is destroyed, which lets a test ask whether
    // the screen still exists.
    QPointer<toolkit::ViewController> library;
    QPointer<toolkit::NavigationController> navigation;
    QPointer<toolkit::TabBarController> tabs;
    QPointer<ScreenshotsViewController> screen;
};

} // namespace projects::testing
