// The launch on Qt's offscreen platform, with the real core on a headless OpenGL ES
// context: the first launch screen from its window's show through the core's creation
// (context, facade, application and its three start-up steps, preview scene, services) to
// the screen shown; and the 75 logo frames decoded as the logo animation loads them, in ms.
// The core is made once per process, so the launch is one measured run.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <cstdio>
#include <memory>
#include <string>

#include "GUI/AppShell/AppGlobals.h"
#include "GUI/AppShell/CoreFactory.h"
#include "GUI/AppShell/LaunchViewController.h"
#include "GUI/Toolkit/ImageStore.h"
#include "GUI/Toolkit/Scheduler.h"
#include "GUI/Toolkit/Window.h"
#include "Platform/BuildTree.h"
#include "Platform/Linux/HeadlessGLContext.h"
#include "Platform/MainThreadQueue.h"

namespace {

// The real core, on a context of its own (the offscreen platform has no GL).
class HeadlessCoreFactory : public shell::RealCoreFactory {
public:
    bool makeContextCurrent(QString* whyNot) override {
        std::string reason;
        context_ = platform::HeadlessGLContext::create(64, 64, &reason);
        if (!context_ && whyNot) *whyNot = QString::fromStdString(reason);
        return context_ != nullptr;
    }
    QOpenGLContext* context() const override { return nullptr; }

private:
    std::unique_ptr<platform::HeadlessGLContext> context_;
};

HeadlessCoreFactory& factory() {
    static HeadlessCoreFactory made;
    return made;
}

void launchToShown(benchmark::State& state) {
    for (auto _ : state) {
        toolkit::Window window;
        window.resize(1280, 800);
        QElapsedTimer timer;
        timer.start();
        // The window loads its root's view (which makes the core) as it takes it.
        auto* screen = new shell::LaunchViewController(factory());
        window.setRootViewController(screen);
        window.show();
        while (!screen->isAppeared() && timer.elapsed() < 60000) QCoreApplication::processEvents();
        const double ms = static_cast<double>(timer.nsecsElapsed()) / 1e6;
        if (!shell::AppGlobals::shared().app() || !screen->isAppeared())
            return state.SkipWithError("the launch screen was not shown over a core");
        state.SetIterationTime(ms / 1000);
        state.counters["ms"] = ms;
    }
}

void logoFrames(benchmark::State& state) {
    if (!shell::AppGlobals::shared().app()) return state.SkipWithError("no core: run the launch first");
    int decoded = 0;
    for (auto _ : state) {
        decoded = 0;
        for (const QString& name : shell::LaunchViewController::logoFrameNames())
            if (!toolkit::ImageStore::shared().image(name, 2.0).isNull()) ++decoded;
    }
    state.counters["frames"] = decoded;
    if (decoded != shell::LaunchViewController::kLogoFrameCount) state.SkipWithError("frames missing");
}

} // namespace

BENCHMARK(launchToShown)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(logoFrames)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // A fresh account's storage, the checkout's data.
    QTemporaryDir home;
    for (const char* variable : {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME"})
        qputenv(variable, (home.path() + QLatin1Char('/') + QLatin1String(variable)).toUtf8());
    if (qEnvironmentVariableIsEmpty("VELMORA_DATA_PATH")) qputenv("VELMORA_DATA_PATH", VELMORA_DATA_DIR);
    QApplication app(argc, argv);
    platform::MainThreadQueue queue;
    toolkit::Scheduler scheduler(queue);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    shell::AppGlobals::shared().releaseCore();
    return 0;
}
