// Hostile project files: what loading a building does with ids held twice, nodes named by
// two lists or two control points, chains that loop, elements without ids, files without
// ids left, and the storeys a file may hold.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "Architecture/Annotations/Wire.h"
#include "Architecture/Architecture.h"
#include "Architecture/Environment.h"
#include "Architecture/Loading/ArchitectureValidation.h"
#include "Architecture/Objects/Object.h"
#include "Architecture/Rooms/Room.h"
#include "Architecture/Storey.h"
#include "Architecture/Tests/HostileFileTestSupport.h"
#include "Architecture/Walls/ControlPoint.h"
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

// ---- The hostile files ----

enum class Outcome { kLoaded, kRepaired, kRefused };

// Each case edits its own copy of the small house, then goes through two stages: the validation
// alone, which must foretell the outcome, and a full load into a building that already holds
// elements. A refused file must leave that building as it was; the others must load, and the
// case's own check then looks at the result.
TEST(Architecture, HostileFilesLoadAreRepairedOrAreRefusedWithTheBuildingUnchanged) {
    const SmallHouse house;
    struct Case {
        const char* name;
        std::function<void(proto::arch::Architecture&)> edit;
        Outcome outcome;
        std::function<void(Target&)> check;
    };
    // An outcome follows what the validation says, not whether the file loads whole: a room or a
    // list dropped later in the load still counts as kLoaded, because the validation mends nothing
    // there. Refused cases carry no check, as the loop leaves before calling it.
    const Case cases[] = {
        {"two nodes with one id: the later one gets a new id",
         [&](proto::arch::Architecture& m) {
             setId(identifierOf(entry(storeyOf(m).mutable_nodes(), house.pathStartId)), house.cornerId);
         },
         Outcome::kRepaired,
         [&](Target& t) {
             // The earlier holder keeps the id, so the lookup by id must give the node at (0, 0).
             // The renumbered one is found by its place, (6, 0), since its new id is not known
             // beforehand.
             arch::Node* corner = t.storey().findNode(Id(house.cornerId));
             ASSERT_NE(corner, nullptr);
             EXPECT_EQ(corner->position(), math::Vector2<float>(0, 0));
             arch::Node* other = nodeAt(t.storey(), {6, 0});
             ASSERT_NE(other, nullptr);
             EXPECT_GT(other->id().value(), house.highest);
         }},
        {"a node in two lists: the first list keeps it",
         [&](proto::arch::Architecture& m) {
             // The path now names three nodes, the last of them a corner that the contour already
             // holds. Dropping that name leaves the counts at 4 and 2.
             entry(storeyOf(m).mutable_node_lists(), house.pathId).add_node_ids()->set_value(house.cornerId);
         },
         Outcome::kRepaired,
         [&](Target& t) {
             arch::Node* corner = t.storey().findNode(Id(house.cornerId));
             ASSERT_NE(corner, nullptr);
             EXPECT_EQ(corner->nodeList(), t.storey().findNodeList(Id(house.contourId)));
             EXPECT_EQ(t.storey().findNodeList(Id(house.contourId))->nodeCount(), 4u);
             EXPECT_EQ(t.storey().findNodeList(Id(house.pathId))->nodeCount(), 2u);
         }},
        {"a node on two control points: the first keeps it",
         [&](proto::arch::Architecture& m) {
             entry(storeyOf(m).mutable_control_points(), house.pathStartPointId)
                 .add_node_ids()
                 ->set_value(house.cornerId);
         },
         Outcome::kRepaired,
         [&](Target& t) {
             arch::Node* corner = t.storey().findNode(Id(house.cornerId));
             ASSERT_NE(corner, nullptr);
             ASSERT_NE(corner->controlPoint(), nullptr);
             // The corner must still stand on its own point at the origin, and the path's point
             // must be back to its single node.
             EXPECT_EQ(corner->controlPoint()->position(), math::Vector3<float>(0, 0, 0));
             EXPECT_EQ(t.storey().findControlPoint(Id(house.pathStartPointId))->nodeCount(), 1u);
         }},
        {"a chain that loops back through its own nodes: each node is named once",
         [&](proto::arch::Architecture& m) {
             proto::arch::NodeList& contour = entry(storeyOf(m).mutable_node_lists(), house.contourId);
             // Appends the first three names again, so the list holds seven names for four nodes.
             // The later three are dropped, and the contour must still read as closed.
             for (int i = 0; i < 3; ++i) *contour.add_node_ids() = contour.node_ids(i);
         },
         Outcome::kRepaired,
         [&](Target& t) {
             arch::NodeList* contour = t.storey().findNodeList(Id(house.contourId));
             ASSERT_NE(contour, nullptr);
             std::vector<arch::Node*> nodes;
             contour->appendNodes(nodes);
             EXPECT_EQ(nodes.size(), 4u);
             EXPECT_EQ(contour->nodeCount(), 4u);
             EXPECT_TRUE(contour->isClosed());
         }},
        {"a room whose contour is missing: the room is dropped, the rest loads",
         [&](proto::arch::Architecture& m) {
             // No element of the house holds 999, so the room finds no contour. The loss must stay
             // with the room: both node lists and both objects are still expected.
             entry(storeyOf(m).mutable_rooms(), house.roomId).mutable_contour_id()->set_value(999);
         },
         Outcome::kLoaded,
         [&](Target& t) {
             EXPECT_TRUE(t.storey().rooms().empty());
             EXPECT_EQ(t.storey().nodeLists().size(), 2u);
             EXPECT_EQ(t.storey().objects().size(), 2u);
         }},
        {"the last id alone: loaded, and no new id is left",
         [&](proto::arch::Architecture& m) {
             setId(identifierOf(entry(storeyOf(m).mutable_objects(), house.sofaId)), kLastId);
             // The lamp's first constraint has to name the sofa's new id, or the reference would
             // be left pointing at an id that nothing holds.
             entry(storeyOf(m).mutable_objects(), house.lampId)
                 .mutable_constraints2(0)
                 ->mutable_element_id()
                 ->set_value(kLastId);
         },
         Outcome::kLoaded,
         [&](Target& t) {
             arch::Object* sofa = t.storey().findObject(Id(kLastId));
             ASSERT_NE(sofa, nullptr);
             EXPECT_EQ(t.storey().findObject(Id(house.lampId))->constraints2()[0].element, sofa);
             EXPECT_EQ(t.architecture().maxId(), Id(kLastId));
             // The highest id is already in use, so asking for another must give an invalid id and
             // must not wrap round to a small one that may be taken.
             EXPECT_FALSE(t.architecture().newId().isValid());
             EXPECT_TRUE(t.capture.contains(platform::kLogError, "No more ID available"));
         }},
        {"the last id and an id held twice: refused, no new id is left",
         [&](proto::arch::Architecture& m) {
             setId(identifierOf(entry(storeyOf(m).mutable_objects(), house.sofaId)), kLastId);
             // The lamp now shares the room's id and would need a new one, but the sofa has taken
             // the last. The duplicate alone could be mended, and so could the last id alone;
             // together they cannot.
             setId(identifierOf(entry(storeyOf(m).mutable_objects(), house.lampId)), house.roomId);
         },
         Outcome::kRefused, nullptr},
        {"the last id and an element stored without one: refused",
         [&](proto::arch::Architecture& m) {
             setId(identifierOf(entry(storeyOf(m).mutable_objects(), house.sofaId)), kLastId);
             // Clearing the element part takes the wire's id with it, so the load needs one new id
             // where none is left.
             storeyOf(m).mutable_wires(0)->clear_super();
         },
         Outcome::kRefused, nullptr},
        {"positions and heights that are not numbers",
         [&](proto::arch::Architecture& m) {
             proto::arch::Node& corner = entry(storeyOf(m).mutable_nodes(), house.cornerId);
             corner.mutable_position()->set_x(kNan);
             corner.mutable_position()->set_y(kNan);
             // Spoils the left side's height on both anchors of each node and leaves the right
             // sides alone, so that there is a height to take over: the check expects 2.5 on the
             // left side of the previous anchor.
             for (proto::arch::Node& node : *storeyOf(m).mutable_nodes())
                 for (proto::arch::NodeAnchor* anchor :
                      {node.mutable_prev_anchor(), node.mutable_next_anchor()})
                     anchor->mutable_left_side()->set_height(kNan);
             storeyOf(m).mutable_wires(0)->mutable_start_point()->set_x(kInfinity);
         },
         Outcome::kRepaired,
         [&](Target& t) {
             EXPECT_EQ(t.storey().findNode(Id(house.cornerId))->position(), math::Vector2<float>(0, 0));
             for (arch::Node* node : t.storey().nodes())
                 EXPECT_EQ(node->anchorSide(arch::eNodeAnchorPrevious, arch::eNodeAnchorSideLeft)->height(),
                           2.5f)
                     << "the other side's height";
             // Just the infinite x is replaced, by 0; y and z must come through as 1 and 0.3.
             EXPECT_EQ(t.storey().wires()[0]->startPoint(), math::Vector3<float>(0, 1, 0.3f));
         }},
        {"a node stored with the no-id value: it gets a new id",
         [&](proto::arch::Architecture& m) {
             setId(identifierOf(entry(storeyOf(m).mutable_nodes(), house.pathStartId)), Id::kNone);
         },
         Outcome::kRepaired,
         [&](Target& t) {
             arch::Node* node = nodeAt(t.storey(), {6, 0});
             ASSERT_NE(node, nullptr);
             EXPECT_GT(node->id().value(), house.highest);
             // The log line has to name the very id the node ended up with, so the text is built
             // from the loaded node.
             EXPECT_EQ(t.warningsWith("1 node stored without an id gets a new id; the first gets id " +
                                      std::to_string(node->id().value())),
                       1u);
         }},
        {"an imported room whose corner stands on no control point: its other corners are merged",
         [&](proto::arch::Architecture& m) {
             m.set_v2project(true);
             for (proto::arch::ControlPoint& point : *storeyOf(m).mutable_control_points())
                 for (proto::arch::Id& id : *point.mutable_node_ids())
                     if (id.value() == house.cornerId) id.set_value(999);
         },
         Outcome::kLoaded,
         [&](Target& t) {
             ASSERT_EQ(t.storey().rooms().size(), 1u);
             EXPECT_EQ(t.storey().findNode(Id(house.cornerId))->controlPoint(), nullptr);
             bool merged = false;
             // The fake editor records the merges asked of it, and there may be several. The one
             // wanted names the contour and nothing else, and lists three points: four corners
             // less the one without a point.
             for (const model_test::FakePlanEditor::Merge& merge : t.editor.merges) {
                 if (merge.nodeLists != std::vector<Id>{Id(house.contourId)}) continue;
                 merged = true;
                 EXPECT_EQ(merge.controlPoints.size(), 3u);
             }
             EXPECT_TRUE(merged);
         }},
        {"a surface constraint naming a list that the repairs remove: the surface is let go",
         [&](proto::arch::Architecture& m) {
             // Leaves the path with one node, too few for it to stay, and hangs the lamp on that
             // path. The constraint's target is thus present in the file but gone once the load
             // has finished.
             entry(storeyOf(m).mutable_node_lists(), house.pathId).mutable_node_ids()->RemoveLast();
             entry(storeyOf(m).mutable_objects(), house.lampId)
                 .mutable_constraints2(0)
                 ->mutable_element_id()
                 ->set_value(house.pathId);
         },
         Outcome::kLoaded,
         [&](Target& t) {
             EXPECT_EQ(t.storey().findNodeList(Id(house.pathId)), nullptr);
             arch::Object* lamp = t.storey().findObject(Id(house.lampId));
             ASSERT_EQ(lamp->constraints2().size(), 1u);
             // The constraint itself survives with no element, and keeps its surface name. Code
             // that reads constraints after a load has to expect a null element.
             EXPECT_EQ(lamp->constraints2()[0].element, nullptr);
             EXPECT_EQ(lamp->constraints2()[0].surfaceId, "Top_sideOut");
         }},
        {"no storey: an empty one is made", [](proto::arch::Architecture& m) { m.clear_storeys(); },
         Outcome::kLoaded,
         [](Target& t) {
             EXPECT_TRUE(t.storey().elements().empty());
             EXPECT_EQ(t.warningsWith("holds no storey"), 1u);
         }},
        {"several storeys, each holding the same ids: the last one stays",
         [](proto::arch::Architecture& m) {
             // The second storey is a separate copy, so clearing its objects leaves the first
             // one's in place. An empty object list after the load therefore shows that the second
             // storey stayed. Ids repeated across storeys are no mend: the case expects kLoaded.
             proto::arch::Storey last = m.storeys(0);
             last.clear_objects();
             *m.add_storeys() = last;
         },
         Outcome::kLoaded,
         [&](Target& t) {
             EXPECT_TRUE(t.storey().objects().empty());
             EXPECT_NE(t.storey().findNodeList(Id(house.contourId)), nullptr);
             EXPECT_EQ(t.storey().rooms().size(), 1u);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh copy for each case, so that one edit cannot reach the next.
        proto::arch::Architecture message = house.message;
        c.edit(message);
        platform::ScopedLogCapture quiet;
        const arch::ArchitectureValidation validation(message);
        // The two flags exclude each other here: a loaded file sets neither, and a refused one
        // must not also report itself as mended.
        EXPECT_EQ(validation.mended(), c.outcome == Outcome::kRepaired);
        EXPECT_EQ(validation.refused(), c.outcome == Outcome::kRefused);

        Target target;
        // Remembers what the building holds before the load, for comparison after a refusal.
        // Pointers are kept as well as counts, so a building rebuilt with equal contents would
        // still be noticed.
        arch::Environment* environment = target.architecture().environment();
        arch::Storey* storey = &target.storey();
        const Id highest = target.architecture().maxId();
        const std::size_t elements = storey->elements().size();
        // Drops the lines logged while the target was set up; the counts below must cover this
        // load alone.
        target.capture.entries.clear();
        const Architecture::LoadResult result = target.load(message);
        if (c.outcome == Outcome::kRefused) {
            EXPECT_FALSE(result);
            // One text serves both refused cases, because each gives the sofa the last id and so
            // leaves 0 ids above it.
            EXPECT_NE(result.error.find("0 ids are left above 4294967294"), std::string::npos)
                << result.error;
            ASSERT_EQ(target.capture.at(platform::kLogError).size(), 1u);
            EXPECT_NE(target.capture.at(platform::kLogError)[0].text.find(result.error), std::string::npos);
            // A refusal must come before any change is announced, so the listener may not have
            // been called even once.
            EXPECT_EQ(target.listener.calls, 0);
            EXPECT_EQ(target.architecture().environment(), environment);
            // The environment must also still be reachable through the lookup by id, not just
            // through its accessor, as the two could drift apart if a load stopped halfway.
            EXPECT_EQ(target.architecture().findElement(Architecture::kEnvironmentId), environment);
            EXPECT_EQ(target.architecture().currentStorey(), storey);
            EXPECT_EQ(storey->elements().size(), elements);
            EXPECT_EQ(target.architecture().maxId(), highest);
            EXPECT_NE(target.storey().findNodeList(target.listId), nullptr);
            continue;
        }
        ASSERT_TRUE(result) << result.error;
        EXPECT_TRUE(result.error.empty());
        // A mend has to leave at least one warning. Nothing is asserted for kLoaded, since such a
        // file may warn too, as the one without a storey does.
        if (c.outcome == Outcome::kRepaired) {
            EXPECT_GE(target.warningsWith("Architecture::load: "), 1u);
        }
        // Runs before the case's own check, which leans on lookups by id.
        target.expectEveryElementFoundByItsId();
        c.check(target);
    }
}

// ---- Ids held twice ----

TEST(Architecture, AnIdHeldTwiceIsRenumberedOnTheLaterHolderAndItsReferencesFollow) {
    const SmallHouse house;
    struct Case {
        const char* name;
        std::int32_t version;
        std::function<void(proto::arch::Architecture&)> edit;
        std::uint32_t shared;
        // Both holders are found by place, kind or type name, because their ids are what the test
        // is about.
        std::function<arch::Element*(Target&)> first;
        std::function<arch::Element*(Target&)> later;
        // Each reference reaches what the lookup for its kind reached before the later
        // holder was renumbered.
        std::function<void(Target&)> references;
    };
    // Gives null when the room was lost, so that the loop reports a missing holder instead of
    // reading past the end of an empty list.
    const auto roomOf = [](Target& t) -> arch::Element* {
        return t.storey().rooms().empty() ? nullptr : t.storey().rooms()[0];
    };
    const auto objectNamed = [](Target& t, const std::string& name) -> arch::Object* {
        for (arch::Object* object : t.storey().objects())
            if (object->typeName() == name) return object;
        return nullptr;
    };
    const Case cases[] = {
        {"node and node", Architecture::kCurrentProtoVersion,
         [&](proto::arch::Architecture& m) {
             setId(identifierOf(entry(storeyOf(m).mutable_nodes(), house.pathStartId)), house.cornerId);
         },
         house.cornerId,
         [](Target& t) -> arch::Element* {
             return nodeAt(t.storey(), {0, 0});
         },
         [](Target& t) -> arch::Element* {
             return nodeAt(t.storey(), {6, 0});
         },
         [&](Target& t) {
             arch::Node* corner = nodeAt(t.storey(), {0, 0});
             ASSERT_NE(corner->nodeList(), nullptr);
             EXPECT_EQ(corner->nodeList()->nodeCount(), 4u);
             // The sofa's second constraint names the shared id and must stay with the corner, the
             // holder that kept it.
             EXPECT_EQ(objectNamed(t, "sofa")->constraints2()[1].element, corner);
             // The path named a node that nothing held any longer: it found none, and
             // was left with too few nodes to stay.
             EXPECT_EQ(t.storey().findNodeList(Id(house.pathId)), nullptr);
         }},
        {"node and node list", Architecture::kCurrentProtoVersion,
         [&](proto::arch::Architecture& m) {
             setId(identifierOf(entry(storeyOf(m).mutable_node_lists(), house.contourId)), house.cornerId);
             // The room has to name the contour's new, shared id too. One number then stands for a
             // node in the contour's list and the sofa's constraint, and for a node list in the
             // room.
             entry(storeyOf(m).mutable_rooms(), house.roomId).mutable_contour_id()->set_value(house.cornerId);
         },
         house.cornerId,
         [](Target& t) -> arch::Element* {
             return nodeAt(t.storey(), {0, 0});
         },
         [&](Target& t) -> arch::Element* {
             return t.storey().rooms().empty() ? nullptr : t.storey().rooms()[0]->contour();
         },
         [&](Target& t) {
             arch::Node* corner = nodeAt(t.storey(), {0, 0});
             arch::Room* room = t.storey().rooms()[0];
             EXPECT_EQ(room->contour()->nodeCount(), 4u) << "the room's contour followed its list";
             EXPECT_EQ(corner->nodeList(), room->contour()) << "the list's names of nodes stayed on nodes";
             EXPECT_EQ(objectNamed(t, "sofa")->constraints2()[1].element, corner);
         }},
        {"room and object, named as a surface", Architecture::kCurrentProtoVersion,
         [&](proto::arch::Architecture& m) {
             // A surface may be any kind of element, so its lookup reaches the first holder, the
             // room. The lamp must therefore end up on the room even though the sofa carried the
             // same number in the file.
             setId(identifierOf(entry(storeyOf(m).mutable_objects(), house.sofaId)), house.roomId);
             entry(storeyOf(m).mutable_objects(), house.lampId)
                 .mutable_constraints2(0)
                 ->mutable_element_id()
                 ->set_value(house.roomId);
         },
         house.roomId, roomOf, [&](Target& t) -> arch::Element* { return objectNamed(t, "sofa"); },
         [&](Target& t) {
             arch::Element* room = t.storey().rooms()[0];
             EXPECT_EQ(objectNamed(t, "lamp")->constraints2()[0].element, room);
             EXPECT_EQ(objectNamed(t, "sofa")->constraints2()[0].element, room);
         }},
        {"room and object, named by an older file's attachment", 7,
         [&](proto::arch::Architecture& m) {
             setId(identifierOf(entry(storeyOf(m).mutable_objects(), house.sofaId)), house.roomId);
             proto::arch::Object& lamp = entry(storeyOf(m).mutable_objects(), house.lampId);
             // With the newer constraints cleared, the attachment is the lamp's one source of a
             // constraint, and the load has to build the new form from it.
             lamp.clear_constraints2();
             proto::arch::ObjectConstraint* attachment = lamp.mutable_constraint();
             math::toProto(math::Vector2<float>{0, 0}, attachment->mutable_position_from_center());
             attachment->set_node_anchor_side(0);
             attachment->mutable_object_id()->set_value(house.roomId);
         },
         house.roomId, roomOf, [&](Target& t) -> arch::Element* { return objectNamed(t, "sofa"); },
         [&](Target& t) {
             ASSERT_FALSE(objectNamed(t, "lamp")->constraints2().empty());
             // The attachment names an object, so the room is no candidate although it holds the
             // id first. The reference must follow the sofa to its new id.
             EXPECT_EQ(objectNamed(t, "lamp")->constraints2()[0].element, objectNamed(t, "sofa"));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        proto::arch::Architecture message = house.message;
        c.edit(message);
        Target target;
        // The file's version goes in with the message, since the last case depends on being read
        // as version 7. A failure is noted and the loop goes on, so one bad case does not hide the
        // others.
        if (!target.load(message, c.version)) {
            ADD_FAILURE() << "refused";
            continue;
        }
        arch::Element* first = c.first(target);
        arch::Element* later = c.later(target);
        // The reference checks below use the first room and the corner without testing for null,
        // so a missing holder has to end the case here.
        if (first == nullptr || later == nullptr) {
            ADD_FAILURE() << "a holder is missing";
            continue;
        }
        EXPECT_EQ(first->id(), Id(c.shared));
        EXPECT_GT(later->id().value(), house.highest) << "a new id, above every stored one";
        EXPECT_EQ(target.warningsWith("holds an id already taken and gets a new id; the first, "), 1u);
        // Ties the old id to the new one in the log: the line must hold the shared id directly
        // followed by the id the later holder now has.
        EXPECT_EQ(target.warningsWith(std::to_string(c.shared) + ", gets id " +
                                      std::to_string(later->id().value())),
                  1u);
        target.expectEveryElementFoundByItsId();
        c.references(target);
    }
}

// New ids start above every id the file names, held or not: a reference that found
// nothing must not come to find a renumbered element.
TEST(Architecture, NewIdsStartAboveEveryIdTheFileNames) {
    SmallHouse house;
    proto::arch::Architecture message = house.message;
    // Makes the one duplicate that calls for a new id. It also leaves the path's name for its
    // start node without a holder.
    setId(identifierOf(entry(storeyOf(message).mutable_nodes(), house.pathStartId)), house.cornerId);
    // The path also names the id after the highest held: it finds no node.
    const std::uint32_t unheld = house.highest + 1;
    proto::arch::NodeList& path = entry(storeyOf(message).mutable_node_lists(), house.pathId);
    // Were the highest id 40, the path would name 41. Numbering from the highest held id would
    // give 41 to the renumbered node, and the path would then wrongly take it in.
    path.add_node_ids()->set_value(unheld);

    Target target;
    ASSERT_TRUE(target.load(message));
    arch::Node* renumbered = nodeAt(target.storey(), {6, 0});
    ASSERT_NE(renumbered, nullptr);
    // In the same example the node gets 42, the first id above every name in the file, and 41
    // still finds nothing.
    EXPECT_EQ(renumbered->id(), Id(unheld + 1));
    EXPECT_EQ(target.storey().findNode(Id(unheld)), nullptr);
    EXPECT_EQ(target.storey().findNodeList(Id(house.pathId)), nullptr) << "left with one node, and removed";
    // One id was handed out during the load, so the next is 43. This shows that the building goes
    // on counting from the load's last id and not from the highest one stored.
    EXPECT_EQ(target.architecture().newId(), Id(unheld + 2));
}

} // namespace
