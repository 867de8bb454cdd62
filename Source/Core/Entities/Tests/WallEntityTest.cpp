// The wall entity: its parts and nodes as made, where a piece lies against the level the
// user works on, whether it shows in each view, which parts show, the grip nodes, the
// selection of a piece that stops showing, rebinding, and what the model hears of it.

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "Architecture/Services/ModelServices.h"
#include "Architecture/Walls/ControlPoint.h"
#include "Core/Entities/EditorContext.h"
#include "Core/Entities/RoomEntity.h"
#include "Core/Entities/SiteEntityVisibility.h"
#include "Core/Entities/Tests/WallEntityTestSupport.h"
#include "Engine3D/Materials/Material.h"
#include "Engine3D/SceneGraph/SceneNode.h"
#include "Math/Quaternion.h"

namespace {

using core::StructureEntity;
using core::WallEntity;
using Vec2 = math::Vector2<float>;
using Vec3 = math::Vector3<float>;

// Checks what a wall entity decides about its piece: how the level lies against it, whether it
// shows, and which parts, grip nodes and selection follow from that. A test makes pieces with
// wall, path or room, sets the mode, level, camera or capture on the shared host, tools and
// camera, and reads the result. Level class and visibility are read directly after the inputs are
// set, while tests of the parts shown in a view run a frame first. A room's pieces are looked up
// by control points and altitude after the storey's walls are brought up to date.
class WallEntityTest : public wall_test::WallFrame {
protected:
    // Looks at the one pickable bit of the flags, so the other flags a part carries do not matter.
    static bool pickable(core::SubEntity* sub) {
        return (sub->flags.get() & core::SubEntity::ePropertyPickable) != 0;
    }
};

TEST_F(WallEntityTest, MakesItsPartsFacesAndGripNodes) {
    arch::Wall* piece = wall({0, 0}, {4, 0});
    WallEntity* entity = entityOf(piece);
    ASSERT_NE(entity, nullptr);
    EXPECT_EQ(entity->wall(), piece);
    EXPECT_EQ(entity->asWallEntity(), entity);

    const std::vector<std::string> names = {"wall_left",
                                            "wall_right",
                                            "wall_frontLeft",
                                            "wall_frontRight",
                                            "wall_backLeft",
                                            "wall_backRight",
                                            "wall_top",
                                            "wall_bottom",
                                            "wall_stroke",
                                            "wall_thumbnailStroke",
                                            "wall_invisibleStroke",
                                            "wall_3DSelectionBottomLine",
                                            "wall_3DSelectionTopLine",
                                            "wall_fill",
                                            "wall_startPaintLine",
                                            "wall_endPaintLine"};
    // The count together with one hit per name proves the set exact: an extra part would break the
    // size, a missing one its own lookup.
    EXPECT_EQ(entity->subEntities().size(), names.size());
    for (const std::string& name : names) EXPECT_EQ(entity->subEntities().count(name), 1u) << name;

    // The faces by side of the footprint, then top and bottom; the body in its own order.
    const char* bySide[] = {"wall_frontRight", "wall_right",     "wall_backRight", "wall_backLeft",
                            "wall_left",       "wall_frontLeft", "wall_top",       "wall_bottom"};
    // Callers address faces by side number, so this order is a contract: face(1) has to be
    // wall_right and face(6) the top.
    for (int i = 0; i < WallEntity::kFaceCount; ++i) EXPECT_EQ(entity->face(i)->name(), bySide[i]) << i;
    std::vector<std::string> body;
    for (core::SubEntity* sub : entity->bodySubEntities()) body.push_back(sub->name());
    // This order differs from the one by side: the left faces come first, then the right ones,
    // then top and bottom. An index into one list does not fit the other.
    EXPECT_EQ(body,
              (std::vector<std::string>{"wall_left", "wall_frontLeft", "wall_backLeft", "wall_right",
                                        "wall_frontRight", "wall_backRight", "wall_top", "wall_bottom"}));

    // On the active storey the piece can be picked and selected; the capture outline never.
    EXPECT_TRUE(entity->isSelectable());
    for (int i = 0; i < WallEntity::kFaceCount; ++i) EXPECT_TRUE(pickable(entity->face(i))) << i;
    EXPECT_TRUE(pickable(entity->fillSubEntity()));
    EXPECT_TRUE(pickable(entity->invisibleStrokeSubEntity()));
    EXPECT_FALSE(pickable(entity->thumbnailStrokeSubEntity()));
    EXPECT_EQ(entity->thumbnailStrokeSubEntity()->material()->getDiffuseColor(),
              math::Vector4<float>(0.0f, 0.0f, 0.0f, 1.0f));
    EXPECT_EQ(entity->selectionTopLineSubEntity()->material()->getLineWidth(), 4.0f);
    // The paint lines start hidden; no frame has run yet at this point.
    EXPECT_FALSE(entity->startPaintLineSubEntity()->isVisible());
    EXPECT_FALSE(entity->endPaintLineSubEntity()->isVisible());

    // The two grip nodes hang under the site's node.
    EXPECT_EQ(entity->gripNodeA()->parent.get(), site->sceneNode());
    EXPECT_EQ(entity->gripNodeB()->parent.get(), site->sceneNode());
    // Two separate nodes are needed, since a shared one would also pass both parent checks.
    EXPECT_NE(entity->gripNodeA(), entity->gripNodeB());
}

// A free piece at altitude 0, 2.5 m high; the level e is raised by the contextual menu's
// wall-top altitude.
TEST_F(WallEntityTest, ClassifiesThePieceAgainstTheLevel) {
    // One row sets a view, the foot of the piece and the level. The expected value tells where the
    // level lies as seen from the piece, so eAltitudeBelow means a piece above the level.
    struct Case {
        const char* name;
        core::EEditionModeState mode;
        float altitude;
        float level;
        StructureEntity::VisibilityByCurrentStoreyAltitude expected;
    };
    // With a height of 2.5 the bounds are exact: level 0 at the foot already cuts, level 2.5 is at
    // the top and no longer cuts, and 3.0 is above. A piece with its foot at 2.5 has level 0 below
    // it.
    const Case cases[] = {
        {"plan, level at the foot", arch::eEditionModePlan, 0.0f, 0.0f, StructureEntity::eAltitudeCuts},
        {"plan, level at the top", arch::eEditionModePlan, 0.0f, 2.5f, StructureEntity::eAltitudeAtTop},
        {"plan, level above", arch::eEditionModePlan, 0.0f, 3.0f, StructureEntity::eAltitudeAbove},
        {"plan, piece above the level", arch::eEditionModePlan, 2.5f, 0.0f, StructureEntity::eAltitudeBelow},
        {"3D, level at the foot", arch::eEditionMode3D, 0.0f, 0.0f, StructureEntity::eAltitudeCuts},
        {"3D, piece above the level", arch::eEditionMode3D, 2.5f, 0.0f, StructureEntity::eAltitudeBelow},
        {"3D, level at the top", arch::eEditionMode3D, 0.0f, 2.5f, StructureEntity::eAltitudeAtTop},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Moving y with the altitude keeps the raised pieces clear of the ones on the ground:
        // altitude 2.5 puts them at y = 25.
        arch::Wall* piece = wall({0, 10.0f * c.altitude}, {4, 10.0f * c.altitude}, c.altitude);
        host->mode.set(c.mode);
        tools->wallTopSnapped.set(c.level);
        // The property is read without running a frame, so it has to follow the mode and level by
        // itself.
        EXPECT_EQ(entityOf(piece)->visibilityByCurrentStoreyAltitude.get(), c.expected);
    }
}

TEST_F(WallEntityTest, InThePlanARoomsWallBelongsToTheLevelUpToItsSlabTop) {
    arch::Room* kitchen = room(0, 0, 4, 4);
    storey().walls();
    arch::Node* corner = kitchen->contour()->firstNode();
    // The same two control points also carry the ceiling slab at 2.5, so the altitude of 0 picks
    // the wall, and the check below makes sure of it.
    arch::Wall* piece = model_test::pieceAt(corner->controlPoint(), corner->nextNode()->controlPoint(), 0.0f);
    ASSERT_NE(piece, nullptr);
    ASSERT_FALSE(piece->isSlab());
    WallEntity* entity = entityOf(piece);
    // The wall itself ends at 2.5, where a free piece would already count as at the top. Here 2.6
    // still cuts, because the room's slab is counted in, and the top is reached at 2.7.
    tools->wallTopSnapped.set(2.6f);
    EXPECT_EQ(entity->visibilityByCurrentStoreyAltitude.get(), StructureEntity::eAltitudeCuts);
    tools->wallTopSnapped.set(2.7f);
    EXPECT_EQ(entity->visibilityByCurrentStoreyAltitude.get(), StructureEntity::eAltitudeAtTop);

    // While its own list is selected the menu's wall tops do not move the level.
    tools->select(kitchen);
    tools->wallTopSnapped.set(3.0f);
    EXPECT_EQ(entity->visibilityByCurrentStoreyAltitude.get(), StructureEntity::eAltitudeCuts);
}

// In 3D a room's pieces lie where their rooms do; its ceiling slab, whose foot is the
// room's top, counts as lying above a level that cuts the room.
TEST_F(WallEntityTest, InThreeDARoomsPiecesFollowTheirRooms) {
    arch::Room* kitchen = room(0, 0, 4, 4);
    storey().walls();
    arch::Node* corner = kitchen->contour()->firstNode();
    arch::ControlPoint* a = corner->controlPoint();
    arch::ControlPoint* b = corner->nextNode()->controlPoint();
    // One pair of control points gives both pieces: the wall from altitude 0 and the ceiling slab
    // from 2.5.
    arch::Wall* chunk = model_test::pieceAt(a, b, 0.0f);
    arch::Wall* ceiling = model_test::pieceAt(a, b, 2.5f);
    ASSERT_NE(chunk, nullptr);
    ASSERT_NE(ceiling, nullptr);
    ASSERT_TRUE(ceiling->isSlab());
    host->mode.set(arch::eEditionMode3D);
    tools->wallTopSnapped.set(1.0f);
    // The room is checked first because its pieces take their place from it; if the level did not
    // cut the room, the next two results would mean nothing.
    ASSERT_EQ(site->roomEntityOf(kitchen)->visibilityByCurrentStoreyAltitude.get(),
              StructureEntity::eAltitudeCuts);
    EXPECT_EQ(entityOf(chunk)->visibilityByCurrentStoreyAltitude.get(), StructureEntity::eAltitudeCuts);
    // Level 1.0 is below the slab's foot at 2.5, so wall and slab of one room get different
    // answers.
    EXPECT_EQ(entityOf(ceiling)->visibilityByCurrentStoreyAltitude.get(), StructureEntity::eAltitudeBelow);

    // The level now passes the whole room, and the wall changes with it.
    tools->wallTopSnapped.set(5.0f);
    EXPECT_EQ(entityOf(chunk)->visibilityByCurrentStoreyAltitude.get(), StructureEntity::eAltitudeAbove);
}

TEST_F(WallEntityTest, ShowsByViewCameraCaptureAndVisibleFlag) {
    // A row holds the inputs that decide whether a piece shows. eInvisible is kept apart from
    // eHidden: an invisible piece can still be drawn as a dash, a hidden one is not drawn.
    struct Case {
        const char* name;
        core::EEditionModeState mode;
        int camera;
        core::ECapturingMode capturing;
        float level;
        bool visibleFlag;
        WallEntity::Visibility expected;
    };
    const auto plan = arch::eEditionModePlan;
    const auto aerial = arch::eEditionMode3D;
    // Camera state 1 is the aerial view, 2 the visit and 9 the whole house. Rows with the same
    // level differ in one input, as with level 2.5, where the piece shows in the plan but not in
    // its capture, or level -1, which hides it in the aerial view but not in the visit.
    const Case cases[] = {
        {"plan, cut", plan, 1, core::eCapturingNone, 0.0f, true, WallEntity::eShown},
        {"plan, level below the piece", plan, 1, core::eCapturingNone, -1.0f, true, WallEntity::eHidden},
        {"plan, the level below", plan, 1, core::eCapturingNone, 2.5f, true, WallEntity::eShown},
        {"plan capture, the level below", plan, 1, core::eCapturingPlan, 2.5f, true, WallEntity::eHidden},
        {"plan, level above", plan, 1, core::eCapturingNone, 3.0f, true, WallEntity::eHidden},
        {"plan, invisible piece", plan, 1, core::eCapturingNone, 0.0f, false, WallEntity::eInvisible},
        {"aerial, cut", aerial, 1, core::eCapturingNone, 0.0f, true, WallEntity::eShown},
        {"aerial, above the level", aerial, 1, core::eCapturingNone, -1.0f, true, WallEntity::eHidden},
        {"whole house, above the level", aerial, 9, core::eCapturingNone, -1.0f, true, WallEntity::eShown},
        {"visit, above the level", aerial, 2, core::eCapturingNone, -1.0f, true, WallEntity::eShown},
        {"3D capture, above the level", aerial, 1, core::eCapturing3D, -1.0f, true, WallEntity::eShown},
        {"aerial, invisible piece", aerial, 1, core::eCapturingNone, 0.0f, false, WallEntity::eInvisible},
    };
    // The pieces of earlier rows stay in the storey, so each new one goes 10 further along y, up
    // to 110 for the twelfth, and does not touch another.
    int row = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A level below 0 is made by raising the piece instead.
        const float altitude = c.level < 0.0f ? -c.level : 0.0f;
        const float y = 10.0f * static_cast<float>(row++);
        arch::NodeList* list = path({0, y}, {4, y}, altitude);
        if (!c.visibleFlag) model_test::hide(list);
        arch::Wall* piece = pieceOf(list);
        // Mode, capture, camera and level are all set on each pass, so no row inherits the state
        // of the one before.
        host->mode.set(c.mode);
        host->capturing.set(c.capturing);
        editorCamera->perspectiveCameraState.set(c.camera);
        tools->wallTopSnapped.set(std::max(c.level, 0.0f));
        EXPECT_EQ(entityOf(piece)->visibility.get(), c.expected);
    }
}

