/*
 * Shows one button per tab item and reports a click as tapped(index); a click alone does not
 * change the selection, which the bar's owner sets with setSelectedIndex(). setItems() rebuilds
 * the buttons and relayout() places them, again after each resize. A button holds only the bar and
 * its index and reads the item, selection and colours while painting, so a change of these needs
 * no more than a repaint.
 */
#include "GUI/Toolkit/TabBar.h"

#include <QAbstractButton>
#include <QPainter>
#include <cmath>

#include "GUI/Toolkit/DeviceProfile.h"
#include "GUI/Toolkit/Fonts.h"
#include "GUI/Toolkit/NamedColors.h"
#include "GUI/Toolkit/Symbols.h"

namespace toolkit {

void TabBarItem::setTitle(const QString& title) {
    if (title_ == title) return;
    title_ = title;
    emit changed();
}

void TabBarItem::setSymbol(const QString& symbol, const QString& selected) {
    symbol_ = symbol;
    selectedSymbol_ = selected;
    emit changed();
}

void TabBarItem::setBadge(std::optional<QString> badge) {
    badge_ = std::move(badge);
    emit changed();
}

// One tab: paints its item's symbol, title and badge.
class TabBarButton : public QAbstractButton {
public:
    TabBarButton(TabBar* bar, int index) : QAbstractButton(bar), bar_(bar), index_(index) {
        setFocusPolicy(Qt::TabFocus);
        setObjectName(QStringLiteral("tab%1").arg(index));
    }

    QRectF symbolRect() const {
        return QRectF((width() - TabBar::kSymbolSide) / 2, 6, TabBar::kSymbolSide, TabBar::kSymbolSide);
    }

    QRectF badgeRect() const {
        // value() gives null for an index out of range, and the QPointer inside reads null once
        // its item has been deleted, so one check covers both.
        TabBarItem* item = bar_->items_.value(index_);
        if (!item || !item->badge()) return {};
        const QRectF symbol = symbolRect();
        if (item->badge()->isEmpty())
            return QRectF(symbol.right() - TabBar::kDotBadge / 2, symbol.top() - 2, TabBar::kDotBadge,
                          TabBar::kDotBadge);
        const QFont font = Fonts::system(13);
        // The least width equals the height of 18, so a short text sits in a circle: a text 7
        // points wide would need 17 and gets 18, one of 20 gets 30. The font must match the one
        // paintEvent() draws the text with.
        const double w = std::max(18.0, Fonts::width(*item->badge(), font) + 10);
        return QRectF(symbol.right() - 9, symbol.top() - 4, w, 18);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        TabBarItem* item = bar_->items_.value(index_);
        if (!item) return;
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const bool selected = bar_->selected_ == index_;
        const QColor color = selected ? bar_->tint_ : bar_->unselected_;
        Symbols::draw(painter, selected ? item->selectedSymbol() : item->symbol(), symbolRect(), color);
        painter.setPen(color);
        painter.setFont(Fonts::system(10, Fonts::Weight::Medium));
        painter.drawText(QRectF(0, 33, width(), 14), Qt::AlignHCenter | Qt::AlignTop, item->title());
        const QRectF badge = badgeRect();
        if (badge.isEmpty()) return;
        painter.setPen(Qt::NoPen);
        painter.setBrush(NamedColors::named(NamedColors::kBadge));
        painter.drawRoundedRect(badge, badge.height() / 2, badge.height() / 2);
        if (!item->badge()->isEmpty()) {
            painter.setPen(NamedColors::named(NamedColors::kBadgeText));
            painter.setFont(Fonts::system(13));
            painter.drawText(badge, Qt::AlignCenter, *item->badge());
        }
    }

private:
    TabBar* bar_;
    int index_;
};

TabBar::TabBar(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("tabBar"));
}

void TabBar::setItems(const QList<TabBarItem*>& items) {
    // An item may live on after it leaves the bar, or be in the new list again; left connected, it
    // would go on repainting the bar or do so twice per change.
    for (const QPointer<TabBarItem>& item : items_)
        if (item) disconnect(item, nullptr, this, nullptr);
    // Widgets handed out earlier by itemView() are gone after this.
    qDeleteAll(buttons_);
    buttons_.clear();
    items_.clear();
    for (int i = 0; i < items.size(); ++i) {
        TabBarItem* item = items[i];
        items_.append(item);
        // A null item still gets a button, which paints nothing, so that positions in `buttons_`
        // and `items_` stay the same.
        if (item)
            connect(item, &TabBarItem::changed, this, [this] {
                update();
                for (QWidget* b : buttons_) b->update();
            });
        auto* button = new TabBarButton(this, i);
        connect(button, &QAbstractButton::clicked, this, [this, i] { emit tapped(i); });
        // A child added to a parent that is already visible stays hidden until it is shown.
        button->show();
        buttons_.append(button);
    }
    // The selection survives while it is in range: with 3 new items, index 1 stays and index 4
    // becomes 0. No selection (-1) stays as it is.
    if (selected_ >= items.size()) selected_ = items.isEmpty() ? -1 : 0;
    relayout();
}

QList<TabBarItem*> TabBar::items() const {
    QList<TabBarItem*> out;
    for (const QPointer<TabBarItem>& item : items_) out.append(item);
    return out;
}

void TabBar::setSelectedIndex(int index) {
    selected_ = index;
    for (QWidget* button : buttons_) button->update();
}

void TabBar::setTintColor(const QColor& color) {
    tint_ = color;
    for (QWidget* button : buttons_) button->update();
}

void TabBar::setUnselectedColor(const QColor& color) {
    unselected_ = color;
    for (QWidget* button : buttons_) button->update();
}

void TabBar::setBarColor(const QColor& color) {
    barColor_ = color;
    update();
}

QWidget* TabBar::itemView(int index) const {
    return index >= 0 && index < buttons_.size() ? buttons_[index] : nullptr;
}

QRectF TabBar::badgeRect(int index) const {
    // The cast holds because setItems() alone fills `buttons_`, and only with TabBarButton
    // objects.
    auto* button = static_cast<TabBarButton*>(itemView(index));
    return button ? button->badgeRect() : QRectF();
}

double TabBar::preferredHeight() const {
    // The buttons take up kHeight only; the inset below them shows the bar's background.
    return kHeight + DeviceProfile::current().safeAreaInsets().bottom();
}

void TabBar::relayout() {
    if (buttons_.isEmpty()) return;
    // On a wide bar the tabs gather in the middle, as on a tablet.
    const double each = std::min(width() / double(buttons_.size()), 160.0);
    // Four tabs on a bar 1000 wide get 160 each and start at 180. On a bar 375 wide they get 93.75
    // each and start at 0, 94, 188 and 281: each place is rounded from the exact value, so the
    // errors do not add up.
    const double start = (width() - each * buttons_.size()) / 2;
    for (int i = 0; i < buttons_.size(); ++i)
        buttons_[i]->setGeometry(QRect(static_cast<int>(std::lround(start + i * each)), 0,
                                       static_cast<int>(std::lround(each)), static_cast<int>(kHeight)));
}

void TabBar::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    relayout();
}

void TabBar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), barColor_);
    painter.fillRect(QRectF(0, 0, width(), 0.5), NamedColors::named(NamedColors::kBarSeparator));
}

} // namespace toolkit
