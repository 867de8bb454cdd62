// The object entity's light: a window takes the light of the room on the side of its wall
// the camera sees it from, as a light link, and as a light in the visit state only; an
// object on the floor takes its room's light and one resting on it takes the same; a lamp
// hung from a lit ceiling leaves the auxiliary pass; the plan and roofs take the sun's
// ambient only; the sun lights every object in 3D.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "Architecture/Rooms/Room.h"
#include "Architecture/Walls/ControlPoint.h"
#include "Architecture/Walls/Wall.h"
#include "Core/Entities/RoomEntity.h"
#include "Core/Entities/Tests/ObjectEntityDisplayTestSupport.h"
#include "Engine3D/Lights/Light.h"
#include "Engine3D/Render/Renderable.h"

namespace {

using core::ObjectEntity;
using core::SubEntity;
using object_display_test::kRugBox;
using object_display_test::kSofaBox;
using object_display_test::placement;

bool holds(const std::vector<engine3D::Light*>& lights, const engine3D::Light* light) {
    return std::find(lights.begin(), lights.end(), light) != lights.end();
}

class ObjectEntityLights : public object_display_test::ObjectDisplayFrame {
protected:
    void SetUp() override {
        ObjectDisplayFrame::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        entityScene->sun.set(&sun);
        kitchen = room(0, 0, 4, 4);
        ASSERT_NE(kitchen, nullptr);
        roomLight = entityOf(kitchen)->light();
        ASSERT_NE(roomLight, nullptr);
    }
    // The kitchen's wall along y = 0 (the kitchen on its left when it runs east).
    arch::Wall* southWall() {
        std::vector<arch::Wall*> walls;
        kitchen->walls(walls, false);
        for (arch::Wall* wall : walls)
            if (wall->controlPoint(0)->position().y == 0.0f && wall->controlPoint(1)->position().y == 0.0f)
                return wall;
        return nullptr;
    }
    static SubEntity& body(ObjectEntity& entity) { return *entity.materialSubEntities().front(); }

