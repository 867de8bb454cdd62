#pragma once
// The collection view tests' grid: a three-column grid of generated items in a phone-sized
// window, with a data source and delegate that record what the view asks and tells.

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

namespace collection_view_test {

using toolkit::CollectionDropOperation;
using toolkit::CollectionView;
using toolkit::CollectionViewCell;
using toolkit::IndexPath;
using toolkit::testing::drag;
using toolkit::testing::longPress;
using toolkit::testing::tap;
using toolkit::testing::wheel;

inline const QString kCellIdentifier = QStringLiteral("GridCell");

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
    // The lift picture of every drag; none: the cell.
    std::optional<toolkit::DragPreview> preview;
    std::optional<toolkit::DragPreview> dragPreview(CollectionView&, const IndexPath&) override {
        return preview;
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

} // namespace collection_view_test
