// The screenshot harness's sample of the editor: the real core with a new project made from
// the template, the editor presented over a plain screen as the projects menu presents it,
// and its first frame drawn (the template's empty plot in 3D) behind the editor's bars.
#include <QString>
#include <optional>
#include <stdexcept>
#include <string>

#include "GUI/AppShell/AppGlobals.h"
#include "GUI/AppShell/CoreFactory.h"
#include "GUI/Bindings/Application.h"
#include "GUI/Bindings/ObjectPreviewScene.h"
#include "GUI/Bindings/PlatformSpecifications.h"
#include "GUI/Bindings/Project.h"
#include "GUI/Bindings/ProjectManager.h"
#include "GUI/Editor/BuildViewController.h"
#include "GUI/Editor/EditorPresentation.h"
#include "GUI/Toolkit/ScreenRegistry.h"
#include "GUI/Toolkit/ViewController.h"
#include "GUI/Toolkit/Window.h"

namespace editor {

namespace {

constexpr const char* kSampleProject = "Sample";

// The core as the launch screen makes it. Each profile's shot has storage of its own, and
// a core keeps the storage it was made in: a core another sample made earlier in the
// process points at storage that is gone, so the sample makes its own.
void makeCore() {
    shell::AppGlobals& globals = shell::AppGlobals::shared();
    globals.reset();
    static shell::RealCoreFactory factory;
    QString whyNot;
    if (!factory.makeContextCurrent(&whyNot)) throw std::runtime_error("no GL: " + whyNot.toStdString());
    globals.glContext = factory.context();
    shell::CoreObjects core;
    core.platformSpecifications = factory.makePlatformSpecifications();
    core.app = factory.makeApplication();
    core.app->preInitialize();
    core.app->renderEngineInitialize();
    core.app->initialize();
    core.objectPreviewScene = factory.makeObjectPreviewScene(*core.app);
    globals.adoptCore(std::move(core));
    factory.installServices();
}

// The template project, made once and current.
void openSampleProject() {
    shell::AppGlobals& globals = shell::AppGlobals::shared();
    if (globals.projectManager == nullptr) globals.projectManager = &globals.app()->getProjectManager();
    bindings::ProjectManager& projects = *globals.projectManager;
    const auto find = [&projects]() -> std::optional<bindings::Project> {
        for (const bindings::Project& listed : projects.getProjects("", ""))
            if (listed.getName() == kSampleProject) return listed;
        return std::nullopt;
    };
    std::optional<bindings::Project> project = find();
    if (!project) {
        if (projects.createNewProject(kSampleProject, "", false) < 0)
            throw std::runtime_error("the template project could not be made");
        project = find();
    }
    if (!project || !projects.setCurrentProject(*project))
        throw std::runtime_error("the template project could not be opened");
}

const toolkit::ScreenRegistry::SampleRegistration kEditorSample(
    QString::fromLatin1(BuildViewController::kScreenName),
    [](toolkit::Window& window) {
        makeCore();
        openSampleProject();
        auto* menu = new toolkit::ViewController;
        menu->setObjectName(QStringLiteral("Projects"));
        window.setRootViewController(menu);
        if (presentEditor(*menu, false) == nullptr) throw std::runtime_error("no editor screen");
    },
    // Every profile: the phone's upright window is compact-regular, the tablet's
    // regular-regular. The harness simulates their two pixels per point on a screen of one,
    // so there the render view's framebuffer holds a quarter of the frame the core is sized
    // for: the scene shows enlarged behind the bars.
    toolkit::ScreenRegistry::AllProfiles, true);

} // namespace

} // namespace editor
