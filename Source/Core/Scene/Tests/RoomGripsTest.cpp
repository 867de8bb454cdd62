// The handle that moves the selected room: shown only when the selection starts with a
// room, never draggable by the generic drag, hidden while the selection tool holds it; at
// the contour's centre in 3D or while the room's name is hidden, just below the name in
// the plan; and placed again only when the selection, the name label or its own size on
// screen changed.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Architecture/Objects/Object.h"
#include "Architecture/Objects/ObjectSnapshot.h"
#include "Architecture/Rooms/Room.h"
#include "Architecture/Storey.h"
#include "Architecture/Walls/NodeList.h"
#include "Core/Entities/ArchitectureSite.h"
#include "Core/Entities/ElementEntity.h"
#include "Core/Entities/RoomEntity.h"
#include "Core/Entities/StoreyNode.h"
#include "Core/Entities/SubEntity.h"
#include "Core/Entities/TextEntity.h"
#include "Core/Entities/TranslateGrip.h"
#include "Core/Scene/RoomGrips.h"
#include "Core/Scene/SceneManager.h"
#include "Core/SkinManager.h"
#include "Core/Tests/Support/EditingHarness.h"
#include "Core/Tests/Support/FakeEditorCamera.h"
#include "Core/Tests/Support/FakeEditorHost.h"
#include "Core/Tools/SelectionModel.h"
#include "Core/Tools/SelectionTool.h"
#include "Core/Tools/ToolManager.h"
#include "Engine3D/SceneGraph/SceneNode.h"
#include "Math/Transform3.h"

namespace {

using Vec2 = math::Vector2<float>;
using Vec3 = math::Vector3<float>;

class RoomGrips : public velmora_test::EditingHarness {
protected:
    void SetUp() override {
        EditingHarness::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        // The skin gives the name label its font, so that the label has a height.
        skin = std::make_unique<core::SkinManager>();
        skin->guiFont.set("DejaVuSans");
        // An L, so that the contour's centroid is no corner and no middle of a side.
        room =
            buildRoom({{0.0f, 0.0f}, {6.0f, 0.0f}, {6.0f, 2.0f}, {2.0f, 2.0f}, {2.0f, 5.0f}, {0.0f, 5.0f}});
        room->setNameWithoutCommand("Kitchen");
        frame();
        entity = core::ElementEntity::of(room)->asRoomEntity();
    }

    core::SceneManager::RoomGrips& grips() { return scene().roomGrips(); }
    core::TranslateGrip& grip() { return *grips().grip; }
    Vec3 gripPosition() { return grips().gripNode->transform.get().position; }

    void rename(const std::string& name) {
        host->beginCommandGroup("RoomGripsTest::rename", false);
        room->setName(name);
        host->endCommandGroup();
        frame();
    }

    void TearDown() override {
        EditingHarness::TearDown();
        skin.reset();
    }

