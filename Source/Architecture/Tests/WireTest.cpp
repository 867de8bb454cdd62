// A wire's undoable stretch and the validity that follows its length, its stored form and
// its box.

#include <gtest/gtest.h>

#include "Architecture/Annotations/Wire.h"
#include "Architecture/Tests/ModelTestSupport.h"
#include "Architecture/architecture.pb.h"
#include "Math/MathProto.h"

namespace {

using math::Vector3;
using model_test::Building;

// The points are set without a command, so the command group holds nothing from this setup and a
// test can count what its own setPoints call pushes.
arch::Wire* wireFrom(Building& building, const Vector3<float>& start, const Vector3<float>& end) {
    auto* wire = new arch::Wire(&building.storey(), building.architecture.newId());
    wire->setPointsWithoutCommand({start, end});
    return wire;
}

TEST(Wire, SetPointsMarksAWireShorterThanTwentyCentimetres) {
    struct Case {
        const char* name;
        Vector3<float> end;
        arch::EValidity expected;
    };
    // The limit itself is allowed: 0.2 is valid, 0.19 is not. The length is measured in space, so
    // a vertical wire is judged like a flat one, and (0.6, 0.8, 0) has length 1.
    const Case cases[] = {
        {"0.19 along x", {0.19f, 0, 0}, arch::eWireTooSmall},
        {"0.2 along x", {0.2f, 0, 0}, arch::eValid},
        {"0.19 straight up", {0, 0, 0.19f}, arch::eWireTooSmall},
        {"both ends at one point", {0, 0, 0}, arch::eWireTooSmall},
        {"a metre", {0.6f, 0.8f, 0}, arch::eValid},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Building building;
        // This starting stretch differs from every case, so setPoints always has a change to
        // record.
        arch::Wire* wire = wireFrom(building, {5, 5, 5}, {9, 9, 9});
        wire->setPoints({0, 0, 0}, c.end);
        EXPECT_EQ(wire->validity(), c.expected);
        EXPECT_EQ(wire->endPoint(), c.end);
        EXPECT_EQ(building.architecture.commandGroup()->children().size(), 1u)
            << "pushed whatever the length";
    }
}

TEST(Wire, SetPointsWithBothEndsUnchangedPushesNothing) {
    Building building;
    arch::Wire* wire = wireFrom(building, {0, 0, 0}, {0.1f, 0, 0});
    // At 0.1 the wire is too short, so marking it valid by hand exposes any recalculation: if
    // setPoints went on with unchanged ends, the validity would turn to eWireTooSmall.
    wire->setValidity(arch::eValid);
    wire->setPoints({0, 0, 0}, {0.1f, 0, 0});
    EXPECT_TRUE(building.architecture.commandGroup()->children().empty());
    EXPECT_EQ(wire->validity(), arch::eValid) << "the validity is left alone";
}

TEST(Wire, ValidityFollowsTheStretchThroughUndoAndRedo) {
    Building building;
    arch::Wire* wire = wireFrom(building, {0, 0, 0}, {0.5f, 0, 0});
    building.openGroup();
    wire->setPoints({0, 0, 0}, {0.19f, 0, 0});
    ASSERT_EQ(wire->validity(), arch::eWireTooSmall);

    // Undo and redo must bring the validity along with the points: 0.5 long is valid, 0.19 is not,
    // and no setPoints call follows to refresh it.
    building.history.undo();
    EXPECT_EQ(wire->endPoint(), (Vector3<float>{0.5f, 0, 0}));
    EXPECT_EQ(wire->validity(), arch::eValid) << "a cancelled stretch leaves a wire of valid length";
    building.history.redo();
    EXPECT_EQ(wire->endPoint(), (Vector3<float>{0.19f, 0, 0}));
    EXPECT_EQ(wire->validity(), arch::eWireTooSmall);
}

TEST(Wire, LoadReadsBothEndsAndIsValidWhateverTheLength) {
    Building building;
    proto::arch::Wire message;
    message.mutable_super()->mutable_super()->mutable_id()->set_value(42);
    math::toProto(Vector3<float>{1, 2, 3}, message.mutable_start_point());
    math::toProto(Vector3<float>{1.1f, 2, 3}, message.mutable_end_point());

    auto* wire = new arch::Wire(&building.storey());
    // The opposite validity is set first, so the later check passes only if load itself writes
    // eValid.
    wire->setValidity(arch::eWireTooSmall);
    wire->load(message);
    EXPECT_EQ(wire->id(), arch::Id(42));
    EXPECT_EQ(wire->startPoint(), (Vector3<float>{1, 2, 3}));
    EXPECT_EQ(wire->endPoint(), (Vector3<float>{1.1f, 2, 3}));
    EXPECT_EQ(wire->validity(), arch::eValid) << "0.1 apart, yet valid once loaded";

    // The saved form is read into a second wire and compared with the first, so save and load have
    // to agree on both ends.
    proto::arch::Wire saved;
    wire->save(&saved);
    auto* again = new arch::Wire(&building.storey());
    again->load(saved);
    EXPECT_EQ(again->startPoint(), wire->startPoint());
    EXPECT_EQ(again->endPoint(), wire->endPoint());

    // The second wire still holds the end (1.1, 2, 3) from the load before. Loading without an end
    // must overwrite it with the origin, not leave it standing.
    message.clear_end_point();
    again->load(message);
    EXPECT_EQ(again->endPoint(), (Vector3<float>{0, 0, 0})) << "an absent end is the origin";
}

TEST(Wire, BoxHoldsBothEndsAndFollowsThem) {
    Building building;
    arch::Wire* wire = wireFrom(building, {0, 0, 0}, {1, 2, -1});
    // The box takes the smaller and larger value on each axis separately. Since z falls from 0 to
    // -1, its lower corner (0, 0, -1) is neither of the wire's ends.
    EXPECT_EQ(wire->aabb(), (math::AABB3<float>{{0, 0, -1}, {1, 2, 0}}));
    // Moving just the start to x = -1 must widen the box on that side, so a box worked out earlier
    // may not be reused.
    wire->setPoints({-1, 0, 0}, {1, 2, -1});
    EXPECT_EQ(wire->aabb(), (math::AABB3<float>{{-1, 0, -1}, {1, 2, 0}}));
}

} // namespace
