/*
 * Shows the help as a searchable grid that holds either the tips or the videos, and opens what the
 * user picks. The chosen list is copied into items_, narrowed by the search, and read by item
 * number in the grid, selection and menu callbacks, so items_ and helpType_ must change together,
 * followed by a reload. A tip becomes a page pushed on the navigation stack. A video locks the
 * grid and starts a player, and resetVideo undoes the lock when the player stops or a window is
 * hidden.
 */
#include "GUI/Onboarding/HelpViewController.h"

#include <QLineEdit>
#include <QScroller>
#include <QVBoxLayout>

#include "GUI/AppShell/Alerts.h"
#include "GUI/AppShell/AppGlobals.h"
#include "GUI/AppShell/Navigation.h"
#include "GUI/AppShell/ProfileButton.h"
#include "GUI/AppShell/StartupHooks.h"
#include "GUI/Bindings/Application.h"
#include "GUI/Bindings/ProjectManager.h"
#include "GUI/Onboarding/DesktopVideoPlayer.h"
#include "GUI/Onboarding/HelpCell.h"
#include "GUI/Onboarding/HelpContentTables.h"
#include "GUI/Onboarding/HelpDetailViewController.h"
#include "GUI/Onboarding/HelpPreviewViewController.h"
#include "GUI/Onboarding/HelpSegmentedControl.h"
#include "GUI/Onboarding/Support.h"
#include "GUI/Onboarding/SupportMailFlow.h"
#include "GUI/Toolkit/ActivityIndicator.h"
#include "GUI/Toolkit/CollectionView.h"
#include "GUI/Toolkit/CollectionViewCell.h"
#include "GUI/Toolkit/ContextMenu.h"
#include "GUI/Toolkit/DeviceProfile.h"
#include "GUI/Toolkit/ImageStore.h"
#include "GUI/Toolkit/NavigationController.h"
#include "GUI/Toolkit/NavigationItem.h"
#include "GUI/Toolkit/Palette.h"
#include "GUI/Toolkit/ScreenRegistry.h"
#include "GUI/Toolkit/SearchBar.h"
#include "GUI/Toolkit/SearchController.h"
#include "GUI/Toolkit/StyledView.h"
#include "GUI/Toolkit/TapRecognizer.h"
#include "GUI/Toolkit/TextField.h"
#include "GUI/Toolkit/Window.h"

