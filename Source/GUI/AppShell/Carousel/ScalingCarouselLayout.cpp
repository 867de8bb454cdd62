/*
 * Derives the item size and section insets from the collection view's current size at each
 * preparation, then lets the flow layout place the items. A changed inset or view only
 * invalidates; the numbers are worked out in prepare().
 */
#include "GUI/AppShell/Carousel/ScalingCarouselLayout.h"

#include <memory>

#include "GUI/AppShell/Carousel/ScalingCarouselView.h"

namespace shell {

ScalingCarouselLayout& ScalingCarouselLayout::install(toolkit::CollectionView& view, double inset) {
    auto layout = std::make_unique<ScalingCarouselLayout>(inset);
    // The reference is taken before the move below empties the pointer; the layout itself stays
    // where it is.
    ScalingCarouselLayout& installed = *layout;
    installed.setCollectionView(&view);
    view.setCollectionLayout(std::move(layout));
    return installed;
}

void ScalingCarouselLayout::setInset(double inset) {
    if (inset == inset_) return;
    inset_ = inset;
    invalidate();
}

void ScalingCarouselLayout::setCollectionView(toolkit::CollectionView* view) {
    view_ = view;
    invalidate();
}

void ScalingCarouselLayout::prepare() {
    if (view_) {
        QSizeF item = QSizeF(view_->size());
        const auto* carousel = qobject_cast<const ScalingCarouselView*>(view_.data());
        const Direction direction = carousel ? carousel->scrollDirection() : Direction::Horizontal;
        setDirection(direction);
        // A 400 by 300 view with inset 40 gets 320 by 300 items. The section insets let the first
        // and the last item reach the centred slot too.
        if (direction == Direction::Horizontal) {
            item.setWidth(item.width() - 2 * inset_);
            setSectionInsets(QMarginsF(inset_, 0, inset_, 0));
        } else {
            item.setHeight(item.height() - 2 * inset_);
            setSectionInsets(QMarginsF(0, inset_, 0, inset_));
        }
        // An inset wider than the view leaves no item, not a negative one.
        setItemSize(item.expandedTo(QSizeF(0, 0)));
        view_->setScrollEnabled(false);
        setLineSpacing(0);
        setItemSpacing(0);
        setHeaderSize(QSizeF(0, 0));
        setFooterSize(QSizeF(0, 0));
    }
    FlowLayout::prepare();
}

} // namespace shell
