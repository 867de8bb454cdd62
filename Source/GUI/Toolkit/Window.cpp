/*
 * Passes the widget's show, hide, resize and Esc events on to the root screen, the presenter and
 * the overlays. shown_ keeps appearance calls paired: a root set while the window is shown gets
 * them at once from setRootViewController(), and the event handlers send the others. The key
 * window is one guarded pointer shared by the whole process.
 */
#include "GUI/Toolkit/Window.h"

#include <QKeyEvent>

#include "GUI/Toolkit/NamedColors.h"
#include "GUI/Toolkit/NotificationCenter.h"
#include "GUI/Toolkit/OverlayHost.h"
#include "GUI/Toolkit/Presenter.h"
#include "GUI/Toolkit/ViewController.h"

namespace toolkit {

namespace {

QPointer<Window>& key() {
    static QPointer<Window> window;
    return window;
}

} // namespace

Window* keyWindow() {
    return key();
}

void setKeyWindow(Window* window) {
    key() = window;
}

Window::Window(QWidget* parent)
    : QWidget(parent), presenter_(new Presenter(*this)), overlays_(new OverlayHost(*this)) {
    setAttribute(Qt::WA_StyledBackground, false);
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, NamedColors::named(NamedColors::kBackgroundPrimary));
    setPalette(p);
    setFocusPolicy(Qt::StrongFocus);
}

Window::~Window() {
    // The guarded pointer clears itself only in the base destructors; clearing it here keeps
    // keyWindow() from returning a window already partly destroyed.
    if (key() == this) key() = nullptr;
}

ViewController* Window::rootViewController() const {
    return root_;
}

void Window::setRootViewController(ViewController* root) {
    // Without this, setting the same root again would delete it.
    if (root == root_) return;
    ViewController* old = root_;
    // Changed before the old root's calls, so code they run already sees the new root.
    root_ = root;
    if (old) {
        if (shown_) {
            old->beginAppearance(false, false);
            old->endAppearance();
        }
        // Deletion waits for the event loop, so a root can be replaced from its own handler;
        // hide() takes it off the screen now.
        old->deleteLater();
        old->hide();
    }
    if (!root) return;
    root->setParent(this);
    root->loadViewIfNeeded();
    root->setGeometry(rect());
    root->show();
    // A newly parented widget lands above its siblings, so the layers must be ordered again.
    restack();
    if (shown_) {
        root->beginAppearance(true, false);
        root->endAppearance();
    }
}

void Window::makeKey() {
    key() = this;
}

bool Window::isKey() const {
    return key() == this;
}

void Window::restack() {
    QList<QWidget*> order;
    if (root_) order.append(root_);
    order += presenter_->stackingOrder(false);
    order += overlays_->stackingOrder();
    order += presenter_->stackingOrder(true);
    // raise() puts a widget above its siblings, so the last in the list ends on top.
    for (QWidget* layer : order) layer->raise();
}

void Window::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (shown_) return;
    shown_ = true;
    // A window shown later does not take the key role from a living one.
    if (!key()) key() = this;
    for (ViewController* screen : presenter_->visibleScreens()) {
        screen->beginAppearance(true, false);
        screen->endAppearance();
    }
}

void Window::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    if (!shown_) return;
    shown_ = false;
    const QList<ViewController*> screens = presenter_->visibleScreens();
    // Screens disappear in the reverse of the order in which showEvent() made them appear.
    for (auto it = screens.rbegin(); it != screens.rend(); ++it) {
        (*it)->beginAppearance(false, false);
        (*it)->endAppearance();
    }
    NotificationCenter::defaultCenter().post(QString::fromLatin1(kDidBecomeHidden));
}

void Window::resizeEvent(QResizeEvent* event) {
    const QSizeF size(event->size());
    // Screens hear the new size before their geometry changes below.
    if (root_) root_->transitionToSize(size);
    for (ViewController* screen : presenter_->presentedScreens()) screen->transitionToSize(size);
    QWidget::resizeEvent(event);
    if (root_) root_->setGeometry(rect());
    presenter_->layout();
    overlays_->layout();
    // findChildren() searches recursively, so nested controllers are updated too, after the
    // layout.
    for (ViewController* screen : findChildren<ViewController*>()) screen->updateTraits();
}

void Window::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape && presenter_->handleEscape()) {
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

} // namespace toolkit
