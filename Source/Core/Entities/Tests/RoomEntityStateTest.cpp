// The room entity's reactive state: where a room lies against the level the user works on,
// whether it is shown, what the edition mode does to its light, the light's colour, and
// the names of new rooms.

#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <vector>

#include "Architecture/Rooms/Room.h"
#include "Architecture/Walls/NodeList.h"
#include "Core/Entities/RoomEntity.h"
#include "Core/Entities/SubEntity.h"
#include "Core/Entities/Tests/RoomTestSupport.h"
#include "Engine3D/Lights/Light.h"
#include "Engine3D/Materials/Material.h"
#include "Engine3D/Render/RenderEngine.h"
#include "Utilities/StringHelper.h"

namespace {

using core::StructureEntity;

class RoomEntityState : public room_test::RoomFrame {};

// The room stands at altitude 0 (2.5 m high, top slab 0.2 m, so its top slab's top at
// 2.7); the site's level is 0 and the contextual menu's wall-top altitude raises it.
TEST_F(RoomEntityState, ClassifiesTheRoomAgainstTheLevel) {
    struct Case {
        const char* name;
        float floor;
        float wallTop;
        StructureEntity::VisibilityByCurrentStoreyAltitude expected;
    };
    const Case cases[] = {
        {"floor 0.002 above the level", 0.002f, 0.0f, StructureEntity::eAltitudeBelow},
        {"floor less than 0.001 above the level", 0.0005f, 0.0f, StructureEntity::eAltitudeCuts},
        {"level through the room", 0.0f, 0.5f, StructureEntity::eAltitudeCuts},
        {"level at the top slab's top", 0.0f, 2.7f, StructureEntity::eAltitudeAtTop},
        {"level just under the top slab's top", 0.0f, 2.6995f, StructureEntity::eAltitudeAtTop},
        {"level 0.002 above the top slab's top", 0.0f, 2.702f, StructureEntity::eAltitudeAbove},
    };
    arch::Room* kitchen = room(0, 0, 4, 4);
    core::RoomEntity* entity = entityOf(kitchen);
    ASSERT_NE(entity, nullptr);
    for (const Case& c : cases) {
        kitchen->contour()->setAltitudeWithoutCommand(c.floor);
        tools->wallTopSnapped.set(c.wallTop);
        EXPECT_EQ(entity->visibilityByCurrentStoreyAltitude.get(), c.expected) << c.name;
    }
}

TEST_F(RoomEntityState, ItsOwnSelectedContourKeepsTheLevelFromTheWallTops) {
    arch::Room* kitchen = room(0, 0, 4, 4);
    core::RoomEntity* entity = entityOf(kitchen);
    tools->wallTopSnapped.set(3.0f);
    EXPECT_EQ(entity->visibilityByCurrentStoreyAltitude.get(), StructureEntity::eAltitudeAbove)
        << "the wall tops raise the level over the room";

    const int reads = tools->wallTopSnappedReads;
    tools->select(kitchen);
    EXPECT_EQ(entity->visibilityByCurrentStoreyAltitude.get(), StructureEntity::eAltitudeCuts)
        << "while its own contour is selected the room stays on the site's level";
    EXPECT_EQ(tools->wallTopSnappedReads, reads) << "the menu is not even asked";

    // Another room's contour in the selection does not hold the level.
    arch::Room* hall = room(5, 0, 8, 4);
    tools->clearSelection();
    tools->select(hall);
    EXPECT_EQ(entity->visibilityByCurrentStoreyAltitude.get(), StructureEntity::eAltitudeAbove);
}

TEST_F(RoomEntityState, IsShownByModeCameraLevelAndExport) {
    struct Case {
        const char* name;
        core::EEditionModeState mode;
        int cameraState;
        // The room's floor (0.5 puts it above the level) and the wall-top level.
        float floor;
        float wallTop;
        bool exporting;
        bool ceilingVisible;
        bool expected;
    };
    const Case cases[] = {
        {"plan, above the level", arch::eEditionModePlan, 1, 0.5f, 0.0f, false, true, false},
        {"plan, cut by the level", arch::eEditionModePlan, 1, 0.0f, 0.0f, false, true, true},
        {"plan, the storey below", arch::eEditionModePlan, 1, 0.0f, 2.7f, false, true, true},
        {"plan, further below", arch::eEditionModePlan, 1, 0.0f, 5.0f, false, true, false},
        {"plan in visit, above", arch::eEditionModePlan, 2, 0.5f, 0.0f, false, true, false},
        {"3D aerial, above the level", arch::eEditionMode3D, 1, 0.5f, 0.0f, false, true, false},
        {"3D visit, above the level", arch::eEditionMode3D, 2, 0.5f, 0.0f, false, true, true},
        {"3D whole house, above the level", arch::eEditionMode3D, 9, 0.5f, 0.0f, false, true, true},
        {"3D aerial, further below", arch::eEditionMode3D, 1, 0.0f, 5.0f, false, true, true},
        {"second 3D, cut", arch::eEditionModeSecond3D, 1, 0.0f, 0.0f, false, true, true},
        {"export, ceiling hidden", arch::eEditionMode3D, 1, 0.0f, 0.0f, true, false, false},
        {"export, ceiling shown", arch::eEditionMode3D, 1, 0.0f, 0.0f, true, true, true},
        {"ceiling hidden, no export", arch::eEditionMode3D, 1, 0.0f, 0.0f, false, false, true},
        {"export in visit, ceiling hidden", arch::eEditionMode3D, 2, 0.5f, 0.0f, true, false, false},
    };
    arch::Room* kitchen = room(0, 0, 4, 4);
    core::RoomEntity* entity = entityOf(kitchen);
    for (const Case& c : cases) {
        host->mode.set(c.mode);
        editorCamera->perspectiveCameraState.set(c.cameraState);
        kitchen->contour()->setAltitudeWithoutCommand(c.floor);
        tools->wallTopSnapped.set(c.wallTop);
        host->exporting.set(c.exporting);
        kitchen->setCeilingVisibleWithoutCommand(c.ceilingVisible);
        EXPECT_EQ(entity->visibility.get(), c.expected) << c.name;
    }
}

// From a state opposite to the one the mode sets (the light on before a mode that turns
// it off, and off before one that turns it on), with the thickness part shown, each mode
// in turn; the modes follow each other, so each one is a change. The second 3D modes leave
// the thickness alone, but entering them from a mode that shows the floor hides the floor
// and the thickness with it (modes 2 and 5 here; mode 6 follows 5, the floor stays hidden).
TEST_F(RoomEntityState, EditionModeSwitchesTheLightAndHidesTheThickness) {
    struct Case {
        core::EEditionModeState mode;
        bool lightOn;
        bool thicknessHidden;
    };
    const Case cases[] = {
        {arch::eEditionModePlan, false, true},           {arch::eEditionMode3D, true, true},
        {arch::eEditionModeSecond3D, false, true},       {arch::eEditionModeSwitchingTo3D, true, true},
        {arch::eEditionModeSwitchingToPlan, true, true}, {arch::eEditionModeSwitchingToSecond3D, false, true},
        {arch::eEditionModeOther, false, false},
    };
    core::RoomEntity* entity = entityOf(room(0, 0, 4, 4));
    engine3D::Light* light = entity->light();
    core::SubEntity* thickness = entity->subEntity(core::RoomEntity::kFloorThickness);
    frame(arch::eEditionModeSwitchingToPlanFromSecond3D);
    for (const Case& c : cases) {
        light->setEnabled(!c.lightOn);
        light->setCastShadows(!c.lightOn);
        thickness->setVisible(true);
        frame(c.mode);
        EXPECT_EQ(light->isEnabled(), c.lightOn) << "mode " << c.mode;
        EXPECT_EQ(light->castShadows, c.lightOn) << "mode " << c.mode;
        EXPECT_EQ(!thickness->isVisible(), c.thicknessHidden) << "mode " << c.mode;
    }

    // The transition out of the second 3D view changes nothing, whatever it finds.
    for (const bool on : {true, false}) {
        frame(arch::eEditionMode3D);
        light->setEnabled(on);
        light->setCastShadows(on);
        thickness->setVisible(true);
        frame(arch::eEditionModeSwitchingToPlanFromSecond3D);
        EXPECT_EQ(light->isEnabled(), on);
        EXPECT_EQ(light->castShadows, on);
        EXPECT_TRUE(thickness->isVisible());
    }
}

// The frame reads the six material names through one counter: a name changed alone, after
// frames that only moved the level (which leave the counter as it was), still reaches its
// part on the next frame, in the plan as in 3D, and the other parts keep theirs.
TEST_F(RoomEntityState, EachSurfaceMaterialChangedAloneReachesItsPart) {
    using Setter = void (arch::Room::*)(const std::string&);
    struct Case {
        const char* part;
        Setter set;
        core::EEditionModeState mode;
    };
    const Case cases[] = {
        {core::RoomEntity::kFloor, &arch::Room::setFloorMaterialWithoutCommand, arch::eEditionModePlan},
        {core::RoomEntity::kCeiling, &arch::Room::setCeilingMaterialWithoutCommand, arch::eEditionMode3D},
        {core::RoomEntity::kTopSlabTop, &arch::Room::setTopSlabTopMaterialWithoutCommand,
         arch::eEditionModePlan},
        {core::RoomEntity::kBottomSlabBottom, &arch::Room::setBottomSlabBottomMaterialWithoutCommand,
         arch::eEditionMode3D},
        {core::RoomEntity::kTopSlabOpenings, &arch::Room::setTopSlabOpeningsMaterialWithoutCommand,
         arch::eEditionModePlan},
        {core::RoomEntity::kBottomSlabOpenings, &arch::Room::setBottomSlabOpeningsMaterialWithoutCommand,
         arch::eEditionMode3D},
    };
    const char* const parts[] = {core::RoomEntity::kFloor,           core::RoomEntity::kCeiling,
                                 core::RoomEntity::kTopSlabTop,      core::RoomEntity::kBottomSlabBottom,
                                 core::RoomEntity::kTopSlabOpenings, core::RoomEntity::kBottomSlabOpenings};
    arch::Room* kitchen = room(0, 0, 4, 4);
    core::RoomEntity* entity = entityOf(kitchen);
    const auto wears = [&](const char* part) { return entity->subEntity(part)->material()->getName(); };
    for (const Case& c : cases) {
        frame(c.mode);
        for (const float level : {2.7f, 0.0f}) {
            tools->wallTopSnapped.set(level);
            frame(c.mode);
        }
        std::vector<std::string> before;
        for (const char* part : parts) before.push_back(wears(part));
        ASSERT_NE(wears(c.part), "beige_006") << c.part;
        (kitchen->*c.set)("beige_006");
        frame(c.mode);
        for (std::size_t i = 0; i < std::size(parts); ++i)
            EXPECT_EQ(wears(parts[i]), parts[i] == c.part ? std::string("beige_006") : before[i])
                << c.part << " changed, " << parts[i] << " read";
        (kitchen->*c.set)(std::string());
        frame(c.mode);
        EXPECT_NE(wears(c.part), "beige_006") << c.part << " back to its default";
    }
}

TEST_F(RoomEntityState, LightIsBrighterWithShadowsOn) {
    core::RoomEntity* entity = entityOf(room(0, 0, 4, 4));
    const std::int32_t flags = engine->getFeatureFlags();
    engine->setFeatureFlags(flags | engine3D::RenderEngine::eFeatureShadows);
    entity->updateLightColor();
    EXPECT_EQ(entity->light()->color, (math::Vector3<float>{1.3f, 1.3f, 1.3f}));
    engine->setFeatureFlags(flags & ~engine3D::RenderEngine::eFeatureShadows);
    entity->updateLightColor();
    EXPECT_EQ(entity->light()->color, (math::Vector3<float>{1.0f, 1.0f, 1.0f}));
}

TEST_F(RoomEntityState, DefaultNamesCountRoomsOfTheSameKind) {
    EXPECT_EQ(core::RoomEntity::defaultName(site.get(), false), "Room 01");
    room(0, 0, 4, 4)->setNameWithoutCommand(core::RoomEntity::defaultName(site.get(), false));
    EXPECT_EQ(core::RoomEntity::defaultName(site.get(), false), "Room 02");

    // A terrain bearing a room's name blocks no room, and terrains count on their own.
    arch::Room* garden = room(5, 0, 9, 4);
    garden->setTerrainWithoutCommand(true);
    garden->setNameWithoutCommand("Room 02");
    EXPECT_EQ(core::RoomEntity::defaultName(site.get(), false), "Room 02");
    EXPECT_EQ(core::RoomEntity::defaultName(site.get(), true), "Terrain 01");
}

TEST_F(RoomEntityState, DefaultNameGoesPastTwoDigits) {
    for (int n = 1; n <= 99; ++n) {
        const float x = static_cast<float>(n) * 2.0f;
        room(x, 0, x + 1, 1)->setNameWithoutCommand(utilities::StringHelper::format("Room %02d", n));
    }
    EXPECT_EQ(core::RoomEntity::defaultName(site.get(), false), "Room 100");
}

} // namespace
