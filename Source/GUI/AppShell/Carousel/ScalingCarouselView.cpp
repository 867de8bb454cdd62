/*
 * Keeps a carousel and a hidden sibling scroll view in step. Scroll requests go to the hidden
 * view, whose didScroll signal brings the offset back to the carousel, and the visible cells are
 * then rescaled. Entering a parent creates the hidden view; a change of inset, size, place or
 * content size updates its frame and its content. The last centred index is remembered so that the
 * item can be centred again after a size change.
 */
#include "GUI/AppShell/Carousel/ScalingCarouselView.h"

#include <QEvent>

#include "GUI/AppShell/Carousel/ScalingCarouselCell.h"
#include "GUI/AppShell/Carousel/ScalingCarouselLayout.h"
#include "GUI/Toolkit/CollectionViewDataSource.h"
#include "GUI/Toolkit/CollectionViewDelegate.h"
#include "GUI/Toolkit/PagingScrollView.h"
#include "GUI/Toolkit/Scheduler.h"

namespace shell {

ScalingCarouselView::ScalingCarouselView(QWidget* parent)
    : toolkit::CollectionView(std::make_unique<ScalingCarouselLayout>(), parent) {
    // The layout is built before this object exists, so it learns of its view only here. The cast
    // holds because the base was given this very type.
    static_cast<ScalingCarouselLayout&>(collectionLayout()).setCollectionView(this);
    setScrollEnabled(false);
    // The base made the widget in its parent before this class could hear of it.
    if (parentWidget()) didMoveToSuperview();
}

ScalingCarouselView::ScalingCarouselView(const QRect& frame, double inset, QWidget* parent)
    : toolkit::CollectionView(std::make_unique<ScalingCarouselLayout>(inset), parent), inset_(inset) {
    static_cast<ScalingCarouselLayout&>(collectionLayout()).setCollectionView(this);
    setScrollEnabled(false);
    // The move and resize handlers find no invisible scroll view yet; didMoveToSuperview() places
    // it from this frame.
    setGeometry(frame);
    if (parentWidget()) didMoveToSuperview();
}

ScalingCarouselView::~ScalingCarouselView() {
    // The invisible scroll view is a child of the parent, not of the carousel, so it would outlive
    // the carousel. The QPointer is null when the parent has deleted it first.
    delete invisible_.data();
}

void ScalingCarouselView::setInset(double inset) {
    // Stored first, because the new layout, the invisible view's placement and the cells all read
    // inset_.
    inset_ = inset;
    applyInset();
}

bool ScalingCarouselView::event(QEvent* event) {
    const bool handled = toolkit::CollectionView::event(event);
    if (event->type() == QEvent::ParentChange) didMoveToSuperview();
    return handled;
}

void ScalingCarouselView::didMoveToSuperview() {
    QWidget* parent = parentWidget();
    // Leaving a parent without entering another keeps the old invisible scroll view until the next
    // parent or the destructor.
    if (!parent) return;
    // One invisible scroll view at a time: the one made for an earlier parent goes, with
    // its connections to the carousel.
    delete invisible_.data();
    invisible_ = new toolkit::PagingScrollView(parent);
    invisible_->setObjectName(QStringLiteral("InvisibleScrollView"));
    invisible_->setScrollEnabled(false);
    invisible_->setPagingEnabled(false);
    invisible_->setInputEnabled(false);
    invisible_->setAttribute(Qt::WA_TransparentForMouseEvents);
    invisible_->hide();
    connect(invisible_, &toolkit::PagingScrollView::didScroll, this, [this] { scrollViewDidScroll(); });
    connect(invisible_, &toolkit::PagingScrollView::didEndDecelerating, this,
            [this] { scrollViewDidEndDecelerating(); });
    applyInset();
}

void ScalingCarouselView::applyInset() {
    ScalingCarouselLayout::install(*this, inset_);
    if (!invisible_) return;
    // The old values are switched off before new ones with the same purpose replace them. An inset
    // of 40 gives −80 for the length and 40 for the start.
    if (widthOrHeight_) widthOrHeight_->setActive(false);
    if (leftOrTop_) leftOrTop_->setActive(false);
    widthOrHeight_ = std::make_unique<toolkit::LayoutValue>(
        this, horizontal() ? QStringLiteral("invisibleWidth") : QStringLiteral("invisibleHeight"),
        -2 * inset_);
    leftOrTop_ = std::make_unique<toolkit::LayoutValue>(
        this, horizontal() ? QStringLiteral("invisibleLeft") : QStringLiteral("invisibleTop"), inset_);
    placeInvisibleScrollView();
    setScrollEnabled(false);
}

void ScalingCarouselView::placeInvisibleScrollView() {
    // Between two parents the invisible scroll view may still sit in the old one, where the
    // carousel's geometry would mean nothing.
    if (!invisible_ || invisible_->parentWidget() != parentWidget()) return;
    const QRect frame = geometry();
    // A carousel at x 10, 400 wide, with inset 40 puts the invisible view at x 50, 320 wide. The
    // casts drop fractions, and the length stops at 0 when the insets exceed the carousel.
    const int along = static_cast<int>(widthOrHeight_ ? widthOrHeight_->valueOr(0) : 0);
    const int start = static_cast<int>(leftOrTop_ ? leftOrTop_->valueOr(0) : 0);
    const QRect placed =
        horizontal()
            ? QRect(frame.x() + start, frame.y(), std::max(0, frame.width() + along), frame.height())
            : QRect(frame.x(), frame.y() + start, frame.width(), std::max(0, frame.height() + along));
    if (invisible_->geometry() != placed) invisible_->setGeometry(placed);
    updateInvisibleContentSize();
}

void ScalingCarouselView::layoutSubviews() {
    toolkit::CollectionView::layoutSubviews();
    placeInvisibleScrollView();
}

void ScalingCarouselView::resizeEvent(QResizeEvent* event) {
    toolkit::CollectionView::resizeEvent(event);
    placeInvisibleScrollView();
}

void ScalingCarouselView::moveEvent(QMoveEvent* event) {
    toolkit::CollectionView::moveEvent(event);
    // A sibling does not move along with the carousel, so each move has to be passed on.
    placeInvisibleScrollView();
}

void ScalingCarouselView::setContentSize(const QSizeF& size) {
    toolkit::CollectionView::setContentSize(size);
    // The size given is not used here: the invisible content is counted from the data source, as
    // it has no section insets.
    updateInvisibleContentSize();
}

void ScalingCarouselView::updateInvisibleContentSize() {
    toolkit::CollectionViewDataSource* source = dataSource();
    if (!source || !invisible_) return;
    const int sections = source->numberOfSections(*this);
    // Items of all sections form one run of pages: sections of 3 and 2 items with a 320 wide page
    // make a content 1600 wide. A negative count adds nothing.
    qint64 total = 0;
    for (int section = 0; section < sections; ++section)
        total += std::max(0, source->numberOfItems(*this, section));
    const QSizeF page(invisible_->size());
    const QSizeF content = horizontal() ? QSizeF(double(total) * page.width(), page.height())
                                        : QSizeF(page.width(), double(total) * page.height());
    if (invisible_->contentSize() != content) invisible_->setContentSize(content);
}

void ScalingCarouselView::notifyScrolled() {
    scrollViewDidScroll();
}

void ScalingCarouselView::scrollViewDidScroll() {
    if (!invisible_ || syncing_) return;
    // Taking the offset can lay the carousel out, which can clamp the invisible offset and
    // call back here.
    syncing_ = true;
    setContentOffset(invisible_->contentOffset());
    syncing_ = false;
    // Scaling comes after the offset is taken, because each cell measures where it now lies.
    for (toolkit::CollectionViewCell* cell : visibleCells())
        if (auto* scaling = qobject_cast<ScalingCarouselCell*>(cell)) scaling->applyScale(inset_);
}

void ScalingCarouselView::scrollViewDidEndDecelerating() {
    // The delegate is called before lastCenter_ changes, so it still reads the previous index
    // there. When no cell is centred, the previous index stays.
    if (toolkit::CollectionViewDelegate* forward = delegate()) forward->didEndDecelerating(*this);
    if (const std::optional<toolkit::IndexPath> centred = centeredCellIndex()) lastCenter_ = centred;
}

toolkit::CollectionViewCell* ScalingCarouselView::centeredCell() const {
    for (toolkit::CollectionViewCell* cell : visibleCells()) {
        // With inset 60, an origin strictly between 40 and 80 counts as centred.
        const QPoint origin = cell->mapTo(cell->window(), QPoint(0, 0));
        const double position = horizontal() ? origin.x() : origin.y();
        if (position > inset_ - kCenteredTolerance && position < inset_ + kCenteredTolerance) return cell;
    }
    return nullptr;
}

std::optional<toolkit::IndexPath> ScalingCarouselView::centeredCellIndex() const {
    const toolkit::CollectionViewCell* cell = centeredCell();
    return cell ? indexPathForCell(cell) : std::nullopt;
}

void ScalingCarouselView::scrollRectToVisible(const QRectF& rect, bool animated) {
    if (!invisible_) return;
    // An animated move reaches the carousel step by step through didScroll.
    invisible_->setContentOffset(rect.topLeft(), animated);
    // An invisible view that did not move tells nothing; the carousel takes its offset
    // anyway, so the two never stay apart.
    if (!animated) scrollViewDidScroll();
}

void ScalingCarouselView::scrollToItem(const toolkit::IndexPath& path, ScrollPosition, bool animated) {
    // Every item has its page, so the page decides whatever the position; the base's own
    // scroll is not run: it would move the carousel away from the invisible scroll view's
    // offset (an animated scroll fighting the page's, or a section's item elsewhere).
    const double item = path.item;
    const double w = width();
    const double h = height();
    // For a width of 400, inset 40 and item 2 the page starts at 640. That item lies at 40 + 2 ×
    // 320 = 680 in the carousel, so it shows at 680 − 640 = 40, the inset.
    const QRectF page = horizontal() ? QRectF((w - 2 * inset_) * item, 0, w - 2 * inset_, h)
                                     : QRectF(0, (h - 2 * inset_) * item, w, h - 2 * inset_);
    scrollRectToVisible(page, animated);
    // Remembered even when there is no invisible scroll view yet and nothing scrolled.
    lastCenter_ = path;
}

void ScalingCarouselView::recenterAfterRotation() {
    // The index is read now, before the reload, and copied into the posted work. The page is
    // computed only when that work runs, from the carousel's size at that time.
    std::optional<toolkit::IndexPath> index = centeredCellIndex();
    if (!index) index = lastCenter_;
    toolkit::Scheduler* scheduler = toolkit::Scheduler::instance();
    if (!index || !scheduler) return;
    scheduler->after(this, 0, [this, path = *index] {
        reloadData();
        scrollToItem(path,
                     horizontal() ? ScrollPosition::CenteredHorizontally : ScrollPosition::CenteredVertically,
                     false);
        scrollViewDidScroll();
    });
}

} // namespace shell
