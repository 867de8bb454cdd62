// Which lights take the shadow-map slots of a frame, and the room lights switched with the
// 3D look. The plan is a row of 4 x 4 m rooms along x, on shared corners (so neighbours
// share walls), at altitude 0 unless stated; the camera is a real perspective camera.

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "Architecture/Objects/Object.h"
#include "Architecture/Rooms/Room.h"
#include "Architecture/Storey.h"
#include "Architecture/Tests/WallTestSupport.h"
#include "Architecture/Walls/NodeList.h"
#include "Core/Entities/ArchitectureSite.h"
#include "Core/Entities/RoomEntity.h"
#include "Core/Localization.h"
#include "Core/Scene/LightManager.h"
#include "Core/Scene/Tests/SceneManagerTestSupport.h"
#include "Core/Tests/Support/SiteFrame.h"
#include "Engine3D/Lights/Light.h"
#include "Engine3D/Lights/LightRegistry.h"
#include "Engine3D/Render/RenderDriver.h"
#include "Engine3D/Render/RenderEngine.h"
#include "Engine3D/Scene/ShadowMapAssigner.h"

namespace {

using engine3D::Light;
using engine3D::LightRegistry;
using engine3D::RenderEngine;
using Lights = std::vector<Light*>;

class LightManager : public velmora_test::SiteFrame {
protected:
    void SetUp() override {
        // The rooms' default names come from the localization, which outlives the site.
        localization = std::make_unique<core::Localization>();
        localization->load(VELMORA_DATA_DIR, "en");
        SiteFrame::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        editorCamera->cameraNode = cameraNode.get();
        entityScene->sun.set(&sun);
        setRoomLightsFlag(true);
        manager = std::make_unique<core::LightManager>(*entityScene);
    }
    void TearDown() override {
        manager.reset();
        LightRegistry& registry = LightRegistry::getInstance();
        registry.destroyShadowMaps();
        registry.setShadowMapCount(0);
        corners.clear();
        SiteFrame::TearDown();
        localization.reset();
    }

    void setRoomLightsFlag(bool on) {
        const int32_t flags = engine->getFeatureFlags();
        engine->setFeatureFlags(on ? flags | RenderEngine::eFeatureShadows
                                   : flags & ~RenderEngine::eFeatureShadows);
    }
    // `count` slots, all usable.
    static void makeSlots(int count) {
        LightRegistry& registry = LightRegistry::getInstance();
        registry.destroyShadowMaps();
        for (int i = 0; i < count; ++i) registry.createShadowMap(16, 16);
        registry.setShadowMapCount(count);
        ASSERT_EQ(registry.getUsableShadowMapCount(), count);
    }
    // The lights of the slots, in order, up to the first empty one.
    static Lights slotLights() {
        Lights out;
        for (const engine3D::ShadowMapSlot& slot : LightRegistry::getInstance().getShadowMapSlots()) {
            if (slot.light == nullptr) break;
            EXPECT_EQ(slot.light->shadowMap, &slot) << slot.light->name;
            out.push_back(slot.light);
        }
        return out;
    }

