#pragma once
// A screen: a widget with the life of the screens' view controllers. Its content is made
// lazily, in viewDidLoad(), the first time the view is needed. The containers that show
// it (Presenter, NavigationController, TabBarController, Window) call its appearance
// hooks in a fixed order, never Qt's show and hide events:
//   viewWillAppear, then (after any transition) viewDidAppear;
//   viewWillDisappear, then viewDidDisappear.
// Each is called once per change, and a container hands them on to the children whose
// appearance follows its own (all children; the top of a navigation stack; the selected
// tab). Every call goes to the presentation log.
//
// viewWillLayoutSubviews / viewDidLayoutSubviews run around each layout pass (on resize
// and at layoutIfNeeded), traitCollectionDidChange once per change of the size class the
// screen is in, viewWillTransitionToSize before its window changes size (handed on to the
// children whose appearance follows the screen's), and
// didReceiveMemoryWarning when the application is short of memory.
//
// A screen lives in a window; whoever presents, pushes or adds it owns it from then on
// (a dismissed or popped screen is deleted after its last hook). Main thread.

#include <QPointer>
#include <QSizeF>
#include <QString>
#include <QWidget>
#include <functional>

#include "GUI/Toolkit/Layout.h"
#include "GUI/Toolkit/SizeClass.h"

namespace toolkit {

class BarButtonItem;
class NavigationController;
class NavigationItem;
class TabBarController;
class TabBarItem;
class Window;

enum class PresentationStyle { FullScreen, OverCurrentContext, Sheet, Popover };
enum class Transition { None, CrossDissolve };

class ViewController : public QWidget, public Layoutable {
    Q_OBJECT
public:
    using Completion = std::function<void()>;
    enum class Appearance { Disappeared, Appearing, Appeared, Disappearing };

    explicit ViewController(QWidget* parent = nullptr);
    ~ViewController() override;

    // The view, loaded (viewDidLoad run) when it was not.
    QWidget* view();
    bool isViewLoaded() const { return loaded_; }
    void loadViewIfNeeded();

    Appearance appearance() const { return appearance_; }
    bool isAppeared() const { return appearance_ == Appearance::Appeared; }

    // Containment.
    ViewController* parentViewController() const { return parentController_; }
    const QList<ViewController*>& childViewControllers() const { return childControllers_; }
    // Takes `child` over as a child screen; its view goes into `container` (this view
    // when null). The child appears with this screen.
    void addChild(ViewController* child, QWidget* container = nullptr);
    void removeFromParent();
    NavigationController* navigationController() const;
    TabBarController* tabBarController() const;
    // The window's presenter relations; null when none.
    ViewController* presentedViewController() const;
    ViewController* presentingViewController() const;
    Window* hostWindow() const;

    // Presents `screen` (taken over) through this screen's window in the style and
    // transition set on `screen`, or those given. Nothing happens for a null screen;
    // outside a window nothing is presented (a WARNING says so) and the screen is deleted.
    void present(ViewController* screen, bool animated, Completion completion = {});
    void present(ViewController* screen, PresentationStyle style, Transition transition, bool animated,
                 Completion completion = {});
    // Dismisses what this screen presents, or, presenting nothing, this screen.
    void dismiss(bool animated, Completion completion = {});

    PresentationStyle modalPresentationStyle() const { return presentationStyle_; }
    void setModalPresentationStyle(PresentationStyle style) { presentationStyle_ = style; }
    Transition modalTransitionStyle() const { return transition_; }
    void setModalTransitionStyle(Transition transition) { transition_ = transition; }
    // A modal sheet does not close on Esc.
    bool isModalInPresentation() const { return modalInPresentation_; }
    void setModalInPresentation(bool modal) { modalInPresentation_ = modal; }

    QString title() const { return title_; }
    // Also the navigation item's title.
    void setTitle(const QString& title);
    NavigationItem& navigationItem();
    TabBarItem& tabBarItem();

    bool isEditing() const { return editing_; }
    virtual void setEditing(bool editing, bool animated);
    // An Edit item that toggles editing and reads Done while editing.
    BarButtonItem* editButtonItem();

    // The size class the screen is in now.
    SizeClass traitCollection() const { return SizeClass::of(this); }

    // Calls didReceiveMemoryWarning on every loaded screen of every window.
    static void postMemoryWarning();

    void layoutSubviews() override;

    // Used by the containers; they keep the order described above.
    void beginAppearance(bool appearing, bool animated);
    void endAppearance();
    // Checks the size class and calls traitCollectionDidChange on a change (windows call
    // it for their screens after a resize).
    void updateTraits();
    void transitionToSize(const QSizeF& size);

protected:
    virtual void viewDidLoad() {}
    virtual void viewWillAppear(bool animated) {}
    virtual void viewDidAppear(bool animated) {}
    virtual void viewWillDisappear(bool animated) {}
    virtual void viewDidDisappear(bool animated) {}
    virtual void viewWillLayoutSubviews() {}
    virtual void viewDidLayoutSubviews() {}
    virtual void traitCollectionDidChange(const SizeClass& previous) {}
    virtual void viewWillTransitionToSize(const QSizeF& size) {}
    virtual void didReceiveMemoryWarning() {}

    // The children whose appearance follows this screen's.
    virtual QList<ViewController*> appearanceChildren() const { return childControllers_; }
    // For containers that run their children's appearance themselves: takes `child` over
    // into `container` without appearance hooks (its view loads when it first appears),
    // and lets it go again.
    void attachChild(ViewController* child, QWidget* container);
    void detachChild(ViewController* child);

    void resizeEvent(QResizeEvent* event) override;
    // A screen shown as a plain widget loads its view then too.
    void showEvent(QShowEvent* event) override;

private:
    void log(const char* hook) const;

    bool loaded_ = false;
    bool loading_ = false;
    Appearance appearance_ = Appearance::Disappeared;
    bool lastAnimated_ = false;
    QPointer<ViewController> parentController_;
    QList<ViewController*> childControllers_;
    PresentationStyle presentationStyle_ = PresentationStyle::FullScreen;
    Transition transition_ = Transition::None;
    bool modalInPresentation_ = false;
    QString title_;
    NavigationItem* navigationItem_ = nullptr;
    TabBarItem* tabBarItem_ = nullptr;
    bool editing_ = false;
    QPointer<BarButtonItem> editItem_;
    bool traitsKnown_ = false;
    SizeClass traits_;
};

} // namespace toolkit
