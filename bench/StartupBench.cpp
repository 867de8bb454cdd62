// The application's start on the headless context (llvmpipe here): construction,
// preInitialize, renderEngineInitialize and initialize, until isInitialized, with the
// shader cache of the previous start in the temporary folder and without it (deleted
// before each start, so every program is compiled and linked anew). Each iteration is a
// new application, as each launch is; its teardown is not timed.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "Core/Application/Application.h"
#include "Core/Scene/EditorCameraFactory.h"
#include "Core/Tests/Support/FakeEditorCamera.h"
#include "Engine3D/SceneGraph/Camera.h"
#include "EngineEnvironment.h"
#include "Platform/FileHelper.h"
#include "Platform/PlatformSpecifications.h"
#include "Platform/Tests/PlatformTestSupport.h"

namespace startup_bench {

namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 800;

void BM_Startup(benchmark::State& state) {
    const bool withCache = state.range(0) != 0;
    // Every root of the facade in a temporary folder; the environment then adds the data
    // and the temporary folder.
    velmora_test::IsolatedEnvironment isolated;
    bench::EngineEnvironment environment(kWidth, kHeight);
    if (!environment.context) {
        state.SkipWithError("no headless OpenGL ES 3 context");
        return;
    }
    // The application makes its own locator and render engine.
    environment.engine.reset();
    environment.locator.reset();
    // The scene's camera manager belongs to another piece; its stand-in from the test kit.
    engine3D::Camera camera;
    core::EditorCameraFactory::set([&camera]() -> std::unique_ptr<core::EditorCamera> {
        return std::make_unique<velmora_test::FakeEditorCamera>(camera, kWidth, kHeight);
    });
    const std::string cache =
        platform::PlatformSpecifications::getInstance()->getTempPath() + "/shader.cache";

    auto start = [] {
        auto application = std::make_unique<core::Application>();
        application->preInitialize();
        application->renderEngineInitialize();
        application->initialize(kWidth, kHeight);
        return application;
    };
    if (withCache) start().reset(); // leaves the cache of a full start behind

    for (auto _ : state) {
        state.PauseTiming();
        if (!withCache) platform::FileHelper::deleteFile(cache);
        state.ResumeTiming();
        std::unique_ptr<core::Application> application = start();
        if (!application->isInitialized()) state.SkipWithError("the start did not finish");
        state.PauseTiming();
        application.reset();
        state.ResumeTiming();
    }
    core::EditorCameraFactory::set({});
}

BENCHMARK(BM_Startup)->ArgName("shader_cache")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

} // namespace startup_bench
