#pragma once
// The wall entity tests' world: the entity frame (headless GL, the application fake with an
// architecture scene) with the scene manager, the tools, the camera manager and the
// shipped skin around one site whose node hangs under the scene's root, and walls and
// rooms built without commands.

#include <memory>
#include <vector>

#include "Architecture/Architecture.h"
#include "Architecture/Rooms/Room.h"
#include "Architecture/Storey.h"
#include "Architecture/Tests/WallTestSupport.h"
#include "Architecture/Walls/NodeList.h"
#include "Core/Entities/ArchitectureSite.h"
#include "Core/Entities/StoreyNode.h"
#include "Core/Entities/SubEntity.h"
#include "Core/Entities/WallEntity.h"
#include "Core/SkinManager.h"
#include "Core/Tests/Support/SiteFrame.h"
#include "Core/Tests/Support/SiteFrameDriver.h"
#include "Engine3D/Render/Renderable.h"
#include "Engine3D/Render/VertexData.h"
#include "Engine3D/Scene/ArchitectureScene.h"

namespace wall_test {

class WallFrame : public velmora_test::SiteFrame {
protected:
    // The walls' colours come from the skin, which outlives the site.
    void SetUp() override {
        skin = std::make_unique<core::SkinManager>();
        SiteFrame::SetUp();
    }
    void TearDown() override {
        SiteFrame::TearDown();
        skin.reset();
    }

    // A free wall path from a to b at `altitude`, `height` high: one piece once built.
    arch::NodeList* path(math::Vector2<float> a, math::Vector2<float> b, float altitude = 0.0f,
                         float height = 2.5f) {
        arch::NodeList* list = plan->list(altitude);
        const float saved = plan->height;
        plan->height = height;
        plan->node(list, a);
        plan->node(list, b);
        plan->height = saved;
        return list;
    }
    // The lowest piece between the path's first two nodes.
    arch::Wall* pieceOf(arch::NodeList* list) {
        storey().walls();
        arch::Node* first = list->firstNode();
        const std::vector<arch::Wall*> pieces =
            model_test::piecesBetween(first->controlPoint(), first->nextNode()->controlPoint());
        return pieces.empty() ? nullptr : pieces.front();
    }
    arch::Wall* wall(math::Vector2<float> a, math::Vector2<float> b, float altitude = 0.0f,
                     float height = 2.5f) {
        return pieceOf(path(a, b, altitude, height));
    }
    // A rectangular room from (x0, y0) to (x1, y1) with its floor at `altitude`, 2.5 m high
    // under a top slab of 0.2 m.
    arch::Room* room(float x0, float y0, float x1, float y1, float altitude = 0.0f) {
        arch::Room* made =
            model_test::roomOn(storey(), *plan, altitude, 2.5f, {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}});
        made->setTopSlabThicknessWithoutCommand(0.2f);
        return made;
    }
    core::WallEntity* entityOf(arch::Wall* piece) { return site->wallEntityOf(piece); }
    // One editor frame over the site.
    void frame(core::EEditionModeState mode = arch::eEditionModePlan) {
        host->mode.set(mode);
        velmora_test::SiteFrameDriver(*site).frame(mode);
    }

    // The positions of the part's first renderable.
    static std::vector<math::Vector3<float>> positionsOf(const core::SubEntity& sub) {
        engine3D::Renderable* renderable = sub.renderable(0);
        if (renderable == nullptr) return {};
        return renderable->getVertexData()->getPositions();
    }

    std::unique_ptr<core::SkinManager> skin;
};

} // namespace wall_test
