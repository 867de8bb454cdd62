// Loading a building from a file whose floats are not finite numbers, and ordinary files,
// which the check before loading leaves as they are.

#include <gtest/gtest.h>

#include <functional>

#include "Architecture/Annotations/Comment.h"
#include "Architecture/Annotations/Plan.h"
#include "Architecture/Annotations/Wire.h"
#include "Architecture/Architecture.h"
#include "Architecture/Loading/ArchitectureValidation.h"
#include "Architecture/Objects/Object.h"
#include "Architecture/Rooms/Room.h"
#include "Architecture/Storey.h"
#include "Architecture/Tests/HostileFileTestSupport.h"
#include "Architecture/Walls/Node.h"
#include "Architecture/Walls/NodeAnchorSide.h"
#include "Architecture/Walls/NodeList.h"
#include "Architecture/architecture.pb.h"
#include "Math/MathProto.h"
#include "Platform/LogCapture.h"

namespace {

using arch::Architecture;
using arch::Id;
using namespace hostile_file;

// ---- Floats that are not numbers ----

TEST(Architecture, FloatsThatAreNotNumbersTakeTheModelsDefaults) {
    // The lambdas below hold this house by reference and use its ids to find the entry to spoil or
    // to read back. It is const, and each case spoils its own copy of the message, so a case
    // starts from the same finite values whatever ran before it.
    const SmallHouse house;
    struct Case {
        const char* name;
        // Runs on the stored message before loading, while check runs on the building loaded from
        // it.
        std::function<void(proto::arch::Architecture&)> edit;
        std::function<void(Target&)> check;
    };
    // Reaches one of a node's four anchor sides, chosen by anchor (previous or next) and then by
    // side (left or right).
    const auto side = [](arch::Node* node, arch::ENodeAnchor anchor, arch::ENodeAnchorSide which) {
        return node->anchorSide(anchor, which);
    };
    const Case cases[] = {
        {"a node's position: 0",
         [&](proto::arch::Architecture& m) {
             // Only y is spoiled, so the expected (6, 0) also shows that the finite x is kept: a
             // bad component is replaced on its own, without resetting the whole vector.
             entry(storeyOf(m).mutable_nodes(), house.pathStartId).mutable_position()->set_y(-kInfinity);
         },
         [&](Target& t) {
             EXPECT_EQ(t.storey().findNode(Id(house.pathStartId))->position(), math::Vector2<float>(6, 0));
         }},
        {"an anchor side's thickness: the building's default wall thickness",
         [&](proto::arch::Architecture& m) {
             // The default is set in the same message, so the 0.3 expected below can be traced to
             // this file's own value. All four sides of every node are spoiled, which leaves no
             // finite thickness on an opposite side to borrow.
             m.set_default_wall_thickness(0.3f);
             for (proto::arch::Node& node : *storeyOf(m).mutable_nodes())
                 for (proto::arch::NodeAnchor* anchor :
                      {node.mutable_prev_anchor(), node.mutable_next_anchor()})
                     for (proto::arch::NodeAnchorSide* s :
                          {anchor->mutable_left_side(), anchor->mutable_right_side()})
                         s->set_thickness(kNan);
         },
         [&](Target& t) {
             // Reads the left side of the next anchor of every node, as a sample of the four sides
             // that were spoiled.
             for (arch::Node* node : t.storey().nodes())
                 EXPECT_EQ(side(node, arch::eNodeAnchorNext, arch::eNodeAnchorSideLeft)->thickness(), 0.3f);
         }},
        {"an anchor side's height: the other side's",
         [&](proto::arch::Architecture& m) {
             proto::arch::Node& start = entry(storeyOf(m).mutable_nodes(), house.pathStartId);
             // The two sides of one anchor get different treatment: the left height is infinite
             // and the right one is a finite 2.4. The left side must therefore load as 2.4, which
             // tells borrowing from the other side apart from falling back to a fixed default.
             start.mutable_next_anchor()->mutable_left_side()->set_height(kInfinity);
             start.mutable_next_anchor()->mutable_right_side()->set_height(2.4f);
         },
         [&](Target& t) {
             arch::Node* start = t.storey().findNode(Id(house.pathStartId));
             EXPECT_EQ(side(start, arch::eNodeAnchorNext, arch::eNodeAnchorSideLeft)->height(), 2.4f);
         }},
        {"a node list's altitude: as if not stored",
         [&](proto::arch::Architecture& m) {
             // An altitude that is not a number must end up like one that is absent from the file,
             // which this list reads back as 0.
             entry(storeyOf(m).mutable_node_lists(), house.pathId).set_altitude(kNan);
         },
         [&](Target& t) { EXPECT_EQ(t.storey().findNodeList(Id(house.pathId))->altitude(), 0.0f); }},
        {"a room's slabs: the room's defaults",
         [&](proto::arch::Architecture& m) {
             proto::arch::Room& room = entry(storeyOf(m).mutable_rooms(), house.roomId);
             // The three fields do not share one fallback: the floor thickness becomes 0, while
             // both slabs become 0.25. NaN and both infinities are used, so the replacement has to
             // catch each kind of value that is not finite.
             room.set_floor_thickness(kInfinity);
             room.set_top_slab_thickness(kNan);
             room.set_bottom_slab_thickness(-kInfinity);
         },
         [](Target& t) {
             arch::Room* room = t.storey().rooms()[0];
             EXPECT_EQ(room->floorThickness(), 0.0f);
             EXPECT_EQ(room->topSlabThickness(), 0.25f);
             EXPECT_EQ(room->bottomSlabThickness(), 0.25f);
         }},
        {"an object's orientation and scale: no rotation, 1",
         [&](proto::arch::Architecture& m) {
             proto::arch::Object& sofa = entry(storeyOf(m).mutable_objects(), house.sofaId);
             // With no constraints left to place the sofa, the transform read back below rests on
             // the stored one that this case spoils.
             sofa.clear_constraints2();
             sofa.mutable_transform()->mutable_orientation()->set_z(kNan);
             sofa.mutable_transform()->mutable_scale()->set_y(kInfinity);
         },
         [&](Target& t) {
             // Copied once so that the three parts are compared from the same transform.
             const math::Transform3<float> placed = t.storey().findObject(Id(house.sofaId))->transform();
             EXPECT_EQ(placed.orientation, math::Quaternion<float>());
             EXPECT_EQ(placed.scale, math::Vector3<float>(1, 1, 1));
             // The position was not spoiled, so it must come through unchanged beside the replaced
             // orientation and scale.
             EXPECT_EQ(placed.position, math::Vector3<float>(2, 0.35f, 0));
         }},
        {"a wire's end: 0",
         [](proto::arch::Architecture& m) { storeyOf(m).mutable_wires(0)->mutable_end_point()->set_z(kNan); },
         [](Target& t) { EXPECT_EQ(t.storey().wires()[0]->endPoint(), math::Vector3<float>(1, 3, 0)); }},
        {"a comment's colour: 0",
         [](proto::arch::Architecture& m) { storeyOf(m).mutable_comments(0)->mutable_color()->set_w(kNan); },
         [](Target& t) {
             // Only the fourth component was NaN. The first three keep their stored values and the
             // last becomes 0, not 1.
             EXPECT_EQ(t.storey().comments()[0]->color(), math::Vector4<float>(0.1f, 0.2f, 0.9f, 0.0f));
         }},
        {"a plan's scale and opacity: 1, as a new plan has",
         [](proto::arch::Architecture& m) {
             proto::arch::Plan* plan = storeyOf(m).mutable_plans(0);
             // Here the fallback for a component is 1, not 0 as for positions and colours. With x
             // spoiled and y stored as 9, the plan loads with (1, 9).
             plan->mutable_echelle()->set_x(kNan);
             plan->set_opacity(kInfinity);
         },
         [](Target& t) {
             // Guards the two dereferences below. A failed ASSERT returns from this lambda only,
             // so the loop still goes on to the next case.
             ASSERT_NE(t.storey().plan(), nullptr);
             EXPECT_EQ(t.storey().plan()->echelle(), math::Vector2<float>(1, 9));
             EXPECT_EQ(t.storey().plan()->opacity(), 1.0f);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh copy per case, because edit changes the message in place and the spoiled fields
        // would otherwise pile up from case to case.
        proto::arch::Architecture message = house.message;
        c.edit(message);
        Target target;
        // Ends the whole test on failure, since check would read storeys and elements of a
        // building that did not load.
        ASSERT_TRUE(target.load(message));
        // One warning per file, not one per field: the thickness case spoils four sides of every
        // node and still must log a single matching line.
        EXPECT_EQ(target.warningsWith("not finite numbers"), 1u);
        c.check(target);
    }
}

// ---- Ordinary files ----

// What the loader repairs on its own, and everything a saved project holds, reaches it
// as stored: no copy, no line logged.
TEST(ArchitectureValidation, LeavesOrdinaryFilesAsTheyAre) {
    // The cases have no check of their own, because the expected outcome is the same for all of
    // them: not refused, not mended, nothing logged.
    const SmallHouse house;
    struct Case {
        const char* name;
        std::function<void(proto::arch::Architecture&)> edit;
    };
    const Case cases[] = {
        {"a saved house", [](proto::arch::Architecture&) {}},
        {"an object on the ground",
         [&](proto::arch::Architecture& m) {
             // Edits the sofa's existing first constraint, so the house must already store one at
             // index 0.
             proto::arch::ObjectConstraint2* ground =
                 entry(storeyOf(m).mutable_objects(), house.sofaId).mutable_constraints2(0);
             // A constraint to the ground names no element, so the none id together with this
             // surface name has to pass as valid and not as a broken reference.
             ground->mutable_element_id()->set_value(Id::kNone);
             ground->set_surface_id("Ground");
         }},
        {"a list of one node",
         [&](proto::arch::Architecture& m) {
             // RemoveLast needs a list that is not empty. The shortened list is left for the
             // loader to deal with, so validation must neither refuse nor mend it.
             entry(storeyOf(m).mutable_node_lists(), house.pathId).mutable_node_ids()->RemoveLast();
         }},
        {"attachment halves that point nowhere",
         [&](proto::arch::Architecture& m) {
             // Mixes references that lead nowhere (999 and 998) with a previous node that does
             // exist. Every float in it is finite, so dangling ids alone must not trigger a
             // repair.
             proto::arch::ObjectConstraint* attachment =
                 entry(storeyOf(m).mutable_objects(), house.lampId).mutable_constraint();
             math::toProto(math::Vector2<float>{0, 0}, attachment->mutable_position_from_center());
             attachment->set_node_anchor_side(0);
             attachment->mutable_nodelist_id()->set_value(999);
             attachment->mutable_prev_node_id()->set_value(house.cornerId);
             attachment->mutable_secondary_object_id()->set_value(998);
         }},
        {"a room without its contour",
         [&](proto::arch::Architecture& m) {
             // The room itself stays in the file and only its contour id is redirected, so this is
             // again a reference for the loader to resolve.
             entry(storeyOf(m).mutable_rooms(), house.roomId).mutable_contour_id()->set_value(999);
         }},
        {"anchor sides stored without a height",
         [&](proto::arch::Architecture& m) {
             // A NaN height counts as a height that was not stored, so it passes without a repair
             // or a log line. The test above differs on both counts: there the height is infinite,
             // and a NaN thickness is replaced.
             entry(storeyOf(m).mutable_nodes(), house.cornerId)
                 .mutable_prev_anchor()
                 ->mutable_left_side()
                 ->set_height(kNan);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        proto::arch::Architecture message = house.message;
        c.edit(message);
        // Must exist before the validation is constructed, since lines logged earlier would not be
        // captured. A new capture for each case also keeps entries of one case out of the next.
        platform::ScopedLogCapture capture;
        // The check runs in the constructor, and its results are then read through the accessors.
        // The message is declared first and so outlives the validation, which hands back a
        // reference to it.
        const arch::ArchitectureValidation validation(message);
        EXPECT_FALSE(validation.refused());
        EXPECT_FALSE(validation.mended());
        // Compares addresses, not contents: a copy with equal values would fail here, which is how
        // the test proves that ordinary files are not copied.
        EXPECT_EQ(&validation.message(), &message);
        EXPECT_TRUE(capture.entries.empty());
    }
}

} // namespace
