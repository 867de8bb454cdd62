// Scrolling a collection view: a three-column grid of 1,000 cells (100 × 120 points, a name
// and a thumbnail each) in a phone-sized window, scrolled a screen at a time from the top
// to the end and again. One iteration is one step: the content offset moved by the visible
// height, the cells that came in dequeued and configured, and the viewport painted. Counters:
// the cells built in a first pass over the grid (untimed), then the cells built and the
// allocations per step (the whole run, and the steps in the first and in the last third of
// the grid: a flat profile shows reuse works along it) and the slowest step. Runs on Qt's
// offscreen platform.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <vector>

#include "AllocationCounter.h"
#include "GUI/Toolkit/AttributedLabel.h"
#include "GUI/Toolkit/CollectionView.h"
#include "GUI/Toolkit/CollectionViewDataSource.h"
#include "GUI/Toolkit/Fonts.h"
#include "GUI/Toolkit/StyledView.h"
#include "GUI/Toolkit/ViewController.h"
#include "GUI/Toolkit/Window.h"
#include "MeasuredStep.h"
#include "OffscreenQtMain.h"

namespace {

constexpr int kItems = 1000;
const QString kCell = QStringLiteral("BenchCell");

class BenchCell : public toolkit::CollectionViewCell {
public:
    BenchCell() {
        thumbnail_ = new toolkit::StyledView(this);
        thumbnail_->setCornerRadius(8);
        name_ = new toolkit::AttributedLabel(this);
        name_->setFont(toolkit::Fonts::system(13));
        name_->setAlignment(Qt::AlignHCenter);
    }
    void configure(int item) {
        thumbnail_->setBackgroundColor(QColor::fromHsv((item * 37) % 360, 110, 225));
        name_->setText(QStringLiteral("Item %1").arg(item + 1));
    }

protected:
    void resizeEvent(QResizeEvent* event) override {
        CollectionViewCell::resizeEvent(event);
        thumbnail_->setGeometry(0, 0, width(), 100);
        name_->setGeometry(0, 100, width(), height() - 100);
    }

private:
    toolkit::StyledView* thumbnail_;
    toolkit::AttributedLabel* name_;
};

class Items : public toolkit::CollectionViewDataSource {
public:
    int built = 0;
    int numberOfItems(toolkit::CollectionView&, int) override { return kItems; }
    toolkit::CollectionViewCell* cellForItem(toolkit::CollectionView& view,
                                             const toolkit::IndexPath& path) override {
        auto* cell = static_cast<BenchCell*>(view.dequeueCell(kCell, path));
        cell->configure(path.item);
        return cell;
    }
};

class GridScreen : public toolkit::ViewController {
public:
    explicit GridScreen(Items& items) : items_(items) {}
    toolkit::CollectionView* grid = nullptr;

protected:
    void viewDidLoad() override {
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(0, 0, 0, 0);
        grid = new toolkit::CollectionView(this);
        toolkit::FlowLayout& layout = grid->collectionLayout();
        layout.setItemSize(QSizeF(100, 120));
        layout.setSectionInsets(QMarginsF(12, 12, 12, 12));
        layout.setLineSpacing(10);
        layout.setItemSpacing(10);
        Items& items = items_;
        grid->registerCell(kCell, [&items] {
            ++items.built;
            return new BenchCell();
        });
        grid->setDataSource(&items_);
        column->addWidget(grid);
    }

private:
    Items& items_;
};

double mean(const std::vector<double>& values) {
    if (values.empty()) return 0;
    double sum = 0;
    for (double value : values) sum += value;
    return sum / static_cast<double>(values.size());
}

void scrollByScreens(benchmark::State& state) {
    Items items;
    toolkit::Window window;
    window.resize(375, 667);
    auto* screen = new GridScreen(items);
    window.setRootViewController(screen);
    window.show();
    QCoreApplication::processEvents();
    toolkit::CollectionView* grid = screen->grid;
    if (!grid) return state.SkipWithError("no grid");
    toolkit::layoutIfNeeded(&window);
    const double page = grid->viewport()->height();
    const double end = grid->contentSize().height() - page;
    if (end <= 0) return state.SkipWithError("the grid does not scroll");

    // One pass over the grid first, untimed: the cells a screen needs are built then, and the
    // first paint's caches (glyphs, the styled views' pictures) filled.
    for (double at = 0; at < end + page; at += page) {
        grid->setContentOffset(QPointF(0, at));
        grid->viewport()->repaint();
    }
    grid->setContentOffset(QPointF(0, 0));
    const int builtInWarmUp = items.built;

    std::vector<double> cells;
    std::vector<double> allocations;
    std::vector<double> early; // allocations of the steps in the first third of the grid
    std::vector<double> late;  // and in the last third
    double slowest = 0;
    QElapsedTimer clock;
    for (auto _ : state) {
        double next = grid->contentOffset().y() + page;
        if (grid->contentOffset().y() >= end) {
            state.PauseTiming();
            grid->setContentOffset(QPointF(0, 0));
            grid->viewport()->repaint();
            state.ResumeTiming();
            next = page;
        }
        const int builtBefore = items.built;
        const size_t allocationsBefore = bench::allocationCount();
        clock.start();
        bench::measuredStep([&] {
            grid->setContentOffset(QPointF(0, next));
            grid->viewport()->repaint();
        });
        slowest = std::max(slowest, clock.nsecsElapsed() / 1e6);
        const auto counted = static_cast<double>(bench::allocationCount() - allocationsBefore);
        cells.push_back(items.built - builtBefore);
        allocations.push_back(counted);
        if (next < end / 3) early.push_back(counted);
        if (next > end * 2 / 3) late.push_back(counted);
    }
    state.counters["cells_built_per_step"] = mean(cells);
    state.counters["cells_built_first_pass"] = builtInWarmUp;
    state.counters["allocations_per_step"] = mean(allocations);
    state.counters["allocations_first_third"] = mean(early);
    state.counters["allocations_last_third"] = mean(late);
    state.counters["slowest_step_ms"] = slowest;
}

} // namespace

BENCHMARK(scrollByScreens)->Unit(benchmark::kMillisecond)->Iterations(2000);

int main(int argc, char** argv) {
    return runOffscreenBenchmarks<QApplication>(argc, argv);
}
