/*
 * Holds a list of child screens, shows the selected one and keeps the tab bar in step. A tap goes
 * through tapped(), which asks the shouldSelect rule, switches with setSelectedIndex() and then
 * emits didSelect; code that calls setSelectedIndex() directly passes by both the rule and the
 * signal. While this controller is on screen itself, the screens changing places get paired
 * beginAppearance() and endAppearance() calls around the change.
 */
#include "GUI/Toolkit/TabBarController.h"

#include "GUI/Toolkit/PresentationLog.h"
#include "GUI/Toolkit/TabBar.h"

namespace toolkit {

TabBarController::TabBarController(QWidget* parent) : ViewController(parent), bar_(new TabBar(this)) {
    connect(bar_, &TabBar::tapped, this, &TabBarController::tapped);
}

QList<ViewController*> TabBarController::appearanceChildren() const {
    if (ViewController* selected = selectedViewController()) return {selected};
    return {};
}

ViewController* TabBarController::selectedViewController() const {
    return selected_ >= 0 && selected_ < tabs_.size() ? tabs_[selected_] : nullptr;
}

QRect TabBarController::contentRect() const {
    const int bottom = barHidden_ ? 0 : static_cast<int>(bar_->preferredHeight());
    return QRect(0, 0, width(), std::max(0, height() - bottom));
}

void TabBarController::layoutSubviews() {
    const int barHeight = static_cast<int>(bar_->preferredHeight());
    bar_->setGeometry(0, height() - barHeight, width(), barHeight);
    bar_->setVisible(!barHidden_);
    // Hidden tabs are sized as well, so they follow each resize along with the visible one.
    for (ViewController* tab : tabs_) tab->setGeometry(contentRect());
    ViewController::layoutSubviews();
}

void TabBarController::setViewControllers(const QList<ViewController*>& screens) {
    ViewController* old = selectedViewController();
    const bool onScreen = appearance() == Appearance::Appeared;
    if (old && onScreen) old->beginAppearance(false, false);
    QList<ViewController*> discarded;
    for (ViewController* tab : tabs_)
        if (!screens.contains(tab)) discarded.append(tab);
    tabs_.clear();
    QList<TabBarItem*> items;
    for (ViewController* screen : screens) {
        // Null entries are dropped, so indexes count real screens only: in {A, null, B}, B is tab
        // 1.
        if (!screen) continue;
        attachChild(screen, this);
        screen->hide();
        tabs_.append(screen);
        items.append(&screen->tabBarItem());
    }
    bar_->setItems(items);
    // A new list starts at its first tab, even when the screen selected before is still in it.
    selected_ = tabs_.isEmpty() ? -1 : 0;
    bar_->setSelectedIndex(selected_);
    ViewController* now = selectedViewController();
    if (old && onScreen) old->endAppearance();
    for (ViewController* gone : discarded) {
        detachChild(gone);
        gone->hide();
        // The controller disposes of the screens left out of the new list, so callers must not use
        // them afterwards. This comes after endAppearance(), which the old screen must still
        // receive.
        gone->deleteLater();
    }
    if (now) {
        now->setGeometry(contentRect());
        now->show();
        if (onScreen) {
            now->beginAppearance(true, false);
            now->endAppearance();
        }
    }
    // Screens attached after the bar was created would otherwise lie above it.
    bar_->raise();
    layoutSubviews();
}

void TabBarController::setSelectedIndex(int index) {
    if (index < 0 || index >= tabs_.size() || index == selected_) return;
    ViewController* old = selectedViewController();
    ViewController* now = tabs_[index];
    PresentationLog::shared().record(
        QStringLiteral("select %1 in %2").arg(PresentationLog::nameOf(now), PresentationLog::nameOf(this)));
    const bool onScreen = appearance() == Appearance::Appeared;
    // Both screens hear of the change before anything visible moves, and both endAppearance()
    // calls wait until it is done.
    if (onScreen) {
        if (old) old->beginAppearance(false, false);
        now->beginAppearance(true, false);
    }
    selected_ = index;
    bar_->setSelectedIndex(index);
    now->setGeometry(contentRect());
    // The new screen is shown before the old one is hidden, so the content area is not left empty
    // in between.
    now->show();
    if (old) old->hide();
    bar_->raise();
    if (onScreen) {
        if (old) old->endAppearance();
        now->endAppearance();
    }
}

void TabBarController::tapped(int index) {
    if (index < 0 || index >= tabs_.size()) return;
    // The question goes with its owner: a closed screen's rule no longer holds.
    if (shouldSelectOwner_ && shouldSelect_ && !shouldSelect_(tabs_[index])) return;
    setSelectedIndex(index);
    // Also emitted for a tap on the tab already selected, where setSelectedIndex() returns early
    // and changes nothing.
    emit didSelect(tabs_[index]);
}

void TabBarController::setShouldSelect(QObject* owner, std::function<bool(ViewController*)> decide) {
    shouldSelectOwner_ = owner;
    // A null owner removes the rule, and every tap is then allowed.
    shouldSelect_ = owner ? std::move(decide) : nullptr;
}

void TabBarController::setTabBarHidden(bool hidden) {
    barHidden_ = hidden;
    layoutSubviews();
}

void TabBarController::setTintColor(const QColor& color) {
    bar_->setTintColor(color);
}

void TabBarController::setBarColor(const QColor& color) {
    bar_->setBarColor(color);
}

} // namespace toolkit
