#pragma once
// The projects screen: the folders and projects of one folder of the projects tree in a
// grid, searched and sorted, entered and left, selected several at a time, and opened in
// the editor (also a project file handed over to the application).
//
// It reaches the core only through the shell's globals (the bridge's Application and
// ProjectManager). It becomes the project manager's delegate when it loads and again at
// every appearance, since the editor takes the delegate while it is open (the
// registration it keeps clears that when it goes, unless a newer screen took over); the
// list is read again from the bridge at every reload, never updated piecemeal.
//
// The header reaches it as its ProjectDelegate: the back button and sort control here,
// the project actions and the selection buttons (updateSelection) in
// ProjectsViewControllerActions.cpp. The cloud prompts, the tips, drag and drop and the
// context menus belong to the screen's other parts, which fill the hooks left here
// (syncTrophies, presentFirstTips).
//
// Registered as "ProjectsViewController". Shown inside a navigation stack; main thread.

#include <QList>
#include <QMap>
#include <QPointer>
#include <QStringList>
#include <QVariantMap>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "GUI/Bindings/DelegateRegistration.h"
#include "GUI/Bindings/Folder.h"
#include "GUI/Bindings/Project.h"
#include "GUI/Bindings/ProjectManagerDelegate.h"
#include "GUI/Projects/ProjectCellHost.h"
#include "GUI/Projects/ProjectDelegate.h"
#include "GUI/Projects/ProjectHeader.h"
#include "GUI/Projects/ProjectThumbnailCache.h"
#include "GUI/Projects/ProjectsFooterCollectionView.h"
#include "GUI/Projects/ProjectsGridLayout.h"
#include "GUI/Projects/ProjectsListing.h"
#include "GUI/Toolkit/CollectionViewDataSource.h"
#include "GUI/Toolkit/CollectionViewDelegate.h"
#include "GUI/Toolkit/ContextMenu.h"
#include "GUI/Toolkit/ContextMenuInteraction.h"
#include "GUI/Toolkit/DragSession.h"
#include "GUI/Toolkit/FileDialog.h"
#include "GUI/Toolkit/IndexPath.h"
#include "GUI/Toolkit/SearchBar.h"
#include "GUI/Toolkit/SearchController.h"
#include "GUI/Toolkit/Texts.h"
#include "GUI/Toolkit/ViewController.h"

namespace bindings {
class Application;
class ProjectManager;
} // namespace bindings

namespace toolkit {
class CollectionView;
class ShareSheet;
class WorkQueue;
} // namespace toolkit

