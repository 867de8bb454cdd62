/*
 * Presents and dismisses screens over a window, keeping them in entries_ from the bottom up, each
 * with its presenter, style and container. Requests pass through whenIdle(), which runs them or
 * queues them while a transition is under way. doPresent() adds an entry and dismissFrom() removes
 * one with those above it; both hand their changes and their ending to runTransition(). busy_ is
 * set for that whole time, and finished() clears it and starts what waits. place() and
 * updateVisibility() derive geometry and visibility from the entries, so the order of entries_
 * must match the order on screen.
 */
#include "GUI/Toolkit/Presenter.h"

#include <QMouseEvent>
#include <QPainter>
#include <QTimer>
#include <algorithm>

#include "GUI/Toolkit/AlertController.h"
#include "GUI/Toolkit/Animator.h"
#include "GUI/Toolkit/DeviceProfile.h"
#include "GUI/Toolkit/NamedColors.h"
#include "GUI/Toolkit/Popover.h"
#include "GUI/Toolkit/PresentationLog.h"
#include "GUI/Toolkit/Scheduler.h"
#include "GUI/Toolkit/StyledView.h"
#include "GUI/Toolkit/Window.h"
#include "Platform/Logger.h"

namespace toolkit {

namespace {

const char* styleName(PresentationStyle style) {
    switch (style) {
    case PresentationStyle::FullScreen:
        return "fullScreen";
    case PresentationStyle::OverCurrentContext:
        return "overCurrentContext";
    case PresentationStyle::Sheet:
        return "sheet";
    case PresentationStyle::Popover:
        return "popover";
    }
    return "?";
}

QString name(const QObject* object) {
    return PresentationLog::nameOf(object);
}

void record(const QString& line) {
    PresentationLog::shared().record(line);
}

// A sheet: a dim layer over the window and a card holding the screen.
class SheetContainer : public QWidget {
public:
    static constexpr double kRegularWidth = 540;
    static constexpr double kRegularHeight = 620;
    static constexpr double kCompactTop = 10;

    SheetContainer(QWidget* window, ViewController* screen) : QWidget(window), card_(new StyledView(this)) {
        setObjectName(QStringLiteral("sheet"));
        card_->setObjectName(QStringLiteral("sheetCard"));
        card_->setBackgroundColor(NamedColors::named(NamedColors::kBackgroundPrimary));
        // The screen becomes a child of the card and goes with it; the QPointer covers a screen
        // destroyed earlier on its own.
        screen->setParent(card_);
        screen_ = screen;
    }

    QWidget* card() const { return card_; }

    void place(const QRect& area) {
        setGeometry(area);
        const SizeClass sizeClass = SizeClass::forSize(QSizeF(area.size()));
        QRectF card;
        if (sizeClass.horizontal == SizeClass::Compact) {
            // A compact card spans the width and reaches the bottom edge, hence the rounding at
            // the top only. With a top inset of 40 it starts at y 50.
            const double top = DeviceProfile::current().safeAreaInsets().top() + kCompactTop;
            card = QRectF(0, top, width(), std::max(0.0, height() - top));
            card_->setCornerRadius(10, StyledView::TopLeft | StyledView::TopRight);
        } else {
            // At least 20 points stay free on each side: a regular area of 1024 by 768 gives 540
            // by 620 at (242, 74), while a height of 600 cuts the card to 560.
            const double w = std::min(kRegularWidth, width() - 40.0);
            const double h = std::min(kRegularHeight, height() - 40.0);
            card = QRectF((width() - w) / 2, (height() - h) / 2, w, h);
            card_->setCornerRadius(10);
        }
        card_->setGeometry(card.toRect());
        if (screen_) screen_->setGeometry(card_->rect());
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(rect(), NamedColors::named(NamedColors::kDimming));
    }

private:
    StyledView* card_;
    QPointer<ViewController> screen_;
};

// A popover: a faint dim layer over the window that takes the clicks outside the card (a
// press there closes the popover), and the card holding the screen where the popover
// stands (Popover::frameIn; a screen that is no Popover is centred at its size hint). The
// card follows its anchor when the anchor's view, or a view it lies in, moves or changes
// size (a layout pass after the popover came).
class PopoverContainer : public QWidget {
public:
    PopoverContainer(QWidget* window, ViewController* screen, std::function<void()> outside)
        : QWidget(window), card_(new StyledView(this)), outside_(std::move(outside)) {
        setObjectName(QStringLiteral("popover"));
        card_->setObjectName(QStringLiteral("popoverCard"));
        card_->setBackgroundColor(NamedColors::named(NamedColors::kBackgroundPrimary));
        card_->setCornerRadius(Popover::kCornerRadius);
        card_->setShadow(Shadow{Qt::black, QPointF(0, 2), 0.2, 12});
        screen->setParent(card_);
        screen_ = screen;
        // A view gets no Move event when one of its ancestors moves, so the whole chain up to the
        // window is watched. The window itself is left out; its size reaches the card through
        // Presenter::layout().
        if (auto* popover = qobject_cast<Popover*>(screen))
            for (QWidget* view = popover->sourceView(); view && view != window; view = view->parentWidget()) {
                view->installEventFilter(this);
                watched_.append(view);
            }
    }

