#include "GUI/Toolkit/NavigationItem.h"

#include <QWidget>

#include "GUI/Toolkit/BarButtonItem.h"

namespace toolkit {

NavigationItem::NavigationItem(QObject* parent) : QObject(parent) {}

NavigationItem::~NavigationItem() {
    // Views never placed on a bar have no parent and are ours to delete.
    if (titleView_ && !titleView_->parent()) delete titleView_;
    if (search_ && !search_->parent()) delete search_;
}

void NavigationItem::setTitle(const QString& title) {
    if (title_ == title) return;
    title_ = title;
    emit changed();
}

void NavigationItem::setTitleView(QWidget* view) {
    if (titleView_ == view) return;
    if (titleView_) titleView_->deleteLater();
    titleView_ = view;
    emit changed();
}

void NavigationItem::adopt(QList<BarButtonItem*>& list, const QList<BarButtonItem*>& items) {
    for (BarButtonItem* old : list)
        if (!items.contains(old)) old->deleteLater();
    list = items;
    for (BarButtonItem* item : list) {
        item->setParent(this);
        connect(item, &BarButtonItem::changed, this, &NavigationItem::changed, Qt::UniqueConnection);
    }
    emit changed();
}

void NavigationItem::setLeftItems(const QList<BarButtonItem*>& items) {
    adopt(left_, items);
}

void NavigationItem::setRightItems(const QList<BarButtonItem*>& items) {
    adopt(right_, items);
}

void NavigationItem::setLeftItem(BarButtonItem* item) {
    adopt(left_, item ? QList<BarButtonItem*>{item} : QList<BarButtonItem*>{});
}

void NavigationItem::setRightItem(BarButtonItem* item) {
    adopt(right_, item ? QList<BarButtonItem*>{item} : QList<BarButtonItem*>{});
}

void NavigationItem::setHidesBackButton(bool hides) {
    hidesBack_ = hides;
    emit changed();
}

void NavigationItem::setLeftItemsSupplementBackButton(bool supplement) {
    supplementBack_ = supplement;
    emit changed();
}

void NavigationItem::setBackTitle(const QString& title) {
    backTitle_ = title;
    emit changed();
}

void NavigationItem::setSearchField(QWidget* field) {
    if (search_ == field) return;
    if (search_) search_->deleteLater();
    search_ = field;
    emit changed();
}

} // namespace toolkit
