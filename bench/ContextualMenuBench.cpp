// The contextual menu's per-frame update with nothing changed, on the generated house of
// 11 × 11 control points (100 rooms, 660 wall pieces) with each room's door, window and
// sofa and seven more sofas (1,000 objects), loaded as the scene manager's site with the
// tool manager following it. Headless GL on Mesa.
//
// - BM_ContextualMenuIdleUpdate/0: one object selected.
// - BM_ContextualMenuIdleUpdate/1: 50 wall pieces selected.
//
// Reports the time of one update in nanoseconds, `allocs` (operator new calls per update;
// the goal is 0), `evaluations` (bindings run per update; 0 when nothing changed) and
// `selected` (the selected entities).
#include <benchmark/benchmark.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "AllocationCounter.h"
#include "Architecture/Architecture.h"
#include "Architecture/Objects/Object.h"
#include "Architecture/Objects/ObjectSnapshot.h"
#include "Architecture/Rooms/Room.h"
#include "Architecture/Storey.h"
#include "Architecture/Walls/Wall.h"
#include "Core/Entities/ArchitectureSite.h"
#include "Core/Entities/ElementEntity.h"
#include "Core/Entities/StoreyNode.h"
#include "Core/Tests/Support/GeneratedHouse.h"
#include "Core/Tools/ContextualMenuInterface.h"
#include "Core/Tools/SelectionModel.h"
#include "Core/Tools/SelectionTool.h"
#include "Core/Tools/ToolManager.h"
#include "ShippedModelsEngine.h"
#include "Support/PlanScene.h"

namespace contextual_menu_bench {

namespace {

constexpr int kTargetSize = 256;
// 100 rooms, 660 wall pieces.
constexpr int kGrid = 11;
// With the door, window and sofa that each room already gets, this makes 10 objects per room, or
// 1,000 in 100 rooms.
constexpr int kExtraSofasPerRoom = 7;
// Must not exceed the pieces that are no slabs, or fewer walls are selected than this says.
constexpr std::size_t kSelectedWalls = 50;

bench::ShippedModelsEngine& engine() {
    return bench::ShippedModelsEngine::get();
}

class MenuHouse {
public:
    // The steps depend on each other: the furniture must be in the architecture before the plan
    // scene is made from it, and the menu must exist before the first frame(), which updates it.
    MenuHouse() : mHouse(kGrid) {
        {
            // The inner scope ends this node's life before the plan scene is built on the same
            // architecture.
            core::StoreyNode furnisher(mHouse.storey, nullptr);
            mHouse.furnish(furnisher);
            for (arch::Room* room : mHouse.rooms) {
                const math::AABB3<float> box = room->aabb();
                for (int i = 0; i < kExtraSofasPerRoom; ++i) {
                    arch::ObjectSnapshot snapshot;
                    snapshot.typeName = velmora_test::GeneratedHouse::kSofa;
                    snapshot.constraintType = 0;
                    snapshot.modelBox = math::AABB3<float>({-0.3f, -0.15f, 0.0f}, {0.3f, 0.15f, 0.7f});
                    // Lays the sofas out in rows of three from the corner of the room's box; i / 3
                    // is an integer division on purpose. For i = 5 the column is 2 and the row 1,
                    // so the offsets are 1.9 in x and 1.3 in y. The steps of 0.7 and 0.8 exceed
                    // the model box's 0.6 by 0.3.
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
        mMenu = std::make_unique<core::ContextualMenuInterface>(mPlan->context());
        frame();
        // Taken from the site, not from mHouse, because select() looks up entities through the
        // site.
        storey = mSite->architecture()->currentStorey();
        objects = storey->objects().size();
        walls = storey->walls().size();
    }
    MenuHouse(const MenuHouse&) = delete;
    MenuHouse& operator=(const MenuHouse&) = delete;

    // Replaces the selection. An element without an entity is skipped silently, so fewer may end
    // up selected than were passed. The menu is told once, after the whole list is in the model.
    void select(const std::vector<arch::Element*>& elements) {
        core::SelectionModel* model = mTools->selectionTool()->selectionModel();
        model->clearSelection();
        for (arch::Element* element : elements)
            if (core::ElementEntity* entity = mSite->elementEntityOf(element)) model->select(entity, false);
        mMenu->onSelectionsChanged();
        // The frames after a selection change settle what it moved.
        for (int i = 0; i < 3; ++i) frame();
    }
    void frame() {
        mPlan->frame();
        mMenu->update();
    }

    core::ContextualMenuInterface& menu() { return *mMenu; }

    arch::Storey* storey = nullptr;
    std::size_t objects = 0;
    std::size_t walls = 0;

private:
    // Members are destroyed in reverse order: the menu goes before the plan scene whose context it
    // was given, and the scene before the house whose architecture it was given. Keep this order.
    velmora_test::GeneratedHouse mHouse;
    // Optional, so that the constructor's body can furnish the house before the scene is made.
    std::optional<bench::PlanScene> mPlan;
    core::ArchitectureSite* mSite = nullptr;
    core::ToolManager* mTools = nullptr;
    std::unique_ptr<core::ContextualMenuInterface> mMenu;
};

void BM_ContextualMenuIdleUpdate(benchmark::State& state) {
    if (!engine().environment.context) {
        state.SkipWithError("no headless GL context");
        return;
    }
    MenuHouse house;
    std::vector<arch::Element*> chosen;
    if (state.range(0) == 0) {
        // The middle of the list, index 500 of 1,000 objects.
        chosen.push_back(house.storey->objects()[house.objects / 2]);
    } else {
        for (arch::Wall* wall : house.storey->walls()) {
            // The storey's wall list also holds slabs, which must not count towards the 50.
            if (wall->isSlab()) continue;
            chosen.push_back(wall);
            if (chosen.size() == kSelectedWalls) break;
        }
    }
    house.select(chosen);
    core::ContextualMenuInterface& menu = house.menu();

    // Both counters are read after select() has run its settling frames, so the cost of the
    // selection change stays out of the averages.
    const std::size_t allocationsBefore = bench::allocationCount();
    const std::uint64_t evaluationsBefore = menu.bindingEvaluations();
    // Calls the menu alone rather than house.frame(), which would time the scene's frame as well.
    for (auto _ : state) menu.update();
    const double updates = static_cast<double>(state.iterations());
    state.counters["allocs"] = static_cast<double>(bench::allocationCount() - allocationsBefore) / updates;
    state.counters["evaluations"] =
        static_cast<double>(menu.bindingEvaluations() - evaluationsBefore) / updates;
    // Shows whether the selection has the intended size: 1 or 50.
    state.counters["selected"] = static_cast<double>(menu.selectedElementsCount());
    state.counters["objects"] = static_cast<double>(house.objects);
    state.counters["walls"] = static_cast<double>(house.walls);
}

} // namespace

// The arguments name the two cases, not sizes.
BENCHMARK(BM_ContextualMenuIdleUpdate)->Arg(0)->Arg(1)->Unit(benchmark::kNanosecond);

} // namespace contextual_menu_bench
