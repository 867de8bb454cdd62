#pragma once
// The changes of one batch of a collection view's updates, and where they move the items
// that stay. Deleted sections and items are named by their index paths before the batch,
// inserted ones by their index paths after it, as the data source has them once its model
// is changed. resolve() checks the changes against the counts the data source reports
// afterwards and works out each surviving item's new index path: survivors keep their
// order and fill, in order, the places the insertions leave free. Main thread.

#include <QList>
#include <optional>
#include <set>
#include <vector>

#include "GUI/Toolkit/IndexPath.h"

namespace toolkit {

class BatchUpdate {
public:
    explicit BatchUpdate(std::vector<int> oldCounts);

    void insertSections(const QList<int>& sections);
    void deleteSections(const QList<int>& sections);
    void insertItems(const QList<IndexPath>& paths);
    void deleteItems(const QList<IndexPath>& paths);
    // Items shown anew (old index paths): they keep their place, their views are made again.
    void reloadItems(const QList<IndexPath>& paths);

    // False when the changes do not lead from the old counts to `newCounts` (or name an
    // index path out of range); nothing is mapped then.
    bool resolve(const std::vector<int>& newCounts);

    // Where an item of before the batch is now; none when it was deleted (or its section).
    std::optional<IndexPath> newPath(const IndexPath& old) const;
    // Where a section of before the batch is now; none when it was deleted.
    std::optional<int> newSection(int old) const;
    bool isInserted(const IndexPath& path) const;
    bool isReloaded(const IndexPath& old) const { return reloaded_.count(old) != 0; }

private:
    std::vector<int> oldCounts_;
    std::set<int> insertedSections_;
    std::set<int> deletedSections_;
    std::set<IndexPath> insertedItems_;
    std::set<IndexPath> deletedItems_;
    std::set<IndexPath> reloaded_;
    std::vector<int> sectionMap_;           // old section: new section or -1
    std::vector<std::vector<int>> itemMap_; // old section, old item: new item or -1
};

} // namespace toolkit
