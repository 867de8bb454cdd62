// The storey's undoable creation and destruction: every operation undone gives back the
// saved storey it started from, and redone gives back the state it made, ids included.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Architecture/Annotations/Comment.h"
#include "Architecture/Annotations/CommentSnapshot.h"
#include "Architecture/Annotations/Plan.h"
#include "Architecture/Annotations/PlanSnapshot.h"
#include "Architecture/Annotations/Wire.h"
#include "Architecture/Annotations/WireSnapshot.h"
#include "Architecture/Commands/CommandType.h"
#include "Architecture/Commands/DestroyRoomCommand.h"
#include "Architecture/Objects/Object.h"
#include "Architecture/Objects/ObjectConstraintType.h"
#include "Architecture/Objects/ObjectSnapshot.h"
#include "Architecture/Rooms/Room.h"
#include "Architecture/Rooms/RoomSnapshot.h"
#include "Architecture/StoreyListener.h"
#include "Architecture/Tests/ObjectTestSupport.h"
#include "Architecture/Tests/StoreyCanonical.h"
#include "Architecture/Walls/ControlPoint.h"
#include "Architecture/architecture.pb.h"
#include "Platform/HeadlessUiServices.h"
#include "Platform/Linux/PlatformSpecificationsLinux.h"
#include "Platform/LogCapture.h"
#include "Platform/Tests/PlatformTestSupport.h"

namespace {

using model_test::Building;
using model_test::PlanBuilder;

using model_test::Canonical;
using model_test::canonical;
using model_test::difference;

// Equality decides; the text is built only on failure, where a minus marks an entry the storey
// lost and a plus one it gained. The first argument is then evaluated a second time, so it must be
// free of side effects: canonical(storey) merely saves again. Entries that differ only in how
// often they occur fail the comparison but leave the text empty, since difference looks for
// presence and not for counts.
#define EXPECT_SAME_STOREY(actual, expected)                                                                 \
    EXPECT_TRUE((actual) == (expected)) << difference(expected, actual)

// A closed square contour with a terrain room (hidden ceiling, named): A (0, 0), B (4, 0),
// C (4, 4), D (0, 4), each node added after the first of the ring, which therefore runs
// A-D-C-B; an open path E-F-G whose first node shares A's control point, a wire, two
// comments, a plan image, a roof carrying a chimney on its top, and a table with a
// material on the room's floor against the inner face of A's wall (A-D, its right side).
struct StoreyPlan {
    // Elements are made in the order they depend on each other: the contour before the path that
    // borrows A's point and before the room, the room before the table fastened to its floor. The
    // result is seven nodes on six control points, numbers the tests below count down from.
    explicit StoreyPlan(arch::Storey& storey) : build(storey) {
        contour = build.list(0.0f, true);
        a = build.node(contour, {0, 0});
        b = build.node(contour, {4, 0});
        c = build.node(contour, {4, 4});
        d = build.node(contour, {0, 4});
        path = build.list(0.0f, false);
        e = build.node(path, {0, 0}, a->controlPoint());
        f = build.node(path, {-3, 0});
        g = build.node(path, {-3, -3});
        room = storey.createRoomWithoutCommand(arch::RoomSnapshot(
            {storey.architecture()->newId(), arch::eElementTypeRoom, &storey}, contour->id(), "Garden"));
        room->setTerrainWithoutCommand(true);
        room->setCeilingVisibleWithoutCommand(false);
        room->setFloorMaterialWithoutCommand("grass");
        arch::WireSnapshot cable;
        cable.endPoint = {1, 2, 3};
        wire = storey.createWireWithoutCommand(cable);
        for (const char* text : {"door", "window"}) {
            arch::CommentSnapshot note;
            note.text = text;
            // Gives door 1 and window 2, as the size is read before the comment is added.
            note.number = static_cast<std::int32_t>(storey.comments().size() + 1);
            storey.createCommentWithoutCommand(note);
        }
        arch::PlanSnapshot image;
        image.typeName = "ground.png";
        image.opacity = 0.5f;
        plan = storey.createPlanWithoutCommand(image);
        // The roof's box is 1 high and stands at z 0, so its top is at z 1, where the chimney is
        // put.
        roof = storey.createObjectWithoutCommand(model("roof", arch::eObjectConstraintTypeRoof, {-5, 2, 0}));
        chimney =
            storey.createObjectWithoutCommand(model("chimney", arch::eObjectConstraintTypeFloor, {-5, 2, 1}));
        model_test::fasten(chimney, {{roof, "Top_sideOut", {}}});
        // The box reaches 0.5 to each side, so at x 0.6 the table's near face is at x 0.1, a short
        // way in from the line x 0 that the wall A-D follows.
        arch::ObjectSnapshot table = model("table", arch::eObjectConstraintTypeFloorItem, {0.6f, 2, 0});
        table.materials = {{"top", "oak"}};
        this->table = storey.createObjectWithoutCommand(table);
        // Fastened to two supports, so destroying either the room or A concerns the table.
        model_test::fasten(this->table, {{room, "floor", {}}, {a, "eNodeAnchorSideRight_side", {}}});
    }

