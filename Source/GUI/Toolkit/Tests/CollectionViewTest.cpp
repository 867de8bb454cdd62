/*
 * Checks the collection view's scrolling, cell reuse, batch updates and empty state, along with
 * the index path arithmetic of BatchUpdate on its own. Most tests show a Grid in a window, move it
 * by wheel, drag or code, and compare the view's cells with the grid's names. Changes to the items
 * follow one order: the model's names change first, then the view is told or reloaded, because it
 * reads counts and cells back from the model. The suite names other than BatchUpdate are aliases
 * of the one fixture, GridInWindow.
 */
#include <gtest/gtest.h>

#include <QPointer>
#include <QScroller>
#include <QTest>

#include "CollectionViewGrid.h"

using namespace collection_view_test;

namespace {

using CollectionViewScrolling = GridInWindow;
using CollectionViewReuse = GridInWindow;
using CollectionViewUpdates = GridInWindow;
using CollectionViewEmptyState = GridInWindow;

} // namespace

// The delegate counts a next page when the cell of the last item is about to be displayed, and
// inserts the new items from inside that call. The test therefore also covers an insertion made
// while the view is bringing in cells.
TEST_F(CollectionViewScrolling, TheEndBuildsTheLastCellAndAsksForOneNextPage) {
    Grid grid(1000);
    grid.pageSize = 30;
    CollectionView& view = show(grid);
    EXPECT_EQ(grid.nextPages, 0);
    EXPECT_TRUE(view.visibleCell(IndexPath{0, 0}));

    // The turn limit keeps a view that does not scroll from hanging the test; the assertion after
    // the loop then reports it.
    for (int turn = 0; turn < 2000 && !view.visibleCell(IndexPath{0, 999}); ++turn) turnWheel(view, -10);
    ASSERT_TRUE(view.visibleCell(IndexPath{0, 999}));
    EXPECT_EQ(grid.nextPages, 1);
    // The page arrived: the content grew by its rows.
    EXPECT_EQ(view.numberOfItems(0), 1030);
    // 1030 items fill 343 rows of three and leave item 1029 alone on a 344th: 344 heights, 343
    // gaps and two insets of 10 make 44044.
    EXPECT_EQ(view.contentSize().height(), 10 + 344 * 120 + 343 * 8 + 10);
    expectCellsShowTheirItems(view, grid);

    // Turning on short of the new end asks nothing more.
    turnWheel(view, -1);
    EXPECT_EQ(grid.nextPages, 1);
    // Must come before the end is reached. With a page size of 30 each arrival at the last item
    // would append more, and the end would keep moving away. The delegate still counts the
    // request, hence 2 below.
    grid.pageSize = 0;
    wheelToTheEnd(view);
    EXPECT_TRUE(view.visibleCell(IndexPath{0, 1029}));
    EXPECT_EQ(grid.nextPages, 2);
    // Turning at the end asks nothing; the last cell going and coming back is displayed anew.
    turnWheel(view, -3);
    EXPECT_EQ(grid.nextPages, 2);
    // The last row is 120 high with an inset of 10 below it, so three notches have to move the
    // content by at least 130 for the last cell to leave the window.
    turnWheel(view, 3);
    turnWheel(view, -3);
    EXPECT_EQ(grid.nextPages, 3);
}

