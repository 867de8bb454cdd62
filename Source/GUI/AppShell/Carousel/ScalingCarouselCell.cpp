/*
 * Turns a cell's distance from the centred slot into a scale and an alpha for its main view. Both
 * a layout pass and the carousel's scroll handling end in applyScale(), which finds the collection
 * view through the cell's parents and writes the result to the main view.
 */
#include "GUI/AppShell/Carousel/ScalingCarouselCell.h"

#include <cmath>

#include "GUI/AppShell/Carousel/ScalingCarouselView.h"

namespace shell {

namespace {

// The collection view the cell is shown in: cells are children of its viewport.
toolkit::CollectionView* collectionViewOf(const QWidget* cell) {
    const QWidget* viewport = cell->parentWidget();
    return viewport ? qobject_cast<toolkit::CollectionView*>(viewport->parentWidget()) : nullptr;
}

} // namespace

ScalingCarouselCell::ScalingCarouselCell(QWidget* parent) : toolkit::CollectionViewCell(parent) {}

void ScalingCarouselCell::applyScale(double carouselInset) {
    toolkit::CollectionView* view = collectionViewOf(this);
    // mainView_ is a QPointer, so a deleted main view also ends here.
    if (!view || !mainView_) return;
    // The cell's place in the coordinates of the collection view's parent (the view's own
    // when it has none).
    QWidget* container = view->parentWidget() ? view->parentWidget() : view;
    const QPoint origin = mapTo(container, QPoint(0, 0));
    const auto* carousel = qobject_cast<const ScalingCarouselView*>(view);
    const bool vertical = carousel && carousel->scrollDirection() == toolkit::FlowLayout::Direction::Vertical;
    const double position = vertical ? origin.y() : origin.x();
    const double extent = vertical ? height() : width();
    if (extent <= 0) return;

    // With width 320 and inset 40, a cell at 40 gives fraction 1 and scale 0.9 + 1 / 10 = 1.0; at
    // 200 it gives 0.5 and 0.95; at 360 it gives 0 and 0.9.
    const double fraction = std::abs(extent - std::abs(position - carouselInset)) / extent;
    mainView_->setScale(scaleMinimum_ + fraction / scaleDivisor_);
    mainView_->setAlpha(alphaMinimum_ + fraction / scaleDivisor_);
    mainView_->setCornerRadius(cornerRadius_);
}

void ScalingCarouselCell::layoutSubviews() {
    toolkit::CollectionViewCell::layoutSubviews();
    // Under any other collection view the layout pass leaves the main view unscaled, as there is
    // no inset to measure from.
    if (const auto* carousel = qobject_cast<const ScalingCarouselView*>(collectionViewOf(this)))
        applyScale(carousel->inset());
}

void ScalingCarouselCell::prepareForReuse() {
    toolkit::CollectionViewCell::prepareForReuse();
    if (!mainView_) return;
    mainView_->setScale(1.0);
    mainView_->setAlpha(1.0);
}

} // namespace shell
