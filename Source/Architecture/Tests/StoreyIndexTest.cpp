// The storey's spatial indices: every query against a brute-force oracle applying that
// query's own boundary rule, lazy re-indexing, revisions, and elements that are busy
// being evaluated when a query flushes.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <vector>

#include "Architecture/Tests/ModelTestSupport.h"
#include "Architecture/Walls/ControlPoint.h"

namespace {

using arch::ControlPoint;
using arch::Node;
using arch::NodeList;
using model_test::Building;
using model_test::FakeObject;
using model_test::PlanBuilder;
using model_test::Probe;

template <typename T> std::vector<T*> sorted(std::vector<T*> v) {
    std::sort(v.begin(), v.end());
    return v;
}

math::AABB2<float> boundsOf(const math::Ring2<float>& ring) {
    math::AABB2<float> box;
    for (const auto& p : ring) box.extend(p);
    return box;
}

bool boxesMeet(const math::AABB2<float>& a, const math::AABB2<float>& b) {
    return a.min.x <= b.max.x && b.min.x <= a.max.x && a.min.y <= b.max.y && b.min.y <= a.max.y;
}

// Point in a counter-clockwise convex ring, edges included.
bool inConvexRing(const math::Ring2<float>& ring, const math::Vector2<float>& p) {
    for (std::size_t i = 0; i < ring.size(); ++i) {
        const auto& a = ring[i];
        const auto& b = ring[(i + 1) % ring.size()];
        if ((b - a).cross(p - a) < 0.0f) return false;
    }
    return true;
}

// A plan on a 0.5 grid so that touching boxes, points on borders and exact distances
// happen often.
struct StoreyIndexRandomPlan {
    explicit StoreyIndexRandomPlan(Building& building, unsigned seed)
        : plan(building.storey()), random(seed) {
        for (int l = 0; l < 12; ++l) {
            NodeList* list = plan.list(grid(0, 4) * 1.0f);
            plan.height = grid(1, 6);
            plan.thickness = grid(0, 1) * 0.5f;
            const int count = 1 + int(pick(3));
            for (int i = 0; i < count; ++i) plan.node(list, {grid(-10, 10), grid(-10, 10)});
            lists.push_back(list);
        }
        for (const auto& [id, point] : building.storey().controlPoints()) points.push_back(point);
        for (int o = 0; o < 15; ++o) {
            auto* object = new FakeObject(&building.storey(), building.architecture.newId());
            const float x = grid(-10, 10), y = grid(-10, 10), z = grid(0, 6);
            object->setBox({{x, y, z}, {x + grid(0, 4), y + grid(0, 4), z + grid(0, 4)}});
            objects.push_back(object);
        }
        // One object without a box is never indexed.
        objects.push_back(new FakeObject(&building.storey(), building.architecture.newId()));
    }
    float grid(int lo, int hi) {
        return float(std::uniform_int_distribution<int>(2 * lo, 2 * hi)(random)) * 0.5f;
    }
    std::size_t pick(std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n - 1)(random); }
    math::AABB2<float> box() {
        const float x = grid(-10, 10), y = grid(-10, 10);
        return {{x, y}, {x + grid(0, 5), y + grid(0, 5)}};
    }
    // Never flat, so that its inside is an area.
    math::Ring2<float> square() {
        const float x = grid(-10, 10), y = grid(-10, 10);
        const math::AABB2<float> b{{x, y}, {x + grid(1, 5), y + grid(1, 5)}};
        return {{b.min.x, b.min.y}, {b.max.x, b.min.y}, {b.max.x, b.max.y}, {b.min.x, b.max.y}};
    }
    std::vector<Node*> nodes() {
        std::vector<Node*> all;
        for (NodeList* list : lists) list->appendNodes(all);
        return all;
    }

    PlanBuilder plan;
    std::mt19937 random;
    std::vector<NodeList*> lists;
    std::vector<ControlPoint*> points;
    std::vector<FakeObject*> objects;
};

