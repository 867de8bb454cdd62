#include <gtest/gtest.h>

#include <QPointer>
#include <QScroller>
#include <QTest>
#include <QVBoxLayout>
#include <QWindow>
#include <algorithm>
#include <functional>
#include <optional>
#include <set>
#include <vector>

#include "GUI/Toolkit/Animator.h"
#include "GUI/Toolkit/AttributedLabel.h"
#include "GUI/Toolkit/BatchUpdate.h"
#include "GUI/Toolkit/Button.h"
#include "GUI/Toolkit/CollectionView.h"
#include "GUI/Toolkit/CollectionViewDataSource.h"
#include "GUI/Toolkit/CollectionViewDelegate.h"
#include "GUI/Toolkit/ContextMenuInteraction.h"
#include "GUI/Toolkit/DragController.h"
#include "GUI/Toolkit/EmptyStateView.h"
#include "GUI/Toolkit/Testing/UiTestApp.h"
#include "GUI/Toolkit/Window.h"
#include "Screens.h"

using toolkit::CollectionDropOperation;
using toolkit::CollectionView;
using toolkit::CollectionViewCell;
using toolkit::IndexPath;
using toolkit::testing::drag;
using toolkit::testing::longPress;
using toolkit::testing::tap;
using toolkit::testing::wheel;

namespace {

const QString kCellIdentifier = QStringLiteral("GridCell");

// A cell with a label for its item and the image a late load gives it.
class GridCell : public CollectionViewCell {
    Q_OBJECT
public:
    GridCell() {
        label = new toolkit::AttributedLabel(this);
        label->setGeometry(0, 0, 100, 20);
    }
    toolkit::AttributedLabel* label;
    QString image;

protected:
    void prepareForReuse() override {
        CollectionViewCell::prepareForReuse();
        image.clear();
    }
};

// A grid's model, data source and delegate, recording what the view asks and tells.
class Grid : public toolkit::CollectionViewDataSource, public toolkit::CollectionViewDelegate {
public:
    QStringList names;
    int cellsBuilt = 0;
    int nextPages = 0;
    int pageSize = 0; // items a next page appends (0: none)
    QList<IndexPath> selections;
    QList<IndexPath> deselections;
    QList<IndexPath> menus;
    // Image loads started by the cells, finished by the test.
    std::vector<std::function<void()>> loads;

    explicit Grid(int count) {
        for (int i = 0; i < count; ++i) names.append(QStringLiteral("item %1").arg(i));
    }

    int numberOfItems(CollectionView&, int) override { return static_cast<int>(names.size()); }
    CollectionViewCell* cellForItem(CollectionView& view, const IndexPath& path) override {
        auto* cell = view.dequeueCell<GridCell>(kCellIdentifier, path);
        const QString name = names.at(path.item);
        cell->label->setText(name);
        QPointer<GridCell> target(cell);
        const CollectionViewCell::Token token = cell->token();
        loads.push_back([target, token, name] {
            if (target && target->isCurrent(token)) target->image = QStringLiteral("image of ") + name;
        });
        return cell;
    }
    void willDisplayCell(CollectionView& view, CollectionViewCell&, const IndexPath& path) override {
        if (path.item != names.size() - 1) return;
        ++nextPages;
        if (pageSize == 0) return;
        QList<IndexPath> added;
        for (int i = 0; i < pageSize; ++i) {
            added.append(IndexPath{0, static_cast<int>(names.size())});
            names.append(QStringLiteral("item %1").arg(names.size()));
        }
        view.insertItems(added);
    }
    void didSelectItem(CollectionView&, const IndexPath& path) override { selections.append(path); }
    void didDeselectItem(CollectionView&, const IndexPath& path) override { deselections.append(path); }
    std::optional<toolkit::ContextMenuInteraction::Configuration>
    contextMenu(CollectionView&, const IndexPath& path, QPointF) override {
        menus.append(path);
        toolkit::ContextMenu menu;
        menu.addAction({QStringLiteral("delete"),
                        QStringLiteral("Delete"),
                        {},
                        [this, path] { deleted.append(path); },
                        true});
        return toolkit::ContextMenuInteraction::Configuration{names.at(path.item), menu, {}};
    }