namespace onboarding {

namespace {

const toolkit::ScreenRegistry::Registration kHelpScreen(QString::fromLatin1(HelpViewController::kFile), {},
                                                        []() -> toolkit::ViewController* {
                                                            return new HelpViewController;
                                                        });
// The same screen inside a navigation stack of its own. Help pages and the questions page are
// pushed on the stack the screen stands in, and openHelpPage does nothing without one.
const toolkit::ScreenRegistry::Registration
kHelpStack(QString::fromLatin1(HelpViewController::kFile), QString::fromLatin1(HelpViewController::kFile),
           []() -> toolkit::ViewController* {
               auto* stack = new toolkit::NavigationController(new HelpViewController);
               stack->setObjectName(QString::fromLatin1(HelpViewController::kFile));
               return stack;
           });
const toolkit::ScreenRegistry::Registration
kHelpInGame(QString::fromLatin1(HelpViewController::kFile),
            QString::fromLatin1(HelpViewController::kInGameIdentifier),
            []() -> toolkit::ViewController* { return new HelpViewController; });

// The help's videos are shown by the desktop's browser: no video ships with the program.
const shell::StartupHooks::Registration kHelpVideos(QStringLiteral("helpVideos"), [](bindings::Application&) {
    DesktopVideoPlayer::install();
});

// Tells which player states give the grid back to the user. Unknown counts as an end, so a state
// that can't be read doesn't leave the grid locked; a state not named here leaves the video alone.
bool endsTheVideo(toolkit::VideoPlayer::State state) {
    using State = toolkit::VideoPlayer::State;
    return state == State::NotStarted || state == State::Ended || state == State::Cued ||
           state == State::Unknown;
}

} // namespace

HelpViewController::HelpViewController(QWidget* parent) : toolkit::ViewController(parent) {
    setObjectName(QString::fromLatin1(kFile));
}

HelpViewController::~HelpViewController() {
    // The screen can be destroyed without having disappeared first, and the observer's callback
    // uses `this`.
    stopObservingHiddenWindows();
}

toolkit::SearchController* HelpViewController::searchController() const {
    return searchController_.data();
}

// ---- Life cycle

void HelpViewController::viewDidLoad() {
    // The views come first, because the lines below and setupView use the grid, the segments and
    // the media view without checking them for null.
    buildViews();
    collectionView_->registerCell(QString::fromLatin1(kHelpCellIdentifier), [] { return new HelpCell; });
    collectionView_->setDataSource(this);
    collectionView_->setDelegate(this);
    setupView();
    bindings::Application* app = shell::AppGlobals::shared().app();
    if (app) project_ = app->getProjectManager().getCurrentProject();
    // The flow gets resetUI as its callback because choosing support moves the selected segment
    // but leaves the list as it was; resetUI brings the two back in step.
    supportMail_ = std::make_unique<SupportMailFlow>(*this, [this] { resetUI(); });
}

void HelpViewController::buildViews() {
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Qt::white);
    setPalette(palette);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, int(kSegmentTopMargin), 0, 0);
    column->setSpacing(int(kSegmentTopMargin));
    auto* segmentRow = new QHBoxLayout;
    segmentRow->setContentsMargins(int(kSegmentMargin), 0, int(kSegmentMargin), 0);
    segmentedControl_ = new HelpSegmentedControl(this);
    segmentedControl_->setAccessibleName(toolkit::Texts::get(kTitle));
    segmentRow->addWidget(segmentedControl_);
    column->addLayout(segmentRow);
    // The grid stands edge to edge: its section insets make the margins.
    collectionView_ = new toolkit::CollectionView(this);
    collectionView_->setObjectName(QStringLiteral("helpCollectionView"));
    column->addWidget(collectionView_, 1);

    // Holds the views of the running players. It is left out of the column layout and hidden in
    // setupView, so it takes no room. Being its child is also what marks a player as in use for
    // releaseUnusedPlayers.
    mediaView_ = new QWidget(this);
    mediaView_->setObjectName(QStringLiteral("mediaView"));
    mediaView_->setLayout(new QVBoxLayout);
    mediaView_->layout()->setContentsMargins(0, 0, 0, 0);

    if (QScroller* scroller = collectionView_->scroller())
        connect(scroller, &QScroller::stateChanged, this, [this](QScroller::State state) {
            // Starting to drag the grid puts the keyboard away, as a tap or the return key does.
            if (state == QScroller::Dragging) searchButtonClicked();
        });
    connect(collectionView_->contextMenuInteraction(), &toolkit::ContextMenuInteraction::previewTapped, this,
            &HelpViewController::previewTapped);
    connect(collectionView_->contextMenuInteraction(), &toolkit::ContextMenuInteraction::interactionEnded,
            this, &HelpViewController::menuEnded);
}

void HelpViewController::setupView() {
    shell::configureNavigationBar(*this, toolkit::Texts::get(kTitle),
                                  toolkit::Palette::vmraMainColor().toQColor(), Qt::white, false);
    auto* tap = new toolkit::TapRecognizer(this);
    // The tap that closes the keyboard must still reach the view under it, or a touch on a cell
    // would no longer select it.
    tap->setCancelsTouchesInView(false);
    tap->addTarget(this, [this](toolkit::GestureRecognizer&) { searchButtonClicked(); });
    mediaView_->hide();
    segmentedControl_->setDelegate(this);
    segmentedControl_->setSuperViewController(this);
}

// Each appearance starts over on the whole tip list, whatever list or search was showing before.
// The observer set here is removed in viewDidDisappear, so windows hidden while another screen is
// up don't reach this one.
void HelpViewController::viewWillAppear(bool animated) {
    toolkit::ViewController::viewWillAppear(animated);
    setupBarButtons();
    setupSearchController();
    observeHiddenWindows();
    resetUI();
}

void HelpViewController::viewDidDisappear(bool animated) {
    toolkit::ViewController::viewDidDisappear(animated);
    stopObservingHiddenWindows();
}

void HelpViewController::viewWillTransitionToSize(const QSizeF& size) {
    toolkit::ViewController::viewWillTransitionToSize(size);
    setupBarButtons();
}

