#pragma once
// What a collection view shows: how many sections and items, and the view of each item
// and of each header and footer, dequeued from the collection view's reuse pools
// (CollectionView::dequeueCell) and configured for the index path. Every operation has
// a default, so an implementer overrides what it needs. The collection view does not own
// it; main thread.

#include "GUI/Toolkit/FlowLayout.h"
#include "GUI/Toolkit/IndexPath.h"

namespace toolkit {

class CollectionReusableView;
class CollectionView;
class CollectionViewCell;

class CollectionViewDataSource {
public:
    virtual ~CollectionViewDataSource() = default;

    virtual int numberOfSections(CollectionView& view) { return 1; }
    virtual int numberOfItems(CollectionView& view, int section) { return 0; }
    // Null shows an empty cell.
    virtual CollectionViewCell* cellForItem(CollectionView& view, const IndexPath& path) { return nullptr; }
    // A header or footer (kind) of the section path.section; null shows none.
    virtual CollectionReusableView* supplementaryView(CollectionView& view, FlowLayout::ElementKind kind,
                                                      const IndexPath& path) {
        return nullptr;
    }
};

} // namespace toolkit