TEST_F(WallEntityTest, ASlabIsNeverDrawnInThePlan) {
    arch::Room* kitchen = room(0, 0, 4, 4);
    storey().walls();
    arch::Node* first = kitchen->contour()->firstNode();
    arch::Wall* slab = model_test::pieceAt(first->controlPoint(), first->nextNode()->controlPoint(), 2.5f);
    ASSERT_NE(slab, nullptr);
    ASSERT_TRUE(slab->isSlab());
    // Level 2.6 is inside the slab, which starts at 2.5, so its height alone would not hide it;
    // being a slab does.
    tools->wallTopSnapped.set(2.6f);
    EXPECT_EQ(entityOf(slab)->visibility.get(), WallEntity::eHidden);
}

TEST_F(WallEntityTest, ThePartsShownFollowTheViewAndTheCapture) {
    // The invisible piece lies 5 away from the shown one, so the two stay separate pieces and can
    // be compared in the same frames.
    arch::NodeList* hiddenList = path({0, 5}, {4, 5});
    model_test::hide(hiddenList);
    WallEntity* invisible = entityOf(pieceOf(hiddenList));
    WallEntity* shown = entityOf(wall({0, 0}, {4, 0}));

    frame();
    EXPECT_TRUE(shown->fillSubEntity()->isVisible());
    EXPECT_TRUE(shown->strokeSubEntity()->isVisible());
    EXPECT_FALSE(shown->face(arch::eWallSideLeft)->isVisible()) << "no faces in the plan";
    EXPECT_FALSE(shown->thumbnailStrokeSubEntity()->isVisible());
    EXPECT_FALSE(invisible->fillSubEntity()->isVisible());
    EXPECT_FALSE(invisible->strokeSubEntity()->isVisible());
    EXPECT_TRUE(invisible->invisibleStrokeSubEntity()->isVisible()) << "only the dash";

    // The capture swaps the parts: fill and stroke give way to the thick outline, and the dash
    // goes too, so an invisible piece leaves no trace in the picture.
    host->capturing.set(core::eCapturingPlan);
    frame();
    EXPECT_FALSE(shown->fillSubEntity()->isVisible());
    EXPECT_FALSE(shown->strokeSubEntity()->isVisible());
    EXPECT_TRUE(shown->thumbnailStrokeSubEntity()->isVisible());
    EXPECT_FALSE(invisible->invisibleStrokeSubEntity()->isVisible()) << "no dash in a capture";
    // The capture ends before the 3D frames, since it would change which parts those show.
    host->capturing.set(core::eCapturingNone);

    frame(arch::eEditionMode3D);
    EXPECT_FALSE(shown->fillSubEntity()->isVisible());
    for (int i = 0; i < WallEntity::kFaceCount; ++i) EXPECT_TRUE(shown->face(i)->isVisible()) << i;
    EXPECT_TRUE(invisible->invisibleStrokeSubEntity()->isVisible()) << "the aerial view shows the dash";
    EXPECT_FALSE(invisible->face(arch::eWallSideLeft)->isVisible());

    editorCamera->perspectiveCameraState.set(2);
    frame(arch::eEditionMode3D);
    // The entity as a whole is asked here, not one part, so no part of the invisible piece can
    // show in the visit.
    EXPECT_FALSE(invisible->isVisibleNoBinding()) << "nothing at all in the visit";

    // The second 3D view shows no face; the visitor sees no dash.
    editorCamera->perspectiveCameraState.set(1);
    frame(arch::eEditionModeSecond3D);
    EXPECT_FALSE(shown->face(arch::eWallSideLeft)->isVisible());
    // The dash showed in this same view earlier; the visitor mode is what takes it away.
    host->visitorMode.set(true);
    frame(arch::eEditionMode3D);
    EXPECT_FALSE(invisible->invisibleStrokeSubEntity()->isVisible());
}

