/*
 * Runs the app's start-up and then leaves it by timer or by message. viewDidLoad builds the
 * widgets, makes the core, wires the trophy callbacks and starts loading once the tracking answer
 * is known. From there finishLaunch is reached either through the progress timer, which counts
 * steps in advanceProgress, or through the content database's messages, which may in turn start
 * that timer. The code after createCore reaches the core and the banner queue through AppGlobals.
 */
#include "GUI/AppShell/LaunchViewController.h"

#include <QGridLayout>
#include <QVBoxLayout>
#include <cstdint>
#include <memory>
#include <optional>
#include <utility>

#include "GUI/AppShell/AppGlobals.h"
#include "GUI/AppShell/AppNotifications.h"
#include "GUI/AppShell/CoreFactory.h"
#include "GUI/AppShell/FirstLaunchData.h"
#include "GUI/AppShell/Navigation.h"
#include "GUI/AppShell/SharedNavigation.h"
#include "GUI/AppShell/StartupHooks.h"
#include "GUI/AppShell/TrophyBanners.h"
#include "GUI/AppShell/TrophyOperation.h"
#include "GUI/AppShell/UserSettings.h"
#include "GUI/Bindings/Application.h"
#include "GUI/Bindings/ObjectPreviewScene.h"
#include "GUI/Bindings/OnlineDatabase.h"
#include "GUI/Bindings/PlatformSpecifications.h"
#include "GUI/Bindings/ProjectManager.h"
#include "GUI/Bindings/Trophies.h"
#include "GUI/Bindings/Trophy2.h"
#include "GUI/Toolkit/ActivityIndicator.h"
#include "GUI/Toolkit/AttributedLabel.h"
#include "GUI/Toolkit/Defaults.h"
#include "GUI/Toolkit/Fonts.h"
#include "GUI/Toolkit/ImageStore.h"
#include "GUI/Toolkit/ImageView.h"
#include "GUI/Toolkit/NamedColors.h"
#include "GUI/Toolkit/NavigationItem.h"
#include "GUI/Toolkit/NotificationCenter.h"
#include "GUI/Toolkit/OperationQueue.h"
#include "GUI/Toolkit/Palette.h"
#include "GUI/Toolkit/ProgressView.h"
#include "GUI/Toolkit/Scheduler.h"
#include "GUI/Toolkit/ViewStyle.h"
#include "Platform/Logger.h"

