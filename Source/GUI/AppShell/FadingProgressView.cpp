/*
 * Forwards the bar's alpha to the toolkit's view styling in both directions, so no copy is kept
 * here.
 */
#include "GUI/AppShell/FadingProgressView.h"

#include "GUI/Toolkit/ViewStyle.h"

namespace shell {

FadingProgressView::FadingProgressView(QWidget* parent) : toolkit::ProgressView(parent) {}

double FadingProgressView::alpha() const {
    return toolkit::alphaOf(this);
}

void FadingProgressView::setAlpha(double alpha) {
    toolkit::setAlpha(this, alpha);
}

} // namespace shell
