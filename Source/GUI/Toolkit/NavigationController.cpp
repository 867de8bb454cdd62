/*
 * Keeps a stack of screens and moves between them, with the bar following the top one. The public
 * operations change stack_ first and then call transition(), which runs the appearance hooks,
 * refreshes the bar and slides if asked. That order is required, because updateBar() and the end
 * of a transition read the top screen from stack_. Removed screens are handed to transition() as
 * discarded and deleted once it has finished.
 */
#include "GUI/Toolkit/NavigationController.h"

#include <QPointer>

#include "GUI/Toolkit/Animator.h"
#include "GUI/Toolkit/NavigationBar.h"
#include "GUI/Toolkit/NavigationItem.h"
#include "GUI/Toolkit/PresentationLog.h"
#include "GUI/Toolkit/Texts.h"

namespace toolkit {

namespace {

void record(const QString& line) {
    PresentationLog::shared().record(line);
}

bool onScreen(const ViewController* screen) {
    // A controller that is still appearing counts too, so a change made during its own appearance
    // also runs the screens' hooks.
    return screen->appearance() == ViewController::Appearance::Appeared ||
           screen->appearance() == ViewController::Appearance::Appearing;
}

} // namespace

NavigationController::NavigationController(ViewController* root, QWidget* parent)
    : ViewController(parent), bar_(new NavigationBar(this)) {
    // At the root a tap does nothing, since pop() leaves the last screen in place.
    connect(bar_, &NavigationBar::backTapped, this, [this] { pop(true); });
    if (root) setRoot(root);
}

QList<ViewController*> NavigationController::appearanceChildren() const {
    if (ViewController* top = topViewController()) return {top};
    return {};
}

QRect NavigationController::barRect(bool hidden) const {
    const int height = static_cast<int>(bar_->preferredHeight());
    // Hidden means parked directly above the top edge at full height, so that sliding only changes
    // y.
    return QRect(0, hidden ? -height : 0, width(), height);
}

QRect NavigationController::contentRect() const {
    const int top = barHidden_ ? 0 : static_cast<int>(bar_->preferredHeight());
    return QRect(0, top, width(), std::max(0, height() - top));
}

void NavigationController::layoutSubviews() {
    // Whatever is being animated is left alone; setting its geometry here would fight the running
    // slide.
    if (!Animator::shared().isAnimating(bar_)) bar_->setGeometry(barRect(barHidden_));
    for (ViewController* screen : stack_)
        if (!Animator::shared().isAnimating(screen)) screen->setGeometry(contentRect());
    ViewController::layoutSubviews();
}

void NavigationController::updateBar() {
    ViewController* top = topViewController();
    if (!top) {
        bar_->setItem(nullptr, false, QString());
        return;
    }
    QString backTitle;
    if (stack_.size() > 1) {
        ViewController* below = stack_[stack_.size() - 2];
        NavigationItem& item = below->navigationItem();
        // In Minimal mode the text stays empty and the button shows its symbol alone. Otherwise
        // the back title wins over the title, and kBackText stands in when both are empty.
        if (item.backButtonDisplayMode() != NavigationItem::BackButtonDisplayMode::Minimal) {
            backTitle = !item.backTitle().isEmpty() ? item.backTitle() : item.title();
            if (backTitle.isEmpty()) backTitle = Texts::get(kBackText);
        }
    }
    bar_->setItem(&top->navigationItem(), stack_.size() > 1, backTitle);
    bar_->raise();
    // The new item may change the bar's height, for example by 52 with a search field, and the
    // screens must then move too. The cast matches the one in barRect(), so a fractional height
    // doesn't count as a change each time.
    if (bar_->height() != static_cast<int>(bar_->preferredHeight())) layoutSubviews();
}

void NavigationController::transition(ViewController* leaving, ViewController* coming, bool forward,
                                      bool animated, const QList<ViewController*>& discarded) {
    // Taken once and reused at the end, so that each beginAppearance() is matched by an
    // endAppearance() even if the controller's own state changes during the slide.
    const bool visible = onScreen(this);
    if (visible) {
        if (leaving) leaving->beginAppearance(false, animated);
        if (coming) coming->beginAppearance(true, animated);
    }
    if (coming) {
        coming->setGeometry(contentRect());
        coming->show();
    }
    updateBar();
    // Screens may be deleted while the slide runs, so the closing step holds guarded pointers and
    // skips those that are gone.
    QPointer<ViewController> guardLeaving(leaving);
    QPointer<ViewController> guardComing(coming);
    QList<QPointer<ViewController>> guardDiscarded;
    for (ViewController* screen : discarded) guardDiscarded.append(screen);
    auto finish = [guardLeaving, guardComing, guardDiscarded, visible, this](bool) {
        // A leaving screen that has become the top again by the time the slide ends must stay
        // visible.
        if (guardLeaving && guardLeaving != topViewController()) guardLeaving->hide();
        if (visible) {
            if (guardLeaving) guardLeaving->endAppearance();
            if (guardComing) guardComing->endAppearance();
        }
        for (const QPointer<ViewController>& screen : guardDiscarded)
            if (screen) screen->deleteLater();
    };
    // Without a slide the closing step runs at once, before the caller gets control back.
    if (!animated || !coming || !visible || Animator::shared().mode() == Animator::Mode::Immediate) {
        finish(true);
        return;
    }
    // The coming screen slides in from the side it comes from, over the leaving one.
    const QRect target = contentRect();
    // With a width of 320 a pushed screen starts at x = 320 and one uncovered by a pop at x =
    // -320. The target is read after updateBar(), since the new item can change the bar's height.
    coming->setGeometry(target.translated(forward ? target.width() : -target.width(), 0));
    coming->raise();
    bar_->raise();
    Animator::Timing timing;
    timing.duration = kSlideDuration;
    Animator::shared().animate(coming, "geometry", target, timing, finish);
}

void NavigationController::push(ViewController* screen, bool animated) {
    // A screen can be in the stack only once; pushing it again, or pushing null, is ignored.
    if (!screen || stack_.contains(screen)) return;
    record(
        QStringLiteral("push %1 on %2").arg(PresentationLog::nameOf(screen), PresentationLog::nameOf(this)));
    // Must be read before the append, after which the top is the new screen itself.
    ViewController* leaving = topViewController();
    attachChild(screen, this);
    screen->loadViewIfNeeded();
    stack_.append(screen);
    transition(leaving, screen, true, animated, {});
}

ViewController* NavigationController::pop(bool animated) {
    if (stack_.size() <= 1) return nullptr;
    const QList<ViewController*> popped = popTo(stack_[stack_.size() - 2], animated);
    // The first of the list is the former top. Its deletion is deferred to the event loop, so the
    // pointer is good for immediate use but not for keeping.
    return popped.isEmpty() ? nullptr : popped.first();
}

QList<ViewController*> NavigationController::popTo(ViewController* screen, bool animated) {
    const qsizetype index = stack_.indexOf(screen);
    // A screen that isn't in the stack, or is already on top, pops nothing.
    if (index < 0 || index == stack_.size() - 1) return {};
    QList<ViewController*> popped;
    // For a stack A, B, C, D and a pop to B this collects D, C. D is the one that leaves with
    // hooks, while C is hidden at once.
    for (qsizetype i = stack_.size() - 1; i > index; --i) popped.append(stack_[i]);
    ViewController* leaving = stack_.last();
    for (ViewController* gone : popped) {
        record(QStringLiteral("pop %1").arg(PresentationLog::nameOf(gone)));
        stack_.removeAll(gone);
        detachChild(gone);
        // Screens under the leaving one were never on screen: they go without hooks.
        if (gone != leaving) gone->hide();
    }
    transition(leaving, screen, false, animated, popped);
    return popped;
}

QList<ViewController*> NavigationController::popToRoot(bool animated) {
    return stack_.isEmpty() ? QList<ViewController*>{} : popTo(stack_.first(), animated);
}

void NavigationController::setRoot(ViewController* screen) {
    setViewControllers(screen ? QList<ViewController*>{screen} : QList<ViewController*>{}, false);
}

void NavigationController::setViewControllers(const QList<ViewController*>& screens, bool animated) {
    ViewController* leaving = topViewController();
    QList<ViewController*> discarded;
    // Screens found in both the old and the new stack are kept; the others are collected first, so
    // that stack_ isn't changed while it is being walked.
    for (ViewController* old : stack_)
        if (!screens.contains(old)) discarded.append(old);
    for (ViewController* old : discarded) {
        stack_.removeAll(old);
        detachChild(old);
        if (old != leaving) old->hide();
    }
    stack_.clear();
    for (ViewController* screen : screens) {
        if (!screen) continue;
        attachChild(screen, this);
        stack_.append(screen);
        if (screen != screens.last()) screen->hide();
    }
    record(QStringLiteral("set stack of %1 to %2")
               .arg(PresentationLog::nameOf(this))
               .arg(screens.isEmpty() ? QStringLiteral("nothing") : PresentationLog::nameOf(screens.last())));
    ViewController* coming = topViewController();
    // With the same top there is nothing to slide and no hooks to run, but the screen below may
    // differ, so the back item is refreshed. The discarded screens are deleted here because
    // transition() isn't called to do it.
    if (coming == leaving) {
        updateBar();
        for (ViewController* old : discarded) old->deleteLater();
        return;
    }
    transition(leaving, coming, true, animated, discarded);
}

void NavigationController::setNavigationBarHidden(bool hidden, bool animated) {
    if (hidden == barHidden_) return;
    // Set before the rectangles are computed, because contentRect() depends on it.
    barHidden_ = hidden;
    if (!animated || Animator::shared().mode() == Animator::Mode::Immediate) {
        layoutSubviews();
        return;
    }
    Animator::Timing timing;
    timing.duration = 0.25;
    // Bar and top screen move in one animation with one timing, so their shared edge stays
    // together. With a bar 64 high in a controller 600 high, hiding takes the screen from y = 64
    // and height 536 to y = 0 and height 600.
    std::vector<PropertyChange> changes{{bar_, "geometry", barRect(hidden)}};
    if (ViewController* top = topViewController()) changes.push_back({top, "geometry", contentRect()});
    Animator::shared().animate(changes, timing);
}

} // namespace toolkit
