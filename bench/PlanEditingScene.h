#pragma once
// The plan view the benchmarks of finger-driven tools edit in: the scene manager loaded with
// a copy of a building, the tool manager following its current storey, a plan camera
// showing `pixelsPerMetre` around a plan point on a square render target, the fake host
// holding that target (all of it a PlanScene), and settings with snapping on. Headless GL:
// the shipped-models engine must be up before one is made. A tool made after it (a later
// member) goes before it.

#include <cmath>
#include <cstddef>
#include <memory>

#include "Architecture/Architecture.h"
#include "Architecture/Storey.h"
#include "Core/Entities/ArchitectureSite.h"
#include "Core/Scene/SceneManager.h"
#include "Core/Tests/Support/SnapSettings.h"
#include "Core/Tools/ToolManager.h"
#include "Math/Vector2.h"
#include "Math/Vector3.h"
#include "Support/PlanScene.h"

namespace bench {

class PlanEditingScene {
public:
    PlanEditingScene(arch::Architecture& building, const math::Vector2<float>& centre, int targetSize = 1000,
                     float pixelsPerMetre = 50.0f)
        : mCentre(centre), mTargetSize(targetSize), mPixelsPerMetre(pixelsPerMetre),
          mPlan(building, PlanScene::View{.cameraAt = math::Vector3<float>{centre.x, centre.y, 50.0f},
                                          .orthoSize = static_cast<float>(targetSize) / pixelsPerMetre,
                                          .far = 150.0f,
                                          .targetSize = targetSize,
                                          .fixedGripScale = 0.005f}) {
        mPlan.followWithTools();
        mPlan.frame();
        mWalls = storey().walls().size();
    }
    PlanEditingScene(const PlanEditingScene&) = delete;
    PlanEditingScene& operator=(const PlanEditingScene&) = delete;

    // The pixel over a plan point.
    math::Vector2<int> pixelOf(const math::Vector2<float>& p) const {
        const float half = static_cast<float>(mTargetSize) / 2.0f;
        return {static_cast<int>(std::lround(half + (p.x - mCentre.x) * mPixelsPerMetre)),
                static_cast<int>(std::lround(half - (p.y - mCentre.y) * mPixelsPerMetre))};
    }
    core::EditorContext& context() { return mPlan.context(); }
    arch::Storey& storey() { return *mPlan.scene().currentSite()->architecture()->currentStorey(); }
    // The walls of the storey as loaded.
    std::size_t walls() const { return mWalls; }

private:
    math::Vector2<float> mCentre;
    int mTargetSize;
    float mPixelsPerMetre;
    velmora_test::SnapSettings mSettings;
    PlanScene mPlan;
    std::size_t mWalls = 0;
};

} // namespace bench
