/*
 * Keeps a row of items, has them make their views and sets those out from left to right. Both
 * setItems() and setTint() end in rebuild(), which replaces the views and then calls
 * layoutSubviews(); an item's changed signal leads there too, by way of a zero timer. Items are
 * held through QPointer, so one deleted elsewhere is skipped.
 */
#include "GUI/Toolkit/Toolbar.h"

#include <QTimer>
#include <algorithm>
#include <cmath>

#include "GUI/Toolkit/Animator.h"
#include "GUI/Toolkit/NamedColors.h"

namespace toolkit {

Toolbar::Toolbar(QWidget* parent) : StyledView(parent), tint_(NamedColors::named(NamedColors::kTint)) {
    setObjectName(QStringLiteral("toolbar"));
    resize(width(), static_cast<int>(kHeight));
}

Toolbar::~Toolbar() {
    // The items' views are children of the bar and go with it; the items are ours too.
    for (const QPointer<BarButtonItem>& item : items_)
        if (item) delete item.data();
}

QList<BarButtonItem*> Toolbar::items() const {
    QList<BarButtonItem*> alive;
    for (const QPointer<BarButtonItem>& item : items_)
        if (item) alive.append(item.data());
    return alive;
}

void Toolbar::setItems(const QList<BarButtonItem*>& items, bool animated) {
    const auto change = [this, items] {
        for (const QPointer<BarButtonItem>& old : items_) {
            if (!old || items.contains(old.data())) continue;
            // Deletion waits for the event loop, so an item whose own signal led to this call is
            // not destroyed while still emitting.
            if (QWidget* view = old->view()) view->deleteLater();
            old->deleteLater();
        }
        items_.clear();
        for (BarButtonItem* item : items) {
            if (!item) continue;
            item->setParent(this);
            items_.append(item);
            // A change of text, tint or state reshapes the row once, after the changes.
            connect(item, &BarButtonItem::changed, this, [this] {
                if (rebuildPending_) return;
                rebuildPending_ = true;
                QTimer::singleShot(0, this, [this] {
                    // Several changes in one turn set one timer. If setTint() or setItems()
                    // rebuilds before it fires, the flag is already cleared and the timer does
                    // nothing.
                    if (rebuildPending_) rebuild();
                });
            });
        }
        rebuild();
    };
    if (animated && isVisible())
        Animator::shared().crossDissolve(this, kFadeDuration, change);
    else
        change();
}

void Toolbar::setTint(const QColor& tint) {
    tint_ = tint;
    rebuild();
}

void Toolbar::rebuild() {
    rebuildPending_ = false;
    for (const QPointer<BarButtonItem>& item : items_) {
        if (!item) continue;
        // A custom view is the item's own and is kept; the bar's buttons are made anew.
        if (QWidget* view = item->view(); view && item->kind() != BarButtonItem::Kind::Custom) {
            // Hidden at once, since deleteLater() leaves the old view in the bar until the event
            // loop runs, beside its replacement.
            view->hide();
            view->deleteLater();
        }
        if (QWidget* view = item->makeView(tint_, this)) {
            view->setEnabled(item->isEnabled());
            if (!item->title().isEmpty() || !item->imageName().isEmpty())
                view->setToolTip(item->title().isEmpty() ? item->imageName() : item->title());
            view->show();
        }
    }
    layoutSubviews();
}

// The first pass measures, the second places. In a bar 320 wide with two 40-wide buttons around a
// flexible space, 320 - 32 - 80 - 16 leaves 192 for the space; the buttons stand at 16 and 264,
// and the second ends at 304, one margin from the edge. Spaces count as items for the gaps.
void Toolbar::layoutSubviews() {
    double fixed = 0;
    int flexible = 0;
    int placed = 0;
    for (const QPointer<BarButtonItem>& item : items_) {
        if (!item) continue;
        ++placed;
        switch (item->kind()) {
        case BarButtonItem::Kind::FlexibleSpace:
            ++flexible;
            break;
        case BarButtonItem::Kind::FixedSpace:
            fixed += item->width();
            break;
        default:
            if (QWidget* view = item->view()) fixed += view->width();
            break;
        }
    }
    const double gaps = std::max(0, placed - 1) * kItemSpacing;
    // When the items need more than the width, flexible spaces shrink to 0 and the row runs on
    // past the right margin.
    const double room = std::max(0.0, width() - 2 * kMargin - fixed - gaps);
    const double share = flexible > 0 ? room / flexible : 0;
    double x = kMargin;
    for (const QPointer<BarButtonItem>& item : items_) {
        if (!item) continue;
        switch (item->kind()) {
        case BarButtonItem::Kind::FlexibleSpace:
            x += share;
            break;
        case BarButtonItem::Kind::FixedSpace:
            x += item->width();
            break;
        default:
            if (QWidget* view = item->view()) {
                // The position is rounded but x is not, so fractional shares do not add up to a
                // drift.
                view->move(static_cast<int>(std::round(x)), (height() - view->height()) / 2);
                x += view->width();
            }
            break;
        }
        x += kItemSpacing;
    }
}

QSize Toolbar::sizeHint() const {
    return QSize(320, static_cast<int>(kHeight));
}

} // namespace toolkit
