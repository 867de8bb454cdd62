// Catalogue drag and drop, the in-app sessions: a long press on a grid cell, on a detail
// view's image or on the copy view's image starts one; while it runs, a 0.01 s timer
// polls the session's own pointer position and sends moved; the render view, the bars and
// panels over it and the grid take its drop. A session ends with exactly one dropped or
// exited for the core, and leaves the screen's drag state clean for the next one.
#include <QPainterPath>
#include <QRectF>

#include "GUI/Bindings/Application.h"
#include "GUI/Editor/BuildViewController.h"
#include "GUI/EditorPanels/BrowserHeader.h"
#include "GUI/EditorPanels/CameraView.h"
#include "GUI/EditorPanels/CatalogueDragCell.h"
#include "GUI/EditorPanels/ContextualMenu.h"
#include "GUI/EditorPanels/CopyView.h"
#include "GUI/EditorPanels/DetailTextureView.h"
#include "GUI/EditorPanels/DetailView.h"
#include "GUI/EditorPanels/DirectionalPad.h"
#include "GUI/EditorPanels/EditBar.h"
#include "GUI/EditorPanels/HomeBar.h"
#include "GUI/EditorPanels/SurfaceView.h"
#include "GUI/EditorPanels/ToolBar.h"
#include "GUI/EditorPanels/ToolEditBar.h"
#include "GUI/EditorPanels/ViewBar.h"
#include "GUI/Toolkit/Button.h"
#include "GUI/Toolkit/CollectionView.h"
#include "GUI/Toolkit/DragController.h"
#include "GUI/Toolkit/DragSource.h"
#include "GUI/Toolkit/ImageOps.h"
#include "GUI/Toolkit/ImageView.h"
#include "GUI/Toolkit/LongPressRecognizer.h"
#include "GUI/Toolkit/PanRecognizer.h"
#include "GUI/Toolkit/RenderView.h"
#include "GUI/Toolkit/Scheduler.h"
#include "GUI/Toolkit/StyledView.h"

namespace editor {

using editorpanels::CollectionType;
using toolkit::DragSession;
using toolkit::DropOperation;
using toolkit::GestureRecognizer;

namespace {

QPainterPath roundedPath(double width, double height) {
    QPainterPath path;
    path.addRoundedRect(QRectF(0, 0, width, height), BuildViewController::kDragPreviewRadius,
                        BuildViewController::kDragPreviewRadius);
    return path;
}

} // namespace

// A long press on a view that drives an in-app session of its own controller (whose pan
// stays off): the press held still begins the session, the moves move it, the release
// drops or cancels it. A grid cell's drags carry its item; an image's, the detail's or the
// copy view's record. A child of its view.
class BuildViewController::HeldDrag : public QObject, public toolkit::DragSource {
public:
    HeldDrag(BuildViewController& screen, QWidget* view, editorpanels::CatalogueDragCell* cell)
        : QObject(view), screen_(screen), view_(view), cell_(cell) {
        setObjectName(QStringLiteral("catalogueHeldDrag"));
        controller_ = new toolkit::DragController(view, this);
        controller_->recognizer()->setEnabled(false);
        press_ = new toolkit::LongPressRecognizer(view);
        press_->setObjectName(QStringLiteral("catalogueDragPress"));
        press_->addTarget(this, [this](GestureRecognizer& press) { follow(press); });
    }

    QList<toolkit::DragItem> dragItems(QPointF) override {
        return cell_ ? screen_.gridDragItems(cell_) : screen_.viewDragItems();
    }
    toolkit::DragPreview liftPreview(const toolkit::DragItem&) override {
        return cell_ ? screen_.gridLiftPreview(cell_) : screen_.viewLiftPreview(view_);
    }
    void dragWillBegin(DragSession&) override {
        if (cell_)
            screen_.gridDragWillBegin(controller_);
        else
            screen_.viewDragWillBegin(controller_);
    }
    void dragDidEnd(DragSession& session, DropOperation) override {
        if (cell_)
            screen_.gridDragDidEnd(session, cell_);
        else
            screen_.viewDragDidEnd(session);
    }

private:
    // The press begins the session; from then on the pointer is followed at the window,
    // since the source view may go (a cell the closing browser takes back).
    void follow(GestureRecognizer& press) {
        if (press.state() != GestureRecognizer::State::Began || following_) return;
        if (!controller_->begin(press.location())) return;
        following_ = true;
        screen_.followPointerUntilRelease(
            this,
            [this](QPointF global) {
                if (controller_->isDragging()) controller_->move(view_->mapFromGlobal(global));
            },
            [this](QPointF global) {
                following_ = false;
                if (!controller_->isDragging()) return;
                controller_->move(view_->mapFromGlobal(global));
                controller_->end();
            });
    }

