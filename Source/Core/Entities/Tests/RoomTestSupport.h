#pragma once
// The room entity tests' world: the entity frame (headless GL, the application fake with an
// architecture scene) with the scene manager, the tools and the camera manager faked
// around one site whose node hangs under the scene's root, the shipped texts loaded in
// English, and rooms built without commands.

#include <memory>
#include <vector>

#include "Architecture/Architecture.h"
#include "Architecture/Rooms/Room.h"
#include "Architecture/Storey.h"
#include "Architecture/Tests/WallTestSupport.h"
#include "Architecture/Walls/Wall.h"
#include "Core/Entities/ArchitectureSite.h"
#include "Core/Entities/RoomEntity.h"
#include "Core/Entities/StoreyNode.h"
#include "Core/Entities/WallEntity.h"
#include "Core/Localization.h"
#include "Core/Tests/Support/SiteFrame.h"
#include "Core/Tests/Support/SiteFrameDriver.h"
#include "Engine3D/Scene/ArchitectureScene.h"
#include "Math/Vector3.h"

namespace room_test {

class RoomFrame : public velmora_test::SiteFrame {
protected:
    // The rooms' default names come from the localization, which outlives the site.
    void SetUp() override {
        localization = std::make_unique<core::Localization>();
        localization->load(VELMORA_DATA_DIR, "en");
        SiteFrame::SetUp();
    }
    void TearDown() override {
        SiteFrame::TearDown();
        localization.reset();
    }

    // A rectangular room from (x0, y0) to (x1, y1) with its floor at `altitude`, 2.5 m
    // high under a top slab of 0.2 m.
    arch::Room* room(float x0, float y0, float x1, float y1, float altitude = 0.0f) {
        arch::Room* made =
            model_test::roomOn(storey(), *plan, altitude, 2.5f, {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}});
        made->setTopSlabThicknessWithoutCommand(0.2f);
        return made;
    }
    core::RoomEntity* entityOf(arch::Room* room) { return site->roomEntityOf(room); }
    // Hides the entities of the room's walls, so that a picture shows the room's own drawing.
    void hideWallsOf(arch::Room* room) {
        std::vector<arch::Wall*> walls;
        room->walls(walls, true);
        for (arch::Wall* wall : walls)
            if (core::WallEntity* entity = site->wallEntityOf(wall)) entity->setVisible(false);
    }
    // One editor frame over the site.
    void frame(core::EEditionModeState mode) {
        host->mode.set(mode);
        velmora_test::SiteFrameDriver(*site).frame(mode);
    }

    std::unique_ptr<core::Localization> localization;
};

// A 1 × 1 square in the model's plan at height 0, as two triangles: the boolean volume of
// the test models the rooms and the ground are cut by.
inline std::vector<math::Vector3<float>> unitSquare() {
    return {{-0.5f, -0.5f, 0}, {0.5f, -0.5f, 0}, {0.5f, 0.5f, 0},
            {0.5f, 0.5f, 0},   {-0.5f, 0.5f, 0}, {-0.5f, -0.5f, 0}};
}

} // namespace room_test
