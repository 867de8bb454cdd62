/*
 * Drives a paging scroll view, a zoomable image inside it, a row of page dots and a page
 * controller with simulated drags, wheel turns, pinches and taps, and checks where they come to
 * rest. The scroll view tests share a fixture that lays out three pages and records signals in
 * order. The page controller test uses a data source that makes pages on demand and, as delegate,
 * logs how each swipe ended.
 */
#include <QPointer>
#include <QSignalSpy>
#include <vector>

#include "GUI/Toolkit/PageControl.h"
#include "GUI/Toolkit/PageViewController.h"
#include "GUI/Toolkit/PagingScrollView.h"
#include "GUI/Toolkit/Testing/UiTestApp.h"
#include "GUI/Toolkit/ViewController.h"
#include "GUI/Toolkit/Window.h"
#include "GUI/Toolkit/ZoomView.h"

using toolkit::PageControl;
using toolkit::PageViewController;
using toolkit::PageViewControllerDataSource;
using toolkit::PageViewControllerDelegate;
using toolkit::PagingScrollView;
using toolkit::ViewController;
using toolkit::ZoomView;
using namespace toolkit::testing;

namespace {

constexpr int kPage = 300;

// Three pages of 300 × 200 points in a paging view, with its signals written down.
class PagingScrollViewTest : public UiTestApp {
protected:
    void SetUp() override {
        UiTestApp::SetUp();
        auto* root = new ViewController();
        window(QSize(kPage, 200), root);
        pager = new PagingScrollView(root);
        pager->setGeometry(0, 0, kPage, 200);
        // The content is 900 wide and the view 300, so offsets run from 0 to 600 and page n begins
        // at n × 300.
        pager->setContentSize(QSizeF(3 * kPage, 200));
        pager->setPagingEnabled(true);
        pager->show();
        QObject::connect(pager, &PagingScrollView::willBeginDragging,
                         [this] { events.push_back("willBegin"); });
        QObject::connect(pager, &PagingScrollView::didEndDragging, [this](bool decelerate) {
            events.push_back(decelerate ? "didEnd(decelerate)" : "didEnd");
        });
        QObject::connect(pager, &PagingScrollView::didEndDecelerating,
                         [this] { events.push_back("settled"); });
        QObject::connect(pager, &PagingScrollView::didScroll, [this] { ++scrolls; });
    }
    // A drag of `distance` points to the left (negative: to the right) across the middle.
    void dragBy(int distance) {
        // The drag is centred on x = 150: a distance of 150 runs from 225 to 75, and −150 runs the
        // other way.
        drag(pager, QPoint(kPage / 2 + distance / 2, 100), QPoint(kPage / 2 - distance / 2, 100));
        // Gives the settling movement time to end, so that callers read the resting offset and the
        // complete list of events.
        advance(1);
    }

    PagingScrollView* pager = nullptr;
    std::vector<std::string> events;
    int scrolls = 0;
};

} // namespace

TEST_F(PagingScrollViewTest, HalfAPageDragTurnsThePageAndShorterOnesComeBack) {
    dragBy(kPage / 2);
    EXPECT_EQ(pager->contentOffset(), QPointF(kPage, 0));
    EXPECT_EQ(pager->currentPage(), 1);
    EXPECT_EQ(events, (std::vector<std::string>{"willBegin", "didEnd(decelerate)", "settled"}));
    EXPECT_GT(scrolls, 2); // the content followed the drag
    // The content view moves against the offset: at offset 300 its left edge is at −300.
    EXPECT_EQ(pager->contentView()->x(), -kPage);

    // A fifth of a page: back to where it was.
    events.clear();
    dragBy(kPage / 5);
    EXPECT_EQ(pager->contentOffset(), QPointF(kPage, 0));
    EXPECT_EQ(events, (std::vector<std::string>{"willBegin", "didEnd(decelerate)", "settled"}));

    // Back one page, then nothing before the first or after the last.
    dragBy(-kPage / 2);
    EXPECT_EQ(pager->currentPage(), 0);
    dragBy(-kPage);
    EXPECT_EQ(pager->contentOffset(), QPointF(0, 0));
    pager->scrollToPage(2, false);
    dragBy(kPage);
    EXPECT_EQ(pager->contentOffset(), QPointF(2 * kPage, 0));
}

