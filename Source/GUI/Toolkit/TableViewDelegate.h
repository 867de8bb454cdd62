#pragma once
// A TableView's delegate: the collection view's, with the heights of rows, headers and
// footers and the views of headers and footers. Not owned by the table; main thread.

#include "GUI/Toolkit/CollectionViewDelegate.h"
#include "GUI/Toolkit/TableView.h"

namespace toolkit {

class CollectionReusableView;

class TableViewDelegate : public CollectionViewDelegate {
public:
    // In points: 0 hides the row; TableView::kAutomatic fits it to its cell. The table's
    // row height by default.
    virtual double heightForRow(TableView& view, const IndexPath& path) { return view.rowHeight(); }
    // TableView::kAutomatic: the table's header (footer) height when the section has a
    // title, none otherwise. A section with a view of its own gives its height here.
    virtual double heightForHeader(TableView& view, int section) { return TableView::kAutomatic; }
    virtual double heightForFooter(TableView& view, int section) { return TableView::kAutomatic; }
    // A view of the delegate's in place of the title (dequeued from the table's pools or
    // new); null shows the title.
    virtual CollectionReusableView* viewForHeader(TableView& view, int section) { return nullptr; }
    virtual CollectionReusableView* viewForFooter(TableView& view, int section) { return nullptr; }
};

} // namespace toolkit
