/*
 * Runs a grid screen that lists the projects and folders of one folder, with search, sorting and a
 * selection mode. The grid is built once when the view loads; each appearance then attaches the
 * search and fetches the lists again, and leaving the screen empties them. Folder, search and sort
 * actions change their own piece of state and go through reloadProjects, which asks the project
 * manager, rebuilds items_ and reloads the grid. The grid reads items_ by position, so the two
 * must change together. In selection mode a tap collects an item instead of opening it.
 */
#include "GUI/Projects/ProjectsViewController.h"

#include <QScroller>
#include <QVBoxLayout>
#include <algorithm>
#include <utility>

#include "GUI/AppShell/AppGlobals.h"
#include "GUI/AppShell/CommunityAlerts.h"
#include "GUI/AppShell/Navigation.h"
#include "GUI/AppShell/ProfileButton.h"
#include "GUI/Bindings/Application.h"
#include "GUI/Bindings/ProjectManager.h"
#include "GUI/Projects/FolderCell.h"
#include "GUI/Projects/ProjectCell.h"
#include "GUI/Projects/ProjectHeader.h"
#include "GUI/Projects/ProjectsFooterCollectionView.h"
#include "GUI/Toolkit/Animator.h"
#include "GUI/Toolkit/AttributedLabel.h"
#include "GUI/Toolkit/BarButtonItem.h"
#include "GUI/Toolkit/Button.h"
#include "GUI/Toolkit/CollectionView.h"
#include "GUI/Toolkit/Color.h"
#include "GUI/Toolkit/Defaults.h"
#include "GUI/Toolkit/DeviceProfile.h"
#include "GUI/Toolkit/Layout.h"
#include "GUI/Toolkit/NavigationItem.h"
#include "GUI/Toolkit/Palette.h"
#include "GUI/Toolkit/Scheduler.h"
#include "GUI/Toolkit/ScreenRegistry.h"
#include "GUI/Toolkit/SearchBar.h"
#include "GUI/Toolkit/SearchController.h"
#include "GUI/Toolkit/SegmentedControl.h"
#include "GUI/Toolkit/TextField.h"
#include "GUI/Toolkit/WorkQueue.h"
#include "Platform/Logger.h"