    std::unique_ptr<core::SkinManager> skin;
    arch::Room* room = nullptr;
    core::RoomEntity* entity = nullptr;
};

TEST_F(RoomGrips, IsTheSceneManagersRoomMoveHandleUnderTheScenesRoot) {
    EXPECT_EQ(scene().roomMoveGrip(), grips().grip);
    EXPECT_EQ(grip().kind, core::Entity::eTypeRoomMoveGrip);
    EXPECT_EQ(grip().gripKind(), core::TranslateGrip::eKindAll);
    EXPECT_EQ(grip().sceneNode.get(), grips().gripNode);
    EXPECT_EQ(grips().gripNode->parent.get(), scene().rootNode());
}

TEST_F(RoomGrips, ShowsOnlyWhenTheSelectionStartsWithARoomAndNeverAsDraggable) {
    ASSERT_NE(entity, nullptr);
    arch::Object* sofa = sofaAt(-4.0f, -4.0f);
    struct Case {
        const char* name;
        std::vector<arch::Element*> selected;
        bool shown;
    };
    const Case cases[] = {
        {"the room", {room}, true},
        {"the room, then an object", {room, sofa}, true},
        {"an object, then the room", {sofa, room}, false},
        {"nothing", {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        select(c.selected);
        EXPECT_EQ(grip().visible.get(), c.shown);
        EXPECT_EQ(grip().overlaySubEntity()->isVisible(), c.shown);
        if (c.shown) {
            EXPECT_FALSE(grip().isDraggable());
        }
    }
}

TEST_F(RoomGrips, HidesWhileTheSelectionToolHoldsIt) {
    select({room});
    core::SelectionTool& tool = *toolManager->selectionTool();
    tool.pressedSubEntity.set(grip().gripSubEntity());
    frame();
    EXPECT_FALSE(grip().visible.get());
    tool.pressedSubEntity.set(nullptr);
    frame();
    EXPECT_TRUE(grip().visible.get());
    EXPECT_FALSE(grip().isDraggable());
}

TEST_F(RoomGrips, StandsOnTheContoursCentreIn3DOrWhileTheNameIsHidden) {
    ASSERT_NE(entity, nullptr);
    select({room});
    const Vec2 centre = room->contourCentroid();

    // In 3D, even with the label still shown. Only the grips' own update runs in 3D: the
    // rest of the scene's frame is not needed here.
    host->mode.set(arch::eEditionMode3D);
    grips().updateApplicationEditionModeState(arch::eEditionMode3D, 0.0f, 0.0f);
    ASSERT_TRUE(entity->label()->isVisible());
    EXPECT_EQ(gripPosition(), (Vec3{centre.x, centre.y, 0.0f}));

    // In the plan, once the name label is hidden (the room entity hides it while it
    // cannot be read).
    setMode(arch::eEditionModePlan);
    frame();
    ASSERT_TRUE(entity->label()->isVisible());
    EXPECT_NE(gripPosition(), (Vec3{centre.x, centre.y, 0.0f}));
    entity->label()->setVisible(false);
    frame();
    EXPECT_EQ(gripPosition(), (Vec3{centre.x, centre.y, 0.0f}));
    EXPECT_TRUE(grip().visible.get());
}

TEST_F(RoomGrips, StandsJustBelowTheNameInThePlan) {
    ASSERT_NE(entity, nullptr);
    select({room});
    frame();
    core::TextEntity& label = *entity->label();
    ASSERT_TRUE(label.isVisible());
    const math::Transform3<float> placed = entity->labelNode()->transform.get();
    ASSERT_GT(label.height(), 0.0f);
    const float gripScale = grip().scale().y;
    ASSERT_GT(gripScale, 0.0f);
    const Vec3 expected{
        placed.position.x,
        placed.position.y - (label.height() * placed.scale.y * 3.0f / 6.0f + 70.0f * gripScale * 0.5f), 0.0f};
    EXPECT_EQ(gripPosition(), expected);
    const Vec2 centre = room->contourCentroid();
    EXPECT_NE(gripPosition(), (Vec3{centre.x, centre.y, 0.0f}));
}

TEST_F(RoomGrips, PlacesTheHandleAgainOnlyWhenTheSelectionOrTheNameChanged) {
    arch::Object* sofa = sofaAt(-4.0f, -4.0f);
    select({room});
    const std::uint32_t placed = grips().dirty.cachedValue();
    for (int i = 0; i < 100; ++i) frame();
    EXPECT_EQ(grips().dirty.cachedValue(), placed);

    select({room, sofa});
    EXPECT_EQ(grips().dirty.cachedValue(), placed + 1);
    rename("A much longer name\non two lines");
    EXPECT_GT(grips().dirty.cachedValue(), placed + 1);
    const std::uint32_t renamed = grips().dirty.cachedValue();
    for (int i = 0; i < 100; ++i) frame();
    EXPECT_EQ(grips().dirty.cachedValue(), renamed);
}

TEST_F(RoomGrips, PlacesTheHandleAgainWhenAZoomChangesItsSizeOnScreen) {
    // The handle's size on screen follows the camera, not a fixed scale.
    cameraManager->fixedGripScale.reset();
    select({room});
    for (int i = 0; i < 5; ++i) frame();
    const std::uint32_t settled = grips().dirty.cachedValue();
    const float before = grip().scale().y;
    for (int i = 0; i < 100; ++i) frame();
    EXPECT_EQ(grips().dirty.cachedValue(), settled);

    setPlanScale(120.0f);
    frame();
    EXPECT_NE(grip().scale().y, before);
    EXPECT_GT(grips().dirty.cachedValue(), settled);
    const std::uint32_t zoomed = grips().dirty.cachedValue();
    for (int i = 0; i < 100; ++i) frame();
    EXPECT_EQ(grips().dirty.cachedValue(), zoomed);
}

} // namespace