void HelpViewController::traitCollectionDidChange(const toolkit::SizeClass& previous) {
    toolkit::ViewController::traitCollectionDidChange(previous);
    setupBarButtons();
}

void HelpViewController::setupBarButtons() {
    if (isInGame_)
        shell::setDismissButton(*this, Qt::white, QString());
    else
        shell::addProfileBarButton(*this);
}

void HelpViewController::observeHiddenWindows() {
    // One observer at a time: a second registration would overwrite the handle of the first, which
    // could then no longer be removed.
    if (hiddenObserver_) return;
    hiddenObserver_ = toolkit::NotificationCenter::defaultCenter().observe(
        QString::fromLatin1(toolkit::Window::kDidBecomeHidden), this,
        [this](const QVariantMap&) { closedFullScreen(); });
}

void HelpViewController::stopObservingHiddenWindows() {
    if (!hiddenObserver_) return;
    toolkit::NotificationCenter::defaultCenter().remove(*hiddenObserver_);
    // The cleared handle lets the next appearance register again.
    hiddenObserver_.reset();
}

// ---- Search

void HelpViewController::setupSearchController() {
    // The controller and its connections are made once; a second pass would connect the signals
    // twice and filter twice for each key. Attaching it to the navigation item, below, is repeated
    // at each appearance.
    if (!searchController_) {
        searchController_ = new toolkit::SearchController(this);
        searchController_->setObjectName(QStringLiteral("helpSearchController"));
        toolkit::SearchBar* bar = searchController_->searchBar();
        bar->setSearchMode(toolkit::SearchBar::SearchMode::EveryKeystroke);
        connect(bar, &toolkit::SearchBar::textEdited, this, &HelpViewController::searchTextChanged);
        connect(bar, &toolkit::SearchBar::cancelled, this, &HelpViewController::searchCancelled);
        connect(bar->field(), &QLineEdit::returnPressed, this, &HelpViewController::searchButtonClicked);
        shell::applyAppStyle(*searchController_);
    }
    searchController_->setPresentationContext(this);
    navigationItem().setSearchController(searchController_.data());
}

void HelpViewController::searchTextChanged(const QString& text) {
    filterItems(text);
}

void HelpViewController::searchButtonClicked() {
    shell::dismissKeyboard(*this);
    if (searchController_) searchController_->searchBar()->field()->clearFocus();
}

void HelpViewController::searchCancelled() {
    if (searchController_) searchController_->searchBar()->setText(QString());
    // The list is restored here directly, so cancelling doesn't depend on setText reporting an
    // edit.
    items_ = wholeList();
    if (collectionView_) collectionView_->reloadData();
}

// Matches the text anywhere in a title, ignoring case: "RO" becomes "ro" and finds both "Roof" and
// "Introduction". The search starts from the whole list and not from items_, so deleting a letter
// brings titles back. No match leaves an empty grid, and empty text shows everything.
void HelpViewController::filterItems(const QString& text) {
    if (text.isEmpty()) {
        items_ = wholeList();
    } else {
        const QString wanted = text.toLower();
        items_.clear();
        for (const QString& title : wholeList())
            if (title.toLower().contains(wanted)) items_.append(title);
    }
    if (collectionView_) collectionView_->reloadData();
}

const QStringList& HelpViewController::wholeList() const {
    return helpType_ == HelpType::Tip ? helpTitles() : videoTitles();
}

// ---- Lists

void HelpViewController::showList(HelpType type) {
    // The type is set before wholeList is called, since wholeList chooses by it. Refilling items_
    // also drops the search filter, so item numbers taken earlier may now mean other titles.
    helpType_ = type;
    items_ = wholeList();
    titleString_ = toolkit::Texts::get(type == HelpType::Tip ? kTipsTitle : kVideosTitle);
    if (collectionView_) collectionView_->reloadData();
}

void HelpViewController::resetUI() {
    showList(HelpType::Tip);
    if (segmentedControl_) segmentedControl_->setSelectedIndex(HelpSegmentedControl::kTips);
}

void HelpViewController::didTapTipSegment(QWidget*) {
    showList(HelpType::Tip);
}

void HelpViewController::didTapTutorialSegment(QWidget*) {
    showList(HelpType::Tutorial);
}

void HelpViewController::didTapSupportSegment(QWidget*) {
    if (supportMail_) supportMail_->confirmSupportMail();
}

