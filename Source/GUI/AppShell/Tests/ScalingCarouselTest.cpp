/*
 * Checks a carousel that is scrolled through a second, hidden scroll view lying beside it in the
 * same parent. An offset set on the hidden view is copied to the carousel, whose cells then scale
 * and fade by their distance from the centred slot. One slot is the carousel's length less the
 * inset at both ends, and most numbers below follow from that: 300 with an inset of 20 gives slots
 * of 260. The carousel also remembers the last centred item, which is what it returns to after a
 * change of size. The tests share a fixture that builds the carousel in a shown parent and forces
 * layout, so geometry can be read at once.
 */
#include <gtest/gtest.h>

#include <QWidget>
#include <memory>

#include "GUI/AppShell/Carousel/ScalingCarouselCell.h"
#include "GUI/AppShell/Carousel/ScalingCarouselLayout.h"
#include "GUI/AppShell/Carousel/ScalingCarouselView.h"
#include "GUI/Toolkit/CollectionViewDataSource.h"
#include "GUI/Toolkit/CollectionViewDelegate.h"
#include "GUI/Toolkit/PagingScrollView.h"
#include "GUI/Toolkit/Scheduler.h"
#include "GUI/Toolkit/Testing/UiTestApp.h"

using shell::ScalingCarouselCell;
using shell::ScalingCarouselLayout;
using shell::ScalingCarouselView;
using toolkit::CollectionView;
using toolkit::IndexPath;
using toolkit::PagingScrollView;
using Direction = toolkit::FlowLayout::Direction;

namespace {

// Registration and dequeuing both use this identifier; a cell asked for under another name would
// not find the PageCell maker.
const QString kPage = QStringLiteral("Page");

// The smallest cell the carousel can scale: scale, alpha and corner radius are read from the main
// view, so one has to be set. Its Q_OBJECT is the reason the moc output is included at the end.
class PageCell : public ScalingCarouselCell {
    Q_OBJECT
public:
    PageCell() {
        auto* content = new toolkit::StyledView(this);
        setMainView(content);
    }
};

// Pages in sections, recording the decelerations it hears of.
class Pages : public toolkit::CollectionViewDataSource, public toolkit::CollectionViewDelegate {
public:
    // The default is one section of five items, which gives the hidden view a content length of 5
    // × 260 = 1300 in most tests. Tests change counts before calling make, so that the first
    // layout already sees them.
    explicit Pages(std::vector<int> counts = {5}) : counts(std::move(counts)) {}
    std::vector<int> counts;
    int decelerations = 0;

    int numberOfSections(CollectionView&) override { return int(counts.size()); }
    int numberOfItems(CollectionView&, int section) override { return counts[size_t(section)]; }
    toolkit::CollectionViewCell* cellForItem(CollectionView& view, const IndexPath& path) override {
        return view.dequeueCell(kPage, path);
    }
    // The end of a deceleration starts in the hidden scroll view, so this count shows whether the
    // carousel passes it on to its own delegate.
    void didEndDecelerating(CollectionView&) override { ++decelerations; }
};

// Answers no section count: one section.
class OneSectionPages : public toolkit::CollectionViewDataSource {
public:
    int numberOfItems(CollectionView&, int) override { return 5; }
};

class ScalingCarouselTest : public toolkit::testing::UiTestApp {
protected:
    // A carousel of `frame` in a shown parent, with `pages` as data source and delegate.
    ScalingCarouselView& make(const QRect& frame, double inset, Direction direction = Direction::Horizontal) {
        // A second call in one test deletes the former parent and the carousel in it, so a
        // reference from an earlier make must not be used afterwards.
        host_ = std::make_unique<QWidget>();
        host_->resize(600, 600);
        auto* carousel = new ScalingCarouselView(host_.get());
        carousel->setGeometry(frame);
        carousel->setScrollDirection(direction);
        carousel->registerCell(kPage, [] { return new PageCell(); });
        carousel->setInset(inset);
        carousel->setDataSource(&pages_);
        carousel->setDelegate(&pages_);
        host_->show();
        // Layout is forced here; without it the slot size and the hidden view's geometry could
        // still be pending when the caller reads them.
        toolkit::layoutIfNeeded(host_.get());
        return *carousel;
    }
    // Gives null when the item has no visible cell, or when the cell is of another type, so
    // callers assert the result before using it.
    static ScalingCarouselCell* cellAt(ScalingCarouselView& carousel, int item, int section = 0) {
        return qobject_cast<ScalingCarouselCell*>(carousel.visibleCell(IndexPath{section, item}));
    }
    // The search stops at direct children because the hidden view is a sibling of the carousel;
    // scroll views nested deeper do not count.
    static QList<PagingScrollView*> invisibleViews(QWidget* parent) {
        return parent->findChildren<PagingScrollView*>(QString(), Qt::FindDirectChildrenOnly);
    }

