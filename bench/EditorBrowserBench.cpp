// The editor's catalogue browser over the bridge's recording doubles, in a 390 × 844
// window on Qt's offscreen platform:
//
// - BM_ReloadAndScrollToEnd/1000: a material list of 1,000 imported materials (each a
//   256 × 256 picture decoded from its file) reloaded, then scrolled a screen at a time to
//   its end, the viewport painted at each step. Counter: items per second.
// - BM_SearchKeystroke/N (N = 1,000 and 10,000 objects): one key typed into the header's
//   search field; the catalogue's answer (the double holds the N results ready) replaces
//   the results and the grid reloads and paints its first screen. Goal: 16 ms (a frame) at
//   1,000.
//
// The doubles answer at once, so the time is the editor's own and the grid's.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QKeyEvent>
#include <QPainter>
#include <QTemporaryDir>
#include <iostream>
#include <memory>
#include <streambuf>
#include <string>

#include "GUI/AppShell/AppGlobals.h"
#include "GUI/Bindings/Testing/CallLog.h"
#include "GUI/Bindings/Testing/CatalogueRecords.h"
#include "GUI/Bindings/Testing/RecordingDatabaseManager.h"
#include "GUI/Bindings/Testing/RecordingWrappers.h"
#include "GUI/Editor/BuildViewController.h"
#include "GUI/Editor/EditorPresentation.h"
#include "GUI/EditorPanels/BrowserHeader.h"
#include "GUI/EditorPanels/ToolBar.h"
#include "GUI/EditorPanels/ToolBarButton.h"
#include "GUI/Toolkit/CollectionView.h"
#include "GUI/Toolkit/Layout.h"
#include "GUI/Toolkit/Scheduler.h"
#include "GUI/Toolkit/SearchBar.h"
#include "GUI/Toolkit/TextField.h"
#include "GUI/Toolkit/ViewController.h"
#include "GUI/Toolkit/Window.h"
#include "MeasuredStep.h"
#include "OffscreenQtMain.h"
#include "Platform/MainThreadQueue.h"

namespace editor_browser_bench {

using editorpanels::Category;
using editorpanels::CollectionType;
using editorpanels::ContentMode;

constexpr int kThumbnailSide = 256;

void processFor(int ms) {
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 2);
}