// ---- Layout

HelpGridInputs HelpViewController::gridInputs() const {
    return toolkit::GridLayoutInputs::of(*this, collectionView_);
}

void HelpViewController::viewWillLayoutSubviews() {
    toolkit::ViewController::viewWillLayoutSubviews();
    // Marks the old grid layout stale before the pass; updateLayout sets the new measures after
    // it, when the grid has its final size.
    if (collectionView_) collectionView_->invalidateLayout();
}

void HelpViewController::viewDidLayoutSubviews() {
    toolkit::ViewController::viewDidLayoutSubviews();
    updateLayout();
}

void HelpViewController::updateLayout() {
    if (!collectionView_) return;
    // Counts the layout computations, not the layout passes: a call made before the grid exists
    // returns above and isn't counted.
    ++gridLayoutCount_;
    geometry_ = HelpGridLayout::compute(gridInputs());
    toolkit::FlowLayout& layout = collectionView_->collectionLayout();
    layout.setDirection(toolkit::FlowLayout::Direction::Vertical);
    layout.setItemSize(geometry_.itemSize);
    layout.setSectionInsets(geometry_.insets);
    layout.setLineSpacing(geometry_.spacing);
    // Rows and columns share one spacing value. The invalidation follows the last setter so that
    // the grid is laid out with the complete set of measures.
    layout.setItemSpacing(geometry_.spacing);
    collectionView_->invalidateLayout();
}

// ---- Grid

int HelpViewController::numberOfItems(toolkit::CollectionView&, int) {
    return static_cast<int>(items_.size());
}

const toolkit::ImageStore& HelpViewController::imageStore() const {
    // The reference is used at once or kept by address in contextMenu, so a store set from outside
    // has to outlive the screen and its open previews.
    return imageStore_ ? *imageStore_ : toolkit::ImageStore::shared();
}

toolkit::CollectionViewCell* HelpViewController::cellForItem(toolkit::CollectionView& view,
                                                             const toolkit::IndexPath& path) {
    toolkit::CollectionViewCell* dequeued = view.dequeueCell(QString::fromLatin1(kHelpCellIdentifier), path);
    auto* cell = qobject_cast<HelpCell*>(dequeued);
    // A cell of another class is handed back as it is, and a plain one replaces a null, so the
    // grid gets a cell in either case.
    if (!cell) return dequeued ? dequeued : new toolkit::CollectionViewCell;
    // The grid may ask for an item that a shorter, freshly filtered list no longer has.
    if (path.item < 0 || path.item >= items_.size()) return cell;
    const QString title = items_.at(path.item);
    const HelpTextTable& images = helpType_ == HelpType::Tip ? helpTipImages() : videoImages();
    const auto found = images.constFind(title);
    // A title without a picture: the cell as it came (a reused one keeps what it showed).
    if (found == images.constEnd()) return cell;
    cell->configure(Help(imageStore().image(found.value(), devicePixelRatioF()), title));
    return cell;
}

// A tip opens its page. For a video the id is looked up first, and a title without one, or with an
// empty one, ends in the alert before the grid is locked. Otherwise scrolling and selection are
// switched off, the item is remembered for resetVideo, and the player starts.
void HelpViewController::didSelectItem(toolkit::CollectionView& view, const toolkit::IndexPath& path) {
    if (path.item < 0 || path.item >= items_.size()) return;
    const QString title = items_.at(path.item);
    if (helpType_ == HelpType::Tip) {
        openHelpPage(title);
        return;
    }
    const HelpTextTable& ids = videoIds();
    const auto found = ids.constFind(title);
    if (found == ids.constEnd() || found.value().isEmpty()) {
        shell::showAlert(*this, QString::fromLatin1(kComingSoonTitle),
                         QString::fromLatin1(kComingSoonMessage), toolkit::Texts::get(kOkButton));
        return;
    }
    // Keeps a second video from being started, and the cell with the spinner from scrolling away,
    // until resetVideo switches both on again.
    view.setScrollEnabled(false);
    view.setAllowsSelection(false);
    indexPath_ = path.item;
    // The cell may be out of view; the video then starts without a spinner.
    if (auto* cell = qobject_cast<HelpCell*>(view.visibleCell(path))) {
        cell->loading()->startAnimating();
        removeMediaSubviews(cell->mediaView());
    }
    startVideo(found.value());
}

