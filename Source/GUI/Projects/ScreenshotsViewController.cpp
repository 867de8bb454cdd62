/*
 * Shows a project's screenshots in a grid and lets the user open one or select several to share or
 * delete. Each time the screen appears, loadScreenshots asks the project manager for the paths,
 * and the grid then pulls its cells from that list through the data source methods. A click goes
 * to the viewer or, in selection mode, into a record from which the selected list and the tool
 * bar's buttons are derived. The list is emptied when the screen disappears. The answers object
 * passes calls from the tool bar and the viewer back to the screen.
 */
#include "GUI/Projects/ScreenshotsViewController.h"

#include <QVBoxLayout>
#include <utility>

#include "GUI/AppShell/AppGlobals.h"
#include "GUI/AppShell/Navigation.h"
#include "GUI/Bindings/ProjectManager.h"
#include "GUI/Projects/BottomToolBar.h"
#include "GUI/Projects/ScreenshotCell.h"
#include "GUI/Projects/ScreenshotImageLoader.h"
#include "GUI/Projects/ScreenshotsAnswers.h"
#include "GUI/Toolkit/ActionSheetShareSheet.h"
#include "GUI/Toolkit/Animator.h"
#include "GUI/Toolkit/BarButtonItem.h"
#include "GUI/Toolkit/CollectionView.h"
#include "GUI/Toolkit/Color.h"
#include "GUI/Toolkit/DeviceProfile.h"
#include "GUI/Toolkit/FileDialog.h"
#include "GUI/Toolkit/Layout.h"
#include "GUI/Toolkit/NavigationController.h"
#include "GUI/Toolkit/NavigationItem.h"
#include "GUI/Toolkit/Palette.h"
#include "GUI/Toolkit/Scheduler.h"
#include "GUI/Toolkit/ScreenRegistry.h"
#include "GUI/Toolkit/StyledView.h"
#include "GUI/Toolkit/TabBarController.h"
#include "GUI/Toolkit/Toolbar.h"
#include "GUI/Toolkit/WorkQueue.h"
#include "Platform/Logger.h"

