#include "GUI/Toolkit/Layout.h"

#include <QEvent>
#include <QLayout>
#include <QPointer>
#include <QWidget>
#include <algorithm>
#include <cmath>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

namespace toolkit {

namespace {

Layoutable* layoutableOf(QWidget* view) {
    return dynamic_cast<Layoutable*>(view);
}

// The views marked since their last pass, so a pass over a large tree (a scrolling grid
// of cells) visits the marked views and not every widget. A deleted view leaves a null
// pointer behind, dropped when met; a view at the same address replaces its entry.
std::unordered_map<const Layoutable*, QPointer<QWidget>>& marked() {
    static std::unordered_map<const Layoutable*, QPointer<QWidget>> views;
    return views;
}

// The child indices from `root` down to `view`, or nothing when `view` is not `root` nor
// below it within the same window.
std::optional<std::vector<int>> pathFrom(const QWidget* root, const QWidget* view) {
    std::vector<int> path;
    for (const QWidget* at = view; at != root; at = at->parentWidget()) {
        const QWidget* parent = at->parentWidget();
        if (!parent || at->isWindow()) return std::nullopt;
        path.push_back(static_cast<int>(parent->children().indexOf(const_cast<QWidget*>(at))));
    }
    std::reverse(path.begin(), path.end());
    return path;
}

// The marked views of `root`'s tree, parents before children and siblings in their order,
// as a walk of the whole tree would meet them.
QList<QWidget*> collectPending(QWidget* root) {
    std::vector<std::pair<std::vector<int>, QWidget*>> found;
    auto& views = marked();
    for (auto it = views.begin(); it != views.end();) {
        QWidget* view = it->second.data();
        if (!view || !it->first->needsLayout()) {
            it = views.erase(it);
            continue;
        }
        if (std::optional<std::vector<int>> path = pathFrom(root, view))
            found.emplace_back(std::move(*path), view);
        ++it;
    }
    std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    QList<QWidget*> out;
    out.reserve(static_cast<qsizetype>(found.size()));
    for (const auto& entry : found) out.append(entry.second);
    return out;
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
    marked()[layoutable] = view;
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
    const QList<QWidget*> pending = collectPending(view);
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
