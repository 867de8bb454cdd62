#pragma once
// The editor's benchmarks over the real core: the core made as the launch screen makes it,
// in scratch storage, a new project holding the grid house, and a window of the given size
// shown at scale 1, ready for the editor to be presented in it. Also the event-loop helpers
// and the statistics those benchmarks report.
//
// Needs OpenGL ES: run under a virtual X server (xvfb-run -a) with EGL on Mesa's software
// rasteriser, as the GL tests run. The engine's vertex array objects are switched off, since
// the render view draws in a context of its own that shares the start-up context's buffers
// and textures but not its vertex arrays.

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QString>
#include <QTemporaryDir>
#include <algorithm>
#include <cstddef>
#include <memory>
#include <numeric>
#include <vector>

#include "Engine3D/Render/RenderDriver.h"
#include "GUI/AppShell/AppGlobals.h"
#include "GUI/AppShell/CoreFactory.h"
#include "GUI/AppShell/SampleCore.h"
#include "GUI/Bindings/Application.h"
#include "GUI/Bindings/Internal/CoreAccess.h"
#include "GUI/Bindings/ProjectManager.h"
#include "GUI/Editor/BuildViewController.h"
#include "GUI/Toolkit/DeviceProfile.h"
#include "GUI/Toolkit/Scheduler.h"
#include "GUI/Toolkit/ViewController.h"
#include "GUI/Toolkit/Window.h"
#include "Platform/MainThreadQueue.h"
#include "StartedGridProject.h"

namespace bench {

inline double milliseconds(const QElapsedTimer& timer) {
    return static_cast<double>(timer.nsecsElapsed()) / 1e6;
}

// Runs the event loop until `done` answers true or `limitMs` have passed; what `done` says then.
template <typename Done> bool processUntil(Done done, int limitMs = 20000) {
    QElapsedTimer timer;
    timer.start();
    while (!done() && timer.elapsed() < limitMs) QCoreApplication::processEvents(QEventLoop::AllEvents, 2);
    return done();
}

inline void processFor(int ms) {
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 2);
}

inline double percentile(std::vector<double> values, double p) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    const auto index = static_cast<std::size_t>(p * static_cast<double>(values.size() - 1) + 0.5);
    return values[std::min(index, values.size() - 1)];
}

inline double mean(const std::vector<double>& values) {
    return values.empty()
               ? 0
               : std::accumulate(values.begin(), values.end(), 0.0) / static_cast<double>(values.size());
}

// The core made as the launch screen makes it, its user folders in `storage`, installed in
// the application's globals with its services; false, with `error` said, without a GL
// context.
inline bool makeRealCore(const QTemporaryDir& storage, shell::RealCoreFactory& factory, QString& error) {
    for (const char* variable : {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME"})
        qputenv(variable, (storage.path() + QLatin1Char('/') + QLatin1String(variable)).toUtf8());
    engine3D::RenderDriver::setCapabilityOverride(engine3D::RenderDriver::eVertexArrayObject, false);
    if (!factory.makeContextCurrent(&error)) return false;
    shell::adoptRealCore(factory);
    shell::AppGlobals& globals = shell::AppGlobals::shared();
    globals.projectManager = &globals.app()->getProjectManager();
    return true;
}

// The real core with the grid house current and an empty window; `error` says what failed.
struct EditorBenchStage {
    QTemporaryDir storage;
    platform::MainThreadQueue queue;
    toolkit::Scheduler scheduler{queue};
    shell::RealCoreFactory factory;
    std::unique_ptr<toolkit::Window> window;
    editor::BuildViewController* screen = nullptr;
    std::size_t walls = 0;
    QString error;

    EditorBenchStage(const char* projectName, int gridCells, int storeys, int width, int height) {
        if (!makeRealCore(storage, factory, error)) return;
        shell::AppGlobals& globals = shell::AppGlobals::shared();
        if (globals.projectManager->createNewProject(projectName, "", false) < 0) {
            error = QStringLiteral("no new project");
            return;
        }
        walls = loadGridHouse(*bindings::CoreAccess::getCppObject(*globals.app()), gridCells, storeys);
        toolkit::DeviceProfile::Values values = toolkit::DeviceProfile::current().values();
        values.scale = 1;
        toolkit::DeviceProfile::current().set(values);
        window = std::make_unique<toolkit::Window>();
        window->resize(width, height);
        window->setRootViewController(new toolkit::ViewController);
        window->show();
        processFor(200);
    }
    ~EditorBenchStage() {
        window.reset();
        shell::AppGlobals::shared().releaseCore();
    }
    EditorBenchStage(const EditorBenchStage&) = delete;
    EditorBenchStage& operator=(const EditorBenchStage&) = delete;
};

} // namespace bench
