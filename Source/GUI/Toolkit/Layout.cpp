#include "GUI/Toolkit/Layout.h"

#include <QEvent>
#include <QLayout>
#include <QPointer>
#include <QWidget>
#include <cmath>

namespace toolkit {

namespace {

Layoutable* layoutableOf(QWidget* view) {
    return dynamic_cast<Layoutable*>(view);
}

void collectPending(QWidget* view, QList<QWidget*>& out) {
    Layoutable* layoutable = layoutableOf(view);
    if (layoutable && layoutable->needsLayout()) out.append(view);
    // Every widget of a grid is walked at each pass: the cheap widget test, not a cast.
    for (QObject* child : view->children())
        if (child->isWidgetType() && !static_cast<QWidget*>(child)->isWindow())
            collectPending(static_cast<QWidget*>(child), out);
}

QRect roundedRect(const QRectF& rect) {
    const int left = static_cast<int>(std::lround(rect.left()));
    const int top = static_cast<int>(std::lround(rect.top()));
    const int right = static_cast<int>(std::lround(rect.right()));
    const int bottom = static_cast<int>(std::lround(rect.bottom()));
    return QRect(QPoint(left, top), QPoint(right - 1, bottom - 1));
}

// Follows the container's size and position and sets the pinned view's frame.
class Pin : public QObject {
public:
    Pin(QWidget* view, QWidget* container, const QMarginsF& insets)
        : QObject(view), view_(view), container_(container), insets_(insets) {
        setObjectName(QStringLiteral("_velmora_pin"));
        container->installEventFilter(this);
        apply();
    }
    ~Pin() override {
        if (container_) container_->removeEventFilter(this);
    }

    void apply() {
        if (!view_ || !container_) return;
        QRectF bounds(QPointF(0, 0), QSizeF(container_->size()));
        bounds = bounds.marginsRemoved(insets_);
        QWidget* parent = view_->parentWidget();
        if (parent && parent != container_)
            bounds.translate(QPointF(container_->mapTo(container_->window(), QPoint(0, 0)) -
                                     parent->mapTo(parent->window(), QPoint(0, 0))));
        view_->setGeometry(roundedRect(bounds));
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == container_ && (event->type() == QEvent::Resize || event->type() == QEvent::Move))
            apply();
        return false;
    }

private:
    QPointer<QWidget> view_;
    QPointer<QWidget> container_;
    QMarginsF insets_;
};

} // namespace

void runLayout(QWidget* view) {
    if (!view) return;
    if (QLayout* layout = view->layout()) layout->activate();
    if (Layoutable* layoutable = layoutableOf(view)) {
        layoutable->needsLayout_ = false;
        layoutable->layoutSubviews();
    }
}

void setNeedsLayout(QWidget* view) {
    if (!view) return;
    if (QLayout* layout = view->layout()) layout->invalidate();
    Layoutable* layoutable = layoutableOf(view);
    if (!layoutable) return;
    layoutable->needsLayout_ = true;
    if (layoutable->passPosted_) return;
    layoutable->passPosted_ = true;
    QPointer<QWidget> guard(view);
    QMetaObject::invokeMethod(
        view,
        [guard, layoutable] {
            if (!guard) return;
            layoutable->passPosted_ = false;
            if (layoutable->needsLayout_) runLayout(guard);
        },
        Qt::QueuedConnection);
}

void layoutIfNeeded(QWidget* view) {
    if (!view) return;
    if (QLayout* layout = view->layout()) layout->activate();
    QList<QWidget*> pending;
    collectPending(view, pending);
    QList<QPointer<QWidget>> guarded;
    for (QWidget* widget : pending) guarded.append(widget);
    // A pass may delete or re-mark views further down; each is checked when its turn comes.
    for (const QPointer<QWidget>& widget : guarded)
        if (widget && layoutableOf(widget)->needsLayout()) runLayout(widget);
}

void LayoutValue::setConstant(double constant) {
    if (constant == constant_) return;
    constant_ = constant;
    setNeedsLayout(owner_);
}

void LayoutValue::setActive(bool active) {
    if (active == active_) return;
    active_ = active;
    setNeedsLayout(owner_);
}

QObject* pinEdges(QWidget* view, QWidget* container, const QMarginsF& insets) {
    if (!view || !container) return nullptr;
    const QObjectList children = view->children();
    for (QObject* child : children)
        if (child->objectName() == QLatin1String("_velmora_pin")) delete child;
    return new Pin(view, container, insets);
}

} // namespace toolkit
