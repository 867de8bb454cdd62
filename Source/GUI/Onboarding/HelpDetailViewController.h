#pragma once
// The page of one help topic: its pictures side by side in a horizontally paging strip,
// one TipView per picture with the page's subtitle, description and numbered list where
// the topic has them, and a page indicator under the strip. The topic's video plays in a
// media view over the page's picture, on a player made by VideoPlayer::create() (on the
// desktop, the player that hands the video to the browser); a player leaves the media view
// as soon as it reports a state other than playing or buffering.
//
// The help screen makes it by its registered name, sets titleString (the localised title
// the help tables are keyed by) and tip before the view loads, and pushes it. A change of
// the window's size builds the pages again at the new size and keeps a playing video.
//
// The page's own video button (tutorialContainer) and each page's are hidden, as the help
// screen shows no video button on its pages; both stay wired to the video.
//
// Main thread.

#include <QList>
#include <QPointer>
#include <QString>
#include <memory>
#include <optional>
#include <vector>

#include "GUI/Toolkit/Texts.h"
#include "GUI/Toolkit/VideoPlayer.h"
#include "GUI/Toolkit/ViewController.h"
#include "GUI/Tutorial/HelpDelegate.h"
#include "GUI/Tutorial/Tip.h"

namespace toolkit {
class ActivityIndicator;
class Button;
class ImageStore;
class PageControl;
class PagingScrollView;
} // namespace toolkit

namespace tutorial {
class TipView;
}

namespace onboarding {

class HelpDetailViewController : public toolkit::ViewController, public tutorial::HelpDelegate {
    Q_OBJECT
public:
    static constexpr const char* kScreenName = "HelpDetailViewController";
    static constexpr toolkit::TextKey kVideoButtonTitle{"HELP_PAGE_VIDEO_BUTTON_TITLE"};
    static constexpr double kCornerRadius = 5;
    static constexpr int kButtonHeight = 44;
    static constexpr int kButtonMargin = 16;

    explicit HelpDetailViewController(QWidget* parent = nullptr);
    ~HelpDetailViewController() override;

    // Outlets.
    QWidget* mediaView() const { return mediaView_; }
    toolkit::PagingScrollView* scrollView() const { return scrollView_; }
    toolkit::ActivityIndicator* loading() const { return loading_; }
    QWidget* tutorialContainer() const { return tutorialContainer_; }
    toolkit::Button* tutorialButton() const { return tutorialButton_; }
    toolkit::PageControl* pageControl() const { return pageControl_; }

    const QString& titleString() const { return titleString_; }
    void setTitleString(const QString& title) { titleString_ = title; }
    const std::optional<tutorial::Tip>& tip() const { return tip_; }
    void setTip(std::optional<tutorial::Tip> tip) { tip_ = std::move(tip); }
    bool videoIsPlaying() const { return videoIsPlaying_; }
    // The last player that became ready, kept until the next one does; null before.
    toolkit::VideoPlayer* videoPlayer() const { return videoPlayer_; }

    // Where the pages' pictures come from: the shared store unless set (the samples give
    // stand-in pictures). Not owned.
    void setImageStore(const toolkit::ImageStore* store) { imageStore_ = store; }

    // One page per picture of the tip, in place of the pages there were.
    void buildPages();
    // The pages in the strip, from the first.
    QList<tutorial::TipView*> pages() const;
    // The page under the strip's content offset, on the indicator.
    void updateCurrentPage();
    // Plays the topic's video, when the topic has one.
    void playPageVideo();
    // The action of tutorialButton.
    void tutorialButtonTouched();
    void didTapWatchTutorialButton(QWidget* sender) override;

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewDidLayoutSubviews() override;
    void viewWillTransitionToSize(const QSizeF& size) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildViews();
    void setupView();
    void removePages();
    void placePages();
    void placeMediaView();
    // Empties mediaView unless a video plays.
    void removeVideoIfIdle();
    // Takes every view out of mediaView; the players whose views they were go, except the
    // one kept as videoPlayer.
    void removeMediaSubviews();
    void releaseUnusedPlayers();
    void playerDidBecomeReady(toolkit::VideoPlayer* player);
    void playerDidChangeState(toolkit::VideoPlayer::State state);

    QWidget* mediaView_ = nullptr;
    toolkit::PagingScrollView* scrollView_ = nullptr;
    toolkit::ActivityIndicator* loading_ = nullptr;
    QWidget* tutorialContainer_ = nullptr;
    toolkit::Button* tutorialButton_ = nullptr;
    toolkit::PageControl* pageControl_ = nullptr;

    QString titleString_;
    std::optional<tutorial::Tip> tip_;
    bool videoIsPlaying_ = false;
    QPointer<toolkit::VideoPlayer> videoPlayer_;
    // Every player made here and not yet let go: those whose views are in mediaView, and
    // the one kept as videoPlayer.
    std::vector<std::unique_ptr<toolkit::VideoPlayer>> players_;
    const toolkit::ImageStore* imageStore_ = nullptr;
};

} // namespace onboarding
