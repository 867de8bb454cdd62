#pragma once
// The tab bar: one item per tab, each a symbol over a title, in the tint when selected
// and grey otherwise, and a badge painted at the symbol's top right corner (a red dot
// for an empty text, a red pill with the text otherwise; none without a badge). It sits
// at the bottom, above the bottom safe-area inset, on an opaque background.
//
// TabBarItem belongs to its screen (ViewController::tabBarItem()); the bar belongs to
// its TabBarController. Main thread.

#include <QColor>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <optional>

#include "GUI/Toolkit/NamedColors.h"

namespace toolkit {

class TabBarItem : public QObject {
    Q_OBJECT
public:
    explicit TabBarItem(QObject* parent = nullptr) : QObject(parent) {}

    QString title() const { return title_; }
    void setTitle(const QString& title);
    QString symbol() const { return symbol_; }
    // The selected symbol defaults to the symbol.
    QString selectedSymbol() const { return selectedSymbol_.isEmpty() ? symbol_ : selectedSymbol_; }
    void setSymbol(const QString& symbol, const QString& selected = {});
    // None: no badge. "": a badge without text.
    std::optional<QString> badge() const { return badge_; }
    void setBadge(std::optional<QString> badge);

signals:
    void changed();

private:
    QString title_;
    QString symbol_;
    QString selectedSymbol_;
    std::optional<QString> badge_;
};

class TabBar : public QWidget {
    Q_OBJECT
public:
    static constexpr double kHeight = 49;
    static constexpr double kSymbolSide = 25;
    static constexpr double kDotBadge = 10;

    explicit TabBar(QWidget* parent = nullptr);

    // Not owned.
    void setItems(const QList<TabBarItem*>& items);
    QList<TabBarItem*> items() const;
    int selectedIndex() const { return selected_; }
    void setSelectedIndex(int index);

    void setTintColor(const QColor& color);
    QColor tintColor() const { return tint_; }
    void setUnselectedColor(const QColor& color);
    void setBarColor(const QColor& color);
    QColor barColor() const { return barColor_; }

    // The widget of item `index` on the bar, or null.
    QWidget* itemView(int index) const;
    // Where item `index` paints its badge, in the item view's coordinates (empty without).
    QRectF badgeRect(int index) const;

    double preferredHeight() const;

signals:
    void tapped(int index);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    friend class TabBarButton;
    void relayout();

    QList<QPointer<TabBarItem>> items_;
    QList<QWidget*> buttons_;
    int selected_ = -1;
    QColor tint_ = NamedColors::named(NamedColors::kTint);
    QColor unselected_ = NamedColors::named(NamedColors::kIconSecondary);
    QColor barColor_ = NamedColors::named(NamedColors::kBarBackground);
};

} // namespace toolkit
