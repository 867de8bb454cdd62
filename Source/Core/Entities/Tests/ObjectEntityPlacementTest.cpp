// The object entity's placement: flat objects lifted just above their floor (a floor
// opening sunk into its slab), low objects put down after a load without an undo step,
// the plan symbols lying flat at the plan height (a door swing keeping its wall-side edge),
// and the wall side the camera sees an object in a wall from.
#include <gtest/gtest.h>

#include <cmath>

#include "Architecture/Objects/ObjectConstraint.h"
#include "Architecture/Rooms/Room.h"
#include "Architecture/Walls/Wall.h"
#include "Core/Entities/Tests/ObjectEntityDisplayTestSupport.h"
#include "Engine3D/Render/Renderable.h"
#include "Engine3D/SceneGraph/SceneNode.h"

namespace {

using core::ObjectEntity;
using object_display_test::Box;
using object_display_test::kRugBox;
using object_display_test::kSofaBox;
using object_display_test::placement;
using object_display_test::Transform;
using object_display_test::V3;

class ObjectEntityPlacement : public object_display_test::ObjectDisplayFrame {
protected:
    // The object stands on the floor of the room (its older attachment names the contour).
    static void standIn(arch::Object& object, arch::Room& room) {
        arch::ObjectConstraint constraint;
        constraint.nodeList = room.contour();
        object.setConstraint(constraint);
    }
    static bool near(const V3& a, const V3& b) { return V3::isEqual(a, b, 1e-5f); }
};

TEST_F(ObjectEntityPlacement, LiftsFlatObjectsJustAboveTheirFloor) {
    arch::Room* ground = room(-5, -5, 5, 5);
    arch::Room* raised = room(10, -5, 20, 5, 1.0f);
    ASSERT_NE(ground, nullptr);
    ASSERT_NE(raised, nullptr);
    ground->setBottomSlabThicknessWithoutCommand(0.2f);
    struct Case {
        const char* name;
        int type;
        const char* model;
        Box box;
        arch::Room* floor;
        float x;
        float z;
    };
    const Case cases[] = {
        {"rug on the ground floor", 4, "test_rug", kRugBox, ground, 0.0f, 0.02f},
        {"rug on a raised floor", 4, "test_rug", kRugBox, raised, 15.0f, 1.02f},
        {"rug without a floor", 4, "test_rug", kRugBox, nullptr, 30.0f, 0.02f},
        {"flying rug", ObjectEntity::kTypeFlyingAllowed, "test_rug", kRugBox, ground, 0.0f, 0.0f},
        {"ceiling panel", ObjectEntity::kTypeRoomCeiling, "test_rug", kRugBox, ground, 0.0f, 0.0f},
        {"flat roof", ObjectEntity::kTypeRoof, "test_rug", kRugBox, ground, 0.0f, 0.0f},
        {"flat object in a wall", ObjectEntity::kTypeWall, "test_rug", kRugBox, ground, 0.0f, 0.0f},
        {"flat object on a wall", ObjectEntity::kTypeWallAttached, "test_rug", kRugBox, ground, 0.0f, 0.0f},
        // Lifted, then sunk by half the floor slab it opens.
        {"floor opening", ObjectEntity::kTypeHole, "test_rug", kRugBox, ground, 0.0f, 0.02f - 0.1f},
        {"sofa", 0, "test_sofa", kSofaBox, ground, 0.0f, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        arch::Object* object = place(c.model, c.type, c.box, placement({c.x, 0.0f, 0.0f}));
        ASSERT_NE(object, nullptr);
        if (c.floor != nullptr) standIn(*object, *c.floor);
        ObjectEntity* entity = objectEntityOf(object);
        ASSERT_NE(entity, nullptr);
        EXPECT_NEAR(entity->transform().position.z, c.z, 1e-5f);
        EXPECT_NEAR(entity->sceneNode.get()->transform.get().position.z, c.z, 1e-5f);
        // The object itself stays where it is.
        EXPECT_NEAR(object->transform().position.z, 0.0f, 1e-6f);
    }
}

TEST_F(ObjectEntityPlacement, SnapToFloorOnLoadPutsLowObjectsDownWithoutAnUndoStep) {
    struct Case {
        float z;
        float expected;
    };
    const Case cases[] = {{0.0f, 0.0f}, {0.029f, 0.0f}, {0.03f, 0.03f}, {0.5f, 0.5f}};
    float x = 0.0f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.z);
        arch::Object* sofa = place("test_sofa", 0, kSofaBox, placement({x, 0.0f, c.z}));
        x += 3.0f;
        ASSERT_NE(sofa, nullptr);
        const std::size_t steps = host->history.children().size();
        objectEntityOf(sofa)->snapToFloorOnLoad();
        EXPECT_NEAR(sofa->transform().position.z, c.expected, 1e-6f);
        EXPECT_EQ(host->history.children().size(), steps);
    }
}

