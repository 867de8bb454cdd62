// The room entity's 3D surface rules: which of the floor, the ceiling and the top of the top
// slab are shown, what the model is told about them, and the materials the surfaces wear.

#include <gtest/gtest.h>

#include <string>

#include "Architecture/Services/ModelServices.h"
#include "Architecture/Walls/NodeList.h"
#include "Core/Entities/EditorContext.h"
#include "Core/Entities/RoomEntity.h"
#include "Core/Entities/SiteEntityVisibility.h"
#include "Core/Entities/SubEntity.h"
#include "Core/Entities/Tests/RoomTestSupport.h"
#include "Engine3D/Materials/Material.h"
#include "Platform/LogCapture.h"

namespace {

using core::RoomEntity;

// Checks the surface rules at two depths: the reactive values on the entity, and the parts after a
// frame has applied them. The rule table sets its inputs and reads the values with no frame
// between, while the part and material tests call frame() before they look at a sub-entity. The
// same rules are also asked through SiteEntityVisibility, the object handed to ModelServices. Each
// test makes its own room with room() and finds its entity with entityOf(), so no room state
// passes from one test to the next.
class RoomEntitySurfaces : public room_test::RoomFrame {};

// The room's floor is at 0 and its top slab's top at 2.7. Against the level the user works
// on: floor 0.5 puts the room above it; wall tops at 0 cut it, at 2.7 make it the storey
// just below, at 5 one further below.
TEST_F(RoomEntitySurfaces, FloorCeilingAndSlabTopFollowModeCameraLevelAndFlags) {
    // The inputs come first, in the order the loop applies them; the last three fields are the
    // expected answers for floor, ceiling and slab top.
    struct Case {
        const char* name;
        core::EEditionModeState mode;
        int camera;
        float floor;
        float wallTop;
        bool exporting;
        bool ceilingFlag;
        bool terrain;
        bool floor3D;
        bool ceiling;
        bool slabTop;
    };
    const core::EEditionModeState k3D = arch::eEditionMode3D;
    // Neighbouring rows isolate one input each. With the floor at 0.5, camera 1 hides all three
    // surfaces, camera 2 shows all three, and camera 9 shows all but the floor. A cleared ceiling
    // flag takes the ceiling and the slab top away but leaves the floor, except during an export,
    // when the floor goes too.
    const Case cases[] = {
        {"aerial, cut by the level", k3D, 1, 0.0f, 0.0f, false, true, false, true, true, false},
        {"aerial, the storey below", k3D, 1, 0.0f, 2.7f, false, true, false, true, true, true},
        {"aerial, further below", k3D, 1, 0.0f, 5.0f, false, true, false, true, true, true},
        {"aerial, above the level", k3D, 1, 0.5f, 0.0f, false, true, false, false, false, false},
        {"visit, above the level", k3D, 2, 0.5f, 0.0f, false, true, false, true, true, true},
        {"whole house, above the level", k3D, 9, 0.5f, 0.0f, false, true, false, false, true, true},
        {"camera without floors", k3D, 10, 0.0f, 0.0f, false, true, false, false, true, false},
        {"camera without slab tops (3)", k3D, 3, 0.0f, 5.0f, false, true, false, true, true, false},
        {"camera without slab tops (11)", k3D, 11, 0.0f, 5.0f, false, true, false, true, true, false},
        {"plan, visit, above the level", arch::eEditionModePlan, 2, 0.5f, 0.0f, false, true, false, false,
         true, false},
        {"plan, further below", arch::eEditionModePlan, 1, 0.0f, 5.0f, false, true, false, false, true, true},
        {"second 3D", arch::eEditionModeSecond3D, 1, 0.0f, 0.0f, false, true, false, false, true, false},
        {"entering the second 3D", arch::eEditionModeSwitchingToSecond3D, 1, 0.0f, 0.0f, false, true, false,
         false, true, false},
        {"other view", arch::eEditionModeOther, 1, 0.0f, 0.0f, false, true, false, false, true, false},
        {"export, ceiling hidden", k3D, 1, 0.0f, 0.0f, true, false, false, false, false, false},
        {"export, ceiling shown", k3D, 1, 0.0f, 0.0f, true, true, false, true, true, false},
        {"ceiling hidden, no export", k3D, 1, 0.0f, 5.0f, false, false, false, true, false, false},
        {"terrain, visit, further below", k3D, 2, 0.0f, 5.0f, false, true, true, true, false, false},
    };
    arch::Room* kitchen = room(0, 0, 4, 4);
    RoomEntity* entity = entityOf(kitchen);
    // One room serves all the rows, so each pass sets all seven inputs; one left out would carry
    // over from the row before.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        host->mode.set(c.mode);
        editorCamera->perspectiveCameraState.set(c.camera);
        kitchen->contour()->setAltitudeWithoutCommand(c.floor);
        tools->wallTopSnapped.set(c.wallTop);
        host->exporting.set(c.exporting);
        kitchen->setCeilingVisibleWithoutCommand(c.ceilingFlag);
        kitchen->setTerrainWithoutCommand(c.terrain);
        // No frame runs before these reads: the values have to follow the mode, the camera, the
        // level and the room's flags by themselves.
        EXPECT_EQ(entity->isFloor3DVisible.get(), c.floor3D);
        EXPECT_EQ(entity->isCeilingVisible.get(), c.ceiling);
        EXPECT_EQ(entity->isTopSlabTopVisible.get(), c.slabTop);
    }
}

