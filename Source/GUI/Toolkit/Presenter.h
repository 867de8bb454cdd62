#pragma once
// Presents screens over one another in a window, as the screens' modal presentations do.
// The window's root screen presents the first one; only the last screen of the chain
// (or the root, when nothing is presented) can present, and a screen asked to present
// while it presents already refuses (with a WARNING). A screen inside a container (a
// navigation or tab bar controller) presents through the container that is in the chain.
//
// Styles:
//   fullScreen          covers the window; the screens below it are hidden after the
//                       transition, and the presenting screen runs its disappear hooks;
//   overCurrentContext  covers the presenting screen, which stays visible;
//   sheet               a card over a dim layer (on a compact width along the whole width,
//                       otherwise 540 × 620 in the middle); Esc closes it unless the
//                       screen is modal in presentation;
//   popover             a small card by its anchor, or centred (see Popover), over a faint
//                       dim layer; Esc or a press outside the card closes it unless the
//                       screen is modal in presentation. On a phone it is a sheet, unless
//                       the Popover keeps its shape there. A Popover hears that it was
//                       dismissed after its last hook.
// An AlertController is always shown over the whole window, above every overlay.
//
// Transitions: none, or a cross-dissolve of kTransitionDuration (an alert's of
// kAlertDuration) when animated. The hooks keep this order:
//   present  B.viewDidLoad, A.viewWillDisappear (fullScreen only), B.viewWillAppear,
//            transition, A.viewDidDisappear (fullScreen only), B.viewDidAppear, completion;
//   dismiss  B.viewWillDisappear, A.viewWillAppear (fullScreen only), transition,
//            B.viewDidDisappear, A.viewDidAppear, completion.
// The transition's end is timed by the Scheduler's clock (so tests move a ManualClock);
// its picture comes from the Animator. A present or dismiss asked for during a
// transition waits and runs after it (and after its completion). A dismissed screen is
// deleted after its last hook. Every step goes to the presentation log.
//
// One per Window, which owns it. Main thread.

#include <QList>
#include <QObject>
#include <QPointer>
#include <deque>
#include <functional>
#include <vector>

#include "GUI/Toolkit/ViewController.h"

class QWidget;

namespace toolkit {

class Window;

class Presenter : public QObject {
    Q_OBJECT
public:
    using Completion = std::function<void()>;
    static constexpr double kTransitionDuration = 0.3;
    static constexpr double kAlertDuration = 0.2;

    explicit Presenter(Window& window);
    ~Presenter() override;

    // Presents `screen` (taken over) from `from` or the container of `from` that is in the
    // chain. Nothing happens for a null screen.
    void present(ViewController* from, ViewController* screen, PresentationStyle style, Transition transition,
                 bool animated, Completion completion = {});
    // Dismisses what `from` presents (with everything above it) or, when it presents
    // nothing, `from` itself.
    void dismiss(ViewController* from, bool animated, Completion completion = {});
    // Dismisses everything `presenter` presents; nothing (and no completion) when it
    // presents nothing.
    void dismissAll(ViewController* presenter, bool animated, Completion completion = {});

    ViewController* presentedViewController(const ViewController* presenter) const;
    ViewController* presentingViewController(const ViewController* presented) const;
    // The root, or the last screen of the chain.
    ViewController* topMost() const;
    QList<ViewController*> presentedScreens() const;
    PresentationStyle styleOf(const ViewController* presented) const;
    // What holds a presented screen on the window: the screen, or its sheet.
    QWidget* containerOf(const ViewController* presented) const;

    bool isTransitioning() const { return busy_; }
    size_t queuedCount() const { return queue_.size(); }

    // Used by the window: sizes the presented screens, answers Esc, tells the stacking.
    void layout();
    bool handleEscape();
    QList<QWidget*> stackingOrder(bool alerts) const;
    // The screens whose containers are visible now, bottom first (the root included).
    QList<ViewController*> visibleScreens() const;

private:
    struct Entry {
        QPointer<ViewController> presenter;
        QPointer<ViewController> screen;
        PresentationStyle style = PresentationStyle::FullScreen;
        Transition transition = Transition::None;
        QPointer<QWidget> container;
        bool alert = false;
    };

    ViewController* ownerOf(const ViewController* from) const;
    int entryPresentedBy(const ViewController* presenter) const;
    int entryOf(const ViewController* screen) const;
    void doPresent(QPointer<ViewController> from, QPointer<ViewController> screen, PresentationStyle style,
                   Transition transition, bool animated, Completion completion);
    void doDismiss(QPointer<ViewController> from, bool animated, Completion completion, bool all);
    void dismissFrom(int index, bool animated, Completion completion);
    void place(const Entry& entry);
    void updateVisibility(int upTo);
    void runTransition(double duration, const std::function<void()>& changes, std::function<void()> finish);
    void finished();
    void whenIdle(std::function<void()> operation, const QString& what);
    void closeOnOutsideClick(const QPointer<ViewController>& screen);

    Window& window_;
    std::vector<Entry> entries_;
    bool busy_ = false;
    std::deque<std::function<void()>> queue_;
};

} // namespace toolkit
