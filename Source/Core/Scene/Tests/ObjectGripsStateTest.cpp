// The object grips' states: what shows for which selection, view and gesture, the
// dimensions, the contour's renderables and colours, and when the layout runs again.
#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "Architecture/Walls/Wall.h"
#include "Core/Entities/ObjectCotationEntity.h"
#include "Core/Entities/SubEntity.h"
#include "Core/Entities/WallEntity.h"
#include "Core/Scene/Tests/ObjectGripsTestSupport.h"
#include "Engine3D/Materials/Material.h"
#include "Engine3D/Render/Renderable.h"
#include "Engine3D/Render/Shader.h"
#include "Engine3D/Render/ShaderProgram.h"
#include "Engine3D/Render/VertexData.h"
#include "Engine3D/Scene/ArchitectureScene.h"
#include "Engine3D/SceneGraph/SceneNode.h"

namespace object_grips_test {
namespace {

// Calls neither select nor frame, so what is checked here is the state left by construction alone.
TEST_F(ObjectGrips, BuildsItsPartsHiddenWhenTheSceneManagerIsMade) {
    EXPECT_EQ(core::ObjectGripOwner::getInstance(), &grips());
    EXPECT_EQ(grips().sceneNode.mutableValue(), scene().rootNode());
    ASSERT_NE(grips().rotateGrip(), nullptr);
    ASSERT_NE(grips().moveGrip(), nullptr);
    EXPECT_EQ(grips().moveGrip()->gripKind(), core::TranslateGrip::eKindAll);
    EXPECT_FLOAT_EQ(grips().moveGrip()->size(), 75.0f);
    // Slot numbers are the grips' own order; the codes table maps each one to the kind the grip
    // reports, and the two must stay in step.
    for (std::size_t slot = 0; slot < kSlots; ++slot)
        EXPECT_EQ(grips().scaleGrip(slot)->kind(), Grips::kScaleGripCodes[slot]) << slot;
    // Axis 2 is left out, so from index 2 on the axis is the index plus one. That is why the
    // lookup below uses axis - 1: axis 3 is dimension 2 and axis 6 is dimension 5.
    const std::array<int, 6> axes{0, 1, 3, 4, 5, 6};
    for (std::size_t i = 0; i < axes.size(); ++i) {
        EXPECT_EQ(grips().cotation(i)->axis(), axes[i]);
        EXPECT_EQ(grips().cotation(i)->kind(),
                  i < 2 ? core::ObjectCotationEntity::kKindSize : core::ObjectCotationEntity::kKindDistance);
        // The two size dimensions hang under the node that turns with the object, the four
        // distances under the one that does not.
        EXPECT_EQ(grips().cotation(i)->sceneNode.mutableValue(),
                  i < 2 ? grips().alignedCotationNode() : grips().cotationNode());
    }
    // The scene's distance dimensions are the last four.
    for (int axis = 3; axis <= 6; ++axis)
        EXPECT_EQ(scene().distanceDimensionForAxis(axis),
                  grips().cotation(static_cast<std::size_t>(axis - 1)));
    // Axis 0 exists but is a size dimension, and 7 lies past the last axis. Both must give null
    // and not a neighbouring dimension.
    EXPECT_EQ(scene().distanceDimensionForAxis(0), nullptr);
    EXPECT_EQ(scene().distanceDimensionForAxis(7), nullptr);
    for (core::SubEntity* part : {grips().contourFill(), grips().contourStroke(),
                                  grips().contourFillOverlay(), grips().contourStrokeOverlay()})
        EXPECT_EQ(programOf(part), "DiffuseColor") << part->name();
    expectAllHidden();
}

TEST_F(ObjectGrips, ShowsNothingForAnEmptySelectionOrOneWithAWall) {
    arch::Object* o = box({0.0f, 0.0f, 0.0f});
    select({o});
    frame();
    // Shown first, so that the hidden states below are a real change and not what construction
    // left behind.
    EXPECT_TRUE(rotateShown());
    EXPECT_TRUE(moveShown());

    select({});
    frame();
    expectAllHidden();

    arch::Wall* piece = wall({-3.0f, -3.0f}, {3.0f, -3.0f});
    ASSERT_NE(piece, nullptr);
    select({o});
    // The object alone showed its grips a moment ago; one wall in the selection is enough to take
    // them away.
    selection->select(site().wallEntityOf(piece), false);
    frame();
    expectAllHidden();
    EXPECT_FALSE(grips().isObjectOrPlanSelection());
}

TEST_F(ObjectGrips, LetsGoOfADeletedObjectAtTheNextFrame) {
    arch::Object* o = box({0.0f, 0.0f, 0.0f});
    select({o});
    frame();
    // Makes sure a dimension really holds the entity before the deletion; otherwise there would be
    // nothing to let go of.
    ASSERT_NE(grips().cotation(0)->target.mutableValue(), nullptr);
    // The object is destroyed while still selected: the test never clears the selection, so the
    // grips have to notice the loss themselves.
    storey().destroyObjectWithoutCommand(o, true);
    frame();
    expectAllHidden();
    // One more frame, in case a grip kept a pointer that it only uses on the next run.
    frame();
}

// The type of the selected object and the type of what it is attached to both count. Type 10 hides
// the handle, and so does a type-5 support, but type 9 keeps it even on such a support.
TEST_F(ObjectGrips, HidesTheRotationHandleByGestureTypeAndSupport) {
    arch::Object* roof = box({5.0f, 5.0f, 0.0f}, {}, 5);
    struct Case {
        const char* name;
        int type;
        bool onRoofObject;
        bool gesture;
        bool shown;
    };
    for (const Case& c : {
             Case{"a plain object", 0, false, false, true},
             Case{"during a camera gesture", 0, false, true, false},
             Case{"type 9", 9, false, false, true},
             Case{"type 10", 10, false, false, false},
             Case{"on a type-5 object", 0, true, false, false},
             Case{"type 9 on a type-5 object", 9, true, false, true},
         }) {
        SCOPED_TRACE(c.name);
        arch::Object* o = box({0.0f, 0.0f, 0.0f}, {}, c.type);
        // The attachment alone makes the difference: the object stays at the origin while its
        // support stands at (5, 5), so the two do not touch.
        if (c.onRoofObject) o->setConstraints2Value({arch::ObjectConstraint2{roof, "top", {}}});
        // Set for every case, so the gesture of the second one does not leak into those after it.
        cameraManager->cameraGestureActive.set(c.gesture);
        select({o});
        frame();
        EXPECT_EQ(rotateShown(), c.shown);
        // The move handle hides during a camera gesture only.
        EXPECT_EQ(moveShown(), !c.gesture);
    }
}

TEST_F(ObjectGrips, HidesTheMoveHandleWhileTurningOrScaling) {
    arch::Object* o = box({0.0f, 0.0f, 0.0f});
    select({o});
    frame();
    EXPECT_TRUE(moveShown());
    for (std::size_t slot = 0; slot < kSlots; ++slot) EXPECT_FALSE(scaleShown(slot));

    // A press position other than kUnsetPoint is what marks the handle as turning, so the test
    // needs no pointer events. To end the gesture the value must go back to kUnsetPoint, not to
    // zero.
    grips().rotateGrip()->pressedPosition.set({1.0f, 1.0f, 0.0f});
    frame();
    EXPECT_FALSE(moveShown());
    // The handle in use stays; only the other one makes way.
    EXPECT_TRUE(rotateShown());
    grips().rotateGrip()->pressedPosition.set(core::RotateGrip::kUnsetPoint);
    frame();
    EXPECT_TRUE(moveShown());
    // And the other way round, should the move handle ever record a press.
    grips().moveGrip()->pressedPosition.set({1.0f, 1.0f, 0.0f});
    frame();
    EXPECT_FALSE(rotateShown());
    grips().moveGrip()->pressedPosition.set(core::TranslateGrip::kUnsetPoint);
    frame();
    EXPECT_TRUE(rotateShown());

    // Scaling is a state of the selected entity, not of the grips, which pick it up at the next
    // frame.
    entityOf(o)->setScaling(true);
    frame();
    EXPECT_FALSE(moveShown());
    // In the plan view: the eight side and corner tabs, not the top and bottom.
    EXPECT_EQ(scaleGripsShown(),
              (std::array<bool, kSlots>{true, true, true, true, true, true, true, true, false, false}));
}

// Two rules act together. A fastened face takes away its side grip and the two corner grips next
// to it. The top and bottom grips depend on the view and the object's type, and in the plan view
// neither shows.
TEST_F(ObjectGrips, ShowsTheScaleGripsOfFreeFacesAndTheEndsByViewAndType) {
    arch::Object* support = box({4.0f, 0.0f, 0.0f});
    struct Case {
        const char* name;
        int type;
        core::EEditionModeState mode;
        // The attachment's turn about z (its +y then points out of the fastened face), or none.
        float attachedTurn;
        // The name of the support's surface decides whether the attachment fastens a face at all:
        // with the same quarter turn, "side" does, while "floor" and the rooftop boolean do not.
        const char* surface;
        // In slot order: sides -x, +x, +y, -y, then corners (-x, +y), (+x, +y), (-x, -y), (+x,
        // -y), then top and bottom. A fastened +x face thus clears slots 1, 5 and 7, and a
        // fastened -y face slots 3, 6 and 7.
        std::array<bool, kSlots> shown;
    };
    const auto plan = arch::eEditionModePlan;
    const auto threeD = arch::eEditionMode3D;
    // In 3D the type picks the end grips: 0 has the top, 3 the bottom, 5 both and 11 neither. A
    // type 2 object keeps its eight side and corner grips even with an attachment that would
    // fasten a face for type 0.
    for (const Case& c : {
             Case{"free, plan view", 0, plan, NAN, "", {1, 1, 1, 1, 1, 1, 1, 1, 0, 0}},
             Case{"free, 3D view", 0, threeD, NAN, "", {1, 1, 1, 1, 1, 1, 1, 1, 1, 0}},
             Case{"ceiling type in 3D", 3, threeD, NAN, "", {1, 1, 1, 1, 1, 1, 1, 1, 0, 1}},
             Case{"roof type in 3D", 5, threeD, NAN, "", {1, 1, 1, 1, 1, 1, 1, 1, 1, 1}},
             Case{"type 11 in 3D", 11, threeD, NAN, "", {1, 1, 1, 1, 1, 1, 1, 1, 0, 0}},
             // (0, 1, 0) turned back a quarter points along +x: the +x face is fastened.
             Case{"+x face fastened", 0, plan, 90.0f, "side", {1, 0, 1, 1, 1, 0, 1, 0, 0, 0}},
             // Turned back by a half turn it points along -y.
             Case{"-y face fastened", 0, plan, 180.0f, "side", {1, 1, 1, 0, 1, 1, 0, 0, 0, 0}},
             Case{"a floor holds no face", 0, plan, 90.0f, "floor", {1, 1, 1, 1, 1, 1, 1, 1, 0, 0}},
             Case{"a roof boolean holds no face",
                  0,
                  plan,
                  90.0f,
                  "x_Boolean_b_rooftop_1",
                  {1, 1, 1, 1, 1, 1, 1, 1, 0, 0}},
             Case{
                 "set into a wall, nothing fastened", 2, plan, 90.0f, "side", {1, 1, 1, 1, 1, 1, 1, 1, 0, 0}},
         }) {
        SCOPED_TRACE(c.name);
        arch::Object* o = box({0.0f, 0.0f, 0.0f}, {}, c.type);
        // NAN marks a case without attachment. It needs isnan, since NaN compares unequal even to
        // itself.
        if (!std::isnan(c.attachedTurn)) {
            math::Transform3<float> local;
            local.orientation = yaw(c.attachedTurn);
            o->setConstraints2Value({arch::ObjectConstraint2{support, c.surface, local}});
        }
        host->mode.set(c.mode);
        select({o});
        entityOf(o)->setScaling(true);
        frame();
        EXPECT_EQ(scaleGripsShown(), c.shown);
        // Leaving scaling must hide every slot again, whichever ones the case had shown.
        entityOf(o)->setScaling(false);
        frame();
        for (std::size_t slot = 0; slot < kSlots; ++slot) EXPECT_FALSE(scaleShown(slot)) << slot;
    }
}

TEST_F(ObjectGrips, ShowsTheDimensionsOfOneValidObjectInThePlanViewOutsideACapture) {
    const Quat turn = yaw(30.0f);
    arch::Object* o = box({1.0f, 2.0f, 0.0f}, turn);
    arch::Object* other = box({4.0f, 0.0f, 0.0f});
    arch::Object* inWall = box({-4.0f, 0.0f, 0.0f}, {}, 2);
    using Shown = std::array<bool, Grips::kCotationCount>;
    const Shown all{true, true, true, true, true, true};
    // Value-initialised, so every entry is false.
    const Shown none{};
    struct Case {
        const char* name;
        std::vector<arch::Element*> selected;
        core::EEditionModeState mode;
        core::ECapturingMode capturing;
        arch::EValidity validity;
        Shown shown;
    };
    for (const Case& c : {
             Case{"one object", {o}, arch::eEditionModePlan, core::eCapturingNone, arch::eValid, all},
             Case{"in 3D", {o}, arch::eEditionMode3D, core::eCapturingNone, arch::eValid, none},
             Case{
                 "two objects", {o, other}, arch::eEditionModePlan, core::eCapturingNone, arch::eValid, none},
             Case{"during a capture", {o}, arch::eEditionModePlan, core::eCapturingPlan, arch::eValid, none},
             Case{"an invalid object",
                  {o},
                  arch::eEditionModePlan,
                  core::eCapturingNone,
                  arch::eInvalidUnknown,
                  none},
             // (Its distances measure along a host wall; without one they draw nothing.)
             Case{"set into a wall, sizes",
                  {inWall},
                  arch::eEditionModePlan,
                  core::eCapturingNone,
                  arch::eValid,
                  Shown{true, false, false, false, false, false}},
         }) {
        SCOPED_TRACE(c.name);
        host->mode.set(c.mode);
        host->capturing.set(c.capturing);
        // The cases share the same objects, so the validity is set before selecting and put back
        // at the end of the loop body. Left invalid, an object would hide the dimensions in later
        // cases.
        for (arch::Element* e : c.selected) e->setValidity(c.validity);
        select(c.selected);
        frame();
        EXPECT_EQ(cotationsShown(), c.shown);
        // The target follows the selection alone: one object is targeted even where its dimensions
        // stay hidden, as in 3D or when it is invalid. Two objects leave it null.
        core::ObjectEntity* expected =
            c.selected.size() == 1 ? entityOf(c.selected.front()->asObject()) : nullptr;
        for (std::size_t i = 0; i < Grips::kCotationCount; ++i)
            EXPECT_EQ(grips().cotation(i)->target.mutableValue(), expected) << i;
        for (arch::Element* e : c.selected) e->setValidity(arch::eValid);
    }
    // Keeps the node checks below independent of which case ran last.
    host->capturing.set(core::eCapturingNone);
    host->mode.set(arch::eEditionModePlan);

    // The size dimensions turn with the object's yaw, without its scale; the others keep
    // their turn.
    select({o});
    frame();
    const math::Transform3<float> aligned = grips().alignedCotationNode()->worldTransform.get();
    EXPECT_NEAR(aligned.position.x, 1.0f, 1e-5f);
    EXPECT_NEAR(aligned.position.y, 2.0f, 1e-5f);
    const Vec3 x = aligned.orientation.rotate({1.0f, 0.0f, 0.0f});
    // The turned x axis gives back the yaw as an angle: 30 degrees is pi / 6, about 0.5236.
    EXPECT_NEAR(std::atan2(x.y, x.x), std::numbers::pi_v<float> / 6.0f, 1e-5f);
    EXPECT_FLOAT_EQ(aligned.scale.x, 1.0f);
    const math::Transform3<float> distances = grips().cotationNode()->worldTransform.get();
    EXPECT_NEAR(distances.position.x, 1.0f, 1e-5f);
    // A w of 1 or -1 means no rotation, so this node takes the object's position but not its 30
    // degrees.
    EXPECT_NEAR(std::fabs(distances.orientation.w), 1.0f, 1e-6f);
}

TEST_F(ObjectGrips, MakesTheContourRenderablesOnceAndRegistersTheOverlays) {
    arch::Object* o = box({0.0f, 0.0f, 0.0f});
    select({o});
    frame();
    struct Part {
        core::SubEntity* part;
        const char* name;
        bool overlay;
    };
    const std::array<Part, 4> parts{
        {{grips().contourFill(), "SelectionContourFill", false},
         {grips().contourStroke(), "SelectionContourStroke", false},
         {grips().contourFillOverlay(), "SelectionContourFillOverlay", true},
         {grips().contourStrokeOverlay(), "SelectionContourStrokeOverlay", true}}};
    // Keeps the raw pointers from the first frame, so that after the move identity can be checked
    // and not just equal content.
    std::array<engine3D::Renderable*, 4> made{};
    std::array<engine3D::VertexData*, 4> data{};
    for (std::size_t i = 0; i < parts.size(); ++i) {
        SCOPED_TRACE(parts[i].name);
        // Must hold before renderable(0) is read on the next line.
        ASSERT_EQ(parts[i].part->renderables().size(), 1u);
        made[i] = parts[i].part->renderable(0);
        data[i] = made[i]->getVertexData();
        // The name is optional; the empty fallback turns a missing one into a plain mismatch
        // instead of an exception.
        EXPECT_EQ(made[i]->getName().value_or(""), parts[i].name);
        if (parts[i].overlay) {
            EXPECT_EQ(made[i]->getScene(), scene().architectureScene());
            EXPECT_EQ(made[i]->getRenderLayers(), 0x40);
            EXPECT_EQ(made[i]->sortOrder, 9u);
        }
    }
    // Two borders of four segments with two points each.
    EXPECT_EQ(made[1]->getVertexData()->getPositions().size(), 16u);

    // A move gives the same renderables new vertices.
    const Vec3 before = data[2]->getPositions().front();
    math::Transform3<float> moved = o->transform();
    moved.position = {2.0f, 1.0f, 0.0f};
    o->forceTransform(moved);
    frame();
    for (std::size_t i = 0; i < parts.size(); ++i) {
        ASSERT_EQ(parts[i].part->renderables().size(), 1u);
        // Both the renderable and its vertex data must survive the move; only the contents change.
        EXPECT_EQ(parts[i].part->renderable(0), made[i]);
        EXPECT_EQ(made[i]->getVertexData(), data[i]);
    }
    const Vec3 after = data[2]->getPositions().front();
    // The object goes from the origin to (2, 1), and as neither its size nor its turn changes,
    // each vertex shifts by exactly that.
    EXPECT_NEAR(after.x - before.x, 2.0f, 1e-5f);
    EXPECT_NEAR(after.y - before.y, 1.0f, 1e-5f);
    // The box follows the new vertices.
    float lowest = after.x;
    // The smallest x is taken from the new vertices themselves. A bounding box left from before
    // the move would start 2 units further left and fail.
    for (const Vec3& p : data[2]->getPositions()) lowest = std::min(lowest, p.x);
    EXPECT_NEAR(made[2]->getBoundingBox().min.x, lowest, 1e-5f);

    // The overlays hide during a capture.
    host->capturing.set(core::eCapturing3D);
    frame();
    EXPECT_FALSE(grips().contourFillOverlay()->isVisible());
    EXPECT_FALSE(grips().contourStrokeOverlay()->isVisible());
}

TEST_F(ObjectGrips, ColoursTheFillWithTheSkinAccentAndFollowsItAlone) {
    arch::Object* o = box({0.0f, 0.0f, 0.0f});
    select({o});
    frame();
    auto colour = [](core::SubEntity* part) { return part->material()->getDiffuseColor(); };
    // Changed only after the first frame, so the layout has already run and the new colour is the
    // one thing that differs.
    skin->accentuationColor.set({0.2f, 0.4f, 0.6f, 1.0f});
    // Read before the frame that recolours; a layout run in that frame would show up as a higher
    // count at the end.
    const std::uint64_t runs = grips().layoutRuns();
    frame();
    EXPECT_EQ(colour(grips().contourFill()), (math::Vector4<float>{0.2f, 0.4f, 0.6f, 1.0f}));
    // The overlay keeps the accent's red, green and blue, but its alpha is 0.2 where the plain
    // fill has 1. The comparison is exact, so the components must arrive unrounded.
    EXPECT_EQ(colour(grips().contourFillOverlay()), (math::Vector4<float>{0.2f, 0.4f, 0.6f, 0.2f}));
    // The stroke stays black whatever the accent is; only its overlay is thinned to 0.2 as well.
    EXPECT_EQ(colour(grips().contourStroke()), (math::Vector4<float>{0.0f, 0.0f, 0.0f, 1.0f}));
    EXPECT_EQ(colour(grips().contourStrokeOverlay()), (math::Vector4<float>{0.0f, 0.0f, 0.0f, 0.2f}));
    EXPECT_FLOAT_EQ(grips().contourStrokeOverlay()->material()->getLineWidth(), 1.0f);
    // Only the colours ran again.
    EXPECT_EQ(grips().layoutRuns(), runs);
}

TEST_F(ObjectGrips, LaysOutAgainOnlyAfterSomethingItReadChanged) {
    arch::Object* o = box({0.0f, 0.0f, 0.0f});
    arch::Object* other = box({3.0f, 0.0f, 0.0f});
    select({o});
    frame();
    std::uint64_t runs = grips().layoutRuns();
    // A hundred frames with nothing changed must not add a single run. A layout that touched one
    // of its own inputs would run again here.
    for (int i = 0; i < 100; ++i) frame();
    EXPECT_EQ(grips().layoutRuns(), runs);

    struct Change {
        const char* name;
        std::function<void()> apply;
    };
    // The changes pile up and are not undone: the capture starts with the view already in 3D, and
    // scaling starts with both objects selected. Reordering them, or setting a value that already
    // holds, could leave a step with nothing to change.
    const std::vector<Change> changes{
        {"the object moves",
         [&] {
             math::Transform3<float> t = o->transform();
             t.position.x += 0.5f;
             o->forceTransform(t);
         }},
        {"the camera moves", [&] { centreOn(1.0f, 1.0f); }},
        {"the camera zooms", [&] { setPlanScale(80.0f); }},
        {"the selection changes",
         [&] {
             select({o, other});
         }},
        {"the edition mode changes", [&] { host->mode.set(arch::eEditionMode3D); }},
        {"a capture starts", [&] { host->capturing.set(core::eCapturing3D); }},
        {"a camera gesture starts", [&] { cameraManager->cameraGestureActive.set(true); }},
        {"scaling starts", [&] { entityOf(o)->setScaling(true); }},
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.name);
        // Taken again for each change, so one failing step does not throw off the counts of those
        // after it.
        runs = grips().layoutRuns();
        change.apply();
        frame();
        // Exactly one run, even where a change such as a zoom may touch several of the values the
        // layout reads.
        EXPECT_EQ(grips().layoutRuns(), runs + 1);
        frame();
        frame();
        // The two further frames show that the run has settled and does not set off another.
        EXPECT_EQ(grips().layoutRuns(), runs + 1);
    }
    // The layout asks for a new frame.
    const int repaints = host->repaintRequests;
    // The view is still in 3D, with a capture and a camera gesture going on; the new selection
    // must lead to a repaint request all the same.
    select({other});
    frame();
    // Asks only for a rise, not for a certain number of requests.
    EXPECT_GT(host->repaintRequests, repaints);
}

} // namespace
} // namespace object_grips_test
