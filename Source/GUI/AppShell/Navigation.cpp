/*
 * Screens are made by registered name, opened or closed around the calling screen, and have their
 * navigation bars dressed. Openers obtain their controller from one factory helper and give up
 * when it answers null, so a target that can't be made shows nothing. An imported project takes
 * the longest path: the URL is checked, the core's project uuid is read before and after the
 * import, and the editor opens only if it changed. The core and the open editor are found through
 * AppGlobals. Bar functions write to the screen's own navigation item, and some also reach the bar
 * of its stack.
 */
#include "GUI/AppShell/Navigation.h"

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QUrl>
#include <optional>
#include <string>
#include <utility>

#include "GUI/AppShell/Alerts.h"
#include "GUI/AppShell/AppGlobals.h"
#include "GUI/AppShell/AppNotifications.h"
#include "GUI/AppShell/SharedNavigation.h"
#include "GUI/AppShell/ViewExtensions.h"
#include "GUI/Bindings/Application.h"
#include "GUI/Bindings/ProjectManager.h"
#include "GUI/Toolkit/AttributedLabel.h"
#include "GUI/Toolkit/BarButtonItem.h"
#include "GUI/Toolkit/Button.h"
#include "GUI/Toolkit/Color.h"
#include "GUI/Toolkit/Fonts.h"
#include "GUI/Toolkit/NavigationBar.h"
#include "GUI/Toolkit/NavigationController.h"
#include "GUI/Toolkit/NavigationItem.h"
#include "GUI/Toolkit/Palette.h"
#include "GUI/Toolkit/PresentationLog.h"
#include "GUI/Toolkit/Presenter.h"
#include "GUI/Toolkit/SearchBar.h"
#include "GUI/Toolkit/SearchController.h"
#include "GUI/Toolkit/ViewController.h"
#include "GUI/Toolkit/Window.h"
#include "Platform/Logger.h"