// The cases run in order on one view and some build on the offset before them: the two with
// Position::None start from where the previous case stopped.
TEST_F(CollectionViewScrolling, ScrollToItemPutsItWhereAsked) {
    Grid grid(1000);
    CollectionView& view = show(grid);
    using Position = CollectionView::ScrollPosition;
    // The offset is the expected top of the window in content coordinates, for a window 667 high
    // and rows 128 apart.
    struct Case {
        const char* name;
        int item;
        Position position;
        double offset;
    };
    // Item 300 is on row 100: its top at 10 + 100 × 128 = 12810.
    const Case cases[] = {
        {"top", 300, Position::Top, 12810},
        {"centred", 300, Position::CenteredVertically, 12810 + 60 - 333.5},
        {"bottom", 300, Position::Bottom, 12810 + 120 - 667},
        {"already visible: no move", 301, Position::None, 12810 + 120 - 667},
        {"below: just in", 330, Position::None, 12810 + 10 * 128 + 120 - 667},
        {"first: clamped to the start", 0, Position::Bottom, 0},
        {"last: clamped to the end", 999, Position::Top, 10 + 334 * 120 + 333 * 8 + 10 - 667},
    };
    // Item 301 shares row 100 with item 300, so the offset stays at 12263. Item 330 is on row 110,
    // whose bottom edge at 14210 less 667 gives 13543. Item 999 has its top at 42634, but the
    // content ends at 42764, so the offset stops at 42097.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        view.scrollToItem(IndexPath{0, c.item}, c.position, false);
        // The tolerance of 1 leaves room for rounding to whole pixels: the centred case asks for
        // 12536.5.
        EXPECT_NEAR(view.contentOffset().y(), c.offset, 1);
        EXPECT_TRUE(view.visibleCell(IndexPath{0, c.item}));
    }
}

TEST_F(CollectionViewScrolling, ADragScrollsAndIsNoClickAndScrollingIsSwitchable) {
    Grid grid(1000);
    CollectionView& view = show(grid);

    // The switch is for the user's input: the drag and the wheel below must leave the offset at 0,
    // while setContentOffset() goes on working.
    view.setScrollEnabled(false);
    drag(view.viewport(), QPoint(187, 500), QPoint(187, 100));
    turnWheel(view, -5);
    QTest::qWait(50);
    EXPECT_EQ(view.contentOffset(), QPointF(0, 0));
    // Code still scrolls.
    view.setContentOffset(QPointF(0, 256));
    EXPECT_EQ(view.contentOffset(), QPointF(0, 256));
    view.setContentOffset(QPointF(0, 0));

    view.setScrollEnabled(true);
    turnWheel(view, -1);
    EXPECT_GT(view.contentOffset().y(), 0);
    view.setContentOffset(QPointF(0, 0));
    // Clears whatever the earlier drag may have recorded, so that the check below speaks for the
    // slow drag alone. That drag is pressed at (187, 500), on item 10, where a plain click would
    // select.
    grid.selections.clear();
    slowDrag(view.viewport(), QPoint(187, 500), QPoint(187, 100));
    // The scroller moves the content on its own frames: wait until it has gone the drag's way.
    EXPECT_TRUE(QTest::qWaitFor([&view] { return view.contentOffset().y() >= 300; }, 5000));
    // Stops any movement left over from the drag, so that the cells do not change while they are
    // being compared.
    view.scroller()->stop();
    EXPECT_TRUE(grid.selections.isEmpty());
    expectCellsShowTheirItems(view, grid);
}

TEST_F(CollectionViewReuse, ScrollingAThousandItemsBuildsNoMoreCellsThanTheVisibleRowsAndOne) {
    Grid grid(1000);
    CollectionView& view = show(grid);
    // The number of rows in view varies with the offset, as a row can be cut at both edges, so the
    // largest number seen is carried along.
    int mostRows = visibleRows(view);
    for (int turn = 0; turn < 2000 && !view.visibleCell(IndexPath{0, 999}); ++turn) {
        turnWheel(view, -2);
        mostRows = std::max(mostRows, visibleRows(view));
    }
    ASSERT_TRUE(view.visibleCell(IndexPath{0, 999}));
    // The bound follows the window and not the item count: with seven rows seen at most it is (7 +
    // 1) × 3 = 24 cells for 1000 items.
    EXPECT_LE(grid.cellsBuilt, (mostRows + 1) * 3);
    EXPECT_GE(grid.cellsBuilt, view.visibleCells().size());
    // Back up a screen at a time: the pool serves every cell.
    const int built = grid.cellsBuilt;
    while (view.contentOffset().y() > 0) view.setContentOffset(view.contentOffset() - QPointF(0, 667));
    EXPECT_EQ(grid.cellsBuilt, built);
    expectCellsShowTheirItems(view, grid);
}