TEST_F(PagingScrollViewTest, SwitchedOffInputOrScrollingMovesNothingButTheProgramStillScrolls) {
    for (bool inputOff : {true, false}) {
        SCOPED_TRACE(inputOff ? "input off" : "scrolling off");
        pager->setInputEnabled(!inputOff);
        // Exactly one of the two switches is off in each pass, so each is shown to block the drag
        // and the wheel by itself.
        pager->setScrollEnabled(inputOff);
        // The first pass leaves the offset at 300. Going back comes before the events and counter
        // are cleared, so that this scroll is not counted.
        pager->setContentOffset(QPointF(0, 0));
        events.clear();
        scrolls = 0;
        dragBy(kPage / 2);
        wheel(pager, -1, QPoint(150, 100));
        advance(1);
        EXPECT_EQ(pager->contentOffset(), QPointF(0, 0));
        EXPECT_TRUE(events.empty());
        EXPECT_EQ(scrolls, 0);
        pager->setContentOffset(QPointF(kPage, 0), true);
        advance(1);
        EXPECT_EQ(pager->contentOffset(), QPointF(kPage, 0));
    }
}

TEST_F(PagingScrollViewTest, WithoutPagingADragSettlesOnTheNearestSnapOffsetOrStaysPut) {
    pager->setPagingEnabled(false);
    // With paging on, 170 of 300 would turn the page. Here the content stays where it was
    // released, so no deceleration is announced and no settled event follows.
    dragBy(170);
    EXPECT_EQ(pager->contentOffset(), QPointF(170, 0));
    EXPECT_EQ(events, (std::vector<std::string>{"willBegin", "didEnd"}));

    events.clear();
    pager->setSnapOffsets({0, 200, 400, 600});
    pager->setContentOffset(QPointF(0, 0));
    // Released at 130, the content is 70 from 200 and 130 from 0, so it goes on to 200.
    dragBy(130);
    EXPECT_EQ(pager->contentOffset(), QPointF(200, 0));
    EXPECT_EQ(events, (std::vector<std::string>{"willBegin", "didEnd(decelerate)", "settled"}));

    // The wheel turns a page when paging.
    pager->setPagingEnabled(true);
    pager->setContentOffset(QPointF(0, 0));
    wheel(pager, -1, QPoint(150, 100));
    advance(1);
    EXPECT_EQ(pager->currentPage(), 1);
}

TEST_F(PagingScrollViewTest, ZoomViewClampsItsScaleAndPansOnlyWhenZoomed) {
    QImage photo(600, 400, QImage::Format_RGB32);
    photo.fill(Qt::darkGreen);
    auto* zoom = new ZoomView(pager->contentView());
    zoom->setGeometry(0, 0, kPage, 200);
    zoom->setImage(photo);
    zoom->show();

    pinch(zoom, 30, QPoint(150, 100));
    EXPECT_DOUBLE_EQ(zoom->zoomScale(), ZoomView::kMaximumZoom);
    pinch(zoom, -60, QPoint(150, 100));
    EXPECT_DOUBLE_EQ(zoom->zoomScale(), ZoomView::kMinimumZoom);
    zoom->setZoomScale(10);
    EXPECT_DOUBLE_EQ(zoom->zoomScale(), 6);
    zoom->setZoomScale(0.2);
    EXPECT_DOUBLE_EQ(zoom->zoomScale(), 1);
    EXPECT_EQ(zoom->imageRect(), QRectF(0, 0, 300, 200)); // fitted

    // Zoomed in by a double click on its point, a drag pans the image, not the pages.
    doubleTap(zoom, QPoint(60, 40));
    EXPECT_DOUBLE_EQ(zoom->zoomScale(), ZoomView::kDoubleTapZoom);
    const QRectF zoomed = zoom->imageRect();
    // The left edge starts at 0, so holding x = 60 still at zoom z puts it at 60 − 60z; a zoom of
    // 2 would give −60.
    EXPECT_NEAR(zoomed.left(), 60 - 60 * ZoomView::kDoubleTapZoom, 1e-6); // the point stays put
    drag(zoom, QPoint(200, 100), QPoint(120, 100));
    EXPECT_EQ(pager->contentOffset(), QPointF(0, 0));
    EXPECT_EQ(zoom->imageRect().left(), zoomed.left() - 80);
    // Panned no further than the image's edge.
    drag(zoom, QPoint(20, 100), QPoint(290, 100));
    // 270 points to the right is more than the hidden part, so the edge stops at the view's left
    // side.
    EXPECT_EQ(zoom->imageRect().left(), 0);

    // Back at 1×, the drag turns the page.
    doubleTap(zoom, QPoint(60, 40));
    EXPECT_DOUBLE_EQ(zoom->zoomScale(), 1);
    dragBy(kPage / 2);
    EXPECT_EQ(pager->currentPage(), 1);
}

