// A project's screenshot library with 500 screenshots (3840 × 2160 JPEGs on disk), in a
// 1280 × 800 window on Qt's offscreen platform, over a project manager that lists the
// folder as the bridge does without a core behind it.
//   openLibrary: the screen pushed, its list read and the first screen of cells laid out
//     and painted (the pictures are decoded meanwhile on the pool, not counted).
//   scrollPass: the grid scrolled from the top to the end in 40-point steps, each step laid
//     out and painted, with the pictures decoded on a pool and delivered between steps;
//     counters: the mean and the longest main-thread step in milliseconds (goal: at most
//     16 ms), and the steps of a pass.
// Its own main makes the QApplication the widgets need.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "DroppedLogLines.h"
#include "GUI/AppShell/AppGlobals.h"
#include "GUI/Bindings/ProjectManager.h"
#include "GUI/Bindings/Testing/FakeProject.h"
#include "GUI/Projects/ScreenshotsViewController.h"
#include "GUI/Toolkit/CollectionView.h"
#include "GUI/Toolkit/Layout.h"
#include "GUI/Toolkit/NavigationController.h"
#include "GUI/Toolkit/Scheduler.h"
#include "GUI/Toolkit/Testing/UiEnvironment.h"
#include "GUI/Toolkit/ViewController.h"
#include "GUI/Toolkit/Window.h"
#include "GUI/Toolkit/WorkQueue.h"
#include "MeasuredStep.h"
#include "OffscreenQtMain.h"
#include "ScreenshotFolder.h"

namespace screenshot_library_bench {

constexpr int kScreenshots = 500;
constexpr double kScrollStep = 40;

bench::ScreenshotFolder& library() {
    static bench::ScreenshotFolder folder(kScreenshots);
    return folder;
}

class LibraryManager : public bindings::ProjectManager {
public:
    LibraryManager() : fake_(bindings::testing::FakeProject::make("uuid", "Seaside house")) {}
    std::vector<bindings::ImageLibraryEntry> getImageLibraryPaths() override {
        return {{fake_->project(), library().pathStrings}};
    }
    bindings::Project project() { return fake_->project(); }

private:
    std::shared_ptr<bindings::testing::FakeProject> fake_;
};

struct ShownLibrary {
    ShownLibrary() : pool(environment.scheduler().queue(), toolkit::ThreadWorkQueue::Mode::Pooled, 2) {
        shell::AppGlobals::shared().reset();
        shell::AppGlobals::shared().projectManager = &manager;
        root = new toolkit::ViewController();
        navigation = new toolkit::NavigationController(root);
        window.resize(1280, 800);
        window.setRootViewController(navigation);
        window.show();
        environment.settle();
    }
    ~ShownLibrary() { shell::AppGlobals::shared().reset(); }

    projects::ScreenshotsViewController* push() {
        auto* screen = new projects::ScreenshotsViewController(&pool);
        screen->setProject(manager.project());
        navigation->push(screen, false);
        toolkit::layoutIfNeeded(&window);
        return screen;
    }

    toolkit::testing::UiEnvironment environment;
    LibraryManager manager;
    // Declared before the window: it outlives the screens it serves.
    toolkit::ThreadWorkQueue pool;
    toolkit::Window window;
    toolkit::ViewController* root = nullptr;
    toolkit::NavigationController* navigation = nullptr;
};

void openLibrary(benchmark::State& state) {
    bench::DroppedLogLines quiet;
    library();
    ShownLibrary shown;
    for (auto _ : state) {
        bench::measuredStep([&] {
            projects::ScreenshotsViewController* screen = shown.push();
            screen->collectionView()->viewport()->repaint();
        });
        state.PauseTiming();
        shown.pool.waitForWork();
        shown.environment.settle();
        shown.navigation->pop(false);
        shown.environment.settle();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kScreenshots);
}

void scrollPass(benchmark::State& state) {
    bench::DroppedLogLines quiet;
    library();
    ShownLibrary shown;
    projects::ScreenshotsViewController* screen = shown.push();
    shown.environment.settle();
    toolkit::CollectionView& grid = *screen->collectionView();
    toolkit::layoutIfNeeded(&shown.window);
    const double end = grid.contentSize().height() - grid.viewport()->height();
    if (end <= 0) return state.SkipWithError("the grid does not scroll");
    double longest = 0;
    double total = 0;
    long steps = 0;
    for (auto _ : state) {
        bench::measuredStep([&] {
            for (double at = 0; at <= end + kScrollStep; at += kScrollStep) {
                const auto start = std::chrono::steady_clock::now();
                grid.setContentOffset(QPointF(0, std::min(at, end)));
                toolkit::layoutIfNeeded(&grid);
                grid.viewport()->repaint();
                // The pictures decoded meanwhile reach their cells.
                shown.environment.settle();
                const double ms =
                    std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                        .count();
                longest = std::max(longest, ms);
                total += ms;
                ++steps;
            }
        });
        state.PauseTiming();
        shown.pool.waitForWork();
        shown.environment.settle();
        grid.setContentOffset(QPointF(0, 0));
        toolkit::layoutIfNeeded(&grid);
        state.ResumeTiming();
    }
    shown.pool.waitForWork();
    shown.environment.settle();
    state.SetItemsProcessed(state.iterations() * kScreenshots);
    state.counters["mean_step_ms"] = steps ? total / static_cast<double>(steps) : 0;
    state.counters["longest_step_ms"] = longest;
    state.counters["steps_per_pass"] =
        state.iterations() ? static_cast<double>(steps) / state.iterations() : 0;
}

} // namespace screenshot_library_bench

BENCHMARK(screenshot_library_bench::openLibrary)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(screenshot_library_bench::scrollPass)->Unit(benchmark::kMillisecond)->Iterations(3);

int main(int argc, char** argv) {
    return runOffscreenBenchmarks<QApplication>(argc, argv);
}
