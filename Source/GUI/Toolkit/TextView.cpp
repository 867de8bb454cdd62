/*
 * Lays plain text out in a QTextDocument and paints it shifted by a scroll offset. Changes to the
 * text, font, insets or size go through relayout(), which wraps again and pulls the offset back
 * into range. The wheel and the keys go through scrollBy() to setContentOffset(), which clamps,
 * stores, repaints and emits didScroll.
 */
#include "GUI/Toolkit/TextView.h"

#include <QAbstractTextDocumentLayout>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>
#include <QTextDocument>
#include <QTextOption>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>

#include "GUI/Toolkit/Animator.h"

namespace toolkit {

namespace {

// A wheel notch, in the units of QWheelEvent::angleDelta().
constexpr double kNotch = 120;

} // namespace

TextView::TextView(QWidget* parent) : QWidget(parent), document_(std::make_unique<QTextDocument>()) {
    setFocusPolicy(Qt::WheelFocus);
    // A QTextDocument starts with a margin of its own, which would shift the text and add to
    // contentSize() on top of the insets.
    document_->setDocumentMargin(0);
    QTextOption option = document_->defaultTextOption();
    // Breaking inside a word too wide for its line keeps the text within the width; clamped() pins
    // x, so there is no scrolling sideways.
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    document_->setDefaultTextOption(option);
    document_->setDefaultFont(font());
    offset_ = minimumContentOffset();
}

TextView::~TextView() = default;

void TextView::setText(const QString& text) {
    text_ = text;
    document_->setPlainText(text);
    relayout();
}

void TextView::setTextColor(const QColor& color) {
    textColor_ = color;
    update();
}

void TextView::setBackgroundColor(const QColor& color) {
    background_ = color;
    update();
}

void TextView::setCornerRadius(double radius) {
    cornerRadius_ = std::max(0.0, radius);
    update();
}

void TextView::setContentInsets(const QMarginsF& insets) {
    // A view at its top stays at its top.
    const bool atTop = offset_ == minimumContentOffset();
    // The comparison above has to come before this line, since minimumContentOffset() reads
    // insets_.
    insets_ = insets;
    if (atTop) offset_ = minimumContentOffset();
    relayout();
}

QPointF TextView::minimumContentOffset() const {
    return QPointF(-insets_.left(), -insets_.top());
}

QPointF TextView::maximumContentOffset() const {
    const QSizeF content = contentSize();
    const double y = content.height() + insets_.bottom() - height();
    // With content 500, bottom 10 and height 200 the end is at 310. Content of 50 gives -140, so
    // the top is used instead: short text does not scroll, and the maximum stays at or above the
    // minimum, as std::clamp needs.
    return QPointF(-insets_.left(), std::max(-insets_.top(), y));
}

QSizeF TextView::contentSize() const {
    const QSizeF laid = document_->size();
    return QSizeF(std::ceil(laid.width()), std::ceil(laid.height()));
}

QPointF TextView::clamped(const QPointF& offset) const {
    const QPointF low = minimumContentOffset();
    const QPointF high = maximumContentOffset();
    return QPointF(std::clamp(offset.x(), low.x(), high.x()), std::clamp(offset.y(), low.y(), high.y()));
}

void TextView::setContentOffset(const QPointF& offset, bool animated) {
    const QPointF target = clamped(offset);
    if (animated) {
        Animator::Timing timing;
        timing.duration = kScrollDuration;
        Animator::shared().animate(this, "contentOffset", target, timing);
        return;
    }
    if (target == offset_) return;
    offset_ = target;
    update();
    emit didScroll(offset_);
}

void TextView::setScrollEnabled(bool enabled) {
    scrollEnabled_ = enabled;
}

QSize TextView::sizeHint() const {
    return QSize(320, 240);
}

void TextView::relayout() {
    // Set before clamping, because the range depends on the height the text has at this width.
    document_->setTextWidth(std::max(0.0, width() - insets_.left() - insets_.right()));
    const QPointF kept = clamped(offset_);
    if (kept != offset_) {
        offset_ = kept;
        emit didScroll(offset_);
    }
    update();
}

void TextView::scrollBy(double dy) {
    if (!scrollEnabled_) return;
    // A running animation would go on writing the offset over this step, so it is stopped before
    // offset_ is read.
    Animator::shared().stop(this);
    setContentOffset(QPointF(offset_.x(), offset_.y() + dy));
}

void TextView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()), cornerRadius_, cornerRadius_);
    painter.setClipPath(shape);
    painter.fillPath(shape, background_);
    // The background is filled before this shift, so it stays put while the text scrolls. An
    // offset of (-10, -20) draws the text from (10, 20).
    painter.translate(-offset_);
    QAbstractTextDocumentLayout::PaintContext context;
    context.palette.setColor(QPalette::Text, textColor_);
    context.clip = QRectF(offset_, QSizeF(size()));
    document_->documentLayout()->draw(&painter, context);
}

void TextView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    relayout();
}

void TextView::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::FontChange) {
        document_->setDefaultFont(font());
        relayout();
    }
}

void TextView::wheelEvent(QWheelEvent* event) {
    if (!scrollEnabled_) {
        event->ignore();
        return;
    }
    const QPoint pixels = event->pixelDelta();
    // Turning up gives positive deltas and must lower the offset, hence the minus signs. Without
    // pixel deltas, half a notch up (60) gives -20.
    const double dy = !pixels.isNull() ? -pixels.y() : -event->angleDelta().y() / kNotch * kLineStep;
    scrollBy(dy);
    event->accept();
}

void TextView::keyPressEvent(QKeyEvent* event) {
    if (!scrollEnabled_) {
        QWidget::keyPressEvent(event);
        return;
    }
    // A page keeps one line step of the old text in view: 200 in a view 240 high.
    const double page = std::max(kLineStep, height() - kLineStep);
    switch (event->key()) {
    case Qt::Key_Down:
        scrollBy(kLineStep);
        break;
    case Qt::Key_Up:
        scrollBy(-kLineStep);
        break;
    case Qt::Key_PageDown:
        scrollBy(page);
        break;
    case Qt::Key_PageUp:
        scrollBy(-page);
        break;
    case Qt::Key_Home:
        scrollBy(minimumContentOffset().y() - offset_.y());
        break;
    case Qt::Key_End:
        scrollBy(maximumContentOffset().y() - offset_.y());
        break;
    default:
        QWidget::keyPressEvent(event);
        return;
    }
    event->accept();
}

} // namespace toolkit