    ~PopoverContainer() override {
        for (const QPointer<QWidget>& view : watched_)
            if (view) view->removeEventFilter(this);
    }

    QWidget* card() const { return card_; }

    void place(const QRect& area) {
        setGeometry(area);
        // The container covers the window, so the safe area in its own coordinates is the one in
        // the window's too.
        const QRectF safe = QRectF(rect()).marginsRemoved(DeviceProfile::current().safeAreaInsets());
        QRect frame;
        if (auto* popover = qobject_cast<Popover*>(screen_.data()))
            frame = popover->frameIn(parentWidget(), safe); // the window, where this lies exactly
        else
            frame = Popover::frameFor(screen_ ? QSizeF(screen_->sizeHint()) : QSizeF(), std::nullopt, safe);
        card_->setGeometry(frame);
        if (screen_) screen_->setGeometry(card_->rect());
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if ((event->type() == QEvent::Move || event->type() == QEvent::Resize) && parentWidget())
            place(parentWidget()->rect());
        // Only listens: the watched views must still get their events.
        return false;
    }

    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(rect(), NamedColors::named(NamedColors::kPopoverDimming));
    }

    void mousePressEvent(QMouseEvent* event) override {
        event->accept(); // the screens under the popover never see it
        // Presses that the card's widgets ignore travel up to this parent as well, so the position
        // decides whether the press was outside.
        if (!card_->geometry().contains(event->position().toPoint()) && outside_) outside_();
    }

private:
    StyledView* card_;
    QPointer<ViewController> screen_;
    std::function<void()> outside_;
    QList<QPointer<QWidget>> watched_;
};

} // namespace

Presenter::Presenter(Window& window) : QObject(&window), window_(window) {}

Presenter::~Presenter() = default;

// Finds the screen that presentations are booked under: a child screen deep in a container
// resolves to the presented screen or the root above it. Null means that the chain reaches
// neither, and doPresent() refuses such a caller.
ViewController* Presenter::ownerOf(const ViewController* from) const {
    for (const ViewController* c = from; c; c = c->parentViewController()) {
        if (c == window_.rootViewController()) return const_cast<ViewController*>(c);
        if (entryOf(c) >= 0) return const_cast<ViewController*>(c);
    }
    return nullptr;
}

// The first match is enough, since doPresent() refuses an owner that already presents something.
int Presenter::entryPresentedBy(const ViewController* presenter) const {
    for (size_t i = 0; i < entries_.size(); ++i)
        if (entries_[i].presenter == presenter) return static_cast<int>(i);
    return -1;
}

int Presenter::entryOf(const ViewController* screen) const {
    for (size_t i = 0; i < entries_.size(); ++i)
        if (entries_[i].screen == screen) return static_cast<int>(i);
    return -1;
}

ViewController* Presenter::presentedViewController(const ViewController* presenter) const {
    const int index = entryPresentedBy(ownerOf(presenter));
    return index >= 0 ? entries_[static_cast<size_t>(index)].screen.data() : nullptr;
}

