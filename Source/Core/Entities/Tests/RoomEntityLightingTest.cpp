// The room entity's light and how its 3D parts are lit, with the ceiling shown or not.

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "Architecture/Walls/NodeList.h"
#include "Core/Entities/RoomEntity.h"
#include "Core/Entities/SubEntity.h"
#include "Core/Entities/Tests/RoomTestSupport.h"
#include "Engine3D/Lights/Light.h"
#include "Engine3D/SceneGraph/SceneNode.h"

namespace {

using core::RoomEntity;
using core::SubEntity;

// Checks which light a room hands over and which lights, links and flags its 3D parts then carry,
// with the ceiling shown, hidden or replaced by terrain. The tests put a sun in the scene, choose
// an edition mode and a camera state, change the room and look at the same parts again. Two of
// them drive the update by reading assignedLight, so that read has to come after a change and
// before the checks on the parts; the sun test runs whole frames instead.
class RoomEntityLighting : public room_test::RoomFrame {
protected:
    static bool has(const std::vector<engine3D::Light*>& lights, engine3D::Light* light) {
        return std::find(lights.begin(), lights.end(), light) != lights.end();
    }
    // Meant for a single-bit constant: given a mask of several bits, it answers true as soon as
    // one of them is set.
    static bool flag(SubEntity* sub, std::uint32_t bit) { return (sub->flags.get() & bit) != 0; }

    // Tests hand its address to the scene and look for that same pointer in the parts' light
    // lists. As a fixture member it is still alive while TearDown runs.
    engine3D::Light sun;
};

TEST_F(RoomEntityLighting, LightHangsUnderTheCeilingAboveTheMiddleWhileTheCeilingShows) {
    arch::Room* kitchen = room(0, 0, 4, 2, 3.0f);
    RoomEntity* entity = entityOf(kitchen);
    entityScene->sun.set(&sun);
    host->mode.set(arch::eEditionMode3D);
    editorCamera->perspectiveCameraState.set(2);
    EXPECT_EQ(entity->assignedLight.get(), entity->light());
    const math::Vector3<float> at = entity->lightNode()->transform.get().position;
    EXPECT_NEAR(at.x, 2.0f, 1e-5f);
    EXPECT_NEAR(at.y, 1.0f, 1e-5f);
    // The room spans 4 by 2, so the light hangs at x 2 and y 1. Its height is the floor at 3.0
    // plus 2.5 up to the ceiling, less a gap of 0.4, which makes 5.1.
    EXPECT_NEAR(at.z, 3.0f + 2.5f - 0.4f, 1e-5f);

    kitchen->setCeilingVisibleWithoutCommand(false);
    EXPECT_EQ(entity->assignedLight.get(), nullptr) << "an open room hands no light over";
    // The ceiling comes back first, so that the terrain alone can account for the missing light in
    // the next check.
    kitchen->setCeilingVisibleWithoutCommand(true);
    kitchen->setTerrainWithoutCommand(true);
    EXPECT_EQ(entity->assignedLight.get(), nullptr) << "nor does a terrain";
}

TEST_F(RoomEntityLighting, ClosedRoomsAreLitByTheirLightOpenOnesFromOutside) {
    arch::Room* kitchen = room(0, 0, 4, 4);
    RoomEntity* entity = entityOf(kitchen);
    engine3D::Light* own = entity->light();
    entityScene->sun.set(&sun);
    host->mode.set(arch::eEditionMode3D);
    editorCamera->perspectiveCameraState.set(2);
    SubEntity* floor = entity->subEntity(RoomEntity::kFloor);
    SubEntity* ceiling = entity->subEntity(RoomEntity::kCeiling);
    SubEntity* slabTop = entity->subEntity(RoomEntity::kTopSlabTop);
    SubEntity* underside = entity->subEntity(RoomEntity::kBottomSlabBottom);
    SubEntity* sides = entity->subEntity(RoomEntity::kBottomSlabOpenings);
    // Read for its effect, with the value dropped: the parts' flags and lists are checked after
    // this visit.
    entity->assignedLight.get();

    EXPECT_FALSE(flag(floor, SubEntity::ePropertySceneAmbient));
    EXPECT_TRUE(has(floor->lightLinks(), own));
    EXPECT_TRUE(has(floor->lights(), own)) << "the visit lets the room's light cast shadows on the floor";
    EXPECT_TRUE(has(floor->lights(), &sun));
    EXPECT_FLOAT_EQ(floor->ambientRatio(), 0.3f);
    EXPECT_FLOAT_EQ(ceiling->ambientRatio(), 0.75f);
    EXPECT_TRUE(has(ceiling->lights(), &sun));
    EXPECT_TRUE(flag(slabTop, SubEntity::ePropertyOutdoorMark));
    EXPECT_TRUE(flag(underside, SubEntity::ePropertySceneAmbient));
    EXPECT_FALSE(flag(sides, SubEntity::ePropertySceneAmbient));
    EXPECT_TRUE(has(sides->lightLinks(), own));

    // Open: the floor is lit from outside and the ceiling's lists are left empty.
    kitchen->setCeilingVisibleWithoutCommand(false);
    // The visit is repeated because the ceiling has changed since the last one; the same part
    // pointers are then checked again.
    entity->assignedLight.get();
    EXPECT_TRUE(flag(floor, SubEntity::ePropertySceneAmbient));
    EXPECT_TRUE(flag(floor, SubEntity::ePropertyOutdoorMark));
    EXPECT_TRUE(floor->lightLinks().empty());
    EXPECT_FLOAT_EQ(floor->sunLightAmbientRatio(), 0.7f);
    EXPECT_TRUE(ceiling->lights().empty());
    EXPECT_TRUE(ceiling->lightLinks().empty());

    // The camera states without slab tops light open floors as indoors.
    for (const int state : {3, 11}) {
        SCOPED_TRACE(state);
        // The ceiling is still hidden here, so the floor that carried the outdoor mark in state 2
        // has to lose it in states 3 and 11.
        editorCamera->perspectiveCameraState.set(state);
        entity->assignedLight.get();
        EXPECT_FALSE(flag(floor, SubEntity::ePropertyOutdoorMark));
        EXPECT_FALSE(flag(entity->subEntity(RoomEntity::kFloorThickness), SubEntity::ePropertyOutdoorMark));
    }
}

// The sun lights the floor while the floor shows, through every switch between the plan
// and 3D, with the room's own lighting kept as it is.
TEST_F(RoomEntityLighting, TheSunLightsTheFloorOnlyWhileItShows) {
    RoomEntity* entity = entityOf(room(0, 0, 4, 4));
    entityScene->sun.set(&sun);
    editorCamera->perspectiveCameraState.set(1);
    SubEntity* floor = entity->subEntity(RoomEntity::kFloor);
    for (const core::EEditionModeState mode :
         {arch::eEditionModePlan, arch::eEditionMode3D, arch::eEditionModePlan, arch::eEditionMode3D}) {
        SCOPED_TRACE(mode);
        frame(mode);
        const bool shown = mode == arch::eEditionMode3D;
        ASSERT_EQ(floor->isVisible(), shown);
        EXPECT_EQ(has(floor->lights(), &sun), shown);
        // The modes go round twice, so a sun added again on the second entry into 3D would give 2
        // here, which the check for mere presence would miss.
        EXPECT_EQ(std::count(floor->lights().begin(), floor->lights().end(), &sun), shown ? 1 : 0);
        // Checked in the plan as well: the link to the room's own light does not depend on the
        // floor showing.
        EXPECT_TRUE(has(floor->lightLinks(), entity->light()));
    }
}

} // namespace