// A material's picture: a gradient with stripes, as a photo of a surface compresses.
QString writeThumbnail(const QTemporaryDir& folder) {
    QImage image(kThumbnailSide, kThumbnailSide, QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient gradient(0, 0, kThumbnailSide, kThumbnailSide);
    gradient.setColorAt(0, QColor(0xd8, 0xc8, 0xa8));
    gradient.setColorAt(1, QColor(0x8a, 0x6a, 0x48));
    painter.fillRect(image.rect(), gradient);
    painter.setPen(QPen(QColor(0x5a, 0x40, 0x2a), 3));
    for (int y = 16; y < kThumbnailSide; y += 32) painter.drawLine(0, y, kThumbnailSide, y + 8);
    painter.end();
    const QString path = folder.filePath(QStringLiteral("thumbnail.png"));
    image.save(path);
    return path;
}

// The editor over the recording doubles, presented in a window, in the 3D view.
struct BrowserBench {
    platform::MainThreadQueue queue;
    toolkit::Scheduler scheduler{queue};
    bindings::testing::CallLog log;
    bindings::testing::CatalogueRecords records;
    bindings::testing::RecordingApplication* app = nullptr;
    std::unique_ptr<toolkit::Window> window;
    editor::BuildViewController* screen = nullptr;
    QTemporaryDir folder;

    BrowserBench() {
        shell::AppGlobals& globals = shell::AppGlobals::shared();
        shell::CoreObjects core;
        core.platformSpecifications = std::make_unique<bindings::testing::RecordingPlatformSpecifications>();
        auto recording = std::make_unique<bindings::testing::RecordingApplication>(log);
        app = recording.get();
        core.app = std::move(recording);
        core.objectPreviewScene = std::make_unique<bindings::testing::RecordingObjectPreviewScene>(log);
        globals.adoptCore(std::move(core));
        globals.projectManager = &globals.app()->getProjectManager();
        app->answers.editionModeState = bindings::EditionModeState::e3D;

        window = std::make_unique<toolkit::Window>();
        window->resize(390, 844);
        window->setRootViewController(new toolkit::ViewController);
        window->show();
        processFor(100);
        screen = new editor::BuildViewController;
        editor::presentEditor(*window->rootViewController(), screen, false);
        processFor(300);
    }
    ~BrowserBench() {
        window.reset();
        shell::AppGlobals::shared().releaseCore();
    }

    toolkit::CollectionView& grid() { return *screen->outlets().browserCollectionView; }

    // The materials browser open on a list of `count` imported materials.
    void openMaterialList(int count) {
        const std::string path = writeThumbnail(folder).toStdString();
        std::vector<bindings::MaterialInformation> materials;
        materials.reserve(count);
        for (int i = 0; i < count; ++i) {
            bindings::testing::CatalogueRecords::Material fields{"Photo_" + std::to_string(i),
                                                                 "ImportedMaterials"};
            fields.imported = true;
            fields.filePath = path;
            materials.push_back(bindings::testing::CatalogueRecords::material(fields));
        }
        screen->outlets().toolBar->texturesButton()->click();
        processFor(700);
        screen->state.materials = std::move(materials);
        screen->state.category = QStringLiteral("Bench");
        screen->state.collectionType = CollectionType::texture;
        grid().reloadData();
        processFor(100);
        toolkit::layoutIfNeeded(window.get());
    }

    // The furniture browser searching, the double answering `count` objects to any text.
    void openObjectSearch(int count) {
        std::vector<bindings::ObjectInformation> objects;
        objects.reserve(count);
        for (int i = 0; i < count; ++i)
            objects.push_back(records.object({"Object_" + std::to_string(i), "Object", "Salon"}));
        for (const char* typed : {"s", "so"}) app->databaseManager.answers.objectSearches[typed] = objects;
        screen->outlets().toolBar->objectsButton()->click();
        processFor(700);
        screen->outlets().browserHeader->searchButton()->click();
        processFor(700);
        toolkit::layoutIfNeeded(window.get());
    }
    void closeBrowser() {
        screen->state.filteredObjects.clear();
        screen->outlets().browserHeader->searchBar()->setText(QString());
        screen->state.contentMode = ContentMode::collection;
        for (editorpanels::ToolBarButton* button :
             {screen->outlets().toolBar->texturesButton(), screen->outlets().toolBar->objectsButton()})
            if (button->isSelected()) button->click();
        processFor(700);
    }
};

BrowserBench* gBench = nullptr;

void BM_ReloadAndScrollToEnd(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    BrowserBench& bench = *gBench;
    bench.openMaterialList(count);
    toolkit::CollectionView& grid = bench.grid();
    const double page = grid.viewport()->height();
    for (auto _ : state) {
        bench::measuredStep([&] {
            grid.reloadData();
            toolkit::layoutIfNeeded(&grid);
            const double end = grid.contentSize().height() - page;
            for (double at = 0; at < end + page; at += page) {
                grid.setContentOffset(QPointF(0, at));
                toolkit::layoutIfNeeded(&grid);
                grid.viewport()->repaint();
            }
        });
        state.PauseTiming();
        grid.setContentOffset(QPointF(0, 0));
        bench.log.clear();
        state.ResumeTiming();
    }
    if (grid.contentSize().height() <= page) state.SkipWithError("the list does not scroll");
    state.counters["cells_shown"] = grid.visibleCells().size();
    state.SetItemsProcessed(state.iterations() * count);
    bench.closeBrowser();
}

void BM_SearchKeystroke(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    BrowserBench& bench = *gBench;
    bench.openObjectSearch(count);
    toolkit::TextField* field = bench.screen->outlets().browserHeader->searchBar()->field();
    field->setFocus();
    for (auto _ : state) {
        state.PauseTiming();
        field->setText(QStringLiteral("s"));
        field->end(false);
        bench.screen->state.filteredObjects.clear();
        state.ResumeTiming();
        bench::measuredStep([&] {
            // One key, as the keyboard types it: the field's edit, the search, the grid.
            QKeyEvent press(QEvent::KeyPress, Qt::Key_O, Qt::NoModifier, QStringLiteral("o"));
            QCoreApplication::sendEvent(field, &press);
            QKeyEvent release(QEvent::KeyRelease, Qt::Key_O, Qt::NoModifier, QStringLiteral("o"));
            QCoreApplication::sendEvent(field, &release);
            toolkit::layoutIfNeeded(&bench.grid());
            bench.grid().viewport()->repaint();
        });
    }
    if (bench.screen->state.filteredObjects.size() != static_cast<size_t>(count) ||
        bench.grid().visibleCells().isEmpty())
        state.SkipWithError("the search did not list the results");
    state.counters["cells_shown"] = bench.grid().visibleCells().size();
    state.counters["results"] = count;
    bench.closeBrowser();
}

} // namespace editor_browser_bench

BENCHMARK(editor_browser_bench::BM_ReloadAndScrollToEnd)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(editor_browser_bench::BM_SearchKeystroke)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    return runOffscreenBenchmarksOnStage<QApplication>(argc, argv, editor_browser_bench::gBench);
}
