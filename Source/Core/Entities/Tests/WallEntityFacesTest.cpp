// The wall entity's 3D faces apart from their meshes: the materials they take from the
// wall's sides, when their renderables exist, how each face is lit, the selection lines and
// the questions the materials estimate asks.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <string>
#include <vector>

#include "Architecture/Walls/ControlPoint.h"
#include "Architecture/Walls/Node.h"
#include "Architecture/Walls/NodeAnchorSide.h"
#include "Core/Entities/ControlPointEntity.h"
#include "Core/Entities/RoomEntity.h"
#include "Core/Entities/Tests/WallEntityFacesTestSupport.h"
#include "Engine3D/Lights/Light.h"
#include "Engine3D/Materials/Material.h"
#include "Engine3D/Render/Renderable.h"
#include "Engine3D/Render/VertexData.h"

namespace {

using core::SubEntity;
using core::WallEntity;
using Vec2 = math::Vector2<float>;
using Vec3 = math::Vector3<float>;

constexpr int kTop = arch::kWallFaceTop;
constexpr int kBottom = arch::kWallFaceBottom;

class WallEntityFaces : public wall_faces_test::WallFacesFrame {
protected:
    std::string materialOf(WallEntity& entity, int face) {
        std::string name;
        Vec3 overlay;
        entity.faceMaterial(face, name, overlay);
        return name;
    }
    // Paints the side of the wall's start node-anchor, as the paint command would.
    static void paint(arch::Wall& wall, arch::EWallSide side, const std::string& material) {
        arch::NodeAnchorSide* anchorSide = wall.nodeAnchorSide(0, side);
        ASSERT_NE(anchorSide, nullptr);
        anchorSide->setMaterialWithoutCommand(material);
    }
    // The piece of the storey's walls from a to b (either way) at that altitude.
    arch::Wall* pieceAlong(Vec2 a, Vec2 b, float altitude) {
        for (arch::Wall* wall : storey().walls()) {
            const math::Segment2<float> axis = wall->segment();
            const bool along = (axis.start == a && axis.end == b) || (axis.start == b && axis.end == a);
            if (along && std::fabs(wall->altitude() - altitude) < 1e-4f) return wall;
        }
        return nullptr;
    }
};

bool holds(const std::vector<engine3D::Light*>& lights, const engine3D::Light* light) {
    return std::find(lights.begin(), lights.end(), light) != lights.end();
}

TEST_F(WallEntityFaces, ANewWallWearsBeigeSidesAndAPlasterTopAndBottom) {
    WallEntity* entity = wallEntityOf(freeWall({0, 0}, {4, 0}));
    frame(arch::eEditionMode3D);
    for (int face = 0; face < 6; ++face) EXPECT_EQ(materialOf(*entity, face), "beige_006") << face;
    EXPECT_EQ(materialOf(*entity, kTop), "enduit_004");
    EXPECT_EQ(materialOf(*entity, kBottom), "enduit_004");
}

// The top takes the left side's material when it is a fence or mesh, else the right side's
// when that one is; otherwise it stays plastered. The bottom never changes.
TEST_F(WallEntityFaces, AFenceMaterialOnEitherSideCoversTheTop) {
    struct Case {
        const char* left;
        const char* right;
        const char* top;
    };
    const Case cases[] = {
        {"grillage_001", "", "grillage_001"},
        {"parquet_022", "", "enduit_004"},
        {"parquet_022", "grillage_soude_002", "grillage_soude_002"},
        {"grillage_001", "grillage_soude_002", "grillage_001"},
        {"", "", "enduit_004"},
    };
    arch::Wall* wall = freeWall({0, 0}, {4, 0});
    WallEntity* entity = wallEntityOf(wall);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.left) + " | " + c.right);
        paint(*wall, arch::eWallSideLeft, c.left);
        paint(*wall, arch::eWallSideRight, c.right);
        frame(arch::eEditionMode3D);
        EXPECT_EQ(entity->faceTopMaterialName.get(), std::string(c.top) == "enduit_004" ? "" : c.top);
        EXPECT_EQ(materialOf(*entity, kTop), c.top);
        EXPECT_EQ(materialOf(*entity, kBottom), "enduit_004");
        const std::string left = *c.left != '\0' ? c.left : "beige_006";
        for (int face : {arch::eWallSideLeft, arch::eWallSideFrontLeft, arch::eWallSideBackLeft})
            EXPECT_EQ(materialOf(*entity, face), left) << face;
    }
}