TEST(StoreyIndex, QueriesAgreeWithBruteForce) {
    Building building;
    arch::Storey& storey = building.storey();
    StoreyIndexRandomPlan plan(building, 77);

    for (int round = 0; round < 300; ++round) {
        // Move things now and then: the next query must see them where they are.
        if (round % 10 == 5) {
            std::vector<Node*> nodes = plan.nodes();
            nodes[plan.pick(nodes.size())]->setPositionWithoutCommand(
                {plan.grid(-10, 10), plan.grid(-10, 10)});
            FakeObject* object = plan.objects[plan.pick(plan.objects.size() - 1)];
            const math::AABB3<float> b = object->box.get();
            object->setBox({{b.min.x + 0.5f, b.min.y, b.min.z}, {b.max.x + 0.5f, b.max.y, b.max.z}});
        }
        const math::AABB2<float> box = plan.box();
        const float z0 = plan.grid(0, 6);
        const float h = plan.grid(0, 3);

        std::vector<Node*> expectedNodes, expectedVolume, gotNodes, gotVolume, gotRing, expectedRing;
        const math::Ring2<float> square = plan.square();
        for (Node* node : plan.nodes()) {
            const math::Ring2<float>& ring = node->virtualGeometryToNextNode();
            if (ring.empty()) continue;
            const math::AABB2<float> indexed = boundsOf(ring);
            if (boxesMeet(indexed, box)) {
                expectedNodes.push_back(node);
                const float a = node->nodeList()->altitude();
                const float top =
                    a + node->anchorSide(arch::eNodeAnchorNext, arch::eNodeAnchorSideLeft)->height();
                if (std::min(top, z0 + h) - std::max(z0, a) > 0.0f) expectedVolume.push_back(node);
            }
            // The ring query tests the indexed box against the (axis-aligned) ring.
            if (boxesMeet(indexed, boundsOf(square))) expectedRing.push_back(node);
        }
        storey.queryNodes(box, gotNodes);
        storey.queryNodesInVolume({{box.min.x, box.min.y, z0}, {box.max.x, box.max.y, z0 + h}}, gotVolume);
        storey.queryNodesInRing(square, gotRing);
        ASSERT_EQ(sorted(gotNodes), sorted(expectedNodes)) << "round " << round;
        ASSERT_EQ(sorted(gotVolume), sorted(expectedVolume)) << "round " << round;
        ASSERT_EQ(sorted(gotRing), sorted(expectedRing)) << "round " << round;

        std::vector<NodeList*> expectedLists, gotLists;
        for (NodeList* list : plan.lists) {
            const math::AABB3<float>& b = list->aabb();
            if (!b.isEmpty() && boxesMeet({{b.min.x, b.min.y}, {b.max.x, b.max.y}}, box))
                expectedLists.push_back(list);
        }
        storey.queryNodeLists(box, gotLists);
        ASSERT_EQ(sorted(gotLists), sorted(expectedLists)) << "round " << round;

        std::vector<arch::Object*> expectedObjects, gotObjects;
        for (FakeObject* object : plan.objects) {
            const math::AABB3<float>& b = object->box.get();
            if (b.isEmpty() || !boxesMeet({{b.min.x, b.min.y}, {b.max.x, b.max.y}}, box)) continue;
            if (b.min.z <= z0 + h && b.max.z >= z0) expectedObjects.push_back(object);
        }
        storey.queryObjects(box, gotObjects, z0, h);
        ASSERT_EQ(sorted(gotObjects), sorted(expectedObjects)) << "round " << round;

        const math::Vector2<float> centre{plan.grid(-10, 10), plan.grid(-10, 10)};
        const float radius = plan.grid(0, 4);
        std::vector<ControlPoint*> inBox, inCircle, inCylinder, inRing, inPrism;
        std::vector<ControlPoint*> gotBox, gotCircle, gotCylinder, gotRingPoints, gotPrism;
        for (ControlPoint* point : plan.points) {
            const math::Vector3<float> p = point->position();
            const float span = std::min(p.z + point->height(), z0 + h) - std::max(z0, p.z);
            if (box.contains({p.x, p.y})) inBox.push_back(point);
            const float d2 = (p.x - centre.x) * (p.x - centre.x) + (p.y - centre.y) * (p.y - centre.y);
            if (d2 < radius * radius) {
                inCircle.push_back(point);
                if (span > 0.0f) inCylinder.push_back(point);
            }
            if (inConvexRing(square, {p.x, p.y})) {
                inRing.push_back(point);
                if (span > 0.0f) inPrism.push_back(point);
            }
        }
        storey.queryControlPoints(box, gotBox);
        storey.queryControlPointsInCircle(centre, radius, gotCircle);
        storey.queryControlPointsInCylinder({centre.x, centre.y, z0}, radius, h, gotCylinder);
        storey.queryControlPointsInRing(square, gotRingPoints);
        storey.queryControlPointsInPrism(square, gotPrism, z0, h);
        ASSERT_EQ(sorted(gotBox), sorted(inBox)) << "round " << round;
        ASSERT_EQ(sorted(gotCircle), sorted(inCircle)) << "round " << round;
        ASSERT_EQ(sorted(gotCylinder), sorted(inCylinder)) << "round " << round;
        ASSERT_EQ(sorted(gotRingPoints), sorted(inRing)) << "round " << round;
        ASSERT_EQ(sorted(gotPrism), sorted(inPrism)) << "round " << round;
    }
}