    // Builds a box of side 1 centred on x and y 0 with its base at z 0. The centring matters: for
    // a floor object, a centre 2 cm off would already be reported when the object is created.
    static arch::ObjectSnapshot model(const std::string& typeName, arch::ObjectConstraintType constraintType,
                                      const math::Vector3<float>& position) {
        arch::ObjectSnapshot snapshot;
        snapshot.typeName = typeName;
        snapshot.constraintType = constraintType;
        snapshot.modelBox = {{-0.5f, -0.5f, 0.0f}, {0.5f, 0.5f, 1.0f}};
        snapshot.transform.position = position;
        return snapshot;
    }

    PlanBuilder build;
    arch::NodeList* contour;
    arch::NodeList* path;
    // Left null except in the cases whose prepare step fills them in.
    arch::NodeList* inner = nullptr;
    arch::NodeList* other = nullptr;
    // Plain pointers into the storey. Once an edit has destroyed an element its pointer is stale,
    // and an undo may make a new one, so tests take the id beforehand and look the element up
    // again.
    arch::Node *a, *b, *c, *d, *e, *f, *g;
    arch::Room* room;
    arch::Wire* wire;
    arch::Plan* plan;
    arch::Object* roof;
    arch::Object* chimney;
    arch::Object* table;
};

// For each case the saved state is taken before and after the edit, then undo, redo and a second
// undo are held against those two states. The pointers in the plan serve the preparation and the
// edit alone: after an undo they may be stale.
TEST(Storey, EveryEditUndoesToTheSavedStoreyAndRedoesToItsResult) {
    // The code of the last command pushed: the create or destroy command, or what follows
    // it (a node's registration with its point, the comments' renumbering).
    struct Case {
        const char* what;
        arch::CommandType lastCode;
        std::function<void(arch::Storey&, StoreyPlan&)> edit;
        // Adds to the plan before it is saved.
        std::function<void(StoreyPlan&)> prepare = {};
    };
    const Case cases[] = {
        {"destroy the room", arch::eCommandTypeDestroyRoom,
         [](arch::Storey& s, StoreyPlan& p) { s.destroyRoom(p.room); }},
        {"create a room on the path", arch::eCommandTypeCreateRoom,
         [](arch::Storey& s, StoreyPlan& p) {
             s.createRoom(arch::RoomSnapshot({arch::Id(), arch::eElementTypeRoom, &s}, p.path->id(), "Shed"));
         }},
        {"destroy a contour node", arch::eCommandTypeDestroyNode,
         [](arch::Storey& s, StoreyPlan& p) { s.destroyNode(p.b); }},
        {"destroy a node sharing its point", arch::eCommandTypeDestroyNode,
         [](arch::Storey& s, StoreyPlan& p) { s.destroyNode(p.a); }},
        {"destroy a shared control point", arch::eCommandTypeDestroyControlPoint,
         [](arch::Storey& s, StoreyPlan& p) { s.destroyControlPoint(p.a->controlPoint()); }},
        {"destroy the contour", arch::eCommandTypeDestroyNodeList,
         [](arch::Storey& s, StoreyPlan& p) { s.destroyNodeList(p.contour); }},
        {"destroy the contour with a free path inside it, the path first", arch::eCommandTypeDestroyNodeList,
         [](arch::Storey& s, StoreyPlan& p) {
             // Makes sure the inner path hangs on the contour before relying on it. A failed
             // assertion leaves only this lambda, and the loop then goes on with its own checks.
             ASSERT_EQ(p.inner->constraint().nodeList, p.contour);
             s.destroyNodeList(p.contour);
             EXPECT_EQ(s.nodeLists(), std::vector<arch::NodeList*>{p.path}) << "the inner path went too";
         },
         [](StoreyPlan& p) {
             p.inner = p.build.list(0.0f, false);
             p.build.node(p.inner, {1, 2});
             p.build.node(p.inner, {3, 2});
         }},
        {"destroy the path keeping its shared node", arch::eCommandTypeDestroyNodeList,
         [](arch::Storey& s, StoreyPlan& p) {
             const arch::Id f = p.f->controlPoint()->id();
             // E is named as the node to spare: A's point keeps its count of two, A and E,
             // although the list is destroyed.
             s.destroyNodeList(p.path, {p.e});
             EXPECT_EQ(s.findControlPoint(f), nullptr) << "a point left without nodes goes";
             EXPECT_EQ(p.a->controlPoint()->nodeCount(), 2u) << "the kept node stays on its point";
         }},
        {"destroy the path, whose end was a junction of a straight path", arch::eCommandTypeDestroyNodeList,
         [](arch::Storey& s, StoreyPlan& p) {
             const arch::Id junction = p.g->controlPoint()->id();
             s.destroyNodeList(p.path);
             EXPECT_EQ(s.findControlPoint(junction), nullptr);
             EXPECT_EQ(p.other->nodeCount(), 2u) << "the straight path is one segment there";
         },
         [](StoreyPlan& p) {
             // Three nodes along y -3, at x -5, -3 and -1, with the middle one on G's point. When
             // G goes, that point joins nothing but two halves of a straight line, so it is
             // removed with its node and three nodes become two.
             p.other = p.build.list(0.0f, false);
             p.build.node(p.other, {-5, -3});
             p.build.node(p.other, {-3, -3}, p.g->controlPoint());
             p.build.node(p.other, {-1, -3});
         }},
        {"destroy a path passing twice through one point, straight the second time",
         arch::eCommandTypeDestroyNodeList,
         [](arch::Storey& s, StoreyPlan& p) {
             s.destroyNodeList(p.other);
             EXPECT_EQ(s.nodeLists(), (std::vector<arch::NodeList*>{p.contour, p.path}));
         },
         [](StoreyPlan& p) {
             // (0, 8) → P → (4, 8) → (2, 10) → P → (2, 6), P at (2, 8): once its first
             // node goes, P holds a node in line with its neighbours, removed with P.
             p.other = p.build.list(0.0f, false);
             // The second pass goes (2, 10), (2, 8), (2, 6), all on x 2, so its node at P is the
             // one found in line. Removing P with it takes a node of the very list being
             // destroyed, which must then not be destroyed again.
             p.build.node(p.other, {0, 8});
             arch::ControlPoint* twice = p.build.node(p.other, {2, 8})->controlPoint();
             p.build.node(p.other, {4, 8});
             p.build.node(p.other, {2, 10});
             p.build.node(p.other, {2, 8}, twice);
             p.build.node(p.other, {2, 6});
         }},
        {"destroy the first segment of the path", arch::eCommandTypeDestroyNode,
         [](arch::Storey& s, StoreyPlan& p) { s.destroyNodes({p.e}); }},
        // G's point, left without nodes, goes last.
        {"destroy the last segment of the path", arch::eCommandTypeDestroyControlPoint,
         [](arch::Storey& s, StoreyPlan& p) { s.destroyNodes({p.f}); }},
        {"destroy a segment of the contour", arch::eCommandTypeOpenAfterNodeList,
         [](arch::Storey& s, StoreyPlan& p) { s.destroyNodes({p.c}); }},
        {"destroy every segment of the path", arch::eCommandTypeDestroyNodeList,
         [](arch::Storey& s, StoreyPlan& p) {
             s.destroyNodes({p.e, p.f});
         }},
        {"open the contour", arch::eCommandTypeOpenAfterNodeList,
         [](arch::Storey& s, StoreyPlan& p) { p.contour->openAfter(p.d); }},
        {"create a wire", arch::eCommandTypeCreateWire,
         [](arch::Storey& s, StoreyPlan&) {
             arch::WireSnapshot cable;
             cable.startPoint = {5, 5, 1};
             s.createWire(cable);
         }},
        {"destroy a wire", arch::eCommandTypeDestroyWire,
         [](arch::Storey& s, StoreyPlan& p) { s.destroyWire(p.wire); }},
        {"create a comment", arch::eCommandTypeNone,
         [](arch::Storey& s, StoreyPlan&) {
             // No number is given: the new comment is placed last, and the renumbering that
             // follows is what the group ends with.
             arch::CommentSnapshot note;
             note.text = "stairs";
             s.createComment(note);
         }},
        {"destroy the first comment", arch::eCommandTypeNone,
         [](arch::Storey& s, StoreyPlan&) { s.destroyComment(s.comments()[0]); }},
        {"create a plan over the plan", arch::eCommandTypeCreatePlan,
         [](arch::Storey& s, StoreyPlan&) {
             arch::PlanSnapshot image;
             image.typeName = "first floor.png";
             s.createPlan(image);
         }},
        {"destroy the plan", arch::eCommandTypeDestroyPlan,
         [](arch::Storey& s, StoreyPlan& p) { s.destroyPlan(p.plan); }},
        {"create an object on the room's floor", arch::eCommandTypeCreateObject,
         [](arch::Storey& s, StoreyPlan& p) {
             // The position has to agree with the constraint: the room spans 0 to 4 both ways, so
             // its middle is (2, 2), the place the floor constraint below stands for.
             arch::ObjectSnapshot chair =
                 StoreyPlan::model("chair", arch::eObjectConstraintTypeFloorItem, {2, 2, 0});
             // At the floor's reference point, the middle of the room.
             chair.constraints2 = {arch::ShallowObjectConstraint2(p.room->id(), "floor", {})};
             arch::Object* made = s.createObject(chair);
             ASSERT_NE(made, nullptr);
             EXPECT_EQ(p.room->objects().back(), made);
         }},
        {"destroy an object with materials", arch::eCommandTypeDestroyObject,
         [](arch::Storey& s, StoreyPlan& p) { s.destroyObject(p.table); }},
        {"destroy a roof and what it carries", arch::eCommandTypeDestroyObject,
         [](arch::Storey& s, StoreyPlan& p) { s.destroyObject(p.roof); }},
        {"create a node on a new point", arch::eCommandTypeRegisterNode,
         [](arch::Storey& s, StoreyPlan&) {
             s.createNode({9, 9}, 1u);
         }},
        {"create a node on the shared point", arch::eCommandTypeRegisterNode,
         [](arch::Storey& s, StoreyPlan& p) {
             // Naming an existing point makes the node join it: A's point then has three nodes, A,
             // E and the new one.
             arch::NodeSnapshot snapshot;
             snapshot.controlPointId = p.a->controlPoint()->id();
             s.createNode(snapshot);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Building building;
        arch::Storey& storey = building.storey();
        StoreyPlan plan(storey);
        // Must run before the state is saved, or the additions would look like part of the edit
        // and the undo could not match the saved state.
        if (c.prepare) c.prepare(plan);
        const auto before = canonical(storey);
        // A group of its own keeps the edit apart from anything pushed earlier: one undo covers
        // it, and the group's last child is the edit's last command.
        building.openGroup();
        c.edit(storey, plan);
        const auto& pushed = building.architecture.commandGroup()->children();
        ASSERT_FALSE(pushed.empty());
        EXPECT_EQ(pushed.back()->typeCode(), c.lastCode);
        const auto after = canonical(storey);
        // Without this an edit that does nothing would pass every comparison after it.
        EXPECT_NE(after, before) << "the edit changed nothing";
        building.history.undo();
        EXPECT_SAME_STOREY(canonical(storey), before);
        building.history.redo();
        EXPECT_SAME_STOREY(canonical(storey), after);
        // This undo runs after the commands have been redone, so it fails if a redo left them
        // holding something that belongs to the first run, such as a stale pointer.
        building.history.undo();
        EXPECT_SAME_STOREY(canonical(storey), before) << "a second undo";
    }
}

} // namespace

namespace {

// Gives the ids in the order the list runs, so that an expectation checks both which nodes are
// left and their order.
std::vector<arch::Id> idsOf(arch::NodeList* list) {
    std::vector<arch::Node*> nodes;
    list->appendNodes(nodes);
    std::vector<arch::Id> ids;
    for (arch::Node* node : nodes) ids.push_back(node->id());
    return ids;
}

// A node stands for the segment from it to the next node. What goes with the segment depends on
// where it lies: its first node at the start of an open list, its last node at the end, no node at
// all in a closed list, which is opened instead, and the whole list when no segment is left.
TEST(Storey, DestroyNodesRemovesTheSegmentStartingAtEachNode) {
    {
        SCOPED_TRACE("first node of an open list");
        Building building;
        StoreyPlan plan(building.storey());
        const arch::Id e = plan.e->id();
        // E-F goes and F-G stays, so E is the node left without a segment.
        building.storey().destroyNodes({plan.e});
        EXPECT_EQ(building.storey().findNode(e), nullptr);
        EXPECT_EQ(idsOf(plan.path), (std::vector<arch::Id>{plan.f->id(), plan.g->id()}));
    }
    {
        SCOPED_TRACE("middle node of an open list");
        Building building;
        StoreyPlan plan(building.storey());
        const arch::Id g = plan.g->id();
        const arch::Id point = plan.g->controlPoint()->id();
        // F still ends E-F, so removing F-G takes G, not F.
        building.storey().destroyNodes({plan.f});
        EXPECT_EQ(building.storey().findNode(g), nullptr);
        EXPECT_EQ(building.storey().findControlPoint(point), nullptr) << "G's point held nothing else";
        EXPECT_EQ(idsOf(plan.path), (std::vector<arch::Id>{plan.e->id(), plan.f->id()}));
    }
    {
        SCOPED_TRACE("node of a closed list");
        Building building;
        StoreyPlan plan(building.storey());
        const arch::Id room = plan.room->id();
        // The ring runs A-D-C-B, so C starts the segment C-B. Opening there gives B-A-D-C: four
        // nodes, three segments.
        building.storey().destroyNodes({plan.c});
        EXPECT_FALSE(plan.contour->isClosed());
        EXPECT_EQ(plan.contour->nodeCount(), 4u) << "opening removes a segment, not a node";
        EXPECT_EQ(plan.contour->firstNode(), plan.b) << "the list now starts after the node";
        EXPECT_EQ(building.storey().findRoom(room), nullptr) << "an open list carries no room";
    }
    {
        SCOPED_TRACE("both segments of a path");
        Building building;
        StoreyPlan plan(building.storey());
        const arch::Id path = plan.path->id();
        building.storey().destroyNodes({plan.e, plan.f});
        EXPECT_EQ(building.storey().findNodeList(path), nullptr);
        EXPECT_EQ(plan.a->controlPoint()->nodeCount(), 1u) << "the shared point keeps the contour's node";
        EXPECT_EQ(building.storey().controlPoints().size(), 4u) << "F's and G's points went with their nodes";
    }
    {
        // The spur's last node goes with its list, and the junction it leaves continues
        // the other path straight: that junction is removed with its node, which the
        // input also names. That node is deleted and must not be visited again.
        SCOPED_TRACE("a spur and the segment of a straight path it met");
        Building building;
        arch::Storey& storey = building.storey();
        PlanBuilder build(storey);
        // Four points in all: (6, -2), (6, 0) and (6, 2) on the straight path and (8, 0) at the
        // spur's free end. The spur's other end borrows Z's point.
        arch::NodeList* wall = build.list();
        arch::Node* m1 = build.node(wall, {6, -2});
        arch::Node* z = build.node(wall, {6, 0});
        arch::Node* m3 = build.node(wall, {6, 2});
        arch::NodeList* spur = build.list();
        arch::Node* l1 = build.node(spur, {8, 0});
        build.node(spur, {6, 0}, z->controlPoint());
        const arch::Id junction = z->controlPoint()->id();
        const arch::Id spurId = spur->id();
        // The expected result needs the spur to go before Z's own segment is dealt with: Z then
        // lies idle on a straight line and is removed, leaving M1 joined to M3. Were Z-M3 removed
        // first, M3 would go instead and M1-Z would stay.
        storey.destroyNodes({z, l1});
        EXPECT_EQ(storey.findNodeList(spurId), nullptr);
        EXPECT_EQ(storey.findControlPoint(junction), nullptr);
        EXPECT_EQ(idsOf(wall), (std::vector<arch::Id>{m1->id(), m3->id()}));
        EXPECT_EQ(storey.controlPoints().size(), 2u);
    }
}

TEST(Storey, CommentsKeepTheirOrderAndAreNumberedOneToN) {
    Building building;
    arch::Storey& storey = building.storey();
    // Two comments share number 2 (as a file may hold them): the lower id goes first.
    std::vector<arch::Comment*> made;
    // Numbers are kept as given here. The text repeats the number, so a comment can still be
    // recognised by its first number after it has been renumbered.
    for (std::int32_t number : {5, 2, 2, 9}) {
        arch::CommentSnapshot note;
        note.number = number;
        note.text = std::to_string(number);
        made.push_back(storey.createCommentWithoutCommand(note));
    }
    arch::CommentSnapshot added;
    added.text = "new";
    // Creating renumbers by number, then id: the two 2s become 1 and 2, the 5 becomes 3, the 9
    // becomes 4 and the new one 5. Destroying the former 5 closes the gap, so the 9 ends as 3 and
    // the new one as 4.
    arch::Comment* fresh = storey.createComment(added);
    ASSERT_NE(fresh, nullptr);
    storey.destroyComment(made[0]);
    EXPECT_EQ(made[1]->number(), 1);
    EXPECT_EQ(made[2]->number(), 2);
    EXPECT_EQ(made[3]->number(), 3);
    EXPECT_EQ(fresh->number(), 4) << "a new comment comes last";
    // Both operations went into the group the building starts with, as none is opened between
    // them.
    building.history.undo();
    ASSERT_EQ(storey.comments().size(), 4u);
    std::vector<std::pair<std::string, std::int32_t>> numbers;
    // Read from the storey and not through made, whose first entry points to a comment that was
    // destroyed.
    for (arch::Comment* comment : storey.comments()) numbers.emplace_back(comment->text(), comment->number());
    std::sort(numbers.begin(), numbers.end());
    EXPECT_EQ(numbers,
              (std::vector<std::pair<std::string, std::int32_t>>{{"2", 2}, {"2", 2}, {"5", 5}, {"9", 9}}))
        << "one undo takes back the creation, the deletion and both renumberings";
}

TEST(Storey, ANewPlanReplacesTheOldOneAndUndoBringsItBack) {
    struct Listener : arch::StoreyListener {
        void planDestroyed(arch::Plan* plan) override { destroyed.push_back(plan->typeName()); }
        std::vector<std::string> destroyed;
    } listener;
    Building building;
    arch::Storey& storey = building.storey();
    storey.addListener(&listener);
    arch::PlanSnapshot first;
    first.typeName = "old.png";
    const arch::Id oldId = storey.createPlanWithoutCommand(first)->id();
    building.openGroup();
    arch::PlanSnapshot second;
    second.typeName = "new.png";
    arch::Plan* made = storey.createPlan(second);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(storey.plan(), made);
    EXPECT_EQ(listener.destroyed, (std::vector<std::string>{"old.png"}));
    EXPECT_EQ(building.architecture.findElement(oldId), nullptr);
    // Destroys new.png, which the listener also hears, and makes old.png again under its old id.
    building.history.undo();
    ASSERT_NE(storey.plan(), nullptr);
    EXPECT_EQ(storey.plan()->typeName(), "old.png");
    EXPECT_EQ(storey.plan()->id(), oldId);

    // Made directly over an existing plan, the old one is announced and deleted too.
    storey.createPlanWithoutCommand(second);
    EXPECT_EQ(listener.destroyed, (std::vector<std::string>{"old.png", "new.png", "old.png"}));
    // Counted over all elements, because plan() alone could not show an old plan still registered.
    std::size_t plans = 0;
    for (arch::Element* element : storey.elements()) plans += element->asPlan() != nullptr ? 1 : 0;
    EXPECT_EQ(plans, 1u);
    storey.removeListener(&listener);
}

// The report reaches the user through the platform's pop-up: the Linux facade runs in a
// home and data folders of its own, with a user interface that records what it is asked.
TEST(Storey, AnObjectNotCentredInItsModelIsReportedAndMadeAnyway) {
    struct Case {
        const char* what;
        math::AABB3<float> box;
        // An int and not the enum, so that a case can pass -1, a type the catalogue does not know.
        int constraintType;
        bool reported;
    };
    // Both x bounds are 0.01, so the centre is 0.01 with no rounding: the limit itself, still
    // accepted.
    const math::AABB3<float> offByOneCm{{0.01f, 0.0f, 0.0f}, {0.01f, 0.0f, 1.0f}};
    // The centre is at (-0.98 + 1.02) / 2 = 0.02 in x, past the limit, and at 0 in y.
    const math::AABB3<float> offByTwoCm{{-0.98f, -1.0f, 0.0f}, {1.02f, 1.0f, 1.0f}};
    // The type decides whether the box is checked: the same 2 cm are reported for a floor object
    // or an unknown type but not for one in a wall, and an empty box is reported for a floor item
    // but not for a point.
    const Case cases[] = {
        {"centre 1 cm off", offByOneCm, arch::eObjectConstraintTypeFloor, false},
        {"centre 2 cm off", offByTwoCm, arch::eObjectConstraintTypeFloor, true},
        {"centre 2 cm off, type unknown to the catalogue", offByTwoCm, -1, true},
        {"empty model box", {}, arch::eObjectConstraintTypeFloorItem, true},
        {"set in a wall", offByTwoCm, arch::eObjectConstraintTypeInWall, false},
        {"placed as a point", {}, arch::eObjectConstraintTypePoint, false},
    };
    const std::string message = "Object \"sofa\" is not centered in the mod file (1 cm difference tolerance)";
    // Set up before the facade, so that the facade starts in the isolated folders, and torn down
    // after it.
    velmora_test::IsolatedEnvironment isolated;
    platform::PlatformSpecificationsLinux facade;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        platform::HeadlessUiServices ui;
        facade.setUiServices(&ui);
        Building building;
        arch::ObjectSnapshot snapshot;
        snapshot.typeName = "sofa";
        snapshot.modelBox = c.box;
        snapshot.constraintType = c.constraintType;
        platform::ScopedLogCapture capture;
        EXPECT_NE(building.storey().createObjectWithoutCommand(snapshot), nullptr);
        EXPECT_EQ(capture.contains(platform::kLogWarning, message), c.reported);
        if (c.reported) {
            ASSERT_EQ(ui.requests.size(), 1u);
            EXPECT_EQ(ui.requests[0].operation, "showPopup");
            EXPECT_EQ(ui.requests[0].arguments, (std::vector<std::string>{"Error", message}));
        } else {
            EXPECT_TRUE(ui.requests.empty());
        }
        // The facade outlives ui, which ends with this pass of the loop, and must not keep a
        // pointer to it.
        facade.setUiServices(nullptr);
    }
}

TEST(Storey, DestroyingARoofTakesWhatItCarriesAndUndoBringsBothBack) {
    Building building;
    arch::Storey& storey = building.storey();
    StoreyPlan plan(storey);
    const arch::Id roof = plan.roof->id();
    const arch::Id chimney = plan.chimney->id();
    const auto carried = model_test::shallow(plan.chimney);
    building.openGroup();
    storey.destroyObject(plan.roof);
    storey.destroyObject(plan.table);
    EXPECT_EQ(storey.findObject(roof), nullptr);
    EXPECT_EQ(storey.findObject(chimney), nullptr);
    EXPECT_TRUE(plan.room->objects().empty());
    EXPECT_TRUE(plan.a->objects().empty());
    building.history.undo();
    ASSERT_NE(storey.findObject(roof), nullptr);
    ASSERT_NE(storey.findObject(chimney), nullptr);
    EXPECT_EQ(model_test::shallow(storey.findObject(chimney)), carried);
    EXPECT_EQ(storey.findObject(roof)->objects(), std::vector<arch::Object*>{storey.findObject(chimney)});
    // The table's id was not kept, so it is found by its type name, which only one object in the
    // plan has.
    arch::Object* table = nullptr;
    for (arch::Object* object : storey.objects())
        if (object->typeName() == "table") table = object;
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->materials(), (std::map<std::string, std::string>{{"top", "oak"}}))
        << "the emptied materials come back";
    EXPECT_EQ(plan.room->objects(), std::vector<arch::Object*>{table});
    EXPECT_EQ(plan.a->objects(), std::vector<arch::Object*>{table});
    EXPECT_EQ(storey.findObject(roof)->transform().position, (math::Vector3<float>{-5.0f, 2.0f, 0.0f}));
}

// Two rooms destroyed by their own commands in one gesture: undoing the gesture must
// make each room again from the snapshot its command took, under its id, on its
// contour, with its name, and only those two.
TEST(DestroyRoomCommand, UndoMakesEachRoomAgainFromItsOwnSnapshot) {
    Building building;
    arch::Storey& storey = building.storey();
    PlanBuilder build(storey);
    struct Made {
        arch::NodeList* contour;
        arch::Id id;
        std::string name;
    };
    std::vector<Made> made;
    // The contours span x 0 to 4 and 10 to 14, so they share no point and each room depends on its
    // own contour alone.
    for (const auto& [x, name] : {std::pair<float, const char*>{0.0f, "Kitchen"}, {10.0f, "Hall"}}) {
        arch::NodeList* contour = build.list(0.0f, true);
        for (math::Vector2<float> corner : {math::Vector2<float>{0, 0}, {4, 0}, {4, 4}, {0, 4}})
            build.node(contour, {x + corner.x, corner.y});
        arch::Room* room = storey.createRoomWithoutCommand(arch::RoomSnapshot(
            {building.architecture.newId(), arch::eElementTypeRoom, &storey}, contour->id(), name));
        ASSERT_NE(room, nullptr);
        made.push_back({contour, room->id(), name});
    }
    building.openGroup();
    // The commands are pushed directly, without destroyRoom, and each is given the room while it
    // still exists, as it takes its snapshot from it.
    for (const Made& m : made)
        building.architecture.pushCommand(
            std::make_unique<arch::DestroyRoomCommand>(storey.findRoom(m.id), &storey));
    EXPECT_TRUE(storey.rooms().empty());

    // The second round undoes commands that have already been redone, so a snapshot used up or
    // altered by the first undo would show.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round == 0 ? "first undo" : "undo after a redo");
        building.history.undo();
        ASSERT_EQ(storey.rooms().size(), made.size());
        for (const Made& m : made) {
            SCOPED_TRACE(m.name);
            arch::Room* back = storey.findRoom(m.id);
            ASSERT_NE(back, nullptr);
            EXPECT_EQ(back->name(), m.name);
            // The contour pointers stay good throughout, because only rooms are destroyed; the
            // rooms themselves are found by id.
            EXPECT_EQ(back->contour(), m.contour);
            EXPECT_EQ(m.contour->room(), back);
        }
        building.history.redo();
        EXPECT_TRUE(storey.rooms().empty());
    }
}

TEST(Storey, DestroyingAContourRecordsItsObjectOnce) {
    Building building;
    arch::Storey& storey = building.storey();
    StoreyPlan plan(storey);
    // The table rests on the room's floor and against A's wall: the room goes first, and
    // records it with the floor; A, destroyed next, finds it recorded.
    storey.destroyNodeList(plan.contour);
    ASSERT_EQ(storey.detachedObjects().size(), 1u);
    EXPECT_EQ(storey.detachedObjects()[0].object, plan.table);
    EXPECT_EQ(storey.detachedObjects()[0].surface.name, "floor") << "the room's record comes first";
    // The table itself still exists: destroying its supports only records it and strips its
    // constraints, and nothing in this test re-places it.
    EXPECT_TRUE(plan.table->constraints2().empty()) << "neither the room nor A holds it";
}

} // namespace
