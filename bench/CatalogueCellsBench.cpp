// The catalogue browser's cells. configureMaterialCells: N material cells (N = 100 and
// 1,000) each configured with an imported material whose 256 × 256 picture is decoded and
// recoloured with its overlay colour, one iteration configuring all N. scrollObjectGrid: a
// three-column grid of N object cells in a phone-sized window, scrolled a screen at a time
// from the top to the end, one iteration the whole way (the cells that come in dequeued
// and configured, the viewport painted). Counters: items per second, and for the grid the
// cells built. Runs on Qt's offscreen platform; its own main makes the QApplication the
// widgets need.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <memory>
#include <vector>

#include "GUI/Bindings/Testing/CatalogueRecords.h"
#include "GUI/EditorPanels/ObjCell.h"
#include "GUI/EditorPanels/TextureCell.h"
#include "GUI/Toolkit/CollectionView.h"
#include "GUI/Toolkit/CollectionViewDataSource.h"
#include "GUI/Toolkit/Layout.h"
#include "GUI/Toolkit/Testing/UiEnvironment.h"
#include "GUI/Toolkit/ViewController.h"
#include "GUI/Toolkit/Window.h"
#include "MeasuredStep.h"
#include "OffscreenQtMain.h"

namespace catalogue_cells_bench {

// Both benchmarks build their records, widgets and pictures before the timed loop, so that only
// configuring, scrolling and painting are measured. The first hands its records straight to the
// cells. The second lets the grid ask a data source for each cell, while the factory registered by
// the screen counts the cells it makes into that same data source. The count is read back once the
// loop ends.
constexpr int kThumbnailSide = 256;

// A picture as a material's thumbnail: a gradient with a few stripes.
QString writeThumbnail(const QTemporaryDir& folder) {
    QImage image(kThumbnailSide, kThumbnailSide, QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient gradient(0, 0, kThumbnailSide, kThumbnailSide);
    gradient.setColorAt(0, QColor(0xd8, 0xc8, 0xa8));
    gradient.setColorAt(1, QColor(0x8a, 0x6a, 0x48));
    painter.fillRect(image.rect(), gradient);
    painter.setPen(QPen(QColor(0x5a, 0x40, 0x2a), 3));
    // Eight slanted stripes, at y = 16, 48 and so on to 240, each dropping 8 pixels from left to
    // right.
    for (int y = 16; y < kThumbnailSide; y += 32) painter.drawLine(0, y, kThumbnailSide, y + 8);
    // Painting has to be finished before the image is saved, while the painter is still in scope.
    painter.end();
    const QString path = folder.filePath(QStringLiteral("thumbnail.png"));
    image.save(path);
    return path;
}

void configureMaterialCells(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    toolkit::testing::UiEnvironment environment;
    // Deletes its folder when destroyed, so it has to outlive the timed loop: the records hold
    // only the path of the picture.
    QTemporaryDir folder;
    const std::string path = writeThumbnail(folder).toStdString();
    std::vector<bindings::MaterialInformation> records;
    records.reserve(count);
    for (int i = 0; i < count; ++i) {
        bindings::testing::CatalogueRecords::Material fields{"Photo_" + std::to_string(i), "Peintures"};
        fields.imported = true;
        fields.filePath = path;
        // Seven overlay colours in turn that differ in red alone: record 10 gets 3 / 7, about
        // 0.43. The picture file is the same for all.
        fields.overlayColor = bindings::Rgb{(i % 7) / 7.0f, 0.4f, 0.8f};
        records.push_back(bindings::testing::CatalogueRecords::material(fields));
    }
    QWidget host;
    host.resize(400, 400);
    std::vector<editorpanels::TextureCell*> cells;
    for (int i = 0; i < count; ++i) {
        // Parented to the host, which deletes the cells; the vector only points to them. The host
        // is never shown.
        auto* cell = new editorpanels::TextureCell(&host);
        cell->resize(100, 100);
        cells.push_back(cell);
    }
    const QString category = QStringLiteral("Peintures");
    // From the second iteration on, each cell is given again the record it already shows.
    for (auto _ : state) {
        bench::measuredStep([&] {
            for (int i = 0; i < count; ++i) cells[i]->configure(records[i], category);
        });
    }
    state.SetItemsProcessed(state.iterations() * count);
}

class ObjectItems : public toolkit::CollectionViewDataSource {
public:
    ObjectItems(bindings::testing::CatalogueRecords& records, int count) {
        objects.reserve(count);
        // The last field is true for objects 0, 3, 6 and so on, a third of them.
        for (int i = 0; i < count; ++i)
            objects.push_back(
                records.object({"Object_" + std::to_string(i), "Object", "Salon", {}, i % 3 == 0}));
        thumbnail = QImage(200, 200, QImage::Format_ARGB32_Premultiplied);
        thumbnail.fill(QColor(0x6b, 0x8f, 0xb8));
        // At ratio 2 the 200-pixel picture measures 100 × 100 logical units, the item size of the
        // grid.
        thumbnail.setDevicePixelRatio(2);
    }
    int numberOfItems(toolkit::CollectionView&, int) override { return static_cast<int>(objects.size()); }
    toolkit::CollectionViewCell* cellForItem(toolkit::CollectionView& view,
                                             const toolkit::IndexPath& path) override {
        auto* cell = view.dequeueCell<editorpanels::ObjCell>(
            QString::fromLatin1(editorpanels::ObjCell::kReuseIdentifier), path);
        cell->setDragIndexPath(path);
        cell->configure(objects[static_cast<size_t>(path.item)]);
        // One picture made in memory serves every cell, so the data source reads no image file
        // while scrolling.
        cell->objectImageView()->setImage(thumbnail);
        return cell;
    }

    std::vector<bindings::ObjectInformation> objects;
    QImage thumbnail;
    // Raised by the cell factory and never reset, so it also includes cells built by the first
    // layout and by the jumps back to the top.
    int built = 0;
};

// Keeps a reference to the items, which must outlive it and its grid.
class GridScreen : public toolkit::ViewController {
public:
    explicit GridScreen(ObjectItems& items) : items_(items) {}
    // Null until viewDidLoad has run.
    toolkit::CollectionView* grid = nullptr;

protected:
    void viewDidLoad() override {
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(0, 0, 0, 0);
        grid = new toolkit::CollectionView(this);
        toolkit::FlowLayout& layout = grid->collectionLayout();
        // Three columns fit: 375 less the insets leaves 351, three items with two gaps take 320,
        // and a fourth would need 430.
        layout.setItemSize(QSizeF(100, 100));
        layout.setSectionInsets(QMarginsF(12, 12, 12, 12));
        layout.setLineSpacing(10);
        layout.setItemSpacing(10);
        // The factory captures the items themselves instead of the controller, so it depends only
        // on their lifetime.
        ObjectItems& items = items_;
        grid->registerCell(QString::fromLatin1(editorpanels::ObjCell::kReuseIdentifier), [&items] {
            ++items.built;
            return new editorpanels::ObjCell();
        });
        grid->setDataSource(&items_);
        column->addWidget(grid);
    }

private:
    ObjectItems& items_;
};

void scrollObjectGrid(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    toolkit::testing::UiEnvironment environment;
    bindings::testing::CatalogueRecords records;
    // Declared before the window, and so destroyed after it, because the grid keeps using the
    // items.
    ObjectItems items(records, count);
    toolkit::Window window;
    window.resize(375, 667);
    auto* screen = new GridScreen(items);
    window.setRootViewController(screen);
    window.show();
    QCoreApplication::processEvents();
    toolkit::CollectionView* grid = screen->grid;
    if (!grid) return state.SkipWithError("no grid");
    // The viewport height and content size read below are only meaningful once the layout has run.
    toolkit::layoutIfNeeded(&window);
    const double page = grid->viewport()->height();
    // The largest offset. With 100 objects there are 34 rows, 3,754 high; a viewport of 667 leaves
    // 3,087.
    const double end = grid->contentSize().height() - page;
    if (end <= 0) return state.SkipWithError("the grid does not scroll");
    for (auto _ : state) {
        bench::measuredStep([&] {
            // The extra page in the bound makes the last step reach or pass the end. With the
            // figures above the offsets run from 0 to 3,335; stopping at the end alone would leave
            // off at 2,668, short of the last rows.
            for (double at = 0; at < end + page; at += page) {
                grid->setContentOffset(QPointF(0, at));
                // Paints at once, inside the timed step; update() would only schedule it for the
                // event loop.
                grid->viewport()->repaint();
            }
        });
        // The return to the top is untimed, and lets each iteration travel the same way.
        state.PauseTiming();
        grid->setContentOffset(QPointF(0, 0));
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * count);
    state.counters["cells_built"] = items.built;
}

} // namespace catalogue_cells_bench

BENCHMARK(catalogue_cells_bench::configureMaterialCells)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(catalogue_cells_bench::scrollObjectGrid)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    return runOffscreenBenchmarks<QApplication>(argc, argv);
}
