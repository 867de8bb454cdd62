// The editor's frame through the core bridge, beside the same frame made with the core's and
// the engine's own calls, on the headless context (llvmpipe here). The application is
// started through the bridge as the launch screen starts it, with the camera stand-in of the
// start-up benchmark looking at the generated four-bedroom house, whose renderables are added
// to the application's scene (or not: the empty site).
//
// - BM_BridgeFrame/<width>/<height>/house:<0|1>: update(100), the view's framebuffer cleared,
//   setRect, render and blit on the bridge's scene wrapper, onFrameSwapped, then glFinish.
// - BM_CoreFrame/...: the same frame through core::Application and the engine directly (the
//   main viewport placed and the render target sized as setRect does): the bridge's cost is
//   the difference.
// - BM_EngineFrame/...: render and blit alone, the engine-only frame of the frame benchmark
//   on this scene.
// - BM_FirstFrameAfterOpening/bridge:<0|1>: the 10 × 10-cell grid house opened (not timed),
//   then its first frame, through the bridge or not.
//
// Counter `allocs_per_frame`: operator new calls per frame; the bridge should add none, and
// its share should not grow with the house or the window.
//
// Instructions per frame: the frames run in the non-inlined bridgeFrame and coreFrame, so
// that callgrind can collect them alone, with a fixed frame count from
// VELMORA_BENCH_FRAMES:
//   VELMORA_BENCH_FRAMES=20 valgrind --tool=callgrind --toggle-collect='*bridgeFrame*'
//     --toggle-collect='*coreFrame*' bench_BridgeFrameBench --benchmark_filter='Bridge|Core'
#include <benchmark/benchmark.h>

#include <GLES3/gl3.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <memory>
#include <utility>

#include "AllocationCounter.h"
#include "Core/Application/Application.h"
#include "Core/Scene/EditorCameraFactory.h"
#include "Core/Tests/Support/FakeEditorCamera.h"
#include "Engine3D/Render/RenderTarget.h"
#include "Engine3D/Render/Viewport.h"
#include "Engine3D/Scene/ArchitectureScene.h"
#include "Engine3D/SceneGraph/Camera.h"
#include "Engine3D/SceneGraph/SceneNode.h"
#include "EngineEnvironment.h"
#include "GUI/Bindings/Application.h"
#include "GUI/Bindings/ArchitectureScene.h"
#include "GUI/Bindings/Internal/CoreAccess.h"
#include "GeneratedHouse.h"
#include "Math/Transform3.h"
#include "Platform/Tests/PlatformTestSupport.h"
#include "StartedGridProject.h"

namespace bridge_frame_bench {

namespace {

using Vec3 = math::Vector3<float>;

constexpr int kMaxWidth = 1920;
constexpr int kMaxHeight = 1080;

// A framebuffer of the view's size, as the host binds its own before a frame.
class ViewFramebuffer {
public:
    ViewFramebuffer(int width, int height) {
        glGenRenderbuffers(2, mBuffers);
        glBindRenderbuffer(GL_RENDERBUFFER, mBuffers[0]);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
        glBindRenderbuffer(GL_RENDERBUFFER, mBuffers[1]);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width, height);
        glGenFramebuffers(1, &mFramebuffer);
        glBindFramebuffer(GL_FRAMEBUFFER, mFramebuffer);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, mBuffers[0]);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, mBuffers[1]);
    }
    ~ViewFramebuffer() {
        glDeleteFramebuffers(1, &mFramebuffer);
        glDeleteRenderbuffers(2, mBuffers);
    }
    ViewFramebuffer(const ViewFramebuffer&) = delete;
    ViewFramebuffer& operator=(const ViewFramebuffer&) = delete;

    GLuint name() const { return mFramebuffer; }

private:
    GLuint mFramebuffer = 0;
    GLuint mBuffers[2] = {0, 0};
};

