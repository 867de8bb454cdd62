#pragma once
// A collection view that shows a row (or column) of pages one at a time: each item is as
// large as the carousel less `inset` on each side along the scroll axis, so one item sits
// centred and its neighbours show at the edges, scaled down and faded by their cells
// (ScalingCarouselCell).
//
// The carousel is moved through an invisible scroll view: a hidden sibling in the
// carousel's parent, one item long along the axis (the carousel's length less twice the
// inset, `inset` from its start) and as large as the carousel across it, whose content
// holds one page per item. Its offset is copied to the carousel at every scroll, so every
// resting position centres one item. Its scrolling, paging and input are off, and so is
// the carousel's own scrolling: the owner moves it with scrollToItem() or
// scrollRectToVisible(). A carousel gets its invisible scroll view when it enters a
// parent; entering another parent replaces it (the previous one is removed).
//
// The owner supplies the data source and delegate as for any collection view (the
// delegate hears of the invisible scroll view's end of deceleration), uses cells derived
// from ScalingCarouselCell, and sets the inset; it calls recenterAfterRotation() when its
// view changes size.
//
// Owned by its parent; main thread.

#include <QPointer>
#include <QRect>
#include <memory>
#include <optional>

#include "GUI/Toolkit/CollectionView.h"
#include "GUI/Toolkit/Layout.h"
#include "GUI/Toolkit/PagingScrollView.h"

namespace shell {

class ScalingCarouselView : public toolkit::CollectionView {
    Q_OBJECT
    Q_PROPERTY(double inset READ inset WRITE setInset)
public:
    using Direction = toolkit::FlowLayout::Direction;

    // A cell within this many points of the inset (window coordinates) is the centred one.
    static constexpr double kCenteredTolerance = 20;

    explicit ScalingCarouselView(QWidget* parent = nullptr);
    // At `frame` with a layout of `inset`, stored without building a new layout.
    ScalingCarouselView(const QRect& frame, double inset, QWidget* parent = nullptr);
    ~ScalingCarouselView() override;

    std::optional<toolkit::IndexPath> lastCurrentCenterCellIndex() const { return lastCenter_; }
    void setLastCurrentCenterCellIndex(const std::optional<toolkit::IndexPath>& path) { lastCenter_ = path; }
    // Read by the layout, the cells and the operations below; takes effect at the next
    // layout (a new inset, a new layout).
    Direction scrollDirection() const { return direction_; }
    void setScrollDirection(Direction direction) { direction_ = direction; }
    double inset() const { return inset_; }
    // Stores the inset, gives the carousel a new layout and the invisible scroll view its
    // new size and place.
    void setInset(double inset);

    // The visible cell whose origin lies strictly within kCenteredTolerance of the inset
    // along the axis, in window coordinates (the first in index order), or null.
    toolkit::CollectionViewCell* centeredCell() const;
    std::optional<toolkit::IndexPath> centeredCellIndex() const;

    toolkit::PagingScrollView* invisibleScrollView() const { return invisible_; }
    // Its length along the axis, relative to the carousel's (−2 × inset), and its start,
    // from the carousel's (+ inset). Null before the carousel has a parent.
    const toolkit::LayoutValue* invisibleWidthOrHeight() const { return widthOrHeight_.get(); }
    const toolkit::LayoutValue* invisibleLeftOrTop() const { return leftOrTop_.get(); }

    // Runs the scroll handling now: the carousel takes the invisible scroll view's offset
    // and its visible cells scale themselves.
    void notifyScrolled();
    // After the owner's view changed size: posts to the scheduler a reload and a scroll,
    // not animated, that centres the centred (else the last centred) item again. Nothing
    // is posted when there is neither.
    void recenterAfterRotation();

    // Also gives the invisible scroll view its content: one page per item.
    void setContentSize(const QSizeF& size) override;
    // Moves the invisible scroll view to the rectangle's origin (animated as asked), which
    // scrolls the carousel.
    void scrollRectToVisible(const QRectF& rect, bool animated) override;
    // Scrolls to the item's page (its section is not used) and remembers it as centred;
    // the page is centred whatever the position asked. Hides the base's (not virtual).
    void scrollToItem(const toolkit::IndexPath& path, ScrollPosition position, bool animated);

    void layoutSubviews() override;

protected:
    bool event(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void moveEvent(QMoveEvent* event) override;

private:
    // Entering a parent: a new invisible scroll view there, then the inset applied.
    void didMoveToSuperview();
    void applyInset();
    void placeInvisibleScrollView();
    void updateInvisibleContentSize();
    void scrollViewDidScroll();
    void scrollViewDidEndDecelerating();
    bool horizontal() const { return direction_ == Direction::Horizontal; }

    std::optional<toolkit::IndexPath> lastCenter_;
    Direction direction_ = Direction::Horizontal;
    double inset_ = 0;
    QPointer<toolkit::PagingScrollView> invisible_;
    std::unique_ptr<toolkit::LayoutValue> widthOrHeight_;
    std::unique_ptr<toolkit::LayoutValue> leftOrTop_;
    bool syncing_ = false;
};

} // namespace shell