TEST_F(CollectionViewReuse, AReusedCellNeverShowsThePreviousItemsLateImage) {
    Grid grid(1000);
    CollectionView& view = show(grid);
    // A QPointer becomes null if the cell is deleted, which lets the test tell a reused cell from
    // a destroyed one.
    QPointer<CollectionViewCell> first = view.visibleCell(IndexPath{0, 0});
    ASSERT_TRUE(first);
    // The first screen's images have not come when the user scrolls on.
    view.scrollToItem(IndexPath{0, 600}, CollectionView::ScrollPosition::Top, false);
    ASSERT_TRUE(first);
    ASSERT_TRUE(first->isVisible()) << "the first cell should have been reused";
    // Item 600 opens row 200, which is now at the top of the window, so any cell in view has an
    // item of 600 or later.
    const IndexPath now = first->indexPath();
    EXPECT_GE(now.item, 600);

    // Runs the loads of the first screen as well as the new ones. Each holds the token its cell
    // had when it was filled and sets the image only while that token is still current, so a load
    // for an item the cell has left does nothing.
    for (const auto& load : grid.loads) load();
    EXPECT_EQ(static_cast<GridCell*>(first.data())->image, QStringLiteral("image of item %1").arg(now.item));
    for (CollectionViewCell* cell : view.visibleCells())
        EXPECT_EQ(static_cast<GridCell*>(cell)->image,
                  QStringLiteral("image of ") + grid.names.at(cell->indexPath().item));
}

TEST_F(CollectionViewUpdates, ABatchOfInsertsAndDeletesKeepsIndexPathsRightAndCompletesOnce) {
    Grid grid(12);
    CollectionView& view = show(grid);
    view.selectItem(IndexPath{0, 5}, false);
    QPointer<CollectionViewCell> cellOf5 = view.visibleCell(IndexPath{0, 5});
    // From here animations move only with advance(), which lets the test look at the view in the
    // middle of the update. It comes after show(), so the first layout is not affected.
    environment().animator().setMode(toolkit::Animator::Mode::Clocked, &environment().scheduler());

    int completions = 0;
    bool finished = false;
    view.performBatchUpdates(
        [&] {
            // Deleted by their old places, inserted by their new ones.
            grid.names.removeAt(3);
            // Removing place 3 before place 1 keeps both numbers valid as old places. The names
            // are then 0, 2, 4, 5 and so on, and with the two insertions: new first, 0, 2, 4, new
            // fifth, 5.
            grid.names.removeAt(1);
            view.deleteItems({IndexPath{0, 1}, IndexPath{0, 3}});
            grid.names.insert(0, QStringLiteral("new first"));
            grid.names.insert(4, QStringLiteral("new fifth"));
            view.insertItems({IndexPath{0, 0}, IndexPath{0, 4}});
        },
        [&](bool done) {
            ++completions;
            finished = done;
        });
    EXPECT_EQ(completions, 0); // animating
    expectCellsShowTheirItems(view, grid);
    // Item 5 ("item 5") is now at 5 - 2 deleted before it + 2 inserted before it.
    EXPECT_EQ(view.selectedIndexPaths(), (QList<IndexPath>{IndexPath{0, 5}}));
    // The same cell object has to follow its item through the update, not another one filled with
    // the same name.
    EXPECT_EQ(view.visibleCell(IndexPath{0, 5}), cellOf5.data());
    EXPECT_EQ(labelOf(view.visibleCell(IndexPath{0, 5})), QStringLiteral("item 5"));
    EXPECT_TRUE(view.visibleCell(IndexPath{0, 5})->isSelected());

    advance(CollectionView::kUpdateDuration + 0.05);
    EXPECT_EQ(completions, 1);
    EXPECT_TRUE(finished);
    // Every cell at its frame, none left fading.
    for (CollectionViewCell* cell : view.visibleCells()) {
        EXPECT_EQ(QRectF(cell->geometry()), *view.frameOfItem(cell->indexPath())) << cell->indexPath();
        EXPECT_DOUBLE_EQ(cell->alpha(), 1.0);
    }
    int shown = 0;
    // Counts the viewport's children instead of visibleCells(), so that a deleted item's cell
    // still on show would be counted too. All 12 items fit, as four rows end at 514.
    for (QObject* child : view.viewport()->children())
        if (auto* cell = qobject_cast<CollectionViewCell*>(child); cell && cell->isVisible()) ++shown;
    EXPECT_EQ(shown, 12);
    // More time must not call the completion a second time.
    advance(1);
    EXPECT_EQ(completions, 1);
}

