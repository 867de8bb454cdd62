#pragma once
// The projects screen's tests: the UI test app over the bridge's recording doubles, with a
// project manager that lists a small projects tree as the bridge does (by folder, filtered
// by name without regard to case), an application whose import can open a project, and a
// stand-in editor registered under the editor's name. The screen is shown in a
// navigation stack, its thumbnails read by a fake queue.

#include <QPointer>
#include <QString>
#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "GUI/AppShell/AppGlobals.h"
#include "GUI/Bindings/Testing/FakeProject.h"
#include "GUI/Bindings/Testing/RecordingWrappers.h"
#include "GUI/Projects/ProjectsViewController.h"
#include "GUI/Toolkit/CollectionView.h"
#include "GUI/Toolkit/CollectionViewCell.h"
#include "GUI/Toolkit/NavigationController.h"
#include "GUI/Toolkit/ScreenRegistry.h"
#include "GUI/Toolkit/Testing/UiTestApp.h"
#include "GUI/Toolkit/ViewController.h"
#include "GUI/Toolkit/Window.h"
#include "GUI/Toolkit/WorkQueue.h"

// Stands in for the editor: the class the screen asks for by name.
namespace editor {
class BuildViewController : public toolkit::ViewController {
    Q_OBJECT
public:
    BuildViewController() { setObjectName(QStringLiteral("Editor")); }
    // What the editor saw as it appeared.
    std::function<void()> onWillAppear;
    // What the editor did when asked, by name, for its augmented-reality view.
    std::function<void()> onOpenAR;
    Q_INVOKABLE void openAR() {
        if (onOpenAR) onOpenAR();
    }

protected:
    void viewWillAppear(bool) override {
        if (onWillAppear) onWillAppear();
    }
};
} // namespace editor

namespace projects::testing {

// Another class under the editor's name.
class NotTheEditor : public toolkit::ViewController {
    Q_OBJECT
public:
    NotTheEditor() { setObjectName(QStringLiteral("NotTheEditor")); }
};

// Lists as the bridge does: the projects whose folder is exactly the one asked for, the
// direct sub-folders sorted by title; with a filter, only names that contain it, both
// lower-cased. The calls are still logged.
class TreeProjectManager : public bindings::testing::RecordingProjectManager {
public:
    using RecordingProjectManager::RecordingProjectManager;

    std::vector<std::string> folderPaths;

    std::vector<bindings::Project> getProjects(const std::string& folder,
                                               const std::string& filter) override {
        RecordingProjectManager::getProjects(folder, filter);
        std::vector<bindings::Project> listed;
        for (const bindings::Project& project : answers.projects)
            if (project.getVMRARelativeSubDirectories() == folder && contains(project.getName(), filter))
                listed.push_back(project);
        return listed;
    }

    std::vector<bindings::Folder> getFolders(const std::string& folder, const std::string& filter) override {
        note("getFolders " + folder + " " + filter);
        const std::string prefix = folder.empty() ? std::string() : folder + "/";
        std::vector<std::string> titles;
        for (const std::string& path : folderPaths) {
            if (path.compare(0, prefix.size(), prefix) != 0) continue;
            const std::string rest = path.substr(prefix.size());
            if (rest.empty() || rest.find('/') != std::string::npos) continue;
            if (contains(rest, filter)) titles.push_back(rest);
        }
        std::sort(titles.begin(), titles.end(), [](const std::string& a, const std::string& b) {
            return QString::fromStdString(a).toLower() < QString::fromStdString(b).toLower();
        });
        std::vector<bindings::Folder> folders;
        for (const std::string& title : titles) folders.emplace_back(title);
        return folders;
    }

private:
    static bool contains(const std::string& name, const std::string& filter) {
        return filter.empty() ||
               QString::fromStdString(name).toLower().contains(QString::fromStdString(filter).toLower());
    }
};

// The recording application with the tree manager; an import makes `opensOnImport`
// current when set, as the core opens what it imported.
class TreeApplication : public bindings::testing::RecordingApplication {
public:
    explicit TreeApplication(bindings::testing::CallLog& log) : RecordingApplication(log), tree(log) {}

    bindings::ProjectManager& getProjectManager() override { return tree; }
    void importProject(const std::string& path, bool addImportedSuffix, bool open) override {
        RecordingApplication::importProject(path, addImportedSuffix, open);
        if (opensOnImport) tree.answers.currentProject = opensOnImport->project();
    }

