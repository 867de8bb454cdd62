// Node lists: the chain edits with and without commands against a plain reference model,
// the edge cases of closing and opening, splitting, lookups, and saving and loading.

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "Architecture/Tests/ObjectTestSupport.h"
#include "Architecture/Walls/NodeList.h"
#include "Architecture/architecture.pb.h"
#include "Platform/LogCapture.h"

namespace {

using arch::Node;
using arch::NodeList;
using model_test::Building;
using model_test::PlanBuilder;

// What a list should hold: its nodes from the first, and whether it is closed.
struct ReferenceList {
    std::vector<Node*> order;
    bool closed = false;
};

// Checks the chain's invariants and that it matches the reference; returns a failure
// description or an empty string.
std::string checkList(NodeList* list, const ReferenceList& expected) {
    const std::size_t count = list->nodeCount();
    if (count != expected.order.size()) return "node count";
    if (list->isClosed() != expected.closed) return "closed flag";
    if (count == 0)
        return list->firstNode() == nullptr && (expected.closed || list->lastNode() == nullptr)
                   ? ""
                   : "empty ends";
    std::vector<Node*> walked;
    Node* node = list->firstNode();
    for (std::size_t i = 0; node != nullptr && i <= count; ++i) {
        walked.push_back(node);
        if (node->nodeList() != list) return "node does not know its list";
        Node* next = node->nextNode();
        if (next != nullptr && next->previousNode() != node) return "asymmetric link";
        node = next;
        if (node == list->firstNode()) break;
    }
    // A ring has no distinguished start: undoing the removal of a closed list's first
    // node puts it back after its previous node, so the ring may come back rotated.
    std::vector<Node*> reference = expected.order;
    if (expected.closed) {
        auto start = std::find(reference.begin(), reference.end(), walked.front());
        if (start != reference.end()) std::rotate(reference.begin(), start, reference.end());
    }
    if (walked != reference) return "walk differs from the reference";
    if (expected.closed) {
        if (list->lastNode() != list->firstNode()) return "closed list: last is not first";
        if (walked.back()->nextNode() != list->firstNode()) return "closed list: walk does not come round";
    } else {
        if (list->firstNode()->previousNode() != nullptr) return "open list: first has a previous node";
        if (list->lastNode() != walked.back() || walked.back()->nextNode() != nullptr)
            return "open list: bad last node";
    }
    return "";
}

TEST(NodeList, RandomEditsKeepTheChainSound) {
    Building building;
    PlanBuilder plan(building.storey());
    std::vector<NodeList*> lists{plan.list(), plan.list()};
    std::vector<ReferenceList> references(lists.size());
    std::vector<Node*> pool;
    for (int i = 0; i < 12; ++i) pool.push_back(plan.node(nullptr, {float(i), 0.0f}));

    std::mt19937 random(20240611);
    auto pick = [&random](std::size_t n) {
        return std::uniform_int_distribution<std::size_t>(0, n - 1)(random);
    };
    // Runs the latest command's undo and redo, checking the state before and after it.
    auto undoRedo = [&](std::size_t l, const ReferenceList& before) {
        utilities::UndoCommand* last = building.architecture.commandGroup()->children().back().get();
        last->undo();
        EXPECT_EQ(checkList(lists[l], before), "") << "after undo";
        last->redo();
    };

    for (int step = 0; step < 3000; ++step) {
        const std::size_t l = pick(lists.size());
        NodeList* list = lists[l];
        ReferenceList& reference = references[l];
        const ReferenceList before = reference;
        const bool withCommand = pick(2) == 0;
        switch (pick(4)) {
        case 0: { // add a free node after a node of the list, or at the front when allowed
            std::vector<Node*> free;
            for (Node* node : pool)
                if (node->nodeList() == nullptr) free.push_back(node);
            if (free.empty()) continue;
            Node* node = free[pick(free.size())];
            const bool front = reference.order.empty() || (!reference.closed && pick(4) == 0);
            Node* previous = front ? nullptr : reference.order[pick(reference.order.size())];
            const auto at = front ? reference.order.begin()
                                  : std::find(reference.order.begin(), reference.order.end(), previous) + 1;
            reference.order.insert(at, node);
            if (withCommand)
                list->addNodeAfter(node, previous);
            else
                list->addNodeAfterWithoutCommand(node, previous);
            break;
        }
        case 1: { // remove a node
            if (reference.order.empty()) continue;
            Node* node = reference.order[pick(reference.order.size())];
            reference.order.erase(std::find(reference.order.begin(), reference.order.end(), node));
            if (withCommand)
                list->removeNode(node);
            else
                list->removeNodeWithoutCommand(node);
            break;
        }
        case 2: { // close; an open list of one node, or a closed list, stays as it is
            if (reference.closed) continue;
            if (reference.order.size() != 1) reference.closed = true;
            if (withCommand)
                list->close();
            else
                list->closeWithoutCommand();
            break;
        }
        case 3: { // open a closed list after one of its nodes
            if (!reference.closed) continue;
            Node* node = reference.order.empty() ? nullptr : reference.order[pick(reference.order.size())];
            if (node != nullptr) {
                const auto after = std::find(reference.order.begin(), reference.order.end(), node) + 1;
                std::rotate(reference.order.begin(), after, reference.order.end());
            }
            reference.closed = false;
            list->openAfterWithoutCommand(node);
            break;
        }
        }
        ASSERT_EQ(checkList(list, reference), "") << "step " << step;
        if (withCommand && building.architecture.commandGroup()->children().size() > 0 && pick(3) == 0 &&
            list->nodeCount() + before.order.size() > 0) {
            undoRedo(l, before);
            ASSERT_EQ(checkList(list, reference), "") << "after redo, step " << step;
        }
        building.architecture.commandGroup()->clear();
    }
}

TEST(NodeList, ClosingAndOpeningEdgeCases) {
    Building building;
    PlanBuilder plan(building.storey());

    // Closing an empty list, then adding one node: a ring of one node linked to itself.
    NodeList* ring = plan.list();
    ring->closeWithoutCommand();
    Node* lone = plan.node(ring, {0, 0});
    EXPECT_TRUE(ring->isClosed());
    EXPECT_EQ(ring->firstNode(), lone);
    EXPECT_EQ(ring->lastNode(), lone);
    EXPECT_EQ(lone->nextNode(), lone);
    EXPECT_EQ(lone->previousNode(), lone);

    // Opening A-B-C-A after B gives C-A-B.
    NodeList* triangle = plan.list();
    Node* a = plan.node(triangle, {0, 0});
    Node* b = plan.node(triangle, {1, 0});
    Node* c = plan.node(triangle, {0, 1});
    triangle->closeWithoutCommand();
    triangle->openAfterWithoutCommand(b);
    EXPECT_EQ(checkList(triangle, {{c, a, b}, false}), "");

    // Opening an open list is refused: at the middle node it would cut the chain.
    platform::ScopedLogCapture capture;
    triangle->openAfterWithoutCommand(a);
    EXPECT_EQ(checkList(triangle, {{c, a, b}, false}), "");
    EXPECT_EQ(capture.at(platform::kLogWarning).size(), 1u);

    // Closing an open list of one node does nothing, and undoing that close neither.
    NodeList* single = plan.list();
    Node* only = plan.node(single, {5, 5});
    single->close();
    building.architecture.commandGroup()->undo();
    EXPECT_EQ(checkList(single, {{only}, false}), "");
    EXPECT_EQ(only->nextNode(), nullptr);

    // Removing the only node empties the list and keeps the node's own links.
    ring->removeNodeWithoutCommand(lone);
    EXPECT_EQ(ring->firstNode(), nullptr);
    EXPECT_EQ(ring->nodeCount(), 0u);
    EXPECT_EQ(lone->nextNode(), lone);
    EXPECT_EQ(lone->nodeList(), nullptr);
}

TEST(NodeList, CommandsUndoToTheFormerChain) {
    Building building;
    PlanBuilder plan(building.storey());
    NodeList* list = plan.list();
    Node* a = plan.node(list, {0, 0});
    Node* b = plan.node(list, {1, 0});
    Node* c = plan.node(list, {2, 0});
    utilities::UndoCommandGroup& group = *building.architecture.commandGroup();

    // Removing the head stores no previous node; undo puts it back at the head.
    list->removeNode(a);
    EXPECT_EQ(checkList(list, {{b, c}, false}), "");
    group.undo();
    EXPECT_EQ(checkList(list, {{a, b, c}, false}), "");
    group.clear();

    // Closing remembers the last node; undo reopens after it, redo closes again.
    list->close();
    EXPECT_EQ(checkList(list, {{a, b, c}, true}), "");
    group.undo();
    EXPECT_EQ(checkList(list, {{a, b, c}, false}), "");
    group.redo();
    EXPECT_EQ(checkList(list, {{a, b, c}, true}), "");
    group.clear();

    // The altitude command is made only for a new value.
    list->setAltitude(0.0f);
    EXPECT_TRUE(group.children().empty());
    list->setAltitude(3.0f);
    group.undo();
    EXPECT_EQ(list->altitude(), 0.0f);
}

TEST(NodeList, SplitAfterMovesTheTailToANewList) {
    Building building;
    PlanBuilder plan(building.storey());
    NodeList* list = plan.list(2.0f);
    std::vector<Node*> n;
    for (int i = 0; i < 4; ++i) n.push_back(plan.node(list, {float(i), 0.0f}));
    // Objects attached to the segments A-B and C-D, and one touching C-D with a second
    // side while it stands against A-B.
    const auto attach = [&](Node* prev, Node* secondaryPrev) {
        arch::Object* object = model_test::makeObject(building.storey(), arch::eObjectConstraintTypeFloor,
                                                      {{-0.5f, -0.25f, 0}, {0.5f, 0.25f, 1}});
        arch::ObjectConstraint attached;
        attached.nodeList = list;
        attached.prevNode = prev;
        if (secondaryPrev != nullptr) {
            attached.secondaryNodeList = list;
            attached.secondaryPrevNode = secondaryPrev;
        }
        object->setConstraintValue(arch::ShallowObjectConstraint(attached));
        return object;
    };
    arch::Object* onAB = attach(n[0], nullptr);
    arch::Object* onCD = attach(n[2], nullptr);
    arch::Object* corner = attach(n[0], n[2]);

    NodeList* tail = list->splitAfter(n[1]);
    ASSERT_NE(tail, nullptr);
    EXPECT_EQ(checkList(list, {{n[0], n[1]}, false}), "");
    EXPECT_EQ(checkList(tail, {{n[2], n[3]}, false}), "");
    EXPECT_EQ(tail->altitude(), 2.0f);
    EXPECT_EQ(onAB->constraint().nodeList, list);
    EXPECT_EQ(onCD->constraint().nodeList, tail);
    EXPECT_EQ(onCD->constraint().prevNode, n[2]);
    EXPECT_EQ(corner->constraint().nodeList, list);
    EXPECT_EQ(corner->constraint().secondaryNodeList, tail);
    EXPECT_EQ(list->objects(), (std::vector<arch::Object*>{onAB, corner}));
    EXPECT_EQ(tail->objects(), (std::vector<arch::Object*>{onCD, corner}));

    // The whole split is one undoable gesture.
    const arch::Id tailId = tail->id();
    building.architecture.commandGroup()->undo();
    EXPECT_EQ(checkList(list, {{n[0], n[1], n[2], n[3]}, false}), "");
    EXPECT_EQ(building.storey().findNodeList(tailId), nullptr);
    EXPECT_EQ(onCD->constraint().nodeList, list);
    EXPECT_EQ(corner->constraint().secondaryNodeList, list);
    EXPECT_EQ(list->objects().size(), 3u);
}

// A free wall (0, 0) - (4, 0) with a node inserted at (2, 0): an object whose surface entry
// on the first node lies beyond 2 m along the wall hangs from the new node, where it
// stood; one nearer stays; of two such entries only the first moves. Undo gives every
// entry back.
TEST(NodeList, AddNodeAfterMovesTheEntriesBeyondTheNewNodeOntoIt) {
    model_test::FreeWall wall;
    arch::Storey& storey = wall.storey();
    const math::AABB3<float> box{{-0.5f, -0.25f, 0}, {0.5f, 0.25f, 1}};
    const auto chair = [&](float x, float y) {
        return model_test::makeObject(storey, arch::eObjectConstraintTypeFloor, box, model_test::at(x, y, 0));
    };
    // North of the wall against its left face, south against its right face.
    arch::Object* north = chair(3, 0.35f);
    model_test::fasten(north, {{wall.start, "eNodeAnchorSideLeft_side", {}}, {nullptr, "Ground", {}}});
    arch::Object* south = chair(3.5f, -0.35f);
    model_test::fasten(south, {{wall.start, "eNodeAnchorSideRight_side", {}}});
    arch::Object* near = chair(1, 0.35f);
    model_test::fasten(near, {{wall.start, "eNodeAnchorSideLeft_side", {}}});
    arch::Object* twice = chair(2.5f, -0.35f);
    model_test::fasten(twice, {{wall.start, "eNodeAnchorSideRight_side", {}},
                               {wall.start, "eNodeAnchorSideRight_center", {}}});
    const std::vector<arch::Object*> objects{north, south, near, twice};
    std::vector<std::vector<arch::ShallowObjectConstraint2>> before;
    std::vector<math::Vector3<float>> places;
    for (arch::Object* object : objects) {
        before.push_back(model_test::shallow(object));
        places.push_back(object->transform().position);
    }
    ASSERT_EQ(places[0].y, 0.35f) << "the entries place the objects where they stand";

    PlanBuilder plan(storey);
    Node* inserted = plan.node(nullptr, {2, 0});
    wall.path->addNodeAfter(inserted, wall.start);
    storey.walls();
    EXPECT_EQ(north->constraints2()[0].element, inserted);
    EXPECT_EQ(north->constraints2()[1].element, nullptr);
    EXPECT_EQ(south->constraints2()[0].element, inserted);
    EXPECT_EQ(near->constraints2()[0].element, wall.start);
    EXPECT_EQ(twice->constraints2()[0].element, inserted);
    EXPECT_EQ(twice->constraints2()[1].element, wall.start) << "only the first entry moves";
    EXPECT_EQ(inserted->objects(), (std::vector<arch::Object*>{north, south, twice}));
    for (std::size_t i = 0; i < objects.size(); ++i) {
        SCOPED_TRACE(i);
        const math::Vector3<float> now = objects[i]->transform().position;
        EXPECT_NEAR(now.x, places[i].x, 1e-4f);
        EXPECT_NEAR(now.y, places[i].y, 1e-4f);
        EXPECT_NEAR(now.z, places[i].z, 1e-4f);
    }

    wall.building.history.undo();
    for (std::size_t i = 0; i < objects.size(); ++i)
        EXPECT_EQ(model_test::shallow(objects[i]), before[i]) << i;
    EXPECT_TRUE(inserted->objects().empty());
}

TEST(NodeList, QueriesWalkTheChain) {
    Building building;
    PlanBuilder plan(building.storey());
    plan.height = 2.0f;
    NodeList* list = plan.list();
    Node* a = plan.node(list, {0, 0});
    Node* b = plan.node(list, {4, 0});
    Node* c = plan.node(list, {4, 3});

    EXPECT_EQ(list->findNodeAt({4.0005f, 0.0f}, 0.001f), b);
    EXPECT_EQ(list->findNodeAt({4.002f, 0.0f}, 0.001f), nullptr);
    b->anchorSide(arch::eNodeAnchorNext, arch::eNodeAnchorSideRight)->setHeightWithoutCommand(3.0f);
    c->anchorSide(arch::eNodeAnchorNext, arch::eNodeAnchorSideLeft)
        ->setHeightWithoutCommand(9.0f); // unlinked
    EXPECT_EQ(list->maximumHeight(), 3.0f);

    // The box is flat at the altitude and covers the wall faces.
    const math::AABB3<float> box = list->aabb();
    EXPECT_FLOAT_EQ(box.min.y, -0.1f);
    EXPECT_FLOAT_EQ(box.max.x, 4.1f);
    EXPECT_EQ(box.min.z, 0.0f);
    EXPECT_EQ(box.max.z, 0.0f);

    // The unordered polygon exists only once the list is closed.
    EXPECT_TRUE(list->unorderedPolygon().empty());
    list->closeWithoutCommand();
    EXPECT_EQ(list->unorderedPolygon(), (math::Ring2<float>{{0, 0}, {4, 0}, {4, 3}}));
    (void)a;
}

TEST(NodeList, SavedAndLoadedClosedListKeepsOrderAndAltitude) {
    Building building;
    PlanBuilder plan(building.storey());
    NodeList* list = plan.list(1.5f);
    std::vector<Node*> n;
    for (int i = 0; i < 4; ++i) n.push_back(plan.node(list, {float(i % 2), float(i / 2)}));
    list->closeWithoutCommand();
    proto::arch::NodeList message;
    list->save(&message);
    EXPECT_EQ(message.node_ids_size(), 4);

    NodeList* copy = plan.list();
    for (Node* node : n) list->removeNodeWithoutCommand(node);
    copy->load(message);
    EXPECT_EQ(checkList(copy, {n, true}), "");
    EXPECT_EQ(copy->altitude(), 1.5f);
}

TEST(NodeList, CorruptStoredChainCannotLoopForever) {
    // A file naming one node twice makes it its own neighbour in the chain; every walk
    // still ends after the node count.
    Building building;
    PlanBuilder plan(building.storey());
    Node* a = plan.node(nullptr, {0, 0});
    Node* b = plan.node(nullptr, {1, 0});
    NodeList* list = plan.list();
    proto::arch::NodeList message;
    list->save(&message);
    for (Node* node : {a, b, b, a}) node->id().save(message.add_node_ids());
    list->load(message);

    std::vector<Node*> nodes;
    list->appendNodes(nodes);
    EXPECT_LE(nodes.size(), list->nodeCount());
    EXPECT_EQ(list->findNodeAt({9, 9}, 0.001f), nullptr);
    list->maximumHeight();
    list->aabb();
}

} // namespace
