#pragma once
// What a screen shows in the navigation bar while it is on top: a title or a title view
// (centred), items on the left and on the right, whether the back item shows, and a
// search field under the title. The screen owns its item; the item owns its bar button
// items and the title view and search field it is given. Main thread.

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

class QWidget;

namespace toolkit {

class BarButtonItem;

class NavigationItem : public QObject {
    Q_OBJECT
public:
    explicit NavigationItem(QObject* parent = nullptr);
    ~NavigationItem() override;

    QString title() const { return title_; }
    void setTitle(const QString& title);
    // Shown in place of the title (taken over).
    QWidget* titleView() const { return titleView_; }
    void setTitleView(QWidget* view);

    QList<BarButtonItem*> leftItems() const { return left_; }
    QList<BarButtonItem*> rightItems() const { return right_; }
    // The items are taken over; those they replace are deleted.
    void setLeftItems(const QList<BarButtonItem*>& items);
    void setRightItems(const QList<BarButtonItem*>& items);
    void setLeftItem(BarButtonItem* item);
    void setRightItem(BarButtonItem* item);
    BarButtonItem* leftItem() const { return left_.isEmpty() ? nullptr : left_.first(); }
    BarButtonItem* rightItem() const { return right_.isEmpty() ? nullptr : right_.first(); }

    bool hidesBackButton() const { return hidesBack_; }
    void setHidesBackButton(bool hides);
    // With left items, whether the back item shows before them.
    bool leftItemsSupplementBackButton() const { return supplementBack_; }
    void setLeftItemsSupplementBackButton(bool supplement);
    // The back item's text on the screen above this one; empty: this item's title.
    QString backTitle() const { return backTitle_; }
    void setBackTitle(const QString& title);

    QWidget* searchField() const { return search_; }
    void setSearchField(QWidget* field);

signals:
    void changed();

private:
    void adopt(QList<BarButtonItem*>& list, const QList<BarButtonItem*>& items);

    QString title_;
    QPointer<QWidget> titleView_;
    QList<BarButtonItem*> left_;
    QList<BarButtonItem*> right_;
    bool hidesBack_ = false;
    bool supplementBack_ = false;
    QString backTitle_;
    QPointer<QWidget> search_;
};

} // namespace toolkit
