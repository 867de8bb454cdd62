/*
 * Drives clicks, long presses and drags at a 30-item grid, then checks both what the view holds
 * (selection, open menu, running drag) and what its delegate recorded in Grid. The suite names are
 * aliases of GridInWindow, so they group the tests without adding set-up. show() returns the view
 * laid out in a 375 × 667 window, with columns at x = 10, 131 and 252 and rows 128 apart from y =
 * 10. The point (127, 70) therefore falls in the gap between items 0 and 1.
 */
#include <gtest/gtest.h>

#include "CollectionViewGrid.h"

using namespace collection_view_test;

namespace {

using CollectionViewSelection = GridInWindow;
using CollectionViewDragging = GridInWindow;

} // namespace

TEST_F(CollectionViewSelection, ClicksSelectOneItemOrToggleSeveral) {
    Grid grid(30);
    CollectionView& view = show(grid);
    // The cell is looked up at each click, because cells are pooled and a kept pointer could stand
    // for another item after a scroll.
    auto click = [&view](int item) { tap(view.visibleCell(IndexPath{0, item})); };

    click(0);
    click(4);
    EXPECT_EQ(view.selectedIndexPaths(), (QList<IndexPath>{IndexPath{0, 4}}));
    EXPECT_EQ(grid.selections, (QList<IndexPath>{{0, 0}, {0, 4}}));
    EXPECT_EQ(grid.deselections, (QList<IndexPath>{IndexPath{0, 0}}));
    EXPECT_FALSE(view.visibleCell(IndexPath{0, 0})->isSelected());
    EXPECT_TRUE(view.visibleCell(IndexPath{0, 4})->isSelected());
    // A click between items selects nothing.
    tap(view.viewport(), QPoint(127, 70));
    EXPECT_EQ(grid.selections.size(), 2);

    view.setAllowsMultipleSelection(true);
    // The records are emptied but the view's selection is not: item 4 is still selected, so the
    // clicks below add 1 and 2 and take 4 away.
    grid.selections.clear();
    grid.deselections.clear();
    click(1);
    click(2);
    click(4);
    EXPECT_EQ(view.selectedIndexPaths(), (QList<IndexPath>{{0, 1}, {0, 2}}));
    EXPECT_EQ(grid.selections, (QList<IndexPath>{{0, 1}, {0, 2}}));
    EXPECT_EQ(grid.deselections, (QList<IndexPath>{IndexPath{0, 4}}));

    // The selection stays with its item when its cell comes back from the pool.
    view.scrollToItem(IndexPath{0, 29}, CollectionView::ScrollPosition::Top, false);
    // Ten rows make the content 1292 high, so the first scroll stops at 625. Row 0 ends at 130 and
    // has left the window by then, so its items need cells again here.
    view.scrollToItem(IndexPath{0, 0}, CollectionView::ScrollPosition::Top, false);
    for (CollectionViewCell* cell : view.visibleCells())
        EXPECT_EQ(cell->isSelected(), view.isSelected(cell->indexPath())) << cell->indexPath();

    view.setAllowsSelection(false);
    // Items 1 and 2 were selected until now: the empty list shows that switching selection off
    // drops them too.
    click(5);
    EXPECT_TRUE(view.selectedIndexPaths().isEmpty());
}

TEST_F(CollectionViewSelection, ARightClickOnAnItemOpensItsContextMenu) {
    Grid grid(30);
    CollectionView& view = show(grid);
    toolkit::ContextMenuInteraction* menus = view.contextMenuInteraction();
    longPress(view.visibleCell(IndexPath{0, 7}));
    EXPECT_EQ(grid.menus, (QList<IndexPath>{IndexPath{0, 7}}));
    ASSERT_TRUE(menus->isOpen());
    EXPECT_EQ(menus->identifier(), QStringLiteral("item 7"));
    // Runs the delegate's action, which appends the path it captured when the menu was made.
    EXPECT_TRUE(menus->trigger(QStringLiteral("delete")));
    EXPECT_EQ(grid.deleted, (QList<IndexPath>{IndexPath{0, 7}}));
    EXPECT_FALSE(menus->isOpen());
    // Between items there is none; nor is anything selected.
    longPress(view.viewport(), QPoint(127, 70));
    EXPECT_EQ(grid.menus.size(), 1);
    EXPECT_FALSE(menus->isOpen());
    EXPECT_TRUE(grid.selections.isEmpty());
}

