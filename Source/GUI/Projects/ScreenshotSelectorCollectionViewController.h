#pragma once
// The screenshot selector: the screenshots the user took in the editor's screenshot mode
// and has not handed on yet, as a grid. A click shows one at full size (pushed on the
// selector's navigation stack); a right click (the long press) offers to remove it. The
// Edit item enters selection mode: clicks then pick screenshots, and the bar at the bottom
// counts them and deletes them from the series or shares them, either through the share
// sheet (written as JPEG files into a private temporary folder of the selector's) or, in
// community use, back to the editor for the community share form once the selector has
// closed.
//
// The selector works on images in memory only and deletes no file: what it removes from
// the series it tells its delegate, so that the editor's list stays the same as its own.
//
// The editor makes it with a new flow layout, sets the delegate (watched, not owned), the
// screenshots and the community flag, and presents it inside a navigation stack. The
// share sheet is the caller's (tests, samples) or the selector's own. Owned by its
// navigation stack; main thread.

#include <QImage>
#include <QLabel>
#include <QPointer>
#include <QSizeF>
#include <QString>
#include <memory>
#include <optional>
#include <vector>

#include "GUI/Projects/BasicScreenshot.h"
#include "GUI/Projects/ScreenshotSelectorCollectionViewControllerDelegate.h"
#include "GUI/Toolkit/BarButtonItem.h"
#include "GUI/Toolkit/CollectionViewDataSource.h"
#include "GUI/Toolkit/CollectionViewDelegate.h"
#include "GUI/Toolkit/ContextMenu.h"
#include "GUI/Toolkit/IndexPath.h"
#include "GUI/Toolkit/Texts.h"
#include "GUI/Toolkit/ViewController.h"

class QTemporaryDir;

namespace toolkit {
class BarButtonItem;
class CollectionView;
class EmptyStateView;
class FileDialog;
class FlowLayout;
class ShareSheet;
class Toolbar;
} // namespace toolkit