// A sharper copy of the picture shown (decoded at full size once the user zooms in) keeps
// the zoom and the part in view; another picture starts again at 1x.
TEST_F(PagingScrollViewTest, ZoomViewKeepsItsZoomForASharperCopyOfTheSamePicture) {
    QImage reduced(150, 100, QImage::Format_RGB32);
    reduced.fill(Qt::darkGreen);
    auto* zoom = new ZoomView(pager->contentView());
    zoom->setGeometry(0, 0, kPage, 200);
    zoom->setImage(reduced);
    zoom->show();
    doubleTap(zoom, QPoint(60, 40));
    const QRectF zoomed = zoom->imageRect();
    ASSERT_DOUBLE_EQ(zoom->zoomScale(), ZoomView::kDoubleTapZoom);

    // 150 × 100 and 1500 × 1000 are both 3:2, so both fit the view as 300 × 200 and the zoomed
    // rectangle can stay the same.
    QImage full(1500, 1000, QImage::Format_RGB32);
    full.fill(Qt::darkGreen);
    zoom->setImage(full, true);
    EXPECT_DOUBLE_EQ(zoom->zoomScale(), ZoomView::kDoubleTapZoom);
    EXPECT_EQ(zoom->imageRect(), zoomed);

    QImage other(100, 300, QImage::Format_RGB32);
    other.fill(Qt::darkRed);
    zoom->setImage(other, true); // another shape: another picture
    EXPECT_DOUBLE_EQ(zoom->zoomScale(), ZoomView::kMinimumZoom);
    zoom->setZoomScale(3);
    zoom->setImage(other); // without keepZoom, always 1x
    EXPECT_DOUBLE_EQ(zoom->zoomScale(), ZoomView::kMinimumZoom);
}

TEST_F(PagingScrollViewTest, PageControlPaintsItsDotsAndStepsOnAClick) {
    // The parent is the pager's own parent, so the dots do not scroll away with the content.
    auto* dots = new PageControl(pager->parentWidget());
    dots->setGeometry(0, 170, kPage, 26);
    dots->setNumberOfPages(4);
    dots->show();
    QSignalSpy changed(dots, &PageControl::currentPageChanged);

    tap(dots, QPoint(40, 13)); // left of the centre, on the first page: nowhere to go
    EXPECT_EQ(changed.count(), 0);
    // Right of the centre at x = 150, each tap steps one page: 0 to 1, then 1 to 2, the value
    // carried by the second signal.
    tap(dots, QPoint(260, 13));
    tap(dots, QPoint(260, 13));
    ASSERT_EQ(changed.count(), 2);
    EXPECT_EQ(changed.at(1).at(0).toInt(), 2);
    dots->setCurrentPage(9); // from the program: clamped, not signalled
    EXPECT_EQ(dots->currentPage(), 3);
    EXPECT_EQ(changed.count(), 2);

    const QImage image = picture(dots);
    EXPECT_TRUE(colorNear(colorAt(image, dots->dotCentre(3)), dots->currentPageIndicatorTintColor()));
    EXPECT_TRUE(colorNear(colorAt(image, dots->dotCentre(0)), dots->pageIndicatorTintColor()));
    // One spacing to the right of the first dot's centre falls in the gap between dots, where
    // nothing may be painted.
    EXPECT_EQ(colorAt(image, dots->dotCentre(0) + QPointF(PageControl::kDotSpacing, 0)).alpha(), 0);

    dots->setHidesForSinglePage(true);
    dots->setNumberOfPages(1);
    EXPECT_TRUE(dots->isHidden());
}

