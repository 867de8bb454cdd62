// The control-point entity: when its grips show and where (the grip altitude over the
// selected walls and rooms through the point), how the views and a capture choose them, the
// size and reach of the parts, the alignment lines that follow the point's flags and the
// camera, their colours, and the empty entity the pool holds.

#include <gtest/gtest.h>

#include <GLES3/gl3.h>

#include <cmath>
#include <string>
#include <vector>

#include "Architecture/Rooms/Room.h"
#include "Architecture/Tests/WallTestSupport.h"
#include "Architecture/Walls/ControlPoint.h"
#include "Architecture/Walls/Node.h"
#include "Architecture/Walls/NodeAnchor.h"
#include "Architecture/Walls/NodeAnchorSide.h"
#include "Architecture/Walls/NodeList.h"
#include "Architecture/Walls/Wall.h"
#include "Core/Entities/ControlPointEntity.h"
#include "Core/Entities/SubEntity.h"
#include "Core/Entities/Tests/SiteTestSupport.h"
#include "Core/SkinManager.h"
#include "Core/Tests/Support/FakeEditorCamera.h"
#include "Core/Tests/Support/SiteFrameDriver.h"
#include "Engine3D/Materials/Material.h"
#include "Engine3D/Render/Renderable.h"
#include "Engine3D/Render/VertexData.h"
#include "Engine3D/SceneGraph/Camera.h"
#include "Engine3D/SceneGraph/Frustum.h"
#include "Engine3D/SceneGraph/SceneNode.h"

namespace {

using Vec3 = math::Vector3<float>;

class ControlPointEntity : public ::testing::Test {
protected:
    ControlPointEntity() {
        cameraNode.attachMovableObject(&camera);
        placeCamera(0.0f, 0.0f, 5.0f);
    }
    ~ControlPointEntity() override { cameraNode.detachMovableObject(&camera); }

    // A plan camera above (x, y) showing `orthoSize` metres across the 256-pixel target.
    void placeCamera(float x, float y, float orthoSize) {
        camera.setFrustum(engine3D::Frustum::orthographic(1.0f, orthoSize, 1.0f, 0.1f, 100.0f));
        math::Transform3<float> placement;
        placement.position = {x, y, 50.0f};
        cameraNode.transform.set(placement);
    }

    core::ControlPointEntity& entityOf(arch::ControlPoint* point) {
        core::ControlPointEntity* entity = world.site->controlPointEntityOf(point);
        EXPECT_NE(entity, nullptr);
        return *entity;
    }

    void frame(arch::EditionMode mode = arch::eEditionModePlan) {
        world.host.mode.set(mode);
        frames.frame(mode);
    }

    // A wall path from (0, 0) to (4, 0) at `altitude`; its start is the point looked at.
    arch::NodeList* wallPath(float altitude) { return site_test::freeWall(plan, 0.0f, 4.0f, 0.0f, altitude); }
    static arch::ControlPoint* startOf(arch::NodeList* list) { return list->firstNode()->controlPoint(); }
    // The wall piece at `altitude` that ends at the point. Pieces are remade as the plan
    // changes: ask once the plan is complete.
    static arch::Wall* wallAt(arch::ControlPoint* point, float altitude) {
        for (arch::Wall* wall : point->walls())
            if (std::fabs(wall->altitude() - altitude) < 1e-4f) return wall;
        ADD_FAILURE() << "no wall at " << altitude;
        return nullptr;
    }

    static void hideWalls(arch::NodeList& list) {
        arch::Node* node = list.firstNode();
        for (std::uint64_t i = 0; i < list.nodeCount(); ++i, node = node->nextNode())
            node->anchor(arch::eNodeAnchorNext)
                ->side(arch::eNodeAnchorSideLeft)
                ->setVisibleWithoutCommand(false);
    }

    static Vec3 vertex(core::SubEntity& part, std::size_t index) {
        return part.vertexData(0)->getPositions().at(index);
    }

