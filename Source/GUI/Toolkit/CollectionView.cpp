/*
 * Keeps widgets for the items, headers and footers the layout places in the visible area, and
 * recycles those that leave it. A pass loads the counts if needed, gives the layout the viewport
 * size, asks for the attributes in the visible rectangle and brings cells_ and supplementaries_
 * into line with them. Views that come in are gathered in appeared_ and reported to the delegate
 * once the pass is over. Calls to the data source and delegate can come back into this view, so a
 * pass requested during another only adds a round to it.
 */
#include "GUI/Toolkit/CollectionView.h"

#include <QScrollBar>
#include <QScroller>
#include <algorithm>
#include <cmath>

#include "GUI/Toolkit/Animator.h"
#include "GUI/Toolkit/BatchUpdate.h"
#include "GUI/Toolkit/CollectionViewDataSource.h"
#include "GUI/Toolkit/CollectionViewDelegate.h"
#include "Platform/Logger.h"

namespace toolkit {

namespace {

// What one step of the wheel's line (three lines a notch) and of the arrow keys scrolls.
constexpr int kLineStep = 20;

// A frame in whole points, each edge rounded on its own (as Layout places views), so
// neighbours share their edges.
QRect pointRect(const QRectF& rect) {
    const int left = static_cast<int>(std::lround(rect.left()));
    const int top = static_cast<int>(std::lround(rect.top()));
    const int right = static_cast<int>(std::lround(rect.right()));
    const int bottom = static_cast<int>(std::lround(rect.bottom()));
    // QRect's second corner is inclusive, hence the minus one. A frame from 10.4 to 30.6 becomes
    // left 10 and right edge 31, so 21 points wide, and a neighbour starting at 30.6 begins at 31.
    return QRect(QPoint(left, top), QPoint(right - 1, bottom - 1));
}

} // namespace

CollectionView::CollectionView(QWidget* parent) : CollectionView(std::make_unique<FlowLayout>(), parent) {}

CollectionView::CollectionView(std::unique_ptr<FlowLayout> layout, QWidget* parent)
    : QAbstractScrollArea(parent) {
    init(std::move(layout));
}

// ~CollectionView() is in CollectionViewDrag.cpp, with the drag bridge it deletes.

void CollectionView::init(std::unique_ptr<FlowLayout> layout) {
    // layout_ is never left null: the other methods use it unchecked, and setCollectionLayout
    // ignores a null layout for the same reason.
    layout_ = layout ? std::move(layout) : std::make_unique<FlowLayout>();
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    verticalScrollBar()->setSingleStep(kLineStep);
    horizontalScrollBar()->setSingleStep(kLineStep);
    setFocusPolicy(Qt::StrongFocus);

    // Drags and flicks. The press reaches the cell under it at once (no delay), so buttons
    // in cells answer as quickly as elsewhere; the scroller cancels it once it drags. The
    // content stops at its ends rather than bouncing.
    QScroller::grabGesture(viewport(), QScroller::LeftMouseButtonGesture);
    QScroller* scroller = QScroller::scroller(viewport());
    QScrollerProperties properties = scroller->scrollerProperties();
    properties.setScrollMetric(QScrollerProperties::MousePressEventDelay, 0.0);
    properties.setScrollMetric(QScrollerProperties::HorizontalOvershootPolicy,
                               QVariant::fromValue(QScrollerProperties::OvershootAlwaysOff));
    properties.setScrollMetric(QScrollerProperties::VerticalOvershootPolicy,
                               QVariant::fromValue(QScrollerProperties::OvershootAlwaysOff));
    scroller->setScrollerProperties(properties);
    // The state travels as an int because the header only forward-declares QScroller and cannot
    // name its nested State type.
    connect(scroller, &QScroller::stateChanged, this,
            [this](QScroller::State state) { scrollerStateChanged(static_cast<int>(state)); });
    initInteractions();
}

void CollectionView::setCollectionLayout(std::unique_ptr<FlowLayout> layout) {
    if (!layout) return;
    layout_ = std::move(layout);
    // The counts may already be loaded, and then ensureLoaded returns at once, so the new layout
    // must be given them here.
    layout_->setItemCounts(counts_);
    // A default QSizeF is invalid (-1 by -1), so the pass sees a changed size and calls
    // setContentSize even when the new layout's content is as large as the old one's.
    contentSize_ = QSizeF();
    pass();
}

void CollectionView::invalidateLayout() {
    layout_->invalidate();
    setNeedsLayout(this);
}

void CollectionView::setDataSource(CollectionViewDataSource* dataSource) {
    dataSource_ = dataSource;
    reloadData();
}

void CollectionView::registerCell(const QString& identifier, std::function<CollectionViewCell*()> factory) {
    // The wrapper widens the factory's result to the pool's view type, and gives null for an empty
    // factory.
    cellPool_.registerFactory(identifier, [factory = std::move(factory)]() -> CollectionReusableView* {
        return factory ? factory() : nullptr;
    });
}

void CollectionView::registerSupplementaryView(Kind kind, const QString& identifier,
                                               std::function<CollectionReusableView*()> factory) {
    supplementaryPools_[kind].registerFactory(identifier, std::move(factory));
}

CollectionViewCell* CollectionView::dequeueCell(const QString& identifier, const IndexPath& path) {
    auto* cell = qobject_cast<CollectionViewCell*>(cellPool_.take(identifier));
    if (!cell) {
        VMR_LOG_WARNING("collection view: no cell registered as '%s'", qPrintable(identifier));
        // No identifier is set on this substitute, so recycle deletes it when it leaves instead of
        // pooling it.
        cell = new CollectionViewCell();
    }
    // Cells are placed in viewport coordinates, so they must be its children. Changing the parent
    // hides a widget; placeCells shows it again.
    if (cell->parentWidget() != viewport()) cell->setParent(viewport());
    cell->setIndexPath(path);
    return cell;
}

CollectionReusableView* CollectionView::dequeueSupplementaryView(Kind kind, const QString& identifier,
                                                                 const IndexPath& path) {
    CollectionReusableView* view = supplementaryPools_[kind].take(identifier);
    if (!view) {
        VMR_LOG_WARNING("collection view: no supplementary view registered as '%s'", qPrintable(identifier));
        view = new CollectionReusableView();
    }
    if (view->parentWidget() != viewport()) view->setParent(viewport());
    view->setIndexPath(path);
    return view;
}

int CollectionView::numberOfItems(int section) const {
    // An unknown section counts as empty, so callers can test a path without checking its section
    // first.
    return section >= 0 && section < numberOfSections() ? counts_[static_cast<size_t>(section)] : 0;
}

CollectionViewCell* CollectionView::makeCell(const IndexPath& path) {
    CollectionViewCell* cell = dataSource_ ? dataSource_->cellForItem(*this, path) : nullptr;
    if (!cell) cell = new CollectionViewCell();
    // The data source may return a cell it did not get from dequeueCell, so the parent and path
    // are set here too.
    if (cell->parentWidget() != viewport()) cell->setParent(viewport());
    cell->setIndexPath(path);
    return cell;
}

CollectionReusableView* CollectionView::makeSupplementaryView(Kind kind, const IndexPath& path) {
    // Null is a valid answer and means nothing is shown there. Since no entry is stored,
    // placeSupplementaryViews asks again on later passes while the place is visible.
    return dataSource_ ? dataSource_->supplementaryView(*this, kind, path) : nullptr;
}

void CollectionView::loadCounts() {
    // Called before the clear, so an override still sees the old counts.
    dataWillReload();
    counts_.clear();
    if (dataSource_) {
        const int sections = std::max(0, dataSource_->numberOfSections(*this));
        for (int section = 0; section < sections; ++section)
            counts_.push_back(std::max(0, dataSource_->numberOfItems(*this, section)));
    }
    layout_->setItemCounts(counts_);
    loaded_ = true;
}

void CollectionView::ensureLoaded() {
    if (loaded_) return;
    // A reload: what shows goes, then the counts are read again.
    finishDisappearing();
    // The loop walks a copy because the delegate may come back into the view, and each entry is
    // erased before the delegate hears of it, so visibleCell no longer finds a cell that is going.
    for (auto& [path, cell] : std::map(cells_)) {
        cells_.erase(path);
        if (delegate_) delegate_->didEndDisplayingCell(*this, *cell, path);
        recycle(cell, Kind::Cell);
    }
    for (auto& [key, view] : std::map(supplementaries_)) {
        supplementaries_.erase(key);
        recycle(view, key.first);
    }
    loadCounts();
}

void CollectionView::updateContentSize() {
    ensureLoaded();
    // The layout needs the current counts and viewport size before it is asked for its content
    // size.
    layout_->setViewportSize(QSizeF(viewport()->size()));
    const QSizeF size = layout_->contentSize();
    if (size != contentSize_) setContentSize(size);
}

void CollectionView::layoutSubviews() {
    pass();
}

void CollectionView::pass() {
    // A nested request, such as one made while the data source builds a cell, must not change the
    // maps under the running loops. It only sets the flag, and the outer loop goes round again
    // with the counts, offset and attributes read afresh.
    if (inPass_) {
        passAgain_ = true;
        return;
    }
    inPass_ = true;
    do {
        passAgain_ = false;
        updateContentSize();
        const QRectF visible(contentOffset(), QSizeF(viewport()->size()));
        const std::vector<FlowLayout::Attributes> attributes = layout_->attributesInRect(visible);
        placeCells(attributes);
        placeSupplementaryViews(attributes);
    } while (passAgain_);
    inPass_ = false;
    updateEmptyState();

    // The delegate hears of the views that came after the pass, when a change it makes
    // (the next page inserted) can run a pass of its own.
    std::vector<Appearance> appeared = std::move(appeared_);
    // The loop below walks its own list, so a pass started by the delegate can fill appeared_
    // again without disturbing it. The list is emptied even without a delegate, so one set later
    // is not told of old arrivals.
    appeared_.clear();
    if (!delegate_) return;
    for (const Appearance& appearance : appeared) {
        // An earlier delegate call in this loop may have deleted, hidden or reused this view.
        if (!appearance.view || !appearance.view->isVisible() ||
            !appearance.view->isCurrent(appearance.token))
            continue;
        // The path is read from the view now, not stored with the appearance, because a batch run
        // by the delegate may have moved it. The lookup then confirms that the view still holds
        // that place.
        const IndexPath path = appearance.view->indexPath();
        if (appearance.kind == Kind::Cell) {
            auto it = cells_.find(path);
            if (it == cells_.end() || it->second != appearance.view) continue;
            delegate_->willDisplayCell(*this, *it->second, path);
        } else {
            auto it = supplementaries_.find({appearance.kind, path.section});
            if (it == supplementaries_.end() || it->second != appearance.view) continue;
            delegate_->willDisplaySupplementaryView(*this, *it->second, appearance.kind, path);
        }
        // The call just made may have removed the delegate.
        if (!delegate_) return;
    }
}

void CollectionView::placeCells(const std::vector<FlowLayout::Attributes>& visible) {
    std::map<IndexPath, QRectF> wanted;
    for (const FlowLayout::Attributes& attributes : visible)
        if (attributes.kind == Kind::Cell) wanted.emplace(attributes.indexPath, attributes.frame);

    // Those leaving first, so their cells are in the pool for those coming.
    std::vector<std::pair<IndexPath, CollectionViewCell*>> leaving;
    // If items 0 to 5 had cells and 2 to 7 are wanted, 0 and 1 leave here and their cells can
    // serve 6 and 7 when the identifiers match. The entries are erased before the delegate is
    // called, so nothing it does can upset this iteration.
    for (auto it = cells_.begin(); it != cells_.end();)
        if (!wanted.count(it->first)) {
            leaving.emplace_back(*it);
            it = cells_.erase(it);
        } else {
            ++it;
        }
    for (auto& [path, cell] : leaving) {
        if (delegate_) delegate_->didEndDisplayingCell(*this, *cell, path);
        recycle(cell, Kind::Cell);
    }

    const QPointF offset = contentOffset();
    for (const auto& [path, frame] : wanted) {
        // Frames are in content coordinates: with an offset of 480, a cell at 500 is placed at 20
        // in the viewport.
        const QRect geometry = pointRect(frame.translated(-offset));
        auto it = cells_.find(path);
        if (it != cells_.end()) {
            if (it->second->geometry() != geometry) it->second->setGeometry(geometry);
            continue;
        }
        // The counts may have changed under this pass (a delegate's batch): the next round
        // of the pass places what is there then.
        if (path.item >= numberOfItems(path.section)) continue;
        CollectionViewCell* cell = makeCell(path);
        cells_[path] = cell;
        // A pooled cell may last have shown a selected item, so the state is set either way.
        cell->setSelected(isSelected(path));
        cell->setGeometry(geometry);
        cell->show();
        cell->lower();
        appeared_.push_back(Appearance{Kind::Cell, cell, cell->token()});
    }
}

void CollectionView::placeSupplementaryViews(const std::vector<FlowLayout::Attributes>& visible) {
    std::map<SupplementaryKey, QRectF> wanted;
    for (const FlowLayout::Attributes& attributes : visible)
        if (attributes.kind != Kind::Cell)
            wanted.emplace(SupplementaryKey{attributes.kind, attributes.indexPath.section}, attributes.frame);
    for (auto it = supplementaries_.begin(); it != supplementaries_.end();)
        if (!wanted.count(it->first)) {
            // The delegate is not told of a header or footer leaving, so recycling can happen
            // while the map is walked.
            recycle(it->second, it->first.first);
            it = supplementaries_.erase(it);
        } else {
            ++it;
        }

    const QPointF offset = contentOffset();
    for (const auto& [key, frame] : wanted) {
        const QRect geometry = pointRect(frame.translated(-offset));
        auto it = supplementaries_.find(key);
        CollectionReusableView* view = it != supplementaries_.end() ? it->second : nullptr;
        if (!view) {
            if (key.second >= numberOfSections()) continue;
            // Item 0 is only a filler; the section alone identifies a header or footer.
            view = makeSupplementaryView(key.first, IndexPath{key.second, 0});
            if (!view) continue;
            if (view->parentWidget() != viewport()) view->setParent(viewport());
            view->setIndexPath(IndexPath{key.second, 0});
            supplementaries_[key] = view;
            view->setGeometry(geometry);
            view->show();
            appeared_.push_back(Appearance{key.first, view, view->token()});
        } else if (view->geometry() != geometry) {
            view->setGeometry(geometry);
        }
        // Headers and footers lie above the cells (a pinned header over the cells passing).
        view->raise();
    }
}

void CollectionView::recycle(CollectionReusableView* view, Kind kind) {
    if (!view) return;
    // An animation still running would otherwise go on changing the view after it is given to
    // another item.
    Animator::shared().stop(view);
    if (view->reuseIdentifier().isEmpty()) {
        // Made outside the pools: it cannot come back.
        view->hide();
        // Deletion waits for the event loop, since this may be running inside one of the view's
        // own event handlers.
        view->deleteLater();
        return;
    }
    if (kind == Kind::Cell)
        cellPool_.put(view);
    else
        supplementaryPools_[kind].put(view);
}

void CollectionView::updateEmptyState() {
    if (!emptyState_) return;
    // Nothing is shown as empty before the counts are first read. After that, sections without
    // items still count as empty: counts of 0 and 0 show the view, 0 and 3 hide it.
    bool empty = loaded_;
    for (int count : counts_)
        if (count > 0) empty = false;
    if (empty) {
        // The empty-state view is a sibling of the viewport, not its child, so it takes the
        // viewport's geometry and has to be raised above it.
        emptyState_->setGeometry(viewport()->geometry());
        emptyState_->show();
        emptyState_->raise();
    } else {
        emptyState_->hide();
    }
}

void CollectionView::setEmptyStateView(QWidget* view) {
    if (emptyState_ == view) return;
    if (emptyState_) emptyState_->deleteLater();
    emptyState_ = view;
    if (view) {
        view->setParent(this);
        view->hide();
    }
    updateEmptyState();
}

CollectionViewCell* CollectionView::visibleCell(const IndexPath& path) const {
    auto it = cells_.find(path);
    return it == cells_.end() ? nullptr : it->second;
}

QList<CollectionViewCell*> CollectionView::visibleCells() const {
    QList<CollectionViewCell*> cells;
    for (const auto& [path, cell] : cells_) cells.append(cell);
    return cells;
}

QList<IndexPath> CollectionView::indexPathsForVisibleItems() const {
    QList<IndexPath> paths;
    for (const auto& [path, cell] : cells_) paths.append(path);
    return paths;
}

CollectionReusableView* CollectionView::visibleSupplementaryView(Kind kind, int section) const {
    auto it = supplementaries_.find({kind, section});
    return it == supplementaries_.end() ? nullptr : it->second;
}

std::optional<IndexPath> CollectionView::indexPathForCell(const CollectionViewCell* cell) const {
    // The pointer is only compared, never followed, so a cell that is not on show simply gives no
    // path.
    for (const auto& [path, visible] : cells_)
        if (visible == cell) return path;
    return {};
}

std::optional<IndexPath> CollectionView::indexPathAt(const QPoint& point) {
    // Brings the counts and layout up to date without placing cells. After reloadData this can
    // recycle the cells on show, so cell pointers taken earlier should not be kept across the
    // call.
    updateContentSize();
    const QPointF at = QPointF(point) + contentOffset();
    // The small rectangle only narrows the search and may touch a neighbour: at x 99.5 it reaches
    // 100.5, into an item starting at 100. The contains test then settles which frame holds the
    // point.
    for (const FlowLayout::Attributes& attributes : layout_->attributesInRect(QRectF(at, QSizeF(1, 1))))
        if (attributes.kind == Kind::Cell && attributes.frame.contains(at)) return attributes.indexPath;
    return {};
}

std::optional<QRectF> CollectionView::frameOfItem(const IndexPath& path) {
    updateContentSize();
    const std::optional<FlowLayout::Attributes> attributes = layout_->itemAttributes(path);
    if (!attributes) return {};
    return attributes->frame;
}

} // namespace toolkit