TEST_F(RoomEntitySurfaces, FloorPartFollowsItsRuleAndTheThicknessStaysHidden) {
    RoomEntity* entity = entityOf(room(0, 0, 4, 4));
    core::SubEntity* floor = entity->subEntity(RoomEntity::kFloor);
    core::SubEntity* thickness = entity->subEntity(RoomEntity::kFloorThickness);
    frame(arch::eEditionMode3D);
    EXPECT_TRUE(floor->isVisible());
    // Being visible and being in a scene are checked apart, because the flag alone would not tell
    // whether the renderables really entered or left the scene.
    for (engine3D::Renderable* renderable : floor->renderables()) EXPECT_NE(renderable->getScene(), nullptr);
    EXPECT_FALSE(thickness->isVisible());

    for (const core::EEditionModeState mode : {arch::eEditionModePlan, arch::eEditionModeSecond3D}) {
        SCOPED_TRACE(mode);
        // Going back to 3D shows the floor again, so that each mode has something to hide. Without
        // it the second pass would start from the plan with the floor already hidden.
        frame(arch::eEditionMode3D);
        frame(mode);
        EXPECT_FALSE(floor->isVisible());
        for (engine3D::Renderable* renderable : floor->renderables())
            EXPECT_EQ(renderable->getScene(), nullptr);
        EXPECT_FALSE(thickness->isVisible());
    }
}

TEST_F(RoomEntitySurfaces, ModelIsToldWhatTheRoomEntityShows) {
    const core::EditorContext context(host.get(), entityScene.get());
    core::SiteEntityVisibility visibility(context);
    arch::ModelServices::setEntityVisibility(&visibility);
    arch::Room* kitchen = room(0, 0, 4, 4);
    host->mode.set(arch::eEditionMode3D);
    // The level at 5 lies over the slab's top at 2.7, so the slab top may be shown; a level
    // cutting the room would hide it and the checks below could not tell the causes apart.
    tools->wallTopSnapped.set(5.0f);
    EXPECT_TRUE(visibility.isRoomCeilingVisible(kitchen));
    EXPECT_TRUE(visibility.isRoomTopSlabTopVisible(kitchen));

    // Camera 3 drops the slab top alone, which shows that the two answers are worked out
    // separately.
    editorCamera->perspectiveCameraState.set(3);
    EXPECT_TRUE(visibility.isRoomCeilingVisible(kitchen));
    EXPECT_FALSE(visibility.isRoomTopSlabTopVisible(kitchen));

    // The camera returns to 1 first, so that only the terrain flag can explain the missing slab
    // top.
    editorCamera->perspectiveCameraState.set(1);
    kitchen->setTerrainWithoutCommand(true);
    EXPECT_FALSE(visibility.isRoomCeilingVisible(kitchen)) << "a terrain has no ceiling";
    EXPECT_FALSE(visibility.isRoomTopSlabTopVisible(kitchen));

    // The room stops being a terrain before the site is taken away, leaving the absent site as the
    // only reason for the two refusals.
    kitchen->setTerrainWithoutCommand(false);
    entityScene->site.set(nullptr);
    EXPECT_FALSE(visibility.isRoomCeilingVisible(kitchen)) << "no current site";
    EXPECT_FALSE(visibility.isRoomTopSlabTopVisible(kitchen));
    // The site goes back before the test ends, so the fixture is not torn down with a scene that
    // has none.
    entityScene->site.set(site.get());
}

