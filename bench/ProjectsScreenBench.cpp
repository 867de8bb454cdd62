// The projects screen with many projects (N = 100 and 1,000, with 100 folders), in a
// 1280 × 800 window on Qt's offscreen platform, over a project manager that lists as the
// bridge does without a core behind it.
//   reloadProjects: the list read, sorted by name, ordered and the grid reloaded and laid
//     out (goal: at most 16 ms at 1,000).
//   searchKeystroke: one key typed into the search field (and one Backspace), the list
//     filtered and the grid laid out again; the cross-dissolve is immediate here, so the
//     snapshot it paints is not counted.
//   scrollPass: the grid scrolled from the top to the end in 40-point steps, each step
//     laid out and painted, with the thumbnails read on a pool and delivered between
//     steps; counters: the mean and the longest main-thread step in milliseconds (goal:
//     at most 16 ms), the same for its three parts (the layout pass, the painting, the
//     thumbnails' delivery) and the steps of a pass.
// Instructions per project (callgrind, reloadProjects at 100 and 1,000):
//   valgrind --tool=callgrind --toggle-collect='*measuredStep*' bench_ProjectsScreenBench
//     --benchmark_filter=reloadProjects/100 (then /1000), divided by the iterations and N.
// Instructions per scroll step (callgrind, main thread): with VELMORA_BENCH_STEP_DUMPS set,
// each step's figures are zeroed before it and dumped after it, one file a step:
//   VELMORA_BENCH_STEP_DUMPS=1 valgrind --tool=callgrind --separate-threads=yes
//     --dump-instr=no bench_ProjectsScreenBench --benchmark_filter=scrollPass
// Its own main makes the QApplication the widgets need.
#include <benchmark/benchmark.h>

#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#else
#define CALLGRIND_ZERO_STATS
#define CALLGRIND_DUMP_STATS_AT(name)
#endif

#include <QApplication>
#include <QKeyEvent>
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "DroppedLogLines.h"
#include "GUI/AppShell/AppGlobals.h"
#include "GUI/Bindings/ProjectManager.h"
#include "GUI/Bindings/Testing/FakeProject.h"
#include "GUI/Projects/ProjectsViewController.h"
#include "GUI/Toolkit/CollectionView.h"
#include "GUI/Toolkit/Defaults.h"
#include "GUI/Toolkit/Layout.h"
#include "GUI/Toolkit/NavigationController.h"
#include "GUI/Toolkit/Scheduler.h"
#include "GUI/Toolkit/SearchBar.h"
#include "GUI/Toolkit/SearchController.h"
#include "GUI/Toolkit/Testing/UiEnvironment.h"
#include "GUI/Toolkit/TextField.h"
#include "GUI/Toolkit/Window.h"
#include "GUI/Toolkit/WorkQueue.h"
#include "MeasuredStep.h"
#include "OffscreenQtMain.h"

namespace projects_screen_bench {

constexpr int kFolders = 100;
constexpr double kScrollStep = 40;

const char* const kWords[] = {"House", "Kitchen", "Flat", "Studio", "Barn", "Loft", "Cottage", "Villa"};

// Lists as the bridge does (the projects of one folder, the sub-folders sorted, both
// filtered by name without regard to case), with nothing recorded.
class ListingProjectManager : public bindings::ProjectManager {
public:
    explicit ListingProjectManager(int count) {
        for (int i = 0; i < count; ++i) {
            const std::string name = std::string(kWords[i % 8]) + " " + std::to_string(i);
            auto fake = bindings::testing::FakeProject::make("uuid-" + std::to_string(i), name);
            // Dates out of order, so the sort has work to do.
            fake->modificationDate = static_cast<std::uint64_t>((i * 7919) % 100000);
            fake->area = 20.0f + static_cast<float>(i % 150);
            fake->tutorial = i == count / 2;
            fakes_.push_back(fake);
            projects_.push_back(fake->project());
            lowered_.push_back(QString::fromStdString(name).toLower());
            byPath_[fake->packagePath] = projects_.size() - 1;
        }
        for (int i = 0; i < kFolders; ++i) {
            folders_.emplace_back(std::string(kWords[i % 8]) + "s " + std::to_string(i));
            loweredFolders_.push_back(QString::fromStdString(folders_.back().title()).toLower());
        }
    }