// The names are not looked up in the plan: a side painted there shows once in 3D.
TEST_F(WallEntityFaces, SideNamesAreReadOutsideThePlanOnly) {
    arch::Wall* wall = freeWall({0, 0}, {4, 0});
    WallEntity* entity = wallEntityOf(wall);
    paint(*wall, arch::eWallSideRight, "parquet_022");
    frame(arch::eEditionModePlan);
    EXPECT_EQ(entity->faceRightMaterialName.get(), "");
    EXPECT_EQ(materialOf(*entity, arch::eWallSideRight), "beige_006");
    frame(arch::eEditionMode3D);
    EXPECT_EQ(entity->faceRightMaterialName.get(), "parquet_022");
    paint(*wall, arch::eWallSideRight, "beige_006");
    frame(arch::eEditionModePlan);
    EXPECT_EQ(entity->faceRightMaterialName.get(), "parquet_022") << "the previous value stays";
    for (int face : {arch::eWallSideRight, arch::eWallSideFrontRight, arch::eWallSideBackRight})
        EXPECT_EQ(materialOf(*entity, face), "parquet_022") << face;
}

// A stored name that is not a plain file name, or names no file, leaves the faces as they
// were (the material manager would have reset them to a blank material).
TEST_F(WallEntityFaces, AMaterialThatCannotBeLoadedLeavesTheFacesAsTheyWere) {
    arch::Wall* wall = freeWall({0, 0}, {4, 0});
    WallEntity* entity = wallEntityOf(wall);
    paint(*wall, arch::eWallSideLeft, "parquet_022");
    frame(arch::eEditionMode3D);
    for (const char* bad : {"../../secret", "velmora_no_such_material"}) {
        SCOPED_TRACE(bad);
        paint(*wall, arch::eWallSideLeft, bad);
        frame(arch::eEditionMode3D);
        EXPECT_EQ(entity->faceLeftMaterialName.get(), bad);
        for (int face : {arch::eWallSideLeft, arch::eWallSideFrontLeft, arch::eWallSideBackLeft}) {
            EXPECT_EQ(materialOf(*entity, face), "parquet_022") << face;
            EXPECT_TRUE(entity->face(face)->material()->hasTexture(0)) << face;
        }
    }
}

// A see-through material moves its whole group out of the batches, into the layer drawn
// apart; an opaque one brings it back.
TEST_F(WallEntityFaces, ATransparentMaterialMovesItsGroupToTheTransparentLayer) {
    proto::engine3D::Material glass = engine3D::testing::storedMaterial("velmora_test_glass");
    engine3D::testing::setDiffuse(glass, 0.5f, 0.7f, 0.9f, 0.4f);
    engine3D::testing::writeMaterial(materialsFolder() + "/velmora_test_glass.mat", glass);
    arch::Wall* wall = freeWall({0, 0}, {4, 0});
    WallEntity* entity = wallEntityOf(wall);
    frame(arch::eEditionMode3D);
    const auto layersOf = [entity](int face) {
        engine3D::Renderable* renderable = entity->face(face)->renderable(0);
        return renderable != nullptr ? renderable->getRenderLayers() : std::uint16_t{0};
    };
    for (int face = 0; face < 8; ++face) EXPECT_EQ(layersOf(face), 16) << face;

    paint(*wall, arch::eWallSideRight, "velmora_test_glass");
    frame(arch::eEditionMode3D);
    ASSERT_TRUE(entity->face(arch::eWallSideRight)->material()->isTransparent());
    for (int face = 0; face < 8; ++face) {
        const bool right = face == arch::eWallSideRight || face == arch::eWallSideFrontRight ||
                           face == arch::eWallSideBackRight;
        EXPECT_EQ(layersOf(face), right ? 32 : 16) << face;
    }
    paint(*wall, arch::eWallSideRight, "");
    frame(arch::eEditionMode3D);
    for (int face = 0; face < 8; ++face) EXPECT_EQ(layersOf(face), 16) << face;
}

