// The screenshot harness's samples of the projects screen's prompts and menus, over a few
// projects of their own (no core): the new-project prompt ("ProjectsNewProjectPrompt"), the
// deletion's confirmation with two projects selected ("ProjectsDeleteConfirmation"), and
// the context menus of a project ("ProjectsProjectMenu") and of a folder
// ("ProjectsFolderMenu") with their previews.

#include <QMenu>
#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "GUI/AppShell/AppGlobals.h"
#include "GUI/Bindings/ProjectManager.h"
#include "GUI/Projects/ProjectsViewController.h"
#include "GUI/Projects/SampleProjectSource.h"
#include "GUI/Toolkit/CollectionView.h"
#include "GUI/Toolkit/ContextMenuInteraction.h"
#include "GUI/Toolkit/NavigationController.h"
#include "GUI/Toolkit/ScreenRegistry.h"
#include "GUI/Toolkit/Window.h"

namespace projects {

namespace actions_sample {

class PromptSampleManager : public bindings::ProjectManager {
public:
    PromptSampleManager() {
        std::uint64_t date = 9000;
        for (const char* name : {"Seaside house", "Garden studio", "Mountain chalet"}) {
            projects_.emplace_back(
                name, std::string(),
                std::make_shared<SampleProjectSource>(SampleProjectRow{name, {}, date, 64, 3}));
            date -= 1000;
        }
    }
    std::vector<bindings::Project> getProjects(const std::string& folder, const std::string&) override {
        return folder.empty() ? projects_ : std::vector<bindings::Project>();
    }
    std::vector<bindings::Folder> getFolders(const std::string& folder, const std::string&) override {
        if (!folder.empty()) return {};
        return {bindings::Folder("Clients")};
    }
    // Nothing waits for a cloud choice (the screen reads both lists as it appears; the
    // bridge's own answer goes to a core the samples do not have).
    std::vector<std::string> cloudDeletedProjects() override { return {}; }
    std::vector<std::string> cloudConflictProjects() override { return {}; }
    // The cells look their project up again when a thumbnail load ends.
    std::optional<bindings::Project> getProjectByPath(const std::string& path) override {
        for (const bindings::Project& project : projects_)
            if (project.getVMRAPath() == path) return project;
        return std::nullopt;
    }

private:
    std::vector<bindings::Project> projects_;
};

ProjectsViewController* shownScreen(toolkit::Window& window) {
    static PromptSampleManager manager;
    shell::AppGlobals::shared().projectManager = &manager;
    auto* screen = new ProjectsViewController();
    window.setRootViewController(new toolkit::NavigationController(screen));
    screen->loadViewIfNeeded();
    window.show();
    return screen;
}

const toolkit::ScreenRegistry::SampleRegistration
    kNewProjectPromptSample(QStringLiteral("ProjectsNewProjectPrompt"),
                            [](toolkit::Window& window) { shownScreen(window)->presentNewProjectPrompt(); });

const toolkit::ScreenRegistry::SampleRegistration
    kDeleteConfirmationSample(QStringLiteral("ProjectsDeleteConfirmation"), [](toolkit::Window& window) {
        ProjectsViewController* screen = shownScreen(window);
        screen->setEditing(true, false);
        for (int item : {1, 2}) screen->collectionView()->selectItem({0, item}, false);
        screen->confirmDeletion();
    });

// The menu of the item, drawn in the window beside its cell (the harness pictures the
// window alone, not the popup the menu is on screen).
void showMenu(toolkit::Window& window, int item) {
    ProjectsViewController* screen = shownScreen(window);
    toolkit::CollectionView* grid = screen->collectionView();
    toolkit::layoutIfNeeded(grid);
    std::optional<toolkit::ContextMenuInteraction::Configuration> configuration =
        screen->contextMenuConfiguration(item);
    if (!configuration) return;
    QWidget* preview = configuration->preview ? configuration->preview() : nullptr;
    QMenu* menu = configuration->menu.makeMenu(&window, preview);
    menu->setWindowFlags(Qt::Widget);
    menu->adjustSize();
    const std::optional<QRectF> frame = grid->frameOfItem({0, item});
    QPoint at =
        frame ? grid->viewport()->mapTo(&window, frame->topLeft().toPoint() - grid->contentOffset().toPoint())
              : QPoint(16, 16);
    at.setX(std::clamp(at.x(), 8, std::max(8, window.width() - menu->width() - 8)));
    at.setY(std::clamp(at.y(), 8, std::max(8, window.height() - menu->height() - 8)));
    menu->move(at);
    menu->show();
    menu->raise();
}

const toolkit::ScreenRegistry::SampleRegistration kProjectMenuSample(QStringLiteral("ProjectsProjectMenu"),
                                                                     [](toolkit::Window& window) {
                                                                         showMenu(window, 2);
                                                                     });

const toolkit::ScreenRegistry::SampleRegistration kFolderMenuSample(QStringLiteral("ProjectsFolderMenu"),
                                                                    [](toolkit::Window& window) {
                                                                        showMenu(window, 0);
                                                                    });

} // namespace actions_sample

} // namespace projects
