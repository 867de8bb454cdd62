#pragma once
// A bar along the bottom of a screen holding bar items (BarButtonItem) from left to right:
// text and image items, the system items (Trash, Edit, Done), custom views, and spaces,
// fixed or flexible. The flexible spaces share the width the other items leave; without
// one the items stand from the left edge. Each item is drawn in its own tint, else the
// bar's; a disabled item shows dimmed and ignores clicks.
//
// The bar takes the items it is given (setItems) and deletes those it is given no longer.
// Owned by its parent; main thread.

#include <QColor>
#include <QList>
#include <QPointer>

#include "GUI/Toolkit/BarButtonItem.h"
#include "GUI/Toolkit/Layout.h"
#include "GUI/Toolkit/StyledView.h"

namespace toolkit {

class Toolbar : public StyledView {
    Q_OBJECT
public:
    static constexpr double kHeight = 49;
    // Between the edges and the first and last items, and between neighbouring items.
    static constexpr double kMargin = 16;
    static constexpr double kItemSpacing = 8;
    static constexpr double kFadeDuration = 0.25;

    explicit Toolbar(QWidget* parent = nullptr);
    ~Toolbar() override;

    QList<BarButtonItem*> items() const;
    // Replaces the items; `animated` cross-fades from the old row to the new.
    void setItems(const QList<BarButtonItem*>& items, bool animated = false);

    QColor tint() const { return tint_; }
    void setTint(const QColor& tint);

    void layoutSubviews() override;
    QSize sizeHint() const override;

private:
    // Makes the items' views again (their look changed, or the tint).
    void rebuild();

    QList<QPointer<BarButtonItem>> items_;
    QColor tint_;
    bool rebuildPending_ = false;
};

} // namespace toolkit