TEST_F(ObjectEntityPlacement, TopViewsLieFlatAtThePlanHeight) {
    const float yaw = 0.5f;
    arch::Object* sofa =
        place("test_sofa", 0, kSofaBox, placement({1.0f, 2.0f, 0.3f}, {2.0f, 0.5f, 3.0f}, yaw));
    ASSERT_NE(sofa, nullptr);
    ObjectEntity* entity = objectEntityOf(sofa);
    ASSERT_NE(entity, nullptr);
    ASSERT_EQ(entity->topViewSubEntities().size(), 1u);
    engine3D::Renderable* symbol = entity->topViewSubEntities()[0]->renderable(0);
    ASSERT_NE(symbol, nullptr);

    // The plan: just above the object's top (0.3 + 0.8 × 3).
    frame(arch::eEditionModePlan);
    Transform t = symbol->transform.get();
    EXPECT_TRUE(near(t.position, {1.0f, 2.0f, 0.3f + 2.4f + 0.01f}));
    EXPECT_EQ(t.orientation, sofa->transform().orientation);
    EXPECT_TRUE(near(t.scale, {2.0f, 0.5f, 1.0f}));

    // 3D: at the object's bottom.
    frame(arch::eEditionMode3D);
    t = symbol->transform.get();
    EXPECT_TRUE(near(t.position, {1.0f, 2.0f, 0.3f}));
    EXPECT_TRUE(near(t.scale, {2.0f, 0.5f, 1.0f}));
}

TEST_F(ObjectEntityPlacement, SymbolsOfAnObjectInAWallLieAboveTheWallsTop) {
    arch::Wall* wall = freeWall({-3, 0}, {3, 0});
    ASSERT_NE(wall, nullptr);
    struct Case {
        const char* name;
        V3 scale;
        // The bay top view's plan shift along the object's y (its largest y is 0.8).
        float shift;
        float sy;
    };
    const Case cases[] = {
        {"as modelled", {1.0f, 1.0f, 1.0f}, 0.0f, 1.0f},
        // The swing takes the opening's width in both directions, its wall edge in place.
        {"widened", {1.5f, 1.0f, 1.0f}, 0.8f * 1.0f - 0.8f * 1.5f, 1.5f},
        {"widened and flipped", {1.5f, -1.0f, 1.0f}, 0.8f * -1.0f - 0.8f * -1.5f, -1.5f},
    };
    float x = -2.0f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        arch::Object* object = window(wall, placement({x, 0.0f, 1.2f}, c.scale));
        ASSERT_NE(object, nullptr);
        ASSERT_EQ(object->holdingWall(), wall);
        ObjectEntity* entity = objectEntityOf(object);
        ASSERT_NE(entity, nullptr);
        frame(arch::eEditionModePlan);
        const Transform effective = object->transform();
        const float height = wall->altitude() + wall->height() + 0.01f;

        const Transform top = entity->topViewSubEntities()[0]->renderable(0)->transform.get();
        EXPECT_TRUE(near(top.position, {effective.position.x, effective.position.y, height}));
        EXPECT_TRUE(near(top.scale, {c.scale.x, c.scale.y, 1.0f}));
        const Transform bay = entity->bayTopViewSubEntities()[0]->renderable(0)->transform.get();
        EXPECT_TRUE(near(bay.position, {effective.position.x, effective.position.y + c.shift, height}));
        EXPECT_TRUE(near(bay.scale, {c.scale.x, c.sy, 1.0f}));
        x += 2.0f;
    }
}

// The camera on either side of a window set into a wall running east: north of it is the
// wall's left.
TEST_F(ObjectEntityPlacement, TellsWhichSideOfItsWallTheCameraSeesAWindowFrom) {
    arch::Wall* wall = freeWall({-3, 0}, {3, 0});
    ASSERT_NE(wall, nullptr);
    arch::Object* object = window(wall, placement({0.0f, 0.0f, 1.2f}));
    ASSERT_NE(object, nullptr);
    ObjectEntity* entity = objectEntityOf(object);
    ASSERT_NE(entity, nullptr);
    cameraNode->transform.set(placement({0.0f, 5.0f, 1.5f}));
    EXPECT_EQ(entity->attachedWallSideSeen(), arch::eWallSideLeft);
    cameraNode->transform.set(placement({0.0f, -5.0f, 1.5f}));
    EXPECT_EQ(entity->attachedWallSideSeen(), arch::eWallSideRight);

    // Any other object keeps the left side.
    arch::Object* sofa = place("test_sofa", 0, kSofaBox, placement({0.0f, 3.0f, 0.0f}));
    EXPECT_EQ(objectEntityOf(sofa)->attachedWallSideSeen(), arch::eWallSideLeft);
}

} // namespace
