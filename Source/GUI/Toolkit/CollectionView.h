#pragma once
// A scrolling view of items laid out by a FlowLayout, each item a cell: a widget tree with
// its own outlets and gestures, made by the data source from the view's reuse pools. Only
// the items in the visible area have cells; a cell that leaves it goes back to its pool
// and comes back for another item. Headers and footers are reusable views of their own
// kinds.
//
// Data goes through a data source and events through a delegate (neither owned). The view
// reads the counts when it first lays out, at reloadData() and reloadSections(), and at the
// end of each batch of updates: a data source changes its model, then tells the view what
// changed (insertItems(), deleteItems() ..., or several of them inside
// performBatchUpdates()), and the cells that stay move to their new places through the
// Animator while deleted ones fade out and inserted ones fade in. Changes that do not add
// up to the new counts are logged and shown by a full reload.
//
// Scrolling: the wheel and the keys through the scroll area; drags and flicks through a
// QScroller on the viewport (a press on a cell reaches it at once; once the drag scrolls,
// the cell's press is cancelled). Clicks select: one item at a time, or several, each click
// toggling one. A right click (the long press) on an item asks the delegate for its context
// menu, which opens through the view's ContextMenuInteraction.
//
// In-app drag and drop goes through the view's DragController: a drag that starts on an
// item the delegate gives drag items for lifts that cell (the scroller lets go of the
// press), and while a session passes over the view the delegate answers, for the item
// under the pointer, what a drop there would do; a drop that copies or moves reaches the
// delegate's performDrop with that item's index path. Dropping between items, or past the
// last one, proposes nothing.
//
// When the data source has no items, the empty-state view (when one is set) covers the
// visible area.
//
// Points: the content offset and the frames are in points; indexPathAt() takes a point in
// the viewport, which fills the view. Owned by its parent; main thread.

#include <QAbstractScrollArea>
#include <QList>
#include <QPointF>
#include <QPointer>
#include <QSizeF>
#include <QVariant>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <vector>

#include "GUI/Toolkit/CollectionReusableView.h"
#include "GUI/Toolkit/CollectionViewCell.h"
#include "GUI/Toolkit/FlowLayout.h"
#include "GUI/Toolkit/IndexPath.h"
#include "GUI/Toolkit/Layout.h"
#include "GUI/Toolkit/ReusePool.h"

class QScroller;

namespace toolkit {

class BatchUpdate;
class CollectionViewDataSource;
class CollectionViewDelegate;
class ContextMenuInteraction;
class DragController;

class CollectionView : public QAbstractScrollArea, public Layoutable {
    Q_OBJECT
    Q_PROPERTY(QPointF contentOffset READ contentOffset WRITE setContentOffset)
public:
    // Where scrollToItem() puts the item; None scrolls as little as shows it whole.
    enum class ScrollPosition { None, Top, CenteredVertically, Bottom, Left, CenteredHorizontally, Right };
    using Completion = std::function<void(bool finished)>;
    using Kind = FlowLayout::ElementKind;

    // How long the batch updates and the animated scrolls take, in seconds.
    static constexpr double kUpdateDuration = 0.3;

    // With a vertical FlowLayout.
    explicit CollectionView(QWidget* parent = nullptr);
    explicit CollectionView(std::unique_ptr<FlowLayout> layout, QWidget* parent = nullptr);
    ~CollectionView() override;

    FlowLayout& collectionLayout() { return *layout_; }
    void setCollectionLayout(std::unique_ptr<FlowLayout> layout);
    // The sizes the layout asks for changed: the frames are computed again at the next pass.
    void invalidateLayout();

    CollectionViewDataSource* dataSource() const { return dataSource_; }
    void setDataSource(CollectionViewDataSource* dataSource);
    CollectionViewDelegate* delegate() const { return delegate_; }
    void setDelegate(CollectionViewDelegate* delegate) { delegate_ = delegate; }