    // Drags (when draggable, else the drags scroll): every item carries its name; a drop on
    // item 5 is forbidden, elsewhere it moves.
    struct Drop {
        QList<QByteArray> payloads;
        IndexPath destination;
        CollectionDropOperation operation;
        friend bool operator==(const Drop&, const Drop&) = default;
    };
    QList<IndexPath> deleted;
    QList<Drop> drops;
    bool draggable = false;
    QList<toolkit::CollectionDragItem> dragItems(CollectionView&, const IndexPath& path) override {
        if (!draggable) return {};
        return {{QStringLiteral("GridItem"), names.at(path.item).toUtf8()}};
    }
    CollectionDropOperation dropOperation(CollectionView&, const QString& type,
                                          const IndexPath& destination) override {
        if (type != QStringLiteral("GridItem")) return CollectionDropOperation::Cancel;
        return destination.item == 5 ? CollectionDropOperation::Forbidden : CollectionDropOperation::Move;
    }
    void performDrop(CollectionView&, const QList<toolkit::CollectionDragItem>& items,
                     const IndexPath& destination, CollectionDropOperation operation) override {
        Drop drop{{}, destination, operation};
        for (const toolkit::CollectionDragItem& item : items) drop.payloads.append(item.payload);
        drops.append(drop);
    }
};

class GridInWindow : public toolkit::testing::UiTestApp {
protected:
    // A phone-sized window filled by a three-column grid of 113 × 120 items.
    CollectionView& show(Grid& grid) {
        auto* screen = new toolkit_test::Screen(QStringLiteral("Grid"));
        auto* column = new QVBoxLayout(screen);
        column->setContentsMargins(0, 0, 0, 0);
        auto* view = new CollectionView(screen);
        view->setObjectName(QStringLiteral("grid"));
        column->addWidget(view);
        toolkit::FlowLayout& layout = view->collectionLayout();
        layout.setItemSize(QSizeF(113, 120));
        layout.setSectionInsets(QMarginsF(10, 10, 10, 10));
        layout.setLineSpacing(8);
        layout.setItemSpacing(8);
        view->registerCell(kCellIdentifier, [&grid] {
            ++grid.cellsBuilt;
            return new GridCell();
        });
        view->setDataSource(&grid);
        view->setDelegate(&grid);
        window(QSize(375, 667), screen);
        settle();
        return *view;
    }

    static QString labelOf(CollectionViewCell* cell) { return static_cast<GridCell*>(cell)->label->text(); }

    // A wheel turn over the gap between the first two columns: the event goes to the widget
    // under the pointer, and over a cell that would be the cell (a real turn passes on to
    // the viewport; a test's does not).
    static void turnWheel(CollectionView& view, int notches) {
        wheel(view.viewport(), notches, QPoint(127, 300));
    }

    // A drag at a hand's pace: the scroller moves the content on frames of its own, which
    // come between the moves.
    static void slowDrag(QWidget* widget, QPoint from, QPoint to) {
        QWindow* window = widget->window()->windowHandle();
        const QPoint start = widget->mapTo(widget->window(), from);
        const QPoint end = widget->mapTo(widget->window(), to);
        QTest::mousePress(window, Qt::LeftButton, Qt::NoModifier, start);
        for (int step = 1; step <= 8; ++step) {
            QTest::qWait(20);
            QTest::mouseMove(window, start + (end - start) * step / 8);
        }
        QTest::qWait(20);
        QTest::mouseRelease(window, Qt::LeftButton, Qt::NoModifier, end);
    }

    // Wheel turns down until the content stops moving.
    static void wheelToTheEnd(CollectionView& view) {
        for (int turn = 0; turn < 2000; ++turn) {
            const QPointF before = view.contentOffset();
            turnWheel(view, -10);
            if (view.contentOffset() == before) return;
        }
    }

    // The rows (of three) that the visible cells are on.
    static int visibleRows(CollectionView& view) {
        std::set<int> rows;
        for (const IndexPath& path : view.indexPathsForVisibleItems()) rows.insert(path.item / 3);
        return static_cast<int>(rows.size());
    }

