// Scrolling a scaling carousel item by item: 1,000 pages in a phone-sized window (375
// points wide, inset 30), moved one item on at each step with scrollToItem, not animated.
// One iteration is one step: the invisible scroll view moved, the carousel's offset copied
// from it (the cells that came in dequeued and placed) and every visible cell scaled and
// faded. At the end it starts again from the first item, untimed. "s_per_step" quotes a
// step; "slowest_step_ms" the slowest one. Offscreen.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <algorithm>

#include "GUI/AppShell/Carousel/ScalingCarouselCell.h"
#include "GUI/AppShell/Carousel/ScalingCarouselView.h"
#include "GUI/Toolkit/CollectionViewDataSource.h"
#include "OffscreenQtMain.h"

namespace {

constexpr int kItems = 1000;
const QString kCell = QStringLiteral("BenchPage");

class BenchPage : public shell::ScalingCarouselCell {
public:
    BenchPage() : page_(new toolkit::StyledView(this)) { setMainView(page_); }
    void configure(int item) { page_->setBackgroundColor(QColor::fromHsv((item * 37) % 360, 120, 220)); }
    void layoutSubviews() override {
        page_->setGeometry(rect());
        ScalingCarouselCell::layoutSubviews();
    }

private:
    toolkit::StyledView* page_;
};

class Pages : public toolkit::CollectionViewDataSource {
public:
    int numberOfItems(toolkit::CollectionView&, int) override { return kItems; }
    toolkit::CollectionViewCell* cellForItem(toolkit::CollectionView& view,
                                             const toolkit::IndexPath& path) override {
        auto* cell = static_cast<BenchPage*>(view.dequeueCell(kCell, path));
        cell->configure(path.item);
        return cell;
    }
};

void scrollItemByItem(benchmark::State& state) {
    Pages pages;
    QWidget window;
    window.resize(375, 667);
    auto* carousel = new shell::ScalingCarouselView(&window);
    carousel->setGeometry(0, 100, 375, 400);
    carousel->registerCell(kCell, [] { return new BenchPage(); });
    carousel->setInset(30);
    carousel->setDataSource(&pages);
    window.show();
    QCoreApplication::processEvents();
    toolkit::layoutIfNeeded(&window);
    if (carousel->invisibleScrollView()->contentSize().width() <= 0) return state.SkipWithError("no pages");

    using Position = toolkit::CollectionView::ScrollPosition;
    int item = 0;
    double slowest = 0;
    QElapsedTimer clock;
    for (auto _ : state) {
        if (++item >= kItems) {
            state.PauseTiming();
            item = 0;
            carousel->scrollToItem(toolkit::IndexPath{0, 0}, Position::None, false);
            state.ResumeTiming();
        }
        clock.start();
        carousel->scrollToItem(toolkit::IndexPath{0, item}, Position::None, false);
        slowest = std::max(slowest, double(clock.nsecsElapsed()) / 1e6);
    }
    if (carousel->centeredCellIndex() != toolkit::IndexPath{0, item})
        return state.SkipWithError("the carousel did not follow its items");
    state.counters["s_per_step"] =
        benchmark::Counter(1, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.counters["slowest_step_ms"] = slowest;
}

} // namespace

BENCHMARK(scrollItemByItem)->Unit(benchmark::kMicrosecond)->Iterations(5000);

int main(int argc, char** argv) {
    return runOffscreenBenchmarks<QApplication>(argc, argv);
}
