#pragma once
// A project's screenshot library: the screenshot files the user took of one project, as a
// grid of squares. A click opens the full-screen viewer; a right click (the long press)
// offers share, share with the community and delete for that one screenshot. The Select
// item enters selection mode: several screenshots are picked, then shared or deleted
// through the bar at the bottom (the tab bar hides meanwhile).
//
// The files are the core's: the screen lists them through the bridge (getImageLibraryPaths)
// at every appearance and after each deletion, taking the entry of its own project (the
// one with the same package, so that two projects of one name in different folders never
// show, or delete, each other's files), and deletes through the bridge only paths the
// bridge listed for that project. When no screenshot is left after a deletion, the screen
// pops itself.
//
// The pictures are decoded off the main thread at the cells' pixel size (a work queue,
// not owned, or the screen's own). The share sheet is the caller's (tests, samples) or the
// screen's own. Owned by whoever pushes it; main thread.

#include <QPointer>
#include <QString>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "GUI/Bindings/Project.h"
#include "GUI/Projects/ScreenshotDelegate.h"
#include "GUI/Projects/ScreenshotsGridLayout.h"
#include "GUI/Toolkit/CollectionViewDataSource.h"
#include "GUI/Toolkit/CollectionViewDelegate.h"
#include "GUI/Toolkit/ContextMenu.h"
#include "GUI/Toolkit/IndexPath.h"
#include "GUI/Toolkit/ShareSheet.h"
#include "GUI/Toolkit/Texts.h"
#include "GUI/Toolkit/ViewController.h"

namespace bindings {
class ProjectManager;
}

namespace toolkit {
class CollectionView;
class FileDialog;
class StyledView;
class TabBarController;
class WorkQueue;
} // namespace toolkit

