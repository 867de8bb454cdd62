#pragma once
// The geometry of a collection view's items, without widgets: items flow in lines across
// the visible area (rows when it scrolls vertically, columns when it scrolls horizontally),
// section by section, each section with its insets, an optional header before it and an
// optional footer after it. Sizes, insets and spacings are values, or callbacks asked per
// item or section when set. Frames are in content coordinates (the origin is the top left
// of the whole content), in points.
//
// In a line, items keep at least the item spacing between them; a full line (one that is
// followed by another in its section) spreads its items so they fill the width, the last
// line of a section keeps the item spacing. Items of different sizes are centred across
// their line. An item of zero size takes no room and is never in a rectangle.
//
// Readers prepare the frames first when they are out of date: prepare() runs once after
// each invalidation, before any frame is read. A subclass overrides prepare() to set its
// sizes from the visible area (then calls FlowLayout::prepare()), and may override the
// attributes and the content size it answers. Owned by its collection view; main thread.

#include <QMarginsF>
#include <QRectF>
#include <QSizeF>
#include <functional>
#include <optional>
#include <vector>

#include "GUI/Toolkit/IndexPath.h"

namespace toolkit {

class FlowLayout {
public:
    enum class Direction { Vertical, Horizontal };
    enum class ElementKind { Cell, Header, Footer };

    struct Attributes {
        ElementKind kind = ElementKind::Cell;
        // A header's and a footer's item is 0.
        IndexPath indexPath;
        QRectF frame;
        // Headers and footers lie above the cells.
        int zIndex = 0;
    };

    using ItemSizeFunction = std::function<QSizeF(const IndexPath&)>;
    using SectionInsetsFunction = std::function<QMarginsF(int section)>;
    using SectionSpacingFunction = std::function<double(int section)>;
    using SectionSizeFunction = std::function<QSizeF(int section)>;

    FlowLayout() = default;
    virtual ~FlowLayout() = default;
    FlowLayout(const FlowLayout&) = delete;
    FlowLayout& operator=(const FlowLayout&) = delete;

    // What is laid out: the number of items of each section, and the visible area's size.
    void setItemCounts(std::vector<int> counts);
    const std::vector<int>& itemCounts() const { return counts_; }
    int sectionCount() const { return static_cast<int>(counts_.size()); }
    int itemCount(int section) const;
    void setViewportSize(const QSizeF& size);
    QSizeF viewportSize() const { return viewport_; }

    Direction direction() const { return direction_; }
    void setDirection(Direction direction);
    QSizeF itemSize() const { return itemSize_; }
    void setItemSize(const QSizeF& size);
    void setItemSizeFunction(ItemSizeFunction function);
    QMarginsF sectionInsets() const { return insets_; }
    void setSectionInsets(const QMarginsF& insets);
    void setSectionInsetsFunction(SectionInsetsFunction function);
    // Between lines (rows of a vertical layout, columns of a horizontal one).
    double lineSpacing() const { return lineSpacing_; }
    void setLineSpacing(double spacing);
    void setLineSpacingFunction(SectionSpacingFunction function);
    // Between the items of a line, at least.
    double itemSpacing() const { return itemSpacing_; }
    void setItemSpacing(double spacing);
    void setItemSpacingFunction(SectionSpacingFunction function);
    // Only the extent along the scrolling counts (a vertical layout's headers are as wide as
    // the visible area); 0 there means none.
    QSizeF headerSize() const { return headerSize_; }
    void setHeaderSize(const QSizeF& size);
    void setHeaderSizeFunction(SectionSizeFunction function);
    QSizeF footerSize() const { return footerSize_; }
    void setFooterSize(const QSizeF& size);
    void setFooterSizeFunction(SectionSizeFunction function);
    // A pinned header stays at the top (left) of the visible area while its section passes
    // under it, until the section's end pushes it away.
    bool pinsSectionHeaders() const { return pinsHeaders_; }
    void setPinsSectionHeaders(bool pins);

    // The frames are out of date: the next reader prepares them again.
    void invalidate();
    bool isPrepared() const { return prepared_; }

    QSizeF contentSize();
    std::optional<Attributes> itemAttributes(const IndexPath& path);
    // A header's or footer's frame where the content puts it (never pinned); none when the
    // section has none.
    std::optional<Attributes> supplementaryAttributes(ElementKind kind, int section);
    // Everything whose frame meets `rect`, sections in order, each section's header, then
    // its items, then its footer. With pinned headers, `rect` is the visible area: a pinned
    // header is placed in it and is in the answer while any of its section is.
    std::vector<Attributes> attributesInRect(const QRectF& rect);

protected:
    // Computes every frame from the settings. A subclass that sets its sizes here calls
    // this after setting them.
    virtual void prepare();
    virtual QSizeF layoutContentSize() const { return contentSize_; }
    virtual std::optional<Attributes> layoutItemAttributes(const IndexPath& path) const;
    virtual std::vector<Attributes> layoutAttributesInRect(const QRectF& rect) const;

    // The values asked of the callbacks, or the settings.
    QSizeF itemSizeAt(const IndexPath& path) const;
    QMarginsF sectionInsetsAt(int section) const;
    double lineSpacingAt(int section) const;
    double itemSpacingAt(int section) const;
    QSizeF headerSizeAt(int section) const;
    QSizeF footerSizeAt(int section) const;

private:
    // A line of items; start and end along the scrolling.
    struct Line {
        double start = 0;
        double end = 0;
        int first = 0;
        int count = 0;
    };
    struct Section {
        std::optional<QRectF> header;
        std::optional<QRectF> footer;
        double start = 0;   // the header's start
        double bodyEnd = 0; // after the bottom inset, before the footer
        double end = 0;     // after the footer
        std::vector<QRectF> items;
        std::vector<Line> lines;
    };

    void prepareIfNeeded();
    void layOutSection(int section, double& position);
    // A rectangle from extents along the scrolling (main) and across it (cross).
    QRectF axisRect(double cross, double main, double crossSize, double mainSize) const;
    double mainOf(const QSizeF& size) const;
    double crossOf(const QSizeF& size) const;
    double mainStart(const QRectF& rect) const;
    double mainEnd(const QRectF& rect) const;
    std::optional<QRectF> pinnedHeader(const Section& section, const QRectF& visible) const;

    std::vector<int> counts_;
    QSizeF viewport_;
    Direction direction_ = Direction::Vertical;
    QSizeF itemSize_ = QSizeF(50, 50);
    QMarginsF insets_;
    double lineSpacing_ = 10;
    double itemSpacing_ = 10;
    QSizeF headerSize_;
    QSizeF footerSize_;
    bool pinsHeaders_ = false;
    ItemSizeFunction itemSizeFunction_;
    SectionInsetsFunction insetsFunction_;
    SectionSpacingFunction lineSpacingFunction_;
    SectionSpacingFunction itemSpacingFunction_;
    SectionSizeFunction headerSizeFunction_;
    SectionSizeFunction footerSizeFunction_;

    bool prepared_ = false;
    bool preparing_ = false;
    std::vector<Section> sections_;
    QSizeF contentSize_;
};

} // namespace toolkit
