/*
 * Drives a screen through loading, appearance, layout and size changes, and keeps the tree of
 * parent and child screens. Containers call beginAppearance() and later endAppearance(); each
 * moves one shared appearance state, runs this screen's hook, then passes the call to the children
 * that follow it. Loading comes before the first appearance hook. Presenting and dismissing are
 * handed to the presenter of the window the screen is in.
 */
#include "GUI/Toolkit/ViewController.h"

#include <QApplication>
#include <QLayout>

#include "GUI/Toolkit/BarButtonItem.h"
#include "GUI/Toolkit/NavigationController.h"
#include "GUI/Toolkit/NavigationItem.h"
#include "GUI/Toolkit/PresentationLog.h"
#include "GUI/Toolkit/Presenter.h"
#include "GUI/Toolkit/TabBar.h"
#include "GUI/Toolkit/TabBarController.h"
#include "GUI/Toolkit/Window.h"
#include "Platform/Logger.h"

namespace toolkit {

ViewController::ViewController(QWidget* parent) : QWidget(parent) {}

ViewController::~ViewController() {
    // The links are cut both ways: the parent's list holds raw pointers, and child widgets are
    // deleted only later, in the QWidget destructor, when childControllers_ is gone and their own
    // destructors must not reach for it.
    if (parentController_) parentController_->childControllers_.removeAll(this);
    for (ViewController* child : childControllers_) child->parentController_ = nullptr;
}

QWidget* ViewController::view() {
    loadViewIfNeeded();
    return this;
}

void ViewController::loadViewIfNeeded() {
    // While viewDidLoad() runs, loading_ lets it call view() without starting a second load;
    // loaded_ turns true only afterwards.
    if (loaded_ || loading_) return;
    loading_ = true;
    log("viewDidLoad");
    viewDidLoad();
    loading_ = false;
    loaded_ = true;
}

void ViewController::log(const char* hook) const {
    PresentationLog::shared().record(PresentationLog::nameOf(this) + QLatin1Char('.') + QLatin1String(hook));
}

void ViewController::addChild(ViewController* child, QWidget* container) {
    if (!child || child == this) return;
    // This comes before the new link, so a visible child gets its disappearance hooks under the
    // old parent; adding a child again to the same parent leaves no duplicate entry.
    if (child->parentController_) child->removeFromParent();
    child->parentController_ = this;
    childControllers_.append(child);
    child->setParent(container ? container : this);
    child->loadViewIfNeeded();
    child->show();
    // The child catches up with this screen. If this one is still Appearing, the child only
    // begins, and this screen's endAppearance() completes both.
    if (appearance_ == Appearance::Appeared || appearance_ == Appearance::Appearing) {
        child->beginAppearance(true, false);
        if (appearance_ == Appearance::Appeared) child->endAppearance();
    }
}

void ViewController::attachChild(ViewController* child, QWidget* container) {
    if (!child || child == this) return;
    // Moving from another parent runs no hooks, unlike addChild(). Attaching again to the same
    // parent keeps the child's place in the list and only moves its widget.
    if (child->parentController_ && child->parentController_ != this)
        child->parentController_->detachChild(child);
    child->parentController_ = this;
    if (!childControllers_.contains(child)) childControllers_.append(child);
    child->setParent(container ? container : this);
}

void ViewController::detachChild(ViewController* child) {
    if (!child || child->parentController_ != this) return;
    childControllers_.removeAll(child);
    child->parentController_ = nullptr;
}

void ViewController::removeFromParent() {
    ViewController* parent = parentController_;
    if (!parent) return;
    // The hooks run while the parent link still stands, so they can still find the navigation or
    // tab controller. Only the controller link is cut below; the widget stays where it is.
    if (appearance_ == Appearance::Appeared || appearance_ == Appearance::Appearing) {
        beginAppearance(false, false);
        endAppearance();
    }
    parent->childControllers_.removeAll(this);
    parentController_ = nullptr;
}

NavigationController* ViewController::navigationController() const {
    // The search starts at the parent, so a navigation controller does not find itself, and the
    // nearest one wins.
    for (ViewController* c = parentController_; c; c = c->parentController_)
        if (auto* navigation = qobject_cast<NavigationController*>(c)) return navigation;
    return nullptr;
}

TabBarController* ViewController::tabBarController() const {
    for (ViewController* c = parentController_; c; c = c->parentController_)
        if (auto* tabs = qobject_cast<TabBarController*>(c)) return tabs;
    return nullptr;
}

Window* ViewController::hostWindow() const {
    return qobject_cast<Window*>(window());
}

ViewController* ViewController::presentedViewController() const {
    Window* host = hostWindow();
    return host ? host->presenter().presentedViewController(this) : nullptr;
}

ViewController* ViewController::presentingViewController() const {
    Window* host = hostWindow();
    return host ? host->presenter().presentingViewController(this) : nullptr;
}

void ViewController::present(ViewController* screen, bool animated, Completion completion) {
    if (!screen) return;
    present(screen, screen->modalPresentationStyle(), screen->modalTransitionStyle(), animated,
            std::move(completion));
}

void ViewController::present(ViewController* screen, PresentationStyle style, Transition transition,
                             bool animated, Completion completion) {
    if (!screen) return;
    Window* host = hostWindow();
    if (!host) {
        VMR_LOG_WARNING("%s cannot present %s: it is in no window", qPrintable(PresentationLog::nameOf(this)),
                        qPrintable(PresentationLog::nameOf(screen)));
        // A screen without a parent has no other owner here; one with a parent is left to it. The
        // completion is not called on this path.
        if (!screen->parent()) screen->deleteLater();
        return;
    }
    host->presenter().present(this, screen, style, transition, animated, std::move(completion));
}

void ViewController::dismiss(bool animated, Completion completion) {
    Window* host = hostWindow();
    if (!host) return;
    host->presenter().dismiss(this, animated, std::move(completion));
}

void ViewController::setTitle(const QString& title) {
    title_ = title;
    navigationItem().setTitle(title);
    // A tab item is not created just for a title; one made later takes title_ in tabBarItem().
    if (tabBarItem_ || tabBarController()) tabBarItem().setTitle(title);
}

NavigationItem& ViewController::navigationItem() {
    if (!navigationItem_) navigationItem_ = new NavigationItem(this);
    return *navigationItem_;
}

TabBarItem& ViewController::tabBarItem() {
    if (!tabBarItem_) {
        tabBarItem_ = new TabBarItem(this);
        tabBarItem_->setTitle(title_);
    }
    return *tabBarItem_;
}

void ViewController::setEditing(bool editing, bool) {
    editing_ = editing;
    if (editItem_) editItem_->setEditing(editing);
}

BarButtonItem* ViewController::editButtonItem() {
    if (!editItem_) {
        // The action goes through the virtual setEditing(), so a subclass's override also handles
        // the button.
        editItem_ = BarButtonItem::system(
            BarButtonItem::Kind::Edit, [this] { setEditing(!editing_, true); }, this);
        editItem_->setEditing(editing_);
    }
    return editItem_;
}

void ViewController::postMemoryWarning() {
    for (QWidget* top : QApplication::topLevelWidgets())
        for (ViewController* screen : top->findChildren<ViewController*>())
            if (screen->isViewLoaded()) {
                screen->log("didReceiveMemoryWarning");
                screen->didReceiveMemoryWarning();
            }
}

void ViewController::layoutSubviews() {
    // Until viewDidLoad() has returned, a resize triggers no layout hooks.
    if (!loaded_) return;
    viewWillLayoutSubviews();
    // The Qt layout is applied between the hooks, so viewDidLayoutSubviews() sees the children's
    // new geometry.
    if (QLayout* own = layout()) own->activate();
    viewDidLayoutSubviews();
}

void ViewController::beginAppearance(bool appearing, bool animated) {
    if (appearing) {
        // Only a repeated call is ignored; a reversal is let through. Appearing while Disappearing
        // runs viewWillAppear, and the next endAppearance() then gives viewDidAppear, with no
        // viewDidDisappear between.
        if (appearance_ == Appearance::Appeared || appearance_ == Appearance::Appearing) return;
        loadViewIfNeeded();
        // The first size class is recorded as a baseline, so it is not reported as a change;
        // updateTraits() does nothing before this.
        if (!traitsKnown_) {
            traits_ = traitCollection();
            traitsKnown_ = true;
        }
        // The state is set before the hook: a child added inside viewWillAppear() sees Appearing
        // and begins at once, and the loop below then skips it through its own guard.
        appearance_ = Appearance::Appearing;
        lastAnimated_ = animated;
        log("viewWillAppear");
        viewWillAppear(animated);
    } else {
        if (appearance_ == Appearance::Disappeared || appearance_ == Appearance::Disappearing) return;
        appearance_ = Appearance::Disappearing;
        lastAnimated_ = animated;
        log("viewWillDisappear");
        viewWillDisappear(animated);
    }
    // appearanceChildren() returns a copy of the list, so a hook that adds or removes a child does
    // not disturb the loop.
    for (ViewController* child : appearanceChildren()) child->beginAppearance(appearing, animated);
}

void ViewController::endAppearance() {
    // The state tells which change to finish, and lastAnimated_ carries over the flag given at its
    // start. A settled screen returns without passing the call on.
    if (appearance_ == Appearance::Appearing) {
        appearance_ = Appearance::Appeared;
        log("viewDidAppear");
        viewDidAppear(lastAnimated_);
    } else if (appearance_ == Appearance::Disappearing) {
        appearance_ = Appearance::Disappeared;
        log("viewDidDisappear");
        viewDidDisappear(lastAnimated_);
    } else {
        return;
    }
    for (ViewController* child : appearanceChildren()) child->endAppearance();
}

void ViewController::updateTraits() {
    if (!traitsKnown_) return;
    const SizeClass now = traitCollection();
    if (now == traits_) return;
    const SizeClass previous = traits_;
    // Stored before the hook, so a nested updateTraits() compares with the new class and does not
    // report the same change twice.
    traits_ = now;
    log("traitCollectionDidChange");
    traitCollectionDidChange(previous);
}

void ViewController::transitionToSize(const QSizeF& size) {
    // A screen that is not loaded also keeps the call from its children.
    if (!loaded_) return;
    viewWillTransitionToSize(size);
    // The screens shown inside this one (a navigation stack's top, the selected tab, the
    // children) change size with it.
    for (ViewController* child : appearanceChildren()) child->transitionToSize(size);
}

void ViewController::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    runLayout(this);
}

void ViewController::showEvent(QShowEvent* event) {
    loadViewIfNeeded();
    QWidget::showEvent(event);
}

} // namespace toolkit