// A face gets its renderable when it first shows (or when the second 3D view is entered)
// and keeps it, out of the scene, while hidden; no mesh is built in the plan.
TEST_F(WallEntityFaces, FaceRenderablesAreMadeWhenTheFacesShowAndKeptWhileHidden) {
    WallEntity* entity = wallEntityOf(freeWall({0, 0}, {4, 0}));
    const auto meshSize = [entity](int face) {
        engine3D::Renderable* renderable = entity->face(face)->renderable(0);
        return renderable != nullptr ? renderable->getDynamicStorage()->vertexCount() : std::size_t{0};
    };
    frame(arch::eEditionModePlan);
    for (int face = 0; face < 8; ++face)
        EXPECT_EQ(meshSize(face), 0u) << "nothing built in the plan " << face;

    frame(arch::eEditionMode3D);
    const std::vector<std::string> names{"WallFaceFrontRight", "WallFaceRight", "WallFaceBackRight",
                                         "WallFaceBackLeft",   "WallFaceLeft",  "WallFaceFrontLeft",
                                         "WallFaceTop",        "WallFaceBottom"};
    for (int face = 0; face < 8; ++face) {
        SCOPED_TRACE(face);
        ASSERT_EQ(entity->face(face)->renderables().size(), 1u);
        engine3D::Renderable* renderable = entity->face(face)->renderable(0);
        EXPECT_EQ(renderable->getName().value_or(""), names[static_cast<std::size_t>(face)]);
        EXPECT_EQ(renderable->getScene(), host->getArchitectureScene());
        EXPECT_GT(meshSize(face), 0u);
    }
    EXPECT_NEAR(entity->faceArea(arch::eWallSideLeft), 10.0f, 1e-4f);
    EXPECT_NEAR(entity->faceArea(kTop), 0.8f, 1e-4f);

    // Hidden, a face keeps its renderable out of the scene and counts no area; shown
    // again, it is back in the scene.
    entity->face(arch::eWallSideLeft)->setVisible(false);
    entity->face(kTop)->setVisible(false);
    frame(arch::eEditionMode3D);
    for (int face : {static_cast<int>(arch::eWallSideLeft), kTop}) {
        ASSERT_EQ(entity->face(face)->renderables().size(), 1u) << face;
        EXPECT_EQ(entity->face(face)->renderable(0)->getScene(), nullptr) << face;
    }
    EXPECT_EQ(entity->faceArea(arch::eWallSideLeft), 0.0f);
    EXPECT_NEAR(entity->faceArea(arch::eWallSideRight), 10.0f, 1e-4f);
    // The second 3D view has a renderable for every face in the scene.
    frame(arch::eEditionModeSecond3D);
    ASSERT_EQ(entity->face(arch::eWallSideLeft)->renderables().size(), 1u);
    EXPECT_EQ(entity->face(arch::eWallSideLeft)->renderable(0)->getScene(), host->getArchitectureScene());
    entity->face(arch::eWallSideLeft)->setVisible(true);
    frame(arch::eEditionMode3D);
    EXPECT_NEAR(entity->faceArea(arch::eWallSideLeft), 10.0f, 1e-4f);

    // Back to the plan: the faces hide, their renderables leave the scene, kept.
    frame(arch::eEditionModePlan);
    for (int face = 0; face < 8; ++face) {
        EXPECT_FALSE(entity->face(face)->isVisible()) << face;
        ASSERT_EQ(entity->face(face)->renderables().size(), 1u) << face;
        EXPECT_EQ(entity->face(face)->renderable(0)->getScene(), nullptr) << face;
        EXPECT_EQ(entity->faceArea(face), 0.0f) << face;
    }
}

