#include <gtest/gtest.h>

#include <QDebug>
#include <vector>

#include "GUI/Toolkit/FlowLayout.h"

using toolkit::FlowLayout;
using toolkit::IndexPath;
using Kind = toolkit::FlowLayout::ElementKind;

namespace {

// A phone-wide grid: three columns of 113-point items between insets of 10 and gaps of 8
// ((375 - 2 × 10 - 2 × 8) / 3 = 113), rows of 120.
void configureGrid(FlowLayout& layout) {
    layout.setViewportSize(QSizeF(375, 667));
    layout.setItemSize(QSizeF(113, 120));
    layout.setSectionInsets(QMarginsF(10, 10, 10, 10));
    layout.setLineSpacing(8);
    layout.setItemSpacing(8);
}

QRectF frameOf(FlowLayout& layout, int section, int item) {
    const auto attributes = layout.itemAttributes(IndexPath{section, item});
    return attributes ? attributes->frame : QRectF();
}

std::vector<IndexPath> itemsIn(FlowLayout& layout, const QRectF& rect) {
    std::vector<IndexPath> items;
    for (const FlowLayout::Attributes& attributes : layout.attributesInRect(rect))
        if (attributes.kind == Kind::Cell) items.push_back(attributes.indexPath);
    return items;
}

// The layout of a carousel: each item as large as the visible area less an inset on each
// side, set when the layout prepares.
class InsetLayout : public FlowLayout {
public:
    int prepares = 0;
    double inset = 20;

protected:
    void prepare() override {
        ++prepares;
        setDirection(Direction::Horizontal);
        setItemSize(QSizeF(viewportSize().width() - 2 * inset, viewportSize().height()));
        setSectionInsets(QMarginsF(inset, 0, inset, 0));
        setLineSpacing(0);
        setItemSpacing(0);
        FlowLayout::prepare();
    }
};

} // namespace

TEST(FlowLayout, AGridOfThreeColumnsHasTheFramesComputedByHand) {
    FlowLayout layout;
    configureGrid(layout);
    layout.setItemCounts({7});
    const double columns[] = {10, 131, 252}; // 10, 10 + 113 + 8, 10 + 2 × 121
    const double rows[] = {10, 138, 266};    // 10, 10 + 120 + 8, ...
    for (int item = 0; item < 7; ++item) {
        SCOPED_TRACE(item);
        EXPECT_EQ(frameOf(layout, 0, item), QRectF(columns[item % 3], rows[item / 3], 113, 120));
    }
    // Three rows, two gaps and the insets above and below.
    EXPECT_EQ(layout.contentSize(), QSizeF(375, 10 + 3 * 120 + 2 * 8 + 10));
    EXPECT_FALSE(layout.itemAttributes(IndexPath{0, 7}));

    // The items in a rectangle: the second row only; nothing in the gap between rows.
    EXPECT_EQ(itemsIn(layout, QRectF(0, 140, 375, 60)), (std::vector<IndexPath>{{0, 3}, {0, 4}, {0, 5}}));
    EXPECT_TRUE(itemsIn(layout, QRectF(0, 130.5, 375, 7)).empty());
    EXPECT_EQ(itemsIn(layout, QRectF(0, 125, 375, 10)).size(), 3u);
}

TEST(FlowLayout, AFullLineSpreadsItsItemsAndItemsAreCentredAcrossTheirLine) {
    FlowLayout layout;
    layout.setViewportSize(QSizeF(200, 400));
    layout.setSectionInsets(QMarginsF(0, 0, 0, 0));
    layout.setLineSpacing(10);
    layout.setItemSpacing(10);
    // 70 + 10 + 70 = 150 of 200 fits two; a third (230) starts a line.
    layout.setItemSizeFunction([](const IndexPath& path) { return QSizeF(70, path.item == 1 ? 40 : 20); });
    layout.setItemCounts({4});
    EXPECT_EQ(frameOf(layout, 0, 0), QRectF(0, 10, 70, 20));  // centred on the line of 40
    EXPECT_EQ(frameOf(layout, 0, 1), QRectF(130, 0, 70, 40)); // spread to the right edge
    EXPECT_EQ(frameOf(layout, 0, 2), QRectF(0, 50, 70, 20));  // the last line keeps the spacing
    EXPECT_EQ(frameOf(layout, 0, 3), QRectF(80, 50, 70, 20));
}

