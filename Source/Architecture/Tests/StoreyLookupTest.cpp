// The storey's lookups by id against a search of its lists (first listed wins, ids shared
// or missing), through random edits, undo and redo and the teardown; the dependency each
// lookup records; the readers of a list or tree revision that is changed again before
// they read it; and the wall queue's bookkeeping.

#include <gtest/gtest.h>

#include <functional>
#include <iterator>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "Architecture/Annotations/Comment.h"
#include "Architecture/Annotations/CommentSnapshot.h"
#include "Architecture/Annotations/Wire.h"
#include "Architecture/Annotations/WireSnapshot.h"
#include "Architecture/Objects/Object.h"
#include "Architecture/Objects/ObjectConstraintType.h"
#include "Architecture/Objects/ObjectSnapshot.h"
#include "Architecture/Rooms/Room.h"
#include "Architecture/Rooms/RoomSnapshot.h"
#include "Architecture/Tests/ModelTestSupport.h"
#include "Architecture/Walls/ControlPoint.h"
#include "Architecture/Walls/Node.h"
#include "Architecture/Walls/NodeList.h"
#include "Architecture/Walls/NodeListSnapshot.h"
#include "Architecture/Walls/NodeSnapshot.h"

namespace {

using arch::Id;
using arch::Storey;
using model_test::Building;
using model_test::FakeElement;
using model_test::FakeObject;
using model_test::PlanBuilder;
using model_test::Probe;

// What a search of the list finds: the first element listed with the id.
template <typename E> E* searched(const std::vector<E*>& list, Id id) {
    // Relies on list order, so with elements listed as 501, 500, 500 a search for 500 gives the
    // middle one. An empty list or an unlisted id gives null, which the lookups must also return.
    for (E* element : list)
        if (element->id() == id) return element;
    return nullptr;
}

// Every lookup answers as a search of its list would, for each of `ids` and every id
// the storey holds.
void expectLookupsAgreeWithTheLists(Storey& storey, std::vector<Id> ids) {
    // `ids` is taken by value, so the caller's list stays as it was. An id that is already in it,
    // or that several elements share, is just checked more than once.
    for (arch::Element* element : storey.elements()) ids.push_back(element->id());
    for (Id id : ids) {
        SCOPED_TRACE("id " + std::to_string(id.value()));
        // Each lookup is held against its own list, because a shared id can have different right
        // answers: a wire from the storey-wide lookup and a node from the node lookup.
        EXPECT_EQ(storey.findElement(id), searched(storey.elements(), id));
        EXPECT_EQ(storey.findNode(id), searched(storey.nodes(), id));
        EXPECT_EQ(storey.findNodeList(id), searched(storey.nodeLists(), id));
        EXPECT_EQ(storey.findRoom(id), searched(storey.rooms(), id));
        EXPECT_EQ(storey.findObject(id), searched(storey.objects(), id));
        EXPECT_EQ(storey.findWire(id), searched(storey.wires(), id));
        EXPECT_EQ(storey.findComment(id), searched(storey.comments(), id));
    }
}

arch::Node* makeNode(Storey& storey, Id id) {
    arch::NodeSnapshot snapshot;
    snapshot.element.id = id;
    return storey.createNodeWithoutCommand(snapshot);
}

arch::NodeList* makeList(Storey& storey, Id id) {
    return storey.createNodeListWithoutCommand(
        arch::NodeListSnapshot({id, arch::eElementTypeNodeList, &storey}, false));
}

arch::Wire* makeWire(Storey& storey, Id id) {
    arch::WireSnapshot snapshot;
    snapshot.element.id = id;
    return storey.createWireWithoutCommand(snapshot);
}

arch::Comment* makeComment(Storey& storey, Id id) {
    arch::CommentSnapshot snapshot;
    snapshot.element.id = id;
    return storey.createCommentWithoutCommand(snapshot);
}

// One kind of element as the random edits make and destroy it.
struct Kind {
    const char* name;
    std::function<arch::Element*(Storey&, Id)> make;
    // Casts the base pointer down to its kind, so it must be given an element that the same
    // entry's `make` returned.
    std::function<void(Storey&, arch::Element*)> destroy;
};

const Kind kKinds[] = {
    {"node", [](Storey& s, Id id) -> arch::Element* { return makeNode(s, id); },
     [](Storey& s, arch::Element* e) { s.destroyNodeWithoutCommand(e->asNode()); }},
    {"node list", [](Storey& s, Id id) -> arch::Element* { return makeList(s, id); },
     [](Storey& s, arch::Element* e) { s.destroyNodeListWithoutCommand(e->asNodeList()); }},
    {"room",
     [](Storey& s, Id id) -> arch::Element* {
         // On a contour of its own, which is never destroyed while the room stands.
         arch::NodeList* contour = makeList(s, s.architecture()->newId());
         // Just the room is returned, so the contour never enters the test's `live` lists and no
         // random step can pick it for destruction. It stays in the storey, where the lookups are
         // checked against it too.
         return s.createRoomWithoutCommand(
             arch::RoomSnapshot({id, arch::eElementTypeRoom, &s}, contour->id()));
     },
     [](Storey& s, arch::Element* e) { s.destroyRoomWithoutCommand(e->asRoom()); }},
    {"object", [](Storey& s, Id id) -> arch::Element* { return new FakeObject(&s, id); },
     [](Storey& s, arch::Element* e) { s.destroyObjectWithoutCommand(e->asObject(), false); }},
    {"wire", [](Storey& s, Id id) -> arch::Element* { return makeWire(s, id); },
     [](Storey& s, arch::Element* e) { s.destroyWireWithoutCommand(e->asWire()); }},
    {"comment", [](Storey& s, Id id) -> arch::Element* { return makeComment(s, id); },
     [](Storey& s, arch::Element* e) { s.destroyCommentWithoutCommand(e->asComment()); }},
    {"plain element",
     [](Storey& s, Id id) -> arch::Element* {
         auto* element = new FakeElement(&s, id);
         // Unlike the object above, whose construction alone lists it, a plain element has to be
         // registered by hand.
         s.registerElement(element);
         return element;
     },
     [](Storey& s, arch::Element* e) {
         // Unregistering comes before the delete, so that the storey's list never holds a pointer
         // to a deleted element.
         s.unregisterElement(e);
         delete e;
     }},
};

TEST(Storey, LookupsAgreeWithASearchOfTheListsThroughRandomEdits) {
    // A few ids for many elements, so that ids are shared across kinds and within one,
    // and the no-id value (wires and comments made with it get a new id).
    const std::vector<Id> pool{Id(500), Id(501), Id(502), Id()};
    // Fixed seeds make a failing sequence repeatable, and the trace names the seed that led to it.
    for (unsigned seed : {1u, 2u, 3u}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        Building building;
        Storey& storey = building.storey();
        std::mt19937 random(seed);
        const auto pick = [&random](std::size_t n) {
            // The bounds are inclusive, so this gives 0 to n - 1. `n` must be at least 1, since 0
            // - 1 would wrap round to the largest size.
            return std::uniform_int_distribution<std::size_t>(0, n - 1)(random);
        };
        // What each kind made and has not destroyed, in making order.
        std::vector<std::vector<arch::Element*>> live(std::size(kKinds));
        for (int step = 0; step < 150; ++step) {
            const std::size_t k = pick(std::size(kKinds));
            // A reference, so that the push and the erase below change `live` itself.
            std::vector<arch::Element*>& made = live[k];
            // The empty check comes first, so that the branch below always has something to
            // destroy. Otherwise 0, 1 and 2 out of 0 to 4 make an element, three times in five, so
            // the storey tends to grow while still losing elements often.
            if (made.empty() || pick(5) < 3) {
                made.push_back(kKinds[k].make(storey, pool[pick(pool.size())]));
            } else {
                // Most often the first made, which hands its id on to the next one.
                const std::size_t at = pick(2) == 0 ? 0 : pick(made.size());
                // Index 0 is chosen half the time outright and can also come from the second draw:
                // with four elements live, its chance is 1/2 + 1/2 x 1/4 = 5/8. The destroy reads
                // `made[at]`, so it has to precede the erase.
                kKinds[k].destroy(storey, made[at]);
                // Erasing in place keeps the making order, so index 0 remains the oldest element
                // of its kind.
                made.erase(made.begin() + static_cast<std::ptrdiff_t>(at));
            }
            expectLookupsAgreeWithTheLists(storey, pool);
            // The expectations in the helper do not end the test by themselves. Stopping here
            // names the first step at which a lookup and its list part, rather than repeating the
            // failure for the steps that follow.
            if (HasFailure()) FAIL() << "after step " << step << " (" << kKinds[k].name << ")";
        }
        // The pointers left in `live` must not be used from here on.
        storey.destroyAllElements();
        expectLookupsAgreeWithTheLists(storey, pool);
        // Agreement with the lists alone would also hold if some elements had been left listed, so
        // the absence of the pool's ids is checked directly.
        for (Id id : pool) EXPECT_EQ(storey.findElement(id), nullptr);
    }
}

TEST(Storey, OfElementsSharingAnIdTheFirstListedIsFound) {
    Building building;
    Storey& storey = building.storey();
    const Id shared(500);
    arch::Node* first = makeNode(storey, shared);
    // Made between the two nodes on purpose: the storey lists first, wire, second, so once the
    // first node goes the wire leads the storey-wide list while the second node leads the nodes.
    arch::Wire* wire = makeWire(storey, shared);
    arch::Node* second = makeNode(storey, shared);
    EXPECT_EQ(storey.findNode(shared), first);
    EXPECT_EQ(storey.findWire(shared), wire) << "each kind looks in its own list";
    EXPECT_EQ(storey.findElement(shared), first);

    storey.destroyNodeWithoutCommand(first);
    EXPECT_EQ(storey.findNode(shared), second) << "the next one listed takes the first's place";
    EXPECT_EQ(storey.findElement(shared), wire);
    arch::Node* third = makeNode(storey, shared);
    EXPECT_EQ(storey.findNode(shared), second) << "one made later is listed after it";
    // Removing an element that is not the one found must leave the answer alone.
    storey.destroyNodeWithoutCommand(third);
    EXPECT_EQ(storey.findNode(shared), second);
    storey.destroyNodeWithoutCommand(second);
    EXPECT_EQ(storey.findNode(shared), nullptr);
    EXPECT_EQ(storey.findElement(shared), wire);
}

TEST(Storey, LookupsFindWhatUndoAndRedoBringBack) {
    Building building;
    Storey& storey = building.storey();
    PlanBuilder plan(storey);
    arch::NodeList* contour = plan.list(0.0f, true);
    for (math::Vector2<float> p : {math::Vector2<float>{0, 0}, {4, 0}, {4, 3}}) plan.node(contour, p);

    // The contour was made before this group opens, so undoing the group leaves it standing for
    // the room that redo brings back.
    building.openGroup();
    std::vector<Id> made;
    // Ids are kept rather than pointers, because an element brought back need not be the same
    // object. The order matters below: 0 is the node, 1 the node list, 2 the room, 3 the wire, 4
    // the comment and 5 the object.
    made.push_back(storey.createNode({9, 9}, 0u)->id());
    made.push_back(storey.createNodeList()->id());
    made.push_back(
        storey.createRoom(arch::RoomSnapshot({Id(), arch::eElementTypeRoom, &storey}, contour->id()))->id());
    made.push_back(storey.createWire(arch::WireSnapshot())->id());
    made.push_back(storey.createComment(arch::CommentSnapshot())->id());
    arch::ObjectSnapshot chair;
    chair.constraintType = arch::eObjectConstraintTypePoint;
    chair.modelBox = {{-0.5f, -0.5f, 0.0f}, {0.5f, 0.5f, 1.0f}};
    made.push_back(storey.createObject(chair)->id());
    const auto expectAll = [&](bool found) {
        for (Id id : made) {
            SCOPED_TRACE("id " + std::to_string(id.value()));
            arch::Element* element = storey.findElement(id);
            // A failed assertion returns from this lambda only, not from the test. It also guards
            // the dereference below, which is skipped when nothing should be found.
            ASSERT_EQ(element != nullptr, found);
            if (found) {
                EXPECT_EQ(element->id(), id);
            }
        }
        expectLookupsAgreeWithTheLists(storey, made);
    };
    expectAll(true);
    building.history.undo();
    expectAll(false);
    building.history.redo();
    expectAll(true);

    // Destroyed by commands, then given back.
    building.openGroup();
    // Each element is looked up afresh, since undo and redo have run since it was made.
    // Destruction goes in the reverse of the making order.
    storey.destroyObject(storey.findObject(made[5]));
    storey.destroyComment(storey.findComment(made[4]));
    storey.destroyWire(storey.findWire(made[3]));
    storey.destroyRoom(storey.findRoom(made[2]));
    storey.destroyNodeList(storey.findNodeList(made[1]));
    storey.destroyNode(storey.findNode(made[0]));
    expectAll(false);
    // Takes back the second group alone. Had it reached the creations in the first group as well,
    // the elements would still be missing.
    building.history.undo();
    expectAll(true);
}

// Each lookup follows the list it reads, and only that one; a node's lookup follows the
// node found.
TEST(Storey, EachLookupRecordsTheListItReads) {
    struct Case {
        const char* name;
        std::function<void(Storey&)> lookup;
        std::function<void(Storey&)> addOfItsKind;
    };
    // No element made here has this id, so a lookup finds nothing both before and after an
    // addition. It must still go stale, because an element added to the list could have been the
    // answer.
    const Id unknown(900);
    // Nodes are absent from this table because their lookup follows the node found rather than the
    // list; they are checked after the loop.
    const Case cases[] = {
        {"node list", [&](Storey& s) { s.findNodeList(unknown); }, [](Storey& s) { makeList(s, Id(600)); }},
        {"room", [&](Storey& s) { s.findRoom(unknown); },
         [](Storey& s) {
             s.createRoomWithoutCommand(
                 arch::RoomSnapshot({Id(600), arch::eElementTypeRoom, &s}, makeList(s, Id(601))->id()));
         }},
        {"object", [&](Storey& s) { s.findObject(unknown); }, [](Storey& s) { new FakeObject(&s, Id(600)); }},
        {"wire", [&](Storey& s) { s.findWire(unknown); }, [](Storey& s) { makeWire(s, Id(600)); }},
        {"comment", [&](Storey& s) { s.findComment(unknown); }, [](Storey& s) { makeComment(s, Id(600)); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Building building;
        Storey& storey = building.storey();
        Probe lookup([&] { c.lookup(storey); });
        Probe anyElement([&] { storey.findElement(unknown); });
        // A plain element enters no kind's list.
        storey.registerElement(new FakeElement(&storey, Id(700)));
        // The plain element changes the storey-wide list and no other, so the two probes must
        // differ here.
        EXPECT_FALSE(lookup.isStale());
        EXPECT_TRUE(anyElement.isStale());
        c.addOfItsKind(storey);
        EXPECT_TRUE(lookup.isStale());
    }

    Building building;
    Storey& storey = building.storey();
    arch::Node* node = makeNode(storey, Id(600));
    Probe nodeLookup([&] { storey.findNode(Id(600)); });
    makeNode(storey, Id(601));
    // A second node with the looked-up id is listed after the first, so the answer does not change
    // and the probe must stay fresh.
    makeNode(storey, Id(600));
    EXPECT_FALSE(nodeLookup.isStale()) << "other nodes come and go unseen";
    // Now the answer does change, from this node to the later one with id 600.
    storey.destroyNodeWithoutCommand(node);
    EXPECT_TRUE(nodeLookup.isStale()) << "the node found is gone";
}

// A list or tree revision changed twice may skip marking its readers the second time,
// since they are all marked already; a reader that first read it in between is not, and
// must be told of the second change.
TEST(Storey, AReaderThatFirstReadsBetweenTwoChangesIsToldOfTheSecond) {
    struct Case {
        const char* name;
        std::function<void(Storey&)> read;
        std::function<void(Storey&)> change;
    };
    const math::AABB2<float> everywhere{{-100, -100}, {100, 100}};
    // Taken by the removals without reading the list, which would mark its readers.
    std::vector<arch::Comment*> notes;
    const Case cases[] = {
        {"elements", [](Storey& s) { s.elements(); },
         [](Storey& s) { s.registerElement(new FakeElement(&s, s.architecture()->newId())); }},
        {"nodes", [](Storey& s) { s.nodes(); }, [](Storey& s) { makeNode(s, s.architecture()->newId()); }},
        {"node lists", [](Storey& s) { s.nodeLists(); },
         [](Storey& s) { makeList(s, s.architecture()->newId()); }},
        {"objects", [](Storey& s) { s.objects(); },
         [](Storey& s) { new FakeObject(&s, s.architecture()->newId()); }},
        {"wires", [](Storey& s) { s.wires(); }, [](Storey& s) { makeWire(s, Id()); }},
        {"comments, changed by removals", [](Storey& s) { s.comments(); },
         [&notes](Storey& s) {
             // The pointer is dropped straight after the destruction, so the next removal takes a
             // comment that still exists.
             s.destroyCommentWithoutCommand(notes.back());
             notes.pop_back();
         }},
        {"the node tree",
         [&](Storey& s) {
             std::vector<arch::Node*> out;
             s.queryNodes(everywhere, out);
         },
         [](Storey& s) { s.markNodeDirty(s.nodes().front()); }},
        {"the node-list tree",
         [&](Storey& s) {
             std::vector<arch::NodeList*> out;
             s.queryNodeLists(everywhere, out);
         },
         [](Storey& s) { s.markNodeListDirty(s.nodeLists().front()); }},
        {"the object tree",
         [&](Storey& s) {
             std::vector<arch::Object*> out;
             s.queryObjects(everywhere, out, -100.0f, 200.0f);
         },
         [](Storey& s) { s.markObjectDirty(s.objects().front()); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Building building;
        Storey& storey = building.storey();
        PlanBuilder plan(storey);
        arch::NodeList* path = plan.list();
        plan.node(path, {0, 0});
        plan.node(path, {2, 0});
        // With the path and its nodes, this gives the tree cases a first element to mark dirty;
        // `front()` needs a list that is not empty.
        new FakeObject(&storey, building.architecture.newId());
        // The pointers from the previous case belong to a building that is gone. The removal case
        // captures `notes` by reference, so it sees the refilled list.
        notes.clear();
        // Three comments, one for each of the three changes below; a further removal would find
        // `notes` empty.
        for (int i = 0; i < 3; ++i) notes.push_back(makeComment(storey, Id()));

        Probe early([&] { c.read(storey); });
        c.change(storey);
        // Asserted because the rest depends on it: the second change only tests the shortcut if
        // the early reader has already been marked.
        ASSERT_TRUE(early.isStale());
        // Reads after the first change and before the second, so the first change's marking cannot
        // have reached it.
        Probe late([&] { c.read(storey); });
        c.change(storey);
        EXPECT_TRUE(late.isStale());
        // Both readers read again, so neither is marked any more. The third change must then reach
        // both, which fails if the shortcut outlives a new read.
        early.refresh();
        late.refresh();
        c.change(storey);
        EXPECT_TRUE(early.isStale());
        EXPECT_TRUE(late.isStale());
    }
}

TEST(Storey, TheWallQueueTakesAPointAgainOnceDrainedAndDropsADestroyedOne) {
    Building building;
    Storey& storey = building.storey();
    arch::ControlPoint* kept = storey.createControlPointWithoutCommand(Id(500));
    arch::ControlPoint* doomed = storey.createControlPointWithoutCommand(Id(501));
    EXPECT_EQ(storey.controlPointsWithDirtyWalls(), (std::vector<arch::ControlPoint*>{kept, doomed}))
        << "a new point is queued";
    // A destroyed point left in the queue would be a dangling pointer for whoever drains it next.
    storey.destroyControlPointWithoutCommand(doomed);
    EXPECT_EQ(storey.controlPointsWithDirtyWalls(), std::vector<arch::ControlPoint*>{kept});

    // Called for its effect on the queue, which it drains; the walls themselves are not needed.
    storey.walls();
    ASSERT_TRUE(storey.controlPointsWithDirtyWalls().empty());
    // Queued twice, listed once. That it is listed at all shows that draining also forgot the
    // point had been queued before.
    storey.addControlPointWithDirtyWalls(kept);
    storey.addControlPointWithDirtyWalls(kept);
    EXPECT_EQ(storey.controlPointsWithDirtyWalls(), std::vector<arch::ControlPoint*>{kept});
    arch::ControlPoint* again = storey.createControlPointWithoutCommand(Id(502));
    EXPECT_EQ(storey.controlPointsWithDirtyWalls(), (std::vector<arch::ControlPoint*>{kept, again}));
}

} // namespace