// A 3D print leaves out the faces of pieces whose rooms all hide their ceiling.
TEST_F(WallEntityTest, AnExportShowsOnlyTheFacesOfRoomsWithACeiling) {
    arch::Room* kitchen = room(0, 0, 4, 4);
    storey().walls();
    arch::Node* corner = kitchen->contour()->firstNode();
    arch::Wall* chunk = model_test::pieceAt(corner->controlPoint(), corner->nextNode()->controlPoint(), 0.0f);
    WallEntity* entity = entityOf(chunk);
    // Stands 6 m from the room, so it borders no room and serves as the control for the export
    // rule.
    WallEntity* free = entityOf(wall({10, 0}, {14, 0}));
    host->exporting.set(true);
    frame(arch::eEditionMode3D);
    EXPECT_TRUE(entity->face(arch::eWallSideLeft)->isVisible());
    EXPECT_TRUE(free->face(arch::eWallSideLeft)->isVisible()) << "a piece without rooms";

    // The wall borders a single room, so hiding this one ceiling is enough for all its rooms to
    // hide theirs.
    kitchen->setCeilingVisibleWithoutCommand(false);
    frame(arch::eEditionMode3D);
    EXPECT_FALSE(entity->face(arch::eWallSideLeft)->isVisible());
    // The top is checked as well as a side, since the rule covers the faces and not just those
    // around the footprint.
    EXPECT_FALSE(entity->face(arch::kWallFaceTop)->isVisible());
    EXPECT_TRUE(free->face(arch::eWallSideLeft)->isVisible());

    // The ceiling stays hidden here; ending the export alone brings the faces back.
    host->exporting.set(false);
    frame(arch::eEditionMode3D);
    EXPECT_TRUE(entity->face(arch::eWallSideLeft)->isVisible()) << "no export, no rule";
}