    // The cells show their items: each visible cell's label is its item's name.
    static void expectCellsShowTheirItems(CollectionView& view, const Grid& grid) {
        ASSERT_FALSE(view.visibleCells().isEmpty());
        for (CollectionViewCell* cell : view.visibleCells()) {
            const IndexPath path = cell->indexPath();
            EXPECT_EQ(view.visibleCell(path), cell);
            EXPECT_EQ(labelOf(cell), grid.names.at(path.item)) << path;
            EXPECT_TRUE(cell->isVisible()) << path;
        }
    }
};

using CollectionViewScrolling = GridInWindow;
using CollectionViewReuse = GridInWindow;
using CollectionViewUpdates = GridInWindow;
using CollectionViewSelection = GridInWindow;
using CollectionViewEmptyState = GridInWindow;

} // namespace

TEST_F(CollectionViewScrolling, TheEndBuildsTheLastCellAndAsksForOneNextPage) {
    Grid grid(1000);
    grid.pageSize = 30;
    CollectionView& view = show(grid);
    EXPECT_EQ(grid.nextPages, 0);
    EXPECT_TRUE(view.visibleCell(IndexPath{0, 0}));

    for (int turn = 0; turn < 2000 && !view.visibleCell(IndexPath{0, 999}); ++turn) turnWheel(view, -10);
    ASSERT_TRUE(view.visibleCell(IndexPath{0, 999}));
    EXPECT_EQ(grid.nextPages, 1);
    // The page arrived: the content grew by its rows.
    EXPECT_EQ(view.numberOfItems(0), 1030);
    EXPECT_EQ(view.contentSize().height(), 10 + 344 * 120 + 343 * 8 + 10);
    expectCellsShowTheirItems(view, grid);

    // Turning on short of the new end asks nothing more.
    turnWheel(view, -1);
    EXPECT_EQ(grid.nextPages, 1);
    grid.pageSize = 0;
    wheelToTheEnd(view);
    EXPECT_TRUE(view.visibleCell(IndexPath{0, 1029}));
    EXPECT_EQ(grid.nextPages, 2);
    // Turning at the end asks nothing; the last cell going and coming back is displayed anew.
    turnWheel(view, -3);
    EXPECT_EQ(grid.nextPages, 2);
    turnWheel(view, 3);
    turnWheel(view, -3);
    EXPECT_EQ(grid.nextPages, 3);
}

TEST_F(CollectionViewScrolling, ScrollToItemPutsItWhereAsked) {
    Grid grid(1000);
    CollectionView& view = show(grid);
    using Position = CollectionView::ScrollPosition;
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
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        view.scrollToItem(IndexPath{0, c.item}, c.position, false);
        EXPECT_NEAR(view.contentOffset().y(), c.offset, 1);
        EXPECT_TRUE(view.visibleCell(IndexPath{0, c.item}));
    }
}

TEST_F(CollectionViewScrolling, ADragScrollsAndIsNoClickAndScrollingIsSwitchable) {
    Grid grid(1000);
    CollectionView& view = show(grid);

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
    grid.selections.clear();
    slowDrag(view.viewport(), QPoint(187, 500), QPoint(187, 100));
    // The scroller moves the content on its own frames: wait until it has gone the drag's way.
    EXPECT_TRUE(QTest::qWaitFor([&view] { return view.contentOffset().y() >= 300; }, 5000));
    view.scroller()->stop();
    EXPECT_TRUE(grid.selections.isEmpty());
    expectCellsShowTheirItems(view, grid);
}

