// The avatar picker with a large catalogue: 500 avatars in 20 series (25 a series, a third
// of them locked, every tenth special), from the list's answer to the first painted table:
// the rows built, the table laid out and every visible row's strip of tiles configured and
// painted. The goal is under 50 ms, an action's budget with room to spare (100 ms). The
// tiles' pictures are asked of an image cache whose downloads never answer: the decoding
// and scaling run on the cache's worker in the application, not on the main thread timed
// here. Runs on Qt's offscreen platform in the tests' environment.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <memory>
#include <string>
#include <vector>

#include "GUI/Account/AvatarPickerViewController.h"
#include "GUI/Community/CommunityImageLoading.h"
#include "GUI/Toolkit/ImageCache.h"
#include "GUI/Toolkit/ImageFetcher.h"
#include "GUI/Toolkit/Layout.h"
#include "GUI/Toolkit/NavigationController.h"
#include "GUI/Toolkit/TableView.h"
#include "GUI/Toolkit/Testing/UiEnvironment.h"
#include "GUI/Toolkit/Window.h"
#include "GUI/Toolkit/WorkQueue.h"
#include "MeasuredStep.h"
#include "OffscreenQtMain.h"

namespace avatar_picker_bench {

constexpr int kSeries = 20;
constexpr int kPerSeries = 25;

// Takes every request and never answers: the pictures stay on their way.
class SilentFetcher : public toolkit::ImageFetcher {
public:
    bool fetch(const QUrl&, int64_t, Reply) override { return true; }
};

std::vector<community::Avatar> catalogue() {
    std::vector<community::Avatar> avatars;
    for (int s = 0; s < kSeries; ++s) {
        for (int i = 0; i < kPerSeries; ++i) {
            community::Avatar avatar;
            const int n = s * kPerSeries + i;
            avatar.id = "serie" + std::to_string(s) + "_item_" + std::to_string(i);
            avatar.imageUrl =
                community::Address::fromText("https://avatars.velmora.example/" + avatar.id + ".png");
            avatar.isUnlocked = n % 3 != 0;
            avatar.isSpecial = n % 10 == 0;
            avatar.serie = "serie" + std::to_string(s);
            avatar.rankUnlockValue = (kPerSeries - i) % 5;
            avatar.trophyUnlockPercent = (n * 7) % 100;
            avatars.push_back(std::move(avatar));
        }
    }
    return avatars;
}

void answerToFirstPaint(benchmark::State& state) {
    toolkit::testing::UiEnvironment environment;
    SilentFetcher fetcher;
    toolkit::FakeWorkQueue work;
    toolkit::ImageCache cache(fetcher, work, QString());
    community::setCommunityImageCache(&cache);
    const std::vector<community::Avatar> avatars = catalogue();
    int64_t rows = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto window = std::make_unique<toolkit::Window>();
        window->resize(414, 896);
        auto* picker = new account::AvatarPickerViewController;
        window->setRootViewController(new toolkit::NavigationController(picker));
        window->show();
        environment.settle();
        toolkit::layoutIfNeeded(window.get());
        state.ResumeTiming();
        bench::measuredStep([&] {
            picker->handleAvatarList(avatars, std::nullopt);
            toolkit::layoutIfNeeded(window.get());
            const QPixmap painted = picker->tableView()->grab();
            benchmark::DoNotOptimize(painted.cacheKey());
        });
        state.PauseTiming();
        rows = static_cast<int64_t>(picker->avatarDatabase().size());
        window.reset();
        while (work.drain() > 0) {
        }
        state.ResumeTiming();
    }
    community::setCommunityImageCache(nullptr);
    state.counters["rows"] = static_cast<double>(rows);
    state.SetItemsProcessed(state.iterations() * kSeries * kPerSeries);
}

} // namespace avatar_picker_bench

BENCHMARK(avatar_picker_bench::answerToFirstPaint)->Unit(benchmark::kMillisecond)->MinTime(1.0);

int main(int argc, char** argv) {
    return runOffscreenBenchmarks<QApplication>(argc, argv);
}