// A face mesh kept while hidden (by the plan, or in 3D) is built again when the face
// shows, if the wall changed meanwhile; a wall that did not change is not built again.
TEST_F(WallEntityFaces, AFaceMeshKeptWhileHiddenFollowsWhatChangedMeanwhile) {
    arch::Wall* wall = freeWall({0, 0}, {4, 0});
    WallEntity* entity = wallEntityOf(wall);
    WallEntity* still = wallEntityOf(freeWall({0, 3}, {4, 3}));
    // The end at (4, 0): the wall's point there holds its one node.
    arch::ControlPoint* endPoint =
        wall->controlPoint(0)->position().x > 1.0f ? wall->controlPoint(0) : wall->controlPoint(1);
    ASSERT_EQ(endPoint->nodeCount(), 1u);
    arch::Node* end = endPoint->node(0);
    frame(arch::eEditionMode3D);
    ASSERT_NEAR(entity->faceArea(arch::eWallSideLeft), 10.0f, 1e-4f);
    const std::uint32_t stillBuilt = still->faceMeshesDirty.get();

    // Lengthened while the plan shows.
    frame(arch::eEditionModePlan);
    end->setPositionWithoutCommand({6.0f, 0.0f});
    frame(arch::eEditionModePlan);
    frame(arch::eEditionMode3D);
    EXPECT_NEAR(entity->faceArea(arch::eWallSideLeft), 15.0f, 1e-4f);
    EXPECT_NEAR(entity->faceArea(kTop), 1.2f, 1e-4f);
    EXPECT_EQ(still->faceMeshesDirty.get(), stillBuilt) << "an unchanged wall keeps its faces";

    // Shortened while 3D hides the left face: the shown faces follow at once, the left one
    // once shown.
    entity->face(arch::eWallSideLeft)->setVisible(false);
    frame(arch::eEditionMode3D);
    end->setPositionWithoutCommand({5.0f, 0.0f});
    frame(arch::eEditionMode3D);
    EXPECT_NEAR(entity->faceArea(arch::eWallSideRight), 12.5f, 1e-4f);
    entity->face(arch::eWallSideLeft)->setVisible(true);
    frame(arch::eEditionMode3D);
    EXPECT_NEAR(entity->faceArea(arch::eWallSideLeft), 12.5f, 1e-4f);
}

// The materials estimate reads each face's material name and the colour the user gave it.
TEST_F(WallEntityFaces, FaceMaterialReportsTheNameAndTheOverlayColour) {
    arch::Wall* wall = freeWall({0, 0}, {4, 0});
    WallEntity* entity = wallEntityOf(wall);
    const std::string coloured = "beige_006_ovcolff8000colpic03contpic07";
    paint(*wall, arch::eWallSideLeft, coloured);
    frame(arch::eEditionMode3D);
    std::string name;
    Vec3 overlay;
    for (int face : {arch::eWallSideLeft, arch::eWallSideFrontLeft, arch::eWallSideBackLeft}) {
        entity->faceMaterial(face, name, overlay);
        EXPECT_EQ(name, coloured) << face;
        EXPECT_NEAR(overlay.x, 1.0f, 1e-6f) << face;
        EXPECT_NEAR(overlay.y, 128.0f / 255.0f, 1e-6f) << face;
        EXPECT_NEAR(overlay.z, 0.0f, 1e-6f) << face;
    }
    entity->faceMaterial(arch::eWallSideRight, name, overlay);
    EXPECT_EQ(name, "beige_006");
    EXPECT_EQ(overlay.x, -1.0f) << "no colour given";
}