TEST_F(WallEntityTest, SelectionLinesShowInThreeDForTheSelectedPiece) {
    arch::Wall* piece = wall({0, 0}, {4, 0});
    WallEntity* entity = entityOf(piece);
    // The piece stays selected through all the frames below, so the changes in its lines come from
    // the view and the capture.
    tools->select(piece);
    frame();
    EXPECT_FALSE(entity->selectionBottomLineSubEntity()->isVisible()) << "not in the plan";
    frame(arch::eEditionMode3D);
    EXPECT_TRUE(entity->selectionBottomLineSubEntity()->isVisible());
    EXPECT_FALSE(entity->selectionTopLineSubEntity()->isVisible()) << "a visible piece shows its top face";
    host->capturing.set(core::eCapturing3D);
    frame(arch::eEditionMode3D);
    EXPECT_FALSE(entity->selectionBottomLineSubEntity()->isVisible());
}

TEST_F(WallEntityTest, ASelectedPieceThatStopsShowingLeavesTheSelection) {
    // The foot at 1.0 is above the level at 0, a place where the whole-house view shows a piece
    // and the aerial view hides it.
    arch::Wall* piece = wall({0, 0}, {4, 0}, 1.0f);
    editorCamera->perspectiveCameraState.set(9);
    tools->select(piece);
    frame(arch::eEditionMode3D);
    EXPECT_TRUE(tools->isSelected(entityOf(piece))) << "the whole-house view shows it";

    // Nothing but the camera changes, and the selection is not touched by the test, so it is the
    // next frame that drops the piece.
    editorCamera->perspectiveCameraState.set(1);
    frame(arch::eEditionMode3D);
    EXPECT_FALSE(tools->isSelected(entityOf(piece))) << "hidden above the level in the aerial view";
}

