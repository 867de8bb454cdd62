/*
 * Makes the editor from the screen registry and hands it to the second overload, which wraps it in
 * a navigation controller and presents that.
 */
#include "GUI/Editor/EditorPresentation.h"

#include "GUI/Editor/BuildViewController.h"
#include "GUI/Toolkit/NavigationController.h"
#include "GUI/Toolkit/ScreenRegistry.h"

namespace editor {

BuildViewController* presentEditor(toolkit::ViewController& presenter, bool animated) {
    auto* screen = toolkit::ScreenRegistry::instantiateAs<BuildViewController>(
        QString::fromLatin1(BuildViewController::kScreenName));
    // A failed lookup presents nothing, and the caller learns of it from the null returned.
    if (screen) presentEditor(presenter, screen, animated);
    return screen;
}

void presentEditor(toolkit::ViewController& presenter, BuildViewController* editor, bool animated) {
    auto* navigation = new toolkit::NavigationController(editor);
    // Set before presenting, so the editor comes in with the bar already hidden.
    navigation->setNavigationBarHidden(true, false);
    presenter.present(navigation, toolkit::PresentationStyle::FullScreen, toolkit::Transition::CrossDissolve,
                      animated);
}

} // namespace editor
