/*
 * Places the items of each section in lines that break at the viewport's edge and answers where
 * everything stands. Setters store their value and mark the layout stale; the next query runs
 * prepare(), which fills sections_ and contentSize_, and later queries read those. One running
 * position passes through the sections, so each begins where the one before ended. The arithmetic
 * uses a main axis, along the scrolling, and a cross axis; axisRect() turns the pair back into x
 * and y.
 */
#include "GUI/Toolkit/FlowLayout.h"

#include <algorithm>

namespace toolkit {

namespace {

// Sums of floating-point sizes that should fit exactly (three items and two gaps filling
// a line) may miss by a rounding error.
constexpr double kFitTolerance = 1e-6;

// A rectangle meets another: positive area in common. An empty frame meets nothing.
bool meets(const QRectF& a, const QRectF& b) {
    return a.intersects(b);
}

} // namespace

void FlowLayout::setItemCounts(std::vector<int> counts) {
    // The counts become vector sizes in layOutSection(), where a negative one would turn into a
    // huge number.
    for (int& count : counts) count = std::max(0, count);
    counts_ = std::move(counts);
    invalidate();
}

int FlowLayout::itemCount(int section) const {
    return section >= 0 && section < sectionCount() ? counts_[static_cast<size_t>(section)] : 0;
}

void FlowLayout::setViewportSize(const QSizeF& size) {
    // An unchanged size keeps the finished layout; the other setters discard it even when given
    // the same value.
    if (size == viewport_) return;
    viewport_ = size;
    invalidate();
}

void FlowLayout::setDirection(Direction direction) {
    direction_ = direction;
    invalidate();
}

void FlowLayout::setItemSize(const QSizeF& size) {
    itemSize_ = size;
    invalidate();
}

void FlowLayout::setItemSizeFunction(ItemSizeFunction function) {
    itemSizeFunction_ = std::move(function);
    invalidate();
}

void FlowLayout::setSectionInsets(const QMarginsF& insets) {
    insets_ = insets;
    invalidate();
}

void FlowLayout::setSectionInsetsFunction(SectionInsetsFunction function) {
    insetsFunction_ = std::move(function);
    invalidate();
}

void FlowLayout::setLineSpacing(double spacing) {
    lineSpacing_ = spacing;
    invalidate();
}

void FlowLayout::setLineSpacingFunction(SectionSpacingFunction function) {
    lineSpacingFunction_ = std::move(function);
    invalidate();
}

void FlowLayout::setItemSpacing(double spacing) {
    itemSpacing_ = spacing;
    invalidate();
}

void FlowLayout::setItemSpacingFunction(SectionSpacingFunction function) {
    itemSpacingFunction_ = std::move(function);
    invalidate();
}

void FlowLayout::setHeaderSize(const QSizeF& size) {
    headerSize_ = size;
    invalidate();
}

void FlowLayout::setHeaderSizeFunction(SectionSizeFunction function) {
    headerSizeFunction_ = std::move(function);
    invalidate();
}

void FlowLayout::setFooterSize(const QSizeF& size) {
    footerSize_ = size;
    invalidate();
}

void FlowLayout::setFooterSizeFunction(SectionSizeFunction function) {
    footerSizeFunction_ = std::move(function);
    invalidate();
}

void FlowLayout::setPinsSectionHeaders(bool pins) {
    pinsHeaders_ = pins;
    invalidate();
}

void FlowLayout::invalidate() {
    // A subclass setting its sizes inside prepare() does not undo the pass it is part of.
    if (!preparing_) prepared_ = false;
}

// A function, once set, wins over the fixed value; setting an empty one brings the fixed value
// back. The getters below choose in the same way.
QSizeF FlowLayout::itemSizeAt(const IndexPath& path) const {
    return itemSizeFunction_ ? itemSizeFunction_(path) : itemSize_;
}

QMarginsF FlowLayout::sectionInsetsAt(int section) const {
    return insetsFunction_ ? insetsFunction_(section) : insets_;
}

double FlowLayout::lineSpacingAt(int section) const {
    return lineSpacingFunction_ ? lineSpacingFunction_(section) : lineSpacing_;
}

double FlowLayout::itemSpacingAt(int section) const {
    return itemSpacingFunction_ ? itemSpacingFunction_(section) : itemSpacing_;
}

QSizeF FlowLayout::headerSizeAt(int section) const {
    return headerSizeFunction_ ? headerSizeFunction_(section) : headerSize_;
}

QSizeF FlowLayout::footerSizeAt(int section) const {
    return footerSizeFunction_ ? footerSizeFunction_(section) : footerSize_;
}

QSizeF FlowLayout::contentSize() {
    prepareIfNeeded();
    return layoutContentSize();
}

std::optional<FlowLayout::Attributes> FlowLayout::itemAttributes(const IndexPath& path) {
    prepareIfNeeded();
    return layoutItemAttributes(path);
}

// Gives the header at its own place in the content, even when headers are pinned; the pinned
// position depends on a visible rectangle and comes from attributesInRect(). Empty for a cell
// kind, an unknown section or a section without that element.
std::optional<FlowLayout::Attributes> FlowLayout::supplementaryAttributes(ElementKind kind, int section) {
    prepareIfNeeded();
    if (section < 0 || section >= static_cast<int>(sections_.size()) || kind == ElementKind::Cell) return {};
    const Section& s = sections_[static_cast<size_t>(section)];
    const std::optional<QRectF>& frame = kind == ElementKind::Header ? s.header : s.footer;
    if (!frame) return {};
    return Attributes{kind, IndexPath{section, 0}, *frame, 1};
}

std::vector<FlowLayout::Attributes> FlowLayout::attributesInRect(const QRectF& rect) {
    prepareIfNeeded();
    return layoutAttributesInRect(rect);
}

void FlowLayout::prepareIfNeeded() {
    if (prepared_) return;
    // prepared_ is still false while prepare() runs, so code inside it must not call the public
    // queries, which would start prepare() again.
    preparing_ = true;
    prepare();
    preparing_ = false;
    prepared_ = true;
}

double FlowLayout::mainOf(const QSizeF& size) const {
    return direction_ == Direction::Vertical ? size.height() : size.width();
}

double FlowLayout::crossOf(const QSizeF& size) const {
    return direction_ == Direction::Vertical ? size.width() : size.height();
}

double FlowLayout::mainStart(const QRectF& rect) const {
    return direction_ == Direction::Vertical ? rect.top() : rect.left();
}

double FlowLayout::mainEnd(const QRectF& rect) const {
    return direction_ == Direction::Vertical ? rect.bottom() : rect.right();
}

// In a vertical layout axisRect(10, 50, 100, 44) has its corner at x 10, y 50 and is 100 wide and
// 44 high; in a horizontal one the corner is x 50, y 10 and the size 44 by 100.
QRectF FlowLayout::axisRect(double cross, double main, double crossSize, double mainSize) const {
    return direction_ == Direction::Vertical ? QRectF(cross, main, crossSize, mainSize)
                                             : QRectF(main, cross, mainSize, crossSize);
}

void FlowLayout::prepare() {
    // Every section starts out blank, because layOutSection() appends its lines and sets a header
    // or footer only when there is one.
    sections_.assign(counts_.size(), Section{});
    double position = 0;
    for (int section = 0; section < sectionCount(); ++section) layOutSection(section, position);
    const double crossExtent = crossOf(viewport_);
    // Across the scrolling the content is as large as the viewport, even when a single item is
    // larger.
    contentSize_ =
        direction_ == Direction::Vertical ? QSizeF(crossExtent, position) : QSizeF(position, crossExtent);
}

// Lays one section along the main axis in the order header, leading inset, lines, trailing inset,
// footer, and moves `position` to its end. The start, bodyEnd and end noted on the way are what
// pinnedHeader() and layoutAttributesInRect() rely on later.
void FlowLayout::layOutSection(int index, double& position) {
    Section& section = sections_[static_cast<size_t>(index)];
    const double crossExtent = crossOf(viewport_);
    const QMarginsF insets = sectionInsetsAt(index);
    const bool vertical = direction_ == Direction::Vertical;
    const double mainBefore = vertical ? insets.top() : insets.left();
    const double mainAfter = vertical ? insets.bottom() : insets.right();
    const double crossBefore = vertical ? insets.left() : insets.top();
    const double crossAfter = vertical ? insets.right() : insets.bottom();
    const double available = crossExtent - crossBefore - crossAfter;
    const double lineSpacing = lineSpacingAt(index);
    const double itemSpacing = itemSpacingAt(index);

    section.start = position;
    const double headerMain = mainOf(headerSizeAt(index));
    // A length of zero means no header at all. Of the header's size only the length along the
    // scrolling counts; across it spans the whole viewport, insets included. The footer below
    // follows the same rule.
    if (headerMain > 0) {
        section.header = axisRect(0, position, crossExtent, headerMain);
        position += headerMain;
    }
    position += mainBefore;

    // Lines first: which items share one, and how long along the scrolling each is.
    const int count = itemCount(index);
    // Sizes are asked for once and kept, so that breaking the lines and placing the items work
    // from the same numbers.
    std::vector<QSizeF> sizes(static_cast<size_t>(count));
    for (int item = 0; item < count; ++item)
        sizes[static_cast<size_t>(item)] = itemSizeAt(IndexPath{index, item});
    double lineStart = position;
    // The inner loop advances `item`. It takes the first item of a line whatever its size, so an
    // item too large for the viewport gets a line to itself and every round makes progress.
    for (int item = 0; item < count;) {
        Line line;
        line.first = item;
        double used = 0;
        double lineMain = 0;
        while (item < count) {
            const double cross = crossOf(sizes[static_cast<size_t>(item)]);
            const double needed = line.count == 0 ? cross : used + itemSpacing + cross;
            // With 320 available, items 100 across and a spacing of 10, the needed lengths are
            // 100, 210 and 320, which fit; a fourth item would need 430 and starts the next line.
            if (line.count > 0 && needed > available + kFitTolerance) break;
            used = needed;
            lineMain = std::max(lineMain, mainOf(sizes[static_cast<size_t>(item)]));
            ++line.count;
            ++item;
        }
        // Spacing goes between lines, not before the first one.
        if (!section.lines.empty()) lineStart += lineSpacing;
        line.start = lineStart;
        line.end = lineStart + lineMain;
        lineStart = line.end;
        section.lines.push_back(line);
    }

    // Then the items in their lines.
    section.items.resize(static_cast<size_t>(count));
    for (size_t l = 0; l < section.lines.size(); ++l) {
        const Line& line = section.lines[l];
        double sum = 0;
        for (int i = 0; i < line.count; ++i) sum += crossOf(sizes[static_cast<size_t>(line.first + i)]);
        // A line followed by another is stretched to fill the available length. The last line
        // keeps the plain spacing, and so does a line of one item, for which the division below
        // would be by zero.
        const bool full = l + 1 < section.lines.size() && line.count > 1;
        // Three items of 90 in 320 leave 50 over, so the two gaps become 25 each instead of a
        // spacing of 10. The maximum matters when a line fitted only through the tolerance, where
        // the share could come out a hair below the spacing.
        const double gap = full ? std::max(itemSpacing, (available - sum) / (line.count - 1)) : itemSpacing;
        double cross = crossBefore;
        for (int i = 0; i < line.count; ++i) {
            const QSizeF size = sizes[static_cast<size_t>(line.first + i)];
            // Items shorter than their line are centred in it: one of 30 in a line of 50 starts 10
            // after the line does.
            const double main = line.start + (line.end - line.start - mainOf(size)) / 2;
            section.items[static_cast<size_t>(line.first + i)] =
                axisRect(cross, main, crossOf(size), mainOf(size));
            cross += crossOf(size) + gap;
        }
    }
    // Without items the position stays where it is, and both insets still count towards the
    // section's length.
    if (!section.lines.empty()) position = section.lines.back().end;
    position += mainAfter;
    // Taken before the footer is added, so a pinned header stops ahead of the footer and does not
    // slide over it.
    section.bodyEnd = position;

    const double footerMain = mainOf(footerSizeAt(index));
    if (footerMain > 0) {
        section.footer = axisRect(0, position, crossExtent, footerMain);
        position += footerMain;
    }
    section.end = position;
}

std::optional<FlowLayout::Attributes> FlowLayout::layoutItemAttributes(const IndexPath& path) const {
    // Checked against the sections laid out, not against counts_, since those are the vectors
    // being indexed.
    if (path.section < 0 || path.section >= static_cast<int>(sections_.size())) return {};
    const Section& section = sections_[static_cast<size_t>(path.section)];
    if (path.item < 0 || path.item >= static_cast<int>(section.items.size())) return {};
    return Attributes{ElementKind::Cell, path, section.items[static_cast<size_t>(path.item)], 0};
}

// For a section starting at 100 with a header of 40 and a bodyEnd of 500, a visible start of 50
// leaves the header at 100, 300 puts it at 300, and 480 holds it at 460, where it scrolls out with
// its section. If the body is shorter than the header, the section's start wins.
std::optional<QRectF> FlowLayout::pinnedHeader(const Section& section, const QRectF& visible) const {
    if (!section.header) return {};
    QRectF frame = *section.header;
    if (!pinsHeaders_) return frame;
    const double length = mainEnd(frame) - mainStart(frame);
    // At the top of the visible area, but never above its place nor past its section's end.
    const double at = std::max(section.start, std::min(mainStart(visible), section.bodyEnd - length));
    if (direction_ == Direction::Vertical)
        frame.moveTop(at);
    else
        frame.moveLeft(at);
    return frame;
}

// Collects what meets `rect`, section by section, each as header, cells, footer. The rectangle
// also serves as the visible area for pinning, so the same header may come back with another frame
// when the rectangle moves.
std::vector<FlowLayout::Attributes> FlowLayout::layoutAttributesInRect(const QRectF& rect) const {
    std::vector<Attributes> result;
    const double from = mainStart(rect);
    const double to = mainEnd(rect);
    for (size_t s = 0; s < sections_.size(); ++s) {
        const Section& section = sections_[s];
        // Touching is not enough: a section that ends exactly where the rectangle starts is
        // skipped.
        if (section.end <= from || section.start >= to) continue;
        const int index = static_cast<int>(s);
        if (const std::optional<QRectF> header = pinnedHeader(section, rect); header && meets(*header, rect))
            result.push_back(Attributes{ElementKind::Header, IndexPath{index, 0}, *header, 1});
        // The first line that ends after the rectangle's start; lines are in order.
        auto line = std::partition_point(section.lines.begin(), section.lines.end(),
                                         [from](const Line& l) { return l.end <= from; });
        // Stops at the first line beginning at or past the rectangle's end, so the cost within a
        // section follows the lines in view and not its item count.
        for (; line != section.lines.end() && line->start < to; ++line)
            for (int item = line->first; item < line->first + line->count; ++item) {
                const QRectF& frame = section.items[static_cast<size_t>(item)];
                // Still checked one by one: an item may be shorter than its line or lie beside a
                // rectangle narrower than the content.
                if (meets(frame, rect))
                    result.push_back(Attributes{ElementKind::Cell, IndexPath{index, item}, frame, 0});
            }
        if (section.footer && meets(*section.footer, rect))
            result.push_back(Attributes{ElementKind::Footer, IndexPath{index, 0}, *section.footer, 1});
    }
    return result;
}

} // namespace toolkit