TEST_F(WallEntityFaces, SideSegmentsAreTheLongEdgesOfTheFootprint) {
    arch::Wall* wall = freeWall({0, 0}, {4, 0});
    math::Segment2<float> left, right;
    wallEntityOf(wall)->sideSegments(left, right);
    const math::Ring2<float>& outline = wall->geometry().outer;
    ASSERT_EQ(outline.size(), 6u);
    EXPECT_EQ(left.start, outline[4]);
    EXPECT_EQ(left.end, outline[5]);
    EXPECT_EQ(right.start, outline[1]);
    EXPECT_EQ(right.end, outline[2]);
    EXPECT_FLOAT_EQ(left.start.y, 0.1f);
    EXPECT_FLOAT_EQ(right.start.y, -0.1f);
}

// A selected wall shows its base line in the overlay, at the wall's altitude from end to
// end; unselected, it has none.
TEST_F(WallEntityFaces, ASelectedWallShowsItsBaseLineInTheOverlay) {
    arch::Wall* wall = freeWall({1, 2}, {5, 2});
    WallEntity* entity = wallEntityOf(wall);
    SubEntity* line = entity->selectionBottomLineSubEntity();
    frame(arch::eEditionMode3D);
    EXPECT_TRUE(line->renderables().empty());
    tools->select(wall);
    frame(arch::eEditionMode3D);
    ASSERT_TRUE(line->isVisible());
    engine3D::Renderable* renderable = line->renderable(0);
    ASSERT_NE(renderable, nullptr);
    EXPECT_EQ(renderable->getName().value_or(""), "3DSelectionBottomLine");
    EXPECT_EQ(renderable->getRenderLayers(), 64);
    EXPECT_EQ(renderable->getScene(), host->getArchitectureScene());
    const std::vector<Vec3>& ends = renderable->getVertexData()->getPositions();
    ASSERT_EQ(ends.size(), 2u);
    EXPECT_EQ(ends[0], (Vec3{1, 2, 0}));
    EXPECT_EQ(ends[1], (Vec3{5, 2, 0}));
}

// A selected room draws both lines along its walls: the top one stands where the grips of
// the wall's start point stand.
TEST_F(WallEntityFaces, TheTopLineStandsAtTheStartPointsGripAltitude) {
    arch::Room* kitchen = room(0, 0, 4, 4);
    storey().walls();
    arch::Wall* wall = pieceAlong({0, 0}, {4, 0}, 0.0f);
    ASSERT_NE(wall, nullptr);
    WallEntity* entity = wallEntityOf(wall);
    tools->select(kitchen);
    frame(arch::eEditionMode3D);
    SubEntity* top = entity->selectionTopLineSubEntity();
    ASSERT_TRUE(top->isVisible());
    ASSERT_NE(top->renderable(0), nullptr);
    EXPECT_EQ(top->renderable(0)->getName().value_or(""), "3DSelectionTopLine");
    core::ControlPointEntity* start = site->controlPointEntityOf(wall->controlPoint(0));
    ASSERT_NE(start, nullptr);
    const float grip = start->gripAltitudeBinding.get();
    const std::vector<Vec3>& ends = top->renderable(0)->getVertexData()->getPositions();
    ASSERT_EQ(ends.size(), 2u);
    EXPECT_EQ(ends[0].z, grip);
    EXPECT_EQ(ends[1].z, grip);
    const math::Segment2<float> axis = wall->segment();
    EXPECT_EQ((math::Vector2<float>{ends[0].x, ends[0].y}), axis.start);
    EXPECT_EQ((math::Vector2<float>{ends[1].x, ends[1].y}), axis.end);
}

// The faces towards a room whose ceiling shows are lit by the room's light, softer shadows
// in the visit view; the others from outside; the sun lights all but the bottom.
class WallEntityFacesLighting : public WallEntityFaces {
protected:
    void SetUp() override {
        WallEntityFaces::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        entityScene->sun.set(&sun);
    }
    void TearDown() override {
        if (entityScene) entityScene->sun.set(nullptr);
        WallEntityFaces::TearDown();
    }
    // The side of `wall` that faces `towards`.
    static int sideFacing(arch::Wall* wall, arch::Room* towards) {
        return wall->roomOnSide(arch::eWallSideLeft) == towards ? arch::eWallSideLeft : arch::eWallSideRight;
    }
    engine3D::Light sun;
};