namespace projects {

class ScreenshotSelectorCollectionViewController : public toolkit::ViewController,
                                                   public toolkit::CollectionViewDataSource,
                                                   public toolkit::CollectionViewDelegate {
    Q_OBJECT
public:
    static constexpr const char* kScreenName = "ScreenshotSelectorCollectionViewController";
    static constexpr const char* kReuseIdentifier = "CommunityScreenshotCell";
    static constexpr const char* kShareTrophy = "enfin_chez_soi";

    static constexpr toolkit::TextKey kBackTitle{"BACK"};
    static constexpr toolkit::TextKey kSingularCount{"SCREEN_SELECTOR_SINGULAR"};
    static constexpr toolkit::TextKey kPluralCount{"SCREEN_SELECTOR_PLURAL"};
    static constexpr toolkit::TextKey kDeleteTitle{"ALERT_BUTTON_SUPPR"};
    static constexpr toolkit::TextKey kCancelTitle{"ALERT_BUTTON_CANCEL"};
    static constexpr toolkit::TextKey kNoScreenshotsTitle{"COMMUNITY_ERROR_SHARING_NO_SCREENSHOTS_TITLE"};
    // Shown in place of a title the texts table lacks; the same in every language.
    static constexpr const char* kLocalizationError = "LOCALIZATION ERROR";
    // Where the count goes in the count texts: exactly once, as plain text.
    static constexpr const char* kCountToken = "%d";

    static constexpr const char* kBackgroundColor = "BackgroundPrimaryColor";
    static constexpr const char* kTextPrimaryColor = "TextPrimaryColor";
    static constexpr const char* kTextTertiaryColor = "TextTertiaryColor";
    static constexpr const char* kAccentColor = "AccentColor";

    static constexpr const char* kCommunitySymbol = "person.2";
    static constexpr const char* kShareSymbol = "square.and.arrow.up";
    static constexpr const char* kTrashSymbol = "trash";
    static constexpr const char* kCancelSymbol = "xmark";
    static constexpr const char* kEmptySymbol = "photo.on.rectangle.angled";
    static constexpr double kEmptySymbolSize = 32;
    static constexpr double kEmptyTitleSize = 18;
    static constexpr double kCountFontSize = 15;

    // The context menu's entries.
    static constexpr const char* kDeleteMenu = "deleteMenu";
    static constexpr const char* kCancelDeleteAction = "cancelDelete";
    static constexpr const char* kDeleteAction = "delete";

    static constexpr double kToolbarHeight = 44;
    static constexpr double kToolbarDuration = 0.5;
    // The grid: 180 × 140 cells, 8 points around the section and between cells.
    static constexpr double kSectionInset = 8;
    static constexpr double kCellWidth = 180;
    static constexpr double kCellHeight = 140;

    explicit ScreenshotSelectorCollectionViewController(std::unique_ptr<toolkit::FlowLayout> layout,
                                                        QWidget* parent = nullptr);
    ~ScreenshotSelectorCollectionViewController() override;

    // Set by the opener before the selector appears.
    ScreenshotSelectorCollectionViewControllerDelegate* delegate() const { return delegate_; }
    void setDelegate(ScreenshotSelectorCollectionViewControllerDelegate* delegate) { delegate_ = delegate; }
    const std::vector<BasicScreenshot>& screenshotsList() const { return screenshotsList_; }
    // The screenshots offered, in the series' order; the grid shows them again.
    void setScreenshotsList(std::vector<BasicScreenshot> screenshots);
    bool isCallForCommunitySharing() const { return isCallForCommunitySharing_; }
    void setCallForCommunitySharing(bool community) { isCallForCommunitySharing_ = community; }
    // The sheet plain shares go through (not owned); the selector's own when none is set.
    void setShareSheet(toolkit::ShareSheet* sheet) { shareSheet_ = sheet; }

    bool isInEditMode() const { return isInEditMode_; }
    toolkit::CollectionView* collectionView() const { return collectionView_; }
    toolkit::EmptyStateView* emptyStateView() const { return emptyState_; }
    toolkit::Toolbar* toolbar() const { return toolbar_; }
    double toolbarHeight() const { return kToolbarHeight; }
    toolkit::BarButtonItem* deleteToolbarButton() const { return deleteToolbarButton_; }
    QLabel* helpToolbarLabel() const { return helpToolbarLabel_; }
    toolkit::BarButtonItem* shareToolbarButton() const { return shareToolbarButton_; }
    // The size of the screen shown over the selector (the full-size preview), taken as the
    // selector's own.
    QSizeF preferredContentSize() const { return preferredContentSize_; }

    // A cell's size in a grid `width` points wide: as many 180-point columns as fit (one at
    // least), widened to share the rest, 140/180 as high as wide.
    static QSizeF itemSize(double width);

    // The bar items' actions.
    void editModeButtonTouched() { toggleEditMode(); }
    void deleteButtonTouched() { deleteSelectedScreenshots(); }
    void shareButtonTouched() { shareSelectedScreenshots(); }

    void setupNavigationBar();
    void setupToolbar();
    void showToolbar();
    void hideToolbar();
    void updateToolbar();
    void toggleEditMode();
    void deleteSelectedScreenshots();
    void shareSelectedScreenshots();
    toolkit::ContextMenu makeContextMenu(int row);
    void removeScreenshot(int row);
    // The count text for `count` selected screenshots.
    static QString countText(int count);

    // Data source and delegate of the grid.
    int numberOfItems(toolkit::CollectionView& view, int section) override;
    toolkit::CollectionViewCell* cellForItem(toolkit::CollectionView& view,
                                             const toolkit::IndexPath& path) override;
    void didSelectItem(toolkit::CollectionView& view, const toolkit::IndexPath& path) override;
    std::optional<toolkit::ContextMenuInteraction::Configuration>
    contextMenu(toolkit::CollectionView& view, const toolkit::IndexPath& path, QPointF at) override;

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidLayoutSubviews() override;

private:
    void setEditModeItem();
    void clearSelection();
    void setupEmptyState();
    std::vector<QImage> selectedImages() const;
    void shareImages(const std::vector<QImage>& images);
    // The images as JPEG files in a fresh private folder of the selector's; empty when
    // they could not be written.
    QStringList writeShareFiles(const std::vector<QImage>& images);
    toolkit::ShareSheet& shareSheet();

    std::unique_ptr<toolkit::FlowLayout> pendingLayout_;
    QPointer<ScreenshotSelectorCollectionViewControllerDelegate> delegate_;
    std::vector<BasicScreenshot> screenshotsList_;
    bool isCallForCommunitySharing_ = false;
    bool isInEditMode_ = false;

    toolkit::CollectionView* collectionView_ = nullptr;
    toolkit::EmptyStateView* emptyState_ = nullptr;
    toolkit::Toolbar* toolbar_ = nullptr;
    QPointer<toolkit::BarButtonItem> deleteToolbarButton_;
    QPointer<QLabel> helpToolbarLabel_;
    QPointer<toolkit::BarButtonItem> shareToolbarButton_;
    QList<QPointer<toolkit::BarButtonItem>> toolbarItems_;
    double laidOutWidth_ = -1;
    QSizeF preferredContentSize_;

    std::unique_ptr<toolkit::FileDialog> saveDialog_;
    std::unique_ptr<toolkit::ShareSheet> ownShareSheet_;
    QPointer<toolkit::ShareSheet> shareSheet_;
    // The files of the shares, kept while the selector lives: an application the sheet
    // handed one to may still be reading it.
    std::vector<std::unique_ptr<QTemporaryDir>> shareFolders_;
};

} // namespace projects
