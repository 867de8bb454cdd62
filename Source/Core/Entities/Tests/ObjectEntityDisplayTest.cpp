// The object entity's display: an object in a wall shows its plan symbols in the plan and
// its solids in 3D; objects of another level hide by the level of their room or their own
// altitude, except while dragged; a hidden selected object leaves the selection; the bay
// view spans the plan symbol across the wall; selection and validity highlight the
// materials and show the boolean volumes; the plan symbols take the skin's colours; a
// switch between the plan and 3D is worked out in one frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "Architecture/Rooms/Room.h"
#include "Architecture/Walls/Wall.h"
#include "Core/Entities/Tests/ObjectEntityDisplayTestSupport.h"
#include "Engine3D/Lights/Light.h"
#include "Engine3D/Materials/Material.h"
#include "Engine3D/Render/Renderable.h"
#include "Engine3D/Render/VertexData.h"

namespace {

using core::ObjectEntity;
using core::SubEntity;
using object_display_test::kSofaBox;
using object_display_test::placement;
using object_display_test::V3;
using Color = core::SkinManager::Color;

bool allVisible(const std::vector<SubEntity*>& parts, bool visible) {
    return !parts.empty() && std::all_of(parts.begin(), parts.end(),
                                         [visible](SubEntity* part) { return part->isVisible() == visible; });
}

class ObjectEntityDisplay : public object_display_test::ObjectDisplayFrame {
protected:
    engine3D::Light sun;
};

TEST_F(ObjectEntityDisplay, AWindowShowsItsSymbolsInThePlanAndItsSolidsIn3D) {
    arch::Wall* wall = freeWall({-3, 0}, {3, 0});
    ASSERT_NE(wall, nullptr);
    ObjectEntity* entity = objectEntityOf(window(wall, placement({0.0f, 0.0f, 1.2f})));
    ASSERT_NE(entity, nullptr);
    ASSERT_NE(entity->bayViewSubEntity(), nullptr);

    frame(arch::eEditionModePlan);
    EXPECT_TRUE(allVisible(entity->topViewSubEntities(), true));
    EXPECT_TRUE(allVisible(entity->bayTopViewSubEntities(), true));
    EXPECT_TRUE(entity->bayViewSubEntity()->isVisible());
    EXPECT_TRUE(allVisible(entity->solidMeshSubEntities(), false));

    frame(arch::eEditionMode3D);
    EXPECT_TRUE(allVisible(entity->topViewSubEntities(), false));
    EXPECT_TRUE(allVisible(entity->bayTopViewSubEntities(), false));
    EXPECT_FALSE(entity->bayViewSubEntity()->isVisible());
    // The opening volume too: it shows when the window is selected.
    EXPECT_TRUE(allVisible(entity->solidMeshSubEntities(), true));
    EXPECT_TRUE(allVisible(entity->booleanSubEntities(), true));
    EXPECT_TRUE(entity->sceneNodeAABB().isEmpty() == false);

    // The second 3D view hides objects.
    frame(arch::eEditionModeSecond3D);
    EXPECT_TRUE(allVisible(entity->solidMeshSubEntities(), false));
}

TEST_F(ObjectEntityDisplay, ASofaShowsBothItsSymbolAndItsSolidInThePlanButNeverItsVolumes) {
    writeModel("test_table",
               {engine3D::testing::storedMesh(
                    "table", {engine3D::testing::storedBox("top", "", kSofaBox.min, kSofaBox.max)}),
                engine3D::testing::storedMesh(
                    "b_cut", {engine3D::testing::storedBox("cut", "", kSofaBox.min, kSofaBox.max)})});
    ObjectEntity* entity = objectEntityOf(place("test_table", 0, kSofaBox));
    ASSERT_NE(entity, nullptr);
    frame(arch::eEditionMode3D);
    EXPECT_TRUE(part(*entity, "table_top")->isVisible());
    EXPECT_FALSE(part(*entity, "b_cut_cut")->isVisible());
}

// Two levels: rooms at 0 and at 2.7 (the lower one's top slab top), the user on the lower.
TEST_F(ObjectEntityDisplay, ObjectsOfTheLevelAboveHideByTheirRoomOrTheirAltitude) {
    arch::Room* lower = room(-5, -5, 5, 5);
    arch::Room* upper = room(-5, -5, 5, 5, 2.7f);
    ASSERT_NE(lower, nullptr);
    ASSERT_NE(upper, nullptr);
    site->selectStorey(0);
    ASSERT_NEAR(site->currentStoreyAltitude(), 0.0f, 1e-6f);

    arch::Object* free = place("test_sofa", 0, kSofaBox, placement({0.0f, 0.0f, 2.7f}));
    arch::Object* inRoom = place("test_sofa", 0, kSofaBox, placement({2.0f, 0.0f, 2.7f}));
    arch::Object* below = place("test_sofa", 0, kSofaBox, placement({-2.0f, 0.0f, 0.0f}));
    ASSERT_NE(inRoom, nullptr);
    inRoom->setConstraints2Value({{upper, "floor", {}}});
    below->setConstraints2Value({{lower, "floor", {}}});
    ASSERT_EQ(inRoom->constrainedRoom(), upper);
    struct Case {
        const char* name;
        arch::EditionMode mode;
        std::int32_t cameraState;
        core::ECapturingMode capturing;
        bool free;
        bool inRoom;
    };
    const Case cases[] = {
        {"plan", arch::eEditionModePlan, 1, core::eCapturingNone, false, false},
        {"3D from the air", arch::eEditionMode3D, 1, core::eCapturingNone, true, false},
        {"3D visit", arch::eEditionMode3D, 2, core::eCapturingNone, true, true},
        {"3D automatic move", arch::eEditionMode3D, 9, core::eCapturingNone, true, true},
        {"3D capture", arch::eEditionMode3D, 1, core::eCapturing3D, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        editorCamera->perspectiveCameraState.set(c.cameraState);
        host->capturing.set(c.capturing);
        frame(c.mode);
        EXPECT_EQ(objectEntityOf(free)->isVisible(), c.free);
        EXPECT_EQ(objectEntityOf(inRoom)->isVisible(), c.inRoom);
        // The lower level's object always shows.
        EXPECT_TRUE(objectEntityOf(below)->isVisible());
    }
}

TEST_F(ObjectEntityDisplay, ADraggedObjectStaysVisibleAndAHiddenSelectedOneLeavesTheSelection) {
    ASSERT_NE(room(-5, -5, 5, 5), nullptr);
    ASSERT_NE(room(-5, -5, 5, 5, 2.7f), nullptr);
    site->selectStorey(0);
    arch::Object* sofa = place("test_sofa", 0, kSofaBox, placement({0.0f, 0.0f, 2.7f}));
    ObjectEntity* entity = objectEntityOf(sofa);
    ASSERT_NE(entity, nullptr);
    tools->select(sofa);

    // Dragged across the levels: shown and kept selected.
    entity->dragOffset.set({0.1f, 0.0f, 0.0f});
    frame(arch::eEditionModePlan);
    EXPECT_TRUE(entity->isVisible());
    EXPECT_TRUE(entity->isSelected());

    // Let go on the upper level: hidden in the plan, out of the selection.
    entity->dragOffset.set({0.0f, 0.0f, 0.0f});
    frame(arch::eEditionModePlan);
    EXPECT_FALSE(entity->isVisible());
    EXPECT_FALSE(entity->isSelected());
}

TEST_F(ObjectEntityDisplay, TheBayViewSpansTheSymbolAcrossTheWall) {
    arch::Wall* wall = freeWall({-3, 0}, {3, 0});
    ASSERT_NE(wall, nullptr);
    ObjectEntity* entity = objectEntityOf(window(wall, placement({0.0f, 0.0f, 1.2f})));
    ASSERT_NE(entity, nullptr);
    frame(arch::eEditionModePlan);
    SubEntity* bay = entity->bayViewSubEntity();
    engine3D::Renderable* r = bay->renderable(0);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->getName(), std::optional<std::string>("BayView"));
    EXPECT_EQ(r->getRenderLayers(), 8);
    EXPECT_EQ(r->sortOrder, 6u);
    EXPECT_TRUE(r->isPickable());
    ASSERT_EQ(r->getVertexData()->getVertexCount(), 6u);
    const float w = wall->sideThickness(arch::eWallSideLeft);
    const float z = wall->altitude() + wall->height() + 0.01f;
    math::AABB3<float> box = r->getVertexData()->getAABB();
    EXPECT_TRUE(V3::isEqual(box.min, {-0.5f, -w, z}, 1e-5f));
    EXPECT_TRUE(V3::isEqual(box.max, {0.5f, w, z}, 1e-5f));

    // A thicker wall widens the same renderable.
    wall->setThickness(0.5f);
    frame(arch::eEditionModePlan);
    EXPECT_EQ(bay->renderable(0), r);
    box = r->getVertexData()->getAABB();
    EXPECT_NEAR(box.max.y, wall->sideThickness(arch::eWallSideLeft), 1e-5f);
}

TEST_F(ObjectEntityDisplay, SelectionAndValidityHighlightTheMaterialsAndShowTheVolumes) {
    const Color accent{0.1f, 0.6f, 0.9f, 1.0f};
    const Color invalid{0.9f, 0.1f, 0.1f, 1.0f};
    skin->accentuationColor.set(accent);
    skin->invalidColor.set(invalid);
    skin->objectTopViewColor.set({0.2f, 0.2f, 0.2f, 1.0f});
    skin->objectBayTopViewColor.set({0.3f, 0.4f, 0.5f, 1.0f});
    arch::Wall* wall = freeWall({-3, 0}, {3, 0});
    ASSERT_NE(wall, nullptr);
    arch::Object* object = window(wall, placement({0.0f, 0.0f, 1.2f}));
    ObjectEntity* entity = objectEntityOf(object);
    ASSERT_NE(entity, nullptr);
    engine3D::Material& frameMaterial = *part(*entity, "frame_frame")->material();
    engine3D::Material& volume = *part(*entity, "b_o_b_o")->material();

    frame(arch::eEditionMode3D);
    EXPECT_EQ(frameMaterial.getFilter(), engine3D::Material::eFilterNone);
    EXPECT_EQ(volume.getDiffuseColor(), (Color{1.0f, 1.0f, 1.0f, 0.0f}));
    EXPECT_EQ(entity->topViewSubEntities()[0]->material()->getDiffuseColor(),
              (Color{0.2f, 0.2f, 0.2f, 1.0f}));
    EXPECT_EQ(entity->bayTopViewSubEntities()[0]->material()->getDiffuseColor(),
              (Color{0.3f, 0.4f, 0.5f, 1.0f}));
    EXPECT_EQ(entity->bayViewSubEntity()->material()->getDiffuseColor(), (Color{1.0f, 1.0f, 1.0f, 0.7f}));

    tools->select(object);
    frame(arch::eEditionMode3D);
    EXPECT_EQ(frameMaterial.getFilter(), engine3D::Material::eFilterHighlight);
    EXPECT_EQ(frameMaterial.getHighlightColor(), (Color{accent.x, accent.y, accent.z, 0.5f}));
    EXPECT_EQ(volume.getDiffuseColor(), (Color{1.0f, 1.0f, 1.0f, 0.5f}));
    EXPECT_EQ(volume.getFilter(), engine3D::Material::eFilterHighlight);

    // A capture draws the selection plain.
    host->capturing.set(core::eCapturing3D);
    frame(arch::eEditionMode3D);
    EXPECT_EQ(frameMaterial.getFilter(), engine3D::Material::eFilterNone);
    host->capturing.set(core::eCapturingNone);

    tools->clearSelection();
    object->setValidity(arch::eInvalidUnknown);
    frame(arch::eEditionMode3D);
    EXPECT_EQ(frameMaterial.getFilter(), engine3D::Material::eFilterHighlight);
    EXPECT_EQ(frameMaterial.getHighlightColor(), (Color{invalid.x, invalid.y, invalid.z, 0.5f}));
    EXPECT_EQ(volume.getDiffuseColor(), (Color{1.0f, 1.0f, 1.0f, 0.5f}));
    EXPECT_EQ(entity->bayViewSubEntity()->material()->getDiffuseColor(), invalid);

    // Valid again, but the scene manager shows a surface it offers: highlighted alone.
    object->setValidity(arch::eValid);
    entityScene->constraintSurfaceObjects.set({object});
    frame(arch::eEditionMode3D);
    EXPECT_EQ(frameMaterial.getFilter(), engine3D::Material::eFilterHighlight);
    EXPECT_EQ(volume.getDiffuseColor(), (Color{1.0f, 1.0f, 1.0f, 0.0f}));
}

// A table under a dragged vase lights up as the place the vase goes.
TEST_F(ObjectEntityDisplay, AnObjectCarryingADraggedOneIsHighlighted) {
    arch::Object* table = place("test_sofa", 0, kSofaBox);
    arch::Object* vase = place("test_sofa", 0, kSofaBox, placement({0.0f, 0.0f, 0.8f}));
    ASSERT_NE(vase, nullptr);
    arch::ObjectConstraint onTable;
    onTable.object = table;
    vase->setConstraint(onTable);
    ASSERT_EQ(table->constrainedObjects(), std::vector<arch::Object*>{vase});
    engine3D::Material& material = *part(*objectEntityOf(table), "sofa_body")->material();
    frame(arch::eEditionMode3D);
    EXPECT_EQ(material.getFilter(), engine3D::Material::eFilterNone);
    objectEntityOf(vase)->dragOffset.set({0.0f, 0.1f, 0.0f});
    frame(arch::eEditionMode3D);
    EXPECT_EQ(material.getFilter(), engine3D::Material::eFilterHighlight);
}

// A switch between the plan and 3D is worked out in the frame that follows it: the next
// frame finds every object's update settled (an update that read what it changed itself
// would run again, for nothing, in every frame after a switch).
TEST_F(ObjectEntityDisplay, ASwitchBetweenThePlanAnd3DSettlesInOneFrame) {
    entityScene->sun.set(&sun);
    arch::Wall* wall = freeWall({-3, 0}, {3, 0});
    ASSERT_NE(wall, nullptr);
    ObjectEntity* window = objectEntityOf(this->window(wall, placement({0.0f, 0.0f, 1.2f})));
    ObjectEntity* sofa = objectEntityOf(place("test_sofa", 0, kSofaBox, placement({0.0f, 2.0f, 0.0f})));
    ASSERT_NE(window, nullptr);
    ASSERT_NE(sofa, nullptr);
    const arch::EditionMode modes[] = {arch::eEditionModePlan, arch::eEditionMode3D, arch::eEditionModePlan,
                                       arch::eEditionMode3D};
    for (const arch::EditionMode mode : modes) {
        SCOPED_TRACE(mode);
        frame(mode);
        EXPECT_TRUE(window->updateSettled());
        EXPECT_TRUE(sofa->updateSettled());
    }
}

} // namespace
