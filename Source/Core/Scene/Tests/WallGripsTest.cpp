// The tabs on the faces of the selected wall: they hang on the first wall entity in the
// selection whatever comes before it, leave when no wall is selected, are placed again only
// when the selection changes, and tell the wall dimensions how far they reach. Also the
// order in which the scene manager's frame runs the object, wall, room and wire grips.
#include <gtest/gtest.h>

#include <functional>

#include <string>
#include <utility>
#include <vector>

#include "Architecture/Objects/Object.h"
#include "Architecture/Objects/ObjectSnapshot.h"
#include "Architecture/Storey.h"
#include "Architecture/Tests/WallTestSupport.h"
#include "Architecture/Walls/NodeList.h"
#include "Architecture/Walls/Wall.h"
#include "Core/Entities/ArchitectureSite.h"
#include "Core/Entities/ElementEntity.h"
#include "Core/Entities/StoreyNode.h"
#include "Core/Entities/SubEntity.h"
#include "Core/Entities/TranslateGrip.h"
#include "Core/Entities/TranslateGripWall.h"
#include "Core/Entities/TranslateGripWire.h"
#include "Core/Entities/WallEntity.h"
#include "Core/Scene/ObjectGrips.h"
#include "Core/Scene/RoomGrips.h"
#include "Core/Scene/SceneManager.h"
#include "Core/Scene/WallGrips.h"
#include "Core/Scene/WireGrips.h"
#include "Core/Tests/Support/EditingHarness.h"
#include "Core/Tools/SelectionModel.h"
#include "Engine3D/SceneGraph/SceneNode.h"

namespace {

using Vec2 = math::Vector2<float>;

class WallGrips : public velmora_test::EditingHarness {
protected:
    core::SceneManager::WallGrips& grips() { return scene().wallGrips(); }

