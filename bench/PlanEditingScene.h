#pragma once
// The plan view the benchmarks of finger-driven tools edit in: the scene manager loaded with
// a copy of a building, the tool manager following its current storey, a plan camera
// showing `pixelsPerMetre` around a plan point on a square render target, the fake host
// holding that target, and settings with snapping on. Headless GL: the shipped-models
// engine must be up before one is made. A tool made after it (a later member) goes before it.

#include <cmath>
#include <cstddef>
#include <memory>

#include "Architecture/Architecture.h"
#include "Architecture/Storey.h"
#include "Core/Entities/ArchitectureSite.h"
#include "Core/Entities/EditorContext.h"
#include "Core/Scene/ArchitectureSiteManager.h"
#include "Core/Scene/EditorCameraFactory.h"
#include "Core/Scene/SceneManager.h"
#include "Core/Tests/Support/FakeEditorCamera.h"
#include "Core/Tests/Support/FakeEditorHost.h"
#include "Core/Tests/Support/SnapSettings.h"
#include "Core/Tools/ToolManager.h"
#include "Core/core.pb.h"
#include "Engine3D/Render/RenderTarget.h"
#include "Engine3D/SceneGraph/Camera.h"
#include "Engine3D/SceneGraph/Frustum.h"
#include "Engine3D/SceneGraph/SceneNode.h"
#include "Math/Transform3.h"
#include "Math/Vector2.h"

namespace bench {

class PlanEditingScene {
public:
    PlanEditingScene(arch::Architecture& building, const math::Vector2<float>& centre, int targetSize = 1000,
                     float pixelsPerMetre = 50.0f)
        : mCentre(centre), mTargetSize(targetSize), mPixelsPerMetre(pixelsPerMetre) {
        proto::core::ArchitectureSite message;
        building.save(message.mutable_architecture());
        mCamera.setFrustum(engine3D::Frustum::orthographic(
            1.0f, static_cast<float>(targetSize) / pixelsPerMetre, 1.0f, 0.1f, 150.0f));
        math::Transform3<float> placement;
        placement.position = {centre.x, centre.y, 50.0f};
        mCameraNode.transform.set(placement);
        mCameraNode.attachMovableObject(&mCamera);
        core::EditorCameraFactory::set([this]() -> std::unique_ptr<core::EditorCamera> {
            auto made = std::make_unique<velmora_test::FakeEditorCamera>(mCamera, mTargetSize, mTargetSize);
            made->cameraNode = &mCameraNode;
            made->fixedGripScale = 0.005f;
            return made;
        });
        mTarget.resize(targetSize, targetSize);
        mHost.renderTarget = &mTarget;
        mScene = std::make_unique<core::SceneManager>();
        mContext.setHost(&mHost);
        mContext.setScene(mScene.get(), mScene.get());
        core::ArchitectureSite* site = mScene->architectureSiteManager()->createSite();
        mHost.setArchitecture(site->architecture());
        site->load(message, arch::Architecture::kCurrentProtoVersion);
        mTools = std::make_unique<core::ToolManager>(mContext);
        site->addListener(mTools.get());
        mTools->setCurrentStoreyNode(site->currentStoreyNode());
        mScene->updateApplicationEditionModeState(arch::eEditionModePlan, 0.016f, 0.0f);
        mWalls = storey().walls().size();
    }
    ~PlanEditingScene() {
        if (core::ArchitectureSite* site = mScene->architectureSiteManager()->site.get())
            site->removeListener(mTools.get());
        mTools.reset();
        mHost.setArchitecture(nullptr);
        mScene.reset();
        core::EditorCameraFactory::set({});
        mCameraNode.detachMovableObject(&mCamera);
    }
    core::EditorContext& context() { return mContext; }
    PlanEditingScene(const PlanEditingScene&) = delete;
    PlanEditingScene& operator=(const PlanEditingScene&) = delete;

    // The pixel over a plan point.
    math::Vector2<int> pixelOf(const math::Vector2<float>& p) const {
        const float half = static_cast<float>(mTargetSize) / 2.0f;
        return {static_cast<int>(std::lround(half + (p.x - mCentre.x) * mPixelsPerMetre)),
                static_cast<int>(std::lround(half - (p.y - mCentre.y) * mPixelsPerMetre))};
    }
    arch::Storey& storey() { return *mScene->currentSite()->architecture()->currentStorey(); }
    // The walls of the storey as loaded.
    std::size_t walls() const { return mWalls; }

private:
    math::Vector2<float> mCentre;
    int mTargetSize;
    float mPixelsPerMetre;
    velmora_test::SnapSettings mSettings;
    velmora_test::FakeEditorHost mHost;
    core::EditorContext mContext;
    engine3D::Camera mCamera;
    engine3D::SceneNode mCameraNode{"camera"};
    engine3D::RenderTarget mTarget;
    std::unique_ptr<core::SceneManager> mScene;
    std::unique_ptr<core::ToolManager> mTools;
    std::size_t mWalls = 0;
};

} // namespace bench