TEST_F(CollectionViewDragging, ACellDraggedOntoAnotherDropsThereUnlessTheDropIsForbidden) {
    Grid grid(30);
    grid.draggable = true;
    CollectionView& view = show(grid);
    auto centre = [&view](int item) {
        // Item frames are in content coordinates; subtracting the offset gives a viewport point.
        // Item 4's centre (187.5, 198) rounds to (188, 198).
        return view.frameOfItem(IndexPath{0, item})->center().toPoint() - view.contentOffset().toPoint();
    };
    // From the cell itself, as a hand's press lands on it.
    CollectionViewCell* first = view.visibleCell(IndexPath{0, 0});
    drag(first, first->rect().center(), first->mapFrom(view.viewport(), centre(4)));
    settle();
    EXPECT_EQ(view.contentOffset(), QPointF(0, 0)); // the drag moved the item, not the content
    EXPECT_EQ(grid.drops, (QList<Grid::Drop>{{{"item 0"}, IndexPath{0, 4}, CollectionDropOperation::Move}}));
    EXPECT_TRUE(grid.selections.isEmpty());
    EXPECT_FALSE(view.dragController()->isDragging());

    // Onto the item that refuses it, and between items: nothing drops.
    drag(view.viewport(), centre(1), centre(5));
    drag(view.viewport(), centre(2), QPoint(127, 70));
    settle();
    EXPECT_EQ(grid.drops.size(), 1);
    EXPECT_FALSE(view.dragController()->isDragging());
    EXPECT_TRUE(grid.selections.isEmpty());
}

TEST_F(CollectionViewDragging, TheDelegatesPictureOrNothingLiftsInPlaceOfTheCell) {
    Grid grid(30);
    grid.draggable = true;
    CollectionView& view = show(grid);
    QWindow* handle = view.window()->windowHandle();
    const QPoint centre =
        view.viewport()->mapTo(view.window(), view.frameOfItem(IndexPath{0, 0})->center().toPoint());
    // Leaves the button down so that the picture can be examined during the drag; a release() must
    // come before the next call.
    auto lifted = [&]() -> QWidget* {
        QTest::mousePress(handle, Qt::LeftButton, Qt::NoModifier, centre);
        QTest::mouseMove(handle, centre + QPoint(20, 0));
        QTest::mouseMove(handle, centre + QPoint(40, 0));
        EXPECT_TRUE(view.dragController()->isDragging());
        return view.window()->findChild<QWidget*>(QStringLiteral("dragPreview"));
    };
    auto release = [&] {
        QTest::mouseRelease(handle, Qt::LeftButton, Qt::NoModifier, centre + QPoint(40, 0));
        settle();
    };

    // By default the cell lifts, at its own size.
    QWidget* preview = lifted();
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(preview->size(), QSize(113, 120));
    release();

    // The delegate's picture, centred on the pointer.
    QImage image(30, 20, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::red);
    // Set before the press, since the delegate is asked during the drag. Half of 30 × 20 is the
    // (15, 10) subtracted below.
    grid.preview = toolkit::DragPreview{{}, image, {}};
    preview = lifted();
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(preview->geometry(), QRect(centre + QPoint(40, 0) - QPoint(15, 10), QSize(30, 20)));
    release();

    // An empty preview: the drag runs without a picture.
    grid.preview = toolkit::DragPreview{};
    EXPECT_EQ(lifted(), nullptr);
    release();
}
