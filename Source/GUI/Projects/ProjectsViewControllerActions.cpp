// The projects screen's actions on projects and folders: new project and folder, import,
// share, rename, duplicate, removal from a folder and deletion; and the selection buttons
// the header enables after each change of selection.
//
// Every change to the projects tree is the project manager's, which checks the names and
// shows its own alerts when it refuses; the screen only reads the list again and redraws.
// Names typed by the user reach the manager as names: no path is built from them here.

#include <QPointer>
#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "GUI/AppShell/Alerts.h"
#include "GUI/AppShell/AppGlobals.h"
#include "GUI/AppShell/SceneDelegate.h"
#include "GUI/Bindings/Application.h"
#include "GUI/Bindings/ProjectManager.h"
#include "GUI/Projects/ProjectsViewController.h"
#include "GUI/Toolkit/ActionSheetShareSheet.h"
#include "GUI/Toolkit/AlertController.h"
#include "GUI/Toolkit/CollectionView.h"
#include "GUI/Toolkit/FilePicker.h"
#include "GUI/Toolkit/ShareSheet.h"
#include "GUI/Toolkit/Texts.h"
#include "Platform/Logger.h"

namespace projects {

namespace {

using toolkit::TextKey;
using toolkit::Texts;

// Only keys are kept here: every prompt and alert below resolves its texts through Texts::get at
// the moment it is shown.
constexpr TextKey kNewProjectTitle{"PROJECTS_MENU_NEW_PROJECT_LABEL"};
constexpr TextKey kNewProjectMessage{"PROJECTS_MENU_NEW_PROJECT_DESCRIPTION"};
constexpr TextKey kEmptyProjectName{"EMPTY_PROJECT_NAME_ERROR"};
constexpr TextKey kNewFolderTitle{"PROJECTS_MENU_NEW_DIRECTORY_DEFAULT_NAME"};
constexpr TextKey kNewFolderMessage{"PROJECTS_MENU_NEW_DIRECTORY_DESCRIPTION"};
constexpr TextKey kEmptyFolderName{"EMPTY_FOLDER_NAME_ERROR"};
constexpr TextKey kRenameProjectTitle{"PROJECTS_MENU_RENAME_BUTTON"};
constexpr TextKey kRenameProjectMessage{"PROJECTS_MENU_RENAME_PROJECT_DESCRIPTION"};
constexpr TextKey kRenameFolderTitle{"PROJECTS_MENU_RENAME_DIRECTORY_DEFAULT_NAME"};
constexpr TextKey kRenameFolderMessage{"PROJECTS_MENU_RENAME_DIRECTORY_DESCRIPTION"};
constexpr TextKey kDeleteTitle{"ALERT_BUTTON_SUPPR"};
constexpr TextKey kDeleteMessage{"PROJECTS_MENU_DELETE_PROJECTS_FOLDERS"};
constexpr TextKey kYes{"ALERT_BUTTON_YES"};
constexpr TextKey kNo{"ALERT_BUTTON_NO"};
constexpr TextKey kImportedTitle{"ALERT_TITLE"};
constexpr TextKey kImportedMessage{"PROJECTS_MENU_IMPORTED_PROJECT_SUCCESS_DESCRIPTION"};
constexpr TextKey kOk{"OK"};

// The number of projects at the root: where the core puts what it imports.
size_t rootProjectCount(bindings::ProjectManager& manager) {
    // An empty folder path means the root, as in currentFolder_. Folders are not part of the
    // count.
    return manager.getProjects(std::string(), std::string()).size();
}

} // namespace

// ---- Which items

std::string ProjectsViewController::folderPath(const bindings::Folder& folder) const {
    // No slash is put in front at the root: folder "C" gives "C" there, and "A/B/C" when
    // currentFolder_ is "A/B".
    return currentFolder_.empty() ? folder.title() : currentFolder_ + "/" + folder.title();
}

// Follows the order of selectedProjectsIndex_, which updateSelection keeps as the order of
// selection, not of the grid. Rows outside items_ are skipped, since the list may have become
// shorter after they were chosen. The items are returned as copies, so a caller can go on walking
// them while the list is read again.
std::vector<ProjectsItem> ProjectsViewController::selectedRowItems() const {
    std::vector<ProjectsItem> chosen;
    for (const toolkit::IndexPath& path : selectedProjectsIndex_)
        if (path.item >= 0 && path.item < static_cast<int>(items_.size()))
            chosen.push_back(items_[static_cast<size_t>(path.item)]);
    return chosen;
}

// While selecting, index_ is ignored even when no row is chosen. The result is then empty and the
// loops in duplicateItems and deleteItems do nothing.
std::vector<ProjectsItem> ProjectsViewController::actionItems() const {
    if (isEditing()) return selectedRowItems();
    // index_ is a position and not an identity, so it is checked against the present length of
    // items_ before use.
    if (index_ && *index_ >= 0 && *index_ < static_cast<int>(items_.size()))
        return {items_[static_cast<size_t>(*index_)]};
    return {};
}

// Callers must have collected their items before this runs: it empties the rows that
// selectedRowItems reads, and with selection mode left, actionItems falls back to index_. It
// redraws the grid but does not read the list again; callers do that themselves with
// reloadProjects.
void ProjectsViewController::finishSelectionAction() {
    selectedProjectsIndex_.clear();
    selectedItems_.clear();
    if (header_) header_->updateSelectionButtons(HeaderSelection::none);
    // Leaving selection mode deselects the cells and empties the selection map.
    setEditing(false, true);
    // Emptied once more after setEditing, so that the list ends empty whatever leaving selection
    // mode did with it.
    selectedItems_.clear();
    if (collectionView_) collectionView_->reloadData();
}

// ---- The header's buttons

void ProjectsViewController::didTapAddNewProject(NewProjectButton*) {
    presentNewProjectPrompt();
}

void ProjectsViewController::didTapImportButton(toolkit::Button*) {
    presentImportPicker();
}

void ProjectsViewController::didTapShareButton(toolkit::Button*) {
    shareSelectedProjects();
}

void ProjectsViewController::didTapRenameProjectButton(toolkit::Button*) {
    renameIndexedItem();
}

void ProjectsViewController::didTapDuplicateButton(toolkit::Button*) {
    duplicateItems();
}

void ProjectsViewController::didTapAddNewFolder(toolkit::Button*) {
    // False makes the selected projects move into the new folder once it exists; the other folder
    // button passes true and leaves them where they are.
    presentNewFolderPrompt(false);
}

void ProjectsViewController::didTapAddNewEmptyFolder(toolkit::Button*) {
    presentNewFolderPrompt(true);
}

void ProjectsViewController::didTapRemoveFromRepositoryButton(toolkit::Button*) {
    // Stays empty outside selection mode, and selected folders are left out. removeFromFolder then
    // moves nothing, but still reads the list again and redraws.
    std::vector<bindings::Project> chosen;
    if (isEditing())
        for (const ProjectsItem& item : selectedRowItems())
            if (const bindings::Project* project = projectOf(item)) chosen.push_back(*project);
    removeFromFolder(chosen);
}

void ProjectsViewController::didTapDeleteButton(toolkit::Button*) {
    confirmDeletion();
}

// ---- New project

void ProjectsViewController::presentNewProjectPrompt() {
    // The answer comes after this method has returned, when the screen may already be gone, so the
    // callback holds a guarded pointer and tests it first. An answer without text is shown as an
    // error, with an empty message if none came along.
    QPointer<ProjectsViewController> self(this);
    shell::showTextInputAlert(*this, Texts::get(kNewProjectTitle), Texts::get(kNewProjectMessage), QString(),
                              Texts::get(kEmptyProjectName),
                              [self](std::optional<QString> text, std::optional<QString> error) {
                                  if (!self) return;
                                  if (text)
                                      self->createProject(text->toStdString());
                                  else
                                      shell::showErrorAlert(*self, error.value_or(QString()));
                              });
}

// A negative result from the manager means refusal: the list is then left alone and no editor
// opens. Otherwise the list is read first and the editor opened last, so the grid underneath is
// already up to date.
void ProjectsViewController::createProject(const std::string& name) {
    bindings::ProjectManager* manager = projectManager();
    if (!manager) return;
    // The core shows its own alert when it refuses the name.
    if (manager->createNewProjectAsCurrent(name, currentFolder_, true) < 0) {
        VMR_LOG_DEBUG("Cannot create project");
        return;
    }
    reloadProjects();
    // The project the core made current: the list may not show it (a search that excludes
    // it) and the core may have repaired the name.
    if (const std::optional<bindings::Project> created = manager->getCurrentProject())
        openProject(*created);
    else
        VMR_LOG_WARNING("the new project is not current: no editor");
}

// ---- New folder

void ProjectsViewController::presentNewFolderPrompt(bool isEmpty) {
    QPointer<ProjectsViewController> self(this);
    shell::showTextInputAlert(*this, Texts::get(kNewFolderTitle), Texts::get(kNewFolderMessage), QString(),
                              Texts::get(kEmptyFolderName),
                              [self, isEmpty](std::optional<QString> text, std::optional<QString> error) {
                                  if (!self) return;
                                  if (text)
                                      self->createFolder(text->toStdString(), isEmpty);
                                  else
                                      shell::showErrorAlert(*self, error.value_or(QString()));
                              });
}

// An empty folder only needs the list read again. A folder for the selection is made first, then
// filled, and only then is selection mode ended, because ending it drops the rows to be moved.
void ProjectsViewController::createFolder(const std::string& name, bool isEmpty) {
    bindings::ProjectManager* manager = projectManager();
    if (!manager) return;
    // New folders go to the root (the header offers the button there only).
    const bool ok = manager->createNewDirectory(name, std::string());
    // Runs before the result is tested, so the list is read again even after a refusal. With
    // isEmpty false, a refusal returns with the list and the selection untouched, and the user can
    // try another name.
    if (isEmpty) reloadProjects();
    if (!ok) {
        VMR_LOG_DEBUG("Cannot create folder");
        return;
    }
    // The folder was made at the root, so its name is also its whole path, and moveProject below
    // can take it as the destination.
    if (isEmpty) return;
    // The selected projects move in; selected folders stay where they are.
    for (const ProjectsItem& item : selectedRowItems())
        if (const bindings::Project* project = projectOf(item)) manager->moveProject(*project, name);
    reloadProjects();
    finishSelectionAction();
}

// ---- Import

void ProjectsViewController::presentImportPicker() {
    toolkit::FileDialog::Request request;
    request.mode = toolkit::FileDialog::Mode::OpenFiles;
    // The project package's type, by the extension its files carry.
    request.extensions = {QString::fromLatin1(shell::SceneDelegate::kProjectExtension)};
    QPointer<ProjectsViewController> self(this);
    toolkit::FilePicker picker(fileDialog());
    // An answer without files changes nothing, not even the list.
    picker.pick(this, request, this, [self](toolkit::StagedFiles files) {
        // Only the private copies reach the import; they go when `files` does.
        if (self && !files.isEmpty()) self->importDocuments(files.paths());
    });
}

// Both objects are needed: the application does the import, the project manager supplies the
// counts that tell whether it worked.
void ProjectsViewController::importDocuments(const QStringList& paths) {
    bindings::Application* core = app();
    bindings::ProjectManager* manager = projectManager();
    if (!core || !manager) return;
    // The import says nothing of its outcome (the core alerts on its own failures): a file
    // counts as imported when the root holds one more project after it.
    int imported = 0;
    for (const QString& path : paths) {
        // Counted afresh for each file, since every successful import raises the number. With 4
        // projects at the root and two files, the first going from 4 to 5 counts; if the second is
        // refused, 5 is not more than 5 and imported stays 1.
        const size_t before = rootProjectCount(*manager);
        // The count that follows relies on the import being finished when this call returns.
        core->importProject(path.toStdString(), true, false);
        if (rootProjectCount(*manager) > before) ++imported;
    }
    // One message for the whole batch, however many files arrived; the list is read again even
    // when none did.
    if (imported > 0)
        shell::showAlert(*this, Texts::get(kImportedTitle), Texts::get(kImportedMessage), Texts::get(kOk));
    reloadProjects();
}

// ---- Share

void ProjectsViewController::shareSelectedProjects() {
    // Takes the selected rows directly rather than actionItems(), so index_ plays no part here.
    // Folders add no path, and a selection of folders alone returns below with the selection kept.
    QStringList paths;
    for (const ProjectsItem& item : selectedRowItems())
        if (const bindings::Project* project = projectOf(item))
            paths << QString::fromStdString(project->getVMRAPath());
    if (paths.isEmpty()) return;
    shareFiles(paths);
    // The paths are already collected, so the rows can go now. The header's buttons,
    // selectedItems_ and selection mode itself are dealt with when the sheet reports back in
    // shareFiles.
    dictionarySelectedIndexPath_.clear();
    selectedProjectsIndex_.clear();
}

void ProjectsViewController::setShareSheet(toolkit::ShareSheet* sheet) {
    // Held through a QPointer: once the given sheet is deleted, or when null is passed,
    // shareSheet() makes one of its own at the next use.
    shareSheet_ = sheet;
}

toolkit::FileDialog& ProjectsViewController::fileDialog() {
    // A dialog given through setFileDialog takes precedence. Otherwise one is made at first use
    // and fileDialog_ points to it, so later calls return the same object.
    if (!fileDialog_) {
        ownFileDialog_ = std::make_unique<toolkit::QtFileDialog>();
        fileDialog_ = ownFileDialog_.get();
    }
    return *fileDialog_;
}

toolkit::ShareSheet& ProjectsViewController::shareSheet() {
    // The screen is the sheet's parent and deletes it; shareSheet_ only watches it. fileDialog()
    // is evaluated just once here, so a dialog meant for this sheet has to be set before the first
    // share.
    if (!shareSheet_) shareSheet_ = new toolkit::ActionSheetShareSheet(fileDialog(), this);
    return *shareSheet_;
}

void ProjectsViewController::shareFiles(const QStringList& paths) {
    toolkit::ShareRequest request;
    for (const QString& path : paths) request.items << toolkit::ShareItem::file(path);
    request.anchor = header_ ? static_cast<QWidget*>(header_.data()) : view();
    QPointer<ProjectsViewController> self(this);
    // The flag is shared because the callback may be copied: every copy sees the same value, so a
    // second report does nothing.
    auto finished = std::make_shared<bool>(false);
    shareSheet().share(request, [self, finished](const toolkit::ShareResult&) {
        // Whatever the outcome, once.
        if (*finished || !self) return;
        *finished = true;
        // Only a share begun from selection mode has to turn the header's buttons off; the steps
        // after this block run in both cases.
        if (self->isEditing()) {
            self->selectedItems_.clear();
            if (self->header_) self->header_->updateSelectionButtons(HeaderSelection::none);
        }
        self->setEditing(false, true);
        self->selectedItems_.clear();
        if (self->collectionView_) self->collectionView_->reloadData();
        self->reloadProjects();
    });
}

// ---- Rename

void ProjectsViewController::renameIndexedItem() {
    // Works on index_ even while selecting, where it is the item last selected. A missing or
    // outdated position shows no prompt.
    if (!index_ || *index_ < 0 || *index_ >= static_cast<int>(items_.size())) return;
    // A copy, so the pointers taken from it below stay valid for the whole call even if items_ is
    // rebuilt. An item that is not a folder is taken to be a project.
    const ProjectsItem item = items_[static_cast<size_t>(*index_)];
    if (const bindings::Folder* folder = folderOf(item))
        presentRenameFolderPrompt(*folder);
    else
        presentRenameProjectPrompt(*projectOf(item));
}

void ProjectsViewController::presentRenameProjectPrompt(const bindings::Project& project) {
    // The project is captured by value below, so the answer concerns the one the prompt was opened
    // for, whatever the list holds by then.
    QPointer<ProjectsViewController> self(this);
    shell::showTextInputAlert(
        *this, Texts::get(kRenameProjectTitle), Texts::get(kRenameProjectMessage),
        QString::fromStdString(project.getName()), Texts::get(kEmptyProjectName),
        [self, project](std::optional<QString> text, std::optional<QString> error) {
            if (!self) return;
            // An answer without text only shows the error. endRename is not called, so selection
            // mode stays as it was.
            if (!text) {
                shell::showErrorAlert(*self, error.value_or(QString()));
                return;
            }
            // Looked up when the answer arrives. Without a manager the rename counts as not done,
            // and endRename still leaves selection mode.
            bindings::ProjectManager* manager = self->projectManager();
            self->endRename(manager && manager->renameProject(project, text->toStdString()));
        },
        [self] {
            if (self) self->endRename(false);
        });
}

void ProjectsViewController::presentRenameFolderPrompt(const bindings::Folder& folder) {
    QPointer<ProjectsViewController> self(this);
    // Fixed now: the folder shown may change before the user answers.
    const std::string path = folderPath(folder);
    shell::showTextInputAlert(
        *this, Texts::get(kRenameFolderTitle), Texts::get(kRenameFolderMessage),
        QString::fromStdString(folder.title()), Texts::get(kEmptyFolderName),
        [self, path](std::optional<QString> text, std::optional<QString> error) {
            if (!self) return;
            if (!text) {
                shell::showErrorAlert(*self, error.value_or(QString()));
                return;
            }
            bindings::ProjectManager* manager = self->projectManager();
            // The first argument is a path from the root, the second a bare name: renaming "B"
            // inside "A" to "C" passes "A/B" and "C".
            self->endRename(manager && manager->renameDirectory(path, text->toStdString()));
        },
        [self] {
            if (self) self->endRename(false);
        });
}

void ProjectsViewController::endRename(bool renamed) {
    setEditing(false, true);
    selectedItems_.clear();
    if (collectionView_) collectionView_->reloadData();
    // A cancelled or refused rename stops here: the grid was redrawn to drop the selection marks,
    // but the names are unchanged and need no new reading.
    if (!renamed) return;
    reloadProjects();
    crossDissolve();
}

// ---- Duplicate, remove from a folder, delete

void ProjectsViewController::duplicateItems() {
    bindings::ProjectManager* manager = projectManager();
    if (!manager) return;
    // The core names the copies with its duplicate suffix.
    for (const ProjectsItem& item : actionItems()) {
        if (const bindings::Folder* folder = folderOf(item))
            manager->copyDirectory(folderPath(*folder));
        else
            manager->copyProject(*projectOf(item));
    }
    // Outside selection mode the copy was made for the single item at index_, so there is no
    // selection to end.
    if (isEditing()) {
        dictionarySelectedIndexPath_.clear();
        finishSelectionAction();
    }
    reloadProjects();
    crossDissolve();
}

void ProjectsViewController::removeFromFolder(const std::vector<bindings::Project>& projects) {
    if (bindings::ProjectManager* manager = projectManager())
        for (const bindings::Project& project : projects) manager->moveProject(project, std::string());
    // The projects come in as the caller's own list, so the selection can be dropped here without
    // affecting them. An empty path in the move above stands for the root.
    if (isEditing()) finishSelectionAction();
    reloadProjects();
    crossDissolve();
}

void ProjectsViewController::confirmDeletion() {
    // Nothing is fixed while the question is up: deleteItems works out the items when the user
    // confirms, from the selection or index_ as they are then.
    QPointer<ProjectsViewController> self(this);
    shell::showAlert(*this, Texts::get(kDeleteTitle), Texts::get(kYes), Texts::get(kNo),
                     Texts::get(kDeleteMessage), toolkit::AlertController::Action::Style::Destructive,
                     [self] {
                         if (self) self->deleteItems();
                     });
}

void ProjectsViewController::deleteItems() {
    bindings::ProjectManager* manager = projectManager();
    if (!manager) return;
    // The loop walks copies, so removals in the tree do not disturb it.
    for (const ProjectsItem& item : actionItems()) {
        if (const bindings::Folder* folder = folderOf(item)) {
            // The listed folders carry no projects: the ones the core lists in it go first,
            // from the cloud too; the folder's removal takes whatever is left under it.
            const std::string path = folderPath(*folder);
            for (const bindings::Project& project : manager->getProjects(path, std::string()))
                manager->deleteProject(project, true);
            // Has to come last, since the projects are listed by this path. For folder "A" holding
            // P and Q the order is P, Q, then "A".
            manager->deleteSubDirectory(path);
        } else {
            manager->deleteProject(*projectOf(item), true);
        }
    }
    // The chosen rows refer to the old list, so they are dropped before the new one is read.
    if (isEditing()) finishSelectionAction();
    reloadProjects();
    crossDissolve();
}

// ---- The selection buttons

void ProjectsViewController::updateSelection() {
    // The selection map keeps its keys in the order they were first put there.
    for (auto it = dictionarySelectedIndexPath_.cbegin(); it != dictionarySelectedIndexPath_.cend(); ++it)
        if (!selectionOrder_.contains(it.key())) selectionOrder_.append(it.key());
    // A path gone from the map loses its place and goes to the end if chosen again. The order has
    // to be kept apart because a QMap iterates by key: choosing item 5 and then item 2 gives 5, 2
    // here but 2, 5 in the map.
    selectionOrder_.removeIf(
        [this](const toolkit::IndexPath& path) { return !dictionarySelectedIndexPath_.contains(path); });
    // An entry whose value is false is not selected but keeps its place. After choosing 5 and 2,
    // setting 5 to false leaves only 2; setting it back to true gives 5, 2 again.
    QList<toolkit::IndexPath> selected;
    for (const toolkit::IndexPath& path : std::as_const(selectionOrder_))
        if (dictionarySelectedIndexPath_.value(path)) selected.append(path);

    // The number selected comes from the map but the kinds come from selectedItems_, so both must
    // be brought up to date before this method is called.
    const bool holdsFolder = std::any_of(selectedItems_.begin(), selectedItems_.end(),
                                         [](const ProjectsItem& item) { return folderOf(item) != nullptr; });
    if (selected.size() == 1 && header_) {
        if (holdsFolder)
            header_->updateSelectionButtons(HeaderSelection::singleFolder);
        else
            header_->updateSelectionButtons(currentFolder_.empty() ? HeaderSelection::singleProject
                                                                   : HeaderSelection::singleProjectInFolder);
    } else if (selected.size() > 1 && header_) {
        // A folder among several items decides the buttons at once, before any project is looked
        // at.
        if (holdsFolder) {
            header_->updateSelectionButtons(HeaderSelection::severalWithFolder);
        } else {
            // In selection order: the last project selected decides.
            for (const ProjectsItem& item : selectedItems_)
                if (const bindings::Project* project = projectOf(item))
                    header_->updateSelectionButtons(project->getIsTutoProject()
                                                        ? HeaderSelection::tutorialProject
                                                        : HeaderSelection::severalProjects);
        }
    } else if (selected.isEmpty()) {
        // Reached only when nothing is selected. The condition is spelled out because a missing
        // header also fails the two tests above, and must not empty the items of a live selection.
        selectedItems_.clear();
        if (header_) header_->updateSelectionButtons(HeaderSelection::none);
    }
    // This is what selectedRowItems reads, so a change to the map reaches the actions only after
    // this method has run.
    selectedProjectsIndex_ = selected;
}

} // namespace projects