TEST_F(WallEntityFacesLighting, FacesTowardsAClosedRoomAreLitByItsLight) {
    arch::Room* kitchen = room(0, 0, 4, 4);
    storey().walls();
    arch::Wall* wall = pieceAlong({0, 0}, {4, 0}, 0.0f);
    ASSERT_NE(wall, nullptr);
    const bool roomOnLeft = wall->roomOnSide(arch::eWallSideLeft) == kitchen;
    ASSERT_TRUE(roomOnLeft || wall->roomOnSide(arch::eWallSideRight) == kitchen);
    const int inside = roomOnLeft ? arch::eWallSideLeft : arch::eWallSideRight;
    const int outside = roomOnLeft ? arch::eWallSideRight : arch::eWallSideLeft;
    WallEntity* entity = wallEntityOf(wall);
    core::RoomEntity* roomEntity = entityOf(kitchen);

    struct Case {
        std::int32_t camera;
        bool roomLightCasts;
        float shadowFactor;
    };
    for (const Case& c : {Case{1, false, 1.0f}, Case{2, true, 2.0f / 3.0f}, Case{9, true, 2.0f / 3.0f}}) {
        SCOPED_TRACE(c.camera);
        editorCamera->perspectiveCameraState.set(c.camera);
        frame(arch::eEditionMode3D);
        ASSERT_TRUE(roomEntity->isCeilingVisible.get());
        engine3D::Light* light = roomEntity->light();
        SubEntity* in = entity->face(inside);
        EXPECT_EQ(in->lightLinks(), std::vector<engine3D::Light*>{light});
        EXPECT_EQ(holds(in->lights(), light), c.roomLightCasts);
        EXPECT_FLOAT_EQ(in->shadowIntensityFactor(), c.shadowFactor);
        EXPECT_FLOAT_EQ(in->ambientRatio(), 0.3f);
        EXPECT_FALSE(in->flags.get() & SubEntity::ePropertyOutdoorMark);

        SubEntity* out = entity->face(outside);
        EXPECT_TRUE(out->lightLinks().empty());
        EXPECT_TRUE(out->flags.get() & SubEntity::ePropertyOutdoorMark);
        EXPECT_TRUE(out->flags.get() & SubEntity::ePropertySceneAmbient);
        EXPECT_FLOAT_EQ(out->shadowIntensityFactor(), 1.0f);
        EXPECT_FLOAT_EQ(out->sunLightAmbientRatio(), 0.7f);

        const WallEntity::AssignedLight assigned = entity->assignedLight.get();
        EXPECT_EQ(roomOnLeft ? assigned.left : assigned.right, light);
        EXPECT_EQ(roomOnLeft ? assigned.right : assigned.left, nullptr);

        for (int face = 0; face < 8; ++face)
            EXPECT_EQ(holds(entity->face(face)->lights(), &sun), face != kBottom) << face;
        // A room beside it: the top is not marked outdoor.
        EXPECT_FALSE(entity->face(kTop)->flags.get() & SubEntity::ePropertyOutdoorMark);
        EXPECT_TRUE(entity->face(kTop)->flags.get() & SubEntity::ePropertySceneAmbient);
    }
}

