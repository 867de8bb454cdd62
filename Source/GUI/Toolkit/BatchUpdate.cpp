/*
 * Checks that a batch of insertions and deletions leads from the old counts to the new ones, and
 * maps each surviving section and item to its new place. The changes are collected first, in any
 * order, then resolve() builds both maps, and newSection() and newPath() read them. Until
 * resolve() succeeds the maps are empty and both lookups answer none.
 */
#include "GUI/Toolkit/BatchUpdate.h"

namespace toolkit {

BatchUpdate::BatchUpdate(std::vector<int> oldCounts) : oldCounts_(std::move(oldCounts)) {}

// The changes are kept in sets, so an index given twice counts once and the order of the calls
// does not matter.
void BatchUpdate::insertSections(const QList<int>& sections) {
    insertedSections_.insert(sections.begin(), sections.end());
}

void BatchUpdate::deleteSections(const QList<int>& sections) {
    deletedSections_.insert(sections.begin(), sections.end());
}

void BatchUpdate::insertItems(const QList<IndexPath>& paths) {
    insertedItems_.insert(paths.begin(), paths.end());
}

void BatchUpdate::deleteItems(const QList<IndexPath>& paths) {
    deletedItems_.insert(paths.begin(), paths.end());
}

// Reloads take no part in resolve(): they are neither range checked nor counted, only answered by
// isReloaded().
void BatchUpdate::reloadItems(const QList<IndexPath>& paths) {
    reloaded_.insert(paths.begin(), paths.end());
}

bool BatchUpdate::resolve(const std::vector<int>& newCounts) {
    sectionMap_.clear();
    itemMap_.clear();
    const int oldSections = static_cast<int>(oldCounts_.size());
    const int newSections = static_cast<int>(newCounts.size());
    for (int s : deletedSections_)
        if (s < 0 || s >= oldSections) return false;
    for (int s : insertedSections_)
        if (s < 0 || s >= newSections) return false;
    // For example, 3 old sections with 1 deleted and 2 inserted must give 4.
    if (oldSections - static_cast<int>(deletedSections_.size()) +
            static_cast<int>(insertedSections_.size()) !=
        newSections)
        return false;

    // Surviving sections fill the new places that are not inserted, in order.
    std::vector<int> sectionMap(static_cast<size_t>(oldSections), -1);
    // With 3 sections, section 1 deleted and section 0 inserted, old 0 goes to 1 and old 2 to 2.
    // The count check above guarantees a free place for each survivor, so next stays in range.
    int next = 0;
    for (int old = 0; old < oldSections; ++old) {
        if (deletedSections_.count(old)) continue;
        while (insertedSections_.count(next)) ++next;
        sectionMap[static_cast<size_t>(old)] = next++;
    }

    std::vector<std::vector<int>> itemMap(static_cast<size_t>(oldSections));
    for (const IndexPath& path : deletedItems_) {
        // The items of a deleted section go with it, so naming them as well is harmless and their
        // paths are not checked.
        if (deletedSections_.count(path.section)) continue;
        if (path.section < 0 || path.section >= oldSections || path.item < 0 ||
            path.item >= oldCounts_[static_cast<size_t>(path.section)])
            return false;
    }
    for (const IndexPath& path : insertedItems_) {
        if (insertedSections_.count(path.section)) continue;
        if (path.section < 0 || path.section >= newSections || path.item < 0 ||
            path.item >= newCounts[static_cast<size_t>(path.section)])
            return false;
    }
    // The same filling, per surviving section: with 4 items, item 1 deleted and item 0 inserted,
    // old 0, 2 and 3 go to 1, 2 and 3, and the new count must be 4.
    for (int old = 0; old < oldSections; ++old) {
        const int section = sectionMap[static_cast<size_t>(old)];
        if (section < 0) continue;
        const int oldCount = oldCounts_[static_cast<size_t>(old)];
        const int newCount = newCounts[static_cast<size_t>(section)];
        std::vector<int>& items = itemMap[static_cast<size_t>(old)];
        items.assign(static_cast<size_t>(oldCount), -1);
        int place = 0;
        for (int item = 0; item < oldCount; ++item) {
            if (deletedItems_.count(IndexPath{old, item})) continue;
            while (place < newCount && insertedItems_.count(IndexPath{section, place})) ++place;
            if (place >= newCount) return false; // more survivors than places
            items[static_cast<size_t>(item)] = place++;
        }
        while (place < newCount && insertedItems_.count(IndexPath{section, place})) ++place;
        // Had the new count been 5 in that example, place would stop at 4 and the batch be
        // refused.
        if (place != newCount) return false; // places left that nothing fills
    }
    // Stored only once every section has passed, so a failure leaves no half-built map behind.
    sectionMap_ = std::move(sectionMap);
    itemMap_ = std::move(itemMap);
    return true;
}

std::optional<int> BatchUpdate::newSection(int old) const {
    if (old < 0 || old >= static_cast<int>(sectionMap_.size())) return {};
    const int section = sectionMap_[static_cast<size_t>(old)];
    if (section < 0) return {};
    return section;
}

std::optional<IndexPath> BatchUpdate::newPath(const IndexPath& old) const {
    const std::optional<int> section = newSection(old.section);
    if (!section) return {};
    const std::vector<int>& items = itemMap_[static_cast<size_t>(old.section)];
    if (old.item < 0 || old.item >= static_cast<int>(items.size())) return {};
    const int item = items[static_cast<size_t>(old.item)];
    if (item < 0) return {};
    return IndexPath{*section, item};
}

// Takes a path from after the batch; an item of an inserted section counts as inserted without
// being named itself.
bool BatchUpdate::isInserted(const IndexPath& path) const {
    return insertedSections_.count(path.section) != 0 || insertedItems_.count(path) != 0;
}

} // namespace toolkit
