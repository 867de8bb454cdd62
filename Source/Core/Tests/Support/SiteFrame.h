#pragma once
// An entity frame with one architecture site under the scene's root and the fakes its
// entities talk to: the tools, the entity scene serving the site, the camera over the
// frame's camera, a plan builder on the site's current storey, and an editor context over
// the host and the entity scene. Torn down in the reverse order, the site first.

#include <memory>

#include "Architecture/Architecture.h"
#include "Architecture/Storey.h"
#include "Architecture/Tests/WallTestSupport.h"
#include "Core/Entities/ArchitectureSite.h"
#include "Core/Entities/EditorContext.h"
#include "Core/Tests/Support/EntityFrame.h"
#include "Core/Tests/Support/FakeEditorCamera.h"
#include "Core/Tests/Support/FakeEntityScene.h"
#include "Core/Tests/Support/FakeEntityTools.h"
#include "Engine3D/Scene/ArchitectureScene.h"

namespace velmora_test {

class SiteFrame : public EntityFrame {
protected:
    void SetUp() override {
        EntityFrame::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        tools = std::make_unique<FakeEntityTools>();
        entityScene = std::make_unique<FakeEntityScene>();
        editorCamera = std::make_unique<FakeEditorCamera>(*camera, kSize, kSize);
        site = std::make_unique<core::ArchitectureSite>(scene->getRootNode());
        host->setArchitecture(site->architecture());
        entityScene->site.set(site.get());
        editorContext.setHost(host.get());
        editorContext.setScene(entityScene.get());
        plan = std::make_unique<model_test::PlanBuilder>(storey());
    }
    void TearDown() override {
        if (site) {
            host->setArchitecture(nullptr);
            entityScene->site.set(nullptr);
            site.reset();
        }
        editorContext.setScene(nullptr);
        editorContext.setHost(nullptr);
        editorCamera.reset();
        entityScene.reset();
        tools.reset();
        EntityFrame::TearDown();
    }

    arch::Storey& storey() { return *site->architecture()->currentStorey(); }

    std::unique_ptr<FakeEntityTools> tools;
    std::unique_ptr<FakeEntityScene> entityScene;
    std::unique_ptr<FakeEditorCamera> editorCamera;
    std::unique_ptr<core::ArchitectureSite> site;
    std::unique_ptr<model_test::PlanBuilder> plan;
    core::EditorContext editorContext;
};

} // namespace velmora_test