    BuildViewController& screen_;
    QWidget* view_;
    QPointer<editorpanels::CatalogueDragCell> cell_;
    toolkit::DragController* controller_ = nullptr;
    toolkit::LongPressRecognizer* press_ = nullptr;
    bool following_ = false;
};

// The drop targets: the render view and the bars and panels over it (the scene), and the
// grid, which cancels what is dropped on it.
class BuildViewController::CatalogueDrops : public QObject {
public:
    explicit CatalogueDrops(BuildViewController& screen) : QObject(&screen), scene(screen), grid(screen) {}

    struct Scene : toolkit::DropTarget {
        explicit Scene(BuildViewController& screen) : screen(screen) {}
        bool canHandle(const DragSession& session) override { return screen.dropShouldHandle(session); }
        void dragEntered(DragSession&) override { screen.state.dropCancelled = false; }
        toolkit::DropProposal dragMoved(DragSession& session) override {
            return {screen.sceneDropUpdate(session), std::nullopt};
        }
        void dragExited(DragSession& session) override { screen.sceneDropExit(session); }
        void performDrop(DragSession& session, const toolkit::DropProposal&) override {
            screen.scenePerformDrop(session);
        }
        BuildViewController& screen;
    };
    struct Grid : toolkit::DropTarget {
        explicit Grid(BuildViewController& screen) : screen(screen) {}
        bool canHandle(const DragSession& session) override { return screen.dropShouldHandle(session); }
        toolkit::DropProposal dragMoved(DragSession& session) override {
            return {screen.gridDropUpdate(session), std::nullopt};
        }
        void performDrop(DragSession& session, const toolkit::DropProposal&) override {
            screen.gridPerformDrop(session);
        }
        BuildViewController& screen;
    };

