// CollectionView: reloads and batches of updates.
#include <algorithm>

#include "GUI/Toolkit/Animator.h"
#include "GUI/Toolkit/BatchUpdate.h"
#include "GUI/Toolkit/CollectionView.h"
#include "GUI/Toolkit/CollectionViewDataSource.h"
#include "GUI/Toolkit/CollectionViewDelegate.h"
#include "Platform/Logger.h"

namespace toolkit {

void CollectionView::reloadData() {
    // The cells go and the counts are read at the next pass, so nothing shows empty meanwhile.
    loaded_ = false;
    // An index path may stand for another item in the new data, so neither the selection nor a
    // press in progress is carried over.
    selected_.clear();
    clearPress();
    setNeedsLayout(this);
}

// Outside a batch, takes the cells of these items off the screen and lets the pass fetch new ones,
// without animation. Items that have no cell are skipped, and the selection stays.
void CollectionView::reloadItems(const QList<IndexPath>& paths) {
    if (batch_) {
        batch_->reloadItems(paths);
        return;
    }
    if (!loaded_) return; // the next pass makes every cell anew
    for (const IndexPath& path : paths) {
        auto it = cells_.find(path);
        if (it == cells_.end()) continue;
        CollectionViewCell* cell = it->second;
        // Out of the map before the delegate hears of it, so a callback does not find the
        // departing cell under its path.
        cells_.erase(it);
        if (delegate_) delegate_->didEndDisplayingCell(*this, *cell, path);
        recycle(cell, Kind::Cell);
    }
    dataWillReload();
    layout_->invalidate();
    pass();
}

// Refetches the item counts, cells, headers and footers of the given sections, without animation.
// The number of sections must be unchanged, as counts_ is indexed by section; otherwise everything
// is reloaded.
void CollectionView::reloadSections(const QList<int>& sections) {
    if (!loaded_) return;
    if (!dataSource_ || dataSource_->numberOfSections(*this) != numberOfSections()) {
        VMR_LOG_WARNING("collection view: sections reloaded while their number changed; reloading all");
        reloadData();
        return;
    }
    dataWillReload();
    for (int section : sections) {
        if (section < 0 || section >= numberOfSections()) continue;
        for (auto it = cells_.begin(); it != cells_.end();)
            if (it->first.section == section) {
                // Copies of the path and the pointer, since erase() destroys the entry they come
                // from and both are used afterwards.
                const auto [path, cell] = *it;
                it = cells_.erase(it);
                if (delegate_) delegate_->didEndDisplayingCell(*this, *cell, path);
                recycle(cell, Kind::Cell);
            } else {
                ++it;
            }
        for (auto it = supplementaries_.begin(); it != supplementaries_.end();)
            if (it->first.second == section) {
                recycle(it->second, it->first.first);
                it = supplementaries_.erase(it);
            } else {
                ++it;
            }
        // The items of a reloaded section may be different ones, so their selection goes.
        for (auto it = selected_.begin(); it != selected_.end();)
            it = it->section == section ? selected_.erase(it) : std::next(it);
        counts_[static_cast<size_t>(section)] = std::max(0, dataSource_->numberOfItems(*this, section));
    }
    layout_->setItemCounts(counts_);
    pass();
}

// Adds the change to the open batch, or opens one just for it. In the second case the data source
// is asked for its counts before this returns, so it must already hold the change when
// insertItems() or its siblings are called.
void CollectionView::record(const std::function<void(BatchUpdate&)>& change) {
    if (batch_) {
        change(*batch_);
        return;
    }
    performBatchUpdates([this, &change] { change(*batch_); });
}

void CollectionView::insertItems(const QList<IndexPath>& paths) {
    record([&paths](BatchUpdate& batch) { batch.insertItems(paths); });
}

void CollectionView::deleteItems(const QList<IndexPath>& paths) {
    record([&paths](BatchUpdate& batch) { batch.deleteItems(paths); });
}

void CollectionView::insertSections(const QList<int>& sections) {
    record([&sections](BatchUpdate& batch) { batch.insertSections(sections); });
}

void CollectionView::deleteSections(const QList<int>& sections) {
    record([&sections](BatchUpdate& batch) { batch.deleteSections(sections); });
}

// Runs the changes, which record themselves in batch_, then checks them against the data source
// and animates the difference. The data source must give the new counts by the time the outermost
// `changes` returns. Completions of nested calls wait for the outermost batch and run after its
// own, in the order they were added.
void CollectionView::performBatchUpdates(const std::function<void()>& changes, Completion completion) {
    if (batch_) {
        // Inside another batch: part of it.
        if (changes) changes();
        if (completion) batchCompletions_.push_back(std::move(completion));
        return;
    }
    // Starts from the counts before the changes.
    batch_ = std::make_unique<BatchUpdate>(counts_);
    if (completion) batchCompletions_.push_back(std::move(completion));
    if (changes) changes();
    // Taken out of batch_ before the data source or delegate is called, so an update made from
    // there opens a new batch instead of joining this finished one.
    std::unique_ptr<BatchUpdate> batch = std::move(batch_);
    std::vector<Completion> completions = std::move(batchCompletions_);
    batchCompletions_.clear();
    Completion all = [completions = std::move(completions)](bool finished) {
        for (const Completion& call : completions) call(finished);
    };
    if (!loaded_) {
        // Nothing read yet: the next pass reads the counts as they are after the changes.
        setNeedsLayout(this);
        all(true);
        return;
    }

    dataWillReload();
    std::vector<int> counts;
    if (dataSource_) {
        const int sections = std::max(0, dataSource_->numberOfSections(*this));
        for (int section = 0; section < sections; ++section)
            counts.push_back(std::max(0, dataSource_->numberOfItems(*this, section)));
    }
    // The old counts plus the recorded changes must give the new ones: 5 items with 2 inserted and
    // 1 deleted must now be 6.
    if (!batch->resolve(counts)) {
        // The view cannot tell where the items went: it shows the data as it is now.
        VMR_LOG_WARNING("collection view: the updates do not lead to the data source's counts; reloading");
        reloadData();
        all(false);
        return;
    }
    counts_ = std::move(counts);
    layout_->setItemCounts(counts_);
    applyBatch(*batch, std::move(all));
}

// Carries the selection, cells, headers and footers over to the new index paths, lets the pass lay
// them out, then animates from the old look to the new. Deleting item 2 of a section turns its
// item 5 into item 4, and the cell and selection move along. A reloaded item loses its selection.
void CollectionView::applyBatch(BatchUpdate& batch, Completion completion) {
    std::set<IndexPath> selected;
    for (const IndexPath& path : selected_)
        if (const std::optional<IndexPath> moved = batch.newPath(path); moved && !batch.isReloaded(path))
            selected.insert(*moved);
    selected_ = std::move(selected);

    // The cells that stay take their new index paths and remember where they were.
    struct Before {
        QPoint position;
        // Tells later whether the cell still serves the same item; the pass may recycle it and
        // hand it out for another.
        CollectionReusableView::Token token;
    };
    std::map<const CollectionViewCell*, Before> before;
    std::map<IndexPath, CollectionViewCell*> kept;
    std::vector<std::pair<IndexPath, CollectionViewCell*>> reloaded;
    // Weak pointers, because a view can be destroyed before its fade ends.
    std::vector<QPointer<CollectionReusableView>> gone;
    for (const auto& [path, cell] : cells_) {
        const std::optional<IndexPath> moved = batch.newPath(path);
        if (moved && !batch.isReloaded(path)) {
            kept[*moved] = cell;
            cell->setIndexPath(*moved);
            // The position must be read now, as the pass overwrites it.
            before[cell] = Before{cell->pos(), cell->token()};
        } else if (moved) {
            reloaded.emplace_back(path, cell);
        } else {
            gone.emplace_back(cell);
        }
    }
    cells_ = std::move(kept);
    for (auto& [path, cell] : reloaded) {
        if (delegate_) delegate_->didEndDisplayingCell(*this, *cell, path);
        recycle(cell, Kind::Cell);
    }
    for (const QPointer<CollectionReusableView>& view : gone) {
        auto* cell = qobject_cast<CollectionViewCell*>(view.data());
        // A deleted cell was given no new path, so indexPath() is still the one it was shown
        // under.
        if (delegate_ && cell) delegate_->didEndDisplayingCell(*this, *cell, cell->indexPath());
        disappearing_.push_back(view);
    }
    // Headers and footers follow their section: with section 1 deleted, the header of section 2
    // becomes that of section 1. Those of a deleted section are recycled at once, without a fade.
    std::map<SupplementaryKey, CollectionReusableView*> supplementaries;
    for (const auto& [key, view] : supplementaries_) {
        if (const std::optional<int> section = batch.newSection(key.second)) {
            view->setIndexPath(IndexPath{*section, 0});
            supplementaries[{key.first, *section}] = view;
        } else {
            recycle(view, key.first);
        }
    }
    supplementaries_ = std::move(supplementaries);

    if (inPass_) {
        // A change made while the view places its cells (from a data source): shown by the
        // round of the pass that follows, without animation.
        passAgain_ = true;
        finishDisappearing(&gone);
        if (completion) completion(true);
        return;
    }
    pass();

    // From where they were to where the pass put them; new items fade in, deleted ones out.
    std::vector<PropertyChange> changes;
    for (const auto& [path, cell] : cells_) {
        auto it = before.find(cell);
        if (it != before.end() && cell->isCurrent(it->second.token)) {
            const QPoint to = cell->pos();
            if (to == it->second.position) continue;
            // A cell that the pass moved from y 100 to 160 is put back at 100 and animated to 160.
            // Cells that were neither on the screen before nor inserted, such as reloaded ones,
            // simply appear in place.
            cell->move(it->second.position);
            changes.push_back(PropertyChange{cell, "pos", to});
        } else if (batch.isInserted(path)) {
            cell->setAlpha(0.0);
            changes.push_back(PropertyChange{cell, "alpha", 1.0});
        }
    }
    for (const QPointer<CollectionReusableView>& view : gone)
        if (view) changes.push_back(PropertyChange{view.data(), "alpha", 0.0});
    // The view may be gone when the animation ends; the completion is called even then.
    QPointer<CollectionView> self(this);
    Animator::shared().animate(changes, Animator::Timing{kUpdateDuration},
                               [self, gone, completion = std::move(completion)](bool finished) {
                                   if (self) self->finishDisappearing(&gone);
                                   if (completion) completion(finished);
                               });
}

// Recycles deleted cells that are still fading: those in `only`, or all of them when it is null.
void CollectionView::finishDisappearing(const std::vector<QPointer<CollectionReusableView>>* only) {
    std::vector<QPointer<CollectionReusableView>> ending;
    if (only) {
        ending = *only;
        auto isEnding = [&ending](const QPointer<CollectionReusableView>& view) {
            return std::find(ending.begin(), ending.end(), view) != ending.end();
        };
        disappearing_.erase(std::remove_if(disappearing_.begin(), disappearing_.end(), isEnding),
                            disappearing_.end());
    } else {
        ending = std::move(disappearing_);
        disappearing_.clear();
    }
    // Walks a local list, because recycling can end an animation whose completion calls this
    // method again and changes disappearing_.
    for (const QPointer<CollectionReusableView>& view : ending)
        if (view) recycle(view, Kind::Cell); // stops its fade, which ends its batch
}

} // namespace toolkit