ViewController* Presenter::presentingViewController(const ViewController* presented) const {
    const int index = entryOf(ownerOf(presented));
    return index >= 0 ? entries_[static_cast<size_t>(index)].presenter.data() : nullptr;
}

// An entry whose screen was destroyed on its own stays in the list until it is dismissed, so such
// entries are passed over.
ViewController* Presenter::topMost() const {
    for (auto it = entries_.rbegin(); it != entries_.rend(); ++it)
        if (it->screen) return it->screen;
    return window_.rootViewController();
}

QList<ViewController*> Presenter::presentedScreens() const {
    QList<ViewController*> out;
    for (const Entry& entry : entries_)
        if (entry.screen) out.append(entry.screen);
    return out;
}

// The style in effect, not the one asked for: a popover turned into a sheet on a phone answers
// Sheet. A screen that is not presented answers FullScreen.
PresentationStyle Presenter::styleOf(const ViewController* presented) const {
    const int index = entryOf(presented);
    return index >= 0 ? entries_[static_cast<size_t>(index)].style : PresentationStyle::FullScreen;
}

// For full-screen and over-context screens, and so for alerts, this is the screen itself; sheets
// and popovers have a container of their own.
QWidget* Presenter::containerOf(const ViewController* presented) const {
    const int index = entryOf(presented);
    return index >= 0 ? entries_[static_cast<size_t>(index)].container.data() : nullptr;
}

// From the bottom up, with alerts and other screens in separate lists.
QList<QWidget*> Presenter::stackingOrder(bool alerts) const {
    QList<QWidget*> out;
    for (const Entry& entry : entries_)
        if (entry.container && entry.alert == alerts) out.append(entry.container);
    return out;
}

QList<ViewController*> Presenter::visibleScreens() const {
    QList<ViewController*> out;
    // isHidden() tells whether the widget itself was hidden, so the answer does not depend on the
    // window being shown.
    if (ViewController* root = window_.rootViewController(); root && !root->isHidden()) out.append(root);
    for (const Entry& entry : entries_)
        if (entry.screen && entry.container && !entry.container->isHidden()) out.append(entry.screen);
    return out;
}

void Presenter::whenIdle(std::function<void()> operation, const QString& what) {
    // Two transitions at once would work on the same entries, so a request made during one waits
    // its turn, in the order asked.
    if (!busy_) {
        operation();
        return;
    }
    record(QStringLiteral("queued ") + what);
    queue_.push_back(std::move(operation));
}

void Presenter::present(ViewController* from, ViewController* screen, PresentationStyle style,
                        Transition transition, bool animated, Completion completion) {
    if (!screen) return;
    // Taken over at once, so a queued screen is not lost with its caller's scope.
    if (!screen->parent()) screen->setParent(&window_);
    // Keeps the screen out of sight while it waits in the queue and until its transition shows it.
    screen->hide();
    // Either screen may be destroyed before a queued request runs: without the screen nothing
    // happens, without the caller the request is refused.
    QPointer<ViewController> guardFrom(from);
    QPointer<ViewController> guardScreen(screen);
    whenIdle([=, this] { doPresent(guardFrom, guardScreen, style, transition, animated, completion); },
             QStringLiteral("present ") + name(screen));
}

void Presenter::dismiss(ViewController* from, bool animated, Completion completion) {
    QPointer<ViewController> guard(from);
    whenIdle([=, this] { doDismiss(guard, animated, completion, false); },
             QStringLiteral("dismiss from ") + name(from));
}

void Presenter::dismissAll(ViewController* presenter, bool animated, Completion completion) {
    QPointer<ViewController> guard(presenter);
    whenIdle([=, this] { doDismiss(guard, animated, completion, true); },
             QStringLiteral("dismiss all from ") + name(presenter));
}

