// The screenshot harness's samples of the catalogue browser over the real core and the
// template project: the first material category of the shipped catalogue opened in the
// grid, and the detail of the first object of the first furniture category.
#include <QString>
#include <stdexcept>
#include <string>

#include "GUI/Bindings/DatabaseManager.h"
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

bool isVirtualCategory(const std::string& id) {
    return id == bindings::DatabaseManager::kImportedMaterials ||
           id == bindings::DatabaseManager::kFavoritesMaterials ||
           id == bindings::DatabaseManager::kRecentMaterials;
}

// The index of the first catalogue category on the home level (the virtual ones are
// empty in a fresh storage).
int firstCatalogueCategory(const BuildViewController& editor) {
    const auto& categories = editor.state.categories;
    for (size_t i = 0; i < categories.size(); ++i)
        if (!isVirtualCategory(categories[i].getId())) return static_cast<int>(i);
    throw std::runtime_error("the catalogue lists no category");
}

// The editor over the template project, and `steps` run once it is shown.
template <typename Steps> void stageEditor(toolkit::Window& window, Steps steps) {
    BuildViewController* editor = &sample::presentSampleEditor(window);
    toolkit::Scheduler::instance()->after(editor, 0.0, [editor, steps] {
        if (editor->outlets().toolBar) steps(*editor);
    });
}

const toolkit::ScreenRegistry::SampleRegistration kMaterialListSample(
    QStringLiteral("BuildViewController.materialList"),
    [](toolkit::Window& window) {
        stageEditor(window, [](BuildViewController& editor) {
            // As clicks do: the materials button, then a category of the grid.
            editor.outlets().toolBar->texturesButton()->click();
            editor.didSelectBrowserItem(firstCatalogueCategory(editor));
        });
    },
    toolkit::ScreenRegistry::AllProfiles, true);

const toolkit::ScreenRegistry::SampleRegistration kObjectDetailSample(
    QStringLiteral("BuildViewController.objectDetail"),
    [](toolkit::Window& window) {
        stageEditor(window, [](BuildViewController& editor) {
            editor.outlets().toolBar->objectsButton()->click();
            editor.didSelectBrowserItem(firstCatalogueCategory(editor));
            editor.didSelectBrowserItem(0);
        });
    },
    toolkit::ScreenRegistry::AllProfiles, true);

} // namespace

} // namespace editor
