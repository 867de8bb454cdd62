/*
 * Makes screens through the registry by name and moves to the projects menu. instantiateScreen
 * hands its caller a screen of a checked class, while presentProjectsMenu accepts whatever class
 * is registered. The menu is presented at once from the given screen, or from the window's root
 * after an animated dismissal.
 */
#include "GUI/AppShell/SharedNavigation.h"

#include <utility>

#include "GUI/Toolkit/Presenter.h"
#include "GUI/Toolkit/ScreenRegistry.h"
#include "GUI/Toolkit/ViewController.h"
#include "GUI/Toolkit/Window.h"

namespace shell {

namespace {
constexpr const char* kProjectsMenuFile = "ProjectsViewController";
}

toolkit::ViewController* instantiateScreen(const QString& file, const QString& className,
                                           const QString& identifier) {
    toolkit::ViewController* screen = toolkit::ScreenRegistry::instantiate(file, identifier);
    if (!screen) return nullptr;
    // The name is that of the object's own meta-object, so a subclass with a Q_OBJECT of its own
    // is refused too.
    if (QString::fromLatin1(screen->metaObject()->className()) == className) return screen;
    delete screen;
    return nullptr;
}

void presentProjectsMenu(toolkit::ViewController& from, std::function<void()> completion) {
    // Checked before any dismissal: otherwise an open editor would be closed with no menu to
    // follow it.
    if (!toolkit::ScreenRegistry::contains(QString::fromLatin1(kProjectsMenuFile))) return;
    toolkit::Window* window = from.hostWindow();
    toolkit::ViewController* root = window ? window->rootViewController() : nullptr;
    auto present = [completion = std::move(completion)](toolkit::ViewController& presenter) mutable {
        toolkit::ViewController* menu =
            toolkit::ScreenRegistry::instantiate(QString::fromLatin1(kProjectsMenuFile));
        if (!menu) return;
        presenter.present(menu, toolkit::PresentationStyle::FullScreen, toolkit::Transition::CrossDissolve,
                          true, std::move(completion));
    };
    // A menu stacked over a live editor would leave the editor open, unsaved, under it.
    if (root && window->presenter().presentedViewController(root)) {
        // The root may be destroyed while the dismissal runs; then neither the menu nor the
        // completion comes.
        QPointer<toolkit::ViewController> guard(root);
        window->presenter().dismissAll(root, true, [guard, present]() mutable {
            if (guard) present(*guard);
        });
        return;
    }
    present(from);
}

} // namespace shell
