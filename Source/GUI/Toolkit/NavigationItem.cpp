/*
 * Keeps what a screen shows in its navigation bar and reports edits through one signal, changed().
 * Setters store the value and emit it, and bar button items have their own changed() forwarded
 * into the same signal. Edits to the search row go through searchRowChanged(), which also asks the
 * navigation controller for a new layout. titleView() and searchField() are worked out at each
 * call: depending on the placement, a search controller's bar comes before the widget that was
 * given.
 */
#include "GUI/Toolkit/NavigationItem.h"

#include <QWidget>

#include "GUI/Toolkit/BarButtonItem.h"
#include "GUI/Toolkit/Layout.h"
#include "GUI/Toolkit/NavigationController.h"
#include "GUI/Toolkit/SearchBar.h"
#include "GUI/Toolkit/SearchController.h"
#include "GUI/Toolkit/ViewController.h"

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

QWidget* NavigationItem::titleView() const {
    if (searchController_ && searchPlacement_ == SearchPlacement::TitleView)
        return searchController_->searchBar();
    return titleView_;
}

void NavigationItem::setTitleView(QWidget* view) {
    if (titleView_ == view) return;
    // The old view lives until control returns to the event loop, so slots called directly by
    // changed() can still take it out of a layout.
    if (titleView_) titleView_->deleteLater();
    titleView_ = view;
    emit changed();
}

// Going from {A, B} to {B, C} deletes A, keeps B and takes over C, with one changed() at the end.
// The new list must hold no null, since each entry is dereferenced.
void NavigationItem::adopt(QList<BarButtonItem*>& list, const QList<BarButtonItem*>& items) {
    for (BarButtonItem* old : list)
        if (!items.contains(old)) old->deleteLater();
    list = items;
    for (BarButtonItem* item : list) {
        item->setParent(this);
        // An item kept from the old list is already connected; a second connection would announce
        // each of its edits twice.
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
    // Null becomes an empty list, not a list holding a null, and so clears this side.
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

void NavigationItem::setBackButtonDisplayMode(BackButtonDisplayMode mode) {
    backMode_ = mode;
    emit changed();
}

QWidget* NavigationItem::searchField() const {
    if (searchController_ && searchPlacement_ == SearchPlacement::SearchField)
        return searchController_->searchBar();
    return search_;
}

void NavigationItem::setSearchField(QWidget* field) {
    if (search_ == field) return;
    if (search_) search_->deleteLater();
    search_ = field;
    searchRowChanged();
}

void NavigationItem::searchRowChanged() {
    emit changed();
    // The search row makes the bar taller or shorter: the navigation controller lays the bar
    // and its screen out again.
    if (auto* screen = qobject_cast<ViewController*>(parent()))
        if (NavigationController* navigation = screen->navigationController()) setNeedsLayout(navigation);
}

SearchController* NavigationItem::searchController() const {
    return searchController_;
}

void NavigationItem::setSearchController(SearchController* controller, SearchPlacement placement) {
    // The same controller in another placement goes on, because its bar changes rows and needs its
    // widening set again.
    if (searchController_ == controller && searchPlacement_ == placement) return;
    if (searchController_) disconnect(searchController_, nullptr, this, nullptr);
    searchController_ = controller;
    searchPlacement_ = placement;
    // The QPointer to the controller is already null when destroyed is emitted, so
    // searchRowChanged() then finds the getters back on the item's own widgets.
    if (controller) {
        if (auto* screen = qobject_cast<ViewController*>(parent()))
            controller->setPresentationContext(screen);
        // In the title's place the bar takes the room between the items.
        if (SearchBar* bar = controller->searchBar())
            bar->setWidensInParent(placement == SearchPlacement::TitleView);
        // A controller that goes takes its bar along: the bar shows nothing in its place.
        connect(controller, &QObject::destroyed, this, &NavigationItem::searchRowChanged);
    }
    searchRowChanged();
}

} // namespace toolkit
