#pragma once
// A row or a column of views, the way the screens' layout files stack labels, images and
// buttons: the arranged views follow each other along the axis with a spacing between
// them, and across the axis they either fill the stack (Fill) or keep their preferred
// size against one side or in the middle. Along the axis each view keeps its preferred
// size and the room left stays after the last one, except that views whose size policy
// expands along the axis (as they are when arranged, or when the axis changes) share it. A hidden arranged
// view takes no room, spacing included, and takes its place again when shown; the axis, the spacing and the
// alignment can change at any time. The stack has no margins of its own.
//
// compressedFittingSize() answers the smallest size that holds the visible arranged views
// at their preferred sizes, so that a card can size itself to what it shows.
//
// Arranged views are children of the stack, owned by it; the stack is owned by its
// parent. Main thread.

#include <QList>
#include <QSize>
#include <QWidget>

class QBoxLayout;

namespace toolkit {

class StackView : public QWidget {
    Q_OBJECT
public:
    enum class Axis { Horizontal, Vertical };
    // Across the axis: Leading is the left of a column and the top of a row.
    enum class Alignment { Fill, Leading, Center, Trailing };

    explicit StackView(Axis axis = Axis::Vertical, QWidget* parent = nullptr);
    explicit StackView(QWidget* parent) : StackView(Axis::Vertical, parent) {}

    Axis axis() const { return axis_; }
    void setAxis(Axis axis);
    int spacing() const { return spacing_; }
    void setSpacing(int points);
    Alignment alignment() const { return alignment_; }
    void setAlignment(Alignment alignment);

    // Appends `view` (made a child of the stack); a view arranged already moves to the end.
    void addArrangedSubview(QWidget* view);
    // At `index` among the arranged views, clamped to their range.
    void insertArrangedSubview(QWidget* view, int index);
    // Takes `view` out of the arrangement; it stays a child of the stack, hidden, as a
    // layout file's stack leaves a view it no longer arranges.
    void removeArrangedSubview(QWidget* view);
    const QList<QWidget*>& arrangedSubviews() const { return arranged_; }

    QSize compressedFittingSize() const;

protected:
    void childEvent(QChildEvent* event) override;

private:
    Qt::Alignment itemAlignment() const;
    int stretchOf(const QWidget* view) const;
    void applyAlignment();

    QBoxLayout* layout_;
    QList<QWidget*> arranged_;
    Axis axis_;
    int spacing_ = 0;
    Alignment alignment_ = Alignment::Fill;
};

} // namespace toolkit