TEST_F(WallEntityFacesLighting, AFreeWallIsLitFromOutsideAndDarkInThePlan) {
    WallEntity* entity = wallEntityOf(freeWall({0, 0}, {4, 0}));
    frame(arch::eEditionMode3D);
    for (int face : {arch::eWallSideLeft, arch::eWallSideRight}) {
        SubEntity* side = entity->face(face);
        EXPECT_TRUE(side->lightLinks().empty());
        EXPECT_TRUE(side->flags.get() & SubEntity::ePropertyOutdoorMark);
        EXPECT_EQ(side->material()->getAllowTransparency(), 1);
    }
    EXPECT_TRUE(entity->face(kTop)->flags.get() & SubEntity::ePropertyOutdoorMark);
    EXPECT_EQ(entity->assignedLight.get(), WallEntity::AssignedLight{});
    EXPECT_TRUE(entity->face(kBottom)->lights().empty());

    frame(arch::eEditionModePlan);
    for (int face = 0; face < 8; ++face) {
        EXPECT_TRUE(entity->face(face)->lights().empty()) << face;
        EXPECT_FALSE(entity->face(face)->flags.get() & SubEntity::ePropertyOutdoorMark) << face;
    }

    // Back in 3D and again in the plan: the renderables and materials follow the faces.
    frame(arch::eEditionMode3D);
    ASSERT_FALSE(entity->face(arch::eWallSideLeft)->lights().empty());
    frame(arch::eEditionModePlan);
    for (int face = 0; face < 8; ++face) {
        SCOPED_TRACE(face);
        SubEntity* part = entity->face(face);
        EXPECT_EQ(part->material()->getShadowMapCount(), 0);
        for (engine3D::Renderable* renderable : part->renderables()) {
            if (renderable != nullptr) {
                EXPECT_TRUE(renderable->getShadowLights().empty());
            }
        }
    }
}

// What changes while the plan shows (the selection, the view) leaves the faces dark there,
// and entering 3D lights them as the new state asks.
TEST_F(WallEntityFacesLighting, ChangesMadeInThePlanLightTheFacesOnlyIn3D) {
    arch::Room* kitchen = room(0, 0, 4, 4);
    arch::Wall* wall = pieceAlong({0, 0}, {4, 0}, 0.0f);
    ASSERT_NE(wall, nullptr);
    const int inside = sideFacing(wall, kitchen);
    WallEntity* entity = wallEntityOf(wall);
    engine3D::Light* light = entityOf(kitchen)->light();
    editorCamera->perspectiveCameraState.set(1);
    frame(arch::eEditionMode3D);
    ASSERT_EQ(entity->face(inside)->lightLinks(), std::vector<engine3D::Light*>{light});
    ASSERT_FALSE(holds(entity->face(inside)->lights(), light));

    frame(arch::eEditionModePlan);
    tools->select(wall);
    editorCamera->perspectiveCameraState.set(2);
    frame(arch::eEditionModePlan);
    EXPECT_EQ(entity->assignedLight.get(), WallEntity::AssignedLight{});
    for (int face = 0; face < 8; ++face) {
        SCOPED_TRACE(face);
        SubEntity* part = entity->face(face);
        EXPECT_TRUE(part->lights().empty());
        EXPECT_TRUE(part->lightLinks().empty());
        EXPECT_EQ(part->flags.get() & (SubEntity::ePropertyOutdoorMark | SubEntity::ePropertySceneAmbient),
                  0u);
    }

    frame(arch::eEditionMode3D);
    SubEntity* in = entity->face(inside);
    EXPECT_EQ(in->lightLinks(), std::vector<engine3D::Light*>{light});
    EXPECT_TRUE(holds(in->lights(), light)) << "the visit's view, chosen in the plan";
    EXPECT_FLOAT_EQ(in->shadowIntensityFactor(), 2.0f / 3.0f);
    EXPECT_TRUE(holds(in->lights(), &sun));
    EXPECT_TRUE(entity->face(kTop)->flags.get() & SubEntity::ePropertySceneAmbient);
    EXPECT_FALSE(entity->face(kTop)->flags.get() & SubEntity::ePropertyOutdoorMark);
}

