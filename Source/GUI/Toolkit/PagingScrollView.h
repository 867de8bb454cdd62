#pragma once
// A scrolling view over a content view larger than itself, moved by a drag (the mouse is
// finger 1) or the wheel, with the scroll view's life: willBeginDragging when a drag
// starts, didScroll at every change of the offset, didEndDragging(willDecelerate) when it
// ends, and didEndDecelerating once the content has settled after a drag that kept moving
// (towards a page or a snap position).
//
// Paging settles a drag on a whole page (the view's size): a drag of at least
// kPageFraction of a page goes one page on in its direction, a shorter one comes back.
// Without paging, snap offsets (along the axis that scrolls) settle it on the nearest.
// Scrolling, paging and input are each switchable: with input off, a drag moves nothing,
// while the program still scrolls. The program scrolls with setContentOffset, at once or
// animated (didEndScrollingAnimation then), through the Animator.
//
// Put the pages in contentView() and give the content its size. Owned by its parent;
// main thread.

#include <QList>
#include <QPointF>
#include <QSizeF>
#include <QWidget>

namespace toolkit {

class PagingScrollView : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QPointF contentOffset READ contentOffset WRITE setContentOffset)
public:
    static constexpr double kPageFraction = 0.3;   // of a page, to turn it
    static constexpr double kDragThreshold = 4;    // points before a press becomes a drag
    static constexpr double kSettleDuration = 0.3; // seconds
    static constexpr double kWheelStep = 40;       // points per wheel notch without paging

    explicit PagingScrollView(QWidget* parent = nullptr);

    QWidget* contentView() const { return content_; }
    QSizeF contentSize() const { return contentSize_; }
    void setContentSize(const QSizeF& size);

    QPointF contentOffset() const { return offset_; }
    // Clamped to the content; didScroll when it changed.
    void setContentOffset(const QPointF& offset);
    void setContentOffset(const QPointF& offset, bool animated);
    QPointF maximumOffset() const;

    bool isScrollEnabled() const { return scrollEnabled_; }
    void setScrollEnabled(bool enabled) { scrollEnabled_ = enabled; }
    bool isPagingEnabled() const { return pagingEnabled_; }
    void setPagingEnabled(bool enabled) { pagingEnabled_ = enabled; }
    bool isInputEnabled() const { return inputEnabled_; }
    void setInputEnabled(bool enabled) { inputEnabled_ = enabled; }
    const QList<qreal>& snapOffsets() const { return snapOffsets_; }
    void setSnapOffsets(const QList<qreal>& offsets) { snapOffsets_ = offsets; }

    bool isDragging() const { return dragging_; }
    bool isDecelerating() const { return decelerating_; }
    // The page whose left (or top) edge is nearest the offset, along the scrolling axis.
    int currentPage() const;
    int pageCount() const;
    void scrollToPage(int page, bool animated);

signals:
    void willBeginDragging();
    void didScroll();
    void didEndDragging(bool willDecelerate);
    void didEndDecelerating();
    void didEndScrollingAnimation();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    bool horizontal() const;
    QPointF clamped(const QPointF& offset) const;
    QPointF settleTarget() const;
    void settle(const QPointF& target);
    void placeContent();

    QWidget* content_;
    QSizeF contentSize_;
    QPointF offset_;
    bool scrollEnabled_ = true;
    bool pagingEnabled_ = false;
    bool inputEnabled_ = true;
    QList<qreal> snapOffsets_;

    bool pressed_ = false;
    bool dragging_ = false;
    bool decelerating_ = false;
    QPointF pressPosition_;
    QPointF dragStartOffset_;
};

} // namespace toolkit
