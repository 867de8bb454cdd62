// One preview frame of the wall tracer (WallTracer::update) as a drag runs it on every
// finger movement: the previous frame taken back, the wall built again, its walls
// selected, both ends aligned, fused and hooked by the merge solver, the validity marked.
// The finger rests 0.1 m beside a junction of k = 2, 8 or 32 free walls (3 m spokes) that
// stands beside the generated house of 936 wall pieces, so the new wall's end fuses with
// that junction on every frame; the wall comes in between two spokes. The plan camera
// shows 50 px per metre, the snapping distance is 0.2 m and snapping is on. Headless GL on
// Mesa (the scene manager needs a context).
//
// Reports `spokes`; the growth in k is the ratio of the times over the ratio of the k.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "Architecture/Architecture.h"
#include "Architecture/Storey.h"
#include "Architecture/Walls/ControlPoint.h"
#include "Architecture/Walls/Node.h"
#include "Architecture/Walls/NodeList.h"
#include "Architecture/Walls/NodeListSnapshot.h"
#include "Architecture/Walls/NodeSnapshot.h"
#include "Core/Entities/ArchitectureSite.h"
#include "Core/Scene/ArchitectureSiteManager.h"
#include "Core/Scene/EditorCameraFactory.h"
#include "Core/Scene/SceneManager.h"
#include "Core/SettingsSource.h"
#include "Core/Tests/Support/FakeEditorCamera.h"
#include "Core/Tests/Support/FakeEditorHost.h"
#include "Core/Tests/Support/GeneratedHouse.h"
#include "Core/Tools/ToolManager.h"
#include "Core/Tools/WallTracer.h"
#include "Core/core.pb.h"
#include "Engine3D/GUI/GUIGestureEvent.h"
#include "Engine3D/Render/RenderTarget.h"
#include "Engine3D/SceneGraph/Camera.h"
#include "Engine3D/SceneGraph/Frustum.h"
#include "Engine3D/SceneGraph/SceneNode.h"
#include "PlanEditingScene.h"
#include "ShippedModelsEngine.h"

namespace wall_tracer_bench {

namespace {

constexpr float kSpoke = 3.0f;
constexpr float kPi = 3.14159265f;
// The junction, 10 m west of the house's middle row.
const math::Vector2<float> kJunction{-10.0f, 18.0f};

bench::ShippedModelsEngine& engine() {
    return bench::ShippedModelsEngine::get();
}

arch::Node* addNode(arch::Architecture& building, arch::Storey& storey, arch::ControlPoint* point,
                    arch::NodeList* list, const math::Vector2<float>& at) {
    arch::NodeSnapshot snapshot;
    snapshot.element.id = building.newId();
    snapshot.position = at;
    for (int side = 0; side < 2; ++side) {
        snapshot.nextSides[side] = {0.1f, 2.5f, true, false, ""};
        snapshot.previousSides[side] = {0.1f, 2.5f, true, false, ""};
    }
    arch::Node* node = storey.createNodeWithoutCommand(snapshot);
    point->addNode(node);
    list->addNodeAfterWithoutCommand(node, list->lastNode());
    return node;
}

// k free walls from the junction outwards, evenly turned, the first along +x.
void addStar(arch::Architecture& building, arch::Storey& storey, int k) {
    arch::ControlPoint* centre = storey.createControlPointWithoutCommand(building.newId());
    for (int i = 0; i < k; ++i) {
        const float angle = 2.0f * kPi * static_cast<float>(i) / static_cast<float>(k);
        arch::NodeList* list = storey.createNodeListWithoutCommand(
            arch::NodeListSnapshot({building.newId(), arch::eElementTypeNodeList, &storey}, false));
        addNode(building, storey, centre, list, kJunction);
        arch::ControlPoint* tip = storey.createControlPointWithoutCommand(building.newId());
        addNode(building, storey, tip, list,
                {kJunction.x + kSpoke * std::cos(angle), kJunction.y + kSpoke * std::sin(angle)});
    }
}

class TracerScene {
public:
    explicit TracerScene(int k) : mHouse(velmora_test::GeneratedHouse::kAbout1000Walls), mSpokes(k) {
        addStar(mHouse.architecture, *mHouse.storey, k);
        mEditing = std::make_unique<bench::PlanEditingScene>(mHouse.architecture, kJunction);
        mTracer = std::make_unique<core::WallTracer>(mEditing->context(), 0);
    }

    // The pan begins 2 m from the junction, half-way between the first two spokes.
    bool begin() {
        const float angle = kPi / static_cast<float>(mSpokes);
        mDirection = {std::cos(angle), std::sin(angle)};
        mEvent.touchCount = 1;
        mEvent.startPosition = mEditing->pixelOf(kJunction + mDirection * 2.0f);
        mEvent.position = mEvent.startPosition;
        return mTracer->panBegan(&mEvent);
    }
    // One frame with the finger 0.1 m short of the junction, or 0.1 m to its side.
    bool update(bool side) {
        const math::Vector2<float> across{-mDirection.y, mDirection.x};
        mEvent.position = mEditing->pixelOf(kJunction + (side ? across * 0.1f : mDirection * 0.1f));
        return mTracer->update(&mEvent);
    }
    // Whether the preview's end stands on the junction with the k spokes.
    bool endOnJunction() {
        arch::NodeList* wall = mEditing->storey().findNodeList(mTracer->previewNodeListId);
        arch::ControlPoint* end = wall != nullptr ? wall->lastNode()->controlPoint() : nullptr;
        if (end == nullptr) return false;
        std::vector<arch::Node*> nodes;
        end->appendNodes(nodes);
        return static_cast<int>(nodes.size()) == mSpokes + 1;
    }
    std::size_t walls() const { return mEditing->walls(); }

private:
    velmora_test::GeneratedHouse mHouse;
    int mSpokes;
    std::unique_ptr<bench::PlanEditingScene> mEditing;
    std::unique_ptr<core::WallTracer> mTracer;
    engine3D::GUIGestureEvent mEvent;
    math::Vector2<float> mDirection{1.0f, 0.0f};
};

void BM_TracerUpdateNextToAJunction(benchmark::State& state) {
    if (!engine().environment.context) {
        state.SkipWithError("no headless GL context");
        return;
    }
    TracerScene scene(static_cast<int>(state.range(0)));
    if (!scene.begin() || !scene.update(false) || !scene.endOnJunction()) {
        state.SkipWithError("the wall's end did not fuse with the junction");
        return;
    }
    bool side = true;
    for (auto _ : state) {
        scene.update(side);
        side = !side;
    }
    state.counters["spokes"] = static_cast<double>(state.range(0));
    state.counters["walls"] = static_cast<double>(scene.walls());
}

} // namespace

BENCHMARK(BM_TracerUpdateNextToAJunction)->Arg(2)->Arg(8)->Arg(32)->Unit(benchmark::kMicrosecond);

} // namespace wall_tracer_bench
