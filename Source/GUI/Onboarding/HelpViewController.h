#pragma once
// The help screen: a grid of illustrated help topics under a search field, and the help's
// segments (tips, questions, support) at the top. A topic of the tip list opens its help
// page; a right click (or long press) on it shows its picture over a menu that opens it.
// The video list, which no control of ours shows (didTapTutorialSegment does), plays the
// topic's video through VideoPlayer::create() (on the desktop, the player that hands the
// video to the browser). The questions segment pushes the questions page; the support
// segment runs the support mail, which ends back on the tip list.
//
// Registered under "HelpViewController" (the screen, and a navigation stack holding it
// under the same identifier, for the tab bar) and under "Help" (the editor's home bar,
// which sets the isInGame property, wraps it in a stack of its own and presents it: the
// left item is then a white close button). Every appearance starts on the tip list with
// segment 0 selected. The grid's geometry follows the size class, the idiom and the
// widths (HelpGridLayout.h), computed once per layout pass.
//
// While it is on screen (from will-appear to did-disappear) the screen listens for a
// window that becomes hidden ("windowDidBecomeHidden"): a full-screen video that closes
// then ends the video here. Owns its grid, search controller, players and support mail;
// main thread.

#include <QPointer>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>
#include <vector>

#include "GUI/Bindings/Project.h"
#include "GUI/Onboarding/HelpGridLayout.h"
#include "GUI/Onboarding/HelpType.h"
#include "GUI/Toolkit/CollectionViewDataSource.h"
#include "GUI/Toolkit/CollectionViewDelegate.h"
#include "GUI/Toolkit/NotificationCenter.h"
#include "GUI/Toolkit/Texts.h"
#include "GUI/Toolkit/VideoPlayer.h"
#include "GUI/Toolkit/ViewController.h"
#include "GUI/Tutorial/HelpDelegate.h"
#include "GUI/Tutorial/Tip.h"

namespace toolkit {
class CollectionView;
class ImageStore;
class SearchController;
} // namespace toolkit