    // Declared before the parent widget and therefore destroyed after it, so the carousel's data
    // source and delegate outlive the carousel.
    Pages pages_;
    std::unique_ptr<QWidget> host_;
};

} // namespace

TEST_F(ScalingCarouselTest, ItemsAndTheInvisibleScrollViewFillOneSlotAlongTheAxis) {
    struct Case {
        const char* name;
        Direction direction;
        QRect frame;
        double inset;
        QSizeF item;
        QMarginsF sectionInsets;
        QRect invisible;
        QSizeF invisibleContent;
        QPointF offsetOfItem3;
    };
    // In the first case the item is 300 − 2 × 20 = 260 wide, the hidden view starts at 0 + 20,
    // five items make 1300 and item 3 lies at 3 × 260 = 780. The vertical cases swap the axes: the
    // inset moves to top and bottom and the width stays 200.
    const Case cases[] = {
        {"horizontal", Direction::Horizontal, QRect(0, 40, 300, 200), 20, QSizeF(260, 200),
         QMarginsF(20, 0, 20, 0), QRect(20, 40, 260, 200), QSizeF(1300, 200), QPointF(780, 0)},
        {"horizontal, no inset", Direction::Horizontal, QRect(0, 40, 300, 200), 0, QSizeF(300, 200),
         QMarginsF(), QRect(0, 40, 300, 200), QSizeF(1500, 200), QPointF(900, 0)},
        {"vertical", Direction::Vertical, QRect(10, 0, 200, 300), 20, QSizeF(200, 260),
         QMarginsF(0, 20, 0, 20), QRect(10, 20, 200, 260), QSizeF(200, 1300), QPointF(0, 780)},
        {"vertical, no inset", Direction::Vertical, QRect(10, 0, 200, 300), 0, QSizeF(200, 300), QMarginsF(),
         QRect(10, 0, 200, 300), QSizeF(200, 1500), QPointF(0, 900)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScalingCarouselView& carousel = make(c.frame, c.inset, c.direction);
        auto& layout = static_cast<ScalingCarouselLayout&>(carousel.collectionLayout());
        EXPECT_EQ(layout.inset(), c.inset);
        EXPECT_EQ(layout.direction(), c.direction);
        EXPECT_EQ(layout.itemSize(), c.item);
        EXPECT_EQ(layout.sectionInsets(), c.sectionInsets);
        EXPECT_EQ(layout.lineSpacing(), 0);
        EXPECT_FALSE(carousel.isScrollEnabled());

        PagingScrollView* invisible = carousel.invisibleScrollView();
        ASSERT_TRUE(invisible);
        // As a sibling of the carousel, the hidden view has its geometry in the parent's
        // coordinates, which is why the frame's own offset of 40 or 10 appears in the expected
        // rectangle.
        EXPECT_EQ(invisible->parentWidget(), host_.get());
        EXPECT_TRUE(invisible->isHidden());
        EXPECT_FALSE(invisible->isScrollEnabled() || invisible->isPagingEnabled() ||
                     invisible->isInputEnabled());
        EXPECT_EQ(invisible->geometry(), c.invisible);
        EXPECT_EQ(invisible->contentSize(), c.invisibleContent);

        // An unanimated scroll must bring both offsets, the remembered item and the measured
        // centre into agreement at once, with no time advanced.
        carousel.scrollToItem(IndexPath{0, 3}, CollectionView::ScrollPosition::None, false);
        EXPECT_EQ(invisible->contentOffset(), c.offsetOfItem3);
        EXPECT_EQ(carousel.contentOffset(), c.offsetOfItem3);
        EXPECT_EQ(carousel.lastCurrentCenterCellIndex(), (IndexPath{0, 3}));
        EXPECT_EQ(carousel.centeredCellIndex(), (IndexPath{0, 3}));
    }
}

TEST_F(ScalingCarouselTest, TheInvisibleContentHoldsOnePagePerItemOfEverySection) {
    // Sections are added up: 2 + 3 items give the same 5 × 260 = 1300 as a single section of five.
    // With no sections, or with empty ones, the length is 0 while the height across the axis stays
    // 200.
    const std::pair<std::vector<int>, double> cases[] = {{{5}, 1300}, {{2, 3}, 1300}, {{}, 0}, {{0, 0}, 0}};
    for (const auto& [counts, width] : cases) {
        pages_.counts = counts;
        ScalingCarouselView& carousel = make(QRect(0, 0, 300, 200), 20);
        EXPECT_EQ(carousel.invisibleScrollView()->contentSize(), QSizeF(width, 200)) << counts.size();
    }
    OneSectionPages oneSection;
    ScalingCarouselView& carousel = make(QRect(0, 0, 300, 200), 20);
    carousel.setDataSource(&oneSection);
    toolkit::layoutIfNeeded(host_.get());
    EXPECT_EQ(carousel.invisibleScrollView()->contentSize(), QSizeF(1300, 200));
}

// The offset depends on the item number alone: item 2 of either section goes to 2 × 260 = 520. The
// remembered path still keeps the section that was asked for.
TEST_F(ScalingCarouselTest, AnItemOfAnotherSectionScrollsAsTheSameItemOfTheFirst) {
    pages_.counts = {5, 5};
    ScalingCarouselView& carousel = make(QRect(0, 0, 300, 200), 20);
    // Also when the invisible view is there already: the carousel still follows it.
    for (const IndexPath path : {IndexPath{1, 2}, IndexPath{0, 2}, IndexPath{1, 2}}) {
        carousel.scrollToItem(path, CollectionView::ScrollPosition::CenteredHorizontally, false);
        EXPECT_EQ(carousel.invisibleScrollView()->contentOffset(), QPointF(520, 0));
        EXPECT_EQ(carousel.contentOffset(), QPointF(520, 0));
        EXPECT_EQ(carousel.lastCurrentCenterCellIndex(), path);
    }
}

TEST_F(ScalingCarouselTest, CellsScaleAndFadeByTheirDistanceFromTheCentredSlot) {
    ScalingCarouselView& carousel = make(QRect(0, 0, 300, 200), 20);
    struct Case {
        const char* name;
        double offset; // of the invisible scroll view
        int item;
        double scale;
        double alpha;
    };
    // Both values fall by 0.1 per slot of distance, from 1.0 for scale and 0.95 for alpha. At
    // offset 130 items 0 and 1 are each 130 / 260 = 0.5 slots away, hence 0.95 and 0.9 for both,
    // whichever side they are on.
    const Case cases[] = {
        {"centred", 0, 0, 1.0, 0.95},
        {"one item away", 0, 1, 0.9, 0.85},
        {"half an item before", 130, 0, 0.95, 0.9},
        {"half an item after", 130, 1, 0.95, 0.9},
        {"centred after scrolling", 260, 1, 1.0, 0.95},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        carousel.invisibleScrollView()->setContentOffset(QPointF(c.offset, 0));
        EXPECT_EQ(carousel.contentOffset(), QPointF(c.offset, 0));
        ScalingCarouselCell* cell = cellAt(carousel, c.item);
        ASSERT_TRUE(cell);
        EXPECT_NEAR(cell->mainView()->scale(), c.scale, 1e-9);
        EXPECT_NEAR(cell->mainView()->alpha(), c.alpha, 1e-9);
        EXPECT_EQ(cell->mainView()->cornerRadius(toolkit::StyledView::TopLeft), 20);
    }

    // A reused cell starts plain, until it is next scaled.
    ScalingCarouselCell* away = cellAt(carousel, 2);
    // The last case left the offset at 260. Item 2 rests at 520, one slot further, so it is scaled
    // to 0.9 before its reuse begins.
    ASSERT_TRUE(away);
    ASSERT_NEAR(away->mainView()->scale(), 0.9, 1e-9);
    away->beginReuse();
    EXPECT_EQ(away->mainView()->scale(), 1.0);
    EXPECT_EQ(away->mainView()->alpha(), 1.0);
}

TEST_F(ScalingCarouselTest, TheEndOfADecelerationRemembersOnlyACentredItem) {
    ScalingCarouselView& carousel = make(QRect(0, 0, 300, 200), 20);
    PagingScrollView* invisible = carousel.invisibleScrollView();
    carousel.scrollToItem(IndexPath{0, 2}, CollectionView::ScrollPosition::None, false);

    invisible->setContentOffset(QPointF(260, 0));
    EXPECT_EQ(carousel.centeredCellIndex(), (IndexPath{0, 1}));
    EXPECT_EQ(carousel.lastCurrentCenterCellIndex(), (IndexPath{0, 2})); // scrolling alone keeps it
    // The signal is emitted by hand because setting an offset causes no deceleration. This is the
    // moment the remembered item moves from 2 to the centred 1.
    emit invisible->didEndDecelerating();
    EXPECT_EQ(carousel.lastCurrentCenterCellIndex(), (IndexPath{0, 1}));
    EXPECT_EQ(pages_.decelerations, 1);

    // Half-way between two items, 130 points from the inset both ways: none is centred.
    invisible->setContentOffset(QPointF(390, 0));
    EXPECT_EQ(carousel.centeredCell(), nullptr);
    EXPECT_FALSE(carousel.centeredCellIndex());
    emit invisible->didEndDecelerating();
    // With nothing centred the remembered item stays as it was, yet the delegate is still told of
    // the deceleration.
    EXPECT_EQ(carousel.lastCurrentCenterCellIndex(), (IndexPath{0, 1}));
    EXPECT_EQ(pages_.decelerations, 2);

    // The tolerance is strict: 20 points off is not centred, 19 is.
    invisible->setContentOffset(QPointF(280, 0));
    // Item 1 rests at offset 260, so 280 misses it by 20 and 279 by 19.
    EXPECT_FALSE(carousel.centeredCellIndex());
    invisible->setContentOffset(QPointF(279, 0));
    EXPECT_EQ(carousel.centeredCellIndex(), (IndexPath{0, 1}));
}

TEST_F(ScalingCarouselTest, RecenteringAfterARotationCentresTheSameItemAtTheNewSize) {
    ScalingCarouselView& carousel = make(QRect(0, 0, 300, 200), 20);
    toolkit::Scheduler& scheduler = *toolkit::Scheduler::instance();

    // Off every slot and with nothing remembered, nothing is posted.
    carousel.invisibleScrollView()->setContentOffset(QPointF(390, 0));
    const size_t before = scheduler.timerCount();
    carousel.recenterAfterRotation();
    EXPECT_EQ(scheduler.timerCount(), before);

    carousel.scrollToItem(IndexPath{0, 3}, CollectionView::ScrollPosition::None, false);
    // Widening to 400 makes the slot 400 − 2 × 20 = 360. The recentring waits on one scheduler
    // timer, so the offset is still the old 3 × 260 = 780 until time advances, and then becomes 3
    // × 360 = 1080.
    carousel.setGeometry(0, 0, 400, 200);
    carousel.recenterAfterRotation();
    EXPECT_EQ(scheduler.timerCount(), before + 1);
    EXPECT_EQ(carousel.contentOffset(), QPointF(780, 0)); // later, not now
    advance(0.01);
    EXPECT_EQ(carousel.invisibleScrollView()->geometry(), QRect(20, 0, 360, 200));
    EXPECT_EQ(carousel.invisibleScrollView()->contentOffset(), QPointF(3 * 360, 0));
    EXPECT_EQ(carousel.contentOffset(), QPointF(3 * 360, 0));
    EXPECT_EQ(carousel.centeredCellIndex(), (IndexPath{0, 3}));
}

TEST_F(ScalingCarouselTest, APlainCollectionViewUnderTheLayoutLaysOutHorizontally) {
    QWidget host;
    host.resize(300, 200);
    auto* view = new CollectionView(&host);
    view->setGeometry(0, 0, 300, 200);
    view->registerCell(kPage, [] { return new PageCell(); });
    ScalingCarouselLayout::install(*view, 20);
    view->setDataSource(&pages_);
    host.show();
    toolkit::layoutIfNeeded(&host);
    EXPECT_EQ(view->collectionLayout().direction(), Direction::Horizontal);
    // The first item begins after the inset, so the second is at 20 + 260 = 280. The content, 20 +
    // 5 × 260 + 20 = 1340, includes both insets, unlike the 1300 of the carousel's hidden view.
    EXPECT_EQ(view->frameOfItem(IndexPath{0, 1}), QRectF(280, 0, 260, 200));
    EXPECT_EQ(view->contentSize(), QSizeF(1340, 200));
    EXPECT_FALSE(view->isScrollEnabled());
    // Its cells scale by the same rule.
    ScalingCarouselCell* first = qobject_cast<ScalingCarouselCell*>(view->visibleCell(IndexPath{0, 0}));
    ASSERT_TRUE(first);
    // A plain view does not scale its cells here, so the cell is asked directly with the inset of
    // 20. Its left edge lies exactly at 20, a distance of zero, hence full scale.
    first->applyScale(20);
    EXPECT_NEAR(first->mainView()->scale(), 1.0, 1e-9);
}

TEST_F(ScalingCarouselTest, EnteringAnotherParentLeavesOneInvisibleScrollView) {
    ScalingCarouselView& carousel = make(QRect(0, 0, 300, 200), 20);
    QWidget other;
    other.resize(300, 200);
    // QWidget::setParent hides the widget, so it has to be shown again after each move. The hidden
    // view must follow into the new parent, and none may stay behind in the old one.
    carousel.setParent(&other);
    other.show();
    carousel.show();
    toolkit::layoutIfNeeded(&other);
    EXPECT_TRUE(invisibleViews(host_.get()).isEmpty());
    ASSERT_EQ(invisibleViews(&other).size(), 1);
    EXPECT_EQ(invisibleViews(&other).first(), carousel.invisibleScrollView());
    EXPECT_EQ(carousel.invisibleScrollView()->geometry(), QRect(20, 0, 260, 200));

    carousel.setParent(host_.get());
    carousel.show();
    EXPECT_TRUE(invisibleViews(&other).isEmpty());
    EXPECT_EQ(invisibleViews(host_.get()).size(), 1);
    carousel.scrollToItem(IndexPath{0, 1}, CollectionView::ScrollPosition::None, false);
    EXPECT_EQ(carousel.contentOffset(), QPointF(260, 0));

    // Leaving the carousel takes its invisible scroll view along.
    delete &carousel;
    EXPECT_TRUE(invisibleViews(host_.get()).isEmpty());
}

TEST_F(ScalingCarouselTest, ACarouselMadeWithAFrameAndAnInsetLaysOutByThemOnceParented) {
    auto* carousel = new ScalingCarouselView(QRect(0, 0, 300, 200), 20);
    // There is no hidden view yet, since it is placed beside the carousel and needs a parent to
    // lie in.
    EXPECT_FALSE(carousel->invisibleScrollView());
    carousel->registerCell(kPage, [] { return new PageCell(); });
    carousel->setDataSource(&pages_);
    QWidget host;
    host.resize(300, 200);
    // The parent owns the carousel from here on and deletes it at the end of the test, while the
    // fixture's pages still exist.
    carousel->setParent(&host);
    host.show();
    carousel->show();
    toolkit::layoutIfNeeded(&host);
    EXPECT_EQ(carousel->frameOfItem(IndexPath{0, 1}), QRectF(280, 0, 260, 200));
    ASSERT_TRUE(carousel->invisibleScrollView());
    EXPECT_EQ(carousel->invisibleScrollView()->geometry(), QRect(20, 0, 260, 200));
}

#include "ScalingCarouselTest.moc"
