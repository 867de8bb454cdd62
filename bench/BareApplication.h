#pragma once
// An application that is made but not started, for benchmarks that drive the core without
// the start-up: a fake editor camera looking down on the plan, the application registered
// as the editor's, the model's and the engine's host, and a render target of `size` × `size`.
// Its owner builds the scene and the projects it needs, and takes them down before this goes.

#include <memory>
#include <string>

#include "Architecture/Services/ModelServices.h"
#include "Core/Application/Application.h"
#include "Core/Projects/Project.h"
#include "Core/Projects/ProjectManager.h"
#include "Core/Services/EditorHost.h"
#include "Engine3D/Render/RenderTarget.h"
#include "Engine3D/Scene/EngineHost.h"
#include "Platform/FileHelper.h"
#include "Support/PlanCamera.h"

namespace bench {

class BareApplication {
public:
    explicit BareApplication(int size) {
        mCamera.setView(40.0f);
        mCamera.offerToSceneManager(size, size);
        application = std::make_unique<core::Application>();
        core::EditorHost::setInstance(application.get());
        arch::ModelServices::setApplication(&application->modelHost());
        engine3D::EngineHost::setInstance(&application->engineHost());
        auto target = std::make_unique<engine3D::RenderTarget>();
        target->resize(size, size);
        application->setRenderTarget(std::move(target));
    }
    ~BareApplication() {
        engine3D::EngineHost::setInstance(nullptr);
        arch::ModelServices::setApplication(nullptr);
        core::EditorHost::setInstance(nullptr);
        application.reset();
    }
    BareApplication(const BareApplication&) = delete;
    BareApplication& operator=(const BareApplication&) = delete;

    std::unique_ptr<core::Application> application;

private:
    PlanCamera mCamera;
};

// A project manager answering to `application`, with "<name>.vmra" registered as a tutorial
// project and current: what the application asks of a current project is there, and a
// tutorial project is never written.
inline std::unique_ptr<core::ProjectManager> tutorialProjectManager(core::Application& application,
                                                                    const std::string& name) {
    auto projects = std::make_unique<core::ProjectManager>();
    projects->setHost(&application);
    platform::FileHelper::mkPath(projects->getProjectsPath());
    const std::string path = projects->getProjectsPath() + "/" + name + ".vmra";
    projects->registerProject(path, std::make_unique<core::Project>());
    core::Project* project = projects->getProjectByPath(path);
    project->setIsTutoProject(true);
    projects->currentProject.set(project);
    return projects;
}

} // namespace bench