namespace onboarding {

class HelpSegmentedControl;
class SupportMailFlow;

class HelpViewController : public toolkit::ViewController,
                           public toolkit::CollectionViewDataSource,
                           public toolkit::CollectionViewDelegate,
                           public tutorial::HelpDelegate {
    Q_OBJECT
    Q_PROPERTY(bool isInGame READ isInGame WRITE setInGame)
public:
    static constexpr const char* kFile = "HelpViewController";
    static constexpr const char* kInGameIdentifier = "Help";
    static constexpr const char* kHelpCellIdentifier = "HelpCell";
    static constexpr toolkit::TextKey kTitle{"MAIN_MENU_HELP_BUTTON"};
    static constexpr toolkit::TextKey kTipsTitle{"HELP_TIPS_CELL_TITLE"};
    static constexpr toolkit::TextKey kVideosTitle{"HELP_VIDEOS_PAGE_TITLE"};
    static constexpr toolkit::TextKey kOpenActionTitle{"PROJECTS_MENU_OPEN_BUTTON"};
    static constexpr toolkit::TextKey kOkButton{"OK"};
    static constexpr toolkit::TextKey kProjectsTopic{"HELP_TABLE_HELP_PROJECTS"};
    static constexpr toolkit::TextKey kInterfaceTopic{"HELP_TABLE_HELP_GUI"};
    // The alert of a video that has no address yet: in English in every language.
    static constexpr const char* kComingSoonTitle = "Coming soon";
    static constexpr const char* kComingSoonMessage = "This video is not yet available.";
    static constexpr const char* kOpenActionIdentifier = "openHelpPage";
    static constexpr const char* kOpenSymbol = "tray.and.arrow.up";
    static constexpr double kSegmentMargin = 16;
    static constexpr double kSegmentTopMargin = 10;

    explicit HelpViewController(QWidget* parent = nullptr);
    ~HelpViewController() override;

    bool isInGame() const { return isInGame_; }
    void setInGame(bool inGame) { isInGame_ = inGame; }

    // Outlets.
    QWidget* mediaView() const { return mediaView_; }
    toolkit::CollectionView* collectionView() const { return collectionView_; }
    HelpSegmentedControl* segmentedControl() const { return segmentedControl_; }
    toolkit::SearchController* searchController() const;

    const std::optional<QString>& titleString() const { return titleString_; }
    const QStringList& items() const { return items_; }
    HelpType helpType() const { return helpType_; }
    std::optional<int> index() const { return index_; }
    const std::optional<bindings::Project>& project() const { return project_; }
    bool videoIsPlaying() const { return videoIsPlaying_; }
    toolkit::VideoPlayer* videoPlayer() const { return videoPlayer_; }
    int indexPath() const { return indexPath_; }
    // The geometry the grid has now, and how many times it was computed.
    const HelpGridGeometry& gridGeometry() const { return geometry_; }
    int gridLayoutCount() const { return gridLayoutCount_; }
    // The support mail the support segment runs; made with the view.
    SupportMailFlow* supportMailFlow() const { return supportMail_.get(); }

    // Where the cells' pictures and the preview's come from: the shared store unless set.
    // Not owned.
    void setImageStore(const toolkit::ImageStore* store) { imageStore_ = store; }

    void setupView();
    void setupSearchController();
    void updateLayout();
    void showList(HelpType type);
    void resetUI();
    // A window became hidden: a playing video ends.
    void closedFullScreen();
    void filterItems(const QString& text);
    void openHelpPage(const QString& title);
    static tutorial::Tip makeTip(const QString& title);
    void startVideo(const QString& identifier);
    void resetVideo();

    // The segments' reports.
    void didTapTipSegment(QWidget* sender) override;
    void didTapTutorialSegment(QWidget* sender) override;
    void didTapSupportSegment(QWidget* sender) override;

    // The grid.
    int numberOfItems(toolkit::CollectionView& view, int section) override;
    toolkit::CollectionViewCell* cellForItem(toolkit::CollectionView& view,
                                             const toolkit::IndexPath& path) override;
    void didSelectItem(toolkit::CollectionView& view, const toolkit::IndexPath& path) override;
    std::optional<toolkit::ContextMenuInteraction::Configuration>
    contextMenu(toolkit::CollectionView& view, const toolkit::IndexPath& path, QPointF at) override;

    // The search bar.
    void searchTextChanged(const QString& text);
    void searchButtonClicked();
    void searchCancelled();

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidDisappear(bool animated) override;
    void viewWillLayoutSubviews() override;
    void viewDidLayoutSubviews() override;
    void viewWillTransitionToSize(const QSizeF& size) override;
    void traitCollectionDidChange(const toolkit::SizeClass& previous) override;

private:
    void buildViews();
    void setupBarButtons();
    void observeHiddenWindows();
    void stopObservingHiddenWindows();
    HelpGridInputs gridInputs() const;
    const QStringList& wholeList() const;
    const toolkit::ImageStore& imageStore() const;
    void previewTapped(const QString& identifier);
    void menuEnded();
    void playerDidBecomeReady(toolkit::VideoPlayer* player);
    void playerDidChangeState(toolkit::VideoPlayer::State state);
    // Every view out of `view`; the players whose views they were go, but the one kept.
    void removeMediaSubviews(QWidget* view);
    void releaseUnusedPlayers();

    QWidget* mediaView_ = nullptr;
    toolkit::CollectionView* collectionView_ = nullptr;
    HelpSegmentedControl* segmentedControl_ = nullptr;
    QPointer<toolkit::SearchController> searchController_;

    std::optional<QString> titleString_;
    QStringList items_;
    bool isInGame_ = false;
    HelpType helpType_ = HelpType::Tip;
    std::optional<int> index_;
    std::optional<bindings::Project> project_;
    bool videoIsPlaying_ = false;
    QPointer<toolkit::VideoPlayer> videoPlayer_;
    int indexPath_ = -1;
    std::vector<std::unique_ptr<toolkit::VideoPlayer>> players_;
    std::unique_ptr<SupportMailFlow> supportMail_;
    const toolkit::ImageStore* imageStore_ = nullptr;
    HelpGridGeometry geometry_;
    int gridLayoutCount_ = 0;
    std::optional<toolkit::NotificationCenter::ObserverId> hiddenObserver_;
    // The item whose preview was tapped, opened once the menu has closed.
    std::optional<QString> committedPreview_;
};

} // namespace onboarding
