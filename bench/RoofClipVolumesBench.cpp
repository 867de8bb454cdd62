// The roof clip volumes of ten overlapping shipped gable roofs, with twenty roof windows in
// their south pans and five dormers on their north pans, on the generated houses of 120
// and 936 wall pieces, furnished (a door, a window and a sofa per room), so that the
// storey's objects grow with the house.
//
// - BM_RoofClipVolumesAfterAMove: one roof moves by a centimetre (back and forth), then
//   every roof's clip volumes are read. Every roof overlaps the moved one's chain, so each
//   computes its volumes again, scanning the storey's objects for the roofs, windows and
//   dormers that cut it.
//
// The windows and dormers are models of the benchmark's own (the shipped ones carry no
// cut faces), written into a copy of the shipped data. Reports `per_wall`, the time per
// wall piece of the house: the growth from the small house to the large one is the ratio
// of the two. `objects` is the storey's object count, `volumes` the volumes read, of
// which `windows` open the windows and `dormers` lie under the dormers' faces.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include "Architecture/Objects/Object.h"
#include "Architecture/Objects/ObjectSnapshot.h"
#include "Architecture/Rooms/Room.h"
#include "Architecture/Storey.h"
#include "Architecture/Walls/Node.h"
#include "Architecture/Walls/NodeList.h"
#include "Core/Entities/ObjectEntity.h"
#include "Core/Entities/StoreyNode.h"
#include "Core/Entities/Tests/RoofTestSupport.h"
#include "Core/Scene/ObjectBooleanManager.h"
#include "Core/Tests/Support/GeneratedHouse.h"
#include "Engine3D/Materials/EngineResourceLoader.h"
#include "Engine3D/Meshes/MeshRegistrar.h"
#include "EngineEnvironment.h"
#include "HouseSizes.h"
#include "Math/Quaternion.h"

namespace roof_clip_volumes_bench {

namespace {

namespace fs = std::filesystem;
using velmora_test::GeneratedHouse;
using V3 = math::Vector3<float>;

constexpr const char* kRoof = "toit_deux_pans_001";
constexpr const char* kWindow = "bench_roof_window";
constexpr const char* kDormer = "bench_dormer";
constexpr int kRoofs = 10;
// The shipped gable: 8.6 m by 6.6 m, its ridge 2.5 m over its eaves along y = 0.
constexpr float kHalfDepth = 3.3f;
constexpr float kRidge = 2.5f;

// The window's and the dormer's models: a visible box and one cut face each.
void writeBenchModels(const std::string& models) {
    using engine3D::testing::storedBox;
    using engine3D::testing::storedMesh;
    using engine3D::testing::storedModel;
    const roof_test::Points window{
        {-0.39f, -0.49f, 0.0f}, {0.39f, -0.49f, 0.0f}, {0.39f, 0.49f, 0.0f}, {-0.39f, 0.49f, 0.0f}};
    engine3D::testing::writeModel(
        models + "/" + kWindow + ".mod",
        storedModel(
            {storedMesh("frame", {storedBox("frame", "", {-0.39f, -0.49f, 0.0f}, {0.39f, 0.49f, 0.12f})}),
             storedMesh("b_ceiling", {roof_test::storedPan("opening", {window})})}));
    engine3D::testing::writeLibrary(models + "/" + kWindow + ".matl", kWindow, {});
    const roof_test::Points face{
        {-0.7f, -0.9f, 1.2f}, {0.7f, -0.9f, 1.2f}, {0.7f, 0.9f, 1.75f}, {-0.7f, 0.9f, 1.75f}};
    engine3D::testing::writeModel(
        models + "/" + kDormer + ".mod",
        storedModel(
            {storedMesh("facade", {storedBox("facade", "", {-0.7f, -0.9f, 0.0f}, {0.7f, 0.9f, 1.75f})}),
             storedMesh("b_dormer", {roof_test::storedPan("face", {face})})}));
    engine3D::testing::writeLibrary(models + "/" + kDormer + ".matl", kDormer, {});
}

// The engine over a copy of the shipped data that also holds the benchmark's models, and
// the boolean manager that takes the models' volumes, made once per process.
struct Engine {
    Engine()
        : environment(64, 64, [this]() {
              const char* shipped = std::getenv("VELMORA_DATA_PATH");
              data = fs::temp_directory_path() / ("velmora-roof-clip-" + std::to_string(getpid()));
              fs::remove_all(data);
              fs::copy(shipped, data, fs::copy_options::recursive);
              writeBenchModels((data / "Database/Models").string());
              setenv("VELMORA_DATA_PATH", data.c_str(), 1);
              return std::make_unique<bench::QuietFacade>();
          }) {
        if (!environment.context) return;
        environment.locator->setResourceLoader(&loader);
        engine3D::MeshRegistrar::setInstance(&booleans);
    }
    ~Engine() {
        if (!data.empty()) fs::remove_all(data);
    }
    fs::path data;
    bench::EngineEnvironment environment;
    engine3D::EngineResourceLoader loader;
    core::ObjectBooleanManager booleans;
};

Engine& engine() {
    static Engine made;
    return made;
}

// The furnished house of side k with the roof scene over its first rooms, made through a
// storey node, which makes the entities.
struct RoofedHouse {
    explicit RoofedHouse(int k) : house(k), node(house.storey, nullptr) {
        house.furnish(node);
        const math::Vector2<float> corner = house.rooms[0]->contour()->firstNode()->position();
        const float slope = std::atan2(kRidge, kHalfDepth) * 180.0f / static_cast<float>(M_PI);
        for (int i = 0; i < kRoofs; ++i) {
            // A chain of roofs 1.2 m apart, every other one 0.5 m north: each overlaps
            // its neighbours.
            const V3 at{corner.x + 4.3f + 1.2f * static_cast<float>(i),
                        corner.y + kHalfDepth + 0.5f * static_cast<float>(i % 2), 2.5f};
            roofs.push_back(make(kRoof, core::ObjectEntity::kTypeRoof, at, 0.0f));
            // Two windows half-way up the south pan, a dormer on every other north pan.
            for (const float side : {-2.0f, 2.0f})
                make(kWindow, core::ObjectEntity::kTypeHole, at + V3{side, -kHalfDepth / 2.0f, kRidge / 2.0f},
                     slope);
            if (i % 2 == 0) make(kDormer, core::ObjectEntity::kTypeDormer, at + V3{0.0f, 1.0f, 0.0f}, 0.0f);
        }
    }

