/*
 * Starts each reuse by advancing the token, so isCurrent already rejects older work while
 * prepareForReuse runs.
 */
#include "GUI/Toolkit/CollectionReusableView.h"

namespace toolkit {

CollectionReusableView::CollectionReusableView(QWidget* parent) : StyledView(parent) {}

void CollectionReusableView::beginReuse() {
    ++token_;
    prepareForReuse();
}

void CollectionReusableView::prepareForReuse() {
    setAlpha(1.0);
}

} // namespace toolkit