TEST_F(CollectionViewUpdates, ChangesThatDoNotAddUpReloadAndCompleteUnfinished) {
    Grid grid(12);
    CollectionView& view = show(grid);
    int completions = 0;
    // Starts as true so that the false checked below can only come from the completion.
    bool finished = true;
    // Two items gone, one deletion told.
    grid.names.removeAt(0);
    grid.names.removeAt(0);
    view.performBatchUpdates(
        [&] {
            // 12 items less the one deletion told makes 11, but the model has 10. The view then
            // gives up the animated update, reloads, and calls the completion with false before
            // performBatchUpdates() returns.
            view.deleteItems({IndexPath{0, 0}});
        },
        [&](bool done) {
            ++completions;
            finished = done;
        });
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(finished);
    settle();
    EXPECT_EQ(view.numberOfItems(0), 10);
    EXPECT_EQ(view.visibleCells().size(), 10);
    expectCellsShowTheirItems(view, grid);
}

TEST_F(CollectionViewUpdates, ChangesBeforeTheFirstPassAreReadWithTheData) {
    Grid grid(3);
    // The view has no window or layout pass yet. It is made without a parent and goes to the
    // screen through the layout further down.
    auto* view = new CollectionView();
    view->registerCell(kCellIdentifier, [] { return new GridCell(); });
    view->setDataSource(&grid);
    int completions = 0;
    grid.names.append(QStringLiteral("added"));
    view->insertItems({IndexPath{0, 3}});
    view->performBatchUpdates(
        [&] {
            grid.names.removeFirst();
            view->deleteItems({IndexPath{0, 0}});
        },
        [&](bool finished) { completions += finished ? 1 : 100; });
    // An unfinished call would add 100, so a total of 1 means exactly one call, and a finished
    // one.
    EXPECT_EQ(completions, 1);

    auto* screen = new toolkit_test::Screen(QStringLiteral("Late"));
    auto* column = new QVBoxLayout(screen);
    column->addWidget(view);
    window(QSize(375, 667), screen);
    settle();
    // The three starting items, one added and the first removed, leave item 1, item 2 and added.
    // Applying the told changes again on top of the model would give a wrong count.
    EXPECT_EQ(view->visibleCells().size(), 3);
    expectCellsShowTheirItems(*view, grid);
}

