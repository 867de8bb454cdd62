// CollectionView: in-app drag and drop of its items, their context menus, and the end of
// the view (which needs the drag bridge whole).
#include <QLineF>
#include <QScroller>

#include "GUI/Toolkit/BatchUpdate.h"
#include "GUI/Toolkit/CollectionView.h"
#include "GUI/Toolkit/CollectionViewDelegate.h"
#include "GUI/Toolkit/ContextMenuInteraction.h"
#include "GUI/Toolkit/DragController.h"
#include "GUI/Toolkit/DragSource.h"
#include "GUI/Toolkit/DropTarget.h"
#include "GUI/Toolkit/PanRecognizer.h"

namespace toolkit {

namespace {

DropOperation toDropOperation(CollectionDropOperation operation) {
    switch (operation) {
    case CollectionDropOperation::Forbidden:
        return DropOperation::Forbidden;
    case CollectionDropOperation::Copy:
        return DropOperation::Copy;
    case CollectionDropOperation::Move:
        return DropOperation::Move;
    case CollectionDropOperation::Cancel:
        break;
    }
    return DropOperation::Cancel;
}

CollectionDropOperation toCollectionOperation(DropOperation operation) {
    switch (operation) {
    case DropOperation::Forbidden:
        return CollectionDropOperation::Forbidden;
    case DropOperation::Copy:
        return CollectionDropOperation::Copy;
    case DropOperation::Move:
        return CollectionDropOperation::Move;
    case DropOperation::Cancel:
        break;
    }
    return CollectionDropOperation::Cancel;
}

} // namespace

// Answers the view's DragController, as source and as drop target, with the delegate's
// hooks, in index paths. Points are the viewport's.
class CollectionView::DragBridge : public DragSource, public DropTarget {
public:
    explicit DragBridge(CollectionView& view) : view_(view) {}

    QList<DragItem> dragItems(QPointF at) override {
        origin_.reset();
        CollectionViewDelegate* delegate = view_.delegate();
        const std::optional<IndexPath> path = view_.indexPathAt(at.toPoint());
        if (!delegate || !path) return {};
        QList<DragItem> items;
        for (const CollectionDragItem& item : delegate->dragItems(view_, *path))
            items.append(DragItem{item.type, item.payload, {}});
        if (!items.isEmpty()) origin_ = path;
        return items;
    }

    DragPreview liftPreview(const DragItem&) override {
        DragPreview preview;
        if (!origin_) return preview;
        if (CollectionViewDelegate* delegate = view_.delegate())
            if (std::optional<DragPreview> own = delegate->dragPreview(view_, *origin_)) return *own;
        preview.view = view_.visibleCell(*origin_);
        return preview;
    }

    // The drag, not the scroller, follows the pointer from here on.
    void dragWillBegin(DragSession&) override { view_.scroller()->stop(); }

    void dragDidEnd(DragSession&, DropOperation) override { origin_.reset(); }

    bool canHandle(const DragSession& session) override {
        return view_.delegate() && !session.items().isEmpty();
    }

    DropProposal dragMoved(DragSession& session) override {
        CollectionViewDelegate* delegate = view_.delegate();
        const std::optional<IndexPath> path = view_.indexPathAt(session.location(view_.viewport()).toPoint());
        if (!delegate || !path) return {};
        const CollectionDropOperation operation =
            delegate->dropOperation(view_, session.items().front().type, *path);
        return DropProposal{toDropOperation(operation), path};
    }

    void performDrop(DragSession& session, const DropProposal& proposal) override {
        CollectionViewDelegate* delegate = view_.delegate();
        if (!delegate || !proposal.destination) return;
        QList<CollectionDragItem> items;
        for (const DragItem& item : session.items())
            items.append(CollectionDragItem{item.type, item.payload});
        delegate->performDrop(view_, items, *proposal.destination, toCollectionOperation(proposal.operation));
    }

private:
    CollectionView& view_;
    std::optional<IndexPath> origin_; // the item a drag began on
};

CollectionView::~CollectionView() {
    // The controller ends a running session on its way out, telling the bridge; so the
    // controller and the target's link go before the bridge does.
    DragController::setDropTarget(viewport(), nullptr);
    delete dragController_;
    delete contextMenus_;
    delete dragBridge_;
}

namespace {

// How far the pointer goes from the press before a drag of the item begins (as the
// controller's own pan would).
constexpr double kDragStartDistance = PanRecognizer::kDefaultMinimumDistance;

// The scroller's start distance (in metres) while an item with drag items is pressed: far
// enough that it never takes that press over.
constexpr double kScrollerHeldOff = 1000;

} // namespace

bool CollectionView::pressForDrag(QPointF at) {
    if (dragPress_) holdOffScroller(false); // a press whose release never came
    dragPress_.reset();
    if (!delegate_ || dragController_->isDragging()) return false;
    const std::optional<IndexPath> path = indexPathAt(at.toPoint());
    if (!path || delegate_->dragItems(*this, *path).isEmpty()) return false;
    dragPress_ = at;
    holdOffScroller(true);
    return true;
}

void CollectionView::holdOffScroller(bool hold) {
    // The press drags the item, not the content: the scroller must not start on it, for
    // once it does it keeps the moves and the release to itself.
    QScroller* scroller = this->scroller();
    QScrollerProperties properties = scroller->scrollerProperties();
    if (hold) scrollerDragStart_ = properties.scrollMetric(QScrollerProperties::DragStartDistance);
    properties.setScrollMetric(QScrollerProperties::DragStartDistance,
                               hold ? QVariant(kScrollerHeldOff) : scrollerDragStart_);
    scroller->setScrollerProperties(properties);
}

bool CollectionView::moveForDrag(QPointF at) {
    if (!dragPress_) return false;
    if (!dragController_->isDragging()) {
        if (QLineF(*dragPress_, at).length() < kDragStartDistance) return true;
        clearPress(); // a drag is no click
        if (!dragController_->begin(*dragPress_)) return true;
    }
    dragController_->move(at);
    return true;
}

bool CollectionView::releaseForDrag(QPointF at) {
    if (!dragPress_) return false;
    dragPress_.reset();
    holdOffScroller(false);
    if (!dragController_->isDragging()) return false; // a click
    dragController_->move(at);
    dragController_->end();
    return true;
}

void CollectionView::initInteractions() {
    dragBridge_ = new DragBridge(*this);
    dragController_ = new DragController(viewport(), dragBridge_);
    // The view follows the pointer itself (its scroller shares the presses), so the
    // controller's own pan stays off.
    dragController_->recognizer()->setEnabled(false);
    DragController::setDropTarget(viewport(), dragBridge_);
    contextMenus_ = new ContextMenuInteraction(
        viewport(), [this](QPointF at) -> std::optional<ContextMenuInteraction::Configuration> {
            const std::optional<IndexPath> path = indexPathAt(at.toPoint());
            if (!path || !delegate_) return std::nullopt;
            return delegate_->contextMenu(*this, *path, at);
        });
}

} // namespace toolkit