std::optional<toolkit::ContextMenuInteraction::Configuration>
HelpViewController::contextMenu(toolkit::CollectionView&, const toolkit::IndexPath& path, QPointF) {
    if (helpType_ != HelpType::Tip) return std::nullopt;
    if (path.item < 0 || path.item >= items_.size()) return std::nullopt;
    // The item is kept in two ways: index_ serves the menu's open action, and the identifier
    // serves a tap on the preview. Item 4 gets the identifier "4", which menuEnded turns back into
    // a number.
    index_ = path.item;
    const QString title = items_.at(path.item);
    toolkit::ContextMenuInteraction::Configuration configuration;
    configuration.identifier = QString::number(path.item);
    const toolkit::ImageStore* store = &imageStore();
    // Runs later, when the menu needs its preview, so the title is captured by value and the store
    // by address. The order matters: the preview gets its starting size, loads its picture, works
    // out the preferred size from both, and is then fixed to that size.
    configuration.preview = [title, store]() -> QWidget* {
        auto* preview = new HelpPreviewViewController(title, store);
        preview->setObjectName(QStringLiteral("helpPreview"));
        const int side = static_cast<int>(HelpPreviewViewController::kDefaultSide);
        preview->resize(side, side);
        preview->loadViewIfNeeded();
        preview->updatePreferredContentSize();
        preview->setFixedSize(preview->preferredContentSize().toSize());
        return preview;
    };
    // The action can fire after the screen is gone, and the guarded pointer is then null. The item
    // number is checked again for a similar reason: items_ may have changed while the menu was
    // open.
    QPointer<HelpViewController> self(this);
    toolkit::ContextMenu menu(title);
    menu.addAction({QString::fromLatin1(kOpenActionIdentifier), toolkit::Texts::get(kOpenActionTitle),
                    QString::fromLatin1(kOpenSymbol), [self] {
                        if (!self || !self->index_ || *self->index_ < 0 ||
                            *self->index_ >= self->items_.size())
                            return;
                        self->openHelpPage(self->items_.at(*self->index_));
                    }});
    configuration.menu = std::move(menu);
    return configuration;
}

void HelpViewController::previewTapped(const QString& identifier) {
    // Just remembers the tap; menuEnded opens the page.
    committedPreview_ = identifier;
}

// The page opens once the menu has closed, as the preview's commit ends.
void HelpViewController::menuEnded() {
    if (!committedPreview_) return;
    bool ok = false;
    const int item = committedPreview_->toInt(&ok);
    // Cleared before the page opens, so a later menu closed without a tap on its preview doesn't
    // open this page again.
    committedPreview_.reset();
    if (ok && item >= 0 && item < items_.size()) openHelpPage(items_.at(item));
}

// ---- Help pages

tutorial::Tip HelpViewController::makeTip(const QString& title) {
    // Gathers a topic's page from tables keyed by its localised title. The list groups are added
    // for two topics, recognised by comparing the title with their localised names; another topic
    // leaves the list empty.
    tutorial::Tip tip;
    tip.titleId = title;
    tip.images = entriesFor(helpPageImages(), title);
    for (const QString& subtitle : entriesFor(helpPageSubtitles(), title)) tip.subtitles.append(subtitle);
    for (const QString& description : entriesFor(helpPageDescriptions(), title))
        tip.descriptions.append(description);
    const HelpListGroups* list = nullptr;
    if (title == toolkit::Texts::get(kProjectsTopic))
        list = &projectsHelpList();
    else if (title == toolkit::Texts::get(kInterfaceTopic))
        list = &interfaceHelpList();
    if (list)
        for (const QStringList& group : *list) tip.list.append(group);
    return tip;
}

void HelpViewController::openHelpPage(const QString& title) {
    toolkit::NavigationController* stack = navigationController();
    // Checked before the page is made, so there is no unowned page to clean up when there is no
    // stack.
    if (!stack) return;
    auto* page = toolkit::ScreenRegistry::instantiateAs<HelpDetailViewController>(
        QString::fromLatin1(HelpDetailViewController::kScreenName));
    if (!page) return;
    page->setTitleString(title);
    page->setTip(makeTip(title));
    // Passed on when one was set for this screen; otherwise the page keeps its own choice of
    // store.
    if (imageStore_) page->setImageStore(imageStore_);
    stack->push(page, true);
}

