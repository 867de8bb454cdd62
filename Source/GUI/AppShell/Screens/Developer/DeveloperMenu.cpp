/*
 * Registers the menu under its name and presents it on request. The registration is a
 * namespace-scope object, so the name is known once this source's statics are initialised;
 * presentDeveloperMenu then asks for the screen by name and class and wraps it in a navigation
 * stack.
 */
#include "GUI/AppShell/Screens/Developer/DeveloperMenu.h"

#include "GUI/AppShell/AppGlobals.h"
#include "GUI/AppShell/Screens/Developer/DeveloperViewController.h"
#include "GUI/AppShell/SharedNavigation.h"
#include "GUI/Toolkit/NavigationController.h"
#include "GUI/Toolkit/ScreenRegistry.h"

namespace shell {

namespace {

const toolkit::ScreenRegistry::Registration kDeveloperMenuScreen(QString::fromLatin1(kDeveloperMenuFile), {},
                                                                 [] {
                                                                     return new DeveloperViewController();
                                                                 });

} // namespace

void presentDeveloperMenu(toolkit::ViewController& screen) {
    if (!isDeveloperModeEnabled()) return;
    toolkit::ViewController* menu =
        instantiateScreen(QString::fromLatin1(kDeveloperMenuFile), QString::fromLatin1(kDeveloperMenuClass));
    if (!menu) return;
    // Esc (the swipe down) closes it.
    menu->setModalInPresentation(false);
    auto* stack = new toolkit::NavigationController(menu);
    // Needed on the stack too, since the stack is what gets presented, not the menu itself.
    stack->setModalInPresentation(false);
    screen.present(stack, toolkit::PresentationStyle::Sheet, toolkit::Transition::None, true);
}

} // namespace shell