    site_test::SiteWorld world;
    model_test::PlanBuilder plan{world.storey()};
    velmora_test::SiteFrameDriver frames{*world.site};
    engine3D::SceneNode cameraNode{"camera"};
    engine3D::Camera camera;
    velmora_test::FakeEditorCamera editorCamera{camera, 256, 256};
};

TEST_F(ControlPointEntity, MakesItsPartsInTheOverlayHiddenUntilItsFirstUpdate) {
    core::ControlPointEntity& entity = entityOf(startOf(wallPath(0.0f)));
    EXPECT_EQ(entity.kind, 0x401u);
    EXPECT_EQ(entity.node()->parent.get(), world.site->sceneNode());
    EXPECT_EQ(entity.sceneNode.get(), entity.node());

    struct Expected {
        core::SubEntity* part;
        float lineWidth;
        const char* renderable;
        std::uint32_t order;
        bool pickable;
    };
    for (const Expected& e : {Expected{entity.grip3D(), 4.0f, "controlPointGrip3D", 6, false},
                              Expected{entity.grip2D(), 1.0f, "ControlPointEntity_grip2D", 8, true}}) {
        SCOPED_TRACE(e.renderable);
        EXPECT_FALSE(e.part->isVisible()) << "nothing is drawn before the first update";
        if (e.lineWidth != 1.0f) {
            EXPECT_EQ(e.part->material()->getLineWidth(), e.lineWidth);
        }
        ASSERT_EQ(e.part->renderables().size(), 1u);
        engine3D::Renderable* r = e.part->renderable(0);
        EXPECT_EQ(r->getName().value_or(""), e.renderable);
        EXPECT_EQ(r->getRenderLayers(), 64);
        EXPECT_EQ(r->sortOrder, e.order);
        EXPECT_EQ((e.part->flags.get() & core::SubEntity::ePropertyPickable) != 0, e.pickable);
    }
    EXPECT_TRUE(entity.grip3D()->renderable(0)->aabb.get().isEmpty())
        << "the line never widens the entity's box";
    EXPECT_EQ(vertex(*entity.grip3D(), 1), Vec3(0.0f, 0.0f, -1.0f));
    EXPECT_FALSE(entity.grip2D()->renderable(0)->cullFaceEnabled);
    EXPECT_EQ(entity.grip2D()->renderable(0)->getVertexData()->getVertexCount(), 6u);
    EXPECT_EQ(entity.grip2D()->renderable(0)->getBoundingBox(),
              math::AABB3<float>({-37.5f, -37.5f, 3.0f}, {37.5f, 37.5f, 3.0f}));
    for (core::SubEntity* line : {entity.snapLineX(), entity.snapLineY()}) {
        EXPECT_EQ(line->renderables().size(), 0u) << "made when first shown";
        EXPECT_EQ(line->material()->getLineWidth(), 2.0f);
    }
}

TEST_F(ControlPointEntity, ShowsItsGripsOnlyWhileAWallOrRoomThroughThePointIsSelected) {
    // The whole-house view shows the walls above the level (a hidden wall would leave the
    // selection).
    editorCamera.perspectiveCameraState.set(9);
    arch::ControlPoint* point = startOf(wallPath(1.0f));
    arch::Room* room =
        model_test::roomOn(world.storey(), plan, 0.0f, 2.5f, {{0, 0}, {0, -4}, {-4, -4}, {-4, 0}}, {point});
    arch::ControlPoint* far = startOf(site_test::freeWall(plan, 10.0f, 14.0f, 10.0f));
    arch::Wall* wall = wallAt(point, 1.0f);
    arch::Wall* elsewhere = wallAt(far, 0.0f);
    core::ControlPointEntity& entity = entityOf(point);

    frame(arch::eEditionMode3D);
    EXPECT_FALSE(entity.isVisible());
    EXPECT_FALSE(entity.grip2D()->isVisible());
    EXPECT_FALSE(entity.grip3D()->isVisible());
    EXPECT_EQ(entity.gripAltitudeBinding.get(), 0.0f);
    EXPECT_EQ(entity.node()->transform.get().position, Vec3(0.0f, 0.0f, 0.02f));

    world.tools.select(elsewhere);
    frame(arch::eEditionMode3D);
    EXPECT_FALSE(entity.isVisible()) << "a wall elsewhere";

    for (arch::Element* selected : std::vector<arch::Element*>{wall, room}) {
        world.tools.clearSelection();
        world.tools.select(selected);
        frame(arch::eEditionMode3D);
        EXPECT_TRUE(entity.isVisible());
        EXPECT_TRUE(entity.grip2D()->isVisible());
    }
    world.tools.clearSelection();
    frame(arch::eEditionMode3D);
    EXPECT_FALSE(entity.grip2D()->isVisible());
}

TEST_F(ControlPointEntity, TheGripStandsOnTheSelectedBaseOrTopAsThePathShowsWalls) {
    arch::ControlPoint* point = startOf(wallPath(1.0f));
    arch::Room* room =
        model_test::roomOn(world.storey(), plan, 0.5f, 4.0f, {{0, 0}, {0, -4}, {-4, -4}, {-4, 0}}, {point});
    hideWalls(*room->contour());
    arch::Wall* wall = wallAt(point, 1.0f);
    core::ControlPointEntity& entity = entityOf(point);
    // The whole-house view shows the room above the level (a hidden room would leave the
    // selection).
    editorCamera.perspectiveCameraState.set(9);

    // The selection's node lists are those of the selected structures.
    struct Case {
        const char* name;
        std::vector<arch::Element*> selected;
        float altitude;
    };
    const std::vector<Case> cases{
        {"nothing", {}, 0.0f},
        {"the room, its walls hidden: its base", {room}, 0.5f},
        {"the wall, its path showing: its top", {wall}, 1.0f + wall->height()},
        {"both: the room's top too, the wall's path showing", {wall, room}, 4.5f},
        {"the room again", {room}, 0.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        world.tools.clearSelection();
        for (arch::Element* element : c.selected) world.tools.select(element);
        frame(arch::eEditionMode3D);
        EXPECT_FLOAT_EQ(entity.gripAltitudeBinding.get(), c.altitude);
        EXPECT_FLOAT_EQ(entity.node()->transform.get().position.z, c.altitude + 0.02f);
        EXPECT_EQ(entity.node()->transform.get().position.x, point->position().x);
    }
}

TEST_F(ControlPointEntity, ASelectedPathRaisesTheGripOnlyOverAStructureSelectedThroughThePoint) {
    // A path (0, 0) - (4, 0) - (8, 0) at altitude 1: its near piece runs through the point,
    // its far piece does not, and selecting either selects the path.
    arch::NodeList* path = plan.list(1.0f);
    plan.node(path, {0.0f, 0.0f});
    plan.node(path, {4.0f, 0.0f});
    plan.node(path, {8.0f, 0.0f});
    arch::ControlPoint* point = startOf(path);
    arch::Room* room =
        model_test::roomOn(world.storey(), plan, 0.5f, 4.0f, {{0, 0}, {0, -4}, {-4, -4}, {-4, 0}}, {point});
    hideWalls(*room->contour());
    arch::Wall* nearPiece = wallAt(point, 1.0f);
    arch::Wall* farPiece = nullptr;
    for (arch::Wall* wall : path->firstNode()->nextNode()->controlPoint()->walls())
        if (wall != nearPiece) farPiece = wall;
    ASSERT_NE(farPiece, nullptr);
    core::ControlPointEntity& entity = entityOf(point);
    editorCamera.perspectiveCameraState.set(9);

    struct Case {
        const char* name;
        std::vector<arch::Element*> selected;
        float altitude;
    };
    const std::vector<Case> cases{
        {"the far piece: the path is selected, nothing through the point", {farPiece}, 0.0f},
        {"the room, its walls hidden: its base", {room}, 0.5f},
        // The room stays selected: only the selection's paths tell the grip to rise.
        {"the room and the far piece: the path through the point shows walls", {room, farPiece}, 4.5f},
        {"the far piece alone again", {farPiece}, 0.0f},
        {"both pieces: the near one's top", {farPiece, nearPiece}, 1.0f + nearPiece->height()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        world.tools.clearSelection();
        for (arch::Element* element : c.selected) world.tools.select(element);
        frame(arch::eEditionMode3D);
        EXPECT_FLOAT_EQ(entity.gripAltitudeBinding.get(), c.altitude);
        EXPECT_FLOAT_EQ(entity.node()->transform.get().position.z, c.altitude + 0.02f);
        EXPECT_EQ(entity.isVisible(), c.altitude != 0.0f);
    }
}

TEST_F(ControlPointEntity, ThePlanShowsTheFlatGripTheOtherViewsBothACaptureNeither) {
    arch::ControlPoint* point = startOf(wallPath(0.0f));
    core::ControlPointEntity& entity = entityOf(point);
    world.tools.select(wallAt(point, 0.0f));
    struct Case {
        arch::EditionMode mode;
        core::ECapturingMode capturing;
        bool flat;
        bool line;
    };
    for (const Case& c : {Case{arch::eEditionModePlan, core::eCapturingNone, true, false},
                          Case{arch::eEditionMode3D, core::eCapturingNone, true, true},
                          Case{arch::eEditionModeSwitchingTo3D, core::eCapturingNone, true, true},
                          Case{arch::eEditionModeSwitchingToPlan, core::eCapturingNone, true, true},
                          Case{arch::eEditionMode3D, core::eCapturing3D, false, false},
                          Case{arch::eEditionModePlan, core::eCapturingPlan, false, false},
                          Case{arch::eEditionModePlan, core::eCapturingNone, true, false}}) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << ", capture " << c.capturing);
        world.host.capturing.set(c.capturing);
        frame(c.mode);
        EXPECT_EQ(entity.grip2D()->isVisible(), c.flat);
        EXPECT_EQ(entity.grip3D()->isVisible(), c.line);
    }
}

TEST_F(ControlPointEntity, TheGripKeepsItsScreenSizeAndTheLineReachesTheLowestBaseNotBelowZero) {
    // The whole-house view shows the walls above the level (a hidden wall would leave the
    // selection).
    editorCamera.perspectiveCameraState.set(9);
    arch::NodeList* path = wallPath(2.0f);
    arch::ControlPoint* point = startOf(path);
    core::ControlPointEntity& entity = entityOf(point);
    arch::Wall* high = wallAt(point, 2.0f);
    world.tools.select(high);
    frame(arch::eEditionMode3D);
    const float top = 2.0f + high->height();
    ASSERT_FLOAT_EQ(entity.gripAltitudeBinding.get(), top);

    const float s = editorCamera.computeGripScale(entity.node()->worldTransform.get().position, 0.98f);
    EXPECT_GT(s, 0.0f);
    EXPECT_EQ(entity.grip2D()->transform.get().scale, Vec3(s, s, s));
    EXPECT_FLOAT_EQ(entity.grip3D()->transform.get().scale.z, top - 2.0f);

    // Zoomed out, the same grip takes a larger scale.
    placeCamera(0.0f, 0.0f, 20.0f);
    frame(arch::eEditionMode3D);
    EXPECT_GT(entity.grip2D()->transform.get().scale.x, s);

    // A selected wall below 0 through the same point: the line stops at altitude 0.
    arch::NodeList* sunken = plan.list(-1.5f);
    plan.node(sunken, {0.0f, 0.0f}, point);
    plan.node(sunken, {-4.0f, 0.0f});
    // (the pieces at the point were remade: select them again)
    world.tools.select(wallAt(point, 2.0f));
    world.tools.select(wallAt(point, -1.5f));
    frame(arch::eEditionMode3D);
    EXPECT_FLOAT_EQ(entity.gripAltitudeBinding.get(), top);
    EXPECT_FLOAT_EQ(entity.grip3D()->transform.get().scale.z, top);
}

TEST_F(ControlPointEntity, AnAlignmentLineFollowsItsFlagAndIsRebuiltAroundTheCamera) {
    // The whole-house view shows the walls above the level (a hidden wall would leave the
    // selection).
    editorCamera.perspectiveCameraState.set(9);
    arch::ControlPoint* point = startOf(wallPath(1.0f));
    core::ControlPointEntity& entity = entityOf(point);
    world.tools.select(wallAt(point, 1.0f));
    placeCamera(3.0f, 7.0f, 5.0f);
    frame(arch::eEditionMode3D);
    // The wall's path shows it: the grip at its top, the line back down at the point.
    ASSERT_FLOAT_EQ(entity.gripAltitudeBinding.get(), 3.5f);
    const float h = point->position().z - 3.5f;

    point->setSnapX(true);
    frame(arch::eEditionMode3D);
    core::SubEntity& x = *entity.snapLineX();
    ASSERT_EQ(x.renderables().size(), 1u);
    EXPECT_TRUE(x.isVisible());
    EXPECT_FALSE(entity.snapLineY()->isVisible());
    EXPECT_EQ(x.renderable(0)->getName().value_or(""), "gridline");
    EXPECT_EQ(x.renderable(0)->sortOrder, 10u);
    EXPECT_EQ(x.renderable(0)->getRenderLayers(), 64);
    EXPECT_EQ(x.vertexData(0)->getPrimitiveMode(), static_cast<GLenum>(GL_LINES));
    EXPECT_EQ(vertex(x, 0), Vec3(0.0f, 7.0f - 400.0f, h));
    EXPECT_EQ(vertex(x, 1), Vec3(0.0f, 7.0f + 400.0f, h));
    EXPECT_EQ(entity.node()->transform.get().position.z + h, point->position().z + 0.02f)
        << "the line lies just above the point's own altitude";

    // Dropped: hidden, its geometry left as it was even when the camera moves.
    point->setSnapX(false);
    placeCamera(3.0f, 900.0f, 5.0f);
    frame(arch::eEditionMode3D);
    EXPECT_FALSE(x.isVisible());
    EXPECT_EQ(vertex(x, 0), Vec3(0.0f, 7.0f - 400.0f, h));

    // Set again: rebuilt around the camera's y of the moment, in the same renderable.
    engine3D::Renderable* made = x.renderable(0);
    point->setSnapX(true);
    frame(arch::eEditionMode3D);
    EXPECT_TRUE(x.isVisible());
    EXPECT_EQ(x.renderable(0), made);
    EXPECT_EQ(vertex(x, 0), Vec3(0.0f, 500.0f, h));
    EXPECT_EQ(vertex(x, 1), Vec3(0.0f, 1300.0f, h));
    EXPECT_FLOAT_EQ(made->aabb.get().max.y, 1300.0f) << "the box follows a rebuild";

    // While shown it follows the camera.
    placeCamera(3.0f, -50.0f, 5.0f);
    frame(arch::eEditionMode3D);
    EXPECT_EQ(vertex(x, 0), Vec3(0.0f, -450.0f, h));

    // The y line runs along x around the camera's x.
    point->setSnapY(true);
    frame(arch::eEditionMode3D);
    core::SubEntity& y = *entity.snapLineY();
    ASSERT_EQ(y.renderables().size(), 1u);
    EXPECT_TRUE(y.isVisible());
    EXPECT_EQ(vertex(y, 0), Vec3(3.0f - 400.0f, 0.0f, h));
    EXPECT_EQ(vertex(y, 1), Vec3(3.0f + 400.0f, 0.0f, h));
}

TEST_F(ControlPointEntity, ColoursComeFromTheSkin) {
    const core::SkinManager skin;
    core::ControlPointEntity& entity = entityOf(startOf(wallPath(0.0f)));
    const_cast<core::SkinManager&>(skin).accentuationColor.set({0.2f, 0.4f, 0.6f, 1.0f});
    const_cast<core::SkinManager&>(skin).snapLineColor.set({1.0f, 0.5f, 0.0f, 1.0f});
    frame();
    EXPECT_EQ(entity.grip3D()->material()->getDiffuseColor(), math::Vector4<float>(0.2f, 0.4f, 0.6f, 0.3f));
    for (core::SubEntity* line : {entity.snapLineX(), entity.snapLineY()})
        EXPECT_EQ(line->material()->getDiffuseColor(), math::Vector4<float>(1.0f, 0.5f, 0.0f, 1.0f));

    // A new skin value reaches the parts on the next frame.
    const_cast<core::SkinManager&>(skin).snapLineColor.set({0.0f, 1.0f, 0.0f, 1.0f});
    frame();
    EXPECT_EQ(entity.snapLineY()->material()->getDiffuseColor(),
              math::Vector4<float>(0.0f, 1.0f, 0.0f, 1.0f));
}

TEST_F(ControlPointEntity, APooledEntityHidesEverythingAndARebindShowsTheNewPoint) {
    // The whole-house view shows the walls above the level (a hidden wall would leave the
    // selection).
    editorCamera.perspectiveCameraState.set(9);
    arch::NodeList* path = wallPath(1.0f);
    arch::ControlPoint* point = startOf(path);
    arch::ControlPoint* other = path->lastNode()->controlPoint();
    core::ControlPointEntity& entity = entityOf(point);
    world.tools.select(wallAt(point, 1.0f));
    point->setSnapX(true);
    frame(arch::eEditionMode3D);
    ASSERT_TRUE(entity.grip3D()->isVisible());
    ASSERT_TRUE(entity.snapLineX()->isVisible());

    entity.setElement(nullptr);
    frame(arch::eEditionMode3D);
    EXPECT_FALSE(entity.isVisible());
    EXPECT_FALSE(entity.grip2D()->isVisible());
    EXPECT_FALSE(entity.grip3D()->isVisible());
    EXPECT_FALSE(entity.snapLineX()->isVisible());
    EXPECT_EQ(entity.gripAltitudeBinding.get(), 0.0f);
    EXPECT_EQ(entity.positionBinding.get(), Vec3(0.0f, 0.0f, 0.0f));

    core::ElementEntity* otherEntity = core::ElementEntity::of(other);
    ASSERT_NE(otherEntity, nullptr);
    otherEntity->setElement(nullptr);
    entity.setElement(other);
    frame(arch::eEditionMode3D);
    EXPECT_TRUE(entity.grip3D()->isVisible());
    EXPECT_FALSE(entity.snapLineX()->isVisible()) << "the new point holds no alignment";
    EXPECT_EQ(entity.node()->transform.get().position, Vec3(4.0f, 0.0f, 3.52f));
}

} // namespace
