// One valid drop of a catalogue object into the editor: the drop's end of the object drag
// (the command group ended, the recent list, the object trophies, the collection trophies,
// which look every object of the storey up in the catalogue, and the analytics event), on
// the generated house of 11 × 11 control points with each room's door, window and sofa and
// seven more sofas (about 1,000 objects), with a catalogue of the shipped records and 5,000
// more. The drag's entry and the undo of each dropped object run outside the timing.
// Headless GL on Mesa.
//
// Reports the time of one drop in milliseconds and `objects` (the storey's objects).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>

#include "Architecture/Architecture.h"
#include "Architecture/Objects/ObjectSnapshot.h"
#include "Architecture/Rooms/Room.h"
#include "Architecture/Storey.h"
#include "Core/Catalogue/DatabaseManager.h"
#include "Core/Catalogue/ObjectInformation.h"
#include "Core/Entities/ArchitectureSite.h"
#include "Core/Entities/StoreyNode.h"
#include "Core/Scene/GUIInteractionComponent.h"
#include "Core/Tests/DayTimeHostFakes.h"
#include "Core/Tests/Support/FakeEditorHost.h"
#include "Core/Tests/Support/GeneratedHouse.h"
#include "Core/Tools/ToolManager.h"
#include "Engine3D/GUI/GUIDragAndDropEvent.h"
#include "Engine3D/GUI/GUIEvent.h"
#include "ShippedModelsEngine.h"
#include "Support/PlanScene.h"

namespace catalogue_drop_bench {

namespace {

constexpr int kTargetSize = 256;
constexpr int kGrid = 11;
constexpr int kExtraSofasPerRoom = 7;
constexpr int kExtraRecords = 5000;

bench::ShippedModelsEngine& engine() {
    return bench::ShippedModelsEngine::get();
}

// The shipped tables with 5,000 more object records at the end of the object table.
std::string largeCatalogueFolder() {
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / "velmora_drop_bench_catalogue";
    std::filesystem::create_directories(folder);
    // The engine's environment has pointed the data path at the build's data folder.
    const char* data = std::getenv("VELMORA_DATA_PATH");
    const std::filesystem::path shipped = std::filesystem::path(data != nullptr ? data : ".") / "Database";
    for (const char* table : {"categories.csv", "materials.csv", "tags.csv", "objects.csv"})
        std::filesystem::copy_file(shipped / table, folder / table,
                                   std::filesystem::copy_options::overwrite_existing);
    std::ofstream out(folder / "objects.csv", std::ios::app);
    for (int i = 0; i < kExtraRecords; ++i)
        out << (1000 + i) << ";bench_object_" << i << ";0;Salon;Canapes;" << (100 + i)
            << ";0;;;0;0;;Bench object;Bench object\n";
    return folder.string();
}

class DropHouse {
public:
    DropHouse() : mHouse(kGrid) {
        {
            core::StoreyNode furnisher(mHouse.storey, nullptr);
            mHouse.furnish(furnisher);
            for (arch::Room* room : mHouse.rooms) {
                const math::AABB3<float> box = room->aabb();
                for (int i = 0; i < kExtraSofasPerRoom; ++i) {
                    arch::ObjectSnapshot snapshot;
                    snapshot.typeName = velmora_test::GeneratedHouse::kSofa;
                    snapshot.constraintType = 0;
                    snapshot.modelBox = math::AABB3<float>({-0.3f, -0.15f, 0.0f}, {0.3f, 0.15f, 0.7f});
                    snapshot.transform.position = {box.min.x + 0.5f + 0.7f * static_cast<float>(i % 3),
                                                   box.min.y + 0.5f + 0.8f * static_cast<float>(i / 3), 0.0f};
                    mHouse.storey->createObjectWithoutCommand(snapshot);
                }
            }
        }
        mPlan.emplace(mHouse.architecture,
                      bench::PlanScene::View{.cameraAt = math::Vector3<float>{15.0f, 15.0f, 50.0f},
                                             .targetSize = kTargetSize});
        mSite = &mPlan->site();
        mTools = &mPlan->followWithTools();
        mTools->requestTool(1);
        mCatalogue.init(largeCatalogueFolder(), "en");
        mComponent = std::make_unique<core::GUIInteractionComponent>(mPlan->context());
        frame();
        storey = mSite->architecture()->currentStorey();
    }
    ~DropHouse() {
        mComponent.reset();
        mPlan.reset(); // before the catalogue
    }
    DropHouse(const DropHouse&) = delete;
    DropHouse& operator=(const DropHouse&) = delete;

    void frame() { mPlan->frame(); }

    core::GUIInteractionComponent& component() { return *mComponent; }
    velmora_test::FakeEditorHost& host() { return mPlan->host(); }
    const core::ObjectInformation* record(const std::string& id) {
        return mCatalogue.getObjectInformation(id);
    }
    std::size_t catalogueSize() const { return mCatalogue.getObjects().size(); }

    arch::Storey* storey = nullptr;

private:
    velmora_test::GeneratedHouse mHouse;
    core::testing::FakeDayTimeHost mTrophies;
    std::optional<bench::PlanScene> mPlan;
    core::ArchitectureSite* mSite = nullptr;
    core::ToolManager* mTools = nullptr;
    core::DatabaseManager mCatalogue;
    std::unique_ptr<core::GUIInteractionComponent> mComponent;
};

void BM_ValidDrop(benchmark::State& state) {
    if (!engine().environment.context) {
        state.SkipWithError("no headless GL context");
        return;
    }
    DropHouse house;
    const core::ObjectInformation* chair = house.record("chaise_001");
    if (chair == nullptr) {
        state.SkipWithError("no chair in the catalogue");
        return;
    }
    engine3D::GUIDragAndDropEvent event(engine3D::eEventDrop, "Object",
                                        const_cast<core::ObjectInformation*>(chair), {128, 128});
    for (auto _ : state) {
        state.PauseTiming();
        house.component().dragEntered(&event);
        state.ResumeTiming();
        house.component().drop(&event);
        state.PauseTiming();
        house.host().history.undo();
        state.ResumeTiming();
    }
    state.counters["objects"] = static_cast<double>(house.storey->objects().size());
    state.counters["catalogue"] = static_cast<double>(house.catalogueSize());
}

} // namespace

BENCHMARK(BM_ValidDrop)->Unit(benchmark::kMillisecond);

} // namespace catalogue_drop_bench
