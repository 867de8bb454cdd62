// One update of the room tracer (RoomTracer::update) as a drag runs it on every finger
// movement once the room exists: the previous frame taken back, the three free corners
// moved to the finger, the start edges squared again and the start corner moved, each
// move snapped, pulled and merged by the merge solver, the validity marked. The rectangle
// (4 × 3 m) stands 1 m beside the generated house of 936 wall pieces, its finger corner
// alternating between two places 0.1 m apart. The plan camera shows 50 px per metre, the
// snapping distance is 0.2 m and snapping is on. Headless GL on Mesa (the scene manager
// needs a context).
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <string>

#include "Architecture/Architecture.h"
#include "Architecture/Storey.h"
#include "Core/Entities/ArchitectureSite.h"
#include "Core/Scene/ArchitectureSiteManager.h"
#include "Core/Scene/EditorCameraFactory.h"
#include "Core/Scene/SceneManager.h"
#include "Core/SettingsSource.h"
#include "Core/Tests/Support/FakeEditorCamera.h"
#include "Core/Tests/Support/FakeEditorHost.h"
#include "Core/Tests/Support/GeneratedHouse.h"
#include "Core/Tools/RoomTracer.h"
#include "Core/Tools/ToolManager.h"
#include "Core/core.pb.h"
#include "Engine3D/GUI/GUIGestureEvent.h"
#include "Engine3D/Render/RenderTarget.h"
#include "Engine3D/SceneGraph/Camera.h"
#include "Engine3D/SceneGraph/Frustum.h"
#include "Engine3D/SceneGraph/SceneNode.h"
#include "PlanEditingScene.h"
#include "ShippedModelsEngine.h"

namespace room_tracer_bench {

namespace {

// The rectangle's start corner, 1 m west of the house (which spans [0, 36]²).
const math::Vector2<float> kStart{-5.0f, 16.0f};

bench::ShippedModelsEngine& engine() {
    return bench::ShippedModelsEngine::get();
}

class RoomScene {
public:
    RoomScene()
        : mHouse(velmora_test::GeneratedHouse::kAbout1000Walls),
          mEditing(std::make_unique<bench::PlanEditingScene>(mHouse.architecture, kStart)) {}

    // The pan begun at the start corner and the room created 4 × 3 m towards the house.
    bool begin() {
        mEvent.touchCount = 1;
        mEvent.startPosition = mEditing->pixelOf(kStart);
        mEvent.position = mEvent.startPosition;
        if (!mTracer->panBegan(&mEvent)) return false;
        return update(false) && mTracer->contourNodeListId.isValid();
    }
    bool update(bool other) {
        mEvent.position = mEditing->pixelOf({kStart.x + 4.0f, kStart.y + (other ? 3.1f : 3.0f)});
        return mTracer->update(&mEvent);
    }
    std::size_t walls() const { return mEditing->walls(); }

private:
    velmora_test::GeneratedHouse mHouse;
    std::unique_ptr<bench::PlanEditingScene> mEditing;
    std::unique_ptr<core::RoomTracer> mTracer =
        std::make_unique<core::RoomTracer>(mEditing->context(), core::eRoomTracerRoom);
    engine3D::GUIGestureEvent mEvent;
};

void BM_RoomTracerUpdateBesideAHouse(benchmark::State& state) {
    if (!engine().environment.context) {
        state.SkipWithError("no headless GL context");
        return;
    }
    RoomScene scene;
    if (!scene.begin()) {
        state.SkipWithError("the room was not created");
        return;
    }
    bool other = true;
    for (auto _ : state) {
        scene.update(other);
        other = !other;
    }
    state.counters["walls"] = static_cast<double>(scene.walls());
}

} // namespace

BENCHMARK(BM_RoomTracerUpdateBesideAHouse)->Unit(benchmark::kMicrosecond);

} // namespace room_tracer_bench
