#pragma once
// The full-screen viewer of a project's screenshots: one page per screenshot file, swiped
// sideways, each page zoomed on its own (1× to 6×, the pages' scroll view never zooms). A
// click hides or shows the bars, a long press (the right button) offers share, share
// with the community, save to Pictures and delete, and a drag downwards of more than
// kDismissDistance points closes the viewer (a shorter one springs back). The screenshot
// library opens it (ScreenshotViewerSetup) and is its delegate: told the alpha its view
// takes while the viewer is dragged away, and told to reload after a deletion.
//
// Pages and files: page i always acts on path i. A file that cannot be read shows a
// placeholder on its own page. Files are decoded on a work queue, reduced to the page's
// pixels, and only the current page and its two neighbours hold a picture; a page that
// is zoomed in gets the file at full size. Saving decodes the file at full size too.
//
// The viewer writes no screenshot file: it deletes through the bridge
// (imageLibraryDeleteImage) and saves copies through the photo library. The work queue,
// the share sheet and the photo library are the caller's (tests, samples) or its own.
// Owned by whoever pushes it; main thread.

#include <QPointer>
#include <QSize>
#include <QString>
#include <QTransform>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "GUI/Bindings/Project.h"
#include "GUI/Projects/ScreenshotDelegate.h"
#include "GUI/Projects/ScreenshotViewerSetup.h"
#include "GUI/Toolkit/GestureDelegate.h"
#include "GUI/Toolkit/IndexPath.h"
#include "GUI/Toolkit/ShareSheet.h"
#include "GUI/Toolkit/Texts.h"
#include "GUI/Toolkit/ViewController.h"

class QLabel;

namespace bindings {
class ProjectManager;
}

namespace toolkit {
class Button;
class FileDialog;
class GestureRecognizer;
class LongPressRecognizer;
class NavigationController;
class PagingScrollView;
class PanRecognizer;
class PhotoLibrary;
class StyledView;
class TabBarController;
class TapRecognizer;
class WorkQueue;
class ZoomView;
} // namespace toolkit