namespace shell {

namespace {

// The logo's side, the bar's size and the label's text size, in points.
constexpr int kLogoSide = 160;
constexpr int kBarWidth = 240;
constexpr int kBarHeight = 14;
// Half of kBarHeight (14 / 2), which gives the bar's shadow round ends.
constexpr int kBarCornerRadius = 7;
constexpr int kLabelPoints = 15;
constexpr int kSpacing = 16;
// Around the bar, for its shadow.
constexpr int kShadowRoom = 6;

// Can be null, so each caller checks it and goes without its timer or queue.
toolkit::Scheduler* scheduler() {
    return toolkit::Scheduler::instance();
}

} // namespace

QStringList LaunchViewController::logoFrameNames() {
    QStringList names;
    for (int i = 0; i < kLogoFrameCount; ++i)
        names.push_back(QStringLiteral("green_logo_v5_%1").arg(i, 3, 10, QLatin1Char('0')));
    return names;
}

// The factory is kept by reference and must outlive this screen.
LaunchViewController::LaunchViewController(CoreFactory& factory, QWidget* parent)
    : toolkit::ViewController(parent), factory_(factory) {
    setObjectName(QString::fromLatin1(kName));
}

LaunchViewController::~LaunchViewController() = default;

void LaunchViewController::viewDidLoad() {
    // Built before the early returns below, so the view accessors are set even when no core is
    // made here.
    buildViews();
    AppGlobals& globals = AppGlobals::shared();
    // The core exists: a second launch screen does nothing more.
    if (globals.app()) return;
    // Without a context the set-up ends here: no run is counted, nothing is observed and
    // startupFinished is not emitted.
    if (!createCore()) return;
    bindings::Application& app = *globals.app();

    onlineDatabase_ = &app.getOnlineDatabase();
    onlineDatabaseRegistration_ = onlineDatabase_->setDelegate(this);
    globals.projectManager = &app.getProjectManager();
    // The manager is looked up when the timer fires, not captured now, so a pointer cleared in the
    // meantime is noticed.
    if (toolkit::Scheduler* timers = scheduler())
        timers->after(this, kCloudSyncDelay, [] {
            if (bindings::ProjectManager* manager = AppGlobals::shared().projectManager)
                manager->updateProjectsFromCloud();
        });
    // Needs createCore to have run, since the loading text is read through the texts that
    // installServices sets up.
    configureViews();
    FirstLaunchData::recordLaunchRun(toolkit::Defaults::standard());
    registerTrophyCallbacks();
    progressView_->setProgress(0, false);

    toolkit::NotificationCenter& center = toolkit::NotificationCenter::defaultCenter();
    center.observe(QString::fromLatin1(notifications::kDidProjectImported), this,
                   [this](const QVariantMap& userInfo) { handleDidProjectImported(*this, userInfo); });
    if (globals.didRespondToTrackingFlag)
        startLoading();
    else
        center.observe(QString::fromLatin1(notifications::kDidIDFAResponded), this,
                       [this](const QVariantMap&) { startLoading(); });
    // Emitted even while the tracking answer is still awaited, so loading may not have started
    // yet.
    emit startupFinished();
}

// The steps build on one another: the context comes first because the render engine is initialised
// on it, and the platform wrapper comes before the application so that alerts raised during its
// initialisation can reach the screens. When there is no context, nothing is stored in the globals
// and app() stays null.
bool LaunchViewController::createCore() {
    AppGlobals& globals = AppGlobals::shared();
    QString whyNot;
    if (!factory_.makeContextCurrent(&whyNot)) {
        VMR_LOG_ERROR("no OpenGL ES 3 context for the core: %s", qPrintable(whyNot));
        return false;
    }
    globals.glContext = factory_.context();
    CoreObjects core;
    core.platformSpecifications = factory_.makePlatformSpecifications();
    core.app = factory_.makeApplication();
    core.app->preInitialize();
    core.app->renderEngineInitialize();
    core.app->initialize();
    core.objectPreviewScene = factory_.makeObjectPreviewScene(*core.app);
    // The move gives the core away, so the code below goes through the globals. The hooks run last
    // and find the core adopted and the services installed.
    globals.adoptCore(std::move(core));

    factory_.installServices();
    StartupHooks::runAll(*globals.app());
    return true;
}

// The widgets belong to their Qt parents and the members only point at them. Creation order
// matters: later siblings are stacked on top, so the column has to be made after both artworks.
void LaunchViewController::buildViews() {
    QWidget* root = view();
    auto* grid = new QGridLayout(root);
    grid->setContentsMargins(0, 0, 0, 0);

    toolkit::ImageStore& images = toolkit::ImageStore::shared();
    const double ratio = devicePixelRatioF();
    tervaneImageView_ = new toolkit::ImageView(root);
    tervaneImageView_->setObjectName(QStringLiteral("artwork"));
    tervaneImageView_->setContentMode(toolkit::ImageView::ContentMode::AspectFill);
    tervaneImageView_->setImage(images.image(QString::fromLatin1(kArtworkImage), ratio));
    outdoorImageView_ = new toolkit::ImageView(root);
    outdoorImageView_->setObjectName(QStringLiteral("outdoorArtwork"));
    outdoorImageView_->setContentMode(toolkit::ImageView::ContentMode::AspectFill);
    outdoorImageView_->setImage(images.image(QString::fromLatin1(kOutdoorArtworkImage), ratio));
    outdoorImageView_->hide();

    auto* content = new QWidget(root);
    auto* column = new QVBoxLayout(content);
    column->setSpacing(kSpacing);
    logoImageView_ = new toolkit::ImageView(content);
    logoImageView_->setObjectName(QStringLiteral("logo"));
    logoImageView_->setContentMode(toolkit::ImageView::ContentMode::AspectFit);
    logoImageView_->setFixedSize(kLogoSide, kLogoSide);
    // The bar's holder, shown and hidden as one with the bar's shadow, which is drawn by a
    // sibling of the bar inside it.
    progressBar_ = new QWidget(content);
    progressBar_->setObjectName(QStringLiteral("progressBar"));
    auto* barLayout = new QVBoxLayout(progressBar_);
    // The margins make the holder 240 + 2 * 6 = 252 wide and 14 + 2 * 6 = 26 high.
    barLayout->setContentsMargins(kShadowRoom, kShadowRoom, kShadowRoom, kShadowRoom);
    progressView_ = new toolkit::ProgressView(progressBar_);
    progressView_->setObjectName(QStringLiteral("progressView"));
    progressView_->setFixedSize(kBarWidth, kBarHeight);
    barLayout->addWidget(progressView_);
    loadingLabel_ = new toolkit::AttributedLabel(content);
    loadingLabel_->setObjectName(QStringLiteral("loadingLabel"));
    loadingLabel_->setFont(toolkit::Fonts::system(kLabelPoints));
    loading_ = new toolkit::ActivityIndicator(content);
    loading_->setObjectName(QStringLiteral("loading"));

    column->addStretch(1);
    column->addWidget(logoImageView_, 0, Qt::AlignHCenter);
    column->addWidget(progressBar_, 0, Qt::AlignHCenter);
    column->addWidget(loadingLabel_, 0, Qt::AlignHCenter);
    column->addWidget(loading_, 0, Qt::AlignHCenter);
    column->addStretch(1);

    // The artwork behind, the column over it, in one cell.
    grid->addWidget(tervaneImageView_, 0, 0);
    grid->addWidget(outdoorImageView_, 0, 0);
    grid->addWidget(content, 0, 0);
}

void LaunchViewController::configureViews() {
    tervaneImageView_->show();
    outdoorImageView_->hide();
    logoImageView_->hide();
    progressBar_->hide();
    toolkit::setShadow(progressView_, toolkit::Shadow{}, kBarCornerRadius);
    progressView_->setProgressColor(toolkit::Palette::vmraSecondColor().toQColor());
    toolkit::Shadow spinnerShadow;
    spinnerShadow.offset = QPointF(1, 1);
    spinnerShadow.opacity = 1;
    spinnerShadow.radius = 1;
    toolkit::setShadow(loading_, spinnerShadow);
    loadingLabel_->setText(toolkit::Texts::get(kLoadingText));
}

void LaunchViewController::registerTrophyCallbacks() {
    AppGlobals& globals = AppGlobals::shared();
    if (toolkit::Scheduler* timers = scheduler()) {
        // Parented to this screen and so deleted with it; running one operation at a time keeps
        // banners from overlapping. Without a scheduler there is no queue, and trophyUnlocked then
        // stores the points but shows no banner.
        auto* queue = new toolkit::OperationQueue(*timers, this);
        queue->setObjectName(QStringLiteral("trophyBannerQueue"));
        queue->setMaxConcurrent(1);
        globals.trophyBannerQueue = queue;
    }
    bindings::Trophies& trophies = globals.app()->getTrophies();
    // The core keeps its callbacks for good; they end with this screen.
    const QPointer<LaunchViewController> guard(this);
    trophies.addTrophyUnlockedCallback([guard](const bindings::Trophy2& trophy) {
        if (guard) guard->trophyUnlocked(trophy);
    });
    trophies.addRankUnlockedCallback([guard](std::int32_t rank) {
        if (guard) guard->rankUnlocked(rank);
    });
}

// Stores the points before looking at the banner, so a missing queue or factory costs only the
// banner. With 120 points stored and a reward of 30, the user is written back with 150; a user
// without a points value is left as it is.
void LaunchViewController::trophyUnlocked(const bindings::Trophy2& trophy) {
    VMR_LOG_INFO("Trophy unlocked %s%s%s%d", trophy.id.c_str(), trophy.title.c_str(),
                 trophy.description.c_str(), trophy.rewardPoints);
    const community::CommunityUser stored = UserSettings::currentUser();
    // Nobody stored reads as the empty user, whose zeros are no points of anyone's: no
    // record is made for nobody.
    const bool nobody = stored == community::CommunityUser::emptyUser();
    if (const std::optional<int64_t> points = stored.points; points && !nobody) {
        // Read again and written back whole: only the points change.
        community::CommunityUser user = UserSettings::currentUser();
        user.points = *points + trophy.rewardPoints;
        UserSettings::setCurrentUser(user);
    }
    toolkit::OperationQueue* queue = AppGlobals::shared().trophyBannerQueue;
    const TrophyBannerHooks::OperationFactory& factory = TrophyBannerHooks::operationFactory();
    if (!queue || !factory) return;
    if (std::shared_ptr<TrophyOperation> operation = factory(*this, trophy))
        addTrophyOperation(*queue, std::move(operation));
}

void LaunchViewController::rankUnlocked(std::int32_t rank) {
    VMR_LOG_INFO("Rank unlocked: %d, %s", rank, community::CommunityUser::rankTitle(rank).c_str());
    community::CommunityUser user = UserSettings::currentUser();
    user.rank = rank;
    UserSettings::setCurrentUser(user);
}

void LaunchViewController::startLoading() {
    logoImageView_->show();
    progressBar_->show();
    // An available content database drives the rest through its messages.
    if (onlineDatabase_ && onlineDatabase_->isAvailable()) return;
    startLogoAnimation();
    startProgressTimer();
}

void LaunchViewController::startProgressTimer() {
    toolkit::Scheduler* timers = scheduler();
    if (!timers) return;
    // A second timer beside the old one would advance the shared step count twice as fast. The
    // count itself is not reset, so a restart goes on from the steps already filled.
    if (progressTimer_) timers->cancel(progressTimer_);
    progressTimer_ = timers->every(this, kProgressInterval, [this] { advanceProgress(); });
}

// Plays the frames that could be loaded once over kLogoDuration, then leaves the last of them as
// the still image. All 75 frames over 3.0 seconds come to 0.04 seconds a frame; missing ones are
// skipped.
void LaunchViewController::startLogoAnimation() {
    // The frames are loaded afresh: adding to what the list holds would play them twice.
    logoArray_.clear();
    toolkit::ImageStore& images = toolkit::ImageStore::shared();
    const double ratio = devicePixelRatioF();
    for (const QString& name : logoFrameNames()) {
        const QImage frame = images.image(name, ratio);
        if (!frame.isNull()) logoArray_.push_back(frame);
    }
    logoImageView_->setAnimationImages(logoArray_);
    logoImageView_->setAnimationDuration(kLogoDuration);
    logoImageView_->setAnimationRepeatCount(1);
    logoImageView_->startAnimating();
    toolkit::Scheduler* timers = scheduler();
    if (!timers) return;
    if (logoRestTimer_) timers->cancel(logoRestTimer_);
    logoRestTimer_ = timers->after(this, kLogoDuration, [this] {
        // Cleared first, so that a later start does not cancel an id already spent.
        logoRestTimer_ = 0;
        // viewDidDisappear may have emptied the list by now, hence the empty image.
        logoImageView_->setImage(logoArray_.isEmpty() ? QImage() : logoArray_.last());
    });
}

// The test comes before the step, so the full bar stays for one interval: ticks 1 to 3 set 1/3,
// 2/3 and 1, and tick 4, four seconds after the timer started, ends the launch.
void LaunchViewController::advanceProgress() {
    if (completedSteps_ >= kProgressSteps) {
        progressBar_->hide();
        if (loading_) {
            loading_->setColor(Qt::white);
            loading_->setHidesWhenStopped(false);
            loading_->startAnimating();
            loading_->show();
            navigationItem().setTitleView(loading_);
        }
        logoImageView_->stopAnimating();
        // Cancelled before finishLaunch, so that no further tick can present a second screen.
        if (toolkit::Scheduler* timers = scheduler()) timers->cancel(progressTimer_);
        progressTimer_ = 0;
        finishLaunch();
        return;
    }
    ++completedSteps_;
    progressView_->setProgress(static_cast<float>(completedSteps_) / kProgressSteps, true);
}

// Reached from the last timer tick or straight from updateInProgressChanged. The still logo is
// loaded again by name because the rest timer may not have fired and the frame list may be empty.
void LaunchViewController::finishLaunch() {
    logoImageView_->stopAnimating();
    logoImageView_->setImage(
        toolkit::ImageStore::shared().image(logoFrameNames().last(), devicePixelRatioF()));
    if (toolkit::Defaults::standard().flag(QString::fromLatin1(FirstLaunchData::kLaunchedBefore)))
        presentProjectsMenu(*this);
    else
        presentOnboarding();
}

void LaunchViewController::presentOnboarding() {
    toolkit::ViewController* onboarding =
        instantiateScreen(QString::fromLatin1(kOnboardingFile), QString::fromLatin1(kOnboardingClass));
    // When the screen cannot be made, the launch screen simply stays up.
    if (!onboarding) return;
    present(onboarding, toolkit::PresentationStyle::FullScreen, toolkit::Transition::CrossDissolve, true);
}

void LaunchViewController::viewDidAppear(bool animated) {
    toolkit::ViewController::viewDidAppear(animated);
    VMR_LOG_INFO("==== Velmora: launch screen shown ====");
}

void LaunchViewController::viewDidDisappear(bool animated) {
    toolkit::ViewController::viewDidDisappear(animated);
    // The frames are not kept under the screens presented later.
    if (loading_) {
        // Hiding has to be switched on before the stop, as advanceProgress turned it off, and both
        // must come before the title view is cleared, which deletes the spinner.
        loading_->setHidesWhenStopped(true);
        loading_->stopAnimating();
    }
    navigationItem().setTitleView(nullptr);
    if (!logoImageView_->animationImages().isEmpty()) logoImageView_->setAnimationImages({});
    logoImageView_->setImage(QImage());
    logoArray_.clear();
}

// The progression is a fraction: 0.427 sets the bar to that point and shows 42 in the text, as the
// cast drops the decimals. The text changes only while an update is required.
void LaunchViewController::downloadProgressionChanged() {
    if (!onlineDatabase_) return;
    const double progression = onlineDatabase_->downloadProgression();
    progressView_->setProgress(progression, true);
    if (onlineDatabase_->mustUpdateDatas())
        loadingLabel_->setText(QStringLiteral("%1 %2 %")
                                   .arg(toolkit::Texts::get(kOnlineDatabaseUpdatingText))
                                   .arg(static_cast<int>(progression * 100)));
}

void LaunchViewController::connectionOKChanged() {
    VMR_LOG_INFO("OnlineDatabase Delegate connectionOKChanged : ");
}

void LaunchViewController::mustUpdateDatasChanged() {
    VMR_LOG_INFO("OnlineDatabase Delegate mustUpdateDatasChanged : ");
    if (!onlineDatabase_ || !onlineDatabase_->mustUpdateDatas()) return;
    loadingLabel_->setText(toolkit::Texts::get(kOnlineDatabaseUpdatingText));
    // Plays the logo without the progress timer, as the download moves the bar instead.
    startLogoAnimation();
}

// Acts only when no update is running any more. If data had to be updated, the bar has followed
// the download and the launch finishes at once; otherwise the usual timed run starts now.
void LaunchViewController::updateInProgressChanged() {
    if (!onlineDatabase_) return;
    const bool inProgress = onlineDatabase_->updateInProgress();
    VMR_LOG_INFO("OnlineDatabase Delegate updateInProgressChanged : %d", inProgress ? 1 : 0);
    if (inProgress) return;
    if (onlineDatabase_->mustUpdateDatas()) {
        finishLaunch();
        return;
    }
    startLogoAnimation();
    startProgressTimer();
}

} // namespace shell
