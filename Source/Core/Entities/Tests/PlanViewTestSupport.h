#pragma once
// Pieces the plan background and grid tests share: the entity frame with the camera
// manager, the scene manager, the tools, the settings and the skin around it, a site whose
// building the tests draw rooms into, the application's render target, and readers of the
// vertices the entities hand to their renderables.

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "Architecture/Architecture.h"
#include "Architecture/Storey.h"
#include "Architecture/Tests/WallTestSupport.h"
#include "Core/Entities/ArchitectureSite.h"
#include "Core/Entities/Entity.h"
#include "Core/SettingsSource.h"
#include "Core/SkinManager.h"
#include "Core/Tests/Support/EntityFrame.h"
#include "Core/Tests/Support/FakeEditorCamera.h"
#include "Core/Tests/Support/FakeEntityScene.h"
#include "Core/Tests/Support/FakeEntityTools.h"
#include "Engine3D/Render/RenderTarget.h"
#include "Engine3D/Render/Renderable.h"
#include "Engine3D/Render/VertexAttribute.h"
#include "Engine3D/Render/VertexData.h"
#include "Engine3D/SceneGraph/Camera.h"
#include "Engine3D/SceneGraph/Frustum.h"
#include "Engine3D/SceneGraph/SceneNode.h"
#include "Math/Vector2.h"
#include "Math/Vector3.h"
#include "Utilities/BasicProperty.h"
#include "Utilities/IProperty.h"

namespace plan_view_test {

// The settings as far as the grid reads them: units and snapping, both stored values.
class PlanSettings : public core::SettingsSource, public utilities::PropertyOwner {
public:
    PlanSettings() { core::SettingsSource::setInstance(this); }
    ~PlanSettings() override = default;

    bool getInMeters() override { return inMeters.get(); }
    bool getSnap() override { return snap.get(); }
    std::string getSkin() override { return "TervaneDefault"; }
    void addListener(core::SettingsListener*) override {}
    void removeListener(core::SettingsListener*) override {}

    utilities::BasicProperty<bool, PlanSettings, &PlanSettings::emptySlot> inMeters{this, true};
    utilities::BasicProperty<bool, PlanSettings, &PlanSettings::emptySlot> snap{this, false};
};

// One vertex of a vertex data, as its canonical floats.
inline math::Vector3<float> positionOf(const engine3D::VertexData& data, std::size_t vertex) {
    float out[4] = {};
    data.getLayout().getAttribute(data.getVertices(), vertex, engine3D::eVertexAttributePosition3D, out);
    return {out[0], out[1], out[2]};
}

inline math::Vector2<float> texCoordOf(const engine3D::VertexData& data, std::size_t vertex) {
    float out[4] = {};
    data.getLayout().getAttribute(data.getVertices(), vertex, engine3D::eVertexAttributeTexCoord0, out);
    return {out[0], out[1]};
}

inline std::vector<math::Vector3<float>> positionsOf(const engine3D::VertexData& data) {
    std::vector<math::Vector3<float>> positions;
    for (std::size_t i = 0; i < data.getVertexCount(); ++i) positions.push_back(positionOf(data, i));
    return positions;
}

// The entity frame with everything the plan's furniture reads around it: the camera
// manager following the frame's camera, the scene manager holding a site under the scene's
// root, the tools, the settings, the shipped skin, and a render target of the frame's size.
// Entities made by a test go on nodes of their own under the root.
class PlanViewFrame : public velmora_test::EntityFrame {
protected:
    void SetUp() override {
        EntityFrame::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        editorCamera = std::make_unique<velmora_test::FakeEditorCamera>(*camera, kSize, kSize);
        entityScene = std::make_unique<velmora_test::FakeEntityScene>();
        tools = std::make_unique<velmora_test::FakeEntityTools>();
        settings = std::make_unique<PlanSettings>();
        skin = std::make_unique<core::SkinManager>();
        target = std::make_unique<engine3D::RenderTarget>();
        target->resize(kSize, kSize);
        host->renderTarget = target.get();
        site = std::make_unique<core::ArchitectureSite>(scene->getRootNode());
        host->setArchitecture(site->architecture());
        entityScene->site.set(site.get());
    }
    void TearDown() override {
        if (site) {
            host->setArchitecture(nullptr);
            entityScene->site.set(nullptr);
            site.reset();
        }
        if (host) host->renderTarget = nullptr;
        target.reset();
        skin.reset();
        settings.reset();
        tools.reset();
        entityScene.reset();
        editorCamera.reset();
        EntityFrame::TearDown();
    }

    // A node of its own under the scene's root for `entity`.
    engine3D::SceneNode* attach(core::Entity& entity) {
        auto* node = new engine3D::SceneNode("furniture");
        node->setParent(scene->getRootNode());
        node->attachMovableObject(&entity);
        return node;
    }
    static void detach(core::Entity& entity) {
        if (engine3D::SceneNode* node = entity.sceneNode.get()) node->detachMovableObject(&entity);
    }

    // The plan camera over (x, y) showing exactly `side` metres across the square frame.
    void viewPlan(float side, float x = 0.0f, float y = 0.0f) {
        usePlanCamera(static_cast<float>(kSize) / side, x, y);
        camera->getFrustum().setOrthoSize(side);
    }

    arch::Architecture& building() { return *site->architecture(); }
    arch::Storey& storey() { return *building().currentStorey(); }

    std::unique_ptr<velmora_test::FakeEditorCamera> editorCamera;
    std::unique_ptr<velmora_test::FakeEntityScene> entityScene;
    std::unique_ptr<velmora_test::FakeEntityTools> tools;
    std::unique_ptr<PlanSettings> settings;
    std::unique_ptr<core::SkinManager> skin;
    std::unique_ptr<engine3D::RenderTarget> target;
    std::unique_ptr<core::ArchitectureSite> site;
};

} // namespace plan_view_test
