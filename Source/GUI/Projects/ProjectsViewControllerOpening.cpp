// The projects screen's openings: a project in the editor, and a project file handed over
// to the application.

#include <QPointer>
#include <QUrl>
#include <optional>
#include <string>
#include <utility>

#include "GUI/AppShell/Alerts.h"
#include "GUI/AppShell/AppGlobals.h"
#include "GUI/AppShell/Navigation.h"
#include "GUI/AppShell/SharedNavigation.h"
#include "GUI/Bindings/Application.h"
#include "GUI/Bindings/ProjectManager.h"
#include "GUI/Projects/ProjectsViewController.h"
#include "GUI/Toolkit/Color.h"
#include "GUI/Toolkit/NavigationController.h"
#include "Platform/Logger.h"

namespace projects {

namespace {

std::optional<std::string> currentProjectId(bindings::ProjectManager& manager) {
    const std::optional<bindings::Project> current = manager.getCurrentProject();
    if (!current) return std::nullopt;
    return current->getProjectUUID();
}

} // namespace

void ProjectsViewController::openProject(const bindings::Project& project,
                                         std::function<void(toolkit::ViewController* editor)> completion) {
    bindings::ProjectManager* manager = projectManager();
    if (!manager) return;
    manager->closeCurrentProject();
    // Refused (a command group is open) or not loaded: the editor would open on no
    // project, or on another one. The core has shown its own alert for a failed load.
    if (!manager->setCurrentProject(project)) {
        VMR_LOG_WARNING("the project was not opened: no editor");
        return;
    }
    presentEditor(std::move(completion));
}

bool ProjectsViewController::presentEditor(std::function<void(toolkit::ViewController* editor)> completion) {
    const shell::ScreenTarget& target = shell::kEditorScreen;
    toolkit::ViewController* editor =
        shell::instantiateScreen(QString::fromLatin1(target.file), QString::fromLatin1(target.className));
    if (!editor) return false;
    shell::showLoadingBanner(*this, toolkit::StandardColors::clear.toQColor(), shell::kEditorBannerOffset);
    auto* navigation = new toolkit::NavigationController(editor);
    navigation->setModalPresentationStyle(toolkit::PresentationStyle::FullScreen);
    navigation->setModalTransitionStyle(toolkit::Transition::CrossDissolve);
    QPointer<ProjectsViewController> self(this);
    QPointer<toolkit::ViewController> shown(editor);
    present(navigation, true, [self, shown, completion = std::move(completion)] {
        if (self) shell::hideLoadingBanner();
        if (completion) completion(shown.data());
    });
    return true;
}

void ProjectsViewController::openPendingFile() {
    shell::AppGlobals& globals = shell::AppGlobals::shared();
    if (globals.pendingOpenedFileURL.isEmpty() || !globals.hasPendingOpenedFile) {
        presentFirstTips();
        return;
    }
    const QUrl url = globals.pendingOpenedFileURL;
    bindings::Application* core = app();
    bindings::ProjectManager* manager = projectManager();
    if (!core || !manager) return;
    auto forget = [&globals] {
        globals.pendingOpenedFileURL.clear();
        globals.hasPendingOpenedFile = false;
    };
    // Only a file of this machine is handed to the import; its content is the core's to
    // check.
    if (!url.isLocalFile() || url.toLocalFile().isEmpty()) {
        VMR_LOG_WARNING("a handed-over project that is not a local file is ignored");
        forget();
        return;
    }
    const std::optional<std::string> before = currentProjectId(*manager);
    core->importProject(url.toLocalFile().toStdString(), true, true);
    reloadProjects();
    const std::optional<std::string> after = currentProjectId(*manager);
    // The import makes the new project current; when it did not, the editor would open on
    // whatever was current, and the file would be imported again at every appearance.
    if (!after || after == before) {
        VMR_LOG_WARNING("the handed-over project was not imported: no editor");
        forget();
        return;
    }
    // The editor forgets the file once it is shown.
    presentEditor({});
}

void ProjectsViewController::handleDidProjectImported(const QVariantMap& userInfo) {
    reloadProjects();
    shell::handleDidProjectImported(*this, userInfo);
}

} // namespace projects
