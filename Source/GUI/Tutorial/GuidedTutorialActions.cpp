// The steps' actions: what the masks' completions call in the editor and the core.
#include <QPointer>
#include <QWidget>

#include "GUI/AppShell/AppGlobals.h"
#include "GUI/Bindings/Application.h"
#include "GUI/Bindings/ContextualMenuInterface.h"
#include "GUI/Bindings/DatabaseManager.h"
#include "GUI/Toolkit/Button.h"
#include "GUI/Toolkit/CollectionView.h"
#include "GUI/Toolkit/IndexPath.h"
#include "GUI/Tutorial/Flags/DebugLine.h"
#include "GUI/Tutorial/GuidedTutorial.h"

namespace tutorial {

namespace {

// The core's room tool and the messages shown as it is switched on and off.
constexpr int kRoomTracerTool = 3;
constexpr const char* kRoomTracerOn = "TRACER_PIECE_ACTIVE";
constexpr const char* kRoomTracerOff = "TRACER_PIECE_DESACTIVE";
// The root the objects browser opens on in the tutorial project.
constexpr const char* kFurnishingsRoot = "furnishings";
// The catalogue's roof window, and the item the browser scrolls to when the roof
// category does not hold it.
constexpr const char* kRoofWindowObject = "Velux_002";
constexpr int kRoofWindowFallbackItem = 12;
// The core advanced by this much so that a change shows at once.
constexpr float kCoreRefreshUpdate = 100.0f;
// The browser header's mode of a category's items.
constexpr int kCategoryHeaderMode = 0;
// The home-level items of the categories the tutorial opens.
constexpr int kFirstCategoryItem = 0;
// These are positions in the home-level list, not category ids. Item 6 is the seventh category, so
// a list of six or fewer opens nothing, and a reordered catalogue opens a different category.
constexpr int kTextureCategoryItem = 6;
constexpr int kRoofCategoryItem = 5;

// A category titled Doors with 12 items gives "Doors (12)".
QString countedTitle(const bindings::CategoryInformation& category, size_t count) {
    return QString::fromStdString(category.getTitle()) + QStringLiteral(" (") + QString::number(count) +
           QStringLiteral(")");
}

} // namespace

void GuidedTutorial::markAction(const QString& key) {
    // Set before the key, because setTutorialKey() calls onTutorialKeyChanged and its observer
    // should already find the action under way.
    isTutoUserAction = true;
    setTutorialKey(key);
}

// Guards a follow-up that runs when a browser has finished opening, by which time the tutorial or
// this object may be gone. The QPointer turns null when the object is destroyed, and the tutorial
// flag is read at that later moment, not when the opening was requested.
std::function<void(bool)> GuidedTutorial::whenOpened(std::function<void()> then) {
    QPointer<GuidedTutorial> self(this);
    return [self, then = std::move(then)](bool finished) {
        // The pointer test must stay first, since the flag is read through it.
        if (!self || !finished || !self->shouldShowTutorialProject()) return;
        if (then) then();
    };
}

void GuidedTutorial::switchEditionModeForTutorial(EditionMode mode) {
    if (mode == EditionMode::Plan)
        app_.activateEditionMode2D();
    else
        app_.activateEditionMode3D();
    host_.requestRedraw();
}

void GuidedTutorial::performDrawRoomAction(const QString& key) {
    // undoStartedAction() reverses this action for scene3d_draw_room and scene3d_draw_room_floor;
    // another key passed here would need its own branch there.
    markAction(key);
    restrictTo(host_.control(TutorialControl::Room));
    selectRoomTracerForTutorial();
}

void GuidedTutorial::selectRoomTracerForTutorial() {
    toolkit::Button* room = button(TutorialControl::Room);
    if (!room) return;
    // Toggled before the tracer call, so that switchTracerTool() receives the button in its new
    // state. Calling this method twice therefore returns the button to where it was.
    host_.toggleToolBarButton(*room);
    host_.switchTracerTool(kRoomTracerTool, room, QLatin1String(kRoomTracerOn),
                           QLatin1String(kRoomTracerOff));
}

void GuidedTutorial::performContextualTutorialAction(const QString& key, TutorialControl buttonRole,
                                                     ContextualMessage message) {
    markAction(key);
    const toolkit::Button* control = button(buttonRole);
    // An unselected button gives true and a selected one false; a missing button counts as
    // unselected. The button's own state is not changed here.
    const bool on = !(control && control->isSelected());
    bindings::ContextualMenuInterface& menu = app_.getContextualMenuInterface();
    if (message == ContextualMessage::WallDimensionChanging)
        menu.activateWallDimensionChanging(on);
    else
        menu.activateScaling(on);
}

void GuidedTutorial::performScaleSofaAction() {
    markAction(QStringLiteral("scene3d_scale_sofa"));
    restrictTo(host_.control(TutorialControl::Dimensions));
    const toolkit::Button* dimensions = button(TutorialControl::Dimensions);
    // Tells the core to scale when the button is not yet selected; undoStartedAction() ends this
    // with activateScaling(false).
    app_.getContextualMenuInterface().activateScaling(!(dimensions && dimensions->isSelected()));
}

void GuidedTutorial::performScaleRoofAction() {
    markAction(QStringLiteral("scene3d_scale_roof"));
    // No scaling message is sent here, unlike in the sofa's action: the Dimensions button is left
    // enabled for the user.
    restrictTo(host_.control(TutorialControl::Dimensions));
}

void GuidedTutorial::performCreateLoftAction() {
    markAction(QStringLiteral("scene3d_create_loft"));
    restrictTo(host_.control(TutorialControl::Altitude));
    toolkit::Button* altitude = button(TutorialControl::Altitude);
    if (altitude) altitude->setSelected(true);
    if (QWidget* slider = host_.control(TutorialControl::ContextualSlider)) slider->show();
    // The state is read back after being set, so this passes true when the altitude button exists
    // and false when the host has none.
    app_.getContextualMenuInterface().setIsChangingObjectAltitude(altitude && altitude->isSelected());
    host_.refreshSliderValue();
}

void GuidedTutorial::performSelectSofaAction() {
    // The sofa is selected in the 3D view, which the core reports.
    markAction(QStringLiteral("scene3d_select_sofa"));
    // No button is excepted, because this action is a tap in the 3D view.
    restrictTo(nullptr);
}

void GuidedTutorial::retrySofaSelection() {
    markAction(QStringLiteral("scene3d_select_sofa"));
    // The selection is cleared before the core is advanced, so that the update already shows the
    // sofa unselected. The restriction on the buttons is left as it stands.
    app_.clearSelection();
    app_.update(kCoreRefreshUpdate);
}

void GuidedTutorial::performTutorialCellAction(const QString& key, TutorialControl toolButton,
                                               CategoryOpening opening) {
    markAction(key);
    restrictTo(host_.control(toolButton));
    // The caller chooses the kind of catalogue through the member pointer; a null one still marks
    // the action and restricts the editor, but opens no category.
    if (opening) (this->*opening)(toolkit::IndexPath{0, kFirstCategoryItem});
}

void GuidedTutorial::performSelectTextureAction() {
    markAction(QStringLiteral("scene3d_select_texture"));
    restrictTo(host_.control(TutorialControl::Textures));
    openTextureCategoryForTutorial(toolkit::IndexPath{0, kTextureCategoryItem});
}

void GuidedTutorial::performRoofCategoryAction(const QString& key, bool scrollToRoofWindow) {
    markAction(key);
    restrictTo(host_.control(TutorialControl::Architecture));
    openRoofCategoryForTutorial(toolkit::IndexPath{0, kRoofCategoryItem}, scrollToRoofWindow);
}

void GuidedTutorial::openJoineryCategoryForTutorial(const toolkit::IndexPath& path) {
    TutorialBrowserFields& fields = host_.browserFields();
    // With four categories, items 0 to 3 pass, while -1 and 4 return before any browser field or
    // the header is touched. The list must therefore be loaded before a step opens a category.
    if (path.item < 0 || static_cast<size_t>(path.item) >= fields.categories.size()) return;
    // A copy, so that it stays valid should the calls below change the list it came from.
    const bindings::CategoryInformation category = fields.categories[static_cast<size_t>(path.item)];
    fields.category = category;
    // Fetched before the title is built, since the title shows their number.
    fields.objects = app_.getDatabaseManager().getObjectsFromCategory(category.getId(), true);
    fields.headerTitle = countedTitle(category, fields.objects.size());
    host_.configureBrowserHeader(kCategoryHeaderMode, fields.headerTitle, false, false);
    // The type first: the reload asks for the cells of the new type.
    fields.collectionType = TutorialBrowserFields::CollectionType::Objects;
    if (toolkit::CollectionView* browser = host_.browserCollectionView()) browser->reloadData();
}

void GuidedTutorial::openFurnishingCategoryForTutorial(const toolkit::IndexPath& path) {
    TutorialBrowserFields& fields = host_.browserFields();
    if (path.item < 0 || static_cast<size_t>(path.item) >= fields.categories.size()) return;
    const bindings::CategoryInformation category = fields.categories[static_cast<size_t>(path.item)];
    fields.category = category;
    // The one difference from the joinery opening is this query: the id is looked up as a
    // furnishing, so the two methods cannot be exchanged for the same list.
    fields.objects = app_.getDatabaseManager().getObjectsFromFurnishing(category.getId(), true);
    fields.headerTitle = countedTitle(category, fields.objects.size());
    host_.configureBrowserHeader(kCategoryHeaderMode, fields.headerTitle, false, false);
    fields.collectionType = TutorialBrowserFields::CollectionType::Objects;
    if (toolkit::CollectionView* browser = host_.browserCollectionView()) browser->reloadData();
}

void GuidedTutorial::openTextureCategoryForTutorial(const toolkit::IndexPath& path) {
    TutorialBrowserFields& fields = host_.browserFields();
    if (path.item < 0 || static_cast<size_t>(path.item) >= fields.categories.size()) return;
    const bindings::CategoryInformation category = fields.categories[static_cast<size_t>(path.item)];
    fields.category = category;
    // Fills materials and leaves objects as they were, so collectionType, set below, is what tells
    // which of the two lists is on show.
    fields.materials = app_.getDatabaseManager().getMaterialsFromCategory(category.getId());
    fields.headerTitle = countedTitle(category, fields.materials.size());
    host_.configureBrowserHeader(kCategoryHeaderMode, fields.headerTitle, false, true);
    // As with objects, the type changes before the reload, which would otherwise ask for cells of
    // the former type.
    fields.collectionType = TutorialBrowserFields::CollectionType::Textures;
    if (toolkit::CollectionView* browser = host_.browserCollectionView()) browser->reloadData();
}

void GuidedTutorial::openRoofCategoryForTutorial(const toolkit::IndexPath& path, bool scrollToRoofWindow) {
    // Must come before the scroll, which searches the objects this call loads. When the path is
    // past the categories, the scroll works on the objects that were there before.
    openJoineryCategoryForTutorial(path);
    if (scrollToRoofWindow) scrollToTutorialRoofWindow();
}

void GuidedTutorial::scrollToTutorialRoofWindow() {
    int target = kRoofWindowFallbackItem;
    const std::vector<bindings::ObjectInformation>& objects = host_.browserFields().objects;
    // There is no break, so the last match wins: roof windows at items 3 and 9 give 9, and a list
    // without one keeps 12.
    for (size_t i = 0; i < objects.size(); ++i)
        if (objects[i].getId() == kRoofWindowObject) target = static_cast<int>(i);
    toolkit::CollectionView* browser = host_.browserCollectionView();
    if (!browser) return;
    QPointer<toolkit::CollectionView> view(browser);
    // The scroll waits in the completion because its target item exists for the view only once the
    // new objects have been loaded.
    browser->performBatchUpdates([view] { view->reloadData(); },
                                 [view, target](bool) {
                                     // The view may have been destroyed before the batch ended, in
                                     // which case the QPointer is null and nothing is scrolled.
                                     if (view)
                                         view->scrollToItem(toolkit::IndexPath{0, target},
                                                            toolkit::CollectionView::ScrollPosition::Top,
                                                            true);
                                 });
}

void GuidedTutorial::openJoineryBrowserForTutorial(std::function<void()> then) {
    toolkit::Button* architecture = button(TutorialControl::Architecture);
    // Without the button nothing opens and the follow-up is dropped unrun, so the next step is not
    // presented from here.
    if (!architecture) return;
    host_.toggleToolBarButton(*architecture);
    host_.openJoineryBrowser(architecture, whenOpened(std::move(then)));
}

void GuidedTutorial::openObjectsBrowserForTutorial(std::function<void()> then) {
    toolkit::Button* objects = button(TutorialControl::Objects);
    if (!objects) return;
    host_.toggleToolBarButton(*objects);
    host_.openObjectsBrowser(QLatin1String(kFurnishingsRoot), objects, whenOpened(std::move(then)));
}

void GuidedTutorial::openArchitectureMenuForTutorial() {
    // Capturing this directly is covered by whenOpened(), which runs the follow-up only while its
    // QPointer to this object still holds.
    openJoineryBrowserForTutorial([this] { presentTutorialOpenRoof(); });
}

void GuidedTutorial::openObjectsBrowserForTutorial() {
    // The argument selects the overload above, so this is no recursion; the sofa step appears once
    // the browser has opened.
    openObjectsBrowserForTutorial([this] { presentTutorialOpenSofa(); });
}

void GuidedTutorial::openTexturesBrowserForTutorial() {
    toolkit::Button* textures = button(TutorialControl::Textures);
    if (!textures) return;
    host_.toggleToolBarButton(*textures);
    // Moved to the top at once, without animation, so that the textures do not open at the scroll
    // position of the list shown before.
    if (toolkit::CollectionView* browser = host_.browserCollectionView())
        browser->setContentOffset(QPointF(0, 0), false);
    host_.openTexturesBrowser(textures, whenOpened([this] { presentTutorialSelectTexture(); }));
}

void GuidedTutorial::goUpOneStoreyForTutorial() {
    app_.changeCurrentStoreyUpper();
    app_.update(kCoreRefreshUpdate);
}

void GuidedTutorial::goUpToRoofForTutorial() {
    // Armed now, shown when the core reports the storey change.
    writeFlag(QStringLiteral("scene3d_open_architecture_roof"), true);
    // The flag has to be written before this call: the core may report the new storey while it is
    // being updated, and the roof step must be armed by then.
    goUpOneStoreyForTutorial();
}

void GuidedTutorial::goDownOneStoreyForTutorial() {
    app_.changeCurrentStoreyLower();
    app_.update(kCoreRefreshUpdate);
}

void GuidedTutorial::openDoorBotTouched() {
    debugLine(QStringLiteral("scene3d_open_door botTouched"));
    // markAction() is not called, so a bot tap leaves the tutorial key and isTutoUserAction
    // unchanged, and a re-show is not held back by it.
    armTutorialStep(QStringLiteral("scene3d_open_door_gif"), [this] { presentTutorialOpenDoorGif(); });
}

void GuidedTutorial::finishTutorial() {
    // Cleared by hand because presenters do not clear their own flag and no later step follows the
    // end to disarm it. The application-wide tutorial flag stays set until editorDidDisappear().
    writeFlag(QStringLiteral("scene3d_end"), false);
    host_.presentProjectsMenu();
}

} // namespace tutorial