TEST(StoreyIndex, BoundaryRules) {
    Building building;
    arch::Storey& storey = building.storey();
    PlanBuilder plan(building.storey());
    plan.height = 2.0f;
    plan.thickness = 0.0f;
    NodeList* list = plan.list(0.0f);
    Node* a = plan.node(list, {0, 0});
    plan.node(list, {2, 0});
    ControlPoint* far = plan.node(nullptr, {3, 0})->controlPoint();

    // A box touching the segment counts; a volume touching its top does not.
    std::vector<Node*> nodes;
    storey.queryNodes({{2, 0}, {3, 1}}, nodes);
    EXPECT_EQ(nodes, std::vector<Node*>{a});
    nodes.clear();
    storey.queryNodesInVolume({{0, 0, 2}, {1, 1, 3}}, nodes);
    EXPECT_TRUE(nodes.empty());

    // The circle is strict: a point exactly at the radius is outside.
    std::vector<ControlPoint*> points;
    storey.queryControlPointsInCircle({0, 0}, 3.0f, points);
    EXPECT_EQ(std::count(points.begin(), points.end(), far), 0);

    // Objects whose spans only touch the query's count.
    auto* above = new FakeObject(&storey, building.architecture.newId());
    above->setBox({{0, 0, 1}, {1, 1, 2}});
    auto* below = new FakeObject(&storey, building.architecture.newId());
    below->setBox({{0, 0, -1}, {1, 1, 0}});
    std::vector<arch::Object*> objects;
    storey.queryObjects({{0, 0}, {1, 1}}, objects, 0.0f, 1.0f);
    EXPECT_EQ(sorted(objects), sorted(std::vector<arch::Object*>{above, below}));

    // An empty list box is never indexed, not even by a box covering everything.
    NodeList* empty = plan.list();
    std::vector<NodeList*> lists;
    storey.queryNodeLists({{-1e30f, -1e30f}, {1e30f, 1e30f}}, lists);
    EXPECT_EQ(std::count(lists.begin(), lists.end(), empty), 0);
}