// The application started through the bridge, once per process (the engine's process-wide
// objects belong to its context), with the house that benchmarks may show.
struct World {
    World() : environment(kMaxWidth, kMaxHeight) {
        if (!environment.context) return;
        // The application makes its own locator and render engine.
        environment.engine.reset();
        environment.locator.reset();
        cameraNode.attachMovableObject(&camera);
        core::EditorCameraFactory::set([this]() -> std::unique_ptr<core::EditorCamera> {
            return std::make_unique<velmora_test::FakeEditorCamera>(camera, kMaxWidth, kMaxHeight);
        });
        app = std::make_unique<bindings::Application>();
        app->preInitialize();
        app->renderEngineInitialize();
        app->initialize();
        core = bindings::CoreAccess::getCppObject(*app);
        scene = core->architectureScene;
        ready = core->isInitialized() && scene != nullptr;
    }

    void showHouse(bool shown) {
        if (shown == (house != nullptr)) return;
        if (!shown) {
            house.reset();
            return;
        }
        bench::GeneratedHouse::Options options;
        options.withGL = true;
        options.sunLight = scene->getSunLight();
        house = std::make_unique<bench::GeneratedHouse>(*scene, options);
        // From a corner outside, at eye height, as the frame benchmark sees it.
        const math::AABB3<float>& box = house->bounds();
        const Vec3 centre = (box.min + box.max) * 0.5f;
        math::Transform3<float> eye = cameraNode.transform.get();
        eye.position = Vec3{box.max.x + 8.0f, box.min.y - 10.0f, 6.0f};
        cameraNode.transform.set(eye);
        engine3D::lookAlong(cameraNode, (centre - eye.position).normalized(), Vec3{0.0f, 0.0f, 1.0f});
    }

    ViewFramebuffer& framebuffer(int width, int height) {
        std::unique_ptr<ViewFramebuffer>& made = framebuffers[{width, height}];
        if (!made) made = std::make_unique<ViewFramebuffer>(width, height);
        return *made;
    }

    velmora_test::IsolatedEnvironment isolated;
    bench::EngineEnvironment environment;
    engine3D::Camera camera;
    engine3D::SceneNode cameraNode;
    std::unique_ptr<bindings::Application> app;
    core::Application* core = nullptr;
    engine3D::ArchitectureScene* scene = nullptr;
    std::unique_ptr<bench::GeneratedHouse> house;
    std::map<std::pair<int, int>, std::unique_ptr<ViewFramebuffer>> framebuffers;
    core::Project* grid = nullptr;
    bool ready = false;
};

// Kept to the end of the process: the engine's objects outlive every benchmark.
World& world() {
    static World* made = new World();
    return *made;
}

