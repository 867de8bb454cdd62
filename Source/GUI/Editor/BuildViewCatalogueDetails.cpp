// The catalogue browser's detail views (an object's or a material's, laid over the grid),
// the pipette's pick shown in its material list, the imported textures' import bar and
// deletion, and the detail view's virtual-reality button, which leads to the headset
// viewer's store page.
#include <QPalette>
#include <QPointF>
#include <QUrl>
#include <cstdlib>

#include "GUI/AppShell/Alerts.h"
#include "GUI/AppShell/AppGlobals.h"
#include "GUI/AppShell/VxAlertController.h"
#include "GUI/AppShell/WebViewController.h"
#include "GUI/Bindings/Application.h"
#include "GUI/Bindings/DatabaseManager.h"
#include "GUI/Editor/BuildViewController.h"
#include "GUI/EditorPanels/BrowserHeader.h"
#include "GUI/EditorPanels/ColorView.h"
#include "GUI/EditorPanels/CopyView.h"
#include "GUI/EditorPanels/DetailTextureView.h"
#include "GUI/EditorPanels/DetailView.h"
#include "GUI/EditorPanels/ImportType.h"
#include "GUI/EditorPanels/TextureCell.h"
#include "GUI/EditorPanels/ToolBar.h"
#include "GUI/EditorPanels/ToolBarButton.h"
#include "GUI/Toolkit/CameraService.h"
#include "GUI/Toolkit/CollectionView.h"
#include "GUI/Toolkit/Layout.h"
#include "GUI/Toolkit/NavigationController.h"
#include "GUI/Toolkit/Scheduler.h"
#include "GUI/Toolkit/ScreenRegistry.h"
#include "GUI/Toolkit/SearchBar.h"
#include "GUI/Toolkit/Texts.h"
#include "Platform/Logger.h"

