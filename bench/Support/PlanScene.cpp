/*
 * Wires the camera, host, editor context, scene manager and site together in order of dependency,
 * and takes them down in reverse. Both ways of loading end in one message load into the site. The
 * tool manager exists only after followWithTools().
 */
#include "Support/PlanScene.h"

#include "Architecture/Architecture.h"
#include "Core/Entities/ArchitectureSite.h"
#include "Core/Scene/ArchitectureSiteManager.h"
#include "Core/Scene/SceneManager.h"
#include "Core/Tools/ToolManager.h"
#include "Core/core.pb.h"

namespace bench {

PlanScene::PlanScene(const View& view) {
    // Aspect 1 matches the square target: by default 40 m over 256 pixels, or 6.4 pixels a metre.
    mCamera.setView(view.orthoSize, 1.0f, view.far);
    if (view.cameraAt) mCamera.moveTo(*view.cameraAt);
    mCamera.offerToSceneManager(view.targetSize, view.targetSize, view.fixedGripScale);
    if (view.hostTarget) {
        mTarget.resize(view.targetSize, view.targetSize);
        mHost.renderTarget = &mTarget;
    }
    mScene = std::make_unique<core::SceneManager>();
    mContext.setHost(&mHost);
    mContext.setScene(mScene.get(), mScene.get());
    mSite = mScene->architectureSiteManager()->createSite();
    mHost.setArchitecture(mSite->architecture());
}

PlanScene::PlanScene(arch::Architecture& building, const View& view) : PlanScene(view) {
    load(building);
}

PlanScene::~PlanScene() {
    // The tool manager must stop listening before it is destroyed, or the site would hold a
    // dangling pointer.
    if (mTools != nullptr)
        if (core::ArchitectureSite* site = mScene->architectureSiteManager()->site.get())
            site->removeListener(mTools.get());
    mTools.reset();
    mHost.setArchitecture(nullptr);
    // The context is a member declared before the scene manager and outlives it, so its raw
    // pointers are cleared first.
    mContext.setScene(nullptr);
    mScene.reset();
}

void PlanScene::load(arch::Architecture& building) {
    proto::core::ArchitectureSite message;
    building.save(message.mutable_architecture());
    load(message);
}

void PlanScene::load(const proto::core::ArchitectureSite& message) {
    mSite->load(message, arch::Architecture::kCurrentProtoVersion);
}

core::ToolManager& PlanScene::followWithTools() {
    mTools = std::make_unique<core::ToolManager>(mContext);
    mSite->addListener(mTools.get());
    mTools->setCurrentStoreyNode(mSite->currentStoreyNode());
    return *mTools;
}

void PlanScene::frame(arch::EditionMode mode) {
    mScene->updateApplicationEditionModeState(mode, 0.016f, 0.0f);
}

arch::Storey& PlanScene::storey() {
    return *mSite->architecture()->currentStorey();
}

} // namespace bench
