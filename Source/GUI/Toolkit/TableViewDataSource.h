#pragma once
// A TableView's data source: the collection view's (sections, rows as items, the cell of
// each row), with the titles its sections show above and below their rows. Not owned by
// the table; main thread.

#include <QString>

#include "GUI/Toolkit/CollectionViewDataSource.h"

namespace toolkit {

class TableView;

class TableViewDataSource : public CollectionViewDataSource {
public:
    // An empty title shows no header (footer) unless the delegate gives a view.
    virtual QString titleForHeader(TableView& view, int section) { return {}; }
    virtual QString titleForFooter(TableView& view, int section) { return {}; }
};

} // namespace toolkit