namespace editor {

using editorpanels::Category;
using editorpanels::CollectionType;
using editorpanels::ContentMode;

namespace {

// Fetches a toolkit text by its key at the moment of the call, so an alert takes its wording when
// it is built and not when the screen is created.
QString catalogueText(toolkit::TextKey key) {
    return toolkit::Texts::get(key);
}

// Asked again on each opening rather than remembered: openObjectDetail and openMaterialDetail both
// turn back while this is true, so a tap on a grid item opens no detail during the tutorial.
bool tutorialRuns() {
    return shell::AppGlobals::shared().shouldShowTutorialProject;
}

// The viewer's store page: the setting's https address, or none.
std::optional<QUrl> vrViewerPage(const char* variable) {
    // An unset variable and an empty one are treated alike. The log lines give the variable's name
    // and leave its value out.
    const char* value = std::getenv(variable);
    if (!value || !*value) {
        VMR_LOG_INFO("%s is not set: the virtual-reality viewer's page is not shown", variable);
        return std::nullopt;
    }
    // Strict parsing refuses a malformed address. Qt's default tolerant mode would repair some
    // mistakes, such as a stray space, and the page opened could then differ from the one written
    // in the setting.
    const QUrl url(QString::fromUtf8(value), QUrl::StrictMode);
    // QUrl puts the scheme in lower case, so a setting that begins with HTTPS passes as well. The
    // host is tested separately because a URL can be valid without one.
    if (!url.isValid() || url.scheme() != QLatin1String("https") || url.host().isEmpty()) {
        VMR_LOG_INFO("%s is not an https address: the virtual-reality viewer's page is not shown", variable);
        return std::nullopt;
    }
    return url;
}

} // namespace

// --- Opening a detail --------------------------------------------------------------------

void BuildViewController::openObjectDetail(int index) {
    // The index is a position in the grid as it is shown now. An index without a record ends here,
    // before a view is made or the state is touched.
    const std::optional<bindings::ObjectInformation> record = browserObjectAt(index);
    if (!record || tutorialRuns()) return;
    // The view is made first because detailView is dereferenced on the next line.
    makeObjectDetailView();
    detailView->configure(*record);
    state.detailObj = {*record};
    // Reached once the detail has been configured: a tap turned back above leaves the record
    // unmarked.
    record->setIsOld();
}

void BuildViewController::openMaterialDetail(int index, std::optional<bindings::Rgb> colour) {
    // Without a colour this opens the plain material. showPickedMaterial passes the colour the
    // pipette found, which makes the detail a custom texture.
    const std::optional<bindings::MaterialInformation> record = browserMaterialAt(index);
    if (!record || tutorialRuns()) return;
    makeMaterialDetailView();
    // With no colour given, the application's overlay colour stays as it was; it is not cleared
    // here.
    if (colour) app_.setOverlayColor(colour);
    // The flag outlives this call: didTapDetailBackButton reads it to decide whether the material
    // list must be fetched again. It is assigned on each opening, so a plain material resets what
    // a coloured one left.
    state.isCustomTexture = colour.has_value();
    detailTextureView->setCustomTexture(state.isCustomTexture);
    detailTextureView->setTextureDetail(*record);
    detailTextureView->updateDetail();
    state.detailTex = {*record};
}

void BuildViewController::presentDetailView(QWidget* view) {
    // Reparenting hides a QWidget, which is why show() comes later. The browser is laid out before
    // the view is pinned, so the pinning works from the browser's new layout.
    view->setParent(outlets_.browserView);
    // The detail's own views are clear: the grid under it must not show through.
    QPalette palette = view->palette();
    palette.setColor(QPalette::Window, Qt::white);
    view->setPalette(palette);
    // A plain child QWidget does not paint its palette's window colour by itself; without this
    // flag the white set above would have no effect.
    view->setAutoFillBackground(true);
    view->show();
    // From the search results the mode stays the search's.
    if (outlets_.browserHeader->searchBar()->isHidden()) state.contentMode = ContentMode::detail;
    layoutBrowser(senderButton(), height());
    outlets_.copyView->hide();
    // Comes last, so that the detail ends up above its siblings in the browser view.
    pinDetailView(view);
}

void BuildViewController::pinDetailView(QWidget* view) {
    toolkit::pinEdges(view, outlets_.browserView);
    view->raise();
    // The preview frames its model for the size it has when the record is shown.
    toolkit::layoutIfNeeded(view);
}

void BuildViewController::didTapDetailBackButton(toolkit::Button*, QWidget* detail) {
    // Mirrors presentDetailView: the search bar's visibility tells where the detail was opened
    // from. A hidden bar leads back to the collection, a visible one to the search results.
    state.contentMode =
        outlets_.browserHeader->searchBar()->isHidden() ? ContentMode::collection : ContentMode::search;
    // Just the two details this screen knows are closed; null or another widget is left alone. The
    // tap may come from a button inside the detail, so the deletion waits for the event loop, and
    // hide() takes the view off the screen meanwhile.
    if (detail && (detail == detailView || detail == detailTextureView)) {
        detail->hide();
        detail->deleteLater();
    }
    layoutBrowser(senderButton(), height());
    // A favourite added or removed, or a picked colour, shows in the list at once.
    if (state.category == QLatin1String(kFavoritesMaterials) || state.isCustomTexture)
        reloadMaterials(state.category);
    // Also needed when the branch above is not taken, for instance after an object's detail, where
    // reloadMaterials has not refreshed the grid.
    outlets_.browserCollectionView->reloadData();
}

// --- The pipette -------------------------------------------------------------------------

void BuildViewController::didTapPipetteButton(toolkit::Button*) {
    // The browser closes to uncover the project for the pick, and its button is deselected with
    // it. showPickedMaterial later brings the browser back with the result.
    deselect(outlets_.toolBar->texturesButton());
    showInfoMessage(kPipetteEnabledText.toString());
    closeBrowser();
}

void BuildViewController::showPickedMaterial() {
    bindings::DatabaseManager& database = app_.getDatabaseManager();
    const std::optional<bindings::MaterialInformation> picked =
        database.getMaterialById(app_.getLastMaterialPicked());
    // An identifier the database does not know ends here with a message, before the browser's
    // state is changed.
    if (!picked) {
        showInfoMessage(kPipetteNotFoundText.toString());
        return;
    }
    // From here the state is rebuilt as if the textures button had opened the browser: button,
    // sender, collection type, category and mode. The height is noted before layoutBrowser runs
    // below.
    toolkit::Button* textures = outlets_.toolBar->texturesButton();
    textures->setSelected(true);
    state.browserHeight = constraints_.browserContainerHeightConstraint.constant();
    setSenderButton(textures);
    state.collectionType = CollectionType::texture;
    state.cat = Category::texture;
    state.contentMode = ContentMode::collection;

    const std::string categoryId = picked->getCategoryId();
    state.categories = database.getSubCategories("materials", true);
    state.materials = database.getMaterialsFromCategory(categoryId);
    // Title, category and record are taken together from the one sub-category that holds the pick,
    // so that the header and a later reloadMaterials speak of the same category.
    for (const bindings::CategoryInformation& record : state.categories) {
        if (record.getId() != categoryId) continue;
        state.headerTitle = QString::fromStdString(record.getTitle());
        state.category = QString::fromStdString(categoryId);
        state.selectedCategory = record;
        break;
    }

    const std::string pickedId = picked->getId();
    // The position in state.materials is also the item's row in the grid's section 0: a pick that
    // comes third in its category gives index 2 and scrolls to IndexPath{0, 2}.
    int index = -1;
    for (size_t i = 0; i < state.materials.size(); ++i) {
        if (state.materials[i].getId() == pickedId) {
            index = static_cast<int>(i);
            break;
        }
    }
    if (index < 0) return;

    state.textureIndex = index;
    outlets_.browserCollectionView->reloadData();
    // The scroll is delayed so that the reload above and the layout below come first. The grid may
    // be destroyed during the delay, hence the guarded pointer. Without a scheduler the list still
    // opens, unscrolled.
    if (toolkit::Scheduler* scheduler = toolkit::Scheduler::instance()) {
        QPointer<toolkit::CollectionView> grid = outlets_.browserCollectionView;
        scheduler->after(grid, kPickedItemScrollDelay, [grid, index] {
            if (grid)
                grid->scrollToItem(toolkit::IndexPath{0, index},
                                   toolkit::CollectionView::ScrollPosition::CenteredVertically, true);
        });
    }
    configureBrowserHeader(editorpanels::BrowserHeader::kTitleMode, state.headerTitle, false, true);
    layoutBrowser(textures, height());
    // A pick with an overlay colour goes on to its detail, laid over the list just prepared. A
    // pick without one stops at the list.
    if (const std::optional<bindings::Rgb> colour = app_.getLastOverlayColorIOSPicked())
        openMaterialDetail(index, colour);
}

// --- Materials reloaded ------------------------------------------------------------------

void BuildViewController::reloadMaterials(const QString& categoryId) {
    // Used after a detail closes and after a deletion: the list is read from the database again,
    // so additions and removals show.
    state.materials = app_.getDatabaseManager().getMaterialsFromCategory(categoryId.toStdString());
    outlets_.browserCollectionView->reloadData();
    // With no category selected the list is refreshed and the header keeps its text.
    if (!state.selectedCategory) return;
    // The count is that of the list just read: a category titled Wood with 12 materials gives
    // "Wood (12)".
    state.headerTitle = QStringLiteral("%1 (%2)")
                            .arg(QString::fromStdString(state.selectedCategory->getTitle()))
                            .arg(state.materials.size());
    configureBrowserHeader(editorpanels::BrowserHeader::kTitleMode, state.headerTitle, false, true);
}

// --- Imported textures -------------------------------------------------------------------

void BuildViewController::didTapImportCameraButton(toolkit::Button*) {
    // The service is created just to ask whether a camera exists and is released when the method
    // returns. No service at all counts as no camera.
    const std::unique_ptr<toolkit::CameraService> camera = toolkit::CameraService::create();
    if (camera && camera->hasCamera())
        openCameraForImport(editorpanels::ImportType::texture);
    else
        showCameraUnavailableAlert(editorpanels::ImportType::texture);
}

void BuildViewController::didTapImportLibraryButton(toolkit::Button*) {
    openPhotoLibrary(editorpanels::ImportType::texture);
}

void BuildViewController::didTapDeleteTextureButton(editorpanels::TextureCell* cell) {
    confirmImportedTextureDeletion(cell);
}

void BuildViewController::confirmImportedTextureDeletion(editorpanels::TextureCell* cell) {
    // A cell that carries no identifier has nothing to delete, so no question is asked.
    if (!cell || cell->id().isEmpty()) return;
    // The identifier is taken now: by the time the user answers, the cell may show
    // another material.
    const QString id = cell->id();
    // Nothing is deleted until the user confirms. The screen may be closed while the alert is
    // open, so the callback holds a guarded pointer and does nothing once the screen is gone.
    shell::showAlert(*this, catalogueText(kDeleteTextureTitle), catalogueText(kDeleteTextureYes),
                     catalogueText(kDeleteTextureNo), catalogueText(kDeleteTextureMessage),
                     toolkit::AlertController::Action::Style::Destructive,
                     [screen = QPointer<BuildViewController>(this), id] {
                         if (screen) screen->deleteImportedTexture(id);
                     });
}

void BuildViewController::deleteImportedTexture(const QString& id) {
    // The deletion must come before the reload, which reads the category again and would otherwise
    // still list the texture.
    app_.deleteImportedTexture(id.toStdString());
    reloadMaterials(QString::fromLatin1(kImportedMaterials));
}

// --- The virtual-reality viewer ----------------------------------------------------------

void BuildViewController::didTapVRButtonFromDetailView() {
    showVRObjectAlert();
}

void BuildViewController::showVRObjectAlert() {
    // Tapping the alert's action leads to openVRViewerPage, through a guarded pointer because the
    // alert can outlast the screen.
    auto* alert = new shell::VxAlertController();
    alert->show(QString::fromLatin1(kVRAlertImage), catalogueText(kVRAlertTitle),
                catalogueText(kVRAlertDescription), catalogueText(kVRAlertCancel),
                catalogueText(kVRAlertAction), [screen = QPointer<BuildViewController>(this)] {
                    if (screen) screen->openVRViewerPage();
                });
}

void BuildViewController::openVRViewerPage() {
    // Only the setting names the page: never the project's or the catalogue's data.
    const std::optional<QUrl> page = vrViewerPage(kVRViewerUrlVariable);
    if (!page) return;
    auto* web = toolkit::ScreenRegistry::instantiateAs<shell::WebViewController>(
        QString::fromLatin1(shell::WebViewController::kFile));
    if (!web) return;
    // The fully encoded form is plain ASCII: an é in the path, for instance, becomes %C3%A9.
    web->setUrlString(page->toString(QUrl::FullyEncoded));
    web->setFromDetailView(true);
    auto* stack = new toolkit::NavigationController(web);
    present(stack, toolkit::PresentationStyle::FullScreen, toolkit::Transition::CrossDissolve, true);
}

} // namespace editor
