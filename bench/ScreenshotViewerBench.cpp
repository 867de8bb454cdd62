// The full-screen screenshot viewer opened on 20 and on 100 screenshots (3840 × 2160 JPEGs
// on disk), in a 1280 × 800 window on Qt's offscreen platform, over a project manager that
// lists the folder as the bridge does without a core behind it.
//   openViewer/N: the viewer pushed, laid out and painted on its middle page, and the
//     pictures it asked for decoded and shown (goal: one action, 100 ms);
//     counter added_rss_mb: the resident memory the first opening adds (VmRSS: the
//     pictures are malloc'd, which the allocation counter misses); held_pictures_mb: the
//     bytes of the pictures its pages hold.
//     Goal: at most about three full-size pictures (about 100 MB) at either count.
// Its own main makes the QApplication the widgets need.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "DroppedLogLines.h"
#include "GUI/AppShell/AppGlobals.h"
#include "GUI/Bindings/ProjectManager.h"
#include "GUI/Bindings/Testing/FakeProject.h"
#include "GUI/Projects/ScreenshotViewerViewController.h"
#include "GUI/Toolkit/Layout.h"
#include "GUI/Toolkit/NavigationController.h"
#include "GUI/Toolkit/Scheduler.h"
#include "GUI/Toolkit/Testing/UiEnvironment.h"
#include "GUI/Toolkit/ViewController.h"
#include "GUI/Toolkit/Window.h"
#include "GUI/Toolkit/WorkQueue.h"
#include "GUI/Toolkit/ZoomView.h"
#include "MeasuredStep.h"
#include "OffscreenQtMain.h"
#include "ScreenshotFolder.h"

namespace screenshot_viewer_bench {

constexpr int kMostScreenshots = 100;

bench::ScreenshotFolder& library() {
    static bench::ScreenshotFolder folder(kMostScreenshots);
    return folder;
}

// The resident set of the process, in bytes.
double residentBytes() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0) return std::stod(line.substr(6)) * 1024.0;
    return 0;
}

struct ShownViewer {
    ShownViewer() : queue(environment.scheduler().queue()) {
        shell::AppGlobals::shared().reset();
        root = new toolkit::ViewController();
        navigation = new toolkit::NavigationController(root);
        window.resize(1280, 800);
        window.setRootViewController(navigation);
        window.show();
        environment.settle();
    }
    ~ShownViewer() { shell::AppGlobals::shared().reset(); }

    projects::ScreenshotViewerViewController* open(int count) {
        auto* viewer = new projects::ScreenshotViewerViewController(&queue);
        const std::vector<QString> paths(library().paths.begin(), library().paths.begin() + count);
        viewer->setupViewer(fake->project(), paths, QStringLiteral("Seaside house"), {0, count / 2}, nullptr);
        navigation->push(viewer, false);
        toolkit::layoutIfNeeded(&window);
        queue.waitForWork();
        environment.settle();
        window.repaint();
        return viewer;
    }
    void close() {
        navigation->pop(false);
        environment.settle();
        queue.waitForWork();
        environment.settle();
    }

    toolkit::testing::UiEnvironment environment;
    std::shared_ptr<bindings::testing::FakeProject> fake =
        bindings::testing::FakeProject::make("uuid", "Seaside house");
    // Declared before the window: it outlives the screens it serves.
    toolkit::ThreadWorkQueue queue;
    toolkit::Window window;
    toolkit::ViewController* root = nullptr;
    toolkit::NavigationController* navigation = nullptr;
};

void openViewer(benchmark::State& state) {
    bench::DroppedLogLines quiet;
    const int count = static_cast<int>(state.range(0));
    library();
    ShownViewer shown;
    // Once before measuring, so the decoder's and the painter's first-use costs are paid;
    // the memory it adds is the first opening's (later ones reuse what it freed).
    const double before = residentBytes();
    projects::ScreenshotViewerViewController* first = shown.open(count);
    const double added = residentBytes() - before;
    double held = 0;
    for (int i = 0; i < first->pageCount(); ++i)
        held += static_cast<double>(first->page(i)->image().sizeInBytes());
    shown.close();
    for (auto _ : state) {
        bench::measuredStep([&] { shown.open(count); });
        state.PauseTiming();
        shown.close();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * count);
    state.counters["added_rss_mb"] = added / (1024.0 * 1024.0);
    state.counters["held_pictures_mb"] = held / (1024.0 * 1024.0);
}

} // namespace screenshot_viewer_bench

BENCHMARK(screenshot_viewer_bench::openViewer)
    ->Arg(20)
    ->Arg(100)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

int main(int argc, char** argv) {
    return runOffscreenBenchmarks<QApplication>(argc, argv);
}
