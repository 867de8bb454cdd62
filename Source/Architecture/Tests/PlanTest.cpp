// The background plan image: its placement read from old and new files, its undoable
// transform and opacity, and its box.

#include <gtest/gtest.h>

#include <cmath>

#include "Architecture/Annotations/Plan.h"
#include "Architecture/Annotations/PlanSnapshot.h"
#include "Architecture/Tests/ModelTestSupport.h"
#include "Architecture/architecture.pb.h"
#include "Math/MathProto.h"

namespace {

using math::AABB3;
using math::Quaternion;
using math::Transform3;
using math::Vector2;
using math::Vector3;
using model_test::Building;

// A plan as the storey makes one: placed half a metre east and turned a quarter, with
// an extent of 4 x 2.
arch::Plan* placedPlan(Building& building) {
    // Opacity, position and orientation all differ from what the tests load, so a value that load
    // failed to read would remain visible as the one set here.
    arch::PlanSnapshot values;
    values.transform.position = {0.5f, 0, 0};
    values.transform.orientation = Quaternion<float>::fromAxisAngle({0, 0, 1}, 1.5707964f);
    values.localAABB = {{-2, -1, 0}, {2, 1, 0}};
    values.echelle = {4, 2};
    values.opacity = 0.5f;
    return building.storey().createPlanWithoutCommand(values);
}

// The message fields the plan always has.
proto::arch::Plan planMessage() {
    // No placement and no old 2D box are set, so each test adds just the form it is about and the
    // absence of both can be tested too.
    proto::arch::Plan message;
    message.mutable_super()->mutable_super()->mutable_id()->set_value(42);
    message.set_type_name("ground.webp");
    math::toProto(Vector2<float>{4, 2}, message.mutable_echelle());
    message.set_imageratio(2.0f);
    message.set_opacity(0.75f);
    return message;
}

// For vectors that have been through a rotation, where a quarter turn in floats does not give
// exact zeros and ones.
void expectNear(const Vector3<float>& actual, const Vector3<float>& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-6f);
    EXPECT_NEAR(actual.y, expected.y, 1e-6f);
    EXPECT_NEAR(actual.z, expected.z, 1e-6f);
}

TEST(Plan, LoadsTheOldPlaneTransformTurnedAboutZ) {
    Building building;
    proto::arch::Plan message = planMessage();
    message.mutable_super()->set_deprecated_altitude(2.5f);
    proto::math::Transform2f* old = message.mutable_deprecated_transform2();
    math::toProto(Vector2<float>{3, 4}, old->mutable_position());
    // The old format stores the sine and cosine of the angle itself: s = 1 and c = 0 mean 90
    // degrees. The quaternion holds the half angle, so w and z must both come out as cos 45 = sin
    // 45 = sqrt(0.5), about 0.7071.
    old->mutable_orientation()->set_s(1.0f);
    old->mutable_orientation()->set_c(0.0f);
    math::toProto(Vector2<float>{2, 3}, old->mutable_scale());
    // A newer transform beside it is not read.
    math::toProto(Transform3<float>{{9, 9, 9}, {}}, message.mutable_transform());

    arch::Plan* plan = placedPlan(building);
    plan->load(message);
    const Transform3<float> placement = plan->transform();
    EXPECT_EQ(placement.position, (Vector3<float>{3, 4, 2.5f})) << "at the element's old altitude";
    // The old scale has two components; the third must become 1, since a zero would flatten the
    // placement along z.
    EXPECT_EQ(placement.scale, (Vector3<float>{2, 3, 1}));
    expectNear(placement.orientation.rotate(Vector3<float>{1, 0, 0}), {0, 1, 0});
    EXPECT_NEAR(placement.orientation.w, std::sqrt(0.5f), 1e-6f);
    EXPECT_NEAR(placement.orientation.z, std::sqrt(0.5f), 1e-6f);
}