// Entering 3D builds each face's mesh once. Lighting the faces again with the same marks (a
// change of view, each frame after) leaves the meshes alone, though the lights it gives
// change.
TEST_F(WallEntityFacesLighting, LightingAgainWithTheSameMarksDoesNotRebuildTheFaces) {
    arch::Room* kitchen = room(0, 0, 4, 4);
    arch::Wall* wall = pieceAlong({0, 0}, {4, 0}, 0.0f);
    ASSERT_NE(wall, nullptr);
    const int inside = sideFacing(wall, kitchen);
    WallEntity* entity = wallEntityOf(wall);
    editorCamera->perspectiveCameraState.set(1);
    frame(arch::eEditionModePlan);
    const std::uint32_t built = entity->wallFacesDirty.get();

    frame(arch::eEditionMode3D);
    frame(arch::eEditionMode3D);
    EXPECT_EQ(entity->wallFacesDirty.get(), built + 1) << "entering 3D";
    ASSERT_FALSE(trianglesOf(*entity, inside).empty());

    engine3D::Light* light = entityOf(kitchen)->light();
    editorCamera->perspectiveCameraState.set(2);
    frame(arch::eEditionMode3D);
    ASSERT_TRUE(holds(entity->face(inside)->lights(), light)) << "the lights were assigned again";
    EXPECT_EQ(entity->wallFacesDirty.get(), built + 1) << "a change of view";
}

// A change of mode within one class of the faces (3D, then switching to 3D, as an export's
// restore of the view gives) rebuilds nothing; one to the second 3D view (every face kept)
// does, and the way back to the plan keeps the faces' meshes as they were.
TEST_F(WallEntityFacesLighting, OnlyAChangeOfWhatTheFacesShowRebuildsThem) {
    arch::Wall* wall = freeWall({0, 0}, {4, 0});
    WallEntity* entity = wallEntityOf(wall);
    editorCamera->perspectiveCameraState.set(1);
    frame(arch::eEditionMode3D);
    frame(arch::eEditionMode3D);
    const std::uint32_t built = entity->wallFacesDirty.get();

    frame(arch::eEditionModeSwitchingTo3D);
    frame(arch::eEditionMode3D);
    EXPECT_EQ(entity->wallFacesDirty.get(), built) << "3D and switching to 3D";
    frame(arch::eEditionModeSecond3D);
    EXPECT_EQ(entity->wallFacesDirty.get(), built + 1) << "the second 3D view";
    frame(arch::eEditionModeSwitchingToSecond3D);
    EXPECT_EQ(entity->wallFacesDirty.get(), built + 1) << "within the second 3D view";
}

// Each lighting sends the marked faces' state to their materials again, though the marks
// stay: a material reloaded into a face (which brings the file's values) takes the face's
// lighting at the next one.
TEST_F(WallEntityFacesLighting, EachLightingSendsTheMarkedFacesStateToTheirMaterials) {
    arch::Wall* wall = freeWall({0, 0}, {4, 0});
    WallEntity* entity = wallEntityOf(wall);
    editorCamera->perspectiveCameraState.set(1);
    frame(arch::eEditionMode3D);
    paint(*wall, arch::eWallSideLeft, "parquet_022");
    frame(arch::eEditionMode3D);
    ASSERT_EQ(materialOf(*entity, arch::eWallSideLeft), "parquet_022");
    const std::initializer_list<int> marked = {arch::eWallSideLeft, arch::eWallSideRight, kTop};
    // As a file's values would leave them.
    for (int face : marked) {
        engine3D::Material& material = *entity->face(face)->material();
        material.setSunLightEnabled(0);
        material.setShadowIntensity(0.5f);
        material.setShadowMapCount(0);
    }

    editorCamera->perspectiveCameraState.set(2);
    frame(arch::eEditionMode3D);
    for (int face : marked) {
        SCOPED_TRACE(face);
        const engine3D::Material& material = *entity->face(face)->material();
        EXPECT_EQ(material.getSunLightEnabled(), 1);
        EXPECT_FLOAT_EQ(material.getShadowIntensity(), 1.0f);
        EXPECT_EQ(material.getShadowMapCount(), 1) << "the sun";
        EXPECT_EQ(material.getPointLightCount(), 0);
    }
    EXPECT_EQ(materialOf(*entity, arch::eWallSideLeft), "parquet_022");
}

} // namespace
