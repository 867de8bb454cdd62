// The projects screen's cloud prompts and the trophies' synchronisation.
//
// The project manager queues the projects deleted from the cloud on another machine and
// the projects whose cloud copy conflicts with this machine's; the screen shows the first
// case of either list, one prompt at a time, and carries out what the user taps. Both
// copies of a conflict stay as they are until then: no default, no timer. Each answer
// drops its case from the manager's list, and the manager's message that follows brings
// the next case (the presenter holds it back until the answered prompt has gone).

#include <QPointer>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "GUI/AppShell/Navigation.h"
#include "GUI/AppShell/UserSettings.h"
#include "GUI/Bindings/Application.h"
#include "GUI/Bindings/ProjectManager.h"
#include "GUI/Bindings/Trophies.h"
#include "GUI/CommunityClient/ClientServices.h"
#include "GUI/Projects/ProjectsViewController.h"
#include "GUI/Projects/iCloudConflictAlertController.h"
#include "GUI/Projects/iCloudDeleteAlertController.h"
#include "GUI/Toolkit/Presenter.h"
#include "GUI/Toolkit/TabBarController.h"
#include "GUI/Toolkit/Window.h"
#include "Platform/Logger.h"

namespace projects {

namespace {

// The community service's base address as the community client has it; "" while the
// client is not configured (the core then sends nothing).
std::string communityBaseAddress() {
    const community::InstalledClientServices* installed = community::installedClientServices();
    if (!installed || !installed->services.settings.settings) return {};
    return installed->services.settings.settings->serviceBaseAddress.text();
}

} // namespace

// ---- Presenting

void ProjectsViewController::cloudDeleteProjectsUpdated() {
    bindings::ProjectManager* manager = projectManager();
    if (!manager) return;
    if (!manager->cloudDeletedProjects().empty()) {
        logDelegateMessage("cloudDeleteProjectsUpdated");
        if (isICloudAlertPresent_) return;
        auto* alert = new iCloudDeleteAlertController();
        const QPointer<ProjectsViewController> self(this);
        alert->setKeepCallback([self] {
            if (self) self->keepDeletedProject();
        });
        alert->setDeleteCallback([self] {
            if (self) self->deleteProjectDeletedInCloud();
        });
        presentCloudAlert(alert);
        return;
    }
    if (!manager->cloudConflictProjects().empty()) cloudConflictProjectsUpdated();
}

void ProjectsViewController::cloudConflictProjectsUpdated() {
    bindings::ProjectManager* manager = projectManager();
    if (!manager) return;
    if (!manager->cloudConflictProjects().empty()) {
        logDelegateMessage("cloudConflictProjectsUpdated");
        if (isICloudAlertPresent_) return;
        auto* alert = new iCloudConflictAlertController();
        const QPointer<ProjectsViewController> self(this);
        alert->setKeepLocalCallback([self] {
            if (self) self->keepLocalVersion();
        });
        alert->setKeepCloudCallback([self] {
            if (self) self->keepCloudVersion();
        });
        presentCloudAlert(alert);
        return;
    }
    if (!manager->cloudDeletedProjects().empty()) cloudDeleteProjectsUpdated();
}

toolkit::ViewController* ProjectsViewController::cloudAlertPresenter() {
    toolkit::Window* window = toolkit::keyWindow();
    if (!window) return nullptr;
    toolkit::ViewController* found = window->rootViewController();
    if (!found) return nullptr;
    while (toolkit::ViewController* presented = window->presenter().presentedViewController(found)) {
        // A prompt still in the chain is the one just answered, on its way out: the next
        // goes where it went.
        if (qobject_cast<CloudAlertController*>(presented)) break;
        found = presented;
        // The editor by its class name: the projects screens include none of its headers.
        if (qobject_cast<toolkit::TabBarController*>(found) ||
            shell::isOfClass(found, shell::kEditorScreen.className))
            break;
    }
    return found;
}

void ProjectsViewController::presentCloudAlert(CloudAlertController* alert) {
    toolkit::ViewController* presenter = cloudAlertPresenter();
    if (!presenter) {
        // The case stays queued: the next message or appearance presents it.
        VMR_LOG_WARNING("no key window or root screen: the cloud prompt waits");
        delete alert;
        return;
    }
    alert->setDevMode(false);
    alert->setModalPresentationStyle(toolkit::PresentationStyle::OverCurrentContext);
    alert->setModalTransitionStyle(toolkit::Transition::CrossDissolve);
    const std::uint64_t generation = ++cloudAlertGeneration_;
    isICloudAlertPresent_ = true;
    // A presentation the presenter refuses deletes the prompt unanswered: the case is
    // still queued, and must not be held back for good by a prompt nobody sees.
    connect(alert, &QObject::destroyed, this, [this, generation] {
        if (generation == cloudAlertGeneration_) isICloudAlertPresent_ = false;
    });
    presenter->present(alert, toolkit::PresentationStyle::OverCurrentContext,
                       toolkit::Transition::CrossDissolve, false);
}

void ProjectsViewController::takeProjectManagerDelegate() {
    bindings::ProjectManager* manager = projectManager();
    if (!manager) return;
    // The old registration goes first, so that it cannot clear the new one.
    projectManagerRegistration_.reset();
    projectManagerRegistration_ = manager->setDelegate(this);
}

void ProjectsViewController::presentQueuedCloudCase() {
    bindings::ProjectManager* manager = projectManager();
    if (!manager) return;
    // Cases queued while another screen had the messages were never prompted. Not before
    // the appearance has ended: a closing editor is still in the chain of presented
    // screens until then, and would be asked to present.
    if (!manager->cloudDeletedProjects().empty())
        cloudDeleteProjectsUpdated();
    else if (!manager->cloudConflictProjects().empty())
        cloudConflictProjectsUpdated();
}

// ---- Answers

void ProjectsViewController::keepDeletedProject() {
    isICloudAlertPresent_ = false;
    bindings::ProjectManager* manager = projectManager();
    if (!manager) return;
    const std::vector<std::string> deleted = manager->cloudDeletedProjects();
    if (deleted.empty()) return;
    // This machine's package goes back to the cloud.
    manager->uploadProjectToCloud(deleted.front());
    manager->shiftDeletedProjectCloudArrays();
    reloadProjects();
}

void ProjectsViewController::deleteProjectDeletedInCloud() {
    isICloudAlertPresent_ = false;
    bindings::ProjectManager* manager = projectManager();
    if (!manager) return;
    const std::vector<std::string> deleted = manager->cloudDeletedProjects();
    if (deleted.empty()) return;
    // Only the local package: the cloud copy is gone already. A project no longer here
    // has nothing to delete, but its case is settled all the same.
    if (const std::optional<bindings::Project> project = manager->getProjectByUUID(deleted.front()))
        manager->deleteProject(*project, false);
    else
        VMR_LOG_WARNING("no local project %s to delete", deleted.front().c_str());
    manager->shiftDeletedProjectCloudArrays();
    reloadProjects();
}

void ProjectsViewController::keepLocalVersion() {
    isICloudAlertPresent_ = false;
    bindings::ProjectManager* manager = projectManager();
    if (!manager) return;
    const std::vector<std::string> conflicts = manager->cloudConflictProjects();
    if (conflicts.empty()) return;
    // The upload replaces the cloud copy.
    manager->uploadProjectToCloud(conflicts.front());
    reloadProjects();
    manager->shiftCloudArrays();
}

void ProjectsViewController::keepCloudVersion() {
    isICloudAlertPresent_ = false;
    bindings::ProjectManager* manager = projectManager();
    if (!manager) return;
    const std::vector<std::string> conflicts = manager->cloudConflictProjects();
    if (conflicts.empty()) return;
    const std::optional<bindings::Project> before = manager->getProjectByUUID(conflicts.front());
    // The cloud copy replaces the local package.
    manager->getCloudVersion(conflicts.front());
    // The grid would go on showing the replaced package's picture.
    if (before) thumbnails_->removeThumbnail(before->getVMRAPath());
    if (const std::optional<bindings::Project> after = manager->getProjectByUUID(conflicts.front()))
        thumbnails_->removeThumbnail(after->getVMRAPath());
    reloadProjects();
    manager->shiftCloudArrays();
}

// ---- Trophies

std::int32_t ProjectsViewController::trophyUserId(std::int64_t id) {
    if (id < 1 || id > std::numeric_limits<std::int32_t>::max()) return 0;
    return static_cast<std::int32_t>(id);
}

void ProjectsViewController::syncTrophies() {
    bindings::Application* core = app();
    if (!core) return;
    const community::CommunityUser user = shell::UserSettings::currentUser();
    const std::int32_t id = trophyUserId(user.id);
    // Nobody (or an id that names nobody): counting goes off, and no token goes along.
    // The token is handed to the core only; it is never logged here.
    core->getTrophies().sync(communityBaseAddress(), id, id == 0 ? std::string() : user.token.value_or(""));
}

} // namespace projects