    // Reuse pools. A factory makes a new view when its pool is empty; the view takes it over.
    void registerCell(const QString& identifier, std::function<CollectionViewCell*()> factory);
    void registerSupplementaryView(Kind kind, const QString& identifier,
                                   std::function<CollectionReusableView*()> factory);
    // A cell for `path`: a pooled one (prepared for reuse) or a new one; for an identifier
    // nobody registered, a plain empty cell (a WARNING says so).
    CollectionViewCell* dequeueCell(const QString& identifier, const IndexPath& path);
    template <typename T> T* dequeueCell(const QString& identifier, const IndexPath& path) {
        return qobject_cast<T*>(dequeueCell(identifier, path));
    }
    CollectionReusableView* dequeueSupplementaryView(Kind kind, const QString& identifier,
                                                     const IndexPath& path);

    // The counts as last read from the data source.
    int numberOfSections() const { return static_cast<int>(counts_.size()); }
    int numberOfItems(int section) const;

    // Everything again, at the next pass; the selection is cleared.
    void reloadData();
    // These cells (and these sections) made again now, at their places.
    void reloadItems(const QList<IndexPath>& paths);
    void reloadSections(const QList<int>& sections);
    // The model has changed: deleted ones by their old index paths, inserted ones by their
    // new ones. Outside performBatchUpdates() each is a batch of its own.
    void insertItems(const QList<IndexPath>& paths);
    void deleteItems(const QList<IndexPath>& paths);
    void insertSections(const QList<int>& sections);
    void deleteSections(const QList<int>& sections);
    // Runs `changes` (which update the model and call the operations above), then shows the
    // result, animated. `completion` runs once: with true when the animation ended, false
    // when it was interrupted or the changes did not add up (the view then reloaded).
    void performBatchUpdates(const std::function<void()>& changes, Completion completion = {});

    // Visible views, after the last pass.
    CollectionViewCell* visibleCell(const IndexPath& path) const;
    QList<CollectionViewCell*> visibleCells() const;
    QList<IndexPath> indexPathsForVisibleItems() const;
    CollectionReusableView* visibleSupplementaryView(Kind kind, int section) const;
    std::optional<IndexPath> indexPathForCell(const CollectionViewCell* cell) const;
    // The item whose frame holds `point` (in the viewport).
    std::optional<IndexPath> indexPathAt(const QPoint& point);
    // An item's frame in the content.
    std::optional<QRectF> frameOfItem(const IndexPath& path);

    bool allowsSelection() const { return allowsSelection_; }
    void setAllowsSelection(bool allows);
    bool allowsMultipleSelection() const { return allowsMultipleSelection_; }
    // Leaving multiple selection keeps no more than the first selected item.
    void setAllowsMultipleSelection(bool allows);
    QList<IndexPath> selectedIndexPaths() const;
    bool isSelected(const IndexPath& path) const { return selected_.count(path) != 0; }
    // By code: the delegate is not told.
    void selectItem(const IndexPath& path, bool animated, ScrollPosition position = ScrollPosition::None);
    virtual void deselectItem(const IndexPath& path, bool animated);

    QPointF contentOffset() const;
    // Clamped to the content.
    void setContentOffset(const QPointF& offset, bool animated = false);
    QSizeF contentSize() const { return contentSize_; }
    // The layout's content size, set after each pass that changed it; an override calls
    // the base first.
    virtual void setContentSize(const QSizeF& size);
    bool isScrollEnabled() const { return scrollEnabled_; }
    // Off: neither the wheel, the keys nor a drag scrolls; code still does.
    void setScrollEnabled(bool enabled);
    void scrollToItem(const IndexPath& path, ScrollPosition position, bool animated);
    virtual void scrollRectToVisible(const QRectF& rect, bool animated);
    QScroller* scroller() const;

    // Takes `view` over (null removes the one set).
    void setEmptyStateView(QWidget* view);
    QWidget* emptyStateView() const { return emptyState_; }

    // The pass: cells for the items now in the visible area, in their places.
    void layoutSubviews() override;

