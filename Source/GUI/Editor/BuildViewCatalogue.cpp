// The catalogue browser's grid: which records it lists (the search results while there are
// any, else the open category's items, or the home level's categories), which cell shows
// each, the import bar over the imported materials and the footer under every list, and
// what a tap does. The grid's data source and delegate, and the delegate of the header,
// the cells, the import bar and the detail views, is one object of the screen's
// (CatalogueSource) that hands everything to the screen.
#include <QPointF>
#include <QScroller>
#include <QSizeF>
#include <algorithm>
#include <array>
#include <utility>

#include "GUI/AppShell/AppGlobals.h"
#include "GUI/AppShell/Navigation.h"
#include "GUI/Bindings/Application.h"
#include "GUI/Bindings/DatabaseManager.h"
#include "GUI/Editor/BuildViewController.h"
#include "GUI/EditorPanels/BrowserCell.h"
#include "GUI/EditorPanels/BrowserDelegate.h"
#include "GUI/EditorPanels/BrowserFooter.h"
#include "GUI/EditorPanels/BrowserHeader.h"
#include "GUI/EditorPanels/ColorView.h"
#include "GUI/EditorPanels/DetailTextureView.h"
#include "GUI/EditorPanels/DetailView.h"
#include "GUI/EditorPanels/ImportTextureView.h"
#include "GUI/EditorPanels/ObjCell.h"
#include "GUI/EditorPanels/TextureCell.h"
#include "GUI/Toolkit/CollectionView.h"
#include "GUI/Toolkit/CollectionViewDataSource.h"
#include "GUI/Toolkit/CollectionViewDelegate.h"
#include "GUI/Toolkit/GestureDelegate.h"
#include "GUI/Toolkit/ImageOps.h"
#include "GUI/Toolkit/Palette.h"
#include "GUI/Toolkit/SearchBar.h"
#include "GUI/Toolkit/SegmentedControl.h"
#include "GUI/Toolkit/TextField.h"

