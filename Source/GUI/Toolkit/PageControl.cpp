/*
 * Paints a centred row of dots for a page count and moves the current page by clicks on either
 * half of the widget. Setters and clicks keep the current page within the count, then ask for a
 * repaint; dotCentre() supplies the positions for painting.
 */
#include "GUI/Toolkit/PageControl.h"

#include <QMouseEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>

#include "GUI/Toolkit/NamedColors.h"

namespace toolkit {

PageControl::PageControl(QWidget* parent)
    : QWidget(parent), dotColor_(NamedColors::named(NamedColors::kIconSecondary)),
      currentColor_(NamedColors::named(NamedColors::kTint)) {
    setObjectName(QStringLiteral("PageControl"));
    setAccessibleName(QStringLiteral("PageControl"));
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

void PageControl::setNumberOfPages(int pages) {
    pages_ = std::max(0, pages);
    // Going from 5 pages to 3 while on page 4 moves to page 2, without a signal. With no pages the
    // index rests at 0.
    current_ = std::clamp(current_, 0, std::max(0, pages_ - 1));
    updateVisibility();
    // The size hint depends on the page count, so the layout has to ask for it again.
    updateGeometry();
    update();
}

void PageControl::setCurrentPage(int page) {
    const int clamped = std::clamp(page, 0, std::max(0, pages_ - 1));
    if (clamped == current_) return;
    current_ = clamped;
    update();
}

void PageControl::setHidesForSinglePage(bool hides) {
    hidesForSinglePage_ = hides;
    updateVisibility();
}

void PageControl::setPageIndicatorTintColor(const QColor& color) {
    dotColor_ = color;
    update();
}

void PageControl::setCurrentPageIndicatorTintColor(const QColor& color) {
    currentColor_ = color;
    update();
}

void PageControl::updateVisibility() {
    // With the option on, no page or one page hides the control, and two or more show it again.
    if (hidesForSinglePage_ && pages_ <= 1)
        hide();
    else if (isHidden() && hidesForSinglePage_)
        show();
}

// With 3 pages in a width of 100 the row is 3 * 7 + 2 * 9 = 39 wide and starts at 30.5, which puts
// the centres at 34, 50 and 66.
QPointF PageControl::dotCentre(int page) const {
    const double step = kDotSize + kDotSpacing;
    const double row = pages_ * kDotSize + std::max(0, pages_ - 1) * kDotSpacing;
    const double left = (width() - row) / 2;
    return QPointF(left + page * step + kDotSize / 2, height() / 2.0);
}

QSize PageControl::sizeHint() const {
    // One spacing is added at either end: 3 pages give 39 + 18 = 57.
    const double row = pages_ * kDotSize + std::max(0, pages_ - 1) * kDotSpacing;
    return QSize(int(std::ceil(row + 2 * kDotSpacing)), int(kHeight));
}

void PageControl::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    for (int page = 0; page < pages_; ++page) {
        painter.setBrush(page == current_ ? currentColor_ : dotColor_);
        painter.drawEllipse(dotCentre(page), kDotSize / 2, kDotSize / 2);
    }
}

void PageControl::mouseReleaseEvent(QMouseEvent* event) {
    // Letting go outside the control cancels the click. Zero pages must stop here, because the
    // clamp below would get an upper bound of -1.
    if (event->button() != Qt::LeftButton || pages_ == 0 || !rect().contains(event->position().toPoint()))
        return;
    // The exact middle counts as right. A step past either end is clamped back to the current page
    // and so emits nothing.
    const int page = std::clamp(current_ + (event->position().x() < width() / 2.0 ? -1 : 1), 0, pages_ - 1);
    if (page == current_) return;
    // Stored before the signal, so a slot that reads currentPage() gets the new page.
    current_ = page;
    update();
    emit currentPageChanged(page);
}

} // namespace toolkit