    // The drags from and drops on the items, and the items' context menus (on the viewport).
    DragController* dragController() const { return dragController_; }
    ContextMenuInteraction* contextMenuInteraction() const { return contextMenus_; }

protected:
    // The views of an item and of a header or footer, from the data source; a subclass
    // adds what it shows on all of them.
    virtual CollectionViewCell* makeCell(const IndexPath& path);
    virtual CollectionReusableView* makeSupplementaryView(Kind kind, const IndexPath& path);
    // Before reading the counts anew (at a reload or at the end of a batch).
    virtual void dataWillReload() {}
    // Puts a view off the screen back in its pool (one made outside the pools is deleted).
    void recycle(CollectionReusableView* view, Kind kind);

    void scrollContentsBy(int dx, int dy) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    class DragBridge;
    using SupplementaryKey = std::pair<Kind, int>;
    // A view that came on the screen in a pass, for the delegate to hear of after it.
    struct Appearance {
        Kind kind;
        QPointer<CollectionReusableView> view;
        // A view reused since (by a pass the delegate caused) is told of by that pass.
        CollectionReusableView::Token token;
    };

    void init(std::unique_ptr<FlowLayout> layout);
    void loadCounts();
    // Reads the counts when they are not read yet (first, or after reloadData()).
    void ensureLoaded();
    void updateContentSize();
    void pass();
    void placeCells(const std::vector<FlowLayout::Attributes>& visible);
    void placeSupplementaryViews(const std::vector<FlowLayout::Attributes>& visible);
    void updateScrollRanges();
    void updateEmptyState();
    QPointF clampedOffset(const QPointF& offset) const;
    void handleClick(const IndexPath& path);
    void setCellSelected(const IndexPath& path, bool selected);
    void clearPress();
    void scrollerStateChanged(int state);
    // Drags and context menus (CollectionViewDrag.cpp).
    void initInteractions();
    // A press on an item with drag items: the scroller lets go of it, and moving past the
    // start distance begins the session. False elsewhere.
    bool pressForDrag(QPointF at);
    // The pointer moved with the button down: starts or follows the session. False when no
    // drag was pressed for.
    bool moveForDrag(QPointF at);
    // The release: drops (or cancels) a running session and gives the scroller back.
    bool releaseForDrag(QPointF at);
    void holdOffScroller(bool hold);
    // Batches (CollectionViewUpdates.cpp).
    void record(const std::function<void(BatchUpdate&)>& change);
    void applyBatch(BatchUpdate& batch, Completion completion);
    // Pools the deleted cells still fading out (all, or those of one batch).
    void finishDisappearing(const std::vector<QPointer<CollectionReusableView>>* only = nullptr);

    std::unique_ptr<FlowLayout> layout_;
    CollectionViewDataSource* dataSource_ = nullptr;
    CollectionViewDelegate* delegate_ = nullptr;
    ReusePool cellPool_;
    std::map<Kind, ReusePool> supplementaryPools_;
    std::vector<int> counts_;
    bool loaded_ = false;
    std::map<IndexPath, CollectionViewCell*> cells_;
    std::map<SupplementaryKey, CollectionReusableView*> supplementaries_;
    // Deleted cells fading out; pooled when the fade ends.
    std::vector<QPointer<CollectionReusableView>> disappearing_;
    std::unique_ptr<BatchUpdate> batch_;
    std::vector<Completion> batchCompletions_;
    std::vector<Appearance> appeared_;
    bool inPass_ = false;
    bool passAgain_ = false;
    QSizeF contentSize_;
    std::set<IndexPath> selected_;
    bool allowsSelection_ = true;
    bool allowsMultipleSelection_ = false;
    bool scrollEnabled_ = true;
    // The item pressed and not yet released or cancelled by a drag.
    std::optional<IndexPath> pressed_;
    bool userScrolled_ = false;
    QPointer<QWidget> emptyState_;
    DragBridge* dragBridge_ = nullptr; // owned; deleted after the controller
    DragController* dragController_ = nullptr;
    ContextMenuInteraction* contextMenus_ = nullptr;
    // Where a press on an item with drag items went down, until its release.
    std::optional<QPointF> dragPress_;
    QVariant scrollerDragStart_; // the scroller's own start distance, while held off
};

} // namespace toolkit
