#pragma once
// The grid house of the package benchmarks as the current project of a started application:
// "Grid.vmra" registered in the projects root (when the folder did not bring it) and made
// current, then the house loaded into the current site and saved. Shared by the benchmarks
// that open, capture or export that house.

#include <benchmark/benchmark.h>

#include <cstddef>
#include <memory>
#include <string>

#include "Architecture/Architecture.h"
#include "Core/Application/Application.h"
#include "Core/Entities/ArchitectureSite.h"
#include "Core/Projects/Project.h"
#include "Core/Projects/ProjectManager.h"
#include "Core/Scene/ArchitectureSiteManager.h"
#include "Core/Scene/EditorCameraFactory.h"
#include "Core/Scene/SceneManager.h"
#include "Core/Tests/Support/FakeEditorCamera.h"
#include "Core/Tests/Support/GridHouse.h"
#include "Core/core.pb.h"
#include "Engine3D/SceneGraph/Camera.h"
#include "EngineEnvironment.h"
#include "Platform/FileHelper.h"
#include "Platform/Tests/PlatformTestSupport.h"

namespace bench {

// "Grid.vmra" of the projects root, registered when missing, made current.
inline core::Project* makeGridProjectCurrent(core::Application& application) {
    core::ProjectManager* projects = application.getProjectManager();
    platform::FileHelper::mkPath(projects->getProjectsPath());
    const std::string path = projects->getProjectsPath() + "/Grid.vmra";
    if (projects->getProjectByPath(path) == nullptr) {
        auto record = std::make_unique<core::Project>();
        record->name.set("Grid");
        projects->registerProject(path, std::move(record));
    }
    core::Project* project = projects->getProjectByPath(path);
    projects->currentProject.set(project);
    return project;
}

// The grid house of n × n cells on `levels` storeys loaded into the current site (the start
// leaves the new-project template's site open; one is made without it), then the project
// saved. The number of walls.
inline std::size_t loadGridHouse(core::Application& application, int n, int levels) {
    velmora_test::GridHouse house(n, levels);
    proto::core::ArchitectureSite message;
    house.architecture.save(message.mutable_architecture());
    core::ArchitectureSiteManager* sites = core::SceneManager::instance()->architectureSiteManager();
    core::ArchitectureSite* site = sites->site.get() != nullptr ? sites->site.get() : sites->createSite();
    site->load(message, arch::Architecture::kCurrentProtoVersion);
    application.saveProject(true, false);
    return house.walls;
}

// The facade's roots in a scratch folder, the headless context, and an application started
// as at launch, with the grid house of n × n cells on `levels` storeys saved as the current
// project "Grid". The editor camera is a fake over a plain camera, or the application's own
// camera manager with `Camera::kManager` (captures need it).
class StartedGridApplication {
public:
    enum class Camera { kFake, kManager };

    StartedGridApplication(int n, int levels, int width, int height, Camera camera = Camera::kFake)
        : mEnvironment(width, height), mWidth(width), mHeight(height) {
        if (!mEnvironment.context) return;
        // The application makes its own locator and render engine.
        mEnvironment.engine.reset();
        mEnvironment.locator.reset();
        if (camera == Camera::kFake)
            core::EditorCameraFactory::set([this]() -> std::unique_ptr<core::EditorCamera> {
                return std::make_unique<velmora_test::FakeEditorCamera>(mCamera, mWidth, mHeight);
            });
        else
            core::EditorCameraFactory::set({});
        start();
        walls = loadGridHouse(*application, n, levels);
        ready = platform::FileHelper::exists(project->getPath());
    }
    ~StartedGridApplication() {
        stop();
        core::EditorCameraFactory::set({});
    }
    StartedGridApplication(const StartedGridApplication&) = delete;
    StartedGridApplication& operator=(const StartedGridApplication&) = delete;

    // A new application, started, with "Grid" registered (when the projects folder did not
    // bring it) and current.
    void start() {
        application = std::make_unique<core::Application>();
        application->preInitialize();
        application->renderEngineInitialize();
        application->initialize(mWidth, mHeight);
        project = makeGridProjectCurrent(*application);
    }
    void stop() {
        if (!application) return;
        if (core::ProjectManager* projects = application->getProjectManager())
            projects->currentProject.set(nullptr);
        project = nullptr;
        application.reset();
    }

    // False, with the benchmark skipped and the reason given, when there is no context or
    // the house's package was not written.
    bool usable(benchmark::State& state) const {
        if (mEnvironment.context == nullptr) {
            state.SkipWithError("no headless OpenGL ES 3 context");
            return false;
        }
        if (!ready) {
            state.SkipWithError("the house's package was not written");
            return false;
        }
        return true;
    }

    // The scratch folder the facade's roots are in.
    const velmora_test::TempFolder& scratch() const { return mIsolated.root; }

    std::unique_ptr<core::Application> application;
    core::Project* project = nullptr;
    std::size_t walls = 0;
    bool ready = false;

private:
    velmora_test::IsolatedEnvironment mIsolated;
    EngineEnvironment mEnvironment;
    engine3D::Camera mCamera;
    int mWidth;
    int mHeight;
};

} // namespace bench