namespace shell {

namespace {

// Answers null when no screen of that name and class can be made, so each caller tests the result
// before configuring, wrapping or showing it.
toolkit::ViewController* make(const ScreenTarget& target) {
    return instantiateScreen(QString::fromLatin1(target.file), QString::fromLatin1(target.className));
}

// Pushes `target` onto the screen's navigation stack, full screen with a cross-dissolve
// set on it (what it presents later takes those); nothing without a stack.
void pushTarget(toolkit::ViewController& screen, const ScreenTarget& target) {
    toolkit::NavigationController* navigation = screen.navigationController();
    if (!navigation) {
        VMR_LOG_WARNING("%s is not pushed: %s has no navigation stack", target.file,
                        qPrintable(toolkit::PresentationLog::nameOf(&screen)));
        return;
    }
    // Made only once the stack is known to exist, so a refused push creates no controller that
    // nobody would take over.
    toolkit::ViewController* pushed = make(target);
    if (!pushed) return;
    pushed->setModalPresentationStyle(toolkit::PresentationStyle::FullScreen);
    pushed->setModalTransitionStyle(toolkit::Transition::CrossDissolve);
    navigation->push(pushed, true);
}

// The uuid of the core's current project, when it has one.
std::optional<std::string> currentProjectId(bindings::Application& app) {
    // No current project gives an empty optional, which compares unequal to every uuid; the import
    // handler relies on that when the first project is opened.
    const std::optional<bindings::Project> current = app.getProjectManager().getCurrentProject();
    if (!current) return std::nullopt;
    return current->getProjectUUID();
}

// The key window's last presented screen (its root when nothing is presented).
toolkit::ViewController* topMostScreen() {
    toolkit::Window* window = topWindow();
    if (!window || !window->rootViewController()) return nullptr;
    return window->presenter().topMost();
}

// A title may be drawn by either label type, so both count. The casts also accept types derived
// from these two, unlike the exact comparison in isOfClass.
bool isLabel(const QObject* object) {
    return qobject_cast<const QLabel*>(object) || qobject_cast<const toolkit::AttributedLabel*>(object);
}

} // namespace

// Compares the object's most derived Qt class name, so a subclass with its own meta-object does
// not match its base's name. A null object answers false before its meta-object is read.
bool isOfClass(const QObject* object, const char* className) {
    return object && qstrcmp(object->metaObject()->className(), className) == 0;
}

// ---- Closing

void dismissKeyboard(toolkit::ViewController& screen) {
    // Qt reports one focused widget for the whole application, or null. isAncestorOf does not
    // count the widget itself, hence the separate equality test; a focus outside this screen is
    // left alone.
    QWidget* focused = QApplication::focusWidget();
    if (focused && (focused == &screen || screen.isAncestorOf(focused))) focused->clearFocus();
}

void dismissController(toolkit::ViewController& screen) {
    screen.dismiss(true);
}

// Dismissal is asked of the presenter, not of this screen, so this screen closes together with
// whatever it has presented in turn.
void dismissAllControllers(toolkit::ViewController& screen) {
    toolkit::ViewController* presenting = screen.presentingViewController();
    toolkit::Window* window = screen.hostWindow();
    if (!presenting || !window) return;
    window->presenter().dismissAll(presenting, true);
}

// ---- Opening

void presentSignViewController(toolkit::ViewController& screen) {
    // Tested before the wrapping, since the new navigation stack needs a real root screen.
    toolkit::ViewController* sign = make(kSignScreen);
    if (!sign) return;
    screen.present(new toolkit::NavigationController(sign), toolkit::PresentationStyle::FullScreen,
                   toolkit::Transition::CrossDissolve, true);
}

void pushSignViewController(toolkit::ViewController& screen) {
    pushTarget(screen, kSignScreen);
}

void pushSettingsScreen(toolkit::ViewController& screen) {
    pushTarget(screen, kSettingsScreen);
}

void presentQuantities(toolkit::ViewController& screen) {
    toolkit::ViewController* quantities = make(kQuantitiesScreen);
    if (!quantities) return;
    auto* navigation = new toolkit::NavigationController(quantities);
    // Set on the navigation controller because that is what gets presented, not the quantities
    // screen inside it; false leaves the user free to close the sheet.
    navigation->setModalInPresentation(false);
    screen.present(navigation, toolkit::PresentationStyle::Sheet, toolkit::Transition::None, true,
                   [] { hideLoadingBanner(); });
}

void presentARView(toolkit::ViewController& screen) {
    toolkit::ViewController* ar = make(kARScreen);
    if (!ar) return;
    // The view reads the export it shows.
    if (bindings::Application* app = AppGlobals::shared().app())
        app->export3DSceneForAR();
    else
        VMR_LOG_WARNING("the augmented-reality view opens without an export: no core");
    // Comes after the export, since the view would otherwise find no fresh scene to read. A
    // missing core is only logged, and the view still opens.
    screen.present(ar, toolkit::PresentationStyle::FullScreen, toolkit::Transition::CrossDissolve, true);
    hideLoadingBanner();
}

void presentEditorAfterImport() {
    toolkit::ViewController* top = topMostScreen();
    if (!top) return;
    // A second editor over a first one would edit the same core twice.
    if (AppGlobals::shared().currentBuildViewController) return;
    toolkit::ViewController* editor = make(kEditorScreen);
    if (!editor) return;
    editor->setModalPresentationStyle(toolkit::PresentationStyle::FullScreen);
    editor->setModalTransitionStyle(toolkit::Transition::CrossDissolve);
    // A guarded pointer, because the raw one would dangle if the editor were destroyed during the
    // presentation; the host choice below then falls back to the screen underneath.
    QPointer<toolkit::ViewController> shown(editor);
    top->present(editor, true, [] { hideLoadingBanner(); });
    // The banner needs the editor in its window, which the presentation has just done
    // (or will do after a transition under way: the banner then covers the screen below).
    toolkit::ViewController* host = shown && shown->hostWindow() ? shown.data() : top;
    showLoadingBanner(*host, toolkit::StandardColors::clear.toQColor(), kEditorBannerOffset);
}

void settingsButtonTouched(toolkit::ViewController& screen) {
    pushSettingsScreen(screen);
}

void handleDidProjectImported(toolkit::ViewController& screen, const QVariantMap& userInfo) {
    const QVariant value = userInfo.value(QString::fromLatin1(notifications::kUrlKey));
    if (value.metaType().id() != QMetaType::QUrl) return;
    const QUrl url = value.toUrl();
    // Only a file of this machine is imported: any other address is not ours to fetch.
    if (!url.isValid() || !url.isLocalFile() || url.toLocalFile().isEmpty()) {
        VMR_LOG_WARNING("a handed-over project that is not a local file is ignored");
        return;
    }
    bindings::Application* app = AppGlobals::shared().app();
    if (!app) {
        VMR_LOG_WARNING("a handed-over project is ignored: no core");
        return;
    }
    VMR_LOG_INFO("didProjectImported: %s", qPrintable(url.toString()));
    // Must be read before the import, which may change the current project. With "A" before, "B"
    // after opens the editor, while "A" again or no project raises the alert; with none before,
    // any project after counts as imported.
    const std::optional<std::string> before = currentProjectId(*app);
    app->importProject(url.toLocalFile().toStdString(), true, true);
    const std::optional<std::string> after = currentProjectId(*app);
    // The core opens what it imported; a refused package leaves the current project as
    // it was, and the editor would then open on another project, or not at all.
    if (!after || after == before) {
        VMR_LOG_WARNING("the handed-over project was not imported");
        // The screen that got the notification may be covered by another, so the alert goes to the
        // top-most one and falls back to the receiver when there is no key window or root.
        toolkit::ViewController* top = topMostScreen();
        showErrorAlert(top ? *top : screen, toolkit::Texts::get(kLoadingProjectErrorText));
        return;
    }
    presentEditorAfterImport();
}

// ---- Navigation bar

void configureNavigationBar(toolkit::ViewController& screen, const QString& title, const QColor& background,
                            const QColor& tint, bool prefersLargeTitles) {
    // Set before the stack is looked up, so a screen that has no stack yet still keeps its title.
    screen.navigationItem().setTitle(title);
    toolkit::NavigationController* navigation = screen.navigationController();
    if (!navigation) return;
    toolkit::NavigationBar& bar = *navigation->navigationBar();
    bar.setTintColor(tint);
    // An opaque background of the colour, in place of any gradient.
    bar.clearGradient();
    // Only the alpha changes: a background with alpha 128 keeps its red, green and blue and
    // becomes 255. A caller that wants a gradient applies it after this function, which has just
    // cleared any earlier one.
    QColor opaque = background;
    opaque.setAlpha(255);
    bar.setBackgroundColor(opaque);
    bar.setTitleColor(tint);
    bar.setPrefersLargeTitles(prefersLargeTitles);
    // The attributes are read, changed and written back so that only the colour is touched.
    // Without large titles the colour is emptied, which drops a tint left by an earlier call on
    // the same bar.
    toolkit::NavigationBar::LargeTitleAttributes large = bar.largeTitleAttributes();
    large.color = prefersLargeTitles ? std::optional<QColor>(tint) : std::nullopt;
    bar.setLargeTitleAttributes(large);
}

void setDismissButton(toolkit::ViewController& screen, const QColor& tint, const QString& title) {
    // The item's action may run after the screen is gone; the guard is then null and the click
    // does nothing.
    QPointer<toolkit::ViewController> guard(&screen);
    auto close = [guard] {
        if (!guard) return;
        // The hook is looked up at each click. DismissHook is not a QObject, so qobject_cast can't
        // find it; dynamic_cast crosses from the controller to the interface when the screen
        // inherits both. The other branch calls the free function of the same name.
        if (auto* own = dynamic_cast<DismissHook*>(guard.data()))
            own->dismissController();
        else
            dismissController(*guard);
    };
    toolkit::BarButtonItem* item = nullptr;
    // The tint is applied to the symbol alone; a text item is left with the colour its bar gives
    // it.
    if (title.isEmpty()) {
        item = toolkit::BarButtonItem::withImage(QString::fromLatin1(kCloseSymbol), close, true);
        item->setTint(tint);
    } else {
        item = toolkit::BarButtonItem::withTitle(title, close);
    }
    item->setObjectName(QStringLiteral("closeButton"));
    screen.navigationItem().setLeftItem(item);
}

toolkit::BarButtonItem* addBarButton(toolkit::ViewController& screen, const QString& titleOrImage,
                                     const QColor& tint, std::function<void()> action, bool isText,
                                     bool isRight, bool hasBackground) {
    auto* button = new toolkit::Button();
    // The title or image name doubles as object name and accessible name, so the button can be
    // found by the same string the caller passed.
    button->setObjectName(titleOrImage);
    button->setAccessibleName(titleOrImage);
    toolkit::BarButtonItem* item = nullptr;
    if (isText) {
        button->setTitle(titleOrImage);
        button->setTitleColor(tint);
        button->setFont(toolkit::Fonts::bold(kBarButtonFontSize));
        item = toolkit::BarButtonItem::withCustomView(button);
    } else {
        button->setImage(titleOrImage);
        button->setTemplateImage(true);
        button->setTint(tint);
        button->setToolTip(titleOrImage);
        item = barButtonItem(button, kBarImageButtonSide);
    }
    // An empty function is left unconnected, since calling one throws std::bad_function_call. The
    // screen is the connection's context, so Qt drops the connection when the screen is destroyed.
    if (action)
        QObject::connect(button, &toolkit::Button::clicked, &screen,
                         [action = std::move(action)] { action(); });
    if (hasBackground) {
        button->setBackgroundColor(toolkit::Palette::vmraSecondColor().toQColor());
        button->setCornerRadius(kBarButtonCornerRadius);
    }
    if (isRight)
        screen.navigationItem().setRightItem(item);
    else
        screen.navigationItem().setLeftItem(item);
    return item;
}

// One value serves as width and height: addBarButton passes 36 for its image buttons and gets a 36
// by 36 item.
toolkit::BarButtonItem* barButtonItem(QWidget* customView, double size) {
    return toolkit::BarButtonItem::withCustomView(customView, QSizeF(size, size));
}

// The item belongs to the screen and already carries its behaviour, so no action is connected
// here; just its title and place are set.
void setSelectEditButton(toolkit::ViewController& screen) {
    toolkit::BarButtonItem* item = screen.editButtonItem();
    item->setTitle(toolkit::Texts::get(kSelectButtonText));
    screen.navigationItem().setRightItem(item);
}

void addSettingsBarButton(toolkit::ViewController& screen) {
    // Same guard as for the close button: a click that arrives after the screen's destruction is
    // ignored.
    QPointer<toolkit::ViewController> guard(&screen);
    auto* item = toolkit::BarButtonItem::withImage(
        QString::fromLatin1(kSettingsSymbol),
        [guard] {
            if (guard) settingsButtonTouched(*guard);
        },
        true);
    item->setTint(toolkit::StandardColors::white.toQColor());
    item->setObjectName(QStringLiteral("settingsButton"));
    screen.navigationItem().setRightItem(item);
}

void centerNavigationTitleLabel(toolkit::ViewController& screen) {
    toolkit::NavigationController* navigation = screen.navigationController();
    if (!navigation) return;
    // The bar's own subviews in order, each followed by its own subviews.
    for (QWidget* child : navigation->navigationBar()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        // The search goes two levels deep, each child before its own children, and the first label
        // met wins. A label nested in the first child is therefore chosen over one that is the
        // bar's second child.
        QList<QWidget*> candidates{child};
        candidates += child->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
        for (QWidget* candidate : candidates) {
            if (!isLabel(candidate)) continue;
            const QWidget* parent = candidate->parentWidget();
            // The size is kept and only the centre moves: in a 300 by 44 parent it goes to (150,
            // 22). The parent's size is read now, so call this once the bar has been laid out.
            QRect frame = candidate->geometry();
            frame.moveCenter(QPoint(parent->width() / 2, parent->height() / 2));
            candidate->setGeometry(frame);
            return;
        }
    }
}

void applyAppStyle(toolkit::SearchController& controller) {
    toolkit::SearchBar* bar = controller.searchBar();
    if (!bar) return;
    // The search never dims the screen behind it: the toolkit's controller covers nothing
    // but with a results screen.
    setTintColor(*bar, toolkit::Palette::vmraMainColor().toQColor(), false);
    // The colours go in the order field, text, placeholder; the white passed to configure below is
    // the cancel button's.
    applyFieldColors(*bar, toolkit::StandardColors::white.toQColor(),
                     toolkit::StandardColors::black.toQColor(),
                     toolkit::StandardColors::lightGray.toQColor());
    configure(*bar, toolkit::Texts::get(kSearchPlaceholderText), toolkit::StandardColors::white.toQColor(),
              kSearchFieldCornerRadius);
}

} // namespace shell