// Checks the request, books an entry, builds and places the container, then runs the transition. A
// refusal is logged, does not run the completion and leaves busy_ alone.
void Presenter::doPresent(QPointer<ViewController> from, QPointer<ViewController> screen,
                          PresentationStyle style, Transition transition, bool animated,
                          Completion completion) {
    if (!screen) return;
    ViewController* owner = ownerOf(from);
    if (!owner) {
        VMR_LOG_WARNING("%s cannot be presented: %s is in no window's chain", qPrintable(name(screen)),
                        qPrintable(name(from)));
        record(QStringLiteral("refused present ") + name(screen));
        // present() has already taken the screen over, so a refused one has to be deleted here.
        screen->deleteLater();
        return;
    }
    if (const int busyIndex = entryPresentedBy(owner); busyIndex >= 0) {
        VMR_LOG_WARNING("%s cannot present %s: it already presents %s", qPrintable(name(owner)),
                        qPrintable(name(screen)), qPrintable(name(entries_[size_t(busyIndex)].screen)));
        record(QStringLiteral("refused present ") + name(screen));
        screen->deleteLater();
        return;
    }

    // A popover is a sheet on a phone, unless it keeps its shape there.
    if (style == PresentationStyle::Popover && DeviceProfile::current().isPhone()) {
        const auto* popover = qobject_cast<Popover*>(screen.data());
        if (!popover || !popover->keepsPopoverOnPhone()) style = PresentationStyle::Sheet;
    }

    Entry entry;
    entry.presenter = owner;
    entry.screen = screen;
    // An alert overrides the style and transition asked for: it lies over the window, dissolves in
    // and leaves everything below it visible.
    entry.alert = qobject_cast<AlertController*>(screen) != nullptr;
    entry.style = entry.alert ? PresentationStyle::OverCurrentContext : style;
    entry.transition = entry.alert ? Transition::CrossDissolve : transition;
    record(QStringLiteral("present %1 on %2 %3 %4 %5")
               .arg(name(screen), name(owner),
                    entry.alert ? QStringLiteral("alert") : QLatin1String(styleName(style)),
                    entry.transition == Transition::CrossDissolve ? QStringLiteral("crossDissolve")
                                                                  : QStringLiteral("none"),
                    animated ? QStringLiteral("animated") : QStringLiteral("immediately")));

    // Loaded before the container is placed, so that the content is there when the card is
    // measured.
    screen->loadViewIfNeeded();
    if (entry.style == PresentationStyle::Sheet) {
        entry.container = new SheetContainer(&window_, screen);
    } else if (entry.style == PresentationStyle::Popover) {
        // The callback holds a QPointer, and closeOnOutsideClick() looks the entry up again, since
        // its index may have changed by then.
        entry.container =
            new PopoverContainer(&window_, screen, [this, screen] { closeOnOutsideClick(screen); });
    } else {
        screen->setParent(&window_);
        entry.container = screen;
    }
    // Booked before the transition runs, so lookups such as entryOf() and topMost() already know
    // the screen while it comes in.
    entries_.push_back(entry);
    place(entry);
    window_.restack();

    const bool hidesOwner = entry.style == PresentationStyle::FullScreen && !entry.alert;
    // Read once, so that every beginAppearance() gets its endAppearance() even if the window is
    // shown or hidden in between.
    const bool visible = window_.isVisible();
    if (visible) {
        if (hidesOwner) owner->beginAppearance(false, animated);
        screen->beginAppearance(true, animated);
    }
    // A duration of 0 makes runTransition() finish before it returns.
    const double duration = animated && entry.transition == Transition::CrossDissolve
                                ? (entry.alert ? kAlertDuration : kTransitionDuration)
                                : 0;
    QPointer<QWidget> container = entry.container;
    QPointer<ViewController> guardOwner(owner);
    runTransition(
        duration,
        [container, screen] {
            // The screen is shown inside its still hidden container, so both come into view
            // together; focus follows once they are visible.
            if (screen) screen->show();
            if (container) container->show();
            if (screen) screen->setFocus(Qt::OtherFocusReason);
        },
        [=, this] {
            // Only now is the owner below a full-screen screen hidden, so it stays in view during
            // the dissolve. No entry can have been added meanwhile, so the last one is this one.
            updateVisibility(static_cast<int>(entries_.size()) - 1);
            if (visible) {
                if (hidesOwner && guardOwner) guardOwner->endAppearance();
                if (screen) screen->endAppearance();
            }
            record(QStringLiteral("completion present ") + name(screen));
            if (completion) completion();
        });
}

