// The object grips' gestures: turning and resizing the selection inside the command group
// the selection tool opens for a pan.
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <string>
#include <vector>

#include "Architecture/Annotations/Plan.h"
#include "Architecture/Annotations/PlanSnapshot.h"
#include "Architecture/Rooms/Room.h"
#include "Core/Catalogue/DatabaseManager.h"
#include "Core/Scene/Tests/ObjectGripsTestSupport.h"
#include "Core/Services/EditorProjects.h"
#include "Core/SettingsSource.h"
#include "Utilities/UndoCommandGroup.h"

namespace object_grips_test {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kDegree = kPi / 180.0f;

// The turn about z. For a quaternion without tilt this is atan2(sin a, cos a), so a quarter turn
// with w = z = 0.7071 gives atan2(1, 0), half of pi. The result lies between -pi and pi, so
// differences of two yaws have to be wrapped before they are compared.
float yawOf(const Quat& q) {
    return std::atan2(2.0f * (q.w * q.z + q.x * q.y), 1.0f - 2.0f * (q.y * q.y + q.z * q.z));
}

// The angle's distance to the nearest multiple of `step`.
float offStep(float angle, float step) {
    // std::remainder takes the nearest multiple, not the one below: 14.9 degrees against 15 gives
    // -0.1, where std::fmod would give 14.9. The sign is dropped because either side is equally
    // far off.
    const float r = std::remainder(angle, step);
    return std::fabs(r);
}

// What is rounded is the resulting orientation, not the angle of the gesture. Starting from 0, a
// turn of 0.1 (5.7 degrees) falls back to 0, 0.3 (17.2) gives 15, 0.5 (28.6) leads to 43.6 and
// gives 45, and -0.7 (-40.1) leads to 4.9 and gives 0.
TEST_F(ObjectGrips, TurnsOneObjectToMultiplesOfFifteenDegreesWhileSnapping) {
    arch::Object* o = box({1.0f, 1.0f, 0.0f});
    selectAndLayOut({o});
    for (float angle : {0.1f, 0.3f, 0.5f, -0.7f}) {
        SCOPED_TRACE(angle);
        // Read in every round, since each turn starts from where the previous one ended.
        const float before = yawOf(o->transform().orientation);
        rotate({angle});
        const float after = yawOf(o->transform().orientation);
        EXPECT_LT(offStep(after, 15.0f * kDegree), 1e-4f);
        // Rounding to the nearest step moves the angle by at most half a step, 7.5 degrees. The
        // remainder by a full turn removes the jump of yawOf at pi.
        EXPECT_LT(std::fabs(std::remainder(after - before - angle, 2.0f * kPi)), 7.5f * kDegree + 1e-4f);
    }
    // Without snapping the angle is taken as it is.
    settings->snap = false;
    // The object stands on a multiple of 15 degrees here, so an angle that was still rounded would
    // leave it where it is and fail the check.
    const float before = yawOf(o->transform().orientation);
    rotate({0.1f});
    EXPECT_NEAR(yawOf(o->transform().orientation), before + 0.1f, 1e-5f);
}

// The half turns are a rule of the object and not of snapping, so both settings expect the same.
// From 0, an angle of 1.0 is below a quarter turn and changes nothing, while 2.0 is above it and
// turns the object round; 1.2 and -0.4 then leave it there.
TEST_F(ObjectGrips, TurnsAnObjectSetIntoAWallByHalfTurnsOnly) {
    arch::Object* o = box({1.0f, 1.0f, 0.0f}, {}, 2);
    selectAndLayOut({o});
    for (bool snapping : {true, false}) {
        settings->snap = snapping;
        for (float angle : {1.0f, 2.0f, 1.2f, -0.4f}) {
            SCOPED_TRACE(testing::Message() << "snapping " << snapping << ", angle " << angle);
            const float before = yawOf(o->transform().orientation);
            rotate({angle});
            const float after = yawOf(o->transform().orientation);
            EXPECT_LT(offStep(after, kPi), 1e-4f);
            // The half turn nearest to where the angle led.
            EXPECT_LE(std::fabs(std::remainder(after - before - angle, 2.0f * kPi)), kPi / 2.0f + 1e-4f);
        }
    }
}

// Several objects turn as one body: each position circles the centre of the common box while each
// orientation takes the same angle. Snapping is switched off from the press to the release, since
// rounding would otherwise act on the angle.
TEST_F(ObjectGrips, TurnsSeveralObjectsRigidlyAboutTheirBoxCentreAndRestoresSnapping) {
    arch::Object* a = box({0.0f, 0.0f, 0.0f});
    arch::Object* b = box({4.0f, 0.0f, 0.0f});
    arch::Object* c = box({2.0f, 3.0f, 0.5f});
    selectAndLayOut({a, b, c});
    const std::vector<arch::Object*> objects{a, b, c};
    std::vector<Vec3> before;
    // Starts inside out, with the minimum above the maximum, so the first merge replaces both
    // corners and the origin does not slip into the box.
    math::AABB3<float> box{{1e9f, 1e9f, 1e9f}, {-1e9f, -1e9f, -1e9f}};
    for (arch::Object* o : objects) {
        before.push_back(o->transform().position);
        box.merge(o->aabb());
    }
    const Vec3 pivot = (box.min + box.max) * 0.5f;

    host->beginCommandGroup("SelectionTool::panBeganOnSubEntity", false);
    // The press stores the snapping setting in snapBeforeRotation, switches snapping off and puts
    // the grip on the pivot. The release has to follow to bring the setting back.
    grips().rotateGripPressed(grips().rotateGrip());
    // Snapping is off during the gesture: the angle is not rounded.
    EXPECT_FALSE(settings->snap);
    EXPECT_TRUE(grips().snapBeforeRotation);
    EXPECT_NEAR(grips().rotateGrip()->center().x, pivot.x, 1e-5f);
    EXPECT_NEAR(grips().rotateGrip()->center().y, pivot.y, 1e-5f);
    // About 22.9 degrees, which lies between the steps of 15, so a rounded turn would miss the
    // positions and yaws expected below.
    const float angle = 0.4f;
    grips().rotateGripRotated(grips().rotateGrip(), angle);
    for (std::size_t i = 0; i < objects.size(); ++i) {
        SCOPED_TRACE(i);
        const Vec3 p = objects[i]->transform().position;
        // The expected place is the offset from the pivot turned in the plan and added to the
        // pivot again. Height takes no part, which object c with its z of 0.5 shows. The yaw
        // equals the angle because the objects start unturned.
        const float dx = before[i].x - pivot.x;
        const float dy = before[i].y - pivot.y;
        EXPECT_NEAR(p.x, pivot.x + std::cos(angle) * dx - std::sin(angle) * dy, 1e-4f);
        EXPECT_NEAR(p.y, pivot.y + std::sin(angle) * dx + std::cos(angle) * dy, 1e-4f);
        EXPECT_NEAR(p.z, before[i].z, 1e-5f);
        EXPECT_NEAR(yawOf(objects[i]->transform().orientation), angle, 1e-5f);
    }
    grips().rotateGripReleased(grips().rotateGrip());
    host->endCommandGroup();
    EXPECT_TRUE(settings->snap);
    // The stored setting is reset as well, so a later release cannot switch snapping on from an
    // old press.
    EXPECT_FALSE(grips().snapBeforeRotation);
}

// The same gesture with a null grip. There is no grip centre to turn about, so the pivot has to be
// kept by the grips themselves between the three calls.
TEST_F(ObjectGrips, KeepsThePivotItselfForATurnWithoutAGrip) {
    settings->snap = false;
    arch::Object* a = box({0.0f, 0.0f, 0.0f});
    arch::Object* b = box({4.0f, 0.0f, 0.0f});
    selectAndLayOut({a, b});
    host->beginCommandGroup("SelectionTool::rotated", false);
    grips().rotateGripPressed(nullptr);
    EXPECT_NEAR(grips().rotationPivot().x, 2.0f, 1e-5f);
    // The pivot is at (2, 0). Object a lies 2 to its left and a quarter turn brings it 2 below, to
    // (2, -2); b goes from the right to above, to (2, 2).
    grips().rotateGripRotated(nullptr, kPi / 2.0f);
    grips().rotateGripReleased(nullptr);
    host->endCommandGroup();
    EXPECT_NEAR(a->transform().position.x, 2.0f, 1e-4f);
    EXPECT_NEAR(a->transform().position.y, -2.0f, 1e-4f);
    EXPECT_NEAR(b->transform().position.x, 2.0f, 1e-4f);
    EXPECT_NEAR(b->transform().position.y, 2.0f, 1e-4f);
}

// Two separate rules: a turned object comes out upright, whatever tilt it had, and a plan is
// turned by changing its transform as an undoable step.
TEST_F(ObjectGrips, DropsATiltAndTurnsAPlanThroughItsTransform) {
    // Tilted by 0.3 about x on top of a yaw of 10 degrees, so x and y of the quaternion start away
    // from zero.
    const Quat tilt = Quat::fromAxisAngle({1.0f, 0.0f, 0.0f}, 0.3f) * yaw(10.0f);
    arch::Object* o = box({1.0f, 1.0f, 0.0f}, tilt);
    selectAndLayOut({o});
    settings->snap = false;
    rotate({0.2f});
    const Quat q = o->transform().orientation;
    EXPECT_NEAR(q.x, 0.0f, 1e-6f);
    EXPECT_NEAR(q.y, 0.0f, 1e-6f);

    arch::PlanSnapshot snapshot;
    snapshot.localAABB = math::AABB3<float>({-2.0f, -1.0f, 0.0f}, {2.0f, 1.0f, 0.0f});
    snapshot.transform.position = {5.0f, 5.0f, 0.0f};
    // Created without a command, so cancelling the group below takes back the turn and leaves the
    // plan there to be read.
    arch::Plan* plan = storey().createPlanWithoutCommand(snapshot);
    frame();
    selectAndLayOut({plan});
    ASSERT_TRUE(grips().isObjectOrPlanSelection());
    // With false the command group stays open after the turn, which lets the test cancel it.
    rotate({0.5f}, false);
    EXPECT_NEAR(yawOf(plan->transform().orientation), 0.5f, 1e-5f);
    // As an undoable edit.
    host->cancelCommandGroup();
    EXPECT_NEAR(yawOf(plan->transform().orientation), 0.0f, 1e-6f);
}

// A gesture reports its total since the press on every move. Each move therefore has to replace
// the result of the previous one; if it added to it, both the transforms and the commands in the
// group would pile up.
TEST_F(ObjectGrips, EveryMoveStartsFromThePressAndCancellingRestoresEverything) {
    arch::Object* a = box({0.0f, 0.0f, 0.0f});
    arch::Object* b = box({3.0f, 1.0f, 0.0f}, yaw(20.0f));
    selectAndLayOut({a, b}, true);
    // Copies, compared exactly after each cancel: undoing has to restore the stored values and not
    // turn back by calculation.
    const math::Transform3<float> ta = a->transform();
    const math::Transform3<float> tb = b->transform();

    host->beginCommandGroup("SelectionTool::panBeganOnSubEntity", false);
    grips().rotateGripPressed(grips().rotateGrip());
    grips().rotateGripRotated(grips().rotateGrip(), 0.05f);
    // The number of commands after a single move is the measure; twenty further moves, up to an
    // angle of 1.0, must leave it unchanged.
    const std::size_t one = host->openGroups().back()->children().size();
    for (int i = 1; i <= 20; ++i)
        grips().rotateGripRotated(grips().rotateGrip(), 0.05f * static_cast<float>(i));
    EXPECT_EQ(host->openGroups().back()->children().size(), one);
    host->cancelCommandGroup();
    EXPECT_EQ(a->transform(), ta);
    EXPECT_EQ(b->transform(), tb);

    // The same check for resizing, with drags growing from 0.1 to 2.0 along the grip's axis.
    core::ScaleGrip* grip = grips().scaleGrip(1);
    host->beginCommandGroup("SelectionTool::panBeganOnSubEntity", false);
    grips().scaleGripMoved(grip, grip->axis() * 0.1f, grip->axis() * 0.1f);
    const std::size_t scaled = host->openGroups().back()->children().size();
    for (int i = 1; i <= 20; ++i)
        grips().scaleGripMoved(grip, grip->axis() * (0.1f * static_cast<float>(i)),
                               grip->axis() * (0.1f * static_cast<float>(i)));
    EXPECT_EQ(host->openGroups().back()->children().size(), scaled);
    host->cancelCommandGroup();
    EXPECT_EQ(a->transform(), ta);
    EXPECT_EQ(b->transform(), tb);
}

// One object left invalid at the release has its rotation rolled back inside the group that is
// still open, so the caller can end that group as usual and finds nothing in it. With several
// objects the release makes them valid instead of rolling back.
TEST_F(ObjectGrips, AnInvalidObjectAtTheReleaseUndoesTheWholeRotationAndStops) {
    arch::Object* o = box({0.0f, 0.0f, 0.0f});
    selectAndLayOut({o});
    const math::Transform3<float> before = o->transform();
    // In a tutorial project a finished rotation is reported, so the empty list of notifications
    // below really shows that the release stopped early.
    projects->tutorial = true;

    host->beginCommandGroup("SelectionTool::panBeganOnSubEntity", false);
    grips().rotateGripPressed(grips().rotateGrip());
    grips().rotateGripRotated(grips().rotateGrip(), 0.6f);
    // Makes sure there was something to roll back; otherwise the empty group after the release
    // would prove nothing.
    EXPECT_FALSE(host->openGroups().back()->children().empty());
    // Left where it may not stay.
    o->setValidity(arch::eInvalidUnknown);
    grips().rotateGripReleased(grips().rotateGrip());
    // Rolled back, and nothing pushed or told after it.
    EXPECT_TRUE(host->openGroups().back()->children().empty());
    EXPECT_TRUE(host->gripNotifications.empty());
    host->endCommandGroup();
    EXPECT_EQ(o->transform(), before);
    EXPECT_EQ(o->validity(), arch::eValid);

    // Several objects are fastened to what they touch at the release, each valid again.
    arch::Object* b = box({3.0f, 0.0f, 0.0f});
    arch::Object* c = box({6.0f, 0.0f, 0.0f});
    selectAndLayOut({o, b, c});
    b->setValidity(arch::eInvalidUnknown);
    rotate({0.3f});
    for (arch::Object* each : {o, b, c}) EXPECT_EQ(each->validity(), arch::eValid);
}

// Press and release with no command group around them and no turn between them. Two objects are
// selected because it is the turn of several that switches snapping off.
TEST_F(ObjectGrips, AReleaseWithoutAGroupStillBringsSnappingBack) {
    arch::Object* a = box({0.0f, 0.0f, 0.0f});
    arch::Object* b = box({3.0f, 0.0f, 0.0f});
    selectAndLayOut({a, b});
    grips().rotateGripPressed(grips().rotateGrip());
    EXPECT_FALSE(settings->snap);
    grips().rotateGripReleased(grips().rotateGrip());
    EXPECT_TRUE(settings->snap);
    EXPECT_FALSE(grips().snapBeforeRotation);
}

// The new scale is the dragged extent divided by the model's. Extents are held between 0.2 and
// 1000, and the sign of the old scale is carried over so that a mirrored object does not flip.
TEST_F(ObjectGrips, ResizesWithinAFifthOfTheModelAndAThousandKeepingTheMirror) {
    // Off, so that the expected scales follow from the drag alone.
    settings->snap = false;
    // `slot` is the index of the scale grip that is dragged, `drag` its total movement, and
    // `model` the object's box before any scaling.
    struct Case {
        const char* name;
        std::size_t slot;
        Vec3 drag;
        core::EEditionModeState mode;
        int type;
        bool mirrored;
        math::AABB3<float> model;
        Vec3 expectedScale;
    };
    // 1 wide, 0.5 deep and 0.8 high, so the same drag gives a different scale on each axis.
    const math::AABB3<float> unit({-0.5f, -0.25f, 0.0f}, {0.5f, 0.25f, 0.8f});
    const auto plan = arch::eEditionModePlan;
    const auto threeD = arch::eEditionMode3D;
    // Width 1 plus 0.5 gives 1.5, depth 0.5 plus 0.25 gives 0.75 / 0.5 = 1.5, and dragging in by 3
    // stops at 0.2. At the corner the depth alone would reach 2.0 but follows the width's 1.5. The
    // box from -0.2 to 0.8 counts its height from 0, so 1.2 / 0.8 gives 1.5 where the full height
    // would give 1.4. The flat one goes from 0.1 to 0.2, which is 2.
    for (const Case& c : {
             Case{"+x side out by 0.5", 1, {0.5f, 0.0f, 0.0f}, plan, 0, false, unit, {1.5f, 1.0f, 1.0f}},
             Case{"+x side in past the object",
                  1,
                  {-3.0f, 0.0f, 0.0f},
                  plan,
                  0,
                  false,
                  unit,
                  {0.2f, 1.0f, 1.0f}},
             Case{"-y side out by 0.25", 3, {0.0f, -0.25f, 0.0f}, plan, 0, false, unit, {1.0f, 1.5f, 1.0f}},
             Case{"no extent above 1000",
                  1,
                  {5000.0f, 0.0f, 0.0f},
                  plan,
                  0,
                  false,
                  unit,
                  {1000.0f, 1.0f, 1.0f}},
             Case{"a mirrored object stays mirrored",
                  1,
                  {0.5f, 0.0f, 0.0f},
                  plan,
                  0,
                  true,
                  unit,
                  {-1.5f, 1.0f, 1.0f}},
             Case{"a corner keeps width to depth in the plan",
                  5,
                  {0.5f, 0.5f, 0.0f},
                  plan,
                  0,
                  false,
                  unit,
                  {1.5f, 1.5f, 1.0f}},
             Case{"a box reaching below 0 scales from 0",
                  8,
                  {0.0f, 0.0f, 0.4f},
                  threeD,
                  0,
                  false,
                  math::AABB3<float>({-0.5f, -0.25f, -0.2f}, {0.5f, 0.25f, 0.8f}),
                  {1.0f, 1.0f, 1.5f}},
             Case{"a flat model scales as if 0.1 thick",
                  8,
                  {0.0f, 0.0f, 0.1f},
                  threeD,
                  0,
                  false,
                  math::AABB3<float>({-0.5f, -0.25f, 0.0f}, {0.5f, 0.25f, 0.0f}),
                  {1.0f, 1.0f, 2.0f}},
         }) {
        SCOPED_TRACE(c.name);
        // Set before the selection is laid out, as the two height cases need the 3D view.
        host->mode.set(c.mode);
        math::Transform3<float> placement;
        arch::Object* o = object(c.model.min, c.model.max, {0.0f, 0.0f, 0.0f}, {}, c.type);
        if (c.mirrored) {
            placement = o->transform();
            placement.scale.x = -1.0f;
            // The mirror has to be in place before the layout and the drag, since the sign is
            // taken from the object's scale at that time.
            o->forceTransform(placement);
        }
        selectAndLayOut({o}, true);
        scale(c.slot, {c.drag});
        const Vec3 s = o->transform().scale;
        EXPECT_NEAR(s.x, c.expectedScale.x, 1e-3f);
        EXPECT_NEAR(s.y, c.expectedScale.y, 1e-3f);
        EXPECT_NEAR(s.z, c.expectedScale.z, 1e-3f);
        host->mode.set(plan);
    }
}

// One corner grip with three behaviours: in the plan, width and depth change together; in 3D the
// height joins them; on a roof each axis follows the drag by itself.
TEST_F(ObjectGrips, ACornerResizesInProportionOrOnARoofFreely) {
    settings->snap = false;
    // In the plan: width and depth keep their ratio, the height stays.
    arch::Object* o = box({0.0f, 0.0f, 0.0f});
    selectAndLayOut({o}, true);
    // The drag is uneven on purpose, so equal scales can come only from keeping the ratio.
    scale(5, {{0.3f, 0.1f, 0.0f}});
    Vec3 s = o->transform().scale;
    EXPECT_NEAR(s.x, s.y, 1e-4f);
    EXPECT_GT(s.x, 1.0f);
    EXPECT_FLOAT_EQ(s.z, 1.0f);

    // In 3D: all three extents.
    host->mode.set(arch::eEditionMode3D);
    arch::Object* p = box({3.0f, 0.0f, 0.0f});
    selectAndLayOut({p}, true);
    scale(5, {{0.3f, 0.3f, 0.0f}});
    s = p->transform().scale;
    EXPECT_NEAR(s.x, s.y, 1e-4f);
    EXPECT_NEAR(s.x, s.z, 1e-4f);
    EXPECT_GT(s.x, 1.0f);

    // A roof: the drag as it is, width and depth apart.
    host->mode.set(arch::eEditionModePlan);
    arch::Object* roof = box({6.0f, 0.0f, 0.0f}, {}, 5);
    selectAndLayOut({roof}, true);
    // A drag along x alone: the width goes from 1 to 1.5 and the depth stays, where an object that
    // keeps its ratio would have grown in both.
    scale(5, {{0.5f, 0.0f, 0.0f}});
    s = roof->transform().scale;
    EXPECT_NEAR(s.x, 1.5f, 1e-3f);
    EXPECT_NEAR(s.y, 1.0f, 1e-3f);
}

// A side dragged near a wall's face settles on it and the surface is shown until the release. The
// opposite side must not move, so snapping changes the size and not the position of the far edge.
TEST_F(ObjectGrips, SnapsAResizedSideOntoAWallWithinReachAndShowsIt) {
    // The wall's face towards -x lies at x = 0.9.
    ASSERT_NE(wall({1.0f, -3.0f}, {1.0f, 3.0f}), nullptr);
    arch::Object* o = box({0.0f, 0.0f, 0.0f});
    selectAndLayOut({o}, true);
    // The drag ends 0.05 past the face. Asking for a reach of more than 0.1 first makes sure the
    // wall is near enough, so that a failure further down points at the snapping.
    const float reach = scene().snapTolerance(o->transform().position);
    ASSERT_GT(reach, 0.1f);

    host->beginCommandGroup("SelectionTool::panBeganOnSubEntity", false);
    core::ScaleGrip* grip = grips().scaleGrip(1);
    // 5 cm into the wall: the side is pushed back onto its face.
    grips().scaleGripMoved(grip, {0.45f, 0.0f, 0.0f}, {0.45f, 0.0f, 0.0f});
    EXPECT_NEAR(o->aabb().max.x, 0.9f, 1e-3f);
    EXPECT_NEAR(o->aabb().min.x, -0.5f, 1e-3f);
    EXPECT_FALSE(scene().constraintSurfaces.get().empty());
    grips().scaleGripReleased(grip);
    host->endCommandGroup();
    EXPECT_TRUE(scene().constraintSurfaces.get().empty());

    // Without snapping the side stops where it was dragged.
    settings->snap = false;
    // Beside the same wall, which runs from y = -3 to 3, so the face is just as near and the
    // setting alone makes the difference.
    arch::Object* p = box({0.0f, -2.0f, 0.0f});
    selectAndLayOut({p}, true);
    scale(1, {{0.45f, 0.0f, 0.0f}});
    EXPECT_NEAR(p->aabb().max.x, 0.95f, 1e-3f);
}

// The same two gestures in both kinds of project. The whole list is compared, so each one must be
// reported once and in the order of the gestures.
TEST_F(ObjectGrips, TellsTheTutorialOnlyInItsProject) {
    settings->snap = false;
    arch::Object* o = box({0.0f, 0.0f, 0.0f});
    selectAndLayOut({o}, true);
    rotate({0.3f});
    scale(1, {{0.2f, 0.0f, 0.0f}});
    EXPECT_TRUE(host->gripNotifications.empty());
    projects->tutorial = true;
    rotate({0.3f});
    scale(1, {{0.2f, 0.0f, 0.0f}});
    EXPECT_EQ(host->gripNotifications, (std::vector<std::string>{"objectRotated", "objectScaled"}));
}

// Resizing a roof reports `roofScaled` in addition to `objectScaled` when the roof covers the
// whole room it rests in. Whether an object is a roof is read from the catalogue, so the test
// prepares a catalogue of its own.
TEST_F(ObjectGrips, TellsTheTutorialOfARoofResizedOverItsWholeRoom) {
    settings->snap = false;
    projects->tutorial = true;
    // The shipped catalogue, with the sofa filed under the roofs so that its model shows.
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("velmora_grips_catalogue_" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    for (const auto& entry :
         std::filesystem::directory_iterator(std::string(VELMORA_DATA_DIR) + "/Database")) {
        if (entry.path().extension() != ".csv") continue;
        std::ifstream in(entry.path());
        std::ofstream out(folder / entry.path().filename());
        std::string line;
        while (std::getline(in, line)) {
            // The longer text picks out the one row; the shorter text, 9 characters long, is then
            // the part that is replaced, so other objects filed under the same category stay as
            // they are.
            if (entry.path().filename() == "objects.csv" &&
                line.find(";canape_001;0;Salon;") != std::string::npos)
                line.replace(line.find(";0;Salon;"), 9, ";5;Toits;");
            out << line << '\n';
        }
    }
    core::DatabaseManager catalogue;
    catalogue.init(folder.string(), "en");
    // Fatal, since the next line goes through the pointer; together they show that the edited row
    // was really read.
    ASSERT_NE(catalogue.getObjectInformation("canape_001"), nullptr);
    ASSERT_EQ(catalogue.getObjectInformation("canape_001")->getCategoryId(), "Toits");
    arch::Room* home = room({{0.0f, 0.0f}, {3.0f, 0.0f}, {3.0f, 3.0f}, {0.0f, 3.0f}});
    ASSERT_FALSE(home->ceilingGeometry().empty());

    // A roof of the catalogue resting in the room, `half` being half its side (of a
    // furniture type, which shows on the room's own level; the catalogue decides what a
    // roof is).
    auto roof = [&](float half) {
        // Centred in the room of 3 by 3: a half side of 2.5 reaches from -1 to 4 and covers it,
        // and one of 0.5 reaches from 1 to 2 and does not.
        arch::Object* made = object({-half, -half, 0.0f}, {half, half, 1.0f}, {1.5f, 1.5f, 0.0f}, {}, 0);
        arch::ObjectConstraint2 entry{home, "floor", {}};
        made->localTransform(entry, made->modelBox(), made->transform());
        made->setConstraints2Value({entry});
        frame();
        return made;
    };
    struct Case {
        const char* name;
        float half;
        std::vector<std::string> heard;
    };
    // The covering roof is still in the room during the second case, so the missing `roofScaled`
    // there shows that the resized roof is judged by itself.
    for (const Case& c : {Case{"covering", 2.5f, {"objectScaled", "roofScaled"}},
                          Case{"leaving part uncovered", 0.5f, {"objectScaled"}}}) {
        SCOPED_TRACE(c.name);
        arch::Object* o = roof(c.half);
        // Without this link to the room there would be nothing to compare the roof with, and the
        // second case would pass for the wrong reason.
        ASSERT_EQ(o->constrainedRoom(), home);
        selectAndLayOut({o}, true);
        ASSERT_TRUE(grips().isObjectOrPlanSelection());
        host->gripNotifications.clear();
        scale(1, {{0.1f, 0.0f, 0.0f}});
        EXPECT_EQ(host->gripNotifications, c.heard);
    }
    // Outside the tutorial's project, nothing.
    projects->tutorial = false;
    // The roof of the last case is still selected, so both gestures have something to act on.
    host->gripNotifications.clear();
    scale(1, {{0.1f, 0.0f, 0.0f}});
    rotate({0.3f});
    EXPECT_TRUE(host->gripNotifications.empty());
    std::error_code ignored;
    // The error code keeps a failed clean-up from throwing and turning a passed test into a failed
    // one.
    std::filesystem::remove_all(folder, ignored);
}

} // namespace
} // namespace object_grips_test
