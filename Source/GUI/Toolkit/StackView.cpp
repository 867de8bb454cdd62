#include "GUI/Toolkit/StackView.h"

#include <QBoxLayout>
#include <QChildEvent>
#include <algorithm>

namespace toolkit {

namespace {

QBoxLayout::Direction directionOf(StackView::Axis axis) {
    return axis == StackView::Axis::Vertical ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight;
}

} // namespace

StackView::StackView(Axis axis, QWidget* parent)
    : QWidget(parent), layout_(new QBoxLayout(directionOf(axis), this)), axis_(axis) {
    layout_->setContentsMargins(0, 0, 0, 0);
    layout_->setSpacing(spacing_);
    // The room left along the axis goes after the last view, unless a view expands into it
    // (an expanding item takes the room before a spacer of stretch 0 does).
    layout_->addStretch(0);
}

void StackView::setAxis(Axis axis) {
    if (axis == axis_) return;
    axis_ = axis;
    layout_->setDirection(directionOf(axis));
    for (QWidget* view : std::as_const(arranged_)) layout_->setStretchFactor(view, stretchOf(view));
    applyAlignment();
}

void StackView::setSpacing(int points) {
    spacing_ = std::max(0, points);
    layout_->setSpacing(spacing_);
}

void StackView::setAlignment(Alignment alignment) {
    if (alignment == alignment_) return;
    alignment_ = alignment;
    applyAlignment();
}

void StackView::addArrangedSubview(QWidget* view) {
    insertArrangedSubview(view, static_cast<int>(arranged_.size()));
}

void StackView::insertArrangedSubview(QWidget* view, int index) {
    if (!view || view == this) return;
    if (arranged_.contains(view)) {
        layout_->removeWidget(view);
        arranged_.removeOne(view);
    }
    if (view->parentWidget() != this) view->setParent(this);
    index = std::clamp(index, 0, static_cast<int>(arranged_.size()));
    arranged_.insert(index, view);
    layout_->insertWidget(index, view, stretchOf(view), itemAlignment());
}

void StackView::removeArrangedSubview(QWidget* view) {
    if (!arranged_.removeOne(view)) return;
    layout_->removeWidget(view);
    view->hide();
}

QSize StackView::compressedFittingSize() const {
    // The box layout's preferred size skips hidden views and the spacing beside them.
    layout_->activate();
    return layout_->sizeHint();
}

void StackView::childEvent(QChildEvent* event) {
    // A view deleted or reparented away leaves the arrangement with it.
    // A view deleted or reparented away leaves the arrangement with it. A deleted view is
    // no widget any more by now: it is compared as an object.
    if (event->type() == QEvent::ChildRemoved) {
        const QObject* child = event->child();
        arranged_.removeIf([child](QWidget* view) { return static_cast<QObject*>(view) == child; });
    }
    QWidget::childEvent(event);
}

int StackView::stretchOf(const QWidget* view) const {
    const QSizePolicy policy = view->sizePolicy();
    const bool expands = axis_ == Axis::Vertical ? (policy.verticalPolicy() & QSizePolicy::ExpandFlag)
                                                 : (policy.horizontalPolicy() & QSizePolicy::ExpandFlag);
    return expands ? 1 : 0;
}

Qt::Alignment StackView::itemAlignment() const {
    const bool vertical = axis_ == Axis::Vertical;
    switch (alignment_) {
    case Alignment::Fill:
        return {};
    case Alignment::Leading:
        return vertical ? Qt::AlignLeft : Qt::AlignTop;
    case Alignment::Center:
        return vertical ? Qt::AlignHCenter : Qt::AlignVCenter;
    case Alignment::Trailing:
        return vertical ? Qt::AlignRight : Qt::AlignBottom;
    }
    return {};
}

void StackView::applyAlignment() {
    const Qt::Alignment alignment = itemAlignment();
    for (QWidget* view : std::as_const(arranged_)) layout_->setAlignment(view, alignment);
    layout_->invalidate();
}

} // namespace toolkit
