#pragma once
// What the home bar tells the screen that hosts it (the editor), and what its small
// buttons tell the bar: the menu, close and back buttons, and the taps on the bar's
// twelve entries. The three last operations are those of the 3D-export panel, which
// reports to the same kind of receiver; the bar never sends them. Every operation has an
// empty body, so a receiver overrides only those it acts on. A sender changes its own
// state first, then sends the operation with the control that was tapped.
//
// A sender holds its delegate through a HomeBarDelegatePointer, which reads null once the
// delegate is gone. Main thread.

#include <memory>

namespace toolkit {
class Button;
}

namespace editorpanels {

class HomeBarDelegate {
public:
    HomeBarDelegate();
    virtual ~HomeBarDelegate();
    // A copy is another receiver: pointers to the original do not follow it.
    HomeBarDelegate(const HomeBarDelegate&);
    HomeBarDelegate& operator=(const HomeBarDelegate&);

    virtual void didTapMenuButton(toolkit::Button* sender);
    virtual void didTapCloseButton(toolkit::Button* sender);
    virtual void didTapMenuBackButton(toolkit::Button* sender);
    virtual void didBackToProjectsMenu(toolkit::Button* sender);
    virtual void didTapImportPlanButton(toolkit::Button* sender);
    virtual void didTapImportShareButton(toolkit::Button* sender);
    virtual void didTapVrButton(toolkit::Button* sender);
    virtual void didTapSettingsButton(toolkit::Button* sender);
    virtual void didTapHelpButton(toolkit::Button* sender);
    virtual void didTapShareInCommunityButton(toolkit::Button* sender);
    virtual void didTapShareProjectButton(toolkit::Button* sender);
    virtual void didTapShareScreenshotButton(toolkit::Button* sender);
    virtual void didTapPrintButton(toolkit::Button* sender);
    virtual void didTapExport3dButton(toolkit::Button* sender);
    virtual void didTapArProjectButton(toolkit::Button* sender);
    virtual void didTapSelectedButton(toolkit::Button* sender);
    virtual void didTapWithSelectedButton(toolkit::Button* sender);
    virtual void didTapWithoutSelectedButton(toolkit::Button* sender);

private:
    friend class HomeBarDelegatePointer;
    // Lives exactly as long as the delegate; pointers watch it.
    std::shared_ptr<HomeBarDelegate*> self_;
};

// A delegate held without owning it: null from the moment the delegate is destroyed.
class HomeBarDelegatePointer {
public:
    HomeBarDelegatePointer() = default;
    HomeBarDelegatePointer(HomeBarDelegate* delegate) { *this = delegate; } // NOLINT: implicit by design
    HomeBarDelegatePointer& operator=(HomeBarDelegate* delegate);

    HomeBarDelegate* get() const;
    HomeBarDelegate* operator->() const { return get(); }
    explicit operator bool() const { return get() != nullptr; }

private:
    std::weak_ptr<HomeBarDelegate*> watched_;
};

} // namespace editorpanels
