/*
 * Stores a cell's selected and highlighted states and repaints after each call; reuse clears the
 * highlight through the virtual setter, so a subclass's override runs too.
 */
#include "GUI/Toolkit/CollectionViewCell.h"

namespace toolkit {

CollectionViewCell::CollectionViewCell(QWidget* parent) : CollectionReusableView(parent) {}

void CollectionViewCell::setSelected(bool selected) {
    selected_ = selected;
    update();
}

void CollectionViewCell::setHighlighted(bool highlighted) {
    highlighted_ = highlighted;
    update();
}

void CollectionViewCell::prepareForReuse() {
    CollectionReusableView::prepareForReuse();
    setHighlighted(false);
}

} // namespace toolkit