TEST_F(CollectionViewReuse, ScrollingAThousandItemsBuildsNoMoreCellsThanTheVisibleRowsAndOne) {
    Grid grid(1000);
    CollectionView& view = show(grid);
    int mostRows = visibleRows(view);
    for (int turn = 0; turn < 2000 && !view.visibleCell(IndexPath{0, 999}); ++turn) {
        turnWheel(view, -2);
        mostRows = std::max(mostRows, visibleRows(view));
    }
    ASSERT_TRUE(view.visibleCell(IndexPath{0, 999}));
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
    QPointer<CollectionViewCell> first = view.visibleCell(IndexPath{0, 0});
    ASSERT_TRUE(first);
    // The first screen's images have not come when the user scrolls on.
    view.scrollToItem(IndexPath{0, 600}, CollectionView::ScrollPosition::Top, false);
    ASSERT_TRUE(first);
    ASSERT_TRUE(first->isVisible()) << "the first cell should have been reused";
    const IndexPath now = first->indexPath();
    EXPECT_GE(now.item, 600);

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
    environment().animator().setMode(toolkit::Animator::Mode::Clocked, &environment().scheduler());

    int completions = 0;
    bool finished = false;
    view.performBatchUpdates(
        [&] {
            // Deleted by their old places, inserted by their new ones.
            grid.names.removeAt(3);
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
    for (QObject* child : view.viewport()->children())
        if (auto* cell = qobject_cast<CollectionViewCell*>(child); cell && cell->isVisible()) ++shown;
    EXPECT_EQ(shown, 12);
    advance(1);
    EXPECT_EQ(completions, 1);
}

TEST_F(CollectionViewUpdates, ChangesThatDoNotAddUpReloadAndCompleteUnfinished) {
    Grid grid(12);
    CollectionView& view = show(grid);
    int completions = 0;
    bool finished = true;
    // Two items gone, one deletion told.
    grid.names.removeAt(0);
    grid.names.removeAt(0);
    view.performBatchUpdates(
        [&] {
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
    EXPECT_EQ(completions, 1);

    auto* screen = new toolkit_test::Screen(QStringLiteral("Late"));
    auto* column = new QVBoxLayout(screen);
    column->addWidget(view);
    window(QSize(375, 667), screen);
    settle();
    EXPECT_EQ(view->visibleCells().size(), 3);
    expectCellsShowTheirItems(*view, grid);
}

TEST(BatchUpdate, SurvivorsKeepTheirOrderAroundDeletionsAndInsertions) {
    using toolkit::BatchUpdate;
    struct Case {
        const char* name;
        std::vector<int> before;
        std::function<void(BatchUpdate&)> changes;
        std::vector<int> after;
        bool adds;
        // Old index path, and where it is now (section -1: gone).
        std::vector<std::pair<IndexPath, IndexPath>> moves;
    };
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
             b.deleteItems({{0, 3}});
         },
         {2},
         false,
         {}},
        {"an insertion past the end",
         {3},
         [](BatchUpdate& b) {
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

TEST_F(CollectionViewSelection, ClicksSelectOneItemOrToggleSeveral) {
    Grid grid(30);
    CollectionView& view = show(grid);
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
    view.scrollToItem(IndexPath{0, 0}, CollectionView::ScrollPosition::Top, false);
    for (CollectionViewCell* cell : view.visibleCells())
        EXPECT_EQ(cell->isSelected(), view.isSelected(cell->indexPath())) << cell->indexPath();

    view.setAllowsSelection(false);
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
    EXPECT_TRUE(menus->trigger(QStringLiteral("delete")));
    EXPECT_EQ(grid.deleted, (QList<IndexPath>{IndexPath{0, 7}}));
    EXPECT_FALSE(menus->isOpen());
    // Between items there is none; nor is anything selected.
    longPress(view.viewport(), QPoint(127, 70));
    EXPECT_EQ(grid.menus.size(), 1);
    EXPECT_FALSE(menus->isOpen());
    EXPECT_TRUE(grid.selections.isEmpty());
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
    EXPECT_EQ(empty->geometry(), view.viewport()->geometry());
    int actions = 0;
    QObject::connect(empty, &toolkit::EmptyStateView::actionTriggered, empty, [&actions] { ++actions; });
    tap(empty->actionButton());
    EXPECT_EQ(actions, 1);
    // The parts stand one under the other, in the view.
    EXPECT_LT(empty->imageRect().bottom(), empty->titleLabel()->geometry().top());
    EXPECT_LT(empty->titleLabel()->geometry().bottom(), empty->messageLabel()->geometry().top());
    EXPECT_LT(empty->messageLabel()->geometry().bottom(), empty->actionButton()->geometry().top());

    grid.names = {QStringLiteral("one")};
    view.reloadData();
    settle();
    EXPECT_FALSE(empty->isVisible());
    EXPECT_TRUE(view.visibleCell(IndexPath{0, 0}));
}

using CollectionViewDragging = GridInWindow;

TEST_F(CollectionViewDragging, ACellDraggedOntoAnotherDropsThereUnlessTheDropIsForbidden) {
    Grid grid(30);
    grid.draggable = true;
    CollectionView& view = show(grid);
    auto centre = [&view](int item) {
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

#include "CollectionViewTest.moc"