TEST_F(WallEntityTest, BothGripNodesStandMidwayTurnedAcrossTheWall) {
    // The middle is halfway between a and b, and the turn is an angle about the downward z axis.
    struct Case {
        const char* name;
        Vec2 a;
        Vec2 b;
        Vec3 middle;
        float turn;
    };
    constexpr float pi = std::numbers::pi_v<float>;
    // A turn by t about -z takes the x axis to (cos t, -sin t): pi/2 gives (0, -1) and 3 pi/4
    // gives about (-0.71, -0.71), both along their wall's line. Swapping the ends keeps the turn,
    // so the grips do not flip when a wall is drawn the other way.
    const Case cases[] = {
        {"along +y", {0, 0}, {0, 4}, {0, 2, 0}, pi / 2.0f},
        {"along -y: the same turn", {10, 4}, {10, 0}, {10, 2, 0}, pi / 2.0f},
        {"along the diagonal", {20, 0}, {24, 4}, {22, 2, 0}, 3.0f * pi / 4.0f},
        {"back along it: the same turn", {34, 14}, {30, 10}, {32, 12, 0}, 3.0f * pi / 4.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        arch::Wall* piece = wall(c.a, c.b, 0.0f);
        WallEntity* entity = entityOf(piece);
        // Reading this value places the nodes, so it has to come before the transforms are read;
        // no frame is needed.
        entity->gripSceneNodeDirty.get();
        const math::Quaternion<float> expected =
            math::Quaternion<float>::fromAxisAngle(Vec3{0, 0, -1}, c.turn);
        // Both nodes get the same placement, though they are separate objects.
        for (engine3D::SceneNode* node : {entity->gripNodeA(), entity->gripNodeB()}) {
            const math::Transform3<float>& t = node->transform.get();
            EXPECT_NEAR(t.position.x, c.middle.x, 1e-5f);
            EXPECT_NEAR(t.position.y, c.middle.y, 1e-5f);
            EXPECT_EQ(t.position.z, 0.0f);
            // Either sign of the quaternion is the same turn.
            const math::Vector3<float> axis = t.orientation.rotate(Vec3{1, 0, 0});
            const math::Vector3<float> want = expected.rotate(Vec3{1, 0, 0});
            EXPECT_NEAR(axis.x, want.x, 1e-5f);
            EXPECT_NEAR(axis.y, want.y, 1e-5f);
            EXPECT_EQ(t.scale, Vec3(1, 1, 1));
        }
    }
}

TEST_F(WallEntityTest, APieceMissingAControlPointGetsNoGripPlacement) {
    // Made apart from any control point, so that no rebuild of the storey deletes it.
    arch::Wall lone(&storey(), site->architecture()->newId(), nullptr, 0, nullptr, 0, arch::eWallTypeChunk,
                    0.0f, 2.5f);
    // The entity is made directly for this wall, which no control point leads to. It is declared
    // after the wall and so is destroyed before it.
    WallEntity entity(&lone, site->currentStoreyNode());
    entity.gripSceneNodeDirty.get();
    // With no ends there is no middle to compute, so the update leaves both nodes at the default
    // transform.
    EXPECT_EQ(entity.gripNodeA()->transform.get(), math::Transform3<float>{});
    EXPECT_EQ(entity.gripNodeB()->transform.get(), math::Transform3<float>{});
    // Lets go of the wall while both locals are still alive.
    entity.setWall(nullptr);
}

TEST_F(WallEntityTest, RebindingMovesTheElementAndItsUserData) {
    arch::Wall* first = wall({0, 0}, {4, 0});
    arch::Wall* second = wall({0, 5}, {4, 5});
    WallEntity* entity = entityOf(first);
    WallEntity* other = entityOf(second);
    // The second wall is released by its own entity first, so that just one entity claims it when
    // the next line binds it.
    other->setWall(nullptr);
    entity->setWall(second);
    EXPECT_EQ(entity->wall(), second);
    // The link has to hold both ways: the entity knows its wall, and the wall leads back to the
    // entity. A link left on the first wall would lead to an entity that now draws another one.
    EXPECT_EQ(core::ElementEntity::of(second), entity);
    EXPECT_EQ(core::ElementEntity::of(first), nullptr) << "the old wall is let go";

    entity->setWall(nullptr);
    EXPECT_EQ(entity->wall(), nullptr);
    // Updates the visibility of the parts directly, in place of a frame.
    entity->subEntititesVisibleDirty.get();
    EXPECT_FALSE(entity->isVisibleNoBinding()) << "a pooled entity hides";
    EXPECT_EQ(entity->visibility.get(), WallEntity::eHidden);
}

TEST_F(WallEntityTest, TheModelAsksWhetherTheWallIsShownInThisView) {
    const core::EditorContext context(host.get(), entityScene.get());
    core::SiteEntityVisibility visibility(context);
    // Registers a local object as the model's service, so it has to be taken out again before this
    // test returns.
    arch::ModelServices::setEntityVisibility(&visibility);
    arch::Wall* low = wall({0, 0}, {4, 0});
    arch::NodeList* hiddenList = path({0, 5}, {4, 5});
    model_test::hide(hiddenList);
    arch::Wall* invisible = pieceOf(hiddenList);
    // The foot at 3.0 is above the level at 0, so this piece is hidden for its height, while the
    // one before it fails for its flag.
    arch::Wall* high = wall({0, 10}, {4, 10}, 3.0f);
    EXPECT_TRUE(visibility.isWallShown(low));
    EXPECT_FALSE(visibility.isWallShown(invisible)) << "drawn only as a dash";
    EXPECT_FALSE(visibility.isWallShown(high)) << "above the level";
    // Clears the service before the local is destroyed, or later tests would find a pointer to a
    // dead object.
    arch::ModelServices::setEntityVisibility(nullptr);
}

TEST_F(WallEntityTest, AcceptsADroppedMaterialOnlyWhileVisible) {
    arch::Wall* piece = wall({0, 0}, {4, 0});
    WallEntity* entity = entityOf(piece);
    // The piece has to show in 3D first, so that the refusal below can only come from hiding it.
    frame(arch::eEditionMode3D);
    const core::Entity::MaterialPtr material = std::make_shared<engine3D::Material>();
    EXPECT_TRUE(entity->acceptsDrop(entity->face(arch::eWallSideLeft), Vec3{}, material, true));
    // The entity is hidden with no frame after it, and the same drop on the same face is then
    // refused, so the answer follows the visible state at once.
    entity->setVisible(false);
    EXPECT_FALSE(entity->acceptsDrop(entity->face(arch::eWallSideLeft), Vec3{}, material, true));
}

} // namespace