namespace projects {

class CloudAlertController;
class TipShowcases;

class ProjectsViewController : public toolkit::ViewController,
                               public toolkit::CollectionViewDataSource,
                               public toolkit::CollectionViewDelegate,
                               public bindings::ProjectManagerDelegate,
                               public ProjectDelegate,
                               public ProjectCellHost {
    Q_OBJECT
public:
    static constexpr const char* kScreenName = "ProjectsViewController";
    static constexpr const char* kSortByNameKey = "isSortByName";
    static constexpr toolkit::TextKey kHomeTitle{"HOME_BAR_HOME_BUTTON_TITLE"};
    static constexpr toolkit::TextKey kSelectTitle{"PROJECT_MENU_SELECT"};
    static constexpr toolkit::TextKey kCancelTitle{"ALERT_BUTTON_CANCEL"};
    // The redraw after a change of search, sort or folder content.
    static constexpr double kDissolveDuration = 0.5;
    // What the project manager's messages write to the log before their name.
    static constexpr const char* kDelegateLogPrefix = "ProjectManagerDelegate -- ProjectsViewController -- ";

    // `queue` reads the thumbnails (not owned; it must outlive the screen); none: a pool of
    // the screen's own.
    explicit ProjectsViewController(toolkit::WorkQueue* queue = nullptr, QWidget* parent = nullptr);
    ~ProjectsViewController() override;

    // --- The list
    // Reads the projects and folders of the current folder again (with the search text),
    // sorts and orders them, and reloads the grid.
    void reloadProjects();
    const std::vector<bindings::Project>& projects() const { return projects_; }
    const std::vector<bindings::Folder>& folders() const { return folders_; }
    const std::vector<ProjectsItem>& items() const { return items_; }
    // The folder shown, relative to the projects root: "" the root, "A/B" a sub-folder.
    const std::string& currentFolder() const { return currentFolder_; }

    // --- Opening
    // Closes the current project, opens `project` and, when the core took it, presents the
    // editor in a navigation stack; `completion` then gets the editor.
    void openProject(const bindings::Project& project,
                     std::function<void(toolkit::ViewController* editor)> completion = {});
    void openFolder(const bindings::Folder& folder);
    // Imports and opens the project file handed to the application, if one waits; else the
    // first-run tips.
    void openPendingFile();
    // The "didProjectImported" notification as the screen answers it: the list is read
    // again, then the shell imports and opens the file. The screen observes nothing itself;
    // whoever observes hands it the notification.
    void handleDidProjectImported(const QVariantMap& userInfo);

    // --- First-run tips (ProjectsViewControllerTips.cpp): a welcome tip on the first tab,
    // a tip on the profile button, a tip on the tutorial project, each over a dim layer,
    // each shown while its user-defaults flag is true. A size change takes them down and
    // shows the pending one again.
    void presentWelcomeTip();
    void presentProfileTip();
    void presentTutorialProjectTip();
    void finishTutorialProjectTip();
    void resumeTips();
    void dismissTips();
    void showTransparentBackground();
    // The dim layer while a tip is shown, in the window's dim slot.
    QWidget* transparentBackground() const { return transparentBackground_; }
    // The showcases the tips go through (not owned; they must outlive the screen); null:
    // the tutorial's shared helper.
    void setTipShowcases(TipShowcases* showcases) { tipShowcases_ = showcases; }

    // --- Selection mode
    void setEditing(bool editing, bool animated) override;
    const std::vector<ProjectsItem>& selectedItems() const { return selectedItems_; }
    const QList<toolkit::IndexPath>& selectedProjectsIndex() const { return selectedProjectsIndex_; }
    const QMap<toolkit::IndexPath, bool>& dictionarySelectedIndexPath() const {
        return dictionarySelectedIndexPath_;
    }
    // The index in items() of the item last selected, when there is one.
    std::optional<int> index() const { return index_; }

    // --- Views
    toolkit::CollectionView* collectionView() const { return collectionView_; }
    ProjectHeader* header() const { return header_; }
    ProjectsFooterCollectionView* footer() const { return footer_; }
    toolkit::SearchController* searchController() const { return searchController_; }
    // The geometry the grid was last given.
    const ProjectsGridGeometry& gridGeometry() const { return geometry_; }

    // --- ProjectCellHost
    ProjectThumbnailCache& thumbnailCache() override { return *thumbnails_; }
    QString areaText(float squareMeters) override;

    // --- CollectionViewDataSource
    int numberOfItems(toolkit::CollectionView& view, int section) override;
    toolkit::CollectionViewCell* cellForItem(toolkit::CollectionView& view,
                                             const toolkit::IndexPath& path) override;
    toolkit::CollectionReusableView* supplementaryView(toolkit::CollectionView& view,
                                                       toolkit::FlowLayout::ElementKind kind,
                                                       const toolkit::IndexPath& path) override;

    // --- CollectionViewDelegate
    void didSelectItem(toolkit::CollectionView& view, const toolkit::IndexPath& path) override;
    void didDeselectItem(toolkit::CollectionView& view, const toolkit::IndexPath& path) override;

    // --- ProjectDelegate (the header)
    void didTapBackButton(toolkit::Button* button) override;
    void didTapFilterSegmentedControl(toolkit::SegmentedControl* control) override;

    // --- Project actions (the header's other buttons; the context menus call the same
    // operations for one item). Outside selection mode they act on the item at index().
    void didTapAddNewProject(NewProjectButton* button) override;
    void didTapImportButton(toolkit::Button* button) override;
    void didTapShareButton(toolkit::Button* button) override;
    void didTapRenameProjectButton(toolkit::Button* button) override;
    void didTapDuplicateButton(toolkit::Button* button) override;
    void didTapAddNewFolder(toolkit::Button* button) override;
    void didTapAddNewEmptyFolder(toolkit::Button* button) override;
    void didTapRemoveFromRepositoryButton(toolkit::Button* button) override;
    void didTapDeleteButton(toolkit::Button* button) override;

    void presentNewProjectPrompt();
    void createProject(const std::string& name);
    void presentNewFolderPrompt(bool isEmpty);
    void createFolder(const std::string& name, bool isEmpty);
    // The picker for project files; the picks are imported as private copies.
    void presentImportPicker();
    void importDocuments(const QStringList& paths);
    void shareSelectedProjects();
    void shareFiles(const QStringList& paths);
    void renameIndexedItem();
    void presentRenameProjectPrompt(const bindings::Project& project);
    void presentRenameFolderPrompt(const bindings::Folder& folder);
    void duplicateItems();
    void removeFromFolder(const std::vector<bindings::Project>& projects);
    void confirmDeletion();
    void deleteItems();
    // The folder's path from the projects root: folders nest, so the title alone names
    // another folder once inside one.
    std::string folderPath(const bindings::Folder& folder) const;
    // The dialog the import picker opens and the share sheet; the screen's own (Qt's
    // dialog, the action sheet) unless set. Not owned.
    void setFileDialog(toolkit::FileDialog* dialog) { fileDialog_ = dialog; }
    void setShareSheet(toolkit::ShareSheet* sheet);

    // --- Search
    void searchTextDidChange(const QString& text);
    void searchCancelled();
    void searchButtonClicked();

    // --- ProjectManagerDelegate: logged only (the list is read again at the next reload).
    void projectAdded() override;
    void projectRemoved() override;
    void projectRenamed() override;
    void directoryAdded() override;
    void directoryRemoved() override;
    void directoryRenamed() override;
    void currentProjectHasChanged() override;
    void dataChangedIndex() override;
    void forceUpdateProjectList() override;
    void cloudConflictDeviceNamesUpdated() override;
    void cloudConflictLocalDatesUpdated() override;
    void cloudConflictCloudDatesUpdated() override;

    // --- Cloud prompts (ProjectsViewControllerCloud.cpp)
    // The project manager's cloud cases, one prompt at a time: a case of the message's kind
    // when one is queued, else one of the other kind; nothing while a prompt is up (the
    // case waits for the answer). Only a button of the prompt settles a case.
    void cloudDeleteProjectsUpdated() override;
    void cloudConflictProjectsUpdated() override;
    // The answers to the first case of the lists. Each clears isICloudAlertPresent first;
    // on an empty list that is all.
    void keepDeletedProject();
    void deleteProjectDeletedInCloud();
    void keepLocalVersion();
    void keepCloudVersion();
    bool isICloudAlertPresent() const { return isICloudAlertPresent_; }
    // Who presents a prompt: from the key window's root along the presented screens to the
    // first tab bar controller or editor, else the last of them short of a cloud prompt
    // (one on its way out); null without a key window or a root.
    static toolkit::ViewController* cloudAlertPresenter();
    // The community user's id as the trophies' synchronisation takes it: 0 (nobody) for
    // anything outside 1 ... 2^31 - 1, never another number cut to 32 bits.
    static std::int32_t trophyUserId(std::int64_t id);

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewDidDisappear(bool animated) override;
    void viewWillLayoutSubviews() override;
    void viewDidLayoutSubviews() override;
    void didReceiveMemoryWarning() override;
    void viewWillTransitionToSize(const QSizeF& size) override;

    // Hooks the screen's other parts fill: the trophies brought in line with the cloud (at
    // every appearance), the first-run tips (when no handed-over file waits), and the
    // header's buttons and the selected index paths after a change of selection.
    virtual void syncTrophies();
    virtual void presentFirstTips();
    virtual void updateSelection();

    // The set-up steps.
    void setupCollectionViewLayout();
    void setupSearchController();
    void setupNavigationBar();
    void registerCollectionViews();

    // The whole view redrawn over a fading picture of its old look; input goes on meanwhile.
    void crossDissolve();
    // Leaving selection mode: every selected item deselected, animated, and the map emptied.
    void deselectAllItems(bool editing);

    bindings::Application* app() const;
    bindings::ProjectManager* projectManager() const;

private:
    // The items an action applies to: the selected rows while selecting, else the item at
    // index().
    std::vector<ProjectsItem> actionItems() const;
    std::vector<ProjectsItem> selectedRowItems() const;
    // What every action started while selecting ends with: no selection, all the
    // selection buttons disabled, selection mode left, the grid reloaded.
    void finishSelectionAction();
    // The end of a rename prompt, answered or cancelled: selection mode left; the list
    // read again and redrawn only when the name changed.
    void endRename(bool renamed);
    toolkit::FileDialog& fileDialog();
    toolkit::ShareSheet& shareSheet();

    // The editor on the current project, presented; `completion` after the presentation.
    // False when no editor is registered under its name and class.
    bool presentEditor(std::function<void(toolkit::ViewController* editor)> completion);
    void logDelegateMessage(const char* selector) const;
    ProjectsGridInputs gridInputs() const;
    // The delegate taken back (after the editor had it), at each appearance; once the
    // screen has appeared (what covered it gone from the chain of presented screens), the
    // first case queued meanwhile is presented.
    void takeProjectManagerDelegate();
    void presentQueuedCloudCase();
    void presentCloudAlert(CloudAlertController* alert);

    std::unique_ptr<toolkit::WorkQueue> ownQueue_;
    std::unique_ptr<ProjectThumbnailCache> thumbnails_;
    bindings::DelegateRegistration projectManagerRegistration_;

    toolkit::CollectionView* collectionView_ = nullptr;
    QPointer<ProjectHeader> header_;
    QPointer<ProjectsFooterCollectionView> footer_;
    QPointer<toolkit::SearchController> searchController_;
    ProjectsGridGeometry geometry_;

    std::string currentFolder_;
    std::vector<bindings::Project> projects_;
    std::vector<bindings::Folder> folders_;
    std::vector<ProjectsItem> items_;
    std::optional<int> index_;
    std::vector<ProjectsItem> selectedItems_;
    QList<toolkit::IndexPath> selectedProjectsIndex_;
    QMap<toolkit::IndexPath, bool> dictionarySelectedIndexPath_;
    bool isICloudAlertPresent_ = false;
    // Counts the prompts presented, so that only the prompt on screen clears the flag
    // when it goes without an answer (its presentation refused).
    std::uint64_t cloudAlertGeneration_ = 0;

    // The first-run tips.
    TipShowcases& tipShowcases() const;
    // Runs `task` on the next turn of the main-thread queue (after the layout under way);
    // a later dismissTips cancels it.
    void postTipTask(std::function<void()> task);
    void removeTransparentBackground();
    void presentTutorialProjectShowcase(QPointer<QWidget> target, int turnsLeft);
    QPointer<QWidget> transparentBackground_;
    TipShowcases* tipShowcases_ = nullptr;
    std::vector<std::uint64_t> tipTasks_;

    // Drag and drop and context menus (ProjectsViewControllerDrag.cpp,
    // ProjectsViewControllerMenus.cpp): a project dragged onto a folder of the grid moves
    // into it; a right click or a long press on a project or a folder opens its menu under
    // a preview.
public:
    static constexpr const char* kOpenAction = "open";
    static constexpr const char* kShareAction = "share";
    static constexpr const char* kRenameAction = "rename";
    static constexpr const char* kDuplicateAction = "duplicate";
    static constexpr const char* kRemoveFromFolderAction = "removeFromFolder";
    static constexpr const char* kArAction = "ar";
    static constexpr const char* kDeleteMenu = "delete";
    static constexpr const char* kCancelDeleteAction = "cancelDelete";
    static constexpr const char* kConfirmDeleteAction = "confirmDelete";
    static constexpr const char* kArAnalyticsEvent = "AR_button_clicked";
    // The corner radius of a dragged thumbnail.
    static constexpr double kDragPreviewCornerRadius = 5;
    // The room a menu's preview may take.
    static constexpr double kMenuPreviewSide = 300;

    // The drag of the item at `item`: its payload under the private project type; none for
    // a folder, out of range, or in selection mode.
    std::optional<toolkit::CollectionDragItem> dragItem(int item) const;
    // The picture a drag of the item lifts: its cell's thumbnail, rounded; empty without one.
    toolkit::DragPreview dragPreview(int item);
    // A drop at `destination`: only a drag begun in this grid, onto a folder (copy); onto a
    // project it is forbidden.
    toolkit::CollectionDropOperation dropProposal(const QString& type, const toolkit::IndexPath& destination);
    // Every dragged project found by its place in the grid first, all moved to the folder's
    // path, then the list read once.
    void performDrop(const QList<toolkit::CollectionDragItem>& dropped, const toolkit::IndexPath& destination,
                     toolkit::CollectionDropOperation operation);

    // The menu of the item at `item` (which becomes index()); none in selection mode.
    std::optional<toolkit::ContextMenuInteraction::Configuration> contextMenuConfiguration(int item);
    toolkit::ContextMenu makeProjectMenu(const QString& title);
    toolkit::ContextMenu makeFolderMenu(const QString& title);
    // The item of the last menu requested; setting one clears the other.
    const std::optional<bindings::Project>& pressedProject() const { return pressedProject_; }
    const std::optional<bindings::Folder>& pressedFolder() const { return pressedFolder_; }

    QList<toolkit::CollectionDragItem> dragItems(toolkit::CollectionView& view,
                                                 const toolkit::IndexPath& path) override;
    std::optional<toolkit::DragPreview> dragPreview(toolkit::CollectionView& view,
                                                    const toolkit::IndexPath& path) override;
    toolkit::CollectionDropOperation dropOperation(toolkit::CollectionView& view, const QString& type,
                                                   const toolkit::IndexPath& destination) override;
    void performDrop(toolkit::CollectionView& view, const QList<toolkit::CollectionDragItem>& items,
                     const toolkit::IndexPath& destination,
                     toolkit::CollectionDropOperation operation) override;
    std::optional<toolkit::ContextMenuInteraction::Configuration>
    contextMenu(toolkit::CollectionView& view, const toolkit::IndexPath& path, QPointF at) override;

private:
    // The menus' preview and end, wired once the grid is made.
    void setupContextMenus();
    void previewTapped(const QString& identifier);
    void contextMenuEnded();
    toolkit::ContextMenu deleteMenu();
    void openAugmentedReality(const bindings::Project& project);
    std::optional<bindings::Project> pressedProject_;
    std::optional<bindings::Folder> pressedFolder_;

    // The keys of dictionarySelectedIndexPath_ in the order they were first put there.
    QList<toolkit::IndexPath> selectionOrder_;
    std::unique_ptr<toolkit::FileDialog> ownFileDialog_;
    toolkit::FileDialog* fileDialog_ = nullptr;
    QPointer<toolkit::ShareSheet> shareSheet_;
};

} // namespace projects