// Say the root presents A and A presents B. Dismissing from A removes B; dismissing from B, which
// presents nothing, removes B itself; dismissing from the root removes both. With `all` set, a
// screen that presents nothing stays. When nothing is found, the completion does not run.
void Presenter::doDismiss(QPointer<ViewController> from, bool animated, Completion completion, bool all) {
    ViewController* owner = ownerOf(from);
    int index = entryPresentedBy(owner);
    if (index < 0 && !all) index = entryOf(owner);
    if (index < 0) {
        record(QStringLiteral("dismiss from %1: nothing presented").arg(name(from)));
        return;
    }
    dismissFrom(index, animated, std::move(completion));
}

// Removes the entry at `index`, which must exist, and everything above it in one transition. The
// lowest entry decides who is revealed, the topmost one how it looks and how long it takes. Both
// are copied, because the endings run after the entries are gone.
void Presenter::dismissFrom(int index, bool animated, Completion completion) {
    const Entry bottom = entries_[static_cast<size_t>(index)];
    const Entry top = entries_.back();
    QPointer<ViewController> revealed = bottom.presenter;
    std::vector<Entry> removed(entries_.begin() + index, entries_.end());
    record(QStringLiteral("dismiss %1 from %2").arg(name(top.screen), name(revealed)));

    const bool revealsOwner = bottom.style == PresentationStyle::FullScreen && !bottom.alert;
    const bool visible = window_.isVisible();
    if (visible) {
        // Screens leave from the top down, and the presenter comes back after them; the endings
        // below keep the same order.
        for (auto it = removed.rbegin(); it != removed.rend(); ++it)
            if (it->screen) it->screen->beginAppearance(false, animated);
        if (revealsOwner && revealed) revealed->beginAppearance(true, animated);
    }
    const double duration = animated && top.transition == Transition::CrossDissolve
                                ? (top.alert ? kAlertDuration : kTransitionDuration)
                                : 0;
    // What the removal uncovers shows during the transition.
    updateVisibility(index - 1);
    runTransition(
        duration,
        [removed] {
            for (const Entry& entry : removed)
                if (entry.container) entry.container->hide();
        },
        [=, this] {
            // The entries stay booked until the transition is over. They are found by screen and
            // container, not by the index taken at the start.
            entries_.erase(
                std::remove_if(entries_.begin(), entries_.end(),
                               [&](const Entry& e) {
                                   return std::any_of(removed.begin(), removed.end(), [&](const Entry& r) {
                                       return r.screen == e.screen && r.container == e.container;
                                   });
                               }),
                entries_.end());
            if (visible) {
                for (auto it = removed.rbegin(); it != removed.rend(); ++it)
                    if (it->screen) it->screen->endAppearance();
                if (revealsOwner && revealed) revealed->endAppearance();
            }
            for (const Entry& entry : removed) {
                // A full-screen or over-context screen is its own container and is deleted once,
                // by the next line.
                if (entry.container && entry.container != entry.screen) entry.container->deleteLater();
                if (entry.screen) entry.screen->deleteLater();
            }
            if (revealed) revealed->setFocus(Qt::OtherFocusReason);
            // deleteLater() waits for the event loop, so the popovers still exist here. One that
            // was shown as a sheet is told as well, because the screen's type is asked, not its
            // style.
            for (const Entry& entry : removed)
                if (auto* popover = qobject_cast<Popover*>(entry.screen.data())) popover->didDismiss();
            record(QStringLiteral("completion dismiss ") + name(top.screen));
            if (completion) completion();
        });
}

// Applies `changes`, now or in a dissolve, and runs `finish` at the end. busy_ is still set while
// `finish` runs, so a request made from a completion or from dismissed() is queued and starts only
// after it.
void Presenter::runTransition(double duration, const std::function<void()>& changes,
                              std::function<void()> finish) {
    busy_ = true;
    auto done = [this, finish = std::move(finish)] {
        finish();
        finished();
    };
    if (duration <= 0) {
        changes();
        done();
        return;
    }
    Animator::shared().crossDissolve(&window_, duration, changes);
    // The Scheduler's clock times the end where there is one, otherwise a Qt timer, which takes
    // milliseconds: 0.3 becomes 300. With `this` as its context, the timer does not fire once the
    // presenter is gone.
    if (Scheduler* scheduler = Scheduler::instance())
        scheduler->after(this, duration, done);
    else
        QTimer::singleShot(static_cast<int>(duration * 1000), this, done);
}

