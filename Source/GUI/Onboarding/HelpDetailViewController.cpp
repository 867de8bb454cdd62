#include "GUI/Onboarding/HelpDetailViewController.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPalette>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "GUI/Onboarding/HelpContentTables.h"
#include "GUI/Toolkit/ActivityIndicator.h"
#include "GUI/Toolkit/AttributedLabel.h"
#include "GUI/Toolkit/Button.h"
#include "GUI/Toolkit/Color.h"
#include "GUI/Toolkit/Fonts.h"
#include "GUI/Toolkit/ImageStore.h"
#include "GUI/Toolkit/ImageView.h"
#include "GUI/Toolkit/Layout.h"
#include "GUI/Toolkit/NamedColors.h"
#include "GUI/Toolkit/PageControl.h"
#include "GUI/Toolkit/PagingScrollView.h"
#include "GUI/Toolkit/Palette.h"
#include "GUI/Toolkit/Scheduler.h"
#include "GUI/Toolkit/ScreenRegistry.h"
#include "GUI/Tutorial/TipView.h"

namespace onboarding {

namespace {

// A page's place in the strip.
constexpr const char* kPageIndexProperty = "helpPageIndex";

const toolkit::ScreenRegistry::Registration
    kHelpDetailRegistration(QString::fromLatin1(HelpDetailViewController::kScreenName), QString(),
                            [] { return new HelpDetailViewController(); });

// Entry `i` of one of a tip's per-page arrays: none when the array is empty, shorter than
// the pictures, or holds none for that page.
template <typename T>
const std::optional<T>* pageEntryAt(const QList<std::optional<T>>& entries, qsizetype i) {
    if (i >= entries.size() || !entries[i]) return nullptr;
    return &entries[i];
}

} // namespace

HelpDetailViewController::HelpDetailViewController(QWidget* parent) : toolkit::ViewController(parent) {
    setObjectName(QString::fromLatin1(kScreenName));
}

HelpDetailViewController::~HelpDetailViewController() = default;

// --- Views ------------------------------------------------------------------------------

// The screen's layout: the strip of pages over the (hidden) video button and the page
// indicator; the media view over the pages' picture and the spinner in the middle, both
// placed at each layout pass.
void HelpDetailViewController::buildViews() {
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, toolkit::NamedColors::named(toolkit::NamedColors::kBackgroundPrimary));
    setPalette(p);

    scrollView_ = new toolkit::PagingScrollView(this);
    scrollView_->setObjectName(QStringLiteral("scrollView"));
    scrollView_->installEventFilter(this);

    tutorialContainer_ = new QWidget(this);
    tutorialContainer_->setObjectName(QStringLiteral("tutorialContainer"));
    tutorialButton_ = new toolkit::Button(tutorialContainer_);
    tutorialButton_->setObjectName(QStringLiteral("tutorialButton"));
    tutorialButton_->setFixedHeight(kButtonHeight);
    tutorialButton_->setBackgroundColor(toolkit::Palette::vmraMainColor().toQColor());
    tutorialButton_->setTitleColor(toolkit::StandardColors::white.toQColor());
    tutorialButton_->setFont(
        toolkit::Fonts::system(tutorial::TipView::kButtonPoints, toolkit::Fonts::Weight::Semibold));
    auto* buttonRow = new QHBoxLayout(tutorialContainer_);
    buttonRow->setContentsMargins(kButtonMargin, 0, kButtonMargin, 0);
    buttonRow->addWidget(tutorialButton_);

    pageControl_ = new toolkit::PageControl(this);
    pageControl_->setObjectName(QStringLiteral("pageControl"));

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(scrollView_, 1);
    column->addWidget(tutorialContainer_);
    column->addWidget(pageControl_, 0, Qt::AlignHCenter);

    mediaView_ = new QWidget(this);
    mediaView_->setObjectName(QStringLiteral("mediaView"));
    // It only shows a video: the pages under it keep their clicks and drags.
    mediaView_->setAttribute(Qt::WA_TransparentForMouseEvents);

    loading_ = new toolkit::ActivityIndicator(this, toolkit::ActivityIndicator::Size::Large);
    loading_->setObjectName(QStringLiteral("loading"));
}

void HelpDetailViewController::setupView() {
    loading_->startAnimating();
    tutorialButton_->setCornerRadius(kCornerRadius);
    scrollView_->setPagingEnabled(true);
    tutorialContainer_->hide();
    setTitle(titleString_);
    connect(tutorialButton_, &toolkit::Button::clicked, this,
            &HelpDetailViewController::tutorialButtonTouched);
    connect(scrollView_, &toolkit::PagingScrollView::didEndDecelerating, this,
            &HelpDetailViewController::updateCurrentPage);
}

