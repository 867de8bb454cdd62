// Opening and saving a project's building: generated houses of about 500 and 5,000 wall
// segments (a grid of rooms sharing their walls, each with a free wall inside) holding
// 200 and 2,000 objects on their floors, a quarter of them against a wall.
//
// Load: the stored bytes parsed, the building loaded (the file checked, every element
// made, the walls built, the objects made by a scene stand-in that gives their model
// boxes, the repair passes run). Validate: the check alone that a load starts with, on
// the parsed message, for the house as saved and for the same house with one id held
// twice (which has the check mend a copy of the whole message). Save: the building written to its message and
// serialised. Besides the time, the counters give the bytes allocated at the peak of one load beyond what was
// live before it (peak_MiB) and the bytes the loaded building keeps (model_MiB),
// counted by the benchmarks' counting operator new.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "AllocationCounter.h"
#include "Architecture/Annotations/PlanSnapshot.h"
#include "Architecture/Architecture.h"
#include "Architecture/Loading/ArchitectureValidation.h"
#include "Architecture/Objects/Object.h"
#include "Architecture/Objects/ObjectConstraintType.h"
#include "Architecture/Objects/ObjectSnapshot.h"
#include "Architecture/Rooms/Room.h"
#include "Architecture/Rooms/RoomSnapshot.h"
#include "Architecture/Services/ConstraintTypeCatalogue.h"
#include "Architecture/Services/ElementCreation.h"
#include "Architecture/Services/ModelServices.h"
#include "Architecture/Storey.h"
#include "Architecture/Walls/ControlPoint.h"
#include "Architecture/Walls/Node.h"
#include "Architecture/Walls/NodeList.h"
#include "Architecture/Walls/NodeListSnapshot.h"
#include "Architecture/Walls/NodeSnapshot.h"
#include "Architecture/Walls/Wall.h"
#include "Architecture/architecture.pb.h"
#include "Platform/LogCapture.h"

namespace storey_load_bench {

namespace {

constexpr const char* kChair = "chair";
const math::AABB3<float> kChairBox{{-0.25f, -0.25f, 0.0f}, {0.25f, 0.25f, 0.9f}};

// What the scene and the catalogue answer the loader: every object is a chair.
class ChairScene : public arch::ElementCreation, public arch::ConstraintTypeCatalogue {
public:
    ChairScene() {
        arch::ModelServices::setElementCreation(this);
        arch::ModelServices::setCatalogue(this);
    }
    ~ChairScene() override {
        arch::ModelServices::setElementCreation(nullptr);
        arch::ModelServices::setCatalogue(nullptr);
    }

    arch::Object* createObject(arch::Storey& storey, arch::ObjectSnapshot snapshot, bool) override {
        snapshot.modelBox = kChairBox;
        return storey.createObjectWithoutCommand(snapshot);
    }
    arch::Plan* createPlan(arch::Storey& storey, arch::PlanSnapshot snapshot, bool) override {
        return storey.createPlanWithoutCommand(snapshot);
    }
    std::optional<std::int32_t> constraintType(const std::string&) override {
        return arch::eObjectConstraintTypeFloor;
    }
};

// `cols` x `rows` rooms in 4 m cells sharing their walls (2.5 m high, 0.1 m each side of
// the axis), a 2 m free wall across each room, and `objects` chairs spread over the
// rooms, standing on the floor and every fourth also against the room's south wall.
struct GeneratedHouse {
    GeneratedHouse(int cols, int rows, int objects) : architecture(arch::Architecture::kCurrentProtoVersion) {
        architecture.createStorey();
        architecture.createEnvironment();
        arch::Storey& storey = *architecture.currentStorey();
        const int width = cols + 1;
        std::vector<arch::ControlPoint*> corners;
        for (int i = 0; i < width * (rows + 1); ++i)
            corners.push_back(storey.createControlPointWithoutCommand(architecture.newId()));
        std::vector<arch::Room*> rooms;
        for (int cy = 0; cy < rows; ++cy) {
            for (int cx = 0; cx < cols; ++cx) {
                arch::NodeList* contour = list(storey);
                const int at[4][2] = {{cx, cy}, {cx + 1, cy}, {cx + 1, cy + 1}, {cx, cy + 1}};
                for (const auto& corner : at)
                    node(storey, contour,
                         {4.0f * static_cast<float>(corner[0]), 4.0f * static_cast<float>(corner[1])},
                         corners[corner[1] * width + corner[0]]);
                contour->closeWithoutCommand();
                rooms.push_back(storey.createRoomWithoutCommand(arch::RoomSnapshot(
                    {architecture.newId(), arch::eElementTypeRoom, &storey}, contour->id())));
                arch::NodeList* free = list(storey);
                const float x = 4.0f * static_cast<float>(cx);
                const float y = 4.0f * static_cast<float>(cy);
                node(storey, free, {x + 1.0f, y + 2.5f}, nullptr);
                node(storey, free, {x + 3.0f, y + 2.5f}, nullptr);
            }
        }
        segments = rows * width + cols * (rows + 1) + cols * rows;
        storey.walls();

        for (int i = 0; i < objects; ++i) {
            arch::Room* room = rooms[static_cast<std::size_t>(i) % rooms.size()];
            const math::Vector2<float> origin = room->contour()->firstNode()->position();
            const bool againstWall = i % 4 == 0;
            // Along the room's south side, clear of the free wall.
            const float x = origin.x + 0.6f + 0.7f * static_cast<float>((i / rooms.size()) % 4);
            const float y = origin.y + (againstWall ? 0.35f : 1.2f);
            arch::ObjectSnapshot chair;
            chair.typeName = kChair;
            chair.constraintType = arch::eObjectConstraintTypeFloor;
            chair.modelBox = kChairBox;
            chair.transform.position = {x, y, 0.0f};
            arch::Object* made = storey.createObjectWithoutCommand(chair);
            std::vector<arch::ObjectConstraint2> entries{{room, "floor", {}}};
            if (againstWall)
                entries.push_back({room->contour()->firstNode(), "eNodeAnchorSideLeft_side", {}});
            for (arch::ObjectConstraint2& entry : entries)
                made->localTransform(entry, kChairBox, chair.transform);
            made->setConstraints2Value(entries);
        }
        arch::Storey& built = *architecture.currentStorey();
        for (arch::Object* object : built.objects()) benchmark::DoNotOptimize(object->transform());
        proto::arch::Architecture message;
        architecture.save(&message);
        bytes = message.SerializeAsString();
    }