void Presenter::finished() {
    busy_ = false;
    // A request that is refused or finds nothing to dismiss starts no transition, so the loop has
    // to go on to the next. An animated one sets busy_ and stops the loop; its own end resumes the
    // queue.
    while (!busy_ && !queue_.empty()) {
        std::function<void()> next = std::move(queue_.front());
        // Taken off before it runs, because a request without animation calls finished() again
        // from within.
        queue_.pop_front();
        next();
    }
}

void Presenter::place(const Entry& entry) {
    if (!entry.container) return;
    QRect area = window_.rect();
    // An over-context screen covers just its presenter: over a sheet's card of 540 by 620 at (242,
    // 74) it takes exactly that rectangle. Alerts, and screens presented by the root, take the
    // whole window.
    if (entry.style == PresentationStyle::OverCurrentContext && !entry.alert && entry.presenter &&
        entry.presenter != window_.rootViewController())
        area = QRect(entry.presenter->mapTo(&window_, QPoint(0, 0)), entry.presenter->size());
    // The containers declare no Q_OBJECT, so qobject_cast cannot tell them apart.
    if (auto* sheet = dynamic_cast<SheetContainer*>(entry.container.data()))
        sheet->place(area);
    else if (auto* popover = dynamic_cast<PopoverContainer*>(entry.container.data()))
        popover->place(window_.rect());
    else
        entry.container->setGeometry(area);
}

void Presenter::layout() {
    // From the bottom up, because an over-context screen reads the geometry its presenter was just
    // given.
    for (const Entry& entry : entries_) place(entry);
}

// Entries above `upTo` are left as they are; -1 updates the root alone. With A full screen, B a
// sheet and C full screen, 2 shows C and hides the rest, while 1 shows B and A and hides the root.
void Presenter::updateVisibility(int upTo) {
    // From the top down, everything shows until a full-screen layer (the root counts as
    // one), which hides what lies below it.
    bool covered = false;
    for (int i = static_cast<int>(entries_.size()) - 1; i >= 0; --i) {
        const Entry& entry = entries_[static_cast<size_t>(i)];
        if (i > upTo || !entry.container) continue;
        entry.container->setVisible(!covered);
        if (entry.screen) entry.screen->setVisible(!covered);
        if (entry.style == PresentationStyle::FullScreen && !entry.alert) covered = true;
    }
    if (ViewController* root = window_.rootViewController()) root->setVisible(!covered);
}

// True when the key was used. During a transition, or over a screen that Esc does not close, it is
// left to the caller; an alert decides through cancel().
bool Presenter::handleEscape() {
    if (entries_.empty() || busy_) return false;
    const Entry& top = entries_.back();
    if (top.alert) {
        if (auto* alert = qobject_cast<AlertController*>(top.screen)) return alert->cancel();
        return false;
    }
    const bool closable = top.style == PresentationStyle::Sheet || top.style == PresentationStyle::Popover;
    if (!closable || !top.screen || top.screen->isModalInPresentation()) return false;
    record(QStringLiteral("escape closes ") + name(top.screen));
    // Goes straight to dismissFrom(), since busy_ was ruled out above and nothing has to wait.
    dismissFrom(static_cast<int>(entries_.size()) - 1, true, {});
    return true;
}

// A click during a transition is dropped, not queued. The popover need not be on top: what it
// presented itself goes with it. The container that received the press is deleted later, so its
// handler can still return.
void Presenter::closeOnOutsideClick(const QPointer<ViewController>& screen) {
    const int index = entryOf(screen);
    if (busy_ || index < 0 || !screen || screen->isModalInPresentation()) return;
    record(QStringLiteral("outside click closes ") + name(screen));
    dismissFrom(index, true, {});
}

} // namespace toolkit