namespace {

// Numbered pages 0…2, each made on demand; the delegate's calls written down.
class NumberedPages : public PageViewControllerDataSource, public PageViewControllerDelegate {
public:
    static ViewController* make(int number) {
        auto* page = new ViewController();
        page->setObjectName(QStringLiteral("page%1").arg(number));
        // The number travels with the page as a dynamic property, so numberOf can read it from a
        // plain ViewController without a subclass.
        page->setProperty("number", number);
        return page;
    }
    static int numberOf(ViewController* page) { return page ? page->property("number").toInt() : -1; }

    // Null tells the controller that there is no page on that side; from page 0, n is −1.
    ViewController* pageBefore(PageViewController*, ViewController* page) override {
        const int n = numberOf(page) - 1;
        return n >= 0 ? make(n) : nullptr;
    }
    ViewController* pageAfter(PageViewController*, ViewController* page) override {
        const int n = numberOf(page) + 1;
        return n <= 2 ? make(n) : nullptr;
    }
    void didFinishAnimating(PageViewController*, bool finished, ViewController*, bool completed) override {
        results.push_back({finished, completed});
    }

    std::vector<std::pair<bool, bool>> results;
};

class PageViewControllerTest : public UiTestApp {};

} // namespace

TEST_F(PageViewControllerTest, SwipesTurnPagesUntilTheEnds) {
    NumberedPages pages;
    auto* controller = new PageViewController();
    controller->setDataSource(&pages);
    controller->setDelegate(&pages);
    window(QSize(320, 480), controller);
    // Set without animation, this first page adds no entry to the recorded results, as the
    // expected list below shows.
    controller->setPage(NumberedPages::make(0), PageViewController::Direction::Forward, false);
    QPointer<ViewController> first = controller->currentPage();

    auto swipeBy = [&](int dx) {
        // A positive dx drags leftwards, to the next page: 160 runs from x = 240 to 80, half the
        // window's width, while 40 covers an eighth of it.
        drag(controller, QPoint(160 + dx / 2, 240), QPoint(160 - dx / 2, 240), 4);
        advance(1);
    };
    swipeBy(-160); // rightwards on the first page: nothing before it
    EXPECT_EQ(NumberedPages::numberOf(controller->currentPage()), 0);
    swipeBy(40); // too short
    EXPECT_EQ(NumberedPages::numberOf(controller->currentPage()), 0);
    swipeBy(160);
    EXPECT_EQ(NumberedPages::numberOf(controller->currentPage()), 1);
    EXPECT_EQ(controller->currentPage()->geometry(), QRect(0, 0, 320, 480));
    EXPECT_TRUE(controller->currentPage()->isAppeared());
    EXPECT_TRUE(first.isNull()); // the page turned away from is gone
    swipeBy(160);
    swipeBy(160); // after the last: nothing
    EXPECT_EQ(NumberedPages::numberOf(controller->currentPage()), 2);
    swipeBy(-160);
    EXPECT_EQ(NumberedPages::numberOf(controller->currentPage()), 1);

    // One entry per swipe. The movement finishes each time, but the page is turned just by the
    // third, fourth and sixth: 0 to 1, 1 to 2 and 2 to 1. The first has no page before it, the
    // second is too short and the fifth has none after.
    const std::vector<std::pair<bool, bool>> expected{{true, false}, {true, false}, {true, true},
                                                      {true, true},  {true, false}, {true, true}};
    EXPECT_EQ(pages.results, expected);

    EXPECT_TRUE(controller->turn(PageViewController::Direction::Forward, true));
    advance(1);
    EXPECT_EQ(NumberedPages::numberOf(controller->currentPage()), 2);
    // On page 2 pageAfter returns null, so there is nothing to turn to and turn() returns false.
    EXPECT_FALSE(controller->turn(PageViewController::Direction::Forward, true));
    // One child remains: pages turned away from are not kept as hidden children.
    EXPECT_EQ(controller->childViewControllers().size(), 1);
}
