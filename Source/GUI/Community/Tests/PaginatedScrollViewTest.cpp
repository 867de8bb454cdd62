/*
 * Drives a paged slider through its owner's calls and through simulated mouse drags, and checks
 * the page it reports, the offset it ends on and what it tells its delegate. One stub supplies
 * page views and counts the requests; another logs the delegate's calls with the offset and drag
 * state at that moment. make() connects both and loads the slider, and teardown detaches them from
 * a slider that still exists. The expected order depends on who moves: an owner's move tells leave
 * before show, a drag tells show before leave.
 */
#include "GUI/Community/PaginatedScrollView.h"

#include <gtest/gtest.h>

#include <QPointer>
#include <cmath>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include "GUI/Toolkit/Testing/Events.h"
#include "GUI/Toolkit/Testing/UiTestApp.h"
#include "GUI/Toolkit/ViewController.h"
#include "GUI/Toolkit/Window.h"

namespace community {
namespace {

constexpr int kSliderWidth = 300;
constexpr int kSliderHeight = 200;

// Pages that are either a new view at every call or the same view per page.
class RecordingPages : public PaginatedScrollViewDataSource {
public:
    int pageCount(PaginatedScrollView&) override { return count; }
    QWidget* pageView(PaginatedScrollView&, int page) override {
        ++asked;
        // The view is returned without a parent; once placed, it is found among the children of
        // the slider's content view.
        if (newViews) return new QWidget();
        // The first request for a page creates an empty entry here. A QPointer turns null when its
        // widget is destroyed, so a page that went with an earlier slider is built anew and no
        // dangling pointer is returned.
        QPointer<QWidget>& kept = views[page];
        if (!kept) kept = new QWidget();
        return kept;
    }

    int count = 3;
    bool newViews = true;
    int asked = 0;
    std::map<int, QPointer<QWidget>> views;
};

// The delegate's calls, in order, with the offset and whether a drag was under way.
class RecordingSliderDelegate : public PaginatedScrollViewDelegate {
public:
    void willLeavePage(PaginatedScrollView& slider, int page) override { record(slider, "leave", page); }
    void didShowPage(PaginatedScrollView& slider, int page) override { record(slider, "show", page); }

    void record(PaginatedScrollView& slider, const char* what, int page) {
        // The three vectors grow together, so the same index in each describes one call. The text
        // takes the form "leave 2" or "show 0", which the expected lists use.
        calls.push_back(std::string(what) + " " + std::to_string(page));
        offsets.push_back(slider.contentOffset().x());
        duringDrag.push_back(slider.isDragging());
    }
    void clear() {
        calls.clear();
        offsets.clear();
        duringDrag.clear();
    }

    std::vector<std::string> calls;
    std::vector<double> offsets;
    std::vector<bool> duringDrag;
};

using Calls = std::vector<std::string>;

class PaginatedSlider : public toolkit::testing::UiTestApp {
protected:
    void SetUp() override {
        UiTestApp::SetUp();
        root = new toolkit::ViewController();
        window(QSize(400, 300), root);
    }
    void TearDown() override {
        // A test that deleted its slider leaves this QPointer null, and there is nothing to
        // detach. A slider that still lives must forget the two stubs, which are members of this
        // fixture and go away with it.
        if (slider) {
            slider->setViewDataSource(nullptr);
            slider->setViewDelegate(nullptr);
        }
        UiTestApp::TearDown();
    }
    // A slider at (50, 50) starting on `page`, loaded.
    PaginatedScrollView& make(int page, int count, bool deferred = true) {
        pages.count = count;
        // The root view is the parent and so the owner; tests that run several cases delete the
        // slider themselves between them.
        slider = new PaginatedScrollView(QRect(50, 50, kSliderWidth, kSliderHeight), page, root->view());
        slider->setDefferedLoading(deferred);
        slider->setViewDataSource(&pages);
        slider->setViewDelegate(&delegate);
        slider->show();
        // Loading comes last because it asks the data source for views in the way the loading mode
        // says. It tells the delegate nothing, so the log is still empty when make() returns.
        slider->reloadData();
        return *slider;
    }
    int placed() const {
        // Only direct children are counted, so a widget nested inside a page would not be taken
        // for a page.
        return int(slider->contentView()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly).size());
    }
    // A mouse drag over the slider by `dx` points (negative: towards later pages).
    void dragBy(int dx) {
        // The drag starts at the edge it moves away from, which leaves nearly the full width for
        // it: dx = -180 goes from x = 299 to x = 119.
        const QPoint start(dx < 0 ? kSliderWidth - 1 : 1, kSliderHeight / 2);
        toolkit::testing::drag(slider, start, start + QPoint(dx, 0), 8);
        settle();
    }