    // The wall of a free run from a to b, 2.5 high.
    arch::Wall* wallFrom(const Vec2& a, const Vec2& b) {
        model_test::PlanBuilder plan(storey());
        arch::NodeList* list = plan.list(0.0f);
        plan.node(list, a);
        plan.node(list, b);
        std::vector<arch::Wall*> walls;
        for (arch::Wall* wall : storey().walls())
            if (wall->liesOnNodeList(list)) walls.push_back(wall);
        frame();
        return walls.size() == 1 ? walls.front() : nullptr;
    }
    static core::WallEntity* entityOf(arch::Wall* wall) {
        return core::ElementEntity::of(wall)->asWallEntity();
    }
};

TEST_F(WallGrips, HangOnTheFirstSelectedWallWhateverComesBeforeIt) {
    arch::Wall* first = wallFrom({0.0f, 0.0f}, {4.0f, 0.0f});
    arch::Wall* second = wallFrom({0.0f, 3.0f}, {4.0f, 3.0f});
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    arch::Object* sofa = sofaAt(-4.0f, -4.0f);
    ASSERT_NE(core::ElementEntity::of(sofa), nullptr);

    struct Case {
        const char* name;
        std::vector<arch::Element*> selected;
        arch::Wall* holder;
    };
    const Case cases[] = {
        {"an object, then a wall", {sofa, second}, second},
        {"two walls", {first, second}, first},
        {"the same two the other way round", {second, first}, second},
        {"an object alone", {sofa}, nullptr},
        {"nothing", {}, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        select(c.selected);
        core::WallEntity* holder = c.holder != nullptr ? entityOf(c.holder) : nullptr;
        EXPECT_EQ(grips().gripA->sceneNode.get(), holder != nullptr ? holder->gripNodeA() : nullptr);
        EXPECT_EQ(grips().gripB->sceneNode.get(), holder != nullptr ? holder->gripNodeB() : nullptr);
        EXPECT_EQ(grips().gripA->wallEntity.get(), holder);
        EXPECT_EQ(grips().gripB->wallEntity.get(), holder);
        const bool shown = holder != nullptr;
        EXPECT_EQ(grips().gripA->visible.get(), shown);
        EXPECT_EQ(grips().gripB->visible.get(), shown);
        EXPECT_EQ(grips().gripA->gripSubEntity()->isVisible(), shown);
        EXPECT_EQ(grips().gripB->gripSubEntity()->isVisible(), shown);
        // The wall dimension makes room for the side-0 tab while it shows.
        if (shown) {
            EXPECT_GT(scene().wallGripExtent(), 0.0f);
            EXPECT_FLOAT_EQ(scene().wallGripExtent(), grips().gripA->visibleLength());
        } else {
            EXPECT_EQ(scene().wallGripExtent(), 0.0f);
        }
    }
    EXPECT_EQ(grips().gripA->side(), 0);
    EXPECT_EQ(grips().gripB->side(), 1);
    // Dragged by the tools that know their kind, not by the generic drag.
    EXPECT_FALSE(grips().gripA->isDraggable());
    EXPECT_FALSE(grips().gripB->isDraggable());
}

TEST_F(WallGrips, PlaceTheTabsOnlyWhenTheSelectionChanges) {
    arch::Wall* first = wallFrom({0.0f, 0.0f}, {4.0f, 0.0f});
    arch::Wall* second = wallFrom({0.0f, 3.0f}, {4.0f, 3.0f});
    select({first});
    const std::uint32_t placed = grips().dirty.cachedValue();
    for (int i = 0; i < 100; ++i) frame();
    EXPECT_EQ(grips().dirty.cachedValue(), placed);

    select({second});
    EXPECT_EQ(grips().dirty.cachedValue(), placed + 1);
    // Zooming resizes the tabs; they stay where they hang.
    setPlanScale(120.0f);
    for (int i = 0; i < 10; ++i) frame();
    EXPECT_EQ(grips().dirty.cachedValue(), placed + 1);
}

// Grips that write their name into a shared log at each per-frame update, marked "*" while
// the object grips' layout (when watched) is still to be brought up to date.
template <typename Grip> class Logging : public Grip {
public:
    template <typename... Args>
    Logging(std::vector<std::string>& log, std::string name, Args... args)
        : Grip(args...), mLog(log), mName(std::move(name)) {}
    void updateApplicationEditionModeState(core::EEditionModeState mode, float elapsed,
                                           float spare) override {
        const bool pending = sWatched != nullptr && sWatched->state() != utilities::IProperty::State::Clean;
        mLog.push_back(pending ? mName + "*" : mName);
        Grip::updateApplicationEditionModeState(mode, elapsed, spare);
    }

    static inline const utilities::PropertyDirty* sWatched = nullptr;

private:
    std::vector<std::string>& mLog;
    std::string mName;
};

TEST_F(WallGrips, SceneFrameRunsTheObjectGripsThenTheWallTabsThenTheRoomHandleThenTheWireHandles) {
    std::vector<std::string> log;
    core::SceneManager::WallGrips& wall = scene().wallGrips();
    core::SceneManager::RoomGrips& room = scene().roomGrips();
    core::SceneManager::WireGrips& wire = scene().wireGrips();
    // The scene manager deletes whatever its grips hold: the logging ones take their place.
    delete wall.gripA;
    const auto entities = std::ref(static_cast<core::EntityScene&>(scene()));
    wall.gripA = new Logging<core::TranslateGripWall>(log, "wall 0", entities, std::uint8_t{0});
    delete wall.gripB;
    wall.gripB = new Logging<core::TranslateGripWall>(log, "wall 1", entities, std::uint8_t{1});
    delete room.grip;
    room.grip = new Logging<core::TranslateGrip>(log, "room", std::uint32_t{core::TranslateGrip::eKindAll},
                                                 std::string(core::SceneManager::RoomGrips::kImage),
                                                 core::SceneManager::RoomGrips::kSize);
    room.grip->kind = core::Entity::eTypeRoomMoveGrip;
    room.gripNode->attachMovableObject(room.grip);
    delete wire.gripA;
    wire.gripA = new Logging<core::TranslateGripWire>(log, "wire 0", std::uint8_t{0});
    delete wire.gripB;
    wire.gripB = new Logging<core::TranslateGripWire>(log, "wire 1", std::uint8_t{1});

    // A selection change leaves the object grips' layout to redo: the frame does it before
    // it reaches any other grip.
    const utilities::PropertyDirty& objectLayout = scene().objectGrips()->dirty;
    Logging<core::TranslateGripWall>::sWatched = &objectLayout;
    Logging<core::TranslateGrip>::sWatched = &objectLayout;
    Logging<core::TranslateGripWire>::sWatched = &objectLayout;
    arch::Wall* selected = wallFrom({0.0f, 0.0f}, {4.0f, 0.0f});
    selection->select(core::ElementEntity::of(selected), false);
    ASSERT_NE(objectLayout.state(), utilities::IProperty::State::Clean);
    log.clear();

    frame();
    Logging<core::TranslateGripWall>::sWatched = nullptr;
    Logging<core::TranslateGrip>::sWatched = nullptr;
    Logging<core::TranslateGripWire>::sWatched = nullptr;
    EXPECT_EQ(log, (std::vector<std::string>{"wall 1", "wall 0", "room", "wire 0", "wire 1"}));
}

} // namespace