TEST(StoreyIndex, QueryingBindingFollowsFarChanges) {
    Building building;
    arch::Storey& storey = building.storey();
    PlanBuilder plan(storey);
    NodeList* near = plan.list();
    plan.node(near, {0, 0});
    plan.node(near, {1, 0});
    NodeList* farList = plan.list();
    Node* farNode = plan.node(farList, {50, 50});
    plan.node(farList, {51, 50});

    Probe nodesProbe([&storey] {
        std::vector<Node*> out;
        storey.queryNodes({{-1, -1}, {2, 1}}, out);
    });
    Probe listsProbe([&storey] {
        std::vector<NodeList*> out;
        storey.queryNodeLists({{-1, -1}, {2, 1}}, out);
    });
    EXPECT_FALSE(nodesProbe.isStale());
    farNode->anchorSide(arch::eNodeAnchorNext, arch::eNodeAnchorSideLeft)->setThicknessWithoutCommand(0.3f);
    EXPECT_TRUE(nodesProbe.isStale());
    EXPECT_TRUE(listsProbe.isStale());
    nodesProbe.refresh();
    listsProbe.refresh();
    farList->setAltitudeWithoutCommand(3.0f);
    EXPECT_TRUE(listsProbe.isStale());
}

// Two open lists far apart, and readers of the index around the first one, around the
// second one's start (x 30) and where its end lands when moved to x 20.
class StoreyIndexMoves : public ::testing::Test {
protected:
    StoreyIndexMoves() {
        plan.node(near, {0, 0});
        plan.node(near, {1, 0});
        end = plan.node(moving, {30, 0});
        plan.node(moving, {31, 0});
        // The readers read the plan as built.
        nearProbe.emplace([this] { listsIn(aroundNear); });
        landingProbe.emplace([this] { listsIn(landing); });
        startProbe.emplace([this] { listsIn(aroundStart); });
    }

    std::vector<NodeList*> listsIn(const math::AABB2<float>& box) {
        std::vector<NodeList*> out;
        storey.queryNodeLists(box, out);
        return out;
    }
    // Each reader reads again, so the next change is seen afresh.
    void refreshReaders() {
        nearProbe->refresh();
        landingProbe->refresh();
        startProbe->refresh();
    }

    Building building;
    arch::Storey& storey = building.storey();
    PlanBuilder plan{storey};
    NodeList* near = plan.list();
    NodeList* moving = plan.list();
    Node* end = nullptr;
    const math::AABB2<float> aroundNear{{-1, -1}, {2, 1}};
    const math::AABB2<float> landing{{19, -1}, {21, 1}};
    const math::AABB2<float> aroundStart{{29, -1}, {32, 1}};
    std::optional<Probe> nearProbe, landingProbe, startProbe;
};

// Inside a command, a list whose box changes marks the readers around its old box at once
// and, when the command is done, those around its new box; readers elsewhere keep their
// answers. Undone from the history, the list is found where it was again.
TEST_F(StoreyIndexMoves, CommandsMarkOnlyTheListReadersAroundTheChange) {
    ASSERT_TRUE(listsIn(landing).empty());

    end->setPosition({20, 0});
    EXPECT_FALSE(nearProbe->isStale());
    EXPECT_TRUE(landingProbe->isStale());
    EXPECT_TRUE(startProbe->isStale());
    EXPECT_EQ(listsIn(landing), std::vector<NodeList*>{moving});
    refreshReaders();

    // Taken back by the history: the list leaves the landing place.
    building.history.undo();
    EXPECT_TRUE(landingProbe->isStale());
    EXPECT_TRUE(listsIn(landing).empty());
    EXPECT_EQ(listsIn(aroundStart), std::vector<NodeList*>{moving});
}