TEST(Plan, LoadReadsEveryStoredValue) {
    Building building;
    proto::arch::Plan message = planMessage();
    // Four halves make a unit quaternion, as 4 x 0.25 = 1, and are exact in floats, so the
    // transform can be compared for equality after loading and again after saving.
    const Transform3<float> stored{{1, 2, 3}, Quaternion<float>{0.5f, 0.5f, 0.5f, 0.5f}, {2, 2, 1}};
    math::toProto(stored, message.mutable_transform());
    math::toProto(math::AABB2<float>{{-3, -1}, {3, 1}}, message.mutable_deprecated_aabb2());

    arch::Plan* plan = placedPlan(building);
    plan->load(message);
    EXPECT_EQ(plan->id(), arch::Id(42));
    EXPECT_EQ(plan->typeName(), "ground.webp");
    EXPECT_EQ(plan->transform(), stored);
    EXPECT_EQ(plan->localAABB(), (AABB3<float>{{-3, -1, 0}, {3, 1, 0}})) << "from the old 2D box, flat";
    EXPECT_EQ(plan->echelle(), (Vector2<float>{4, 2}));
    EXPECT_EQ(plan->imageRatio(), 2.0f);
    EXPECT_EQ(plan->opacity(), 0.75f);
    // The box depends on both the extent and the transform, and load replaces both here. A box
    // kept from before the load would fail this.
    EXPECT_EQ(plan->aabb(), plan->localAABB().transform(stored)) << "the box follows the load";

    proto::arch::Plan saved;
    plan->save(&saved);
    arch::Plan* again = placedPlan(building);
    again->load(saved);
    EXPECT_EQ(again->transform(), stored);
    EXPECT_EQ(again->opacity(), 0.75f);
    // The first plan's extent of -3..3 came from the old box, which save does not write. The
    // second plan therefore keeps the extent it was made with.
    EXPECT_EQ(again->localAABB(), (AABB3<float>{{-2, -1, 0}, {2, 1, 0}})) << "no old box: kept as made";
}

TEST(Plan, WithoutAnyStoredPlacementLoadsTheIdentity) {
    Building building;
    arch::Plan* plan = placedPlan(building);
    plan->load(planMessage());
    EXPECT_EQ(plan->transform(), Transform3<float>::identity())
        << "not the all-zero default, which collapses the image to a point";
    // Under the identity the box equals the local extent, so the half metre offset and the quarter
    // turn the plan was made with are gone as well.
    EXPECT_EQ(plan->aabb(), (AABB3<float>{{-2, -1, 0}, {2, 1, 0}}));
}

TEST(Plan, SettersPushACommandEvenForTheCurrentValue) {
    Building building;
    arch::Plan* plan = placedPlan(building);
    const Transform3<float> placed = plan->transform();
    utilities::UndoCommandGroup* group = building.architecture.commandGroup();

    // Both values equal the current ones, and a command is still expected for each. Undoing them
    // by hand, last one first, must leave the plan as it was.
    plan->setOpacity(0.5f);
    plan->setTransform(placed);
    ASSERT_EQ(group->children().size(), 2u);
    group->children()[1]->undo();
    group->children()[0]->undo();
    EXPECT_EQ(plan->opacity(), 0.5f);
    EXPECT_EQ(plan->transform(), placed);

    // A fresh group keeps the two commands undone by hand out of the history's undo below, which
    // then reverts the opacity and the transform together.
    building.openGroup();
    plan->setOpacity(0.25f);
    plan->setTransform(Transform3<float>{{7, 0, 0}, {}});
    EXPECT_EQ(plan->opacity(), 0.25f);
    // The extent -2..2 moved by 7 gives 5..9 in x. That x keeps the long side shows the quarter
    // turn was replaced too, not just the position.
    EXPECT_EQ(plan->aabb(), (AABB3<float>{{5, -1, 0}, {9, 1, 0}}));
    building.history.undo();
    EXPECT_EQ(plan->opacity(), 0.5f);
    EXPECT_EQ(plan->transform(), placed);
}

TEST(Plan, BoxIsTheExtentUnderTheTransform) {
    Building building;
    arch::Plan* plan = placedPlan(building);
    // Turned a quarter about z and moved half a metre east: 2 wide, 4 deep.
    const AABB3<float> box = plan->aabb();
    // The turn takes (x, y) to (-y, x), so the short side -1..1 lies along x and becomes -0.5..1.5
    // after the offset of 0.5, while the long side -2..2 lies along y.
    expectNear(box.min, {-0.5f, -2, 0});
    expectNear(box.max, {1.5f, 2, 0});

    // The extent is left at its default, which is empty. The position away from the origin makes
    // sure the transform has something to do to it.
    arch::PlanSnapshot empty;
    empty.transform.position = {1, 2, 3};
    arch::Plan* bare = building.storey().createPlanWithoutCommand(empty);
    EXPECT_TRUE(bare->aabb().isEmpty()) << "an empty extent stays empty wherever it is placed";
}

} // namespace
