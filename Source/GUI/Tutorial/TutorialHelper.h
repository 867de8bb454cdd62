#pragma once
// The presenter of the projects menu's one-off spotlight hints. On the menu's request it
// shows a MaterialShowcase over one control (a view, a navigation-bar item or a tab-bar
// item) with the hint's title and description from projectsMenuTutorialContents(), in
// the fonts of the device and the application's colours, optionally with a "later"
// button, and runs the menu's action when the showcase reports that it went.
//
// It remembers the last hint until the next presentation replaces it: its key
// (reference), its showcase and the menu's action (completion). skipButtonTouched tells
// the menu that the user left a hint with its "later" button; it stays true until the
// editor sets it back when it sets up its screen.
//
// The showcase is the helper's until it is shown; from then on the window's overlay host
// owns it and `showcase()` reads null once it has gone. The helper is the showcase's
// delegate. The menu uses the one shared() instance, kept for the life of the process.
// Main thread.

#include <QPointer>
#include <QString>
#include <functional>
#include <optional>

#include "GUI/Toolkit/SizeClass.h"
#include "GUI/Tutorial/MaterialShowcase.h"
#include "GUI/Tutorial/MaterialShowcaseDelegate.h"

class QWidget;

namespace toolkit {
class BarButtonItem;
class TabBar;
} // namespace toolkit

namespace tutorial {

class MaterialShowcase;

class TutorialHelper : public MaterialShowcaseDelegate {
public:
    static constexpr const char* kLaterButtonKey = "FREEMIUM_LATER_BUTTON";
    static constexpr double kBackgroundRadius = 400;
    // A bar item's hint outside compact-width, regular-height screens.
    static constexpr double kWideBarItemBackgroundRadius = 700;

    TutorialHelper() = default;
    ~TutorialHelper() override;
    TutorialHelper(const TutorialHelper&) = delete;
    TutorialHelper& operator=(const TutorialHelper&) = delete;

    // The one instance, made at first use with the initial values.
    static TutorialHelper& shared();

    // The key of the hint presented last; written at each presentation.
    std::optional<QString> reference;
    // The caller's action, run when the showcase reports that it went.
    std::function<void()> completion;
    bool skipButtonTouched = false;

    // The showcase presented last, while it exists.
    MaterialShowcase* showcase() const { return showcase_.data(); }

    // A hint on a view, with a white holder. With `hasSkipButton` it has a "later" button:
    // below the instructions on compact-width/regular-height and regular/regular screens,
    // else at the bottom left (then the description has no leading line break).
    void presentShowcaseOnView(QWidget* view, const QString& key, bool isTapRecognizerForTargetView,
                               bool hasSkipButton, toolkit::SizeClass::Case sizeClass,
                               std::function<void()> completion);
    // A hint on a navigation-bar item; a click on the item goes through to it.
    void presentShowcaseOnBarButtonItem(toolkit::BarButtonItem* item, const QString& key,
                                        bool isTapRecognizerForTargetView, toolkit::SizeClass::Case sizeClass,
                                        std::function<void()> completion);
    // A hint on the item of `tabBar` at `itemIndex`; a click on the item does not select it.
    void presentShowcaseOnTabBarItem(toolkit::TabBar* tabBar, int itemIndex, const QString& key,
                                     bool isTapRecognizerForTargetView, std::function<void()> completion);

    // The showcase's notices: a console line each; after the second, the stored action.
    void showCaseWillDismiss(MaterialShowcase* showcase, bool didTapTarget) override;
    void showCaseDidDismiss(MaterialShowcase* showcase, bool didTapTarget) override;

    // The notices' console lines for a showcase's title: "Showcase " + the title written
    // as an optional value (Optional("…"), or nil) + `ending`.
    static QString noticeLine(const std::optional<QString>& primaryText, const QString& ending);

private:
    // The part every variant shares, up to the variant's own settings; null, with nothing
    // changed, when `key` names no hint. `setTarget` points the new showcase at its control.
    MaterialShowcase* prepare(const QString& key, bool isTapRecognizerForTargetView,
                              const std::function<void(MaterialShowcase&)>& setTarget);
    void letGoOfShowcase();

    QPointer<MaterialShowcase> showcase_;
};

} // namespace tutorial