TEST(BatchUpdate, SurvivorsKeepTheirOrderAroundDeletionsAndInsertions) {
    using toolkit::BatchUpdate;
    struct Case {
        const char* name;
        // Item counts by section, before and after the changes; the list's length is the number of
        // sections.
        std::vector<int> before;
        std::function<void(BatchUpdate&)> changes;
        std::vector<int> after;
        bool adds;
        // Old index path, and where it is now (section -1: gone).
        std::vector<std::pair<IndexPath, IndexPath>> moves;
    };
    // Deletions use old places and insertions new ones; survivors fill the places left in their
    // old order. In the first case 0, 2 and 4 survive and places 1, 2 and 3 are free, so old 4
    // lands on 3.
    const Case cases[] = {
        {"items",
         {5},
         [](BatchUpdate& b) {
             b.deleteItems({{0, 1}, {0, 3}});
             b.insertItems({{0, 0}, {0, 4}});
         },
         {5},
         true,
         {{{0, 0}, {0, 1}}, {{0, 1}, {-1, 0}}, {{0, 2}, {0, 2}}, {{0, 4}, {0, 3}}}},
        {"a section deleted",
         {2, 3, 1},
         [](BatchUpdate& b) { b.deleteSections({1}); },
         {2, 1},
         true,
         {{{1, 0}, {-1, 0}}, {{2, 0}, {1, 0}}, {{0, 1}, {0, 1}}}},
        {"a section inserted, an item deleted in a later one",
         {2, 3},
         [](BatchUpdate& b) {
             // The new section's 4 items are accepted without being told one by one. The old
             // sections move up by one, and the deletion still names old section 1, where 3 - 1
             // leaves 2.
             b.insertSections({0});
             b.deleteItems({{1, 0}});
         },
         {4, 2, 2},
         true,
         {{{0, 0}, {1, 0}}, {{1, 0}, {-1, 0}}, {{1, 2}, {2, 1}}}},
        {"nothing told, nothing changed", {3}, [](BatchUpdate&) {}, {3}, true, {{{0, 2}, {0, 2}}}},
        {"an item more than told", {3}, [](BatchUpdate&) {}, {4}, false, {}},
        {"a deletion past the end",
         {3},
         [](BatchUpdate& b) {
             // The count does add up, 3 - 1 = 2, but the old places are 0 to 2. Places out of
             // range are refused as well as wrong totals.
             b.deleteItems({{0, 3}});
         },
         {2},
         false,
         {}},
        {"an insertion past the end",
         {3},
         [](BatchUpdate& b) {
             // Four items after the change have places 0 to 3, so 4 is refused although 3 + 1 = 4
             // adds up.
             b.insertItems({{0, 4}});
         },
         {4},
         false,
         {}},
        {"a section fewer than told", {1, 1}, [](BatchUpdate& b) { b.deleteSections({0}); }, {}, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BatchUpdate batch(c.before);
        c.changes(batch);
        // resolve() comes before newPath(), which answers from the resolved changes. The cases
        // that do not add up list no moves, so no path is asked of them.
        ASSERT_EQ(batch.resolve(c.after), c.adds);
        for (const auto& [old, now] : c.moves) {
            const std::optional<IndexPath> mapped = batch.newPath(old);
            if (now.section < 0) {
                EXPECT_FALSE(mapped) << old;
            } else {
                EXPECT_EQ(mapped, std::optional<IndexPath>(now)) << old;
            }
        }
    }
}

TEST_F(CollectionViewEmptyState, TheEmptyStateCoversTheViewWhileThereAreNoItems) {
    Grid grid(0);
    CollectionView& view = show(grid);
    auto* empty = new toolkit::EmptyStateView();
    empty->setImage(QStringLiteral("trash"));
    empty->setTitle(QStringLiteral("No projects"));
    empty->setMessage(QStringLiteral("Projects you make show here."));
    empty->setActionTitle(QStringLiteral("New project"));
    view.setEmptyStateView(empty);
    settle();
    ASSERT_TRUE(empty->isVisible());
    // The empty state has to fill the viewport exactly, not just take the size of its own
    // contents.
    EXPECT_EQ(empty->geometry(), view.viewport()->geometry());
    int actions = 0;
    QObject::connect(empty, &toolkit::EmptyStateView::actionTriggered, empty, [&actions] { ++actions; });
    tap(empty->actionButton());
    EXPECT_EQ(actions, 1);
    // The parts stand one under the other, in the view.
    EXPECT_LT(empty->imageRect().bottom(), empty->titleLabel()->geometry().top());
    EXPECT_LT(empty->titleLabel()->geometry().bottom(), empty->messageLabel()->geometry().top());
    EXPECT_LT(empty->messageLabel()->geometry().bottom(), empty->actionButton()->geometry().top());

    // The model changes first; reloadData() then makes the view read the new count, and one item
    // is enough to hide the empty state.
    grid.names = {QStringLiteral("one")};
    view.reloadData();
    settle();
    EXPECT_FALSE(empty->isVisible());
    EXPECT_TRUE(view.visibleCell(IndexPath{0, 0}));
}
