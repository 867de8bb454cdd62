#pragma once
// A stack of screens under a navigation bar: the top one shows, the bar shows its
// navigation item, and the back item pops it. Pushing and popping run the appearance
// hooks of the screen that leaves and the one that comes, in this order:
//   leaving.viewWillDisappear, coming.viewWillAppear, (slide), leaving.viewDidDisappear,
//   coming.viewDidAppear
// (only while the navigation controller itself is on screen) and go to the presentation
// log. The stack owns its screens; a popped screen is deleted after its last hook.
// Main thread.

#include <QList>

#include "GUI/Toolkit/Texts.h"
#include "GUI/Toolkit/ViewController.h"

namespace toolkit {

class NavigationBar;

class NavigationController : public ViewController {
    Q_OBJECT
public:
    static constexpr double kSlideDuration = 0.35;
    // The back item's text when the screen below has no title.
    static constexpr TextKey kBackText{"TOOLKIT_BACK"};

    explicit NavigationController(ViewController* root = nullptr, QWidget* parent = nullptr);

    QList<ViewController*> viewControllers() const { return stack_; }
    ViewController* topViewController() const { return stack_.isEmpty() ? nullptr : stack_.last(); }
    ViewController* rootViewController() const { return stack_.isEmpty() ? nullptr : stack_.first(); }

    void push(ViewController* screen, bool animated);
    // The screen popped, or null at the root.
    ViewController* pop(bool animated);
    // Pops down to `screen` (which stays); the screens popped, top first.
    QList<ViewController*> popTo(ViewController* screen, bool animated);
    QList<ViewController*> popToRoot(bool animated);
    // Replaces the stack with `screen` alone.
    void setRoot(ViewController* screen);
    void setViewControllers(const QList<ViewController*>& screens, bool animated = false);

    NavigationBar* navigationBar() const { return bar_; }
    bool isNavigationBarHidden() const { return barHidden_; }
    // Slides the bar out of (or into) view; the top screen takes (or gives back) its room.
    void setNavigationBarHidden(bool hidden, bool animated);

    void layoutSubviews() override;

protected:
    QList<ViewController*> appearanceChildren() const override;

private:
    QRect contentRect() const;
    QRect barRect(bool hidden) const;
    void updateBar();
    void transition(ViewController* leaving, ViewController* coming, bool forward, bool animated,
                    const QList<ViewController*>& discarded);

    NavigationBar* bar_;
    QList<ViewController*> stack_;
    bool barHidden_ = false;
};

} // namespace toolkit