void clearView(GLuint view) {
    glBindFramebuffer(GL_FRAMEBUFFER, view);
    glClearColor(0.85f, 0.85f, 0.85f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

// A frame as the editor draws it, through the bridge.
[[gnu::noinline]] void bridgeFrame(bindings::Application& app, GLuint view, const bindings::RectF& rect) {
    app.update(100.0f);
    clearView(view);
    app.getArchitectureScene().setRect(rect);
    app.getArchitectureScene().render(rect);
    app.getArchitectureScene().blit(rect);
    app.onFrameSwapped();
}

// The same frame with the core's and the engine's own calls.
[[gnu::noinline]] void coreFrame(core::Application& core, engine3D::ArchitectureScene& scene, GLuint view,
                                 const math::Rect<int>& rect) {
    core.update(100.0f);
    clearView(view);
    engine3D::RenderTarget& target = *core.getRenderTarget();
    engine3D::Viewport& viewport = *target.getViewport(0);
    viewport.setFitToRenderTarget(false);
    viewport.setPosition(static_cast<std::uint32_t>(rect.x), static_cast<std::uint32_t>(rect.y));
    viewport.setSize(rect.width, rect.height);
    target.resize(rect.width, rect.height);
    scene.render(rect);
    scene.blit(rect);
    core.onFrameSwapped();
}

bool usable(benchmark::State& state) {
    if (!world().environment.context) {
        state.SkipWithError("no headless OpenGL ES 3 context");
        return false;
    }
    if (!world().ready) {
        state.SkipWithError("the application did not start");
        return false;
    }
    return true;
}

void allocationsPerFrame(benchmark::State& state, std::size_t allocations) {
    state.counters["allocs_per_frame"] =
        static_cast<double>(allocations) /
        static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
}

enum class Frame { kBridge, kCore, kEngine };

void frames(benchmark::State& state, Frame kind) {
    if (!usable(state)) return;
    World& w = world();
    const int width = static_cast<int>(state.range(0));
    const int height = static_cast<int>(state.range(1));
    w.showHouse(state.range(2) != 0);
    const GLuint view = w.framebuffer(width, height).name();
    const bindings::RectF rect{0.0, 0.0, static_cast<double>(width), static_cast<double>(height)};
    const math::Rect<int> pixels{0, 0, width, height};
    // The size settles and the first frame's buffers are made before the count starts.
    for (int i = 0; i < 3; ++i) bridgeFrame(*w.app, view, rect);
    glFinish();
    const std::size_t before = bench::allocationCount();
    for (auto _ : state) {
        switch (kind) {
        case Frame::kBridge:
            bridgeFrame(*w.app, view, rect);
            break;
        case Frame::kCore:
            coreFrame(*w.core, *w.scene, view, pixels);
            break;
        case Frame::kEngine:
            w.scene->render(pixels);
            w.scene->blit(pixels);
            break;
        }
        glFinish();
    }
    allocationsPerFrame(state, bench::allocationCount() - before);
}

void BM_BridgeFrame(benchmark::State& state) {
    frames(state, Frame::kBridge);
}
void BM_CoreFrame(benchmark::State& state) {
    frames(state, Frame::kCore);
}
void BM_EngineFrame(benchmark::State& state) {
    frames(state, Frame::kEngine);
}

// The grid house saved as the current project once; each iteration opens it again (not
// timed) and draws its first frame.
void BM_FirstFrameAfterOpening(benchmark::State& state) {
    if (!usable(state)) return;
    World& w = world();
    w.showHouse(false);
    if (w.grid == nullptr) {
        w.grid = bench::makeGridProjectCurrent(*w.core);
        bench::loadGridHouse(*w.core, 10, 2);
    }
    const bool bridge = state.range(0) != 0;
    constexpr int kWidth = 1280;
    constexpr int kHeight = 720;
    const GLuint view = w.framebuffer(kWidth, kHeight).name();
    const bindings::RectF rect{0.0, 0.0, kWidth, kHeight};
    // One opening first, not counted: what the first one loads for good (models,
    // materials, programs) is in neither variant's figures.
    if (!w.core->loadProject(*w.grid)) state.SkipWithError("the load failed");
    bridgeFrame(*w.app, view, rect);
    glFinish();
    std::size_t allocations = 0;
    for (auto _ : state) {
        state.PauseTiming();
        if (!w.core->loadProject(*w.grid)) state.SkipWithError("the load failed");
        glFinish();
        const std::size_t before = bench::allocationCount();
        state.ResumeTiming();
        if (bridge)
            bridgeFrame(*w.app, view, rect);
        else
            coreFrame(*w.core, *w.scene, view, {0, 0, kWidth, kHeight});
        glFinish();
        allocations += bench::allocationCount() - before;
    }
    allocationsPerFrame(state, allocations);
}

// A fixed number of frames when VELMORA_BENCH_FRAMES is set (for callgrind).
void fixedFrames(benchmark::internal::Benchmark* benchmark) {
    const char* frames = std::getenv("VELMORA_BENCH_FRAMES");
    if (frames != nullptr && std::atoi(frames) > 0) benchmark->Iterations(std::atoi(frames));
}

void sizes(benchmark::internal::Benchmark* benchmark) {
    benchmark->ArgNames({"width", "height", "house"});
    for (int house : {0, 1}) {
        benchmark->Args({640, 480, house});
        benchmark->Args({1920, 1080, house});
    }
    fixedFrames(benchmark);
}

} // namespace

BENCHMARK(BM_BridgeFrame)->Apply(sizes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CoreFrame)->Apply(sizes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EngineFrame)->Apply(sizes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FirstFrameAfterOpening)
    ->ArgName("bridge")
    ->Arg(0)
    ->Arg(1)
    ->Iterations(10)
    ->Apply(fixedFrames)
    ->Unit(benchmark::kMillisecond);

} // namespace bridge_frame_bench