namespace projects {

namespace {

using Kind = toolkit::FlowLayout::ElementKind;

const toolkit::ScreenRegistry::Registration
    kRegistration(QString::fromLatin1(ProjectsViewController::kScreenName), {},
                  [] { return new ProjectsViewController(); });

// The thumbnails are read by a pool while the user scrolls: several packages at once.
std::unique_ptr<toolkit::WorkQueue> makeThumbnailQueue() {
    // The pooled queue is built on the scheduler's queue, so the scheduler has to exist by the
    // time the screen is constructed; the choice is not made again later.
    if (toolkit::Scheduler* scheduler = toolkit::Scheduler::instance())
        return std::make_unique<toolkit::ThreadWorkQueue>(scheduler->queue(),
                                                          toolkit::ThreadWorkQueue::Mode::Pooled);
    VMR_LOG_WARNING("no main-thread scheduler: the project thumbnails will not load");
    return std::make_unique<toolkit::FakeWorkQueue>();
}

} // namespace

// A queue passed in is only borrowed and stays the caller's to delete; with null the screen makes
// one and owns it through ownQueue_.
ProjectsViewController::ProjectsViewController(toolkit::WorkQueue* queue, QWidget* parent)
    : toolkit::ViewController(parent) {
    if (!queue) {
        ownQueue_ = makeThumbnailQueue();
        queue = ownQueue_.get();
    }
    thumbnails_ = std::make_unique<ProjectThumbnailCache>(*queue);
}

// The grid is deleted by hand because members are destroyed before the base class cleans up its
// widgets: left to that, the cells would outlive the thumbnail cache they cancel their loads in.
// If the view never loaded, the pointer is null and the delete does nothing.
ProjectsViewController::~ProjectsViewController() {
    // The cells cancel their loads as they go; the cache goes after them.
    delete collectionView_;
    collectionView_ = nullptr;
}

bindings::Application* ProjectsViewController::app() const {
    return shell::AppGlobals::shared().app();
}

// Looked up at each call and not kept, so a manager replaced in the globals is used from the next
// listing on. It can be null, which callers check.
bindings::ProjectManager* ProjectsViewController::projectManager() const {
    return shell::AppGlobals::shared().projectManager;
}

// ---- Life cycle

void ProjectsViewController::viewDidLoad() {
    // Taken again at every appearance (takeProjectManagerDelegate): the editor registers
    // while it is open.
    if (bindings::ProjectManager* manager = projectManager())
        projectManagerRegistration_ = manager->setDelegate(this);

    auto* layout = new QVBoxLayout(view());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    collectionView_ = new toolkit::CollectionView(view());
    collectionView_->setObjectName(QStringLiteral("projectsCollectionView"));
    layout->addWidget(collectionView_);
    collectionView_->collectionLayout().setPinsSectionHeaders(true);
    // The cell and header kinds are registered before the grid gets its data source, so no cell is
    // asked for under an identifier the grid does not know yet.
    registerCollectionViews();
    collectionView_->setDataSource(this);
    collectionView_->setDelegate(this);
    setupContextMenus();
    // A drag through the grid puts the keyboard away.
    if (QScroller* scroller = collectionView_->scroller())
        connect(scroller, &QScroller::stateChanged, this, [this](QScroller::State state) {
            // The search controller is checked at each drag because it is made only in
            // viewWillAppear, after this connection.
            if (state == QScroller::Dragging && searchController_)
                searchController_->searchBar()->field()->clearFocus();
        });
    setupNavigationBar();
    shell::refreshCurrentUser(*this);
}

void ProjectsViewController::viewWillAppear(bool) {
    // Comes before the listing, which takes its filter from the search bar. The bar keeps its text
    // between appearances, so a search still typed there applies again.
    setupSearchController();
    reloadProjects();
    syncTrophies();
    takeProjectManagerDelegate();
    shell::addProfileBarButton(*this);
    shell::setSelectEditButton(*this);
    // The screen can come back while still selecting; the title is set after setSelectEditButton
    // so that Cancel is what remains.
    if (isEditing()) editButtonItem()->setTitle(toolkit::Texts::get(kCancelTitle));
    shell::AppGlobals::shared().isProjectsScreenVisible = true;
}

void ProjectsViewController::viewDidAppear(bool) {
    // Dragging projects onto folders is the drag delegate's (the grid's drag controller is
    // always on).
    presentQueuedCloudCase();
    openPendingFile();
}

void ProjectsViewController::viewWillDisappear(bool) {
    shell::AppGlobals::shared().isProjectsScreenVisible = false;
    // The pictures are given up while the screen is away; both removals go together so that no
    // index path stays noted for a picture that is gone.
    thumbnails_->removeAllThumbnails();
    thumbnails_->removeAllIndexPaths();
}

void ProjectsViewController::viewDidDisappear(bool) {
    // Emptied only once the screen has gone, so the cells stay filled while it leaves.
    // currentFolder_ is kept, and viewWillAppear lists that same folder again.
    projects_.clear();
    folders_.clear();
    items_.clear();
    selectedItems_.clear();
    // The grid must not ask for items the lists no longer hold.
    if (collectionView_) collectionView_->reloadData();
}

void ProjectsViewController::viewWillLayoutSubviews() {
    if (collectionView_) collectionView_->invalidateLayout();
}

void ProjectsViewController::viewDidLayoutSubviews() {
    // Runs after the subviews have their sizes, because the header and footer take their width
    // from the grid.
    setupCollectionViewLayout();
}

void ProjectsViewController::didReceiveMemoryWarning() {
    thumbnails_->removeAllThumbnails();
    thumbnails_->removeAllIndexPaths();
    // The lists themselves stay, so the shown cells are made again from items_ without asking the
    // project manager.
    if (collectionView_) collectionView_->reloadData();
}

// ---- Set-up

void ProjectsViewController::registerCollectionViews() {
    // Each identifier must go with the type that cellForItem or supplementaryView expects when it
    // asks for a view under it.
    collectionView_->registerSupplementaryView(Kind::Header,
                                               QString::fromLatin1(ProjectHeader::kReuseIdentifier),
                                               [] { return new ProjectHeader(); });
    collectionView_->registerSupplementaryView(
        Kind::Footer, QString::fromLatin1(ProjectsFooterCollectionView::kReuseIdentifier),
        [] { return new ProjectsFooterCollectionView(); });
    collectionView_->registerCell(QString::fromLatin1(ProjectCell::kReuseIdentifier),
                                  [] { return new ProjectCell(); });
    collectionView_->registerCell(QString::fromLatin1(FolderCell::kReuseIdentifier),
                                  [] { return new FolderCell(); });
}

void ProjectsViewController::setupNavigationBar() {
    shell::configureNavigationBar(*this, toolkit::Texts::get(kHomeTitle),
                                  toolkit::Palette::vmraMainColor().toQColor(),
                                  toolkit::StandardColors::white.toQColor(), false);
}

void ProjectsViewController::setupSearchController() {
    // Made once and then reused: connecting the signals at every appearance would reload the list
    // several times for one keystroke.
    if (!searchController_) {
        searchController_ = new toolkit::SearchController(this);
        searchController_->setObjectName(QStringLiteral("projectsSearchController"));
        toolkit::SearchBar* bar = searchController_->searchBar();
        bar->setObjectName(QStringLiteral("projectsSearchBar"));
        // The list follows every keystroke; Return only closes the keyboard.
        bar->setSearchMode(toolkit::SearchBar::SearchMode::EveryKeystroke);
        connect(bar, &toolkit::SearchBar::textEdited, this, &ProjectsViewController::searchTextDidChange);
        connect(bar, &toolkit::SearchBar::cancelled, this, &ProjectsViewController::searchCancelled);
        connect(bar->field(), &QLineEdit::returnPressed, this, &ProjectsViewController::searchButtonClicked);
        shell::applyAppStyle(*searchController_);
    }
    searchController_->setPresentationContext(this);
    // While selecting, the search stays out of the bar until the selection ends.
    navigationItem().setSearchController(isEditing() ? nullptr : searchController_.data());
}

ProjectsGridInputs ProjectsViewController::gridInputs() const {
    return toolkit::GridLayoutInputs::of(*this, collectionView_);
}

void ProjectsViewController::setupCollectionViewLayout() {
    if (!collectionView_) return;
    // The geometry is worked out at every pass, since comparing it with the last one is what tells
    // whether the grid needs new frames.
    const ProjectsGridGeometry geometry = ProjectsGridLayout::compute(gridInputs());
    toolkit::FlowLayout& layout = collectionView_->collectionLayout();
    // Header and footer span the whole grid, so a width going from 800 to 900 counts as a change
    // even if the item geometry comes out equal.
    const QSizeF header(collectionView_->width(), ProjectsGridLayout::kHeaderHeight);
    const QSizeF footer(collectionView_->width(), ProjectsGridLayout::kFooterHeight);
    // Layout passes come often (each resize step); the frames are computed again only
    // when something changed.
    if (geometry == geometry_ && layout.headerSize() == header && layout.footerSize() == footer) return;
    geometry_ = geometry;
    layout.setDirection(toolkit::FlowLayout::Direction::Vertical);
    layout.setItemSize(geometry.itemSize);
    layout.setLineSpacing(geometry.spacing);
    layout.setItemSpacing(geometry.spacing);
    layout.setSectionInsets(geometry.insets);
    layout.setHeaderSize(header);
    layout.setFooterSize(footer);
    layout.setPinsSectionHeaders(true);
    collectionView_->invalidateLayout();
    // This can bring another layout pass, which ends at the comparison above because geometry_ and
    // both sizes already hold the new values.
    toolkit::setNeedsLayout(collectionView_);
}

// ---- The list

void ProjectsViewController::reloadProjects() {
    // Without a manager the lists become empty and the grid is still reloaded, so no old items
    // stay on show.
    bindings::ProjectManager* manager = projectManager();
    // Before the first appearance there is no search controller, and the empty filter lists
    // everything in the folder.
    const std::string filter =
        searchController_ ? searchController_->searchBar()->text().toStdString() : std::string();
    projects_ = manager ? manager->getProjects(currentFolder_, filter) : std::vector<bindings::Project>();
    // Sorted before orderedItems builds the shown list from it. The order comes from the stored
    // flag, which didTapFilterSegmentedControl writes.
    sortProjects(projects_, toolkit::Defaults::standard().flag(QString::fromLatin1(kSortByNameKey)));
    folders_ = manager ? manager->getFolders(currentFolder_, filter) : std::vector<bindings::Folder>();
    items_ = orderedItems(projects_, folders_);
    if (collectionView_) collectionView_->reloadData();
}

void ProjectsViewController::crossDissolve() {
    QWidget* content = view();
    // Callers reload the lists first; the layout pass in the closure then puts the new cells in
    // place as the picture to fade to.
    toolkit::Animator::shared().crossDissolve(content, kDissolveDuration,
                                              [content] { toolkit::layoutIfNeeded(content); });
}

QString ProjectsViewController::areaText(float squareMeters) {
    bindings::Application* core = app();
    // Without a core, as in the sample screens, the area is left blank.
    return core ? QString::fromStdString(core->localizeAreaSize(squareMeters)) : QString();
}

int ProjectsViewController::numberOfItems(toolkit::CollectionView&, int) {
    VMR_LOG_DEBUG("items.count: %d", static_cast<int>(items_.size()));
    // The section number is ignored: there is one list, and items_ is its only measure.
    return static_cast<int>(items_.size());
}

toolkit::CollectionViewCell* ProjectsViewController::cellForItem(toolkit::CollectionView& view,
                                                                 const toolkit::IndexPath& path) {
    // The path is checked before the cast to an unsigned index, where -1 would become a huge
    // number.
    if (path.item < 0 || path.item >= static_cast<int>(items_.size())) return nullptr;
    const ProjectsItem& item = items_[static_cast<size_t>(path.item)];
    if (const bindings::Folder* folder = folderOf(item)) {
        auto* cell = view.dequeueCell<FolderCell>(QString::fromLatin1(FolderCell::kReuseIdentifier), path);
        if (!cell) return nullptr;
        cell->titleLabel()->setText(QString::fromStdString(folder->title()));
        // Cells are reused, so the selection mode is set on each one and not only when the mode
        // changes; otherwise a cell could show the mode it was last used in.
        cell->setEditing(isEditing());
        cell->updateEditingAppearance();
        return cell;
    }
    // Dereferenced without a check because an item is either a folder or a project, and folders
    // have returned above.
    const bindings::Project& project = *projectOf(item);
    auto* cell = view.dequeueCell<ProjectCell>(QString::fromLatin1(ProjectCell::kReuseIdentifier), path);
    if (!cell) return nullptr;
    // The date shows for developers only, and formatting it is dear: a row of new cells
    // formats none otherwise.
    const QString date = shell::AppGlobals::shared().showsCatalogueIds
                             ? QString::fromStdString(project.getFormattedLastModificationDate())
                             : QString();
    // The package path goes along as the key of the thumbnail: the samples put their pictures in
    // the cache under this same path.
    cell->configure(this, QString::fromStdString(project.getName()), areaText(project.getAreaSize()), path,
                    date, project.getVMRAPath());
    cell->setEditing(isEditing());
    cell->updateEditingAppearance();
    return cell;
}

toolkit::CollectionReusableView* ProjectsViewController::supplementaryView(
    toolkit::CollectionView& view, toolkit::FlowLayout::ElementKind kind, const toolkit::IndexPath& path) {
    if (kind == Kind::Header) {
        auto* made = qobject_cast<ProjectHeader*>(
            view.dequeueSupplementaryView(kind, QString::fromLatin1(ProjectHeader::kReuseIdentifier), path));
        if (!made) return nullptr;
        // Remembered because the sort handler and setEditing reach the shown header through it. It
        // stays unset until the grid first asks for a header, so they check it.
        header_ = made;
        made->setDelegate(this);
        // The header keeps its own mode and editing state; a new one takes the screen's.
        made->setCollectionMode(currentFolder_.empty() ? CollectionMode::project : CollectionMode::folder,
                                QString());
        made->setEditing(isEditing());
        // Back is offered only inside a folder and outside selection mode; setEditing applies the
        // same rule to a header already on show.
        made->backButton()->setHidden(isEditing() || currentFolder_.empty());
        return made;
    }
    if (kind == Kind::Footer) {
        auto* made = qobject_cast<ProjectsFooterCollectionView*>(view.dequeueSupplementaryView(
            kind, QString::fromLatin1(ProjectsFooterCollectionView::kReuseIdentifier), path));
        footer_ = made;
        return made;
    }
    return nullptr;
}

// ---- Taps

void ProjectsViewController::didSelectItem(toolkit::CollectionView&, const toolkit::IndexPath& path) {
    if (path.item < 0 || path.item >= static_cast<int>(items_.size())) return;
    // A copy: opening reloads the list.
    const ProjectsItem item = items_[static_cast<size_t>(path.item)];
    // Outside selection mode a tap opens the item and records nothing as selected.
    if (!isEditing()) {
        if (const bindings::Folder* folder = folderOf(item))
            openFolder(*folder);
        else
            openProject(*projectOf(item));
        return;
    }
    // A selection is kept twice: by index path, which deselectAllItems needs to reach the grid's
    // cells, and as the item itself in selectedItems_.
    dictionarySelectedIndexPath_[path] = true;
    index_ = path.item;
    selectedItems_.push_back(item);
    updateSelection();
}

void ProjectsViewController::didDeselectItem(toolkit::CollectionView&, const toolkit::IndexPath& path) {
    // setEditing leaves selection mode before deselectAllItems runs, so a deselection reported
    // back from there stops here and does not write to the dictionary while it is being walked.
    if (!isEditing() || path.item < 0 || path.item >= static_cast<int>(items_.size())) return;
    dictionarySelectedIndexPath_[path] = false;
    const ProjectsItem& item = items_[static_cast<size_t>(path.item)];
    // Removes every entry equal to the item, so an item recorded twice does not stay selected.
    // Items are compared by sameItem, not by position.
    selectedItems_.erase(
        std::remove_if(selectedItems_.begin(), selectedItems_.end(),
                       [&item](const ProjectsItem& selected) { return sameItem(selected, item); }),
        selectedItems_.end());
    updateSelection();
}

// ---- Selection mode

void ProjectsViewController::setEditing(bool editing, bool animated) {
    // The base class goes first so that isEditing() already gives the new mode to everything
    // below, including the cells remade by the reload.
    toolkit::ViewController::setEditing(editing, animated);
    // The item reads Cancel while selecting, Select otherwise (never the item's own Done).
    toolkit::BarButtonItem* item = editButtonItem();
    item->setEditing(false);
    item->setTitle(toolkit::Texts::get(editing ? kCancelTitle : kSelectTitle));
    // Only the bar's place is taken away: the typed text stays in the search controller and still
    // filters any listing made while selecting.
    navigationItem().setSearchController(editing ? nullptr : searchController_.data());
    if (collectionView_) collectionView_->setAllowsMultipleSelection(editing);
    // With no header yet there is nothing to update; supplementaryView gives a later one the
    // current mode.
    if (header_) {
        header_->setEditing(editing);
        header_->backButton()->setHidden(editing || header_->collectionMode() != CollectionMode::folder);
    }
    // Does nothing on entering selection mode; the clearing and reload after it run both ways, so
    // each selection starts empty.
    deselectAllItems(editing);
    selectedItems_.clear();
    if (collectionView_) collectionView_->reloadData();
}

// Walks the noted paths and deselects those still marked true: with item 3 true and item 4 false,
// only item 3 is touched. The false marks are left by didDeselectItem and go when the dictionary
// is cleared.
void ProjectsViewController::deselectAllItems(bool editing) {
    if (editing) return;
    if (collectionView_)
        for (auto it = dictionarySelectedIndexPath_.cbegin(); it != dictionarySelectedIndexPath_.cend(); ++it)
            if (it.value()) collectionView_->deselectItem(it.key(), true);
    dictionarySelectedIndexPath_.clear();
    updateSelection();
}

// ---- Folders

void ProjectsViewController::openFolder(const bindings::Folder& folder) {
    // Builds a path relative to the root: opening "Renovations" there gives "Renovations", and
    // opening "Old" inside it gives "Renovations/Old". The title shows only the last part. The
    // path must be set before the reload, which lists by it.
    currentFolder_ = currentFolder_.empty() ? folder.title() : currentFolder_ + "/" + folder.title();
    if (header_) header_->setCollectionMode(CollectionMode::folder, QString());
    navigationItem().setTitle(QString::fromStdString(folder.title()));
    reloadProjects();
}

void ProjectsViewController::didTapBackButton(toolkit::Button*) {
    // Back always leads to the root, from any depth.
    currentFolder_.clear();
    navigationItem().setTitle(toolkit::Texts::get(kHomeTitle));
    reloadProjects();
}

// ---- Sort and search

void ProjectsViewController::didTapFilterSegmentedControl(toolkit::SegmentedControl*) {
    // The flag is true for the name segment and false otherwise. It has to be written before the
    // reload, which reads it back from the defaults, where it also serves later listings.
    if (header_)
        toolkit::Defaults::standard().setFlag(QString::fromLatin1(kSortByNameKey),
                                              header_->filterSegmentedControl()->selectedIndex() ==
                                                  ProjectHeader::kNameSegment);
    reloadProjects();
    crossDissolve();
}

void ProjectsViewController::searchTextDidChange(const QString&) {
    // The text passed in is not used: reloadProjects reads the bar itself, so every way of listing
    // applies the same filter.
    reloadProjects();
    crossDissolve();
}

void ProjectsViewController::searchCancelled() {
    // Cleared before the reload, or the list would still be filtered by the cancelled text.
    if (searchController_) searchController_->searchBar()->setText(QString());
    reloadProjects();
    crossDissolve();
}

void ProjectsViewController::searchButtonClicked() {
    // No reload is needed, as the list has already followed each keystroke.
    if (searchController_) searchController_->searchBar()->field()->clearFocus();
}

// ---- Project manager messages

void ProjectsViewController::logDelegateMessage(const char* selector) const {
    VMR_LOG_DEBUG("%s%s", kDelegateLogPrefix, selector);
}

// The manager's messages from here down are logged and leave the lists as they are; a listing is
// fetched by reloadProjects, for instance at the next appearance.
void ProjectsViewController::projectAdded() {
    logDelegateMessage("projectAdded");
}
void ProjectsViewController::projectRemoved() {
    logDelegateMessage("projectRemoved");
}
void ProjectsViewController::projectRenamed() {
    logDelegateMessage("projectRenamed");
}
void ProjectsViewController::directoryAdded() {
    logDelegateMessage("directoryAdded");
}
void ProjectsViewController::directoryRemoved() {
    logDelegateMessage("directoryRemoved");
}
void ProjectsViewController::directoryRenamed() {
    logDelegateMessage("directoryRenamed");
}
void ProjectsViewController::currentProjectHasChanged() {
    logDelegateMessage("currentProjectHasChanged");
}
void ProjectsViewController::dataChangedIndex() {
    logDelegateMessage("dataChangedIndex");
}
void ProjectsViewController::forceUpdateProjectList() {
    logDelegateMessage("forceUpdateProjectList");
}
// The cloud messages show nothing themselves: a waiting cloud case is presented from
// viewDidAppear.
void ProjectsViewController::cloudConflictDeviceNamesUpdated() {
    logDelegateMessage("cloudConflictDeviceNamesUpdated");
}
void ProjectsViewController::cloudConflictLocalDatesUpdated() {
    logDelegateMessage("cloudConflictLocalDatesUpdated");
}
void ProjectsViewController::cloudConflictCloudDatesUpdated() {
    logDelegateMessage("cloudConflictCloudDatesUpdated");
}

} // namespace projects
