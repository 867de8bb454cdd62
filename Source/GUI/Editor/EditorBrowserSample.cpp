// The screenshot harness's sample of the furniture catalogue: the editor over the real core
// and the template project, its objects button tapped, so the browser shows the furniture's
// home level (its title over the two roots) above the tool bar.
#include <QString>
#include <stdexcept>

#include "GUI/Editor/BuildViewController.h"
#include "GUI/Editor/EditorSampleStage.h"
#include "GUI/EditorPanels/ToolBar.h"
#include "GUI/EditorPanels/ToolBarButton.h"
#include "GUI/Toolkit/Scheduler.h"
#include "GUI/Toolkit/ScreenRegistry.h"
#include "GUI/Toolkit/ViewController.h"
#include "GUI/Toolkit/Window.h"

namespace editor {

namespace {

const toolkit::ScreenRegistry::SampleRegistration kFurnitureBrowserSample(
    QStringLiteral("BuildViewController.furnitureBrowser"),
    [](toolkit::Window& window) {
        BuildViewController* editor = &sample::presentSampleEditor(window);
        // Once the editor is shown, as a click does: the bar selects the button, then the
        // editor opens the catalogue.
        toolkit::Scheduler::instance()->after(editor, 0.0, [editor] {
            if (editor->outlets().toolBar) editor->outlets().toolBar->objectsButton()->click();
        });
    },
    toolkit::ScreenRegistry::AllProfiles, true);

} // namespace

} // namespace editor