namespace projects {

namespace {

// The registry makes the screen without arguments, so a screen opened this way gets its own
// decoding queue.
const toolkit::ScreenRegistry::Registration
    kScreenshotsRegistration(QString::fromLatin1(ScreenshotsViewController::kScreenName), {},
                             [] { return new ScreenshotsViewController(); });

// The pictures are decoded by a small pool while the user scrolls.
std::unique_ptr<toolkit::WorkQueue> makeScreenshotImageQueue() {
    // The worker queue is built on the scheduler's queue, so without a scheduler there is none.
    // The null result is valid: the loader then works without a queue.
    if (toolkit::Scheduler* scheduler = toolkit::Scheduler::instance())
        return std::make_unique<toolkit::ThreadWorkQueue>(scheduler->queue(),
                                                          toolkit::ThreadWorkQueue::Mode::Pooled, 2);
    VMR_LOG_WARNING("no main-thread scheduler: the screenshots are decoded on the main thread");
    return nullptr;
}

} // namespace

// A queue passed in is borrowed and has to outlive the screen; with null the screen makes and owns
// one. The answers object only stores the reference here, so it can be made before the screen is
// complete.
ScreenshotsViewController::ScreenshotsViewController(toolkit::WorkQueue* queue, QWidget* parent)
    : toolkit::ViewController(parent), answers_(std::make_unique<Answers>(*this)) {
    setObjectName(QString::fromLatin1(kScreenName));
    if (!queue) {
        ownQueue_ = makeScreenshotImageQueue();
        queue = ownQueue_.get();
    }
    loader_ = std::make_unique<ScreenshotImageLoader>(queue);
}

// Detached while this object is still whole: a grid deleted later, with the base class, would
// otherwise call overrides that no longer exist.
ScreenshotsViewController::~ScreenshotsViewController() {
    // The grid asks its data source while it goes; it goes first.
    if (collectionView_) {
        collectionView_->setDataSource(nullptr);
        collectionView_->setDelegate(nullptr);
    }
}

// The pointer stays owned by the screen and is valid only as long as the screen is.
ScreenshotDelegate* ScreenshotsViewController::screenshotDelegate() const {
    return answers_.get();
}

bindings::ProjectManager* ScreenshotsViewController::projectManager() const {
    return shell::AppGlobals::shared().projectManager;
}

// Holds only until the next appearance, when loadScreenshots replaces the list. With the flag off,
// listedPath gives no path for these items.
void ScreenshotsViewController::setScreenshots(std::vector<QString> screenshots) {
    screenshots_ = std::move(screenshots);
    // The opener's list is shown until the bridge is asked; it is never deleted from.
    listedByBridge_ = false;
    if (collectionView_) collectionView_->reloadData();
}

// ---- Life cycle

void ScreenshotsViewController::viewDidLoad() {
    auto* layout = new QVBoxLayout(view());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    collectionView_ = new toolkit::CollectionView(view());
    collectionView_->setObjectName(QStringLiteral("screenshotsCollectionView"));
    layout->addWidget(collectionView_, 1);
    toolBarContainer_ = new toolkit::StyledView(view());
    toolBarContainer_->setObjectName(QStringLiteral("toolBarContainer"));
    toolBarContainer_->setFixedHeight(static_cast<int>(toolkit::Toolbar::kHeight));
    auto* containerLayout = new QVBoxLayout(toolBarContainer_);
    containerLayout->setContentsMargins(0, 0, 0, 0);
    toolBar_ = new BottomToolBar(toolBarContainer_);
    containerLayout->addWidget(toolBar_);
    layout->addWidget(toolBarContainer_);

    // The cell type, data source and delegate are in place before setupView, whose setEditing call
    // already reloads the grid.
    collectionView_->registerCell(QString::fromLatin1(kScreenshotCellIdentifier),
                                  [] { return new ScreenshotCell(); });
    collectionView_->setDataSource(this);
    collectionView_->setDelegate(this);
    if (toolkit::ContextMenuInteraction* menus = collectionView_->contextMenuInteraction()) {
        // The cells are built again once a menu has closed.
        connect(menus, &toolkit::ContextMenuInteraction::interactionEnded, this, [this](const QString&) {
            if (collectionView_) collectionView_->reloadData();
        });
        // A click on the preview opens the viewer on the item of the menu.
        connect(menus, &toolkit::ContextMenuInteraction::previewTapped, this,
                [this](const QString& identifier) {
                    // The identifier is only tested for being a number; the item to open comes
                    // from index_, and nothing opens while that is unset.
                    bool number = false;
                    identifier.toInt(&number);
                    if (number && index_) presentScreenshotViewer(*index_);
                });
    }
    setupView();
}

// Relies on the grid and the tool bar made in viewDidLoad. Starting with setEditing(false) gives
// the first state: tool bar hidden, single selection, the Select title.
void ScreenshotsViewController::setupView() {
    setEditing(false, false);
    toolBar_->setScreenshotDelegate(answers_.get());
    shell::setSelectEditButton(*this);
    setShareAndDeleteEnabled(false);
    toolBarContainer_->setBackgroundColor(toolkit::Palette::vmraThirdColor().toQColor());
    toolBar_->setBackgroundColor(toolkit::Palette::vmraThirdColor().toQColor());
    shell::configureNavigationBar(*this, project_ ? QString::fromStdString(project_->getName()) : title(),
                                  toolkit::Palette::vmraMainColor().toQColor(),
                                  toolkit::StandardColors::white.toQColor(), false);
}

void ScreenshotsViewController::viewWillAppear(bool) {
    // Asked again at each appearance, so a picture deleted in the viewer is no longer listed on
    // return.
    loadScreenshots();
}

void ScreenshotsViewController::viewWillDisappear(bool) {
    // Leaving in the middle of a selection must not leave the other screens without their tab bar.
    setTabBarHidden(false);
}

void ScreenshotsViewController::viewDidDisappear(bool) {
    screenshots_.clear();
    listedByBridge_ = false;
    if (collectionView_) collectionView_->reloadData();
}

void ScreenshotsViewController::viewWillLayoutSubviews() {
    if (collectionView_) collectionView_->invalidateLayout();
}

void ScreenshotsViewController::viewDidLayoutSubviews() {
    // Runs after the layout pass because the item side is computed from the widths the view and
    // the grid have just received.
    setupCollectionViewLayout();
}

// ---- Layout

void ScreenshotsViewController::setupCollectionViewLayout() {
    if (!collectionView_) return;
    const toolkit::DeviceProfile& device = toolkit::DeviceProfile::current();
    ProjectsGridInputs inputs;
    inputs.screenWidth = device.screenSize().width();
    inputs.viewWidth = view()->width();
    inputs.collectionWidth = collectionView_->width();
    inputs.nativeHeight = device.nativeHeight();
    inputs.sizeClass = traitCollection().toCase();
    inputs.phone = device.isPhone();
    inputs.landscape = device.isLandscape(window());
    // On a phone of compact width with a view 390 wide, the side is (390 - 75) / 2 = 157.5. Two
    // items, the gap of 25 and two margins of 25 fill the 390 exactly.
    const ScreenshotsGridGeometry geometry = ScreenshotsGridLayout::compute(inputs);
    // Layout passes come often (each resize step); the frames are computed again only
    // when something changed.
    if (geometry == geometry_) return;
    // Kept for the comparison at the next pass and for cellForItem, which sizes new cells from it.
    geometry_ = geometry;
    toolkit::FlowLayout& layout = collectionView_->collectionLayout();
    layout.setDirection(toolkit::FlowLayout::Direction::Vertical);
    layout.setItemSize(geometry.itemSize);
    layout.setLineSpacing(geometry.spacing);
    layout.setItemSpacing(geometry.spacing);
    layout.setSectionInsets(geometry.insets);
    collectionView_->invalidateLayout();
    // The move to the new frames is animated only when the user can see it; before the first
    // showing the items are simply placed.
    if (isViewLoaded() && view()->isVisible())
        toolkit::Animator::shared().animateLayout(collectionView_, toolkit::CollectionView::kUpdateDuration);
}

// ---- Loading

void ScreenshotsViewController::loadScreenshots() {
    // The old list goes first, so without a manager or a project the grid ends up empty and not
    // with outdated pictures.
    screenshots_.clear();
    listedByBridge_ = false;
    bindings::ProjectManager* manager = projectManager();
    if (manager && project_) {
        // The entry of this very project: same package, or, for a project listed without
        // one, same UUID. Two projects may share a name in different folders.
        const std::string package = project_->getVMRAPath();
        for (const bindings::ImageLibraryEntry& entry : manager->getImageLibraryPaths()) {
            const std::string entryPackage = entry.project.getVMRAPath();
            const bool same = !package.empty() ? entryPackage == package
                                               : entry.project.getProjectUUID() == project_->getProjectUUID();
            if (!same) continue;
            // If several entries match, the last one replaces those before it; their paths are not
            // joined.
            screenshots_.clear();
            for (const std::string& path : entry.paths) screenshots_.push_back(QString::fromStdString(path));
        }
        // Set even when no entry matched: an empty list is then the bridge's answer too.
        listedByBridge_ = true;
    }
    // The loader is cleared before the reload, so the new cells do not ask it while it still holds
    // the previous list's work.
    loader_->clear();
    if (collectionView_) collectionView_->reloadData();
}

// Gives a path only for an item the bridge itself listed. A list from the opener or an index out
// of range gives nothing, so a caller that deletes by this path cannot reach a file from
// elsewhere.
std::optional<QString> ScreenshotsViewController::listedPath(const toolkit::IndexPath& path) const {
    if (!listedByBridge_ || path.item < 0 || path.item >= static_cast<int>(screenshots_.size()))
        return std::nullopt;
    return screenshots_[static_cast<size_t>(path.item)];
}

// ---- Cells

int ScreenshotsViewController::numberOfItems(toolkit::CollectionView&, int) {
    return static_cast<int>(screenshots_.size());
}

toolkit::CollectionViewCell* ScreenshotsViewController::cellForItem(toolkit::CollectionView& view,
                                                                    const toolkit::IndexPath& path) {
    auto* cell = view.dequeueCell<ScreenshotCell>(QString::fromLatin1(kScreenshotCellIdentifier), path);
    // The grid still gets a cell when none of the expected type can be had.
    if (!cell) return new toolkit::CollectionViewCell();
    // A reused cell may come from the other mode, so its editing state is set anew each time.
    cell->setEditing(isEditing());
    cell->updateEditingState();
    cell->setImageLoader(loader_.get());
    // The picture is decoded for the item's size, which the cell takes only once placed.
    if (!geometry_.itemSize.isEmpty()) cell->resize(geometry_.itemSize.toSize());
    // The list may have been emptied or replaced since the path was made; a cell beyond its end is
    // returned without a picture.
    if (path.item >= 0 && path.item < static_cast<int>(screenshots_.size()))
        cell->configure(screenshots_[static_cast<size_t>(path.item)]);
    return cell;
}

// ---- Selection mode

void ScreenshotsViewController::setEditing(bool editing, bool animated) {
    // The base class goes first, because the cells built by the reload below read isEditing().
    toolkit::ViewController::setEditing(editing, animated);
    // Before the view is loaded only the mode changes, and setupView sets it back to false when
    // the view loads.
    if (!collectionView_) return;
    editButtonItem()->setTitle(toolkit::Texts::get(editing ? kCancelTitle : kSelectTitle));
    // The item reads its own title in both modes (Cancel while selecting), never the
    // system item's Done.
    editButtonItem()->setEditing(false);
    toolBarContainer_->setVisible(editing);
    collectionView_->setAllowsMultipleSelection(editing);
    // Each selection starts empty. This comes before the reload, so the new cells do not show
    // earlier picks.
    if (editing) deselectAllScreenshots();
    collectionView_->reloadData();
    toolkit::Animator::shared().crossDissolve(view(), kSelectionTransition,
                                              [this] { toolkit::layoutIfNeeded(view()); });
    setTabBarHidden(editing);
}

void ScreenshotsViewController::setTabBarHidden(bool hidden) {
    // Kept: once the screen is popped it has no tab bar controller above it, and the bar it
    // hid must come back.
    if (toolkit::TabBarController* tabs = tabBarController()) tabs_ = tabs;
    if (tabs_) tabs_->setTabBarHidden(hidden);
}

void ScreenshotsViewController::deselectAllScreenshots() {
    // The grid is told first, since the record is what says which items to deselect; it is cleared
    // afterwards.
    for (const auto& [path, selected] : dictionarySelectedIndexPath_)
        if (selected && collectionView_) collectionView_->deselectItem(path, true);
    clearSelection();
    setShareAndDeleteEnabled(false);
}

// The record and the list derived from it are emptied together, so they cannot disagree.
void ScreenshotsViewController::clearSelection() {
    dictionarySelectedIndexPath_.clear();
    selectedScreenshotsIndex_.clear();
}

void ScreenshotsViewController::setShareAndDeleteEnabled(bool enabled) {
    // There is no tool bar until the view has loaded.
    if (!toolBar_) return;
    toolBar_->shareButton()->setEnabled(enabled);
    toolBar_->deleteButton()->setEnabled(enabled);
}

// Rebuilds the list from the record instead of editing it. After picking items 1 and 4 and
// dropping 1, the record has 1 as false and 4 as true: the list holds only 4 and the buttons stay
// enabled. Dropping 4 too empties the list and disables them.
void ScreenshotsViewController::updateSelectedScreenshots() {
    selectedScreenshotsIndex_.clear();
    for (const auto& [path, selected] : dictionarySelectedIndexPath_)
        if (selected) selectedScreenshotsIndex_.push_back(path);
    setShareAndDeleteEnabled(!selectedScreenshotsIndex_.empty());
}

void ScreenshotsViewController::didSelectItem(toolkit::CollectionView& view, const toolkit::IndexPath& path) {
    if (!isEditing()) {
        // Outside selection mode a click opens the viewer, so the item is deselected at once and
        // does not stay marked. The path is kept in index_, which the preview click also opens
        // from.
        view.deselectItem(path, true);
        index_ = path;
        presentScreenshotViewer(path);
        return;
    }
    dictionarySelectedIndexPath_[path] = true;
    updateSelectedScreenshots();
}

void ScreenshotsViewController::didDeselectItem(toolkit::CollectionView&, const toolkit::IndexPath& path) {
    if (!isEditing()) return;
    // The entry is marked false and not removed; updateSelectedScreenshots skips it. Outside
    // selection mode nothing is recorded.
    dictionarySelectedIndexPath_[path] = false;
    updateSelectedScreenshots();
}

} // namespace projects
