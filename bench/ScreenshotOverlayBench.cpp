// The editor's screenshot overlay over the real core, with a render of 2732 × 2048 pixels
// (a large tablet's screen) and the 6 × 6-cell grid house as the current project:
//
// - BM_ShutterClick/<scale>: from the click on the shutter to the kept copy in the
//   overlay's list (the core's capture, the file read back, the reduction).
// - BM_CoreCapture: the core's share alone: takeScreenshotForImageLibrary, which renders
//   the view and writes the JPEG before it returns.
// - BM_ReadAndReduce/<scale>: the overlay's share alone: the file read within its bounds
//   and reduced to the longest side at the scale.
//
// Counters: the file's and the kept copy's pixel sizes and the copy's bytes, at device
// scale 1 (the copy reduced to 1920 on its longer side) and 2 (the copy as large as the
// file: a copy is never larger than what it copies). Runs on Qt's offscreen platform with
// the headless OpenGL ES 3 context (llvmpipe here); each shot adds a file to the scratch
// image library.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QImageReader>
#include <memory>
#include <string>

#include "Core/Application/Application.h"
#include "DroppedLogLines.h"
#include "EngineEnvironment.h"
#include "GUI/AppShell/AppGlobals.h"
#include "GUI/Bindings/Application.h"
#include "GUI/Bindings/Internal/CoreAccess.h"
#include "GUI/Bindings/ProjectManager.h"
#include "GUI/EditorPanels/TakeButton.h"
#include "GUI/Projects/ScreenshotCopy.h"
#include "GUI/Projects/ScreenshotView.h"
#include "GUI/Toolkit/DeviceProfile.h"
#include "Platform/Tests/PlatformTestSupport.h"
#include "StartedGridProject.h"

namespace screenshot_overlay_bench {

namespace {

constexpr int kRenderWidth = 2732;
constexpr int kRenderHeight = 2048;

double milliseconds(const QElapsedTimer& timer) {
    return static_cast<double>(timer.nsecsElapsed()) / 1e6;
}

void setScale(double scale) {
    toolkit::DeviceProfile::Values values = toolkit::DeviceProfile::current().values();
    values.scale = scale;
    toolkit::DeviceProfile::current().set(values);
}

// The started application with the grid house current, its project manager in the shell's
// globals as the launch screen leaves it, and an overlay.
struct World {
    velmora_test::IsolatedEnvironment isolated;
    // Before the facade is made: it reports this screen, so the application renders at it.
    struct ScreenSize {
        explicit ScreenSize(velmora_test::IsolatedEnvironment& isolated) {
            isolated.env.set("VELMORA_SCREEN_SIZE",
                             std::to_string(kRenderWidth) + "x" + std::to_string(kRenderHeight));
        }
    } screenSize{isolated};
    bench::EngineEnvironment environment;
    std::unique_ptr<bindings::Application> app;
    std::unique_ptr<projects::ScreenshotView> overlay;
    bool ready = false;

    World() : environment(kRenderWidth, kRenderHeight) {
        if (!environment.context) return;
        // The application makes its own locator and render engine.
        environment.engine.reset();
        environment.locator.reset();
        app = std::make_unique<bindings::Application>();
        app->preInitialize();
        app->renderEngineInitialize();
        app->initialize();
        app->setRenderWindowSize(kRenderWidth, kRenderHeight);
        core::Application& core = *bindings::CoreAccess::getCppObject(*app);
        if (bench::makeGridProjectCurrent(core) == nullptr) return;
        bench::loadGridHouse(core, 6, 1);
        for (int i = 0; i < 3; ++i) app->update(100.0f);
        // One capture first: the shaders of the capture are compiled there, not in a timing.
        app->getProjectManager().takeScreenshotForImageLibrary();
        shell::AppGlobals::shared().projectManager = &app->getProjectManager();
        overlay = std::make_unique<projects::ScreenshotView>();
        overlay->resize(kRenderWidth / 2, int(projects::ScreenshotView::kRegularHeight));
        ready = true;
    }
    ~World() {
        overlay.reset();
        shell::AppGlobals::shared().projectManager = nullptr;
        app.reset();
    }

    bool usable(benchmark::State& state) const {
        if (!environment.context) {
            state.SkipWithError("no headless OpenGL ES 3 context");
            return false;
        }
        if (!ready) {
            state.SkipWithError("the grid house is not the current project");
            return false;
        }
        return true;
    }
};

World* gWorld = nullptr;

void countCopy(benchmark::State& state, const QImage& copy, QSize file) {
    state.counters["file_width"] = file.width();
    state.counters["file_height"] = file.height();
    state.counters["copy_width"] = copy.width();
    state.counters["copy_height"] = copy.height();
    state.counters["copy_bytes"] = static_cast<double>(copy.sizeInBytes());
}

void BM_ShutterClick(benchmark::State& state) {
    if (!gWorld->usable(state)) return;
    setScale(static_cast<double>(state.range(0)));
    projects::ScreenshotView& overlay = *gWorld->overlay;
    double total = 0;
    for (auto _ : state) {
        overlay.setScreenshotsTaken({});
        QElapsedTimer timer;
        timer.start();
        overlay.takeButton()->click();
        total += milliseconds(timer);
    }
    if (overlay.screenshotsTaken().size() != 1) return state.SkipWithError("the shutter kept no copy");
    const QImage& copy = overlay.screenshotsTaken().front();
    state.counters["click_to_copy_ms"] = total / static_cast<double>(state.iterations());
    countCopy(state, copy, QSize(kRenderWidth, kRenderHeight));
}
BENCHMARK(BM_ShutterClick)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_CoreCapture(benchmark::State& state) {
    if (!gWorld->usable(state)) return;
    bindings::ProjectManager& manager = gWorld->app->getProjectManager();
    std::string path;
    for (auto _ : state) {
        path = manager.takeScreenshotForImageLibrary();
        benchmark::DoNotOptimize(path);
    }
    const QSize file = QImageReader(QString::fromStdString(path)).size();
    if (!file.isValid()) return state.SkipWithError("the core wrote no readable file");
    state.counters["file_width"] = file.width();
    state.counters["file_height"] = file.height();
}
BENCHMARK(BM_CoreCapture)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_ReadAndReduce(benchmark::State& state) {
    if (!gWorld->usable(state)) return;
    const double scale = static_cast<double>(state.range(0));
    const QString path =
        QString::fromStdString(gWorld->app->getProjectManager().takeScreenshotForImageLibrary());
    QImage copy;
    QSize file;
    for (auto _ : state) {
        const QImage image = projects::ScreenshotCopy::read(path);
        file = image.size();
        copy = projects::ScreenshotCopy::reduced(image, scale);
        benchmark::DoNotOptimize(copy);
    }
    if (copy.isNull()) return state.SkipWithError("the file did not read");
    countCopy(state, copy, file);
}
BENCHMARK(BM_ReadAndReduce)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

} // namespace screenshot_overlay_bench

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    {
        screenshot_overlay_bench::World world;
        screenshot_overlay_bench::gWorld = &world;
        {
            bench::DroppedLogLines quiet;
            benchmark::RunSpecifiedBenchmarks();
        }
        screenshot_overlay_bench::gWorld = nullptr;
    }
    benchmark::Shutdown();
    return 0;
}