// A node moved without a command (a tool's own edit, the history stepping) settles the
// index as a command does: each move marks the readers around the box the list leaves and
// the one it reaches, and a reader elsewhere keeps its answer.
TEST_F(StoreyIndexMoves, MovesOutsideCommandsMarkOnlyTheListReadersAroundTheChange) {
    // Each step moves the end between 30 (the list off the landing box) and 20 (on it).
    struct Step {
        const char* name;
        std::function<void()> move;
        bool onLanding;
    };
    const Step steps[] = {
        {"moved without command",
         [&] {
             end->setPositionWithoutCommand({20, 0});
         },
         true},
        {"moved back by a command",
         [&] {
             end->setPosition({30, 0});
         },
         false},
        {"the command undone", [&] { building.history.undo(); }, true},
        {"the command redone", [&] { building.history.redo(); }, false},
    };
    for (const Step& step : steps) {
        step.move();
        EXPECT_FALSE(nearProbe->isStale()) << step.name;
        EXPECT_TRUE(landingProbe->isStale()) << step.name;
        EXPECT_TRUE(startProbe->isStale()) << step.name;
        EXPECT_EQ(listsIn(landing),
                  step.onLanding ? std::vector<NodeList*>{moving} : std::vector<NodeList*>{})
            << step.name;
        EXPECT_EQ(listsIn(aroundNear), std::vector<NodeList*>{near}) << step.name;
        refreshReaders();
    }
}

// A reader is marked by the boxes it queried, not by the cells of the plane they fall in:
// through every kind of move, a reader whose box the list's old or new box meets (touching
// counts) is marked, and one beside the list in the same cell keeps its answer.
TEST_F(StoreyIndexMoves, MovesMarkTheReadersWhoseBoxTheListMeets) {
    const math::AABB3<float>& box = moving->aabb();
    // Just off the list's box, in the cell of the plane it stands in (cells are 4 m).
    const math::AABB2<float> beside{{box.min.x, box.max.y + 0.25f}, {box.max.x, box.max.y + 1.0f}};
    // Meeting the list's box only along its right edge.
    const math::AABB2<float> touching{{box.max.x, box.min.y}, {box.max.x + 0.5f, box.max.y}};
    Probe besideProbe([&] { listsIn(beside); });
    Probe touchingProbe([&] { listsIn(touching); });
    ASSERT_TRUE(listsIn(beside).empty());
    ASSERT_EQ(listsIn(touching), std::vector<NodeList*>{moving});

    // Each step moves the end between 30 and 20: the list stretches over the landing box and
    // back, never leaving its starting box.
    struct Step {
        const char* name;
        std::function<void()> move;
    };
    const Step steps[] = {
        {"moved by a command",
         [&] {
             end->setPosition({20, 0});
         }},
        {"the command undone", [&] { building.history.undo(); }},
        {"the command redone", [&] { building.history.redo(); }},
        {"moved back without command",
         [&] {
             end->setPositionWithoutCommand({30, 0});
         }},
    };
    for (const Step& step : steps) {
        step.move();
        EXPECT_TRUE(landingProbe->isStale()) << step.name;
        EXPECT_TRUE(startProbe->isStale()) << step.name;
        EXPECT_TRUE(touchingProbe.isStale()) << step.name;
        EXPECT_FALSE(besideProbe.isStale()) << step.name;
        EXPECT_FALSE(nearProbe->isStale()) << step.name;
        EXPECT_EQ(listsIn(touching), std::vector<NodeList*>{moving}) << step.name;
        EXPECT_TRUE(listsIn(beside).empty()) << step.name;
        refreshReaders();
        touchingProbe.refresh();
        besideProbe.refresh();
    }
}

// A reader whose box spans more of the plane than the cells follow is marked by a small list
// that moves into it from outside, inside a command as outside, and sees it arrive.
TEST_F(StoreyIndexMoves, AReaderOfAWideBoxSeesAListArriveFromAfar) {
    const math::AABB2<float> wide{{-300, -300}, {300, 300}};
    NodeList* far = plan.list();
    Node* farEnd = plan.node(far, {310, 0});
    plan.node(far, {311, 0});
    Probe wideProbe([&] { listsIn(wide); });
    const std::vector<NodeList*> before = listsIn(wide);
    ASSERT_EQ(std::count(before.begin(), before.end(), far), 0);
    wideProbe.refresh();

    struct Step {
        const char* name;
        std::function<void()> move;
        bool inside;
    };
    const Step steps[] = {
        {"moved in by a command",
         [&] {
             farEnd->setPosition({299, 0});
         },
         true},
        {"the command undone", [&] { building.history.undo(); }, false},
        {"moved in without command",
         [&] {
             farEnd->setPositionWithoutCommand({299, 0});
         },
         true},
    };
    for (const Step& step : steps) {
        step.move();
        EXPECT_TRUE(wideProbe.isStale()) << step.name;
        const std::vector<NodeList*> found = listsIn(wide);
        EXPECT_EQ(std::count(found.begin(), found.end(), far), step.inside ? 1 : 0) << step.name;
        wideProbe.refresh();
    }
}

