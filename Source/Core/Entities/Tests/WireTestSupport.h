#pragma once
// Pieces the wire entity and wire grip tests share: a site drawn on the headless context
// with the plan camera, the camera manager, the skin (its accent colour set by the test)
// and the selection faked around it, and wires made in its current storey without
// commands.

#include <memory>

#include "Architecture/Annotations/Wire.h"
#include "Architecture/Annotations/WireSnapshot.h"
#include "Architecture/Architecture.h"
#include "Architecture/Storey.h"
#include "Core/Entities/ArchitectureSite.h"
#include "Core/Entities/SubEntity.h"
#include "Core/Entities/WireEntity.h"
#include "Core/SkinManager.h"
#include "Core/Tests/Support/EntityFrame.h"
#include "Core/Tests/Support/FakeEditorCamera.h"
#include "Core/Tests/Support/FakeEntityScene.h"
#include "Core/Tests/Support/FakeEntityTools.h"
#include "Core/Tests/Support/SiteFrameDriver.h"
#include "Engine3D/Materials/Material.h"
#include "Engine3D/Render/Renderable.h"
#include "Engine3D/Render/VertexData.h"
#include "Engine3D/Scene/ArchitectureScene.h"
#include "Math/Vector3.h"
#include "Math/Vector4.h"

namespace wire_test {

using Vec3 = math::Vector3<float>;
using Colour = math::Vector4<float>;

const Colour kRed{1.0f, 0.0f, 0.0f, 1.0f};
// Set as the skin's accent colour: told apart from red in a picture.
const Colour kAccent{0.2f, 0.4f, 1.0f, 1.0f};

class WireFrame : public velmora_test::EntityFrame {
protected:
    void SetUp() override {
        EntityFrame::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        editorCamera = std::make_unique<velmora_test::FakeEditorCamera>(*camera, kSize, kSize);
        skin = std::make_unique<core::SkinManager>();
        skin->accentuationColor.set(kAccent);
        site = std::make_unique<core::ArchitectureSite>(scene->getRootNode());
        host->setArchitecture(site->architecture());
        entityScene.site.set(site.get());
        frames = std::make_unique<velmora_test::SiteFrameDriver>(*site);
    }
    void TearDown() override {
        frames.reset();
        if (site) {
            host->setArchitecture(nullptr);
            entityScene.site.set(nullptr);
            site.reset();
        }
        skin.reset();
        editorCamera.reset();
        EntityFrame::TearDown();
    }

    arch::Storey& storey() { return *site->architecture()->currentStorey(); }
    arch::Wire* addWire(const Vec3& start, const Vec3& end) {
        arch::WireSnapshot snapshot;
        snapshot.startPoint = start;
        snapshot.endPoint = end;
        return storey().createWireWithoutCommand(snapshot);
    }
    core::WireEntity& entityOf(arch::Wire* wire) { return *site->wireEntityOf(wire); }
    // One editor frame in the application's edition mode.
    void frame() { frames->frame(host->mode.get()); }
    // The camera manager's screen-constant scale with no attenuation.
    float gripScale(const Vec3& at) { return editorCamera->computeGripScale(at, 1.0f); }

    static const std::vector<Vec3>& positions(core::SubEntity* part) {
        return part->renderable(0)->getVertexData()->getPositions();
    }
    static const Colour& colourOf(core::SubEntity* part) { return part->material()->getDiffuseColor(); }

    velmora_test::FakeEntityScene entityScene;
    velmora_test::FakeEntityTools tools;
    std::unique_ptr<velmora_test::FakeEditorCamera> editorCamera;
    std::unique_ptr<core::SkinManager> skin;
    std::unique_ptr<core::ArchitectureSite> site;
    std::unique_ptr<velmora_test::SiteFrameDriver> frames;
};

} // namespace wire_test
