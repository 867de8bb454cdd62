#pragma once
// The paged horizontal slider of the community screens: one page per slider width, the
// page views given by a data source, swiped a page at a time or moved by the owner to the
// next, the previous or a given page. It keeps the index of the page shown and tells a
// delegate when it changes: for the owner's moves "will leave" before scrolling and "did
// show" after; for a drag, "did show" as the offset passes half-way, then "will leave".
//
// With deferred loading (the default) only the shown page and its neighbours are placed,
// as moves need them; without it every page is placed at each reload. A placed page view
// belongs to the slider until the next reload, which deletes it: a data source that keeps
// its views holds them in QPointers.
//
// The data source and the delegate are not owned; the owner clears them (null) before it
// goes, and an absent one is skipped (no data source: no pages). Owned by its parent;
// main thread.

#include <QRect>
#include <optional>

#include "GUI/Toolkit/PagingScrollView.h"

namespace community {

class PaginatedScrollView;

class PaginatedScrollViewDataSource {
public:
    virtual ~PaginatedScrollViewDataSource() = default;
    virtual int pageCount(PaginatedScrollView& /*slider*/) { return 0; }
    // The view of a page: a new one, or the one placed before (which then stays).
    virtual QWidget* pageView(PaginatedScrollView& /*slider*/, int /*page*/) { return nullptr; }
};

class PaginatedScrollViewDelegate {
public:
    virtual ~PaginatedScrollViewDelegate() = default;
    virtual void willLeavePage(PaginatedScrollView& /*slider*/, int /*page*/) {}
    virtual void didShowPage(PaginatedScrollView& /*slider*/, int /*page*/) {}
};

class PaginatedScrollView : public toolkit::PagingScrollView {
    Q_OBJECT
public:
    // The only way to make one: its frame in the parent and the page shown first.
    PaginatedScrollView(const QRect& frame, int currentPage, QWidget* parent = nullptr);

    PaginatedScrollViewDataSource* viewDataSource() const { return viewDataSource_; }
    void setViewDataSource(PaginatedScrollViewDataSource* dataSource) { viewDataSource_ = dataSource; }
    PaginatedScrollViewDelegate* viewDelegate() const { return viewDelegate_; }
    void setViewDelegate(PaginatedScrollViewDelegate* delegate) { viewDelegate_ = delegate; }

    bool defferedLoading() const { return defferedLoading_; }
    void setDefferedLoading(bool deferred) { defferedLoading_ = deferred; }
    // The page shown, as the owner's moves and the drags have set it; it may lie outside
    // the pages (a reload keeps it, a drag before the first page gives -1).
    int currentPage() const { return currentPage_; }
    // On from the start of a drag until the scrolling it leaves stops; only then does the
    // offset change the page.
    bool shoudEvaluatePageChange() const { return shoudEvaluatePageChange_; }

    // Deletes the placed pages and places them again from the data source; the content
    // is as wide as the pages; shows `currentPage` at once, without changing it.
    void reloadData();
    // Places a page that exists and whose view has no parent yet.
    void loadPage(int page);
    // Shows a page without changing currentPage or telling the delegate.
    void scrollToPage(int page, bool animated);
    // One page on; after the last, page 0 when wrapping, else nothing.
    void showNextPage(bool animated, bool wrap);
    // One page back; nothing on page 0.
    void showPreviousPage(bool animated);
    // The page of the offset while a drag is evaluated.
    void evaluatePageChange();

    // The page that a content offset `x` shows in a slider `width` wide: the later page
    // from half-way on. None for a zero width or a result out of the integer range.
    static std::optional<int> pageForOffset(double x, double width);

private:
    void loadAround(int page);
    void tellWillLeave(int page);
    void tellDidShow(int page);
    int pageCountOrZero();

    PaginatedScrollViewDataSource* viewDataSource_ = nullptr;
    PaginatedScrollViewDelegate* viewDelegate_ = nullptr;
    bool defferedLoading_ = true;
    int currentPage_;
    bool shoudEvaluatePageChange_ = false;
};

} // namespace community
