#pragma once
// Laying views out in code, the way the screens' layout files describe it.
//
// A Layoutable view places its children in layoutSubviews(), which runs on every resize
// and, after setNeedsLayout(), once at the next layoutIfNeeded() or the next turn of the
// event loop, whichever comes first. Many setNeedsLayout() calls make one pass.
//
// A LayoutValue is a named constant of a layout with an active flag (what a layout file
// calls a constraint's constant): layoutSubviews() reads it, and changing it asks its
// owner for a layout pass.
//
// pinEdges() keeps a view's frame equal to a container's bounds minus insets, now and
// whenever the container changes size.
//
// Main thread.

#include <QMarginsF>
#include <QString>

class QObject;
class QWidget;

namespace toolkit {

class Layoutable {
public:
    virtual ~Layoutable() = default;

    // Places the children. The default does nothing (a QLayout, when the view has one,
    // has placed them already).
    virtual void layoutSubviews() {}
    bool needsLayout() const { return needsLayout_; }

private:
    friend void setNeedsLayout(QWidget* view);
    friend void layoutIfNeeded(QWidget* view);
    friend void runLayout(QWidget* view);
    bool needsLayout_ = false;
    bool passPosted_ = false;
};

// Marks `view` (a Layoutable; other widgets only have their QLayout invalidated).
void setNeedsLayout(QWidget* view);
// Runs the pending passes of `view` and its descendants now, parents before children,
// after activating their QLayouts.
void layoutIfNeeded(QWidget* view);
// One pass of `view` now, pending or not (the resize handlers call it).
void runLayout(QWidget* view);

class LayoutValue {
public:
    LayoutValue(QWidget* owner, QString name, double constant, bool active = true)
        : owner_(owner), name_(std::move(name)), constant_(constant), active_(active) {}

    const QString& name() const { return name_; }
    double constant() const { return constant_; }
    bool isActive() const { return active_; }
    // The constant while active, else `otherwise`.
    double valueOr(double otherwise) const { return active_ ? constant_ : otherwise; }

    // Both ask the owner for a layout pass when the value changes.
    void setConstant(double constant);
    void setActive(bool active);

private:
    QWidget* owner_;
    QString name_;
    double constant_;
    bool active_;
};

// Keeps `view`'s frame equal to `container`'s bounds minus `insets` (in the coordinates
// of `view`'s parent, which must be `container` or share an ancestor with it). Returns the
// pin, a child of `view`: deleting it ends the pinning. A second pin of the same view
// replaces the first.
QObject* pinEdges(QWidget* view, QWidget* container, const QMarginsF& insets = {});

} // namespace toolkit
