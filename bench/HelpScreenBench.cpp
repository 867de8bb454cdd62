// The help screen in a desktop window on Qt's offscreen platform, in the tests' environment
// (immediate animations, a fake clock), its pictures missing as in this build.
//   relayout: the window resized (one of 200 widths in turn, from a phone's to the whole
//     screen's), the screen's layout pass computing the grid's geometry and the grid laid
//     out and its visible cells placed (goal: well within a 16 ms frame).
//   search: one search of the 100 (two letters typed in turn over the tip and the video
//     lists), the list filtered and the grid reloaded and laid out (goal: within a 16 ms
//     frame, the wait between two keystrokes).
// Counters: the mean time of one relayout or one search, in milliseconds.
// Its own main makes the QApplication the widgets need.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QString>
#include <QStringList>
#include <chrono>

#include "DroppedLogLines.h"
#include "GUI/AppShell/AppGlobals.h"
#include "GUI/Onboarding/HelpViewController.h"
#include "GUI/Toolkit/CollectionView.h"
#include "GUI/Toolkit/Layout.h"
#include "GUI/Toolkit/NavigationController.h"
#include "GUI/Toolkit/Testing/UiEnvironment.h"
#include "GUI/Toolkit/Window.h"
#include "MeasuredStep.h"
#include "OffscreenQtMain.h"

namespace help_screen_bench {

using Clock = std::chrono::steady_clock;

constexpr int kResizes = 200;
constexpr int kSearches = 100;

struct ShownHelp {
    ShownHelp() {
        shell::AppGlobals::shared().reset();
        help = new onboarding::HelpViewController;
        window.resize(1280, 800);
        window.setRootViewController(new toolkit::NavigationController(help));
        window.show();
        environment.settle();
        toolkit::layoutIfNeeded(&window);
    }
    ~ShownHelp() { shell::AppGlobals::shared().reset(); }

    toolkit::testing::UiEnvironment environment;
    toolkit::Window window;
    onboarding::HelpViewController* help = nullptr;
};

void relayout(benchmark::State& state) {
    bench::DroppedLogLines quiet;
    ShownHelp shown;
    int step = 0;
    double seconds = 0;
    for (auto _ : state) {
        // 200 widths from 320 to 1280 points, then again.
        const int width = 320 + (step % kResizes) * (1280 - 320) / (kResizes - 1);
        ++step;
        const Clock::time_point start = Clock::now();
        bench::measuredStep([&] {
            shown.window.resize(width, 800);
            toolkit::layoutIfNeeded(&shown.window);
        });
        seconds += std::chrono::duration<double>(Clock::now() - start).count();
    }
    state.counters["ms_per_relayout"] = seconds * 1e3 / static_cast<double>(state.iterations());
    state.counters["layouts"] = shown.help->gridLayoutCount();
}
BENCHMARK(relayout)->Iterations(kResizes)->Unit(benchmark::kMillisecond);

void search(benchmark::State& state) {
    bench::DroppedLogLines quiet;
    ShownHelp shown;
    const QStringList texts{QStringLiteral("r"),  QStringLiteral("ro"), QStringLiteral("e"),
                            QStringLiteral("et"), QStringLiteral("a"),  QStringLiteral("ar"),
                            QStringLiteral("t"),  QStringLiteral("ti"), QStringLiteral("p"),
                            QStringLiteral("pl")};
    int step = 0;
    double seconds = 0;
    for (auto _ : state) {
        // Every tenth search on the other list, so both are searched.
        if (step % 10 == 0) {
            if ((step / 10) % 2 == 0)
                shown.help->didTapTipSegment(nullptr);
            else
                shown.help->didTapTutorialSegment(nullptr);
        }
        const QString text = texts.at(step % texts.size());
        ++step;
        const Clock::time_point start = Clock::now();
        bench::measuredStep([&] {
            shown.help->filterItems(text);
            toolkit::layoutIfNeeded(shown.help->collectionView());
        });
        seconds += std::chrono::duration<double>(Clock::now() - start).count();
    }
    state.counters["ms_per_search"] = seconds * 1e3 / static_cast<double>(state.iterations());
}
BENCHMARK(search)->Iterations(kSearches)->Unit(benchmark::kMillisecond);

} // namespace help_screen_bench

int main(int argc, char** argv) {
    return runOffscreenBenchmarks<QApplication>(argc, argv);
}