namespace editor {

using editorpanels::Category;
using editorpanels::CollectionType;
using editorpanels::ContentMode;
using toolkit::CollectionView;
using toolkit::IndexPath;
using Kind = toolkit::FlowLayout::ElementKind;

namespace {

// In the tutorial project only one category opens at each step: the one the step asks for.
constexpr std::array<std::pair<const char*, const char*>, 5> kTutorialCategories{{
    {"scene3d_open_door", "Portes"},
    {"scene3d_open_sofa", "Canapes"},
    {"scene3d_select_texture", "TissusEtCuir"},
    {"scene3d_open_roof", "Toits"},
    {"scene3d_drop_roof_window", "Toits"},
}};

// Both halves of a pair must match exactly: "scene3d_open_door" opens "Portes" but not "Toits". A
// step that is not in the table opens no category at all.
bool tutorialStepOpens(const QString& step, const QString& category) {
    return std::any_of(kTutorialCategories.begin(), kTutorialCategories.end(), [&](const auto& pair) {
        return step == QLatin1String(pair.first) && category == QLatin1String(pair.second);
    });
}

// Tells which result list a search at the category level shows; no selected category counts as
// materials. The item count, the cells and the taps all ask here, so that an index means the same
// record in all three.
bool listsMaterials(Category cat) {
    return cat == Category::texture || cat == Category::notSelected;
}

// Returns a copy, or nothing when the index is outside the list: with three entries, 3 and -1 both
// give nothing. The sign is tested before the cast to size_t, which would turn a negative index
// into a huge one.
template <typename T> std::optional<T> entryAt(const std::vector<T>& list, int index) {
    if (index < 0 || index >= static_cast<int>(list.size())) return std::nullopt;
    return list[static_cast<size_t>(index)];
}

// For lists whose entries may themselves be empty. The more specialised template wins for them, so
// the result is a plain optional and not one nested in another; an empty entry and an index out of
// range look the same to the caller.
template <typename T> std::optional<T> entryAt(const std::vector<std::optional<T>>& list, int index) {
    if (index < 0 || index >= static_cast<int>(list.size())) return std::nullopt;
    return list[static_cast<size_t>(index)];
}

} // namespace

// --- The screen's end of the grid and of the browser's views -----------------------------

class BuildViewController::CatalogueSource : public QObject,
                                             public toolkit::CollectionViewDataSource,
                                             public toolkit::CollectionViewDelegate,
                                             public editorpanels::BrowserDelegate,
                                             public toolkit::GestureDelegate {
public:
    // A child of the screen, so Qt deletes it with the screen it refers to.
    explicit CatalogueSource(BuildViewController& screen) : QObject(&screen), screen_(screen) {}

    // The section is ignored: the grid is treated as a single list.
    int numberOfItems(CollectionView&, int) override { return screen_.numberOfBrowserItems(); }
    toolkit::CollectionViewCell* cellForItem(CollectionView& view, const IndexPath& path) override {
        return browserCell(view, path);
    }
    toolkit::CollectionReusableView* supplementaryView(CollectionView& view, Kind kind,
                                                       const IndexPath& path) override {
        // The import bar gets its delegate on each dequeue. Any other kind is answered with the
        // footer. The identifiers must be the ones that registerBrowserCells() registered for the
        // same kinds.
        if (kind == Kind::Header) {
            auto* bar = qobject_cast<editorpanels::ImportTextureView*>(view.dequeueSupplementaryView(
                kind, screen_.state.browserHeaderImportTextureIdentifier, path));
            if (bar) bar->setDelegate(this);
            return bar;
        }
        return view.dequeueSupplementaryView(kind, screen_.state.browserFooterViewIdentifier, path);
    }
    void didSelectItem(CollectionView& view, const IndexPath& path) override {
        // The grid keeps no selection: the highlight is the screen's.
        view.deselectItem(path, false);
        screen_.didSelectBrowserItem(path.item);
    }

    void didTapSegmentedControl(toolkit::SegmentedControl* sender) override {
        screen_.didTapSegmentedControl(sender);
    }
    void didTapBackBrowserButton(toolkit::Button* sender) override {
        screen_.didTapBackBrowserButton(sender);
    }
    void didTapTitleButton(toolkit::Button* sender) override { screen_.didTapTitleButton(sender); }
    void didTapPipetteButton(toolkit::Button* sender) override { screen_.didTapPipetteButton(sender); }
    void didTapSearchButton(toolkit::Button* sender) override { screen_.didTapSearchButton(sender); }
    void didTapDetailBackButton(toolkit::Button* sender, QWidget* detail) override {
        screen_.didTapDetailBackButton(sender, detail);
    }
    void didTapImportCameraButton(toolkit::Button* sender) override {
        screen_.didTapImportCameraButton(sender);
    }
    void didTapImportLibraryButton(toolkit::Button* sender) override {
        screen_.didTapImportLibraryButton(sender);
    }
    void didTapDeleteTextureButton(editorpanels::TextureCell* cell) override {
        screen_.didTapDeleteTextureButton(cell);
    }
    void didTapVRButtonFromDetailView() override { screen_.didTapVRButtonFromDetailView(); }
    void didPanObjectCell(editorpanels::ObjCell* cell, toolkit::GestureRecognizer* pan,
                          const IndexPath& path) override {
        screen_.handleObjectCellPan(cell, pan, path);
    }
    void didPanTextureCell(editorpanels::TextureCell* cell, toolkit::GestureRecognizer* pan,
                           const IndexPath& path) override {
        screen_.handleTextureCellPan(cell, pan, path);
    }
    bool shouldBegin(toolkit::GestureRecognizer& recognizer) override {
        return screen_.dragGestureShouldBegin(recognizer);
    }
    bool shouldRecognizeSimultaneously(toolkit::GestureRecognizer& recognizer,
                                       toolkit::GestureRecognizer&) override {
        return screen_.dragGestureRecognizesSimultaneously(recognizer);
    }

private:
    // The cell of an item: a category, an object or a material; none for a missing record.
    toolkit::CollectionViewCell* browserCell(toolkit::CollectionView& grid, const toolkit::IndexPath& path);

    BuildViewController& screen_;
};

// --- Cells ---

toolkit::CollectionViewCell*
BuildViewController::CatalogueSource::browserCell(toolkit::CollectionView& grid,
                                                  const toolkit::IndexPath& path) {
    // Chooses the cell in the same order as numberOfBrowserItems() chooses its count: an open list
    // first, then search results, then the home level's categories. Change the two together, or an
    // index will point into the wrong list.
    BuildState& state = screen_.state;
    const int index = path.item;
    // Search counts as a mode of its own only at the category level. Inside an open category the
    // collection type decides, and browserObjectAt() and browserMaterialAt() bring in the results.
    const bool search =
        state.collectionType == CollectionType::category && state.contentMode == ContentMode::search;
    const QColor highlight = toolkit::Palette::vmraMainColor().toQColor();
    const QColor plain = toolkit::Palette::lightGrey().toQColor();

    // Takes an open object list, or a search outside the materials. A search with the texture
    // category selected fails both tests and goes on to the material branch below.
    if (state.collectionType == CollectionType::object || (search && !listsMaterials(state.cat))) {
        // A search reads the results directly, because browserObjectAt() would fall back to the
        // open category's objects when there are none.
        const std::optional<bindings::ObjectInformation> record =
            search ? entryAt(state.filteredObjects, index) : screen_.browserObjectAt(index);
        if (!record) return nullptr;
        auto* cell = grid.dequeueCell<editorpanels::ObjCell>(state.objectCellIdentifier, path);
        if (!cell) return nullptr;
        // Whatever depends on the path or the record is set on each dequeue, so nothing relies on
        // what the cell showed before.
        cell->setDelegate(this);
        cell->setSuperViewController(this);
        cell->setDragIndexPath(path);
        cell->configure(*record);
        screen_.enableCellSystemDrag(cell);
        cell->objectImageView()->setImage(toolkit::ImageOps::toQImage(record->getObjectThumbnail()));
        // Both outcomes set the border, so a cell that was highlighted earlier gets the plain one
        // back.
        const bool highlighted = index == state.objIndex;
        cell->containerView()->setBorder(highlighted ? highlight : plain,
                                         highlighted ? kHighlightBorderWidth : kItemBorderWidth);
        return cell;
    }
    if (state.collectionType == CollectionType::texture || search) {
        const std::optional<bindings::MaterialInformation> record =
            search ? entryAt(state.filteredMaterials, index) : screen_.browserMaterialAt(index);
        if (!record) return nullptr;
        auto* cell = grid.dequeueCell<editorpanels::TextureCell>(state.textureCellIdentifier, path);
        if (!cell) return nullptr;
        cell->setDelegate(this);
        cell->setSuperViewController(this);
        cell->setDragIndexPath(path);
        cell->configure(*record, state.category);
        screen_.enableCellSystemDrag(cell);
        const bool highlighted = index == state.textureIndex;
        cell->setBorder(highlighted ? highlight : plain,
                        highlighted ? kHighlightBorderWidth : kItemBorderWidth);
        return cell;
    }
    // What is left is the category level without a search. Only the collection mode lists anything
    // there; the detail mode has no cells, and its item count is 0.
    if (state.contentMode != ContentMode::collection) return nullptr;
    const std::optional<bindings::CategoryInformation> record = entryAt(state.categories, index);
    if (!record) return nullptr;
    auto* cell = grid.dequeueCell<editorpanels::BrowserCell>(state.browserCellIdentifier, path);
    if (cell) cell->configure(*record);
    return cell;
}

// --- Set-up ------------------------------------------------------------------------------

void BuildViewController::registerBrowserCells() {
    // The source doubles as the mark that the set-up has run. A second pass would connect the
    // search bar's signals again, and each edit would then be handled twice.
    if (catalogueSource_) return;
    catalogueSource_ = new CatalogueSource(*this);
    toolkit::CollectionView* grid = outlets_.browserCollectionView;
    grid->registerSupplementaryView(Kind::Footer, state.browserFooterViewIdentifier,
                                    [] { return new editorpanels::BrowserFooter(); });
    grid->registerCell(state.browserCellIdentifier, [] { return new editorpanels::BrowserCell(); });
    grid->registerCell(state.objectCellIdentifier, [] { return new editorpanels::ObjCell(); });
    grid->registerCell(state.textureCellIdentifier, [] { return new editorpanels::TextureCell(); });
    grid->registerSupplementaryView(Kind::Header, state.browserHeaderImportTextureIdentifier,
                                    [] { return new editorpanels::ImportTextureView(); });

    toolkit::FlowLayout& layout = grid->collectionLayout();
    // The function reads the state whenever the layout asks for the size, so the import bar comes
    // and goes with the open category and needs no new registration.
    layout.setHeaderSizeFunction([this](int) {
        // All three must hold: a material list is open, the texture category is selected and the
        // list is the imported materials. Otherwise the header has size zero.
        const bool importBar = state.collectionType == CollectionType::texture &&
                               state.cat == Category::texture &&
                               state.category == QLatin1String(kImportedMaterials);
        return importBar ? QSizeF(outlets_.browserCollectionView->width(), kImportBarHeight) : QSizeF(0, 0);
    });
    layout.setFooterSizeFunction(
        [this](int) { return QSizeF(outlets_.browserCollectionView->width(), kBrowserFooterHeight); });
    // Set after the registrations, so the factories are in place before the grid can ask the
    // source for a cell.
    grid->setDataSource(catalogueSource_);
    grid->setDelegate(catalogueSource_);

    editorpanels::BrowserHeader* header = outlets_.browserHeader;
    header->setDelegate(catalogueSource_);
    toolkit::SearchBar* bar = header->searchBar();
    // The screen is the context object, so Qt drops these connections when it is destroyed. The
    // captured bar is the sender, or the owner of the field that sends, so it exists whenever they
    // run.
    connect(bar, &toolkit::SearchBar::editingBegan, this, [this, bar] { searchBarTextDidBeginEditing(bar); });
    connect(bar, &toolkit::SearchBar::textEdited, this,
            [this, bar](const QString& text) { searchBarTextDidChange(bar, text); });
    connect(bar, &toolkit::SearchBar::cancelled, this, [this, bar] { searchBarCancelButtonClicked(bar); });
    connect(bar->field(), &QLineEdit::returnPressed, this,
            [this, bar] { searchBarSearchButtonClicked(bar); });

    // A drag that scrolls the grid puts the keyboard away.
    connect(grid->scroller(), &QScroller::stateChanged, this, [this](QScroller::State scrollState) {
        if (scrollState == QScroller::Dragging) shell::dismissKeyboard(*this);
    });
}

// --- The list rule -----------------------------------------------------------------------

std::optional<bindings::ObjectInformation> BuildViewController::browserObjectAt(int index) const {
    // Any result hides the whole list: with 3 results over 10 objects, index 2 is the third result
    // and index 5 gives nothing, not the sixth object. Only an empty result list lets the open
    // category through.
    if (!state.filteredObjects.empty()) return entryAt(state.filteredObjects, index);
    return entryAt(state.objects, index);
}

// The same rule as for objects, on the material lists.
std::optional<bindings::MaterialInformation> BuildViewController::browserMaterialAt(int index) const {
    if (!state.filteredMaterials.empty()) return entryAt(state.filteredMaterials, index);
    return entryAt(state.materials, index);
}

// An open list counts its search results if there are any, else all its records: 12 objects and no
// results give 12, and 3 results give 3. It must agree with the lists that browserCell() reads.
int BuildViewController::numberOfBrowserItems() const {
    const auto count = [](const auto& list) { return static_cast<int>(list.size()); };
    switch (state.collectionType) {
    case CollectionType::object:
        return state.filteredObjects.empty() ? count(state.objects) : count(state.filteredObjects);
    case CollectionType::texture:
        return state.filteredMaterials.empty() ? count(state.materials) : count(state.filteredMaterials);
    case CollectionType::category:
        break;
    }
    switch (state.contentMode) {
    case ContentMode::detail:
        return 0;
    case ContentMode::search:
        // Here an empty result stays 0. At the category level a search has no list to fall back
        // on, unlike in an open category.
        return listsMaterials(state.cat) ? count(state.filteredMaterials) : count(state.filteredObjects);
    case ContentMode::collection:
        break;
    }
    return count(state.categories);
}

// --- Taps --------------------------------------------------------------------------------

void BuildViewController::didSelectBrowserItem(int index) {
    endEditing();
    switch (state.collectionType) {
    case CollectionType::object:
        openObjectDetail(index);
        return;
    case CollectionType::texture:
        openMaterialDetail(index);
        // With a known position among the categories, the identifier is taken from that record
        // again. state.category matters beyond this call: the header's size and the texture cells
        // read it.
        if (state.catIndex) {
            // The categories may have been replaced since the position was stored, so a position
            // past the end leaves the identifier alone.
            if (const auto record = entryAt(state.categories, *state.catIndex))
                state.category = QString::fromStdString(record->getId());
        }
        return;
    case CollectionType::category:
        break;
    }
    state.catIndex = index;
    // The results hold records, so a tap on one goes straight to its detail; a tap in the
    // collection opens a category. The detail mode does neither.
    if (state.contentMode == ContentMode::search) {
        if (listsMaterials(state.cat))
            openMaterialDetail(index);
        else
            openObjectDetail(index);
    } else if (state.contentMode == ContentMode::collection) {
        openCategoryAt(index);
    }
    // Also when the tutorial kept the home level.
    fadeBrowserContainer();
}

// Loads the tapped category's records into the state, then shows them through openCategory(). An
// index without a category leaves everything as it was.
void BuildViewController::openCategoryAt(int index) {
    const std::optional<bindings::CategoryInformation> record = entryAt(state.categories, index);
    if (!record) return;
    record->setIsOld();
    state.selectedCategory = record;
    const std::string identifier = record->getId();
    state.category = QString::fromStdString(identifier);

    bindings::DatabaseManager& database = app_.getDatabaseManager();
    // Only one of the two lists is replaced; the other keeps what it held before.
    if (state.cat == Category::texture) {
        state.materials = database.getMaterialsFromCategory(identifier);
    } else {
        // Follows the header's segments: segment 1 lists the furnishing categories, whose
        // identifiers need the furnishing query. Architecture uses the category query whatever the
        // segment, as segment 0 does.
        const bool byKind = outlets_.browserHeader->segmentedControl()->selectedIndex() != 0 &&
                            state.cat != Category::architecture;
        state.objects = byKind ? database.getObjectsFromFurnishing(identifier, true)
                               : database.getObjectsFromCategory(identifier, true);
    }
    // The tutorial opens only the category its step asks for; the lists stay loaded.
    if (isTutorialProject() && !tutorialStepOpens(state.tutorialKey, state.category)) return;
    // Comes after the queries, because the title counts the records now in the state.
    openCategory(*record, state.cat == Category::texture);
}

// Expects the category's records to be loaded already. isMaterials picks which list is counted and
// must agree with state.cat, which decides the collection type at the end.
void BuildViewController::openCategory(const bindings::CategoryInformation& record, bool isMaterials) {
    const size_t count = isMaterials ? state.materials.size() : state.objects.size();
    // A category titled Doors with 12 objects gives "Doors (12)". makeMaterialDetailView() relies
    // on this bracket to take the count off again.
    state.headerTitle = QStringLiteral("%1 (%2)").arg(QString::fromStdString(record.getTitle())).arg(count);
    configureBrowserHeader(editorpanels::BrowserHeader::kTitleMode, state.headerTitle, false, isMaterials);
    outlets_.browserCollectionView->setContentOffset(QPointF(0, 0), true);
    outlets_.browserCollectionView->reloadData();
    state.collectionType = state.cat == Category::texture ? CollectionType::texture : CollectionType::object;
}

// --- The detail views --------------------------------------------------------------------

void BuildViewController::makeObjectDetailView() {
    // Each detail is made anew; one still over the grid gives way.
    if (detailView) detailView->deleteLater();
    // deleteLater() removes the old view only when control is back in the event loop, so a call
    // that came from that view can still finish. Until then both are children of the browser view,
    // and the member already names the new one.
    detailView = new editorpanels::DetailView(outlets_.browserView);
    detailView->setDelegate(catalogueSource_);
    enableViewSystemDrag(detailView->imageView());
    // Shown last, once the delegate and the system drag are in place.
    presentDetailView(detailView);
}

void BuildViewController::makeMaterialDetailView() {
    if (detailTextureView) detailTextureView->deleteLater();
    // Replaced in the same way as the object detail, with the old view deleted later. The screen's
    // source serves both kinds of detail as delegate.
    detailTextureView = new editorpanels::DetailTextureView(outlets_.browserView);
    detailTextureView->setDelegate(catalogueSource_);
    enableViewSystemDrag(detailTextureView->imageView());
    // The header keeps the counted title; the screen keeps it without the count, which
    // reopening the same list shows until a category is opened or reloaded again.
    const qsizetype bracket = state.headerTitle.indexOf(QLatin1Char('('));
    // "Cuir (8)" is cut at the bracket and leaves "Cuir " with its space. On a second detail from
    // the same list there is no bracket, the search gives -1 and the title stays whole.
    if (bracket >= 0) state.headerTitle.truncate(bracket);
    detailTextureView->setHeaderTitle(state.headerTitle);
    presentDetailView(detailTextureView);
}

// --- The header ------------------------------------------------------------------------------

void BuildViewController::didTapSegmentedControl(toolkit::SegmentedControl* sender) {
    // Read first, while the constraint still has the height from before layoutBrowser() runs
    // below.
    state.browserHeight = constraints_.browserContainerHeightConstraint.constant();
    // Without a sender the segment is -1, which matches neither case: the categories stay as they
    // are, but the grid is still reloaded and laid out.
    const int segment = sender ? sender->selectedIndex() : -1;
    bindings::DatabaseManager& database = app_.getDatabaseManager();
    if (segment == 1)
        state.categories = database.getSubCategories("furnishings", false);
    else if (segment == 0)
        state.categories = database.getSubCategories("objects", true);
    toolkit::CollectionView* grid = outlets_.browserCollectionView;
    // Before the scroll, so that the position is looked up among the new categories.
    grid->reloadData();
    // An empty list has no item 0 to scroll to.
    if (!state.categories.empty())
        grid->scrollToItem(IndexPath{0, 0}, toolkit::CollectionView::ScrollPosition::Top, true);
    layoutBrowser(senderButton(), height());
}

void BuildViewController::didTapBackBrowserButton(toolkit::Button*) {
    resetBrowserToHome();
    fadeBrowserContainer();
}

void BuildViewController::didTapTitleButton(toolkit::Button*) {
    outlets_.browserCollectionView->setContentOffset(QPointF(0, 0), true);
}

} // namespace editor