    std::vector<bindings::Project> getProjects(const std::string& folder,
                                               const std::string& filter) override {
        if (!folder.empty()) return {};
        if (filter.empty()) return projects_;
        const QString wanted = QString::fromStdString(filter).toLower();
        std::vector<bindings::Project> listed;
        for (size_t i = 0; i < projects_.size(); ++i)
            if (lowered_[i].contains(wanted)) listed.push_back(projects_[i]);
        return listed;
    }

    std::optional<bindings::Project> getProjectByPath(const std::string& path) override {
        const auto found = byPath_.find(path);
        if (found == byPath_.end()) return std::nullopt;
        return projects_[found->second];
    }

    std::vector<bindings::Folder> getFolders(const std::string& folder, const std::string& filter) override {
        if (!folder.empty()) return {};
        if (filter.empty()) return folders_;
        const QString wanted = QString::fromStdString(filter).toLower();
        std::vector<bindings::Folder> listed;
        for (size_t i = 0; i < folders_.size(); ++i)
            if (loweredFolders_[i].contains(wanted)) listed.push_back(folders_[i]);
        return listed;
    }

private:
    std::vector<std::shared_ptr<bindings::testing::FakeProject>> fakes_;
    std::vector<bindings::Project> projects_;
    std::vector<QString> lowered_;
    std::unordered_map<std::string, size_t> byPath_;
    std::vector<bindings::Folder> folders_;
    std::vector<QString> loweredFolders_;
};

// The screen in its navigation stack in a desktop window, appeared, over `count` projects;
// its thumbnails read by a pool posting to the environment's main-thread queue, or by a
// queue that never runs.
struct ShownScreen {
    ShownScreen(int count, bool pooled) : manager(count) {
        toolkit::WorkQueue* queue = &idle;
        if (pooled) {
            pool = std::make_unique<toolkit::ThreadWorkQueue>(environment.scheduler().queue(),
                                                              toolkit::ThreadWorkQueue::Mode::Pooled);
            queue = pool.get();
        }
        shell::AppGlobals::shared().reset();
        shell::AppGlobals::shared().projectManager = &manager;
        toolkit::Defaults::standard().setFlag(
            QString::fromLatin1(projects::ProjectsViewController::kSortByNameKey), true);
        screen = new projects::ProjectsViewController(queue);
        window.resize(1280, 800);
        window.setRootViewController(new toolkit::NavigationController(screen));
        window.show();
        environment.settle();
        toolkit::layoutIfNeeded(&window);
    }
    ~ShownScreen() { shell::AppGlobals::shared().reset(); }

    toolkit::CollectionView& grid() { return *screen->collectionView(); }