    Scene scene;
    Grid grid;
};

// --- Installing --------------------------------------------------------------------------

void BuildViewController::installCatalogueDrops() {
    // The screen appears again after every full-screen screen it presents: once.
    if (catalogueDrops_) return;
    catalogueDrops_ = new CatalogueDrops(*this);
    toolkit::DropTarget* scene = &catalogueDrops_->scene;
    const BuildViewOutlets& o = outlets_;
    for (QWidget* view : {static_cast<QWidget*>(glkView_), static_cast<QWidget*>(o.browserHeader.data()),
                          static_cast<QWidget*>(o.viewBar.data()), static_cast<QWidget*>(o.copyView.data())})
        if (view) toolkit::DragController::setDropTarget(view, scene);
    // The grid answers drops itself: a drop there cancels the drag.
    if (o.browserCollectionView)
        toolkit::DragController::setDropTarget(o.browserCollectionView->viewport(), &catalogueDrops_->grid);
    const QList<QWidget*> panels{o.homeBar,    o.toolEditBar,   o.developerButton, o.surfaceView,
                                 o.cameraView, o.compassView,   o.directionalPad,  o.toolBar,
                                 o.editBar,    o.contextualMenu};
    for (QWidget* view : panels)
        if (view) toolkit::DragController::setDropTarget(view, scene);
    if (o.copyView && o.copyView->imageView()) enableViewSystemDrag(o.copyView->imageView());
}

void BuildViewController::enableCellSystemDrag(editorpanels::CatalogueDragCell* cell) {
    if (!cell || cell->findChild<QObject*>(QStringLiteral("catalogueHeldDrag"), Qt::FindDirectChildrenOnly))
        return;
    new HeldDrag(*this, cell, cell);
}

void BuildViewController::enableViewSystemDrag(QWidget* image) {
    if (!image || image->findChild<QObject*>(QStringLiteral("catalogueHeldDrag"), Qt::FindDirectChildrenOnly))
        return;
    new HeldDrag(*this, image, nullptr);
}

// --- Items and previews ------------------------------------------------------------------

QList<toolkit::DragItem> BuildViewController::makeDragItems(const bindings::DragRecord& record) {
    std::string id;
    if (const auto* object = std::get_if<bindings::ObjectInformation>(&record)) {
        id = object->getId();
        dragIsObject_ = true;
        dragThumbnail_ = toolkit::ImageOps::toQImage(object->getObjectThumbnail());
    } else if (const auto* material = std::get_if<bindings::MaterialInformation>(&record)) {
        id = material->getId();
        dragIsObject_ = false;
        dragThumbnail_ = toolkit::ImageOps::toQImage(material->getMaterialThumbnail());
    } else {
        return {};
    }
    makeDragPreview(dragThumbnail_);
    const QString identifier = QString::fromStdString(id);
    return {toolkit::DragItem{QString::fromLatin1(kCatalogueDragType), identifier.toUtf8(), identifier}};
}

QList<toolkit::DragItem> BuildViewController::gridDragItems(editorpanels::CatalogueDragCell* cell) {
    if (!cell->dragIndexPath()) return {};
    state.dragIndexPath = cell->dragIndexPath()->item;
    // The cell's own pan must not run along with the session.
    if (toolkit::PanRecognizer* pan = cell->cellPan()) pan->setEnabled(false);
    if (isHomeLevel()) return {};
    return makeDragItems(gridRecordAt(*state.dragIndexPath));
}

QList<toolkit::DragItem> BuildViewController::viewDragItems() {
    if (outlets_.copyView && !outlets_.copyView->isHidden()) {
        const std::optional<int> index = state.copyIndexPath;
        if (!index || *index < 0 || *index >= static_cast<int>(state.copiedObj.size())) return {};
        return makeDragItems(state.copiedObj[static_cast<size_t>(*index)]);
    }
    if (state.collectionType == CollectionType::texture)
        return state.detailTex.empty() ? QList<toolkit::DragItem>{} : makeDragItems(state.detailTex.front());
    return state.detailObj.empty() ? QList<toolkit::DragItem>{} : makeDragItems(state.detailObj.front());
}

toolkit::DragPreview BuildViewController::gridLiftPreview(editorpanels::CatalogueDragCell* cell) {
    toolkit::DragPreview preview;
    preview.view = cell;
    if (!isHomeLevel())
        preview.clip = roundedPath(state.cellWidth, dragIsObject_ ? state.cellWidth : state.cellHeight);
    return preview;
}

toolkit::DragPreview BuildViewController::viewLiftPreview(QWidget* image) {
    toolkit::DragPreview preview;
    if (!image) return preview;
    preview.view = image;
    if (detailTextureView && image == detailTextureView->imageView())
        preview.clip = roundedPath(image->height(), image->height());
    else if (outlets_.copyView && image == outlets_.copyView->imageView())
        preview.clip = roundedPath(outlets_.copyView->width(), outlets_.copyView->height());
    else
        preview.clip = roundedPath(image->width(), image->height());
    return preview;
}

// --- The sources' sessions ---------------------------------------------------------------

QPoint BuildViewController::sessionPixels(const DragSession& session) const {
    return dragPixelPosition(session.location(this));
}

void BuildViewController::startDragTimer(bool fromGrid) {
    stopDragTimer();
    toolkit::Scheduler* scheduler = toolkit::Scheduler::instance();
    if (!scheduler) return;
    dragTimer_ = scheduler->every(this, kDragPollInterval, [this, fromGrid] {
        const DragSession* session = activeDrag_ ? activeDrag_->session() : nullptr;
        if (!session) return stopDragTimer();
        if (fromGrid)
            sendGridDragEvent(DragEvent::Moved, sessionPixels(*session));
        else
            sendViewDragEvent(DragEvent::Moved, sessionPixels(*session));
    });
}

void BuildViewController::stopDragTimer() {
    if (dragTimer_ == 0) return;
    if (toolkit::Scheduler* scheduler = toolkit::Scheduler::instance()) scheduler->cancel(dragTimer_);
    dragTimer_ = 0;
}

void BuildViewController::gridDragWillBegin(toolkit::DragController* controller) {
    closeBrowserForDrag();
    state.dropCancelled = false;
    state.isDraggedFromCollectionView = true;
    activeDrag_ = controller;
    // At once, though the pointer is still over the browser.
    sendGridDragEvent(DragEvent::Entered, sessionPixels(*controller->session()));
    startDragTimer(true);
}

void BuildViewController::gridDragDidEnd(DragSession& session, editorpanels::CatalogueDragCell* cell) {
    if (state.isDraggedFromCollectionView) {
        // No drop ended it: the core's group is cancelled, unless that happened already.
        if (state.dragIndexPath && *state.dragIndexPath >= 0)
            sendGridDragEvent(DragEvent::Exited, sessionPixels(session));
        state.dragIndexPath = -1;
        state.isDraggedFromCollectionView = false;
        state.draggedLastPosition = QPoint(-1, -1);
        stopDragTimer();
    }
    if (cell && cell->cellPan()) cell->cellPan()->setEnabled(true);
    activeDrag_ = nullptr;
    dragPreview.reset();
}

namespace {

// The copy view's own pan stays out of a session started on its image.
void enableCopyViewPan(editorpanels::CopyView* copyView, bool enabled) {
    if (!copyView) return;
    if (auto* pan = copyView->findChild<toolkit::PanRecognizer*>(QStringLiteral("didPanView"),
                                                                 Qt::FindDirectChildrenOnly))
        pan->setEnabled(enabled);
}

} // namespace

void BuildViewController::viewDragWillBegin(toolkit::DragController* controller) {
    enableCopyViewPan(outlets_.copyView, false);
    state.dropCancelled = !state.isDraggedFromCollectionView;
    viewDragCancelled_ = false;
    activeDrag_ = controller;
    sendViewDragEvent(DragEvent::Entered, sessionPixels(*controller->session()));
    startDragTimer(false);
}

void BuildViewController::viewDragDidEnd(DragSession& session) {
    if (state.dropCancelled) {
        // Ended outside every drop target.
        sendViewDragEvent(DragEvent::Exited, sessionPixels(session));
        state.dropCancelled = false;
        state.draggedLastPosition = QPoint(-1, -1);
        stopDragTimer();
    }
    viewDragCancelled_ = false;
    activeDrag_ = nullptr;
    dragPreview.reset();
    enableCopyViewPan(outlets_.copyView, true);
}

// --- The targets -------------------------------------------------------------------------

bool BuildViewController::dropShouldHandle(const DragSession& session) const {
    return session.hasItemOfType(QString::fromLatin1(kCatalogueDragType));
}

DropOperation BuildViewController::sceneDropUpdate(DragSession& session) {
    // Over the scene the core draws the dragged thing: the preview goes.
    if (dragPreview) {
        session.setPreviewVisible(false);
        dragPreview.reset();
    }
    const bool fromGrid = state.isDraggedFromCollectionView;
    if (fromGrid && (!state.dragIndexPath || *state.dragIndexPath < 0)) return DropOperation::Cancel;
    if (!fromGrid && viewDragCancelled_) return DropOperation::Cancel;
    const QPointF at = session.location(this);
    const QRectF frame(geometry());
    const bool inEdgeBand = at.x() <= kDragEdgeNear || at.x() >= frame.x() + frame.width() - kDragEdgeRight ||
                            at.y() <= kDragEdgeNear || at.y() >= frame.y() + frame.height() - kDragEdgeBottom;
    if (inEdgeBand) {
        if (fromGrid) {
            sendGridDragEvent(DragEvent::Exited, sessionPixels(session));
            state.dragIndexPath = -1;
        } else {
            sendViewDragEvent(DragEvent::Exited, sessionPixels(session));
            state.dropCancelled = false;
            viewDragCancelled_ = true;
        }
        state.draggedLastPosition = QPoint(-1, -1);
        stopDragTimer();
        return DropOperation::Cancel;
    }
    if (!dropShouldHandle(session)) return DropOperation::Cancel;
    return DropOperation::Move;
}

void BuildViewController::sceneDropExit(DragSession& session) {
    if (state.isDraggedFromCollectionView || viewDragCancelled_) return;
    state.dropCancelled = true;
    // The preview comes back: a material's for the material detail, else an object's.
    dragIsObject_ = !(state.collectionType == CollectionType::texture && outlets_.copyView &&
                      outlets_.copyView->isHidden());
    makeDragPreview(dragThumbnail_);
    session.setPreviewVisible(true);
}

void BuildViewController::scenePerformDrop(DragSession& session) {
    const QPoint pixels = sessionPixels(session);
    if (state.isDraggedFromCollectionView) {
        if (state.dragIndexPath && *state.dragIndexPath >= 0) dropGridItem(*state.dragIndexPath, pixels);
        state.dragIndexPath = -1;
        state.isDraggedFromCollectionView = false;
    } else {
        sendViewDragEvent(DragEvent::Dropped, pixels);
        state.dropCancelled = false;
    }
    state.draggedLastPosition = QPoint(-1, -1);
    stopDragTimer();
}

DropOperation BuildViewController::gridDropUpdate(DragSession& session) {
    if (!dragPreview) {
        makeDragPreview(dragThumbnail_);
        session.setPreviewVisible(true);
    }
    return dropShouldHandle(session) ? DropOperation::Move : DropOperation::Cancel;
}

void BuildViewController::gridPerformDrop(DragSession& session) {
    const QPoint pixels = sessionPixels(session);
    if (state.isDraggedFromCollectionView) {
        sendGridDragEvent(DragEvent::Exited, pixels);
        state.dragIndexPath = -1;
        state.isDraggedFromCollectionView = false;
    } else {
        // The copy view's image dropped back on the grid: cancelled as a view drag.
        sendViewDragEvent(DragEvent::Exited, pixels);
        state.dropCancelled = false;
    }
    state.draggedLastPosition = QPoint(-1, -1);
    stopDragTimer();
}

} // namespace editor