    // The room whose west side is at x = `west`, 4 m wide, on the shared corners.
    arch::Room* roomAt(float west, float altitude = 0.0f) {
        return rectangle(west, 0, west + 4, 4, altitude);
    }
    arch::Room* rectangle(float x0, float y0, float x1, float y1, float altitude = 0.0f) {
        const std::vector<math::Vector2<float>> at{{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
        std::vector<arch::ControlPoint*> on;
        for (const math::Vector2<float>& p : at) on.push_back(corner(p));
        arch::Room* made = model_test::roomOn(storey(), *plan, altitude, 2.5f, at, on);
        made->setTopSlabThicknessWithoutCommand(0.2f);
        return made;
    }
    // Rooms of every level share the control point of a plan position.
    arch::ControlPoint* corner(const math::Vector2<float>& p) {
        const std::pair<float, float> key{p.x, p.y};
        arch::ControlPoint*& point = corners[key];
        if (point == nullptr)
            point = storey().createControlPointWithoutCommand(storey().architecture()->newId());
        return point;
    }
    // An object of the storey standing in the room, listed among its contour's objects.
    arch::Object* furnish(arch::Room* room) {
        auto* object = new arch::Object(&storey(), storey().architecture()->newId());
        room->contour()->addObject(object);
        return object;
    }
    core::RoomEntity* entityOf(arch::Room* room) { return site->roomEntityOf(room); }
    Light* lightOf(arch::Room* room) { return entityOf(room)->light(); }
    // Places every room light as a frame would.
    void settle() {
        storey().walls();
        std::vector<core::RoomEntity*> rooms;
        site->currentStoreyRoomEntities(rooms);
        for (core::RoomEntity* entity : rooms) entity->assignedLight.get();
    }
    void view(int perspectiveState, const math::Vector3<float>& eye, const math::Vector3<float>& target) {
        editorCamera->perspectiveCameraState.set(perspectiveState);
        usePerspectiveCamera(eye, target);
    }
    Lights frameSlots() {
        settle();
        manager->assignLightSlots();
        return slotLights();
    }

    std::unique_ptr<core::Localization> localization;
    Light sun;
    std::unique_ptr<core::LightManager> manager;
    std::map<std::pair<float, float>, arch::ControlPoint*> corners;
};

TEST_F(LightManager, OneSlotHoldsOnlyTheSunAndWithoutASiteTheSlotsAreOnlyFreed) {
    arch::Room* home = roomAt(0);
    arch::Room* next = roomAt(4);
    furnish(home);
    furnish(next);
    makeSlots(1);
    for (const int state : {1, 2, 9}) {
        SCOPED_TRACE(state);
        view(state, {2, 2, 1.6f}, {8, 2, 1.6f});
        EXPECT_EQ(frameSlots(), Lights{&sun});
    }

    makeSlots(3);
    view(2, {2, 2, 1.6f}, {8, 2, 1.6f});
    ASSERT_EQ(frameSlots(), (Lights{&sun, lightOf(home), lightOf(next)}));
    entityScene->site.set(nullptr);
    manager->assignLightSlots();
    EXPECT_TRUE(slotLights().empty());
    for (Light* light : {&sun, lightOf(home), lightOf(next)}) EXPECT_EQ(light->shadowMap, nullptr);
    entityScene->site.set(site.get());
}

// From above (x = 2, 12 m up, looking down) the view reaches x from about −4.9 to 8.9.
TEST_F(LightManager, AerialViewLightsTheNearestSeenRoomsOfTheLevelThatShowACeilingAndHoldAnObject) {
    arch::Room* below = roomAt(0);
    arch::Room* east = roomAt(4);
    arch::Room* farEast = roomAt(8);
    arch::Room* west = roomAt(-8);
    arch::Room* unseen = roomAt(16);
    arch::Room* empty = roomAt(-4);
    arch::Room* open = roomAt(12);
    arch::Room* upstairs = roomAt(0, 2.75f);
    for (arch::Room* room : {below, east, farEast, west, unseen, open, upstairs}) furnish(room);
    open->setCeilingVisibleWithoutCommand(false);
    // The camera stands inside `below`: no camera room is searched from the aerial view.
    view(1, {2, 2, 12}, {2, 2.001f, 0});

    makeSlots(8);
    const Lights all = frameSlots();
    ASSERT_EQ(all.size(), 5u);
    EXPECT_EQ(all[0], &sun);
    EXPECT_EQ(all[1], lightOf(below));
    EXPECT_EQ(all[2], lightOf(east));
    // farEast and west lie (about) equally far: both are lit.
    EXPECT_TRUE((Lights{all[3], all[4]} == Lights{lightOf(farEast), lightOf(west)}) ||
                (Lights{all[3], all[4]} == Lights{lightOf(west), lightOf(farEast)}));
    for (arch::Room* room : {unseen, empty, open, upstairs}) EXPECT_EQ(lightOf(room)->shadowMap, nullptr);

    // Fewer slots: the farthest room loses its light; rebuilt from scratch every frame.
    makeSlots(4);
    const Lights fewer = frameSlots();
    ASSERT_EQ(fewer.size(), 4u);
    EXPECT_EQ((Lights{fewer[0], fewer[1], fewer[2]}), (Lights{&sun, lightOf(below), lightOf(east)}));
    EXPECT_NE(lightOf(farEast)->shadowMap == nullptr, lightOf(west)->shadowMap == nullptr);
    makeSlots(8);
    frameSlots();
    // A frame with fewer rooms to light: no slot keeps a light of the frame before.
    east->setCeilingVisibleWithoutCommand(false);
    const Lights withoutEast = frameSlots();
    EXPECT_EQ(withoutEast.size(), 4u);
    EXPECT_EQ(lightOf(east)->shadowMap, nullptr);
    for (const engine3D::ShadowMapSlot& slot : LightRegistry::getInstance().getShadowMapSlots())
        EXPECT_NE(slot.light, lightOf(east));
    east->setCeilingVisibleWithoutCommand(true);
    LightRegistry::getInstance().setShadowMapCount(2);
    EXPECT_EQ(frameSlots(), (Lights{&sun, lightOf(below)}));
    for (arch::Room* room : {east, farEast, west}) EXPECT_EQ(lightOf(room)->shadowMap, nullptr);
}

TEST_F(LightManager, EquallyFarRoomsBothTakeASlotWhenTwoAreFree) {
    arch::Room* left = roomAt(-4);
    arch::Room* right = roomAt(0);
    furnish(left);
    furnish(right);
    // Straight above the shared wall, so both lights lie exactly as far.
    view(1, {0, 2, 12}, {0, 2.001f, 0});
    settle();
    const math::Vector3<float> eye{0, 2, 12};
    const auto squared = [&](Light* light) {
        const math::Vector3<float> d = light->worldTransform.get().position - eye;
        return d.x * d.x + d.y * d.y + d.z * d.z;
    };
    ASSERT_EQ(squared(lightOf(left)), squared(lightOf(right)));
    makeSlots(3);
    EXPECT_EQ(frameSlots(), (Lights{&sun, lightOf(left), lightOf(right)}));
    makeSlots(2);
    EXPECT_EQ(frameSlots(), (Lights{&sun, lightOf(left)})) << "the first listed goes first";
}

// The camera stands in `middle` (x 4 to 8) looking east along the row: `back` (x 0 to 4)
// lies behind it, `ahead` shares the east wall, `beyond` is seen further east.
TEST_F(LightManager, VisitViewLightsTheCameraRoomThenOneSeenNeighbourPerWallThenTheNearestSeen) {
    struct Case {
        const char* name;
        int state;
        bool aheadFurnished;
        bool aheadCeiling;
        float aheadAltitude;
        bool middleCeiling;
        int expected; // 0: middle, ahead, beyond; 1: middle, beyond; 2: ahead, beyond
    };
    const Case cases[] = {
        {"visit", 2, true, true, 0.0f, true, 0},
        {"visit, second state", 9, true, true, 0.0f, true, 0},
        {"the neighbour holds no object", 2, false, true, 0.0f, true, 1},
        {"the neighbour hides its ceiling", 2, true, false, 0.0f, true, 1},
        {"the neighbour stands on another level", 2, true, true, 0.1f, true, 1},
        {"the camera room hides its ceiling", 2, true, true, 0.0f, false, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        arch::Room* back = roomAt(0);
        arch::Room* middle = roomAt(4);
        arch::Room* ahead = roomAt(8, c.aheadAltitude);
        arch::Room* beyond = roomAt(12);
        furnish(back);
        furnish(beyond);
        if (c.aheadFurnished) furnish(ahead);
        ahead->setCeilingVisibleWithoutCommand(c.aheadCeiling);
        middle->setCeilingVisibleWithoutCommand(c.middleCeiling);
        view(c.state, {5, 2, 1.6f}, {20, 2, 1.6f});
        makeSlots(6);
        const Lights got = frameSlots();
        const Lights expected[] = {{&sun, lightOf(middle), lightOf(ahead), lightOf(beyond)},
                                   {&sun, lightOf(middle), lightOf(beyond)},
                                   {&sun, lightOf(ahead), lightOf(beyond)}};
        EXPECT_EQ(got, expected[c.expected]);
        EXPECT_EQ(lightOf(back)->shadowMap, nullptr) << "behind the camera";
    }
}

TEST_F(LightManager, TheNeighbourThroughAWallComesBeforeANearerRoom) {
    arch::Room* middle = roomAt(4);
    // A long room beyond the east wall, its light 14 m from the camera.
    arch::Room* ahead = rectangle(8, 0, 30, 4);
    // A room off to the north-east, no wall shared, its light under 7 m away.
    arch::Room* aside = rectangle(8, 4.5f, 12, 8.5f);
    furnish(ahead);
    furnish(aside);
    view(2, {5, 2, 1.6f}, {20, 6, 1.6f});
    makeSlots(3);
    EXPECT_EQ(frameSlots(), (Lights{&sun, lightOf(middle), lightOf(ahead)}));
    makeSlots(4);
    EXPECT_EQ(frameSlots(), (Lights{&sun, lightOf(middle), lightOf(ahead), lightOf(aside)}));
    // From the aerial view the nearer room goes first.
    editorCamera->perspectiveCameraState.set(1);
    makeSlots(2);
    EXPECT_EQ(frameSlots(), (Lights{&sun, lightOf(aside)}));
}

TEST_F(LightManager, TheRoomLightsFollowThe3DLookWhenDepthTexturesAllowIt) {
    arch::Room* home = roomAt(0);
    furnish(home);
    Light* light = lightOf(home);
    engine->setFeatureFlags(RenderEngine::eFeatureLights);

    manager->setRoomLightsEnabled(true);
    EXPECT_EQ(engine->getFeatureFlags(), RenderEngine::eFeatureLights | RenderEngine::eFeatureShadows);
    EXPECT_EQ(light->color, (math::Vector3<float>{1.3f, 1.3f, 1.3f}));

    // The plan look: the bit goes, the other bits stay, and the slots are left alone.
    makeSlots(2);
    view(1, {2, 2, 12}, {2, 2.001f, 0});
    ASSERT_EQ(frameSlots(), (Lights{&sun, light}));
    manager->setRoomLightsEnabled(false);
    EXPECT_EQ(engine->getFeatureFlags(), RenderEngine::eFeatureLights);
    EXPECT_EQ(light->color, (math::Vector3<float>{1, 1, 1}));
    LightRegistry::getInstance().getShadowMapSlots()[0].light = light;
    manager->assignLightSlots();
    EXPECT_EQ(LightRegistry::getInstance().getShadowMapSlots()[0].light, light);
    LightRegistry::getInstance().getShadowMapSlots()[0].light = nullptr;

    // A device without depth textures keeps them off.
    engine3D::RenderDriver::setCapabilityOverride(engine3D::RenderDriver::eDepthTexture, false);
    engine3D::RenderDriver::initialize();
    manager->setRoomLightsEnabled(true);
    const int32_t flagsWithout = engine->getFeatureFlags();
    const math::Vector3<float> colourWithout = light->color;
    engine3D::RenderDriver::clearCapabilityOverride();
    engine3D::RenderDriver::initialize();
    EXPECT_EQ(flagsWithout, RenderEngine::eFeatureLights);
    EXPECT_EQ(colourWithout, (math::Vector3<float>{1, 1, 1}));
}

TEST_F(LightManager, KeepsTheObjectEntitiesOfTheStoreyNodeItFollows) {
    arch::Room* home = roomAt(0);
    furnish(home);
    core::StoreyNode* node = site->currentStoreyNode();
    manager->setCurrentStoreyNode(node);
    std::vector<core::ObjectEntity*> objects;
    site->currentStoreyObjectEntities(objects);
    ASSERT_EQ(objects.size(), 1u);
    EXPECT_EQ(manager->objectEntities(), objects);

    arch::Object* added = furnish(home);
    EXPECT_EQ(manager->objectEntities().size(), 2u);
    EXPECT_EQ(manager->objectEntities().back(), site->objectEntityOf(added));
    // Rooms are no object entities; leaving the node empties the list.
    roomAt(4);
    EXPECT_EQ(manager->objectEntities().size(), 2u);
    manager->setCurrentStoreyNode(nullptr);
    EXPECT_TRUE(manager->objectEntities().empty());
}

class LightManagerOwnership : public scene_test::SceneWorld {};

TEST_F(LightManagerOwnership, TheSceneManagerMakesTheOneLightManagerAndTakesItAway) {
    core::SceneManager& made = scene();
    ASSERT_NE(made.lightManager(), nullptr);
    EXPECT_EQ(core::LightManager::instance(), made.lightManager());
    EXPECT_EQ(engine3D::ShadowMapAssigner::getInstance(), made.lightManager());
    manager.reset();
    EXPECT_EQ(core::LightManager::instance(), nullptr);
    EXPECT_EQ(engine3D::ShadowMapAssigner::getInstance(), nullptr);
}

} // namespace