    core::ObjectEntity* make(const char* typeName, int type, const V3& position, float degrees) {
        arch::ObjectSnapshot snapshot;
        snapshot.typeName = typeName;
        snapshot.constraintType = type;
        snapshot.transform = {position, math::Quaternion<float>::fromAxisAngle(
                                            {1.0f, 0.0f, 0.0f}, degrees * static_cast<float>(M_PI) / 180.0f)};
        core::ElementEntity* entity = core::ElementEntity::of(node.createObject(snapshot, false));
        return entity != nullptr ? entity->asObjectEntity() : nullptr;
    }

    // Reads every roof's volumes; the count read, for the optimiser.
    std::size_t read() {
        std::size_t count = 0;
        for (core::ObjectEntity* roof : roofs) count += roof->roofClipVolumesBinding.get().size();
        return count;
    }

    GeneratedHouse house;
    core::StoreyNode node;
    std::vector<core::ObjectEntity*> roofs;
};

void BM_RoofClipVolumesAfterAMove(benchmark::State& state) {
    if (!engine().environment.context) {
        state.SkipWithError("no headless GL context");
        return;
    }
    RoofedHouse house(static_cast<int>(state.range(0)));
    for (core::ObjectEntity* roof : house.roofs)
        if (roof == nullptr || roof->modelBooleans().empty()) {
            state.SkipWithError("the shipped roof did not load with its pans");
            return;
        }
    const std::size_t volumes = house.read();
    // The volumes of the windows' openings and under the dormers' faces, among them.
    double windows = 0.0, dormers = 0.0;
    for (core::ObjectEntity* roof : house.roofs)
        for (const core::ObjectEntity::RoofClipVolume& volume : roof->roofClipVolumesBinding.get()) {
            windows += volume.object->constraintType() == core::ObjectEntity::kTypeHole ? 1.0 : 0.0;
            dormers += volume.object->constraintType() == core::ObjectEntity::kTypeDormer ? 1.0 : 0.0;
        }
    arch::Object* moved = house.roofs[0]->object();
    const math::Transform3<float> start = moved->transform();
    int turn = 0;
    for (auto _ : state) {
        math::Transform3<float> placed = start;
        placed.position.x += (turn++ % 2) != 0 ? 0.01f : 0.0f;
        moved->forceTransform(placed);
        benchmark::DoNotOptimize(house.read());
    }
    state.counters["objects"] = static_cast<double>(house.house.storey->objects().size());
    state.counters["volumes"] = static_cast<double>(volumes);
    state.counters["windows"] = windows;
    state.counters["dormers"] = dormers;
    bench::reportPerWall(state, house.house.walls);
}

} // namespace

BENCHMARK(BM_RoofClipVolumesAfterAMove)->ArgName("k")->Apply(bench::atHouseSizes);

} // namespace roof_clip_volumes_bench