    engine3D::Light sun;
    arch::Room* kitchen = nullptr;
    engine3D::Light* roomLight = nullptr;
};

TEST_F(ObjectEntityLights, AWindowTakesTheLightOfTheRoomOnTheSideItIsSeenFrom) {
    arch::Wall* wall = southWall();
    ASSERT_NE(wall, nullptr);
    ObjectEntity* entity = objectEntityOf(window(wall, placement({2.0f, 0.0f, 1.2f})));
    ASSERT_NE(entity, nullptr);
    const bool eastward = wall->controlPoint(0)->position().x < wall->controlPoint(1)->position().x;
    // The camera inside the kitchen, north of the wall.
    cameraNode->transform.set(placement({2.0f, 2.0f, 1.5f}));
    ASSERT_EQ(entity->attachedWallSideSeen(), eastward ? arch::eWallSideLeft : arch::eWallSideRight);
    struct Case {
        const char* name;
        std::int32_t cameraState;
        bool asLight;
    };
    const Case cases[] = {{"visit", 2, true}, {"aerial", 1, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        editorCamera->perspectiveCameraState.set(c.cameraState);
        frame(arch::eEditionMode3D);
        EXPECT_EQ(entity->assignedLightBinding.get(), roomLight);
        EXPECT_TRUE(holds(body(*entity).lightLinks(), roomLight));
        EXPECT_EQ(holds(body(*entity).lights(), roomLight), c.asLight);
        EXPECT_TRUE(holds(body(*entity).lights(), &sun));
        EXPECT_FALSE(body(*entity).flags.get() & SubEntity::ePropertySceneAmbient);
    }

    // Seen from outside: the other side has no room.
    cameraNode->transform.set(placement({2.0f, -5.0f, 1.5f}));
    frame(arch::eEditionMode3D);
    EXPECT_EQ(entity->assignedLightBinding.get(), nullptr);
    EXPECT_FALSE(holds(body(*entity).lightLinks(), roomLight));
    EXPECT_TRUE(body(*entity).flags.get() & SubEntity::ePropertySceneAmbient);

    // The plan: neither the room nor the sun.
    frame(arch::eEditionModePlan);
    EXPECT_TRUE(body(*entity).lights().empty());
    EXPECT_TRUE(body(*entity).lightLinks().empty());
}

TEST_F(ObjectEntityLights, FurnitureTakesItsRoomsLightAndPassesItToWhatRestsOnIt) {
    arch::Object* table = place("test_sofa", 0, kSofaBox, placement({2.0f, 2.0f, 0.0f}));
    arch::Object* vase = place("test_sofa", 0, kSofaBox, placement({2.0f, 2.0f, 0.8f}));
    arch::Object* lamp =
        place("test_rug", ObjectEntity::kTypeRoomCeiling, kRugBox, placement({1.0f, 1.0f, 2.4f}));
    arch::Object* roof = place("test_sofa", ObjectEntity::kTypeRoof, kSofaBox, placement({2.0f, 2.0f, 0.0f}));
    ASSERT_NE(roof, nullptr);
    table->setConstraints2Value({{kitchen, "floor", {}}});
    vase->setConstraints2Value({{table, "Top_sideOut", {}}});
    lamp->setConstraints2Value({{kitchen, "ceiling", {}}});
    roof->setConstraints2Value({{kitchen, "floor", {}}});
    ASSERT_EQ(vase->supportingObject(), table);
    editorCamera->perspectiveCameraState.set(2);
    frame(arch::eEditionMode3D);

    EXPECT_EQ(objectEntityOf(table)->assignedLightBinding.get(), roomLight);
    EXPECT_EQ(objectEntityOf(vase)->assignedLightBinding.get(), roomLight);
    EXPECT_TRUE(holds(body(*objectEntityOf(vase)).lights(), roomLight));
    // A roof is lit from outside only.
    EXPECT_EQ(objectEntityOf(roof)->assignedLightBinding.get(), nullptr);

    // The lit lamp is left out of the auxiliary pass; the table is in it.
    ASSERT_EQ(objectEntityOf(lamp)->assignedLightBinding.get(), roomLight);
    ASSERT_TRUE(body(*objectEntityOf(lamp)).isVisible());
    EXPECT_FALSE(body(*objectEntityOf(lamp)).flags.get() & SubEntity::ePropertyAuxiliaryRenderFlag);
    EXPECT_TRUE(body(*objectEntityOf(table)).flags.get() & SubEntity::ePropertyAuxiliaryRenderFlag);

    // On the plan nothing is lit by a room.
    frame(arch::eEditionModePlan);
    EXPECT_EQ(objectEntityOf(table)->assignedLightBinding.get(), nullptr);
    EXPECT_EQ(objectEntityOf(vase)->assignedLightBinding.get(), nullptr);
}

// The entity remembers the lights it gave its parts and leaves them alone while they stay
// the same: what it remembers must follow the object out of sight and back, and a round
// trip through the plan must neither lose a light nor hold one twice.
TEST_F(ObjectEntityLights, LightsFollowTheObjectOutOfSightAndBackAndThroughThePlan) {
    arch::Object* lamp =
        place("test_rug", ObjectEntity::kTypeRoomCeiling, kRugBox, placement({1.0f, 1.0f, 2.4f}));
    ASSERT_NE(lamp, nullptr);
    lamp->setConstraints2Value({{kitchen, "ceiling", {}}});
    ObjectEntity* entity = objectEntityOf(lamp);
    ASSERT_NE(entity, nullptr);
    editorCamera->perspectiveCameraState.set(1);
    const auto count = [](const std::vector<engine3D::Light*>& lights, const engine3D::Light* light) {
        return std::count(lights.begin(), lights.end(), light);
    };
    const auto expectLitByRoomAndSun = [&](const char* step) {
        SCOPED_TRACE(step);
        EXPECT_EQ(count(body(*entity).lightLinks(), roomLight), 1);
        EXPECT_EQ(count(body(*entity).lights(), &sun), 1);
        EXPECT_FALSE(body(*entity).flags.get() & SubEntity::ePropertySceneAmbient);
    };
    frame(arch::eEditionMode3D);
    expectLitByRoomAndSun("first frame");

    kitchen->setCeilingVisibleWithoutCommand(false);
    frame(arch::eEditionMode3D);
    EXPECT_TRUE(body(*entity).lights().empty());
    EXPECT_TRUE(body(*entity).lightLinks().empty());
    kitchen->setCeilingVisibleWithoutCommand(true);
    frame(arch::eEditionMode3D);
    expectLitByRoomAndSun("shown again");

    for (int round = 0; round < 2; ++round) {
        frame(arch::eEditionModePlan);
        EXPECT_TRUE(body(*entity).lights().empty());
        EXPECT_TRUE(body(*entity).lightLinks().empty());
        EXPECT_TRUE(body(*entity).flags.get() & SubEntity::ePropertySceneAmbient);
        frame(arch::eEditionMode3D);
        frame(arch::eEditionMode3D);
        expectLitByRoomAndSun("back from the plan");
    }

    // The ceiling (and the lamp with it) goes and comes back while the plan shows: 3D finds
    // the lights as they are now, not as the plan last saw them.
    frame(arch::eEditionModePlan);
    kitchen->setCeilingVisibleWithoutCommand(false);
    frame(arch::eEditionModePlan);
    frame(arch::eEditionMode3D);
    EXPECT_TRUE(body(*entity).lights().empty());
    EXPECT_TRUE(body(*entity).lightLinks().empty());
    frame(arch::eEditionModePlan);
    kitchen->setCeilingVisibleWithoutCommand(true);
    frame(arch::eEditionModePlan);
    EXPECT_TRUE(body(*entity).lightLinks().empty());
    frame(arch::eEditionMode3D);
    expectLitByRoomAndSun("lit again while in the plan");
}

// Two objects each resting on the other (a loop a broken file may hold): asking one's light
// asks the other's, which finds the first one still asking and stops there.
TEST_F(ObjectEntityLights, ObjectsRestingOnEachOtherDoNotAskForeverForTheirLight) {
    arch::Object* a = place("test_sofa", 0, kSofaBox, placement({1.0f, 1.0f, 0.0f}));
    arch::Object* b = place("test_sofa", 0, kSofaBox, placement({3.0f, 1.0f, 0.0f}));
    ASSERT_NE(b, nullptr);
    a->setConstraints2Value({{b, "Top_sideOut", {}}});
    b->setConstraints2Value({{a, "Top_sideOut", {}}});
    ASSERT_EQ(a->supportingObject(), b);
    ASSERT_EQ(b->supportingObject(), a);
    editorCamera->perspectiveCameraState.set(2);
    frame(arch::eEditionMode3D);
    EXPECT_EQ(objectEntityOf(a)->assignedLightBinding.get(), nullptr);
    EXPECT_EQ(objectEntityOf(b)->assignedLightBinding.get(), nullptr);
    // Lit by the sun alone.
    EXPECT_TRUE(holds(body(*objectEntityOf(a)).lights(), &sun));
}

// Outside every room only the sun tells the plan from 3D: each switch puts it on the parts
// and their renderables, or takes it off, once, and leaves the scene's ambient light on.
TEST_F(ObjectEntityLights, OutsideTheRoomsTheSunAloneComesAndGoesWithTheView) {
    arch::Object* sofa = place("test_sofa", 0, kSofaBox, placement({20.0f, 20.0f, 0.0f}));
    ASSERT_NE(sofa, nullptr);
    ObjectEntity* entity = objectEntityOf(sofa);
    ASSERT_NE(entity, nullptr);
    SubEntity& part = body(*entity);
    const engine3D::Renderable* drawn = part.renderable(0);
    ASSERT_NE(drawn, nullptr);
    const auto count = [](const std::vector<engine3D::Light*>& lights, const engine3D::Light* light) {
        return std::count(lights.begin(), lights.end(), light);
    };
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        frame(arch::eEditionMode3D);
        EXPECT_EQ(count(part.lights(), &sun), 1);
        EXPECT_EQ(count(drawn->getShadowLights(), &sun), 1);
        EXPECT_TRUE(part.lightLinks().empty());
        EXPECT_TRUE(part.flags.get() & SubEntity::ePropertySceneAmbient);
        frame(arch::eEditionModePlan);
        EXPECT_TRUE(part.lights().empty());
        EXPECT_TRUE(drawn->getShadowLights().empty());
        EXPECT_TRUE(part.flags.get() & SubEntity::ePropertySceneAmbient);
    }
}

} // namespace
