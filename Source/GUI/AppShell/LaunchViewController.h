#pragma once
// The first screen of every run ("Main"): it makes the core once per process through its
// CoreFactory and hands it to the globals, starts the first cloud synchronisation
// kCloudSyncDelay later, records the run, and waits for the answer to the tracking
// question. Then it plays the logo (kLogoFrameCount frames over kLogoDuration, once) with
// a progress bar that fills in three steps of kProgressInterval; a step later it presents
// the projects menu when the onboarding has once handed over to it ("launchedBefore"),
// else the onboarding. It is never dismissed: everything later is presented over it, and
// it observes "didProjectImported" for the whole run. A second launch screen finds the
// core made and does nothing more.
//
// It also receives the core's trophy and rank events for the whole run: each unlocked
// trophy adds its reward to the stored user's points and queues a banner operation on the
// trophy banners' queue (AppGlobals), which it makes and owns; a new rank is stored.
//
// The online content database drives the progress instead when it is available (it is not
// in this build). Owned by its window; main thread.

#include <QImage>
#include <QList>
#include <QPointer>
#include <QStringList>
#include <cstdint>

#include "GUI/Bindings/DelegateRegistration.h"
#include "GUI/Bindings/OnlineDatabaseDelegate.h"
#include "GUI/Toolkit/ActivityIndicator.h"
#include "GUI/Toolkit/Texts.h"
#include "GUI/Toolkit/ViewController.h"

namespace bindings {
class OnlineDatabase;
struct Trophy2;
} // namespace bindings

namespace toolkit {
class AttributedLabel;
class ImageView;
class ProgressView;
} // namespace toolkit

namespace shell {

class CoreFactory;

class LaunchViewController : public toolkit::ViewController, public bindings::OnlineDatabaseDelegate {
    Q_OBJECT
public:
    static constexpr const char* kName = "Main";
    static constexpr double kCloudSyncDelay = 2.0;
    static constexpr double kProgressInterval = 1.0;
    static constexpr int kProgressSteps = 3;
    static constexpr int kLogoFrameCount = 75;
    static constexpr double kLogoDuration = 3.0;
    // The registered names and classes of the screens it hands over to.
    static constexpr const char* kOnboardingFile = "OnboardingViewController";
    static constexpr const char* kOnboardingClass = "onboarding::OnboardingViewController";
    static constexpr const char* kArtworkImage = "launch_artwork";
    static constexpr const char* kOutdoorArtworkImage = "launch_artwork_outdoor";

    static constexpr toolkit::TextKey kLoadingText{"LOADING_TEXT"};
    // Followed by the download's whole percentage.
    static constexpr toolkit::TextKey kOnlineDatabaseUpdatingText{"ONLINE_DATABASE_UPDATING"};

    // The logo's frame names, "green_logo_v5_000" to "green_logo_v5_074".
    static QStringList logoFrameNames();

    explicit LaunchViewController(CoreFactory& factory, QWidget* parent = nullptr);
    ~LaunchViewController() override;

    // Steps filled so far, 0 to kProgressSteps.
    int completedSteps() const { return completedSteps_; }
    const QList<QImage>& logoFrames() const { return logoArray_; }

    // Null until the view is loaded.
    toolkit::ImageView* artworkView() const { return tervaneImageView_; }
    toolkit::ImageView* outdoorArtworkView() const { return outdoorImageView_; }
    toolkit::ImageView* logoView() const { return logoImageView_; }
    QWidget* progressBar() const { return progressBar_; }
    toolkit::ProgressView* progressView() const { return progressView_; }
    toolkit::AttributedLabel* loadingLabel() const { return loadingLabel_; }
    // Null once the screen has disappeared: the navigation item deletes its title view then.
    toolkit::ActivityIndicator* spinner() const { return loading_.data(); }

    // The core's trophy events (from inside its update): the log line, the reward added to
    // the stored user's points when it has a points value, and a banner queued through the
    // registered operation factory (none without one).
    void trophyUnlocked(const bindings::Trophy2& trophy);
    // The log line with the rank's title, and the stored user's rank.
    void rankUnlocked(std::int32_t rank);
    void onTrophyUnlocked(const bindings::Trophy2& trophy) { trophyUnlocked(trophy); }

    // The online content database's messages.
    void downloadProgressionChanged() override;
    void connectionOKChanged() override;
    void mustUpdateDatasChanged() override;
    void updateInProgressChanged() override;

signals:
    // The start-up sequence has run and the screen observes hand-overs (first screen only).
    void startupFinished();

protected:
    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    void viewDidDisappear(bool animated) override;

private:
    void buildViews();
    bool createCore();
    void configureViews();
    void registerTrophyCallbacks();
    void setupTrophyCallbacks() { registerTrophyCallbacks(); }
    void startLoading();
    void startProgressTimer();
    void startLogoAnimation();
    void advanceProgress();
    void finishLaunch();
    void presentOnboarding();

    CoreFactory& factory_;
    bindings::OnlineDatabase* onlineDatabase_ = nullptr;
    bindings::DelegateRegistration onlineDatabaseRegistration_;
    QList<QImage> logoArray_;
    int completedSteps_ = 0;
    std::uint64_t progressTimer_ = 0;
    std::uint64_t logoRestTimer_ = 0;

    toolkit::ImageView* tervaneImageView_ = nullptr;
    toolkit::ImageView* outdoorImageView_ = nullptr;
    toolkit::ImageView* logoImageView_ = nullptr;
    QWidget* progressBar_ = nullptr;
    toolkit::ProgressView* progressView_ = nullptr;
    toolkit::AttributedLabel* loadingLabel_ = nullptr;
    // The title view once the launch is over; the navigation item deletes it with its
    // title view when the screen disappears.
    QPointer<toolkit::ActivityIndicator> loading_;
};

} // namespace shell