    arch::NodeList* list(arch::Storey& storey) {
        return storey.createNodeListWithoutCommand(
            arch::NodeListSnapshot({architecture.newId(), arch::eElementTypeNodeList, &storey}, false));
    }

    void node(arch::Storey& storey, arch::NodeList* list, math::Vector2<float> at, arch::ControlPoint* on) {
        arch::NodeSnapshot snapshot;
        snapshot.element.id = architecture.newId();
        snapshot.position = at;
        for (int side = 0; side < 2; ++side) {
            snapshot.nextSides[side] = {0.1f, 2.5f, true, false, ""};
            snapshot.previousSides[side] = {0.1f, 2.5f, true, false, ""};
        }
        arch::Node* made = storey.createNodeWithoutCommand(snapshot);
        if (on == nullptr) on = storey.createControlPointWithoutCommand(architecture.newId());
        on->addNode(made);
        list->addNodeAfterWithoutCommand(made, list->lastNode());
    }

    arch::Architecture architecture;
    int segments = 0;
    std::string bytes;
};

// A building as a site holds one before it opens a project.
std::unique_ptr<arch::Architecture> emptySite() {
    auto building = std::make_unique<arch::Architecture>(arch::Architecture::kCurrentProtoVersion);
    building->createStorey();
    building->createEnvironment();
    return building;
}

// 12 x 13 rooms: 493 segments; 40 x 41 rooms: 5,001.
void BM_LoadHouse(benchmark::State& state) {
    ChairScene scene;
    const GeneratedHouse house(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)),
                               static_cast<int>(state.range(2)));
    std::size_t peak = 0;
    std::size_t kept = 0;
    std::size_t walls = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::unique_ptr<arch::Architecture> building = emptySite();
        const std::size_t before = bench::liveBytes();
        bench::resetPeakBytes();
        state.ResumeTiming();
        proto::arch::Architecture message;
        message.ParseFromString(house.bytes);
        building->load(message, arch::Architecture::kCurrentProtoVersion);
        state.PauseTiming();
        message.Clear();
        peak = std::max(peak, bench::peakBytes() - before);
        kept = bench::liveBytes() - before;
        walls = building->currentStorey()->walls().size();
        building.reset();
        state.ResumeTiming();
    }
    state.counters["segments"] = house.segments;
    state.counters["wall_pieces"] = static_cast<double>(walls);
    state.counters["objects"] = static_cast<double>(state.range(2));
    state.counters["file_KiB"] = static_cast<double>(house.bytes.size()) / 1024.0;
    state.counters["peak_MiB"] = static_cast<double>(peak) / (1024.0 * 1024.0);
    state.counters["model_MiB"] = static_cast<double>(kept) / (1024.0 * 1024.0);
}

void BM_SaveHouse(benchmark::State& state) {
    ChairScene scene;
    const GeneratedHouse house(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)),
                               static_cast<int>(state.range(2)));
    std::unique_ptr<arch::Architecture> building = emptySite();
    proto::arch::Architecture stored;
    stored.ParseFromString(house.bytes);
    building->load(stored, arch::Architecture::kCurrentProtoVersion);
    std::size_t size = 0;
    for (auto _ : state) {
        proto::arch::Architecture message;
        building->save(&message);
        const std::string bytes = message.SerializeAsString();
        size = bytes.size();
        benchmark::DoNotOptimize(bytes.data());
    }
    state.counters["segments"] = house.segments;
    state.counters["file_KiB"] = static_cast<double>(size) / 1024.0;
}

void BM_ValidateHouse(benchmark::State& state) {
    ChairScene scene;
    const GeneratedHouse house(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)),
                               static_cast<int>(state.range(2)));
    proto::arch::Architecture message;
    message.ParseFromString(house.bytes);
    const bool twice = state.range(3) != 0;
    if (twice) {
        // The last object takes the first node's id.
        proto::arch::Storey* storey = message.mutable_storeys(0);
        *storey->mutable_objects(storey->objects_size() - 1)->mutable_super()->mutable_super()->mutable_id() =
            storey->nodes(0).super().super().id();
    }
    platform::ScopedLogCapture quiet;
    for (auto _ : state) {
        const arch::ArchitectureValidation validation(message);
        if (validation.mended() != twice) state.SkipWithError("unexpected outcome");
        benchmark::DoNotOptimize(&validation.message());
    }
    state.counters["segments"] = house.segments;
}

BENCHMARK(BM_LoadHouse)->Args({12, 13, 200})->Args({40, 41, 2000})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveHouse)->Args({12, 13, 200})->Args({40, 41, 2000})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ValidateHouse)
    ->Args({12, 13, 200, 0})
    ->Args({40, 41, 2000, 0})
    ->Args({12, 13, 200, 1})
    ->Args({40, 41, 2000, 1})
    ->Unit(benchmark::kMillisecond);

} // namespace

} // namespace storey_load_bench
