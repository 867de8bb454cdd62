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
#include "Core/Scene/RoomTracer.h"
#include "Core/Scene/SceneManager.h"
#include "Core/SettingsSource.h"
#include "Core/Tests/Support/FakeEditorCamera.h"
#include "Core/Tests/Support/FakeEditorHost.h"
#include "Core/Tests/Support/GeneratedHouse.h"
#include "Core/Tools/ToolManager.h"
#include "Core/core.pb.h"
#include "Engine3D/GUI/GUIGestureEvent.h"
#include "Engine3D/Render/RenderTarget.h"
#include "Engine3D/SceneGraph/Camera.h"
#include "Engine3D/SceneGraph/Frustum.h"
#include "Engine3D/SceneGraph/SceneNode.h"
#include "ShippedModelsEngine.h"

namespace {

constexpr int kTargetSize = 1000;
constexpr float kPixelsPerMetre = 50.0f;
// The rectangle's start corner, 1 m west of the house (which spans [0, 36]²).
const math::Vector2<float> kStart{-5.0f, 16.0f};

bench::ShippedModelsEngine& engine() {
    return bench::ShippedModelsEngine::get();
}

class SnapOn : public core::SettingsSource {
public:
    SnapOn() { core::SettingsSource::setInstance(this); }
    bool getInMeters() override { return true; }
    std::string getSkin() override { return "TervaneDefault"; }
    bool getSnap() override { return true; }
    void addListener(core::SettingsListener*) override {}
    void removeListener(core::SettingsListener*) override {}
};

class RoomScene {
public:
    RoomScene() : mHouse(velmora_test::GeneratedHouse::kAbout1000Walls) {
        proto::core::ArchitectureSite message;
        mHouse.architecture.save(message.mutable_architecture());
        mCamera.setFrustum(
            engine3D::Frustum::orthographic(1.0f, kTargetSize / kPixelsPerMetre, 1.0f, 0.1f, 150.0f));
        math::Transform3<float> placement;
        placement.position = {kStart.x, kStart.y, 50.0f};
        mCameraNode.transform.set(placement);
        mCameraNode.attachMovableObject(&mCamera);
        core::EditorCameraFactory::set([this]() -> std::unique_ptr<core::EditorCamera> {
            auto made = std::make_unique<velmora_test::FakeEditorCamera>(mCamera, kTargetSize, kTargetSize);
            made->cameraNode = &mCameraNode;
            made->fixedGripScale = 0.005f;
            return made;
        });
        mTarget.resize(kTargetSize, kTargetSize);
        mHost.renderTarget = &mTarget;
        mScene = std::make_unique<core::SceneManager>();
        core::ArchitectureSite* site = mScene->architectureSiteManager()->createSite();
        mHost.setArchitecture(site->architecture());
        site->load(message, arch::Architecture::kCurrentProtoVersion);
        mTools = std::make_unique<core::ToolManager>();
        site->addListener(mTools.get());
        mTools->setCurrentStoreyNode(site->currentStoreyNode());
        mScene->updateApplicationEditionModeState(arch::eEditionModePlan, 0.016f, 0.0f);
        mWalls = site->architecture()->currentStorey()->walls().size();
    }
    ~RoomScene() {
        mTracer.reset();
        if (core::ArchitectureSite* site = mScene->architectureSiteManager()->site.get())
            site->removeListener(mTools.get());
        mTools.reset();
        mHost.setArchitecture(nullptr);
        mScene.reset();
        core::EditorCameraFactory::set({});
        mCameraNode.detachMovableObject(&mCamera);
    }
    RoomScene(const RoomScene&) = delete;
    RoomScene& operator=(const RoomScene&) = delete;

    static math::Vector2<int> pixelOf(const math::Vector2<float>& p) {
        return {static_cast<int>(std::lround(kTargetSize / 2 + (p.x - kStart.x) * kPixelsPerMetre)),
                static_cast<int>(std::lround(kTargetSize / 2 - (p.y - kStart.y) * kPixelsPerMetre))};
    }

    // The pan begun at the start corner and the room created 4 × 3 m towards the house.
    bool begin() {
        mEvent.touchCount = 1;
        mEvent.startPosition = pixelOf(kStart);
        mEvent.position = mEvent.startPosition;
        if (!mTracer->panBegan(&mEvent)) return false;
        return update(false) && mTracer->contourNodeListId.isValid();
    }
    bool update(bool other) {
        mEvent.position = pixelOf({kStart.x + 4.0f, kStart.y + (other ? 3.1f : 3.0f)});
        return mTracer->update(&mEvent);
    }
    std::size_t walls() const { return mWalls; }

private:
    velmora_test::GeneratedHouse mHouse;
    SnapOn mSettings;
    velmora_test::FakeEditorHost mHost;
    engine3D::Camera mCamera;
    engine3D::SceneNode mCameraNode{"camera"};
    engine3D::RenderTarget mTarget;
    std::unique_ptr<core::SceneManager> mScene;
    std::unique_ptr<core::ToolManager> mTools;
    std::unique_ptr<core::RoomTracer> mTracer = std::make_unique<core::RoomTracer>(core::eRoomTracerRoom);
    engine3D::GUIGestureEvent mEvent;
    std::size_t mWalls = 0;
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

BENCHMARK_MAIN();
