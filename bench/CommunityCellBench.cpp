// The community project grid's cells: 1,000 projects, each configured into one of a
// screenful of reused project cells (title, anonymous or named author, badge, download
// mark, like count, poster), laid out and painted, as a grid does when a row of new cells
// comes in. The posters are in the image cache's memory already (50 originals of 400 ×
// 300 pixels, shared round the projects): a step pays for scaling one to the cell's size,
// not for a download. One iteration is one cell on the main thread (configure, lay out,
// paint); the goal is under 500 µs, so that a row of new cells fits a 16 ms frame. The
// scaling runs on the cache's worker in the application: it is left out of the time and
// given as a counter of its own, with the slowest cell. Runs on Qt's offscreen platform.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QBuffer>
#include <QElapsedTimer>
#include <QPainter>
#include <QTemporaryDir>
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "GUI/Community/CommunityImageLoading.h"
#include "GUI/Community/CommunityProjectCell.h"
#include "GUI/Toolkit/ImageCache.h"
#include "GUI/Toolkit/ImageFetcher.h"
#include "GUI/Toolkit/ImageView.h"
#include "GUI/Toolkit/WorkQueue.h"
#include "MeasuredStep.h"
#include "OffscreenQtMain.h"

namespace community_cell_bench {

constexpr int kProjects = 1000;
constexpr int kPosters = 50;
constexpr int kCells = 12; // a screenful
const QSize kCellSize(170, 226);

// Answers every fetch at once with a poster drawn from the address.
class PosterFetcher : public toolkit::ImageFetcher {
public:
    bool fetch(const QUrl& url, int64_t, Reply reply) override {
        QImage image(400, 300, QImage::Format_RGB32);
        image.fill(QColor::fromHsv(int(qHash(url.toString()) % 360), 120, 220));
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        reply(bytes, {});
        return true;
    }
};

std::string posterAddress(int index) {
    return "https://images.example.com/posters/" + std::to_string(index % kPosters) + ".png";
}

community::CommunityProject projectAt(int index) {
    community::CommunityProject project;
    project.id = index + 1;
    project.title = "Project number " + std::to_string(index + 1);
    if (index % 7 == 0) project.tags = {"Loft", "bestoftheweek"};
    project.hasVMRAFile = index % 2;
    project.likesCount = int64_t(index) * 997;
    community::CommunityUser owner;
    owner.id = index % 40;
    owner.login = "member" + std::to_string(index % 40);
    owner.thirdPartyAnonymous = index % 5 == 0;
    project.owner = owner;
    community::CommunityImage poster;
    poster.urls.sliderSize = community::Address::fromText(posterAddress(index));
    project.poster = poster;
    return project;
}

void configureLayOutAndPaint(benchmark::State& state) {
    QTemporaryDir folder;
    PosterFetcher fetcher;
    toolkit::FakeWorkQueue work;
    toolkit::ImageCache cache(fetcher, work, folder.path());
    community::setCommunityImageCache(&cache);

    QWidget window;
    window.resize(kCellSize.width() * 3 + 40, kCellSize.height() * 4 + 50);
    std::vector<community::CommunityProjectCell*> cells;
    for (int i = 0; i < kCells; ++i) {
        auto* cell = new community::CommunityProjectCell(&window);
        cell->setGeometry(
            QRect(QPoint(10 + (i % 3) * (kCellSize.width() + 10), 10 + (i / 3) * (kCellSize.height() + 10)),
                  kCellSize));
        cells.push_back(cell);
    }
    window.show();
    std::vector<community::CommunityProject> projects;
    for (int i = 0; i < kProjects; ++i) projects.push_back(projectAt(i));
    // The posters in memory: each original fetched and decoded once, untimed.
    for (int i = 0; i < kPosters; ++i) cells[0]->configure(projects[size_t(i)], false);
    while (work.drain() > 0) {
    }

    QImage canvas(kCellSize * 2, QImage::Format_ARGB32_Premultiplied);
    canvas.setDevicePixelRatio(2);
    int next = 0;
    double slowest = 0;
    double scaling = 0;
    int missing = 0;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        community::CommunityProjectCell* cell = cells[size_t(next % kCells)];
        const community::CommunityProject& project = projects[size_t(next % kProjects)];
        double scaled = 0;
        bench::measuredStep([&] {
            cell->beginReuse();
            cell->configure(project, false);
            // The poster's scaling is the cache's worker's, off the main thread in the
            // application: timed apart.
            state.PauseTiming();
            QElapsedTimer worker;
            worker.start();
            while (work.drain() > 0) {
            }
            scaled = double(worker.nsecsElapsed()) / 1000.0;
            state.ResumeTiming();
            canvas.fill(Qt::transparent);
            QPainter painter(&canvas);
            cell->render(&painter);
        });
        if (cell->thumbnailImageView()->image().isNull()) ++missing;
        scaling += scaled;
        slowest = std::max(slowest, double(timer.nsecsElapsed()) / 1000.0 - scaled);
        ++next;
    }
    state.counters["worker_scaling_us"] = scaling / std::max(1, next);
    state.counters["slowest_cell_us"] = slowest;
    state.counters["cells_without_poster"] = missing;
    community::setCommunityImageCache(nullptr);
}

} // namespace community_cell_bench

BENCHMARK(community_cell_bench::configureLayOutAndPaint)->Unit(benchmark::kMicrosecond)->Iterations(1000);

int main(int argc, char** argv) {
    return runOffscreenBenchmarks<QApplication>(argc, argv);
}