TEST_F(RoomEntitySurfaces, SurfacesWearTheRoomsMaterialsElseTheDefaults) {
    arch::Room* kitchen = room(0, 0, 4, 4);
    RoomEntity* entity = entityOf(kitchen);
    frame(arch::eEditionMode3D);
    const auto wears = [&](const char* part) { return entity->subEntity(part)->material()->getName(); };
    EXPECT_EQ(wears(RoomEntity::kFloor), "parquet_022");
    EXPECT_EQ(wears(RoomEntity::kCeiling), "blanc_001");
    EXPECT_EQ(wears(RoomEntity::kTopSlabOpenings), "blanc_001");
    EXPECT_EQ(wears(RoomEntity::kBottomSlabOpenings), "blanc_001");
    EXPECT_EQ(wears(RoomEntity::kTopSlabTop), "enduit_004");
    EXPECT_EQ(wears(RoomEntity::kBottomSlabBottom), "enduit_004");

    // The terrain flag changes the floor's default from parquet_022 to ground_herbe_2 with no name
    // stored in the room.
    kitchen->setTerrainWithoutCommand(true);
    frame(arch::eEditionMode3D);
    EXPECT_EQ(wears(RoomEntity::kFloor), "ground_herbe_2");

    // A stored name wins, and the part keeps the material object its renderables hold.
    const engine3D::Material* floorMaterial = entity->subEntity(RoomEntity::kFloor)->material().get();
    // The room is still a terrain here, so the stored floor name has to win over the terrain's
    // default as well.
    kitchen->setFloorMaterialWithoutCommand("beige_006");
    kitchen->setCeilingMaterialWithoutCommand("beige_006");
    kitchen->setTopSlabTopMaterialWithoutCommand("beige_006");
    kitchen->setBottomSlabBottomMaterialWithoutCommand("beige_006");
    kitchen->setTopSlabOpeningsMaterialWithoutCommand("beige_006");
    kitchen->setBottomSlabOpeningsMaterialWithoutCommand("beige_006");
    frame(arch::eEditionMode3D);
    for (const char* part :
         {RoomEntity::kFloor, RoomEntity::kCeiling, RoomEntity::kTopSlabTop, RoomEntity::kBottomSlabBottom,
          RoomEntity::kTopSlabOpenings, RoomEntity::kBottomSlabOpenings})
        EXPECT_EQ(wears(part), "beige_006") << part;
    EXPECT_EQ(entity->subEntity(RoomEntity::kFloor)->material().get(), floorMaterial);
}

// Names come from a stored project: one leading out of the material folders never reaches
// the material manager, and the surface keeps what it wore.
TEST_F(RoomEntitySurfaces, AMaterialNameThatIsNotAPlainFileNameLeavesTheSurfaceAsItWas) {
    arch::Room* kitchen = room(0, 0, 4, 4);
    RoomEntity* entity = entityOf(kitchen);
    // A valid name is worn first. It differs from the default blanc_001, so the check below can
    // tell a surface that kept its material from one that fell back to the default.
    kitchen->setCeilingMaterialWithoutCommand("beige_006");
    frame(arch::eEditionMode3D);
    for (const char* value : {"../x", "../../../../etc/passwd", "/etc/passwd", "a\\b"}) {
        SCOPED_TRACE(value);
        // A new capture for each value keeps the counts apart: one warning is expected per
        // rejected name, not a running total over the four.
        platform::ScopedLogCapture capture;
        kitchen->setCeilingMaterialWithoutCommand(value);
        frame(arch::eEditionMode3D);
        EXPECT_EQ(entity->subEntity(RoomEntity::kCeiling)->material()->getName(), "beige_006");
        EXPECT_EQ(capture.at(platform::kLogWarning).size(), 1u);
        EXPECT_TRUE(capture.at(platform::kLogError).empty()) << "the manager was not asked";
    }
}

} // namespace
