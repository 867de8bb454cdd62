/*
 * Drives a table view in a 375 × 667 window and checks row heights, pinned section titles and
 * selection. One class is both data source and delegate: the table asks it for counts, titles,
 * heights and cells, and reports a tap back to it, which moves the checkmark. The fixture builds
 * the screen and lets layout settle before a test reads frames, so the expected numbers follow
 * from the row height of 50, the heights the delegate returns and the 28-point titles. Colours are
 * checked by counting pixels in pictures of single rows.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <QVBoxLayout>
#include <optional>

#include "GUI/Toolkit/Animator.h"
#include "GUI/Toolkit/AttributedLabel.h"
#include "GUI/Toolkit/NamedColors.h"
#include "GUI/Toolkit/TableHeaderFooterView.h"
#include "GUI/Toolkit/TableView.h"
#include "GUI/Toolkit/TableViewCell.h"
#include "GUI/Toolkit/TableViewDataSource.h"
#include "GUI/Toolkit/TableViewDelegate.h"
#include "GUI/Toolkit/Testing/UiTestApp.h"
#include "GUI/Toolkit/Window.h"
#include "Screens.h"

using toolkit::CollectionView;
using toolkit::IndexPath;
using toolkit::NamedColors;
using toolkit::TableHeaderFooterView;
using toolkit::TableView;
using toolkit::TableViewCell;
using toolkit::testing::tap;
using Kind = toolkit::FlowLayout::ElementKind;

namespace {

const QString kRow = QStringLiteral("Row");
const QString kLongText = QStringLiteral("A claw hammer with a long hickory handle, a rubber grip and a head "
                                         "forged from one piece of steel");

// Three sections: titled fruits (the second row hidden, the third taller), untitled tools
// (the first fitted to its long text) and a long titled list of colours.
class Rows : public toolkit::TableViewDataSource, public toolkit::TableViewDelegate {
public:
    // The third list starts empty and is filled by the constructor, which finds it at index 2; the
    // heights and titles below are tied to these positions too.
    QList<QStringList> sections = {{QStringLiteral("Apple"), QStringLiteral("Banana"),
                                    QStringLiteral("Cherry"), QStringLiteral("Damson")},
                                   {kLongText, QStringLiteral("Saw")},
                                   {}};
    // Empty until the first selection. An empty optional equals no path, so cellForItem gives no
    // row a checkmark at first.
    std::optional<IndexPath> checked;
    QColor checkTint = QColor(255, 0, 0);
    // When false, the row stays selected after a tap, so a test can deselect it itself and watch
    // the fade.
    bool deselectOnSelect = true;

    Rows() {
        for (int i = 0; i < 20; ++i) sections[2].append(QStringLiteral("Colour %1").arg(i));
    }

    int numberOfSections(CollectionView&) override { return static_cast<int>(sections.size()); }
    int numberOfItems(CollectionView&, int section) override {
        return static_cast<int>(sections[section].size());
    }
    // Cells are reused, so text, line count, detail, tint and accessory are set on each call, also
    // when the value is empty or None. Setting one of them only for the rows that need it would
    // let a cell carry the look of its former row into the next.
    toolkit::CollectionViewCell* cellForItem(CollectionView& view, const IndexPath& path) override {
        auto* cell = view.dequeueCell<TableViewCell>(kRow, path);
        cell->setText(sections[path.section][path.item]);
        // Zero means no limit on lines, which lets the long text of section 1 wrap; the other
        // sections keep to one line.
        cell->textLabel()->setNumberOfLines(path.section == 1 ? 0 : 1);
        cell->setDetailText(path.section == 0 ? QStringLiteral("fruit") : QString());
        cell->setAccessoryTint(checkTint);
        cell->setAccessory(checked == path ? TableViewCell::Accessory::Checkmark
                                           : TableViewCell::Accessory::None);
        return cell;
    }
    QString titleForHeader(TableView&, int section) override {
        // An empty title gives the section no header at all, so section 1 starts right where
        // section 0 ends.
        return section == 0 ? QStringLiteral("Fruits") : section == 2 ? QStringLiteral("Colours") : QString();
    }
    // Covers each way to size a row: 0 hides it, 80 is a fixed height, kAutomatic fits the row to
    // its cell, and the rest take the table's own row height, 50 here.
    double heightForRow(TableView& view, const IndexPath& path) override {
        if (path == IndexPath{0, 1}) return 0;
        if (path == IndexPath{0, 2}) return 80;
        if (path == IndexPath{1, 0}) return TableView::kAutomatic;
        return view.rowHeight();
    }
    void didSelectItem(CollectionView& view, const IndexPath& path) override {
        // Stored before the cells are touched, because rows outside the screen are not in
        // visibleCells and get their accessory from cellForItem, which reads this value when they
        // scroll in.
        checked = path;
        // Changes the cells in place instead of reloading, which also clears the mark of the row
        // checked before. The cast holds because the fixture registers only TableViewCell.
        for (toolkit::CollectionViewCell* cell : view.visibleCells())
            static_cast<TableViewCell*>(cell)->setAccessory(cell->indexPath() == path
                                                                ? TableViewCell::Accessory::Checkmark
                                                                : TableViewCell::Accessory::None);
        if (deselectOnSelect) view.deselectItem(path, true);
    }
};

class TableInWindow : public toolkit::testing::UiTestApp {
protected:
    // The row height, the cell factory and the data source are in place before the window is shown
    // and settled. The layout has no margins, so the table gets the full width of 375 that the
    // expected frames use.
    TableView& show(Rows& rows) {
        auto* screen = new toolkit_test::Screen(QStringLiteral("Table"));
        auto* column = new QVBoxLayout(screen);
        column->setContentsMargins(0, 0, 0, 0);
        auto* table = new TableView(screen);
        table->setObjectName(QStringLiteral("table"));
        column->addWidget(table);
        table->setRowHeight(50);
        table->registerCell(kRow, [] { return new TableViewCell(); });
        table->setDataSource(&rows);
        table->setDelegate(&rows);
        window(QSize(375, 667), screen);
        settle();
        return *table;
    }

    // Gives null for a row that has no cell, such as a hidden one or one scrolled away. Fetch the
    // cell again after scrolling, since a reused cell may stand for another path.
    TableViewCell* row(TableView& table, int section, int item) {
        return qobject_cast<TableViewCell*>(table.visibleCell(IndexPath{section, item}));
    }

    // Pixels of `color` (within a tolerance) in `area` (points) of a picture made at 2×.
    static int pixelsOf(const QImage& picture, const QRectF& area, const QColor& color) {
        int found = 0;
        // Points are doubled to pixels, so (300, 0, 75, 50) becomes (600, 0, 150, 100). The
        // intersection keeps the reads inside the picture, and an area wholly outside it counts 0.
        const QRect pixels = QRectF(area.topLeft() * 2, area.size() * 2).toRect() & picture.rect();
        // QRect::bottom and right name the last pixel inside the rectangle, hence `<=`.
        for (int y = pixels.top(); y <= pixels.bottom(); ++y)
            for (int x = pixels.left(); x <= pixels.right(); ++x)
                if (toolkit::testing::colorNear(picture.pixelColor(x, y), color, 40)) ++found;
        return found;
    }
};

using TableViewRows = TableInWindow;
using TableViewSections = TableInWindow;
using TableViewSelection = TableInWindow;

} // namespace

TEST_F(TableViewRows, RowsTakeTheirHeightsAndAZeroHeightRowIsHidden) {
    Rows rows;
    TableView& table = show(rows);
    // Under the 28-point title: 50, hidden, 80, 50; the untitled section follows at once.
    struct Case {
        IndexPath path;
        QRectF frame;
    };
    const Case cases[] = {
        {{0, 0}, QRectF(0, 28, 375, 50)},
        {{0, 1}, QRectF(0, 78, 375, 0)},
        {{0, 2}, QRectF(0, 78, 375, 80)},
        {{0, 3}, QRectF(0, 158, 375, 50)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.path);
        EXPECT_EQ(table.frameOfItem(c.path), c.frame);
    }
    // The hidden row still has a frame of zero height but gets no cell, so its neighbours touch on
    // screen. The + 1 is needed because QRect::bottom is the last row of pixels inside.
    EXPECT_FALSE(table.visibleCell(IndexPath{0, 1}));
    EXPECT_EQ(row(table, 0, 0)->geometry().bottom() + 1, row(table, 0, 2)->geometry().top());
    EXPECT_EQ(row(table, 0, 2)->text(), QStringLiteral("Cherry"));

    // The fitted row is as high as its wrapped text wants, more than a plain row.
    const QRectF fitted = *table.frameOfItem(IndexPath{1, 0});
    // 28 for the title + 50 + 0 + 80 + 50 = 208, with nothing added for the untitled section.
    EXPECT_EQ(fitted.top(), 208);
    EXPECT_EQ(fitted.height(), row(table, 1, 0)->heightForWidth(375));
    EXPECT_GT(fitted.height(), TableViewCell::kRowHeight);
    EXPECT_EQ(table.frameOfItem(IndexPath{1, 1})->top(), fitted.bottom());
}

TEST_F(TableViewSections, TitledSectionsHaveHeadersPinnedWhileTheirRowsPass) {
    Rows rows;
    TableView& table = show(rows);
    auto* fruits = qobject_cast<TableHeaderFooterView*>(table.visibleSupplementaryView(Kind::Header, 0));
    ASSERT_TRUE(fruits);
    EXPECT_EQ(fruits->title(), QStringLiteral("Fruits"));
    EXPECT_EQ(fruits->geometry(), QRect(0, 0, 375, 28));
    EXPECT_FALSE(table.visibleSupplementaryView(Kind::Header, 1));
    EXPECT_FALSE(table.visibleSupplementaryView(Kind::Footer, 0));

    // Half-way down the colours, their title stays at the top, over the rows.
    const double colours = table.frameOfItem(IndexPath{2, 0})->top();
    // The colours are 20 rows of 50, 1000 points in all, so 200 past the first row is still well
    // inside their section.
    table.setContentOffset(QPointF(0, colours + 200));
    auto* header = qobject_cast<TableHeaderFooterView*>(table.visibleSupplementaryView(Kind::Header, 2));
    ASSERT_TRUE(header);
    EXPECT_EQ(header->title(), QStringLiteral("Colours"));
    EXPECT_EQ(header->geometry().top(), 0);
    // childAt returns the deepest widget at the point, which may be a child of the header, so both
    // cases are accepted.
    QWidget* onTop = table.viewport()->childAt(QPoint(300, 10));
    EXPECT_TRUE(onTop == header || header->isAncestorOf(onTop));
    EXPECT_FALSE(table.visibleSupplementaryView(Kind::Header, 0));
}

TEST_F(TableViewSelection, AClickChecksTheRowInTheAccessoryTint) {
    Rows rows;
    TableView& table = show(rows);
    tap(row(table, 0, 3));
    EXPECT_EQ(rows.checked, (IndexPath{0, 3}));
    TableViewCell* checked = row(table, 0, 3);
    EXPECT_EQ(checked->accessory(), TableViewCell::Accessory::Checkmark);
    // Deselected again (at once: animations are immediate here).
    EXPECT_TRUE(table.selectedIndexPaths().isEmpty());
    EXPECT_EQ(checked->backgroundColor(), checked->restingBackground());

    // The scale must be 2, as pixelsOf doubles its area.
    const QImage picture = toolkit::testing::picture(checked, 2.0);
    EXPECT_GT(pixelsOf(picture, checked->accessoryRect(), rows.checkTint), 10);
    // Nowhere else, and not on the row left unchecked.
    EXPECT_EQ(pixelsOf(picture, QRectF(0, 0, checked->accessoryRect().left(), 50), rows.checkTint), 0);
    TableViewCell* other = row(table, 0, 0);
    EXPECT_EQ(other->accessory(), TableViewCell::Accessory::None);
    EXPECT_EQ(pixelsOf(toolkit::testing::picture(other, 2.0), QRectF(300, 0, 75, 50), rows.checkTint), 0);

    // The accessory keeps its tint when the row comes back from the pool.
    table.setContentOffset(QPointF(0, 1000));
    // The way down and back sends the first rows through cellForItem again, so the checkmark now
    // comes from `checked` and not from the earlier loop over visible cells.
    table.setContentOffset(QPointF(0, 0));
    EXPECT_EQ(row(table, 0, 3)->accessory(), TableViewCell::Accessory::Checkmark);
    EXPECT_EQ(row(table, 0, 0)->accessory(), TableViewCell::Accessory::None);
}

TEST_F(TableViewSelection, AnAnimatedDeselectFadesTheHighlight) {
    Rows rows;
    rows.deselectOnSelect = false;
    TableView& table = show(rows);
    const QColor highlight = NamedColors::named(NamedColors::kHighlight);
    tap(row(table, 0, 0));
    TableViewCell* cell = row(table, 0, 0);
    EXPECT_TRUE(table.isSelected(IndexPath{0, 0}));
    EXPECT_EQ(cell->backgroundColor(), highlight);

    // Switched only after the tap, so the highlight is already complete and just the fade waits
    // for advance().
    environment().animator().setMode(toolkit::Animator::Mode::Clocked, &environment().scheduler());
    table.deselectItem(IndexPath{0, 0}, true);
    // The selection ends at once; only the background takes time and still has its first colour.
    EXPECT_FALSE(table.isSelected(IndexPath{0, 0}));
    EXPECT_FALSE(cell->isSelected());
    EXPECT_EQ(cell->backgroundColor(), highlight);
    advance(TableView::kDeselectDuration / 2);
    EXPECT_NE(cell->backgroundColor(), highlight);
    EXPECT_NE(cell->backgroundColor(), cell->restingBackground());
    // Half a duration has passed already, so this goes beyond the end of the fade.
    advance(TableView::kDeselectDuration);
    EXPECT_EQ(cell->backgroundColor(), cell->restingBackground());

    // Without the selection look, a selected row keeps its background.
    cell->setSelectionStyle(TableViewCell::SelectionStyle::None);
    table.selectItem(IndexPath{0, 0}, false);
    EXPECT_EQ(cell->backgroundColor(), cell->restingBackground());
}
