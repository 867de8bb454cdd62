/*
 * Lays pages side by side, each as wide as the view, so that the content offset decides which one
 * is seen. The data source supplies the page widgets, all at once or, with defferedLoading_, just
 * those around the current page. The delegate hears of a new page in two ways: showNextPage() and
 * showPreviousPage() tell it themselves, while during a drag evaluatePageChange() works the page
 * out from the offset. shoudEvaluatePageChange_ keeps the two apart.
 */
#include "GUI/Community/PaginatedScrollView.h"

#include <cmath>
#include <limits>

namespace community {

PaginatedScrollView::PaginatedScrollView(const QRect& frame, int currentPage, QWidget* parent)
    : toolkit::PagingScrollView(parent), currentPage_(currentPage) {
    setGeometry(frame);
    setPagingEnabled(true);
    setAttribute(Qt::WA_NoSystemBackground);
    connect(this, &PagingScrollView::willBeginDragging, this, [this] { shoudEvaluatePageChange_ = true; });
    connect(this, &PagingScrollView::didEndDecelerating, this, [this] { shoudEvaluatePageChange_ = false; });
    // A drag that comes to rest by itself (released on a page boundary) has no deceleration
    // to end; without this the owner's later moves would be taken for a drag and told twice.
    connect(this, &PagingScrollView::didEndDragging, this, [this](bool willDecelerate) {
        if (!willDecelerate) shoudEvaluatePageChange_ = false;
    });
    connect(this, &PagingScrollView::didScroll, this, &PaginatedScrollView::evaluatePageChange);
}

int PaginatedScrollView::pageCountOrZero() {
    return viewDataSource_ ? viewDataSource_->pageCount(*this) : 0;
}

void PaginatedScrollView::tellWillLeave(int page) {
    if (viewDelegate_) viewDelegate_->willLeavePage(*this, page);
}

void PaginatedScrollView::tellDidShow(int page) {
    if (viewDelegate_) viewDelegate_->didShowPage(*this, page);
}

// Callers may pass an index just outside the range, which is skipped here. Without a data source
// the count is 0, so the check also guards the call below it. A view that already has a parent
// counts as placed, so the data source may return the same widget again.
void PaginatedScrollView::loadPage(int page) {
    if (page < 0 || page >= pageCountOrZero()) return;
    QWidget* view = viewDataSource_->pageView(*this, page);
    if (!view || view->parentWidget()) return;
    view->setParent(contentView());
    view->setGeometry(page * width(), 0, width(), height());
    view->show();
}

// The two limit checks keep page - 1 and page + 1 from overflowing, which is undefined for int.
void PaginatedScrollView::loadAround(int page) {
    if (page > std::numeric_limits<int>::min()) loadPage(page - 1);
    loadPage(page);
    if (page < std::numeric_limits<int>::max()) loadPage(page + 1);
}

void PaginatedScrollView::reloadData() {
    // This destroys the old page widgets, so the data source must not hand out pointers to them
    // afterwards.
    for (QWidget* page : contentView()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) delete page;
    const int count = pageCountOrZero();
    setContentSize(QSizeF(double(count) * width(), height()));
    if (defferedLoading_) {
        loadAround(currentPage_);
    } else {
        for (int page = 0; page < count; ++page) loadPage(page);
    }
    // A plain scroll: the pages around it are placed already.
    setContentOffset(QPointF(double(currentPage_) * width(), 0), false);
}

void PaginatedScrollView::scrollToPage(int page, bool animated) {
    if (defferedLoading_) loadAround(page);
    setContentOffset(QPointF(double(page) * width(), 0), animated);
}

// With 3 pages, a call on page 2 goes to page 0 when wrap is set and does nothing otherwise.
// currentPage_ changes last, so it still names the old page while the delegate is being told.
void PaginatedScrollView::showNextPage(bool animated, bool wrap) {
    const int count = pageCountOrZero();
    const int next = currentPage_ + 1;
    if (next < count) {
        tellWillLeave(currentPage_);
        if (defferedLoading_) loadAround(next);
        setContentOffset(QPointF(double(next) * width(), 0), animated);
        tellDidShow(next);
        currentPage_ = next;
    } else if (wrap) {
        tellWillLeave(currentPage_);
        if (defferedLoading_) {
            loadPage(0);
            loadPage(1);
        }
        setContentOffset(QPointF(0, 0), animated);
        tellDidShow(0);
        currentPage_ = 0;
    }
}

void PaginatedScrollView::showPreviousPage(bool animated) {
    const int previous = currentPage_ - 1;
    if (previous < 0) return;
    tellWillLeave(currentPage_);
    if (defferedLoading_) loadAround(previous);
    setContentOffset(QPointF(double(previous) * width(), 0), animated);
    tellDidShow(previous);
    currentPage_ = previous;
}

// Gives the page nearest to the offset, changing at half a width. With a width of 300, x = 149
// gives floor(-1 / 300) + 1 = 0 and x = 150 gives 0 + 1 = 1. The range is checked before the cast,
// because converting a double that doesn't fit an int is undefined.
std::optional<int> PaginatedScrollView::pageForOffset(double x, double width) {
    if (width == 0) return std::nullopt;
    const double page = std::floor((x - width / 2) / width) + 1;
    if (!std::isfinite(page) || page < double(std::numeric_limits<int>::min()) ||
        page > double(std::numeric_limits<int>::max()))
        return std::nullopt;
    return int(page);
}

void PaginatedScrollView::evaluatePageChange() {
    if (!shoudEvaluatePageChange_) return;
    const std::optional<int> page = pageForOffset(contentOffset().x(), width());
    if (!page) return;
    // Once currentPage_ has taken the new value, further scrolling within that page tells the
    // delegate nothing.
    if (*page != currentPage_) {
        const int left = currentPage_;
        tellDidShow(*page);
        tellWillLeave(left);
    }
    currentPage_ = *page;
    if (defferedLoading_) loadAround(*page);
}

} // namespace community