// ---- Videos

void HelpViewController::startVideo(const QString& identifier) {
    std::unique_ptr<toolkit::VideoPlayer> made = toolkit::VideoPlayer::create();
    toolkit::VideoPlayer* player = made.get();
    // players_ owns the player from here on, and releaseUnusedPlayers is where it leaves. The raw
    // pointer stays valid for the connections below because moving the unique_ptr doesn't move the
    // player.
    players_.push_back(std::move(made));
    QWidget* view = player->view();
    view->setAttribute(Qt::WA_TransparentForMouseEvents);
    // Adding the view to the layout also makes it a child of mediaView_, which keeps this player
    // from being released while it loads.
    mediaView_->layout()->addWidget(view);
    connect(player, &toolkit::VideoPlayer::ready, this, [this, player] { playerDidBecomeReady(player); });
    connect(player, &toolkit::VideoPlayer::stateChanged, this, &HelpViewController::playerDidChangeState);
    // Loading comes after the connections, so a report sent during load isn't missed.
    player->load(identifier);
}

void HelpViewController::playerDidBecomeReady(toolkit::VideoPlayer* player) {
    videoIsPlaying_ = true;
    // Set before the release: the new player is then the one kept, and the previous one, if its
    // view has already left the media view, can go.
    videoPlayer_ = player;
    releaseUnusedPlayers();
    player->play();
}

void HelpViewController::playerDidChangeState(toolkit::VideoPlayer::State state) {
    if (endsTheVideo(state)) resetVideo();
}

void HelpViewController::closedFullScreen() {
    // The notification isn't tied to a particular window, so any window being hidden ends the
    // video, not just a player's full screen.
    resetVideo();
}

void HelpViewController::resetVideo() {
    // Outside the video list this does nothing, so closing a window while tips are shown changes
    // neither the grid nor the players.
    if (helpType_ != HelpType::Tutorial) return;
    videoIsPlaying_ = false;
    if (collectionView_) {
        collectionView_->setScrollEnabled(true);
        collectionView_->setAllowsSelection(true);
        // Looks up the cell again by the remembered item instead of keeping a pointer, since cells
        // are reused; one that has scrolled out of view is skipped.
        if (auto* cell =
                qobject_cast<HelpCell*>(collectionView_->visibleCell(toolkit::IndexPath{0, indexPath_}))) {
            cell->loading()->stopAnimating();
            removeMediaSubviews(cell->mediaView());
        }
    }
    removeMediaSubviews(mediaView_);
}

void HelpViewController::removeMediaSubviews(QWidget* view) {
    if (!view) return;
    // findChildren returns a list of its own, so children can be detached inside the loop. Direct
    // children are enough, as deeper widgets go along with their parents.
    for (QWidget* child : view->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        child->hide();
        if (view->layout()) view->layout()->removeWidget(child);
        // A player's view goes with its player; anything else goes now.
        const bool ownedByPlayer = std::any_of(players_.begin(), players_.end(),
                                               [child](const auto& p) { return p && p->view() == child; });
        if (ownedByPlayer)
            child->setParent(nullptr);
        else
            child->deleteLater();
    }
    releaseUnusedPlayers();
}

// The players whose views left the media view go, once out of their own reports; the one
// kept as videoPlayer stays until the next one becomes ready.
void HelpViewController::releaseUnusedPlayers() {
    // Suppose A has finished and B is loading. A stays because videoPlayer_ points to it, and B
    // because its view is in mediaView_. When B becomes ready, videoPlayer_ moves to B, and the
    // next pass drops A.
    for (auto it = players_.begin(); it != players_.end();) {
        toolkit::VideoPlayer* player = it->get();
        const bool shown = player && player->view()->parentWidget() == mediaView_;
        if (player == videoPlayer_.data() || shown) {
            ++it;
            continue;
        }
        // This can run inside a signal of the very player being dropped, so the unique_ptr gives
        // up ownership and the event loop deletes the player later; erase then removes an empty
        // pointer and returns the next position.
        it->release()->deleteLater();
        it = players_.erase(it);
    }
}

} // namespace onboarding
