// Catalogue drag and drop, the events and the pans: which record and type string each
// drag event carries, the render pixels of a point, the grid cells' own pans (the cell
// follows the finger, the core hears of it once the finger leaves the browser) and the
// copy view's pan, and the editor's answers as the delegate of those pans.
#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPainterPath>
#include <QRectF>
#include <QWindow>
#include <algorithm>
#include <array>
#include <cmath>

#include "GUI/Bindings/Application.h"
#include "GUI/Editor/BuildViewController.h"
#include "GUI/EditorPanels/CatalogueDragCell.h"
#include "GUI/EditorPanels/CopyView.h"
#include "GUI/EditorPanels/ObjCell.h"
#include "GUI/EditorPanels/TextureCell.h"
#include "GUI/Toolkit/Animator.h"
#include "GUI/Toolkit/CollectionView.h"
#include "GUI/Toolkit/DeviceProfile.h"
#include "GUI/Toolkit/ImageView.h"
#include "GUI/Toolkit/PanRecognizer.h"
#include "GUI/Toolkit/SizeClass.h"
#include "GUI/Toolkit/StyledView.h"

namespace editor {

using editorpanels::Category;
using editorpanels::CollectionType;
using editorpanels::ContentMode;
using PanState = toolkit::GestureRecognizer::State;

namespace {

// While one of these tutorial steps shows, a released object cell leaves the grid where
// the step put it.
constexpr std::array<const char*, 5> kTutorialDropSteps{"scene3d_open_door", "scene3d_open_sofa",
                                                        "scene3d_select_texture", "scene3d_open_roof",
                                                        "scene3d_drop_roof_window"};

bool isTutorialDropStep(const QString& key) {
    return std::any_of(kTutorialDropSteps.begin(), kTutorialDropSteps.end(),
                       [&](const char* step) { return key == QLatin1String(step); });
}

// Returns a copy of the element, or nothing when the index is unset, negative or past the end.
// With three elements, 0 to 2 give a record, while -1 and 3 give none. The sign is tested before
// the cast to size_t, which would turn -1 into a huge index.
template <typename T> std::optional<T> recordAtIndex(const std::vector<T>& list, std::optional<int> index) {
    if (!index || *index < 0 || *index >= static_cast<int>(list.size())) return std::nullopt;
    return list[static_cast<size_t>(*index)];
}

// `point` of `view` in `root`'s coordinates.
QPointF inRoot(const QWidget* root, const QWidget* view, QPointF point) {
    // The way through global coordinates lets the two widgets sit anywhere in the widget tree;
    // neither has to be the other's ancestor.
    return QPointF(root->mapFromGlobal(view->mapToGlobal(point)));
}

// Only the container's geometry at the moment of the call counts, not whether it is visible.
// Without a container no finger is over the browser, so each point is treated as the scene's.
bool overBrowser(const QWidget* root, const QWidget* container, QPointF finger) {
    if (!container) return false;
    const QRectF frame(inRoot(root, container, QPointF(0, 0)), QSizeF(container->size()));
    // Edges included.
    return finger.x() >= frame.left() && finger.x() <= frame.left() + frame.width() &&
           finger.y() >= frame.top() && finger.y() <= frame.top() + frame.height();
}

} // namespace

// --- Events ------------------------------------------------------------------------------

QPoint BuildViewController::dragPixelPosition(QPointF point) const {
    // Points are scaled by the device's factor before the conversion: at scale 2, the point (10.5,
    // 20) hands 21 and 40 to toEnginePixels.
    const double scale = toolkit::DeviceProfile::current().scale();
    return QPoint(bindings::toEnginePixels(point.x() * scale), bindings::toEnginePixels(point.y() * scale));
}

// True for the plain category list, whose cells carry no object or material to drag. A search made
// from that list is not home level, since its results are records.
bool BuildViewController::isHomeLevel() const {
    return state.collectionType == CollectionType::category && state.contentMode != ContentMode::search;
}

bindings::DragRecord BuildViewController::gridRecordAt(int index) const {
    if (isHomeLevel()) return {};
    const bool search = state.contentMode == ContentMode::search;
    // A search at category level can list either kind, so the chosen category decides. With
    // Category::texture or Category::notSelected the index is looked up among the materials, with
    // another category among the objects. Outside a search the collection type alone decides.
    const bool listsMaterials = state.cat == Category::texture || state.cat == Category::notSelected;
    if (state.collectionType == CollectionType::object ||
        (state.collectionType == CollectionType::category && search && !listsMaterials)) {
        if (std::optional<bindings::ObjectInformation> object = browserObjectAt(index)) return *object;
        return {};
    }
    if (std::optional<bindings::MaterialInformation> material = browserMaterialAt(index)) return *material;
    return {};
}

namespace {

// Read anew for each event, so the string follows the overlay setting as it stands when that event
// is sent.
std::string materialType(bindings::Application& app) {
    return app.getOverlayColor() ? "MaterialOverlay" : "Material";
}

} // namespace

// The record is looked up again from state.dragIndexPath for each event rather than kept from the
// start of the drag. An index of -1 therefore silences all later grid events, and callers use that
// to close a drag: they must send the final dropped or exited first and set -1 afterwards.
std::optional<std::pair<std::string, bindings::DragRecord>>
BuildViewController::gridDragRecord(DragEvent) const {
    if (!state.dragIndexPath || *state.dragIndexPath < 0) return std::nullopt;
    bindings::DragRecord record = gridRecordAt(*state.dragIndexPath);
    if (std::holds_alternative<bindings::ObjectInformation>(record))
        return std::make_pair(std::string("Object"), std::move(record));
    if (std::holds_alternative<bindings::MaterialInformation>(record))
        return std::make_pair(materialType(app_), std::move(record));
    return std::nullopt;
}

// A visible copy view takes precedence over the detail lists. If its index is not valid the result
// is nothing; it does not fall back to the detail's record. Otherwise the first entry of the
// detail list that fits the collection type is used.
std::optional<std::pair<std::string, bindings::DragRecord>>
BuildViewController::viewDragRecord(DragEvent event) const {
    const bool copyShown = outlets_.copyView && !outlets_.copyView->isHidden();
    if (copyShown) {
        std::optional<bindings::ObjectInformation> copied =
            recordAtIndex(state.copiedObj, state.copyIndexPath);
        if (!copied) return std::nullopt;
        // A copied object enters as "ObjectCopy", but its moved, dropped and exited events name it
        // "Object".
        return std::make_pair(std::string(event == DragEvent::Entered ? "ObjectCopy" : "Object"),
                              bindings::DragRecord(*copied));
    }
    if (state.collectionType == CollectionType::texture) {
        if (state.detailTex.empty()) return std::nullopt;
        return std::make_pair(materialType(app_), bindings::DragRecord(state.detailTex.front()));
    }
    if (state.detailObj.empty()) return std::nullopt;
    return std::make_pair(std::string("Object"), bindings::DragRecord(state.detailObj.front()));
}

// Without a record the event is silently left out, so callers may send a closing event for a drag
// that has already been cleared.
void BuildViewController::sendGridDragEvent(DragEvent event, QPoint pixels) {
    if (auto record = gridDragRecord(event)) dispatchDragEvent(event, record->first, record->second, pixels);
}

void BuildViewController::sendViewDragEvent(DragEvent event, QPoint pixels) {
    if (auto record = viewDragRecord(event)) dispatchDragEvent(event, record->first, record->second, pixels);
}

void BuildViewController::dispatchDragEvent(DragEvent event, const std::string& type,
                                            const bindings::DragRecord& record, QPoint pixels) {
    // The session timer polls even while the pointer rests, and this keeps such ticks from
    // reaching the core. After an entered at (400, 300), a moved at (400, 300) is skipped and one
    // at (401, 300) goes through. Only moves are filtered: a drop at the last position must still
    // arrive.
    if (event == DragEvent::Moved && pixels == state.draggedLastPosition) return;
    bindings::GUILayer& layer = app_.getGUILayer();
    const auto x = static_cast<std::int32_t>(pixels.x());
    const auto y = static_cast<std::int32_t>(pixels.y());
    switch (event) {
    case DragEvent::Entered:
        layer.dispatchDragEntered(type, record, x, y);
        // A pointer that stays where the drag entered sends no moved.
        state.draggedLastPosition = pixels;
        break;
    case DragEvent::Moved:
        layer.dispatchDragMoved(type, record, x, y);
        // Of the four events only a move also steps the application, by the fixed kUpdateElapsed.
        app_.update(kUpdateElapsed);
        state.draggedLastPosition = pixels;
        break;
    case DragEvent::Dropped:
        layer.dispatchDragDroped(type, record, x, y);
        break;
    case DragEvent::Exited:
        layer.dispatchDragExited(type, record, x, y);
        break;
    }
}

// --- The cells' pans ---------------------------------------------------------------------

namespace {

QPointF fingerInRoot(const QWidget* root, toolkit::GestureRecognizer* pan) {
    return inRoot(root, pan->view(), pan->location());
}

} // namespace

// Began, Changed and Ended start, move and release the drag; the remaining states count as a
// cancel. On Ended the item becomes the chosen object even when the finger is still over the
// browser, because the index is set before endCellDrag looks at where the release happened.
void BuildViewController::handleObjectCellPan(editorpanels::ObjCell* cell, toolkit::GestureRecognizer* pan,
                                              const toolkit::IndexPath& path) {
    switch (pan->state()) {
    case PanState::Began:
        beginCellDrag(cell, pan, path);
        if (QLabel* label = cell->newObjectLabel()) label->hide();
        break;
    case PanState::Changed:
        moveCellDrag(cell, pan);
        break;
    case PanState::Ended:
        state.objIndex = path.item;
        outlets_.browserCollectionView->reloadData();
        if (!isTutorialDropStep(state.tutorialKey))
            outlets_.browserCollectionView->scrollToItem(
                path, toolkit::CollectionView::ScrollPosition::CenteredHorizontally, false);
        endCellDrag(cell, pan);
        break;
    default:
        // The exited goes out first, while the drag's index is still there to find the record. The
        // null pan then tells endCellDrag to skip the release, so a cancelled drag drops nothing
        // and the cell only springs back.
        sendGridDragEvent(DragEvent::Exited, dragPixelPosition(fingerInRoot(this, pan)));
        endCellDrag(cell, nullptr);
        break;
    }
}

// Runs the same steps as the object cell's pan, but remembers the item in textureIndex, has no
// label to hide and centres the item whatever tutorial step is showing.
void BuildViewController::handleTextureCellPan(editorpanels::TextureCell* cell,
                                               toolkit::GestureRecognizer* pan,
                                               const toolkit::IndexPath& path) {
    switch (pan->state()) {
    case PanState::Began:
        beginCellDrag(cell, pan, path);
        break;
    case PanState::Changed:
        moveCellDrag(cell, pan);
        break;
    case PanState::Ended:
        state.textureIndex = path.item;
        outlets_.browserCollectionView->reloadData();
        outlets_.browserCollectionView->scrollToItem(
            path, toolkit::CollectionView::ScrollPosition::CenteredHorizontally, false);
        endCellDrag(cell, pan);
        break;
    default:
        sendGridDragEvent(DragEvent::Exited, dragPixelPosition(fingerInRoot(this, pan)));
        endCellDrag(cell, nullptr);
        break;
    }
}

void BuildViewController::closeBrowserForDrag() {
    // The browser makes way only in size class CR or in a tutorial project; elsewhere it stays
    // open during the drag.
    if (toolkit::SizeClass::caseOf(this) != toolkit::SizeClass::Case::CR && !isTutorialProject()) return;
    deselectSenderButton();
    closeBrowser();
}

void BuildViewController::beginCellDrag(editorpanels::CatalogueDragCell* cell,
                                        toolkit::GestureRecognizer* pan, const toolkit::IndexPath& path) {
    // Taken before the cell moves, in its parent's coordinates, because endCellDrag springs the
    // cell back to this centre.
    state.initialCellCenter = QRectF(cell->geometry()).center();
    // The grid must not scroll under a dragged cell. Both ways out, endCellDrag and
    // finishCellDrag, switch scrolling on again; a new way of ending the drag has to do so too.
    outlets_.browserCollectionView->setScrollEnabled(false);
    // The grabbed point inside the cell. It stays fixed for the whole drag, and moveCellDrag
    // measures each step against it.
    state.locationPoint = pan->location();
    state.dragIndexPath = path.item;
    cell->raise();
    // Comes after the drag state is stored, since closing can take the cell away and the pointer
    // callbacks below work from that state alone.
    closeBrowserForDrag();
    // The closed browser's grid may have taken the cell back, and its pan with it: the
    // drag then follows the pointer itself until the release.
    if (cell->isHidden() || cell->cellPan() != pan) {
        // The callbacks capture the screen but neither the cell nor the pan, which may by now
        // serve another item or none.
        followPointerUntilRelease(
            this, [this](QPointF global) { followCellFinger(QPointF(mapFromGlobal(global.toPoint()))); },
            [this](QPointF global) { finishCellDrag(QPointF(mapFromGlobal(global.toPoint()))); });
    }
}

// A cell's drag let go at `finger`: over the browser it leaves the scene; elsewhere the
// item is remembered as the browser's chosen one, brought into sight, and dropped. `cell`,
// when the drag still holds it, is raised above the grid for its spring back.
void BuildViewController::releaseGridDrag(QPointF finger, QWidget* cell) {
    // Callers check state.dragIndexPath before coming here, as the drop further down dereferences
    // it.
    if (overBrowser(this, outlets_.browserContainerView, finger)) {
        sendGridDragEvent(DragEvent::Exited, dragPixelPosition(finger));
        return;
    }
    if (cell) cell->raise();
    dropGridItem(*state.dragIndexPath, dragPixelPosition(finger));
}

// Shared by the cell pans' release and by a session's drop on the scene, so both leave the browser
// with the same chosen item.
void BuildViewController::dropGridItem(int item, QPoint pixels) {
    if (state.collectionType == CollectionType::texture)
        state.textureIndex = item;
    else
        state.objIndex = item;
    toolkit::CollectionView* grid = outlets_.browserCollectionView;
    grid->reloadData();
    grid->scrollToItem(toolkit::IndexPath{0, item},
                       toolkit::CollectionView::ScrollPosition::CenteredHorizontally, false);
    // state.dragIndexPath must still hold the item here, since the record is found through it;
    // callers clear it only after this returns.
    sendGridDragEvent(DragEvent::Dropped, pixels);
}

// Ends a drag whose cell was lost to the closing browser. It does the work of endCellDrag without
// a cell, so nothing springs back.
void BuildViewController::finishCellDrag(QPointF finger) {
    if (!state.dragIndexPath || *state.dragIndexPath < 0) return;
    toolkit::CollectionView* grid = outlets_.browserCollectionView;
    releaseGridDrag(finger, nullptr);
    grid->reloadData();
    grid->setScrollEnabled(true);
    state.isDragging = false;
    // The drag is over: the cell's pan, when it outlived the closing browser and ends on
    // the same release, finds no drag to drop a second time (an empty drop that the core
    // takes for an aborted one).
    state.dragIndexPath = -1;
}

namespace {

// Sees the window's mouse events (each comes to its window first, then to a widget).
class PointerFollower : public QObject {
public:
    PointerFollower(QObject* owner, std::function<void(QPointF)> moved, std::function<void(QPointF)> released)
        : QObject(owner), moved_(std::move(moved)), released_(std::move(released)) {
        // The filter sits on the application, so the pointer is followed whichever widget holds
        // it. The owner is the QObject parent: if it is destroyed in mid drag, the follower and
        // its callbacks go with it.
        qApp->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // Widgets receive the same mouse events after the window; reacting to those as well would
        // report one move several times.
        if (!qobject_cast<QWindow*>(watched)) return false;
        if (event->type() == QEvent::MouseMove) {
            moved_(static_cast<QMouseEvent*>(event)->globalPosition());
        } else if (event->type() == QEvent::MouseButtonRelease) {
            // Unhooked before the callback runs, so that a further release or move during it
            // cannot call back again.
            qApp->removeEventFilter(this);
            const QPointF at = static_cast<QMouseEvent*>(event)->globalPosition();
            // Deletion waits for the event loop, so released_ is still alive when it is called on
            // the next line.
            deleteLater();
            released_(at);
        }
        // Nothing is swallowed: widgets and recognizers still get the event, including the
        // release. That is why a cell's own pan can end on the same release as finishCellDrag.
        return false;
    }

private:
    std::function<void(QPointF)> moved_;
    std::function<void(QPointF)> released_;
};

} // namespace

void BuildViewController::followPointerUntilRelease(QObject* owner, std::function<void(QPointF)> moved,
                                                    std::function<void(QPointF)> released) {
    // No handle is kept. The follower deletes itself at the first release, or earlier together
    // with its owner.
    new PointerFollower(owner, std::move(moved), std::move(released));
}

void BuildViewController::moveCellDrag(editorpanels::CatalogueDragCell* cell,
                                       toolkit::GestureRecognizer* pan) {
    if (!state.dragIndexPath || *state.dragIndexPath < 0) return;
    // The pan's location is in the cell's points where the cell stood when the pointer moved
    // (the grid may have laid it back in its slot since the last move): the finger is read
    // there, before the cell follows it.
    const QPointF finger = fingerInRoot(this, pan);
    // Both points are in the cell's own coordinates, so the difference is how far the finger has
    // left the grabbed spot. Grabbed at (20, 30) with the finger now at (26, 27), the cell moves
    // by (6, -3) and the spot is under the finger again. As the cell carries its coordinates
    // along, locationPoint needs no update.
    const QPointF offset = pan->location() - state.locationPoint;
    cell->move(cell->pos() + offset.toPoint());
    cell->raise();
    followCellFinger(finger);
}

// Called for each move, from the cell's pan or from the pointer follower. The first position
// outside the browser sends entered and sets isDragging, later ones send moved. A drag that never
// leaves the browser thus never enters the scene.
void BuildViewController::followCellFinger(QPointF finger) {
    // Back over the browser, the core keeps the drag where it was last.
    if (overBrowser(this, outlets_.browserContainerView, finger)) return;
    if (!state.isDragging) {
        sendGridDragEvent(DragEvent::Entered, dragPixelPosition(finger));
        state.isDragging = true;
    } else {
        sendGridDragEvent(DragEvent::Moved, dragPixelPosition(finger));
    }
}

void BuildViewController::endCellDrag(editorpanels::CatalogueDragCell* cell,
                                      toolkit::GestureRecognizer* pan) {
    // When finishCellDrag has already closed this drag the index is -1, and the cell's late end
    // stops here.
    if (!state.dragIndexPath || *state.dragIndexPath < 0) return;
    toolkit::CollectionView* grid = outlets_.browserCollectionView;
    if (pan) {
        const QPointF finger = fingerInRoot(this, pan);
        releaseGridDrag(finger, cell);
        if (auto* recognizer = qobject_cast<toolkit::PanRecognizer*>(pan)) recognizer->setTranslation({});
    }
    grid->reloadData();
    grid->setScrollEnabled(true);
    if (state.initialCellCenter) {
        const QRectF frame(QPointF(0, 0), QSizeF(cell->size()));
        // The animation drives the top left corner, so the stored centre is shifted by half the
        // cell's size: centre (150, 60) with a cell of 100 by 80 gives (100, 20).
        const QPointF topLeft = *state.initialCellCenter - frame.center();
        toolkit::Animator::Timing timing;
        timing.duration = kCellReturnDuration;
        timing.spring = toolkit::Spring{kCellReturnDamping, kCellReturnVelocity};
        toolkit::Animator::shared().animate(cell, "pos", topLeft.toPoint(), timing);
    }
    // Cleared so that the next drag starts with entered rather than moved.
    state.isDragging = false;
}

// --- The copy view's pan -----------------------------------------------------------------

void BuildViewController::handleCopyViewPan(toolkit::GestureRecognizer* pan) {
    // The copy view stays in place and no browser test applies, so entered is sent as soon as the
    // pan begins, at the finger's position.
    const QPoint pixels = dragPixelPosition(fingerInRoot(this, pan));
    switch (pan->state()) {
    case PanState::Began:
        sendViewDragEvent(DragEvent::Entered, pixels);
        break;
    case PanState::Changed:
        sendViewDragEvent(DragEvent::Moved, pixels);
        break;
    case PanState::Ended:
        sendViewDragEvent(DragEvent::Dropped, pixels);
        break;
    default:
        sendViewDragEvent(DragEvent::Exited, pixels);
        break;
    }
}

void BuildViewController::installCopyViewPan() {
    auto* pan = new toolkit::PanRecognizer(outlets_.copyView);
    // The name is a key: the session code finds this pan by it among the copy view's direct
    // children, to switch it off while a session runs. A changed name would let the pan and the
    // session send events side by side.
    pan->setObjectName(QStringLiteral("didPanView"));
    pan->addTarget(this, [this](toolkit::GestureRecognizer& recognizer) { handleCopyViewPan(&recognizer); });
}

// --- The pans' delegate ------------------------------------------------------------------

bool BuildViewController::dragGestureRecognizesSimultaneously(toolkit::GestureRecognizer& recognizer) const {
    // Pans may run together with other gestures; a recognizer of another kind gets no such
    // permission here.
    return qobject_cast<toolkit::PanRecognizer*>(&recognizer) != nullptr;
}

bool BuildViewController::dragGestureShouldBegin(toolkit::GestureRecognizer& recognizer) {
    const auto* pan = qobject_cast<toolkit::PanRecognizer*>(&recognizer);
    if (!pan) return true;
    const QPointF velocity = pan->velocity();
    // Only a mainly sideways pan begins. A velocity of (300, -120) starts one and (80, 200) does
    // not; equal speeds, including zero, do. Other recognizers have already been let through
    // above.
    return std::abs(velocity.x()) >= std::abs(velocity.y());
}

// --- Previews ----------------------------------------------------------------------------

toolkit::DragPreview BuildViewController::makeDragPreview(const QImage& thumbnail) {
    QSizeF size = thumbnail.size();
    if (!isHomeLevel()) {
        const double width = state.cellWidth / 2.0;
        // Half the cell's size, and square for an object: with cells of 120 by 160, an object's
        // preview is 60 by 60 and a material's 60 by 80. dragIsObject_ therefore has to be set
        // before this call, as makeDragItems and sceneDropExit do.
        const double height = dragIsObject_ ? width : state.cellHeight / 2.0;
        size = QSizeF(width, height);
    }
    toolkit::DragPreview preview;
    // A width or height of zero, as with a null thumbnail at home level, leaves the image
    // unscaled.
    preview.image = size.isEmpty()
                        ? thumbnail
                        : thumbnail.scaled(size.toSize(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    QPainterPath clip;
    clip.addRoundedRect(QRectF(QPointF(0, 0), size), kDragPreviewRadius, kDragPreviewRadius);
    preview.clip = clip;
    // The stored copy also serves as a flag: the scene's drop update clears it when it hides the
    // preview, and the grid's builds a new one when it finds none.
    dragPreview = preview;
    return preview;
}

} // namespace editor