namespace projects {

class BottomToolBar;

class ScreenshotViewerViewController : public toolkit::ViewController,
                                       public ScreenshotViewerSetup,
                                       public toolkit::GestureDelegate {
    Q_OBJECT
    Q_PROPERTY(QTransform dismissTransform READ dismissTransform WRITE setDismissTransform)
public:
    static constexpr const char* kScreenName = "ScreenshotViewerViewController";
    static constexpr const char* kCloseSymbol = "xmark";
    static constexpr const char* kPlaceholderSymbol = "photo.on.rectangle.angled";
    static constexpr const char* kShareTrophy = "enfin_chez_soi";

    static constexpr toolkit::TextKey kShareFriendTitle{
        "LIBRARY_SCREENSHOT_VIEWER_SHARE_FRIEND_BUTTON_TITLE"};
    static constexpr toolkit::TextKey kShareCommunityTitle{
        "LIBRARY_CONTEXTUAL_MENU_SHARE_COMMUNITY_BUTTON_TITLE"};
    static constexpr toolkit::TextKey kSaveTitle{"LIBRARY_SCREENSHOT_VIEWER_SAVE_BUTTON_TITLE"};
    static constexpr toolkit::TextKey kDeleteTitle{"ALERT_BUTTON_SUPPR"};
    static constexpr toolkit::TextKey kCancelTitle{"ALERT_BUTTON_CANCEL"};
    static constexpr toolkit::TextKey kSavedTitle{"LIBRARY_SCREENSHOT_VIEWER_SAVE_IMAGE_POPUP_TITLE_TEXT"};
    static constexpr toolkit::TextKey kSavedMessage{
        "LIBRARY_SCREENSHOT_VIEWER_SAVE_IMAGE_POPUP_MESSAGE_TEXT"};
    static constexpr toolkit::TextKey kDoneTitle{"PROJECT_MENU_DONE_BUTTON"};
    static constexpr toolkit::TextKey kErrorTitle{"TEXT_ERROR"};
    static constexpr toolkit::TextKey kUnreadableMessage{"LIBRARY_SCREENSHOT_VIEWER_UNREADABLE_IMAGE_TEXT"};
    static constexpr toolkit::TextKey kDeleteMessage{"LIBRARY_DELETE_IMAGE_POPUP_MESSAGE_TEXT"};
    static constexpr toolkit::TextKey kYesTitle{"ALERT_BUTTON_YES"};
    static constexpr toolkit::TextKey kNoTitle{"ALERT_BUTTON_NO"};

    static constexpr double kMinimumZoom = 1;
    static constexpr double kMaximumZoom = 6;
    // The sheets open over the page this far above its bottom edge, in points.
    static constexpr double kSheetAnchorFromBottom = 50;
    // A drag released further down than this closes the viewer.
    static constexpr double kDismissDistance = 300;
    static constexpr double kDismissFade = 0.5;      // seconds
    static constexpr double kResetDuration = 0.5;    // seconds
    static constexpr double kCloseButtonSide = 44;   // points
    static constexpr double kCloseButtonMargin = 12; // points
    // Pages on either side of the current one that keep a picture.
    static constexpr int kKeptNeighbours = 1;
    // Larger files are refused rather than decoded (about 64 megapixels).
    static constexpr qint64 kMaximumPixels = 8192LL * 8192LL;

    // Without a queue, a ThreadWorkQueue of its own (files decoded on the main thread
    // when there is no Scheduler either).
    explicit ScreenshotViewerViewController(toolkit::WorkQueue* queue = nullptr, QWidget* parent = nullptr);
    ~ScreenshotViewerViewController() override;

    // Not owned; the viewer's own when none is set.
    void setShareSheet(toolkit::ShareSheet* sheet) { shareSheet_ = sheet; }
    void setPhotoLibrary(toolkit::PhotoLibrary* library) { photoLibrary_ = library; }

    void setupViewer(const bindings::Project& project, const std::vector<QString>& screenshots,
                     const QString& title, const toolkit::IndexPath& indexPath,
                     ScreenshotDelegate* delegate) override;

    toolkit::PagingScrollView* scrollView() const { return scrollView_; }
    toolkit::Button* closeButton() const { return closeButton_; }
    toolkit::StyledView* toolBarContainer() const { return toolBarContainer_; }
    BottomToolBar* toolBar() const { return toolBar_; }
    const std::vector<QString>& screenshots() const { return screenshots_; }
    const std::optional<bindings::Project>& project() const { return project_; }
    const toolkit::IndexPath& indexPath() const { return indexPath_; }
    bool isFullscreen() const { return isFullscreen_; }
    ScreenshotDelegate* delegate() const { return delegate_; }

    int pageCount() const { return static_cast<int>(pages_.size()); }
    // Page i's zoom view, or null.
    toolkit::ZoomView* page(int index) const;
    // Whether page i shows the placeholder of a file that could not be read.
    bool showsPlaceholder(int index) const;
    // The pages that hold a picture now, and whether it is the file at full size.
    int loadedPageCount() const;
    bool holdsFullSize(int index) const;
    toolkit::TapRecognizer* tapRecognizer() const { return tap_; }
    toolkit::LongPressRecognizer* longPressRecognizer() const { return longPress_; }
    toolkit::PanRecognizer* panRecognizer() const { return pan_; }

    // What the drag to close does to the view: a translation and a uniform scale.
    QTransform dismissTransform() const { return dismissTransform_; }
    void setDismissTransform(const QTransform& transform);

    void dismissViewer();
    void layoutPages();
    void adjustLayoutForSplitScreen();
    void toggleFullScreen();
    void presentScreenshotActions();
    void shareCurrentScreenshot();
    void shareScreenshots(const std::vector<QString>& paths);
    void saveCurrentScreenshot();
    // "" for a save that worked.
    void showSaveResult(const QString& error);
    void confirmDeleteCurrentScreenshot();
    void deleteCurrentScreenshot();
    void handleDismissPan(toolkit::PanRecognizer& pan);
    void followDismissPan(toolkit::PanRecognizer& pan);
    void finishDismissPan(double translationY);
    void resetDismissPan();

    // The decoding, on any thread: the file fitted inside `pixels` (never enlarged), or at
    // full size when `pixels` is empty; a null image for a file that cannot be read or
    // is larger than kMaximumPixels.
    static QImage decode(const QString& path, const QSize& pixels);

    // Gesture delegate: the drag to close begins only downwards or upwards more than
    // sideways (sideways the pages turn) and only on a page at 1×.
    bool shouldBegin(toolkit::GestureRecognizer& recognizer) override;

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewDidLayoutSubviews() override;
    void viewWillTransitionToSize(const QSizeF& size) override;

private:
    class Answers;
    enum class Load { None, Pending, Reduced, Full, Unreadable };
    struct Page {
        toolkit::ZoomView* view = nullptr;
        QLabel* placeholder = nullptr;
        Load load = Load::None;
        bool fullRequested = false;
    };

    void setupView();
    void setupScrollView();
    void rebuildPages();
    void clearPages();
    void loadVisiblePages();
    void requestPage(int index, bool fullSize);
    static QSize pagePixels(const QWidget& page);
    void deliverPage(int index, bool fullSize, const QImage& image);
    void pageZoomed(int index, double scale);
    void updateCurrentPage();
    void placeSubviews();
    void setTabBarHidden(bool hidden);
    // The stack the viewer is in; kept, as a popped viewer has none any more.
    toolkit::NavigationController* navigation();
    std::optional<QString> currentPath() const;
    QRect sheetAnchorRect(const QWidget& page) const;
    toolkit::ShareSheet& shareSheet();
    toolkit::PhotoLibrary& photoLibrary();
    bindings::ProjectManager* projectManager() const;

    std::unique_ptr<Answers> answers_;
    std::unique_ptr<toolkit::WorkQueue> ownQueue_;
    toolkit::WorkQueue* queue_ = nullptr;
    std::unique_ptr<toolkit::FileDialog> saveDialog_;
    std::unique_ptr<toolkit::ShareSheet> ownShareSheet_;
    QPointer<toolkit::ShareSheet> shareSheet_;
    std::unique_ptr<toolkit::PhotoLibrary> ownPhotoLibrary_;
    toolkit::PhotoLibrary* photoLibrary_ = nullptr;
    QPointer<toolkit::TabBarController> tabs_;
    QPointer<toolkit::NavigationController> navigation_;

    QWidget* stage_ = nullptr;
    toolkit::PagingScrollView* scrollView_ = nullptr;
    toolkit::Button* closeButton_ = nullptr;
    toolkit::StyledView* toolBarContainer_ = nullptr;
    BottomToolBar* toolBar_ = nullptr;
    toolkit::TapRecognizer* tap_ = nullptr;
    toolkit::LongPressRecognizer* longPress_ = nullptr;
    toolkit::PanRecognizer* pan_ = nullptr;

    std::vector<QString> screenshots_;
    std::optional<bindings::Project> project_;
    toolkit::IndexPath indexPath_;
    bool isFullscreen_ = false;
    QPointer<ScreenshotDelegate> delegate_;

    std::vector<Page> pages_;
    QSize pagesSize_;
    // Deliveries for pages since rebuilt are dropped.
    uint64_t generation_ = 0;
    QTransform dismissTransform_;
};

} // namespace projects