    toolkit::testing::UiEnvironment environment;
    ListingProjectManager manager;
    // Declared before the window: they outlive the screen they serve.
    toolkit::FakeWorkQueue idle;
    std::unique_ptr<toolkit::ThreadWorkQueue> pool;
    toolkit::Window window;
    projects::ProjectsViewController* screen = nullptr;
};

void reloadProjects(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    bench::DroppedLogLines quiet;
    ShownScreen shown(count, false);
    for (auto _ : state) {
        bench::measuredStep([&] {
            shown.screen->reloadProjects();
            toolkit::layoutIfNeeded(&shown.grid());
        });
    }
    state.SetItemsProcessed(state.iterations() * count);
    state.counters["items"] = static_cast<double>(shown.screen->items().size());
}

void typeKey(QWidget* field, Qt::Key key, const QString& text) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(field, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(field, &release);
}

void searchKeystroke(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    bench::DroppedLogLines quiet;
    ShownScreen shown(count, false);
    toolkit::TextField* field = shown.screen->searchController()->searchBar()->field();
    field->setFocus();
    typeKey(field, Qt::Key_K, QStringLiteral("k"));
    bool typed = false;
    for (auto _ : state) {
        bench::measuredStep([&] {
            // "ki", then back to "k": a keystroke each way.
            if (typed)
                typeKey(field, Qt::Key_Backspace, QString());
            else
                typeKey(field, Qt::Key_I, QStringLiteral("i"));
            toolkit::layoutIfNeeded(&shown.window);
        });
        typed = !typed;
    }
    state.SetItemsProcessed(state.iterations() * count);
    state.counters["items_listed"] = static_cast<double>(shown.screen->items().size());
}

// One part of a scroll step, summed and at its longest, in milliseconds.
struct Phase {
    double total = 0;
    double longest = 0;
    void add(std::chrono::steady_clock::time_point from, std::chrono::steady_clock::time_point to) {
        const double ms = std::chrono::duration<double, std::milli>(to - from).count();
        total += ms;
        longest = std::max(longest, ms);
    }
};

void scrollPass(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    bench::DroppedLogLines quiet;
    ShownScreen shown(count, true);
    toolkit::testing::UiEnvironment* environment = &shown.environment;
    toolkit::ThreadWorkQueue* queue = shown.pool.get();
    toolkit::CollectionView& grid = shown.grid();
    shown.screen->reloadProjects();
    toolkit::layoutIfNeeded(&shown.window);
    const double end = grid.contentSize().height() - grid.viewport()->height();
    if (end <= 0) return state.SkipWithError("the grid does not scroll");

    Phase layout;
    Phase paint;
    Phase delivery;
    double longest = 0;
    double total = 0;
    long steps = 0;
    const bool dumpSteps = std::getenv("VELMORA_BENCH_STEP_DUMPS") != nullptr;
    for (auto _ : state) {
        bench::measuredStep([&] {
            for (double at = 0; at <= end + kScrollStep; at += kScrollStep) {
                if (dumpSteps) CALLGRIND_ZERO_STATS;
                const auto start = std::chrono::steady_clock::now();
                grid.setContentOffset(QPointF(0, std::min(at, end)));
                toolkit::layoutIfNeeded(&grid);
                const auto t1 = std::chrono::steady_clock::now();
                grid.viewport()->repaint();
                const auto t2 = std::chrono::steady_clock::now();
                // The thumbnails read meanwhile reach their cells.
                environment->settle();
                const auto t3 = std::chrono::steady_clock::now();
                if (dumpSteps) {
                    const std::string name = "step " + std::to_string(steps);
                    CALLGRIND_DUMP_STATS_AT(name.c_str());
                }
                layout.add(start, t1);
                paint.add(t1, t2);
                delivery.add(t2, t3);
                const double ms =
                    std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                        .count();
                longest = std::max(longest, ms);
                total += ms;
                ++steps;
            }
        });
        state.PauseTiming();
        queue->waitForWork();
        environment->settle();
        shown.screen->thumbnailCache().removeAllThumbnails();
        shown.screen->thumbnailCache().removeAllIndexPaths();
        grid.setContentOffset(QPointF(0, 0));
        toolkit::layoutIfNeeded(&grid);
        state.ResumeTiming();
    }
    queue->waitForWork();
    environment->settle();
    state.SetItemsProcessed(state.iterations() * count);
    state.counters["mean_step_ms"] = steps ? total / static_cast<double>(steps) : 0;
    state.counters["longest_step_ms"] = longest;
    for (const auto& [name, phase] : {std::pair<const char*, const Phase*>{"layout", &layout},
                                      {"paint", &paint},
                                      {"delivery", &delivery}}) {
        state.counters[std::string(name) + "_mean_ms"] =
            steps ? phase->total / static_cast<double>(steps) : 0;
        state.counters[std::string(name) + "_longest_ms"] = phase->longest;
    }
    state.counters["steps_per_pass"] =
        state.iterations() ? static_cast<double>(steps) / state.iterations() : 0;
}

} // namespace projects_screen_bench

BENCHMARK(projects_screen_bench::reloadProjects)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(projects_screen_bench::searchKeystroke)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(projects_screen_bench::scrollPass)->Arg(1000)->Unit(benchmark::kMillisecond)->Iterations(3);

int main(int argc, char** argv) {
    return runOffscreenBenchmarks<QApplication>(argc, argv);
}
