#pragma once
// How the screens move between one another and dress their navigation bars: the
// presentations and pushes of the main screens, the closing operations, the handler of a
// project handed over by another application, and the bar operations (title and colours,
// the close button, custom buttons, the select and settings buttons, the centred title,
// the search field's look). The first argument is the screen that calls; nothing here
// keeps state.
//
// The shell includes no screen folder: each target is made by its registered name
// (toolkit::ScreenRegistry) and must be of the whole Qt class name given below, namespace
// included; a screen of another class is dropped and nothing is shown. Main screens go
// full screen with a cross-dissolve, and only a full-screen presentation runs the
// presenting screen's disappear hooks (the editor saves in them). Main thread.

#include <QColor>
#include <QSizeF>
#include <QString>
#include <QVariantMap>
#include <functional>

#include "GUI/Toolkit/Texts.h"

class QObject;
class QWidget;

namespace toolkit {
class BarButtonItem;
class SearchController;
class ViewController;
} // namespace toolkit

namespace shell {

// A screen reached by name: the registered layout name and the class it must have.
struct ScreenTarget {
    const char* file;
    const char* className;
};

inline constexpr ScreenTarget kSignScreen{"SignViewController", "community::SignViewController"};
inline constexpr ScreenTarget kSettingsScreen{"EditViewController", "account::EditViewController"};
inline constexpr ScreenTarget kQuantitiesScreen{"MetreViewController", "editorpanels::MetreViewController"};
inline constexpr ScreenTarget kARScreen{"AR", "arexport::VMRA_AR_ViewController"};
inline constexpr ScreenTarget kEditorScreen{"BuildViewController", "editor::BuildViewController"};

// Whether `object` is of the Qt class `className` (namespace included, compared whole).
bool isOfClass(const QObject* object, const char* className);

// A screen that closes in its own way (saving first, say) implements this: the close
// button built by setDismissButton then calls it in place of the shared dismissController.
class DismissHook {
public:
    virtual ~DismissHook() = default;
    virtual void dismissController() = 0;

protected:
    DismissHook() = default;
    DismissHook(const DismissHook&) = default;
    DismissHook& operator=(const DismissHook&) = default;
};

// ---- Closing

// The screen's text inputs lose the focus, which ends their editing.
void dismissKeyboard(toolkit::ViewController& screen);
// The screen dismisses what it presents, or itself, animated.
void dismissController(toolkit::ViewController& screen);
// The screen that presented this one dismisses everything it presents, animated; nothing
// when nothing presented this screen.
void dismissAllControllers(toolkit::ViewController& screen);

// ---- Opening

// The sign-in screen as the root of a new navigation stack, full screen, cross-dissolve.
void presentSignViewController(toolkit::ViewController& screen);
// The sign-in screen pushed onto the screen's navigation stack (full screen and
// cross-dissolve set on it); nothing without a navigation stack.
void pushSignViewController(toolkit::ViewController& screen);
// The account settings, pushed as pushSignViewController does.
void pushSettingsScreen(toolkit::ViewController& screen);
// The quantities in a sheet, as the root of a new navigation stack; Esc closes it. The
// loading banner goes when the presentation completes.
void presentQuantities(toolkit::ViewController& screen);
// The scene is exported for the augmented-reality view, which is then presented full
// screen with a cross-dissolve; the loading banner goes as the presentation starts.
void presentARView(toolkit::ViewController& screen);
// The editor over the key window's top-most screen, with the loading banner (clear,
// 25 points up) until the presentation completes; nothing while an editor is open, or
// without a key window or a root screen.
void presentEditorAfterImport();
// What the settings button does.
void settingsButtonTouched(toolkit::ViewController& screen);

// What a screen does with the "didProjectImported" notification: a local file under "url"
// is imported into the projects (with the imported suffix) and opened, then the editor is
// presented. Anything else under "url" is ignored. When the import leaves the current
// project as it was (the package was refused), the error alert says so on the top-most
// screen and no editor opens.
void handleDidProjectImported(toolkit::ViewController& screen, const QVariantMap& userInfo);

// ---- Navigation bar

inline constexpr toolkit::TextKey kSelectButtonText{"PROJECT_MENU_SELECT"};
inline constexpr toolkit::TextKey kSearchPlaceholderText{"HELP_10_INDEX_14"};
inline constexpr toolkit::TextKey kLoadingProjectErrorText{"LOADING_PROJECT_ERROR"};
inline constexpr const char* kCloseSymbol = "xmark";
inline constexpr const char* kSettingsSymbol = "gearshape";
inline constexpr double kBarButtonFontSize = 18;
inline constexpr double kBarImageButtonSide = 36;
inline constexpr double kBarButtonCornerRadius = 5;
inline constexpr double kSearchFieldCornerRadius = 10;
inline constexpr double kEditorBannerOffset = 25;

// The screen's title; with a navigation stack also its bar: tint, an opaque background,
// the title (and the large title when preferred) in the tint.
void configureNavigationBar(toolkit::ViewController& screen, const QString& title, const QColor& background,
                            const QColor& tint, bool prefersLargeTitles);
// The left item closes the screen: the "xmark" symbol in `tint` when `title` is empty,
// else the title as text.
void setDismissButton(toolkit::ViewController& screen, const QColor& tint, const QString& title);
// A button in the bar: text in bold 18 in `tint`, or the image named `titleOrImage` as a
// template in `tint` on a 36-point square; on the right or the left; with the second
// colour behind it and rounded corners when `hasBackground`. A click runs `action`
// while the screen lives. Answers the item.
toolkit::BarButtonItem* addBarButton(toolkit::ViewController& screen, const QString& titleOrImage,
                                     const QColor& tint, std::function<void()> action, bool isText,
                                     bool isRight, bool hasBackground);
// An item showing `customView` (taken over) on a square of `size` points.
toolkit::BarButtonItem* barButtonItem(QWidget* customView, double size);
// The screen's edit item, titled Select, on the right: it toggles the screen's editing.
void setSelectEditButton(toolkit::ViewController& screen);
// A white gear on the right that pushes the account settings.
void addSettingsBarButton(toolkit::ViewController& screen);
// The bar's title label centred in its parent; the screen needs a navigation stack.
void centerNavigationTitleLabel(toolkit::ViewController& screen);
// The search fields' common look: the main colour's tint, white fields with black text and
// a light grey placeholder, the Search placeholder, a white cancel button, radius 10.
void applyAppStyle(toolkit::SearchController& controller);

// The names other parts of the application know some of these by.
inline void presentMetreViewController(toolkit::ViewController& screen) {
    presentQuantities(screen);
}
inline void presentARViewController(toolkit::ViewController& screen) {
    presentARView(screen);
}
inline void presentSignIn(toolkit::ViewController& screen) {
    presentSignViewController(screen);
}
inline void centerNavigationBarTitleLabel(toolkit::ViewController& screen) {
    centerNavigationTitleLabel(screen);
}
inline void addSettingsButton(toolkit::ViewController& screen) {
    addSettingsBarButton(screen);
}

} // namespace shell