// Readers of the node-list tree all over a plan, some reading again between edits and some
// not, through gestures of several moves (no reader reading between them, some far off),
// moves without command, undo and redo: a reader left unmarked by an edit still finds what
// a search of every list finds, the lists whose boxes meet its box, or for a covering query
// (every other reader, marked only by boxes that cover its own) those whose boxes cover it.
TEST(StoreyIndex, NoNodeListReaderMissesAMove) {
    for (const unsigned seed : {1216u, 7u, 42u, 2027u}) {
        SCOPED_TRACE(seed);
        Building building;
        arch::Storey& storey = building.storey();
        StoreyIndexRandomPlan plan(building, seed);

        struct Reader {
            math::AABB2<float> box;
            bool covering = false;
            std::vector<NodeList*> found;
            std::optional<Probe> probe;
        };
        std::vector<std::unique_ptr<Reader>> readers;
        const auto addReader = [&](const math::AABB2<float>& box) {
            auto reader = std::make_unique<Reader>();
            Reader* r = reader.get();
            r->box = box;
            r->covering = readers.size() % 2 == 1;
            r->probe.emplace([r, &storey] {
                r->found.clear();
                if (r->covering)
                    storey.queryNodeListsCovering(r->box, r->found);
                else
                    storey.queryNodeLists(r->box, r->found);
                r->found = sorted(r->found);
            });
            readers.push_back(std::move(reader));
        };
        for (int i = 0; i < 24; ++i) addReader(plan.box());
        // Points, which many boxes cover.
        for (int i = 0; i < 8; ++i) {
            const math::Vector2<float> p{plan.grid(-10, 10), plan.grid(-10, 10)};
            addReader({p, p});
        }
        // Across several cells of the plane, and across more of them than are followed one by one.
        addReader({{-12, -12}, {12, 12}});
        addReader({{-12, -12}, {12, 12}});
        addReader({{-300, -300}, {300, 300}});
        addReader({{-300, -300}, {300, 300}});

        const auto listsFound = [&](const Reader& reader) {
            std::vector<NodeList*> out;
            for (NodeList* list : plan.lists) {
                const math::AABB3<float>& b = list->aabb();
                if (b.isEmpty()) continue;
                const math::AABB2<float> indexed{{b.min.x, b.min.y}, {b.max.x, b.max.y}};
                const math::AABB2<float>& box = reader.box;
                const bool found = reader.covering
                                       ? indexed.min.x <= box.min.x && indexed.min.y <= box.min.y &&
                                             indexed.max.x >= box.max.x && indexed.max.y >= box.max.y
                                       : boxesMeet(indexed, box);
                if (found) out.push_back(list);
            }
            return sorted(out);
        };
        // Mostly nearby, now and then far enough for the list to span many cells, or too many.
        const auto somewhere = [&]() -> math::Vector2<float> {
            const std::size_t reach = plan.pick(10);
            const float scale = reach == 0 ? 40.0f : reach == 1 ? 12.0f : 1.0f;
            return {plan.grid(-10, 10) * scale, plan.grid(-10, 10) * scale};
        };

        int undoable = 0, redoable = 0;
        for (int round = 0; round < 200; ++round) {
            SCOPED_TRACE(round);
            std::vector<Node*> nodes = plan.nodes();
            switch (plan.pick(4)) {
            case 0:
            case 1: {
                // A gesture: moves by commands in a group of their own, nobody reading between them.
                building.openGroup();
                const std::size_t moves = 1 + plan.pick(4);
                for (std::size_t m = 0; m < moves; ++m)
                    nodes[plan.pick(nodes.size())]->setPosition(somewhere());
                ++undoable;
                redoable = 0;
                break;
            }
            case 2:
                nodes[plan.pick(nodes.size())]->setPositionWithoutCommand(somewhere());
                break;
            default:
                if (redoable > 0 && plan.pick(3) == 0) {
                    building.history.redo();
                    --redoable;
                    ++undoable;
                } else if (undoable > 0) {
                    building.history.undo();
                    --undoable;
                    ++redoable;
                }
            }
            std::vector<Reader*> unmarked;
            for (const auto& reader : readers)
                if (!reader->probe->isStale()) unmarked.push_back(reader.get());
            for (Reader* reader : unmarked) EXPECT_EQ(reader->found, listsFound(*reader));
            // About half of the readers read again; the others stay as they are.
            for (const auto& reader : readers)
                if (plan.pick(2) == 0) reader->probe->refresh();
        }
    }
}

