// The editor's end of the guided tutorial's outcomes: the core's tutorial events handed to
// the tutorial's router as they come, the welcome step's reset of the step flags, and the
// question whether to leave the tutorial.

#include <QLatin1String>

#include "GUI/AppShell/Alerts.h"
#include "GUI/Editor/BuildViewController.h"
#include "GUI/Editor/EditorTutorialHooks.h"
#include "GUI/Toolkit/Defaults.h"
#include "GUI/Toolkit/Presenter.h"
#include "GUI/Toolkit/Window.h"
#include "GUI/Tutorial/Flags/TutorialFlags.h"
#include "GUI/Tutorial/TutorialRouter.h"

namespace editor {

namespace {

// The router of `editor`'s tutorial, or null while none is joined to it.
tutorial::TutorialRouter* routerOf(BuildViewController& editor) {
    return EditorTutorialHooks::current().tutorialRouter(editor);
}

} // namespace

void BuildViewController::tutorialStepFinishedWithStep(std::int32_t step, std::int32_t result) {
    if (tutorial::TutorialRouter* router = routerOf(*this)) router->tutorialStepFinished(step, result);
}

void BuildViewController::roomCotationEditedWithValidity(bindings::Validity validity) {
    if (tutorial::TutorialRouter* router = routerOf(*this)) router->roomCotationEdited(validity);
}

void BuildViewController::objectScaled() {
    if (tutorial::TutorialRouter* router = routerOf(*this)) router->objectScaled();
}

void BuildViewController::materialDroped() {
    if (tutorial::TutorialRouter* router = routerOf(*this)) router->materialDroped();
}

void BuildViewController::storeyUp() {
    if (tutorial::TutorialRouter* router = routerOf(*this)) router->storeyUp();
}

void BuildViewController::roofScaled() {
    if (tutorial::TutorialRouter* router = routerOf(*this)) router->roofScaled();
}

void BuildViewController::roofLowered() {
    if (tutorial::TutorialRouter* router = routerOf(*this)) router->roofLowered();
}

void BuildViewController::roofLoweredFailed() {
    if (tutorial::TutorialRouter* router = routerOf(*this)) router->roofLoweredFailed();
}

void BuildViewController::storeyDown() {
    if (tutorial::TutorialRouter* router = routerOf(*this)) router->storeyDown();
}

void BuildViewController::resetWelcomeStepFlags() {
    // The five steps first, the closing step last.
    static constexpr const char* kKeys[] = {"scene3d_go3d",
                                            "scene3d_scale_sofa",
                                            "scene3d_perfect_scale_sofa",
                                            "scene3d_open_architecture_roof",
                                            "scene3d_draw_room_floor_bravo",
                                            "scene3d_end"};
    tutorial::TutorialFlags flags(toolkit::Defaults::standard());
    for (const char* key : kKeys) {
        const QString name = QLatin1String(key);
        flags.setArmed(name, false);
        if (onTutorialFlagWritten) onTutorialFlagWritten(name, false);
    }
}

void BuildViewController::presentTutorialSkipPopUpOnTopController() {
    toolkit::Window* window = toolkit::keyWindow();
    if (!window) return;
    if (toolkit::ViewController* top = window->presenter().topMost()) shell::showSkipTutorialAlert(*top);
}

} // namespace editor