// --- Life cycle -------------------------------------------------------------------------

void HelpDetailViewController::viewDidLoad() {
    toolkit::ViewController::viewDidLoad();
    buildViews();
    setupView();
}

void HelpDetailViewController::viewWillAppear(bool animated) {
    toolkit::ViewController::viewWillAppear(animated);
    tutorialButton_->setTitle(toolkit::Texts::get(kVideoButtonTitle));
}

void HelpDetailViewController::viewDidAppear(bool animated) {
    toolkit::ViewController::viewDidAppear(animated);
    buildPages();
    loading_->stopAnimating();
}

void HelpDetailViewController::viewDidLayoutSubviews() {
    toolkit::ViewController::viewDidLayoutSubviews();
    tutorialContainer_->hide();
    placeMediaView();
    const QSize spinner = loading_->sizeHint();
    loading_->setGeometry(
        QRect(rect().center() - QPoint(spinner.width() / 2, spinner.height() / 2), spinner));
    loading_->raise();
}

void HelpDetailViewController::viewWillTransitionToSize(const QSizeF& size) {
    toolkit::ViewController::viewWillTransitionToSize(size);
    removePages();
    removeVideoIfIdle();
    loading_->startAnimating();
    // Once the window has its new size, so that the pages take the strip's new width.
    auto rebuild = [this] {
        buildPages();
        updateCurrentPage();
        loading_->stopAnimating();
    };
    if (toolkit::Scheduler* scheduler = toolkit::Scheduler::instance())
        scheduler->after(this, 0.0, rebuild);
    else
        QTimer::singleShot(0, this, rebuild);
}

// The strip follows the screen's layout, which may place it without a pass of the screen's
// own: what lies over it follows the strip.
bool HelpDetailViewController::eventFilter(QObject* watched, QEvent* event) {
    if (watched == scrollView_ && (event->type() == QEvent::Resize || event->type() == QEvent::Move)) {
        placePages();
        placeMediaView();
    }
    return toolkit::ViewController::eventFilter(watched, event);
}

// Over the picture of the page on show, as the page places it.
void HelpDetailViewController::placeMediaView() {
    const QRect strip = scrollView_->geometry();
    const int margin = tutorial::TipView::kMargin;
    mediaView_->setGeometry(strip.x() + margin, strip.y() + margin, std::max(0, strip.width() - 2 * margin),
                            tutorial::TipView::kPictureHeight);
    mediaView_->raise();
}

// --- Pages ------------------------------------------------------------------------------

void HelpDetailViewController::removePages() {
    for (QWidget* page : scrollView_->contentView()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        page->hide();
        page->deleteLater();
        page->setParent(nullptr);
    }
}

void HelpDetailViewController::buildPages() {
    if (!tip_ || !isViewLoaded()) return;
    // A second appearance builds the pages again: the earlier ones go first.
    removePages();
    const tutorial::Tip& tip = *tip_;
    const qsizetype n = tip.images.size();
    pageControl_->setNumberOfPages(static_cast<int>(n));
    pageControl_->setHidden(n < 2);
    pageControl_->setCurrentPageIndicatorTintColor(toolkit::Palette::vmraMainColor().toQColor());
    pageControl_->setPageIndicatorTintColor(toolkit::Palette::homeGrey().toQColor());

    // The strip at its size now: a screen loaded inside a container that sized it before
    // has had no layout pass yet.
    toolkit::runLayout(this);
    const toolkit::ImageStore& store = imageStore_ ? *imageStore_ : toolkit::ImageStore::shared();
    const QSize pageSize = scrollView_->size();
    // The strip clamps its offset to the content at each step of the content's growth:
    // the offset it had comes back once every page is in.
    const QPointF offset = scrollView_->contentOffset();
    for (qsizetype i = 0; i < n; ++i) {
        auto* page = new tutorial::TipView(scrollView_->contentView());
        page->setObjectName(QStringLiteral("page%1").arg(i));
        page->setProperty(kPageIndexProperty, static_cast<int>(i));
        page->setDelegate(this);
        const QString& image = tip.images[i];
        page->imageView()->setImage(store.hasImage(image) ? store.image(image, devicePixelRatioF())
                                                          : QImage());
        if (const auto* subtitle = pageEntryAt(tip.subtitles, i)) {
            page->subtitleLabel()->setText(**subtitle);
            page->subtitleContainer()->show();
        }
        if (const auto* description = pageEntryAt(tip.descriptions, i)) {
            page->descriptionLabel()->setText(**description);
            page->descriptionContainer()->show();
        }
        if (const auto* list = pageEntryAt(tip.list, i)) page->showTips(**list);
        page->tutorialContainer()->hide();
        page->setGeometry(QRect(QPoint(static_cast<int>(i) * pageSize.width(), 0), pageSize));
        // The strip's content is a view that clips what lies outside it: it is as high as
        // the strip, so that the pages show, and scrolls sideways only.
        scrollView_->setContentSize(QSizeF(static_cast<double>(i + 1) * pageSize.width(), pageSize.height()));
        page->show();
    }
    scrollView_->setContentOffset(offset);
}