    toolkit::ViewController* root = nullptr;
    RecordingPages pages;
    RecordingSliderDelegate delegate;
    QPointer<PaginatedScrollView> slider;
};

TEST_F(PaginatedSlider, NextPageOnTheLastWrapsOnlyWhenAsked) {
    struct Case {
        bool wrap;
        Calls calls;
        int page;
        double offset;
    };
    // From page 2 of 3, wrapping leads to page 0 at offset 0. Without it nothing is told and the
    // offset stays at 2 * 300 = 600.
    const Case cases[] = {{true, {"leave 2", "show 0"}, 0, 0}, {false, {}, 2, 2 * kSliderWidth}};
    for (const Case& c : cases) {
        PaginatedScrollView& s = make(2, 3);
        delegate.clear();
        s.showNextPage(false, c.wrap);
        EXPECT_EQ(delegate.calls, c.calls) << c.wrap;
        EXPECT_EQ(s.currentPage(), c.page) << c.wrap;
        EXPECT_EQ(s.contentOffset().x(), c.offset) << c.wrap;
        delete slider;
    }
}

TEST_F(PaginatedSlider, OwnersMovesTellLeaveBeforeShow) {
    PaginatedScrollView& s = make(0, 3);
    // The animated moves are followed by settle() because "show" is told only once the scroll has
    // ended. The move without animation in between is told at once and needs no wait.
    s.showNextPage(true, false);
    settle();
    s.showNextPage(false, false);
    s.showPreviousPage(true);
    settle();
    EXPECT_EQ(delegate.calls, (Calls{"leave 0", "show 1", "leave 1", "show 2", "leave 2", "show 1"}));
    // "leave" is told before the scroll, "show" after it.
    EXPECT_EQ(delegate.offsets, (std::vector<double>{0, 300, 300, 600, 600, 300}));
    EXPECT_EQ(s.currentPage(), 1);
}

TEST_F(PaginatedSlider, WrapWithoutPagesStillGoesToPageZero) {
    // The starting page is kept as given, even though page 4 does not exist when there are no
    // pages; that is why the wrap below leaves page 4.
    PaginatedScrollView& s = make(4, 0);
    s.showNextPage(false, true);
    EXPECT_EQ(delegate.calls, (Calls{"leave 4", "show 0"}));
    EXPECT_EQ(s.currentPage(), 0);
    EXPECT_EQ(s.contentOffset().x(), 0);
    EXPECT_EQ(placed(), 0);

    // No data source at all counts as no pages.
    s.setViewDataSource(nullptr);
    delegate.clear();
    // With no pages and no wrapping there is no next page to go to, so the delegate hears nothing.
    // The reload then leaves a content width of zero with the height unchanged.
    s.showNextPage(false, false);
    s.reloadData();
    EXPECT_TRUE(delegate.calls.empty());
    EXPECT_EQ(s.contentSize(), QSizeF(0, kSliderHeight));
}

TEST_F(PaginatedSlider, PreviousPageStopsAtTheFirst) {
    PaginatedScrollView& s = make(0, 3);
    // Going back has no wrap choice; the single argument is whether to animate.
    s.showPreviousPage(false);
    EXPECT_TRUE(delegate.calls.empty());
    EXPECT_EQ(s.currentPage(), 0);
}

TEST_F(PaginatedSlider, ScrollingToAPageLeavesTheCurrentPage) {
    PaginatedScrollView& s = make(0, 4);
    // This moves the offset alone: the current page stays 0 and the delegate is not told.
    s.scrollToPage(2, false);
    EXPECT_EQ(s.contentOffset().x(), 2 * kSliderWidth);
    EXPECT_EQ(s.currentPage(), 0);
    EXPECT_TRUE(delegate.calls.empty());
    // The next page is counted from the current page, not from the one in view, so the slider goes
    // back from offset 600 to 300.
    s.showNextPage(false, false);
    EXPECT_EQ(delegate.calls, (Calls{"leave 0", "show 1"}));
    EXPECT_EQ(s.contentOffset().x(), kSliderWidth);
}

TEST_F(PaginatedSlider, DragsChangeThePageAsTheOffsetPassesHalfWay) {
    struct Case {
        const char* name;
        int dx;
        int page;
        Calls calls;
    };
    // Half a page is 150 points. A drag of 75 falls short and springs back to page 0, while one of
    // 180 passes it and comes to rest on page 1.
    const Case cases[] = {
        {"a quarter of a page", -kSliderWidth / 4, 0, {}},
        {"past half a page", -kSliderWidth * 6 / 10, 1, {"show 1", "leave 0"}},
    };
    for (const Case& c : cases) {
        PaginatedScrollView& s = make(0, 3);
        dragBy(c.dx);
        EXPECT_EQ(s.currentPage(), c.page) << c.name;
        EXPECT_EQ(delegate.calls, c.calls) << c.name;
        EXPECT_EQ(s.contentOffset().x(), c.page * kSliderWidth) << c.name; // settled on the page
        EXPECT_FALSE(s.shoudEvaluatePageChange()) << c.name;
        // The change is told while the drag is still under way, at the moment of crossing and not
        // on release: the logged offsets lie from 150 up to, but not including, 180. The short
        // drag logs nothing, so the loop does not run for it.
        for (size_t i = 0; i < delegate.calls.size(); ++i) {
            EXPECT_TRUE(delegate.duringDrag[i]) << c.name;
            EXPECT_GE(delegate.offsets[i], kSliderWidth / 2.0) << c.name;
            EXPECT_LT(delegate.offsets[i], -c.dx) << c.name;
        }
        delete slider;
        // The log belongs to the fixture, not to the slider, and would otherwise carry over into
        // the next case.
        delegate.clear();
    }
}

TEST(PaginatedSliderPages, OffsetGivesTheLaterPageFromHalfWay) {
    const double w = kSliderWidth;
    struct Case {
        double x;
        double width;
        std::optional<int> page;
    };
    // The page is the offset divided by the width, with halves rounded up: 149.99 gives 0, 150
    // gives 1 and 447 still gives 1. The result is not held at zero, so -180 gives -1. A zero
    // width, a NaN offset or a quotient too large for an int gives no page at all.
    const Case cases[] = {
        {0, w, 0},
        {w / 2 - 0.01, w, 0},
        {w / 2, w, 1},
        {1.49 * w, w, 1},
        {-0.6 * w, w, -1}, // pulled before the first page
        {-0.4 * w, w, 0},
        {100, 0, std::nullopt},
        {std::nan(""), w, std::nullopt},
        {1e300, w, std::nullopt},
        {-1e300, w, std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(PaginatedScrollView::pageForOffset(c.x, c.width), c.page) << c.x;
}

TEST_F(PaginatedSlider, DeferredLoadingPlacesNewViewsOnlyWhereThereAreNone) {
    struct Case {
        const char* name;
        bool newViews;
        int placedAfterReload;
        int placedAfterMove;
    };
    // Starting on page 1 of 3, a reload places pages 0 to 2; moving to page 2 asks for pages
    // 1 and 2 again.
    const Case cases[] = {{"new views", true, 3, 5}, {"the placed views", false, 3, 3}};
    // A new view for a page that already has one is added beside it, so two more requests make 3 +
    // 2 = 5. A view that is already placed is not added again, so the count stays at 3.
    for (const Case& c : cases) {
        pages.newViews = c.newViews;
        pages.views.clear();
        make(1, 3);
        EXPECT_EQ(placed(), c.placedAfterReload) << c.name;
        slider->showNextPage(false, false);
        EXPECT_EQ(placed(), c.placedAfterMove) << c.name;
        for (QWidget* page : slider->contentView()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            EXPECT_EQ(page->size(), QSize(kSliderWidth, kSliderHeight)) << c.name;
        delete slider;
    }
}

TEST_F(PaginatedSlider, ReloadWithoutDeferringPlacesEveryPageOnce) {
    // With deferring off, the pages are requested in one go, whichever page is current.
    PaginatedScrollView& s = make(0, 5, false);
    EXPECT_EQ(pages.asked, 5);
    EXPECT_EQ(placed(), 5);
    s.reloadData(); // the old pages go
    // The data source makes new views here, so pages left over from the first load would bring the
    // count to 10.
    EXPECT_EQ(placed(), 5);
    EXPECT_EQ(s.contentSize(), QSizeF(5 * kSliderWidth, kSliderHeight));
}

TEST_F(PaginatedSlider, ReloadKeepsACurrentPageBeyondThePages) {
    // Three moves from page 1 reach page 4, the last of five.
    PaginatedScrollView& s = make(1, 5);
    s.showNextPage(false, false);
    s.showNextPage(false, false);
    s.showNextPage(false, false);
    pages.count = 2;
    s.reloadData();
    // Cutting the count to 2 shrinks the content to 600 points but does not pull the current page
    // back into range.
    EXPECT_EQ(s.currentPage(), 4);
    EXPECT_EQ(s.contentSize(), QSizeF(2 * kSliderWidth, kSliderHeight));
}

// A drag released exactly on a page comes to rest without decelerating; the owner's next
// move must then be told once, not a second time as if it were the drag.
TEST_F(PaginatedSlider, DragEndingAtRestLeavesOwnersMovesToldOnce) {
    PaginatedScrollView& s = make(0, 3);
    // The drag is exactly one page wide, so on release the offset is already 300 and there is no
    // distance left to glide.
    dragBy(-kSliderWidth);
    EXPECT_EQ(s.contentOffset().x(), kSliderWidth);
    EXPECT_EQ(s.currentPage(), 1);
    // If this flag were still on, the owner's animated scroll below would be judged like a drag
    // and its page told a second time.
    EXPECT_FALSE(s.shoudEvaluatePageChange());
    delegate.clear();
    s.showNextPage(true, false);
    settle();
    EXPECT_EQ(delegate.calls, (Calls{"leave 1", "show 2"}));
    EXPECT_EQ(s.currentPage(), 2);
}

} // namespace
} // namespace community