TEST(StoreyIndex, ElementBusyDuringAFlushStaysPending) {
    Building building;
    arch::Storey& storey = building.storey();
    auto* object = new FakeObject(&storey, building.architecture.newId());
    object->setBox({{0, 0, 0}, {1, 1, 1}});
    object->busy = true;
    std::vector<arch::Object*> found;
    storey.queryObjects({{0, 0}, {1, 1}}, found, 0.0f, 1.0f);
    EXPECT_TRUE(found.empty());

    // Once its transform is settled, the next query indexes it.
    object->busy = false;
    storey.queryObjects({{0, 0}, {1, 1}}, found, 0.0f, 1.0f);
    EXPECT_EQ(found, std::vector<arch::Object*>{object});
}

} // namespace

// A query for nodes standing at a height no list reaches answers nothing and follows the
// storey's highest list altitude only: lists made and dropped below it leave the reader's
// answer alone, and a list rising to that height, or made there, marks the reader, which
// then finds its nodes.
TEST(StoreyIndex, NodesAtAHeightFollowTheHighestListAltitude) {
    Building building;
    arch::Storey& storey = building.storey();
    PlanBuilder plan(storey);
    NodeList* ground = plan.list(0.0f);
    plan.node(ground, {0, 0});
    plan.node(ground, {4, 0});
    NodeList* upper = plan.list(3.0f);
    Node* upperStart = plan.node(upper, {0, 0});
    plan.node(upper, {4, 0});

    const math::Ring2<float> around{{1.5f, -0.5f}, {2.5f, -0.5f}, {2.5f, 0.5f}, {1.5f, 0.5f}};
    const auto nodesAtFive = [&] {
        std::vector<Node*> out;
        storey.queryNodesCrossingRing(around, out, 5.0f, 1.0f);
        return out;
    };
    Probe reader([&] { nodesAtFive(); });
    ASSERT_TRUE(nodesAtFive().empty());

    storey.destroyNodeListWithoutCommand(plan.list(0.0f));
    EXPECT_FALSE(reader.isStale()) << "a list below the highest comes and goes unseen";

    upper->setAltitudeWithoutCommand(5.0f);
    EXPECT_TRUE(reader.isStale());
    EXPECT_EQ(nodesAtFive(), std::vector<Node*>{upperStart});
    reader.refresh();

    upper->setAltitudeWithoutCommand(3.0f);
    EXPECT_TRUE(nodesAtFive().empty());
    reader.refresh();
    NodeList* raised = plan.list(5.5f);
    Node* raisedStart = plan.node(raised, {1, 0});
    plan.node(raised, {3, 0});
    EXPECT_TRUE(reader.isStale()) << "a list made at that height";
    EXPECT_EQ(nodesAtFive(), std::vector<Node*>{raisedStart});
}