namespace projects {

class BottomToolBar;
class ScreenshotImageLoader;

class ScreenshotsViewController : public toolkit::ViewController,
                                  public toolkit::CollectionViewDataSource,
                                  public toolkit::CollectionViewDelegate {
    Q_OBJECT
public:
    static constexpr const char* kScreenName = "ScreenshotsViewController";
    static constexpr const char* kViewerScreenName = "ScreenshotViewerViewController";
    static constexpr const char* kScreenshotCellIdentifier = "ScreenshotCell";
    static constexpr const char* kShareTrophy = "enfin_chez_soi";

    static constexpr toolkit::TextKey kSelectTitle{"PROJECT_MENU_SELECT"};
    static constexpr toolkit::TextKey kCancelTitle{"ALERT_BUTTON_CANCEL"};
    static constexpr toolkit::TextKey kDeleteTitle{"ALERT_BUTTON_SUPPR"};
    static constexpr toolkit::TextKey kDeleteMessage{"LIBRARY_DELETE_IMAGE_POPUP_MESSAGE_TEXT"};
    static constexpr toolkit::TextKey kYesTitle{"ALERT_BUTTON_YES"};
    static constexpr toolkit::TextKey kNoTitle{"ALERT_BUTTON_NO"};
    static constexpr toolkit::TextKey kShareTitle{"MAIN_MENU_SHARE_BUTTON"};
    static constexpr toolkit::TextKey kShareCommunityTitle{
        "LIBRARY_CONTEXTUAL_MENU_SHARE_COMMUNITY_BUTTON_TITLE"};
    static constexpr toolkit::TextKey kOkTitle{"OK"};

    // The community placeholder: these texts stand as they are, in every language.
    static constexpr const char* kCommunityAlertTitle = "Communauté";
    static constexpr const char* kCommunityAlertMessage =
        "Fonctionnalité non implémentée.\nPartager sur la communauté";
    // The context menu's first group.
    static constexpr const char* kEditGroupTitle = "Edit";

    // The context menu's entries.
    static constexpr const char* kShareAction = "share";
    static constexpr const char* kShareCommunityAction = "shareCommunity";
    static constexpr const char* kDeleteMenu = "deleteMenu";
    static constexpr const char* kCancelDeleteAction = "cancelDelete";
    static constexpr const char* kDeleteAction = "delete";
    static constexpr const char* kShareSymbol = "square.and.arrow.up";
    static constexpr const char* kCommunitySymbol = "person.2";
    static constexpr const char* kTrashSymbol = "trash";
    static constexpr const char* kCancelSymbol = "xmark";

    static constexpr double kSelectionTransition = 0.2;
    static constexpr double kDeletionTransition = 0.5;

    explicit ScreenshotsViewController(toolkit::WorkQueue* queue = nullptr, QWidget* parent = nullptr);
    ~ScreenshotsViewController() override;

    // Set by the opener before the screen appears.
    const std::optional<bindings::Project>& project() const { return project_; }
    void setProject(const bindings::Project& project) { project_ = project; }
    const std::vector<QString>& screenshots() const { return screenshots_; }
    void setScreenshots(std::vector<QString> screenshots);

    // The sheet shares go through (not owned); the screen's own when none is set.
    void setShareSheet(toolkit::ShareSheet* sheet) { shareSheet_ = sheet; }

    toolkit::CollectionView* collectionView() const { return collectionView_; }
    toolkit::StyledView* toolBarContainer() const { return toolBarContainer_; }
    BottomToolBar* toolBar() const { return toolBar_; }
    std::optional<toolkit::IndexPath> index() const { return index_; }
    const std::vector<toolkit::IndexPath>& selectedScreenshotsIndex() const {
        return selectedScreenshotsIndex_;
    }
    const ScreenshotsGridGeometry& gridGeometry() const { return geometry_; }
    // The screen's answers to the toolbar and the viewer.
    ScreenshotDelegate* screenshotDelegate() const;

    void setupView();
    void setupCollectionViewLayout();
    void loadScreenshots();
    void setEditing(bool editing, bool animated) override;

    void shareButtonTouched();
    void confirmDelete();
    void shareCommunityButtonTouched();
    void shareScreenshots(const std::vector<QString>& paths);
    void updateSelectedScreenshots();
    void deselectAllScreenshots();
    void deleteSelectedScreenshots();
    void deleteIndexedScreenshot();
    void presentScreenshotViewer(const toolkit::IndexPath& indexPath);
    toolkit::ContextMenu makeContextMenu(const QString& title);
    void moveChildViewOverParentViewWithAlpha(double alpha);
    void reloadDataAfterDismissScreenshotsViewer();
    void showCommunityPlaceholder();

    // Data source and delegate of the grid.
    int numberOfItems(toolkit::CollectionView& view, int section) override;
    toolkit::CollectionViewCell* cellForItem(toolkit::CollectionView& view,
                                             const toolkit::IndexPath& path) override;
    void didSelectItem(toolkit::CollectionView& view, const toolkit::IndexPath& path) override;
    void didDeselectItem(toolkit::CollectionView& view, const toolkit::IndexPath& path) override;
    std::optional<toolkit::ContextMenuInteraction::Configuration>
    contextMenu(toolkit::CollectionView& view, const toolkit::IndexPath& path, QPointF at) override;

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewDidDisappear(bool animated) override;
    void viewWillLayoutSubviews() override;
    void viewDidLayoutSubviews() override;

private:
    class Answers;

    bindings::ProjectManager* projectManager() const;
    // The path of an item, only when the bridge listed it for this project.
    std::optional<QString> listedPath(const toolkit::IndexPath& path) const;
    void setShareAndDeleteEnabled(bool enabled);
    void clearSelection();
    // After a deletion: the list read again; false when the screen closed for want of any.
    bool reloadAfterDeletion();
    void popIfEmpty();
    void setTabBarHidden(bool hidden);
    toolkit::ShareSheet& shareSheet();

    std::unique_ptr<Answers> answers_;
    std::unique_ptr<toolkit::WorkQueue> ownQueue_;
    std::unique_ptr<ScreenshotImageLoader> loader_;
    std::unique_ptr<toolkit::FileDialog> saveDialog_;
    std::unique_ptr<toolkit::ShareSheet> ownShareSheet_;
    QPointer<toolkit::ShareSheet> shareSheet_;
    QPointer<toolkit::TabBarController> tabs_;

    toolkit::CollectionView* collectionView_ = nullptr;
    toolkit::StyledView* toolBarContainer_ = nullptr;
    BottomToolBar* toolBar_ = nullptr;
    std::optional<bindings::Project> project_;
    std::vector<QString> screenshots_;
    // Whether screenshots_ is the bridge's answer for project_ (the only paths deleted).
    bool listedByBridge_ = false;
    std::optional<toolkit::IndexPath> index_;
    std::map<toolkit::IndexPath, bool> dictionarySelectedIndexPath_;
    std::vector<toolkit::IndexPath> selectedScreenshotsIndex_;
    ScreenshotsGridGeometry geometry_;
};

} // namespace projects