    TreeProjectManager tree;
    std::shared_ptr<bindings::testing::FakeProject> opensOnImport;
};

// The screen with its hooks noted in the call log.
class NotingProjectsScreen : public ProjectsViewController {
    Q_OBJECT
public:
    NotingProjectsScreen(toolkit::WorkQueue* queue, bindings::testing::CallLog& log)
        : ProjectsViewController(queue), log_(log) {}

    using ProjectsViewController::didReceiveMemoryWarning;

protected:
    void syncTrophies() override { log_.add("syncTrophies"); }
    void presentFirstTips() override { log_.add("presentFirstTips"); }

private:
    bindings::testing::CallLog& log_;
};

enum class EditorRegistered { Editor, OtherClass, Nothing };

class ProjectsScreenTest : public toolkit::testing::UiTestApp {
protected:
    void SetUp() override {
        UiTestApp::SetUp();
        shell::AppGlobals& globals = shell::AppGlobals::shared();
        globals.reset();
        shell::CoreObjects core;
        auto made = std::make_unique<TreeApplication>(calls);
        app = made.get();
        core.app = std::move(made);
        globals.adoptCore(std::move(core));
        globals.projectManager = &app->tree;
        registerEditor(EditorRegistered::Editor);
    }

    void TearDown() override {
        UiTestApp::TearDown();
        shell::AppGlobals::shared().reset();
    }

    void registerEditor(EditorRegistered what) {
        toolkit::ScreenRegistry::registerScreen(QStringLiteral("BuildViewController"), {},
                                                [this, what]() -> toolkit::ViewController* {
                                                    switch (what) {
                                                    case EditorRegistered::Editor: {
                                                        auto* made = new editor::BuildViewController();
                                                        editorMade = made;
                                                        return made;
                                                    }
                                                    case EditorRegistered::OtherClass:
                                                        return new NotTheEditor();
                                                    case EditorRegistered::Nothing:
                                                        break;
                                                    }
                                                    return nullptr;
                                                });
    }

    // A project at `folder` ("" the root), saved at `date`.
    bindings::Project addProject(const std::string& uuid, const std::string& name, std::uint64_t date = 0,
                                 const std::string& folder = {}, bool tutorial = false) {
        auto fake = bindings::testing::FakeProject::make(uuid, name);
        fake->modificationDate = date;
        fake->folder = folder;
        fake->tutorial = tutorial;
        fake->area = 42;
        if (!folder.empty()) fake->packagePath = "/projects/" + folder + "/" + name + ".vmra";
        fakes.push_back(fake);
        app->tree.answers.projects.push_back(fake->project());
        return fake->project();
    }

    // The screen in a navigation stack in a window of `size`, appeared.
    NotingProjectsScreen& show(QSize size = QSize(1280, 800)) {
        screen = new NotingProjectsScreen(&queue, calls);
        navigation = new toolkit::NavigationController(screen);
        window(size, navigation);
        settle();
        toolkit::layoutIfNeeded(screen->collectionView());
        return *screen;
    }

    // The names (projects) and titles (folders) in the grid's order.
    std::vector<std::string> listed() const {
        std::vector<std::string> names;
        for (const ProjectsItem& item : screen->items()) {
            if (const bindings::Project* project = projectOf(item))
                names.push_back(project->getName());
            else
                names.push_back("[" + folderOf(item)->title() + "]");
        }
        return names;
    }

    toolkit::CollectionViewCell* cellAt(int item) {
        toolkit::CollectionView* grid = screen->collectionView();
        toolkit::layoutIfNeeded(grid);
        grid->scrollToItem({0, item}, toolkit::CollectionView::ScrollPosition::None, false);
        toolkit::layoutIfNeeded(grid);
        return grid->visibleCell({0, item});
    }

    // A click on the item's cell, as the user gives it.
    void tapItem(int item) {
        toolkit::CollectionViewCell* cell = cellAt(item);
        ASSERT_NE(cell, nullptr) << "no cell for item " << item;
        toolkit::testing::tap(cell);
        settle();
    }

    std::vector<std::string> callsMatching(const std::string& prefix) const {
        std::vector<std::string> found;
        for (const std::string& line : calls.lines())
            if (line.compare(0, prefix.size(), prefix) == 0) found.push_back(line);
        return found;
    }

    bindings::testing::CallLog calls;
    TreeApplication* app = nullptr;
    toolkit::FakeWorkQueue queue;
    std::vector<std::shared_ptr<bindings::testing::FakeProject>> fakes;
    QPointer<NotingProjectsScreen> screen;
    QPointer<toolkit::NavigationController> navigation;
    QPointer<editor::BuildViewController> editorMade;
};

} // namespace projects::testing