// The pages at the strip's size, when the strip changed size after they were built (a
// navigation stack lays out the screen it shows after its appearance).
void HelpDetailViewController::placePages() {
    const QSize pageSize = scrollView_->size();
    const QList<tutorial::TipView*> pages = this->pages();
    if (pages.isEmpty() || pages.first()->size() == pageSize) return;
    for (qsizetype i = 0; i < pages.size(); ++i)
        pages[i]->setGeometry(QRect(QPoint(static_cast<int>(i) * pageSize.width(), 0), pageSize));
    scrollView_->setContentSize(
        QSizeF(static_cast<double>(pages.size()) * pageSize.width(), pageSize.height()));
}

QList<tutorial::TipView*> HelpDetailViewController::pages() const {
    QList<tutorial::TipView*> pages =
        scrollView_->contentView()->findChildren<tutorial::TipView*>(Qt::FindDirectChildrenOnly);
    std::sort(pages.begin(), pages.end(), [](const QWidget* a, const QWidget* b) {
        return a->property(kPageIndexProperty).toInt() < b->property(kPageIndexProperty).toInt();
    });
    return pages;
}

void HelpDetailViewController::updateCurrentPage() {
    const int width = scrollView_->width();
    if (width <= 0) return;
    pageControl_->setCurrentPage(static_cast<int>(std::floor(scrollView_->contentOffset().x() / width)));
}

// --- Video ------------------------------------------------------------------------------

void HelpDetailViewController::tutorialButtonTouched() {
    playPageVideo();
}

void HelpDetailViewController::didTapWatchTutorialButton(QWidget*) {
    playPageVideo();
}

void HelpDetailViewController::playPageVideo() {
    const HelpTextTable& ids = helpVideoIds();
    const auto entry = ids.constFind(titleString_);
    if (entry == ids.cend() || !isViewLoaded()) return;

    players_.push_back(toolkit::VideoPlayer::create());
    toolkit::VideoPlayer* player = players_.back().get();
    connect(player, &toolkit::VideoPlayer::ready, this, [this, player] { playerDidBecomeReady(player); });
    connect(player, &toolkit::VideoPlayer::stateChanged, this,
            &HelpDetailViewController::playerDidChangeState);
    QWidget* view = player->view();
    view->setAttribute(Qt::WA_TransparentForMouseEvents);
    view->setParent(mediaView_);
    toolkit::pinEdges(view, mediaView_);
    view->show();
    player->load(entry.value());
}

void HelpDetailViewController::playerDidBecomeReady(toolkit::VideoPlayer* player) {
    videoIsPlaying_ = true;
    videoPlayer_ = player;
    releaseUnusedPlayers();
    player->play();
}

void HelpDetailViewController::playerDidChangeState(toolkit::VideoPlayer::State state) {
    using State = toolkit::VideoPlayer::State;
    switch (state) {
    case State::Playing:
        videoIsPlaying_ = true;
        break;
    case State::Buffering:
        break;
    case State::NotStarted:
    case State::Ended:
    case State::Paused:
    case State::Cued:
    case State::Unknown:
        videoIsPlaying_ = false;
        removeMediaSubviews();
        break;
    }
}

void HelpDetailViewController::removeVideoIfIdle() {
    if (!videoIsPlaying_) removeMediaSubviews();
}

void HelpDetailViewController::removeMediaSubviews() {
    for (QWidget* view : mediaView_->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        view->hide();
        const bool ofPlayer = std::any_of(players_.begin(), players_.end(),
                                          [view](const auto& player) { return player->view() == view; });
        // A player's view goes with its player; anything else goes now.
        if (!ofPlayer) view->deleteLater();
        view->setParent(nullptr);
    }
    releaseUnusedPlayers();
}

// Lets go of the players whose views have left mediaView, but for videoPlayer. They go
// once the report being handled has returned, as one of them may be sending it.
void HelpDetailViewController::releaseUnusedPlayers() {
    auto unused = [this](const std::unique_ptr<toolkit::VideoPlayer>& player) {
        return player.get() != videoPlayer_.data() && player->view()->parentWidget() != mediaView_;
    };
    for (auto& player : players_) {
        if (!unused(player)) continue;
        player->disconnect(this);
        player.release()->deleteLater();
    }
    players_.erase(std::remove(players_.begin(), players_.end(), nullptr), players_.end());
}

} // namespace onboarding
