// The quantities screen over a large project. loadAndScroll: N rooms (N = 20 and 200)
// with 20 materials each, and the 20 materials of the project; one iteration makes the
// screen, loads the two lists through the bridge (written as JSON and decoded), lays out
// the materials list, switches to the rooms list and scrolls it a page at a time from the
// top to the end (the rows that come in dequeued and configured, the viewport painted).
// Counter: rows of the rooms list per second; per row, the cost should not grow with N
// (callgrind over measuredStep). Runs on Qt's offscreen platform with the recording core
// of the bridge's test kit; its own main makes the QApplication the widgets need.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "GUI/AppShell/AppGlobals.h"
#include "GUI/Bindings/Testing/CallLog.h"
#include "GUI/Bindings/Testing/RecordingWrappers.h"
#include "GUI/EditorPanels/MetreViewController.h"
#include "GUI/Toolkit/Layout.h"
#include "GUI/Toolkit/NavigationController.h"
#include "GUI/Toolkit/Testing/UiEnvironment.h"
#include "GUI/Toolkit/Window.h"
#include "MeasuredStep.h"
#include "OffscreenQtMain.h"

namespace quantities_bench {

constexpr int kMaterialsPerRoom = 20;

const char* const kCategories[] = {"Peintures", "PapiersPeint", "BoisEtParquet", "Carrelage", "Pierres"};

std::vector<bindings::MaterialQuantity> projectMaterials() {
    std::vector<bindings::MaterialQuantity> materials;
    for (int i = 0; i < kMaterialsPerRoom; ++i) {
        bindings::MaterialQuantity material;
        material.name = "material_" + std::to_string(i);
        material.category = kCategories[i % 5];
        material.fileName = "";
        material.overlayColor = {255, 255, 255};
        material.surface = 3.5f + static_cast<float>(i);
        if (i % 5 == 1) {
            material.rolls = 4.0f;
            material.rollsJoined = 5.0f;
        }
        materials.push_back(material);
    }
    return materials;
}

void loadAndScroll(benchmark::State& state) {
    const int roomCount = static_cast<int>(state.range(0));
    toolkit::testing::UiEnvironment environment;
    bindings::testing::CallLog log;
    shell::AppGlobals& globals = shell::AppGlobals::shared();
    globals.reset();
    shell::CoreObjects objects;
    auto recording = std::make_unique<bindings::testing::RecordingApplication>(log);
    bindings::testing::RecordingApplication* core = recording.get();
    objects.app = std::move(recording);
    globals.adoptCore(std::move(objects));
    globals.projectManager = &core->getProjectManager();
    core->projectManager.answers.materials = projectMaterials();
    for (int r = 0; r < roomCount; ++r) {
        bindings::RoomQuantity room;
        room.name = "Room " + std::to_string(r);
        room.surface = 12.0f + static_cast<float>(r % 7);
        room.ceilingSurface = room.surface;
        room.wallSurface = 30.0f;
        room.materials = core->projectManager.answers.materials;
        core->projectManager.answers.rooms.push_back(room);
    }
    // The rooms' JSON goes to the standard output on every load: not to the report.
    std::ostringstream silenced;
    std::streambuf* report = std::cout.rdbuf(silenced.rdbuf());

    for (auto _ : state) {
        bench::measuredStep([&] {
            toolkit::Window window;
            window.resize(375, 667);
            auto* screen = new editorpanels::MetreViewController();
            window.setRootViewController(new toolkit::NavigationController(screen));
            window.show();
            environment.settle();
            toolkit::layoutIfNeeded(&window);
            screen->segmentedControl()->setSelectedIndex(1);
            screen->segmentedControlTouched();
            toolkit::TableView* table = screen->tableView();
            toolkit::layoutIfNeeded(table);
            const double page = table->viewport()->height();
            const double end = table->contentSize().height() - page;
            for (double at = 0; at < end + page; at += page) {
                table->setContentOffset(QPointF(0, at));
                table->viewport()->repaint();
            }
        });
        log.clear();
        silenced.str(std::string());
    }
    std::cout.rdbuf(report);
    state.SetItemsProcessed(state.iterations() * roomCount * editorpanels::MetreViewController::kRoomRows);
    globals.reset();
}

} // namespace quantities_bench

BENCHMARK(quantities_bench::loadAndScroll)->Arg(20)->Arg(200)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    return runOffscreenBenchmarks<QApplication>(argc, argv);
}