TEST(FlowLayout, HeadersAndFootersFrameEachSection) {
    FlowLayout layout;
    configureGrid(layout);
    layout.setHeaderSize(QSizeF(0, 40));
    layout.setFooterSizeFunction([](int section) { return QSizeF(0, section == 0 ? 20 : 0); });
    layout.setItemCounts({4, 2});

    const auto header0 = layout.supplementaryAttributes(Kind::Header, 0);
    ASSERT_TRUE(header0);
    EXPECT_EQ(header0->frame, QRectF(0, 0, 375, 40));
    EXPECT_EQ(frameOf(layout, 0, 0), QRectF(10, 50, 113, 120));
    EXPECT_EQ(frameOf(layout, 0, 3), QRectF(10, 178, 113, 120));
    // After the second row and the bottom inset.
    const auto footer0 = layout.supplementaryAttributes(Kind::Footer, 0);
    ASSERT_TRUE(footer0);
    EXPECT_EQ(footer0->frame, QRectF(0, 308, 375, 20));
    const auto header1 = layout.supplementaryAttributes(Kind::Header, 1);
    ASSERT_TRUE(header1);
    EXPECT_EQ(header1->frame, QRectF(0, 328, 375, 40));
    EXPECT_EQ(frameOf(layout, 1, 1), QRectF(131, 378, 113, 120));
    // A footer of height 0 is none.
    EXPECT_FALSE(layout.supplementaryAttributes(Kind::Footer, 1));
    EXPECT_EQ(layout.contentSize().height(), 378 + 120 + 10);

    // In order: each section's header, its items, its footer.
    std::vector<Kind> kinds;
    for (const auto& attributes : layout.attributesInRect(QRectF(0, 290, 375, 100)))
        kinds.push_back(attributes.kind);
    EXPECT_EQ(kinds, (std::vector<Kind>{Kind::Cell, Kind::Footer, Kind::Header, Kind::Cell, Kind::Cell}));
}

TEST(FlowLayout, APinnedHeaderStaysOnTopUntilItsSectionEnds) {
    FlowLayout layout;
    configureGrid(layout);
    layout.setHeaderSize(QSizeF(0, 40));
    layout.setPinsSectionHeaders(true);
    layout.setItemCounts({7, 3}); // section 0: header 0-40, rows to 426, inset to 436
    auto headerAt = [&layout](double top, int section) -> std::optional<QRectF> {
        for (const auto& attributes : layout.attributesInRect(QRectF(0, top, 375, 300)))
            if (attributes.kind == Kind::Header && attributes.indexPath.section == section)
                return attributes.frame;
        return std::nullopt;
    };
    struct Case {
        double top;
        int section;
        std::optional<double> headerY;
    };
    const Case cases[] = {
        {0, 0, 0},              // at its place
        {200, 0, 200},          // pinned at the top of the visible area
        {420, 0, 396},          // pushed up by its section's end (436 - 40)
        {420, 1, 436},          // the next one at its place, under it
        {500, 0, std::nullopt}, // its section has gone
        {500, 1, 500},          // the next one pinned
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "top " << c.top << ", section " << c.section);
        const std::optional<QRectF> frame = headerAt(c.top, c.section);
        ASSERT_EQ(frame.has_value(), c.headerY.has_value());
        if (frame) {
            EXPECT_EQ(*frame, QRectF(0, *c.headerY, 375, 40));
        }
    }
    // Unpinned, the header stays where the content has it.
    layout.setPinsSectionHeaders(false);
    EXPECT_FALSE(headerAt(200, 0));
}

TEST(FlowLayout, AHorizontalLayoutFlowsInColumns) {
    FlowLayout layout;
    layout.setDirection(FlowLayout::Direction::Horizontal);
    layout.setViewportSize(QSizeF(300, 200));
    layout.setItemSize(QSizeF(80, 50));
    layout.setSectionInsets(QMarginsF(10, 10, 10, 10));
    layout.setLineSpacing(8); // between columns
    layout.setItemSpacing(6); // down a column: three of 50 fit in 180
    layout.setItemCounts({5});
    // The full first column spreads its items over the height ((180 - 150) / 2 = 15 apart).
    EXPECT_EQ(frameOf(layout, 0, 0), QRectF(10, 10, 80, 50));
    EXPECT_EQ(frameOf(layout, 0, 1), QRectF(10, 75, 80, 50));
    EXPECT_EQ(frameOf(layout, 0, 2), QRectF(10, 140, 80, 50));
    EXPECT_EQ(frameOf(layout, 0, 3), QRectF(98, 10, 80, 50));
    EXPECT_EQ(frameOf(layout, 0, 4), QRectF(98, 66, 80, 50));
    EXPECT_EQ(layout.contentSize(), QSizeF(10 + 80 + 8 + 80 + 10, 200));
    EXPECT_EQ(itemsIn(layout, QRectF(95, 0, 100, 200)), (std::vector<IndexPath>{{0, 3}, {0, 4}}));
}

TEST(FlowLayout, ASubclassPreparesOnceBeforeTheFramesAreRead) {
    InsetLayout layout;
    layout.setItemCounts({5});
    layout.setViewportSize(QSizeF(300, 200));
    EXPECT_EQ(layout.prepares, 0); // nothing read yet
    EXPECT_EQ(frameOf(layout, 0, 3), QRectF(20 + 3 * 260, 0, 260, 200));
    EXPECT_EQ(layout.contentSize(), QSizeF(20 + 5 * 260 + 20, 200));
    EXPECT_EQ(layout.prepares, 1); // the sizes it set inside did not undo its own pass

    layout.setViewportSize(QSizeF(400, 200));
    EXPECT_EQ(frameOf(layout, 0, 1), QRectF(20 + 360, 0, 360, 200));
    EXPECT_EQ(layout.prepares, 2);
    layout.inset = 0;
    layout.invalidate();
    EXPECT_EQ(frameOf(layout, 0, 1), QRectF(400, 0, 400, 200));
}
