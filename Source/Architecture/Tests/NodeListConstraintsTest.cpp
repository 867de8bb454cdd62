// What a node list stands on or inside: the innermost closed list with a room that
// contains it, the lists constrained to a contour and their whole tree, the support of a
// lowered room, and the straight stretches of a path that dimension lines measure.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "Architecture/Rooms/Room.h"
#include "Architecture/Tests/WallTestSupport.h"
#include "Architecture/Walls/NodeList.h"

namespace {

using arch::Node;
using arch::NodeList;
using math::Vector2;
using model_test::Building;
using model_test::PlanBuilder;

std::vector<Vector2<float>> square(float x0, float y0, float x1, float y1) {
    return {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
}

// A plan of rooms and paths, each named, all at altitude 0 unless given.
struct Plan {
    Plan() : plan(building.storey()) {}

    NodeList* room(const std::string& name, const std::vector<Vector2<float>>& at, float altitude = 0.0f) {
        NodeList* list = model_test::roomOn(building.storey(), plan, altitude, 2.5f, at)->contour();
        lists.push_back({name, list});
        return list;
    }
    NodeList* path(const std::string& name, const std::vector<Vector2<float>>& at, bool closed = false) {
        NodeList* list = plan.list();
        for (const Vector2<float>& p : at) plan.node(list, p);
        if (closed) list->closeWithoutCommand();
        lists.push_back({name, list});
        return list;
    }
    NodeList* garden() { return named("garden"); }
    NodeList* named(const std::string& name) {
        for (const auto& entry : lists)
            if (entry.first == name) return entry.second;
        return nullptr;
    }
    std::string nameOf(NodeList* list) {
        for (const auto& entry : lists)
            if (entry.second == list) return entry.first;
        return list == nullptr ? "none" : "?";
    }

    Building building;
    PlanBuilder plan;
    std::vector<std::pair<std::string, NodeList*>> lists;
};

TEST(NodeList, ConstraintIsTheInnermostContainingRoom) {
    struct Case {
        const char* name;
        std::function<void(Plan&)> build;
        const char* list;
        const char* expected;
    };
    const Case cases[] = {
        {"a free path inside a contour",
         [](Plan& p) {
             p.room("room", square(0, 0, 4, 4));
             p.path("path", {{1, 2}, {3, 2}});
         },
         "path", "room"},
        {"a free path crossing out of the contour",
         [](Plan& p) {
             p.room("room", square(0, 0, 4, 4));
             p.path("path", {{1, 2}, {6, 2}});
         },
         "path", "none"},
        {"nested contours: the middle one",
         [](Plan& p) {
             p.room("outer", square(0, 0, 10, 10));
             p.room("middle", square(1, 1, 9, 9));
             p.room("inner", square(2, 2, 8, 8));
         },
         "inner", "middle"},
        {"the middle one stands in the outer one",
         [](Plan& p) {
             p.room("inner", square(2, 2, 8, 8));
             p.room("middle", square(1, 1, 9, 9));
             p.room("outer", square(0, 0, 10, 10));
         },
         "middle", "outer"},
        {"a room in a corner of the contour, along two of its walls",
         [](Plan& p) {
             p.room("room", square(0, 0, 4, 4));
             p.room("corner", square(0, 0, 2, 2));
         },
         "corner", "room"},
        {"a room inside the box of an L-shaped contour but out of its walls",
         [](Plan& p) {
             p.room("ell", {{0, 0}, {10, 0}, {10, 4}, {4, 4}, {4, 10}, {0, 10}});
             p.room("notch", square(6, 6, 9, 9));
         },
         "notch", "none"},
        {"an equal polygon is no container",
         [](Plan& p) {
             p.room("one", square(0, 0, 4, 4));
             p.room("two", square(0, 0, 4, 4));
         },
         "two", "none"},
        {"a closed list without a room is never a candidate",
         [](Plan& p) {
             p.path("bare", square(0, 0, 4, 4), true);
             p.path("path", {{1, 2}, {3, 2}});
         },
         "path", "none"},
        // A garden (hidden ceiling, so no top) around a house; the upper floor stands on
        // the house's top slab, and so takes what the house stands in.
        {"through the room below: what it stands in",
         [](Plan& p) {
             p.room("garden", square(0, 0, 20, 20));
             p.garden()->room()->setCeilingVisibleWithoutCommand(false);
             p.room("house", square(2, 2, 8, 8));
             p.room("upper", square(2, 2, 8, 8), 2.75f);
         },
         "upper", "garden"},
        {"nothing below to stand on: no container on another level",
         [](Plan& p) {
             p.room("garden", square(0, 0, 20, 20));
             p.garden()->room()->setCeilingVisibleWithoutCommand(false);
             p.room("upper", square(2, 2, 8, 8), 2.75f);
         },
         "upper", "none"},
        {"a room on another level is no container",
         [](Plan& p) {
             p.room("room", square(0, 0, 4, 4), 3.0f);
             p.path("path", {{1, 2}, {3, 2}});
         },
         "path", "none"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Plan plan;
        c.build(plan);
        EXPECT_EQ(plan.nameOf(plan.named(c.list)->constraint().nodeList), c.expected);
    }
}

TEST(NodeList, OverlappingUnrelatedRoomsLeaveTheOneMetLater) {
    Plan plan;
    NodeList* a = plan.room("a", square(0, 0, 4, 4));
    NodeList* b = plan.room("b", square(1, 1, 5, 5));
    NodeList* path = plan.path("path", {{1.5f, 2}, {3.5f, 2}});
    const std::vector<NodeList*>& met = path->rtreeIntersectedNodeLists();
    const auto at = [&met](NodeList* list) { return std::find(met.begin(), met.end(), list) - met.begin(); };
    ASSERT_LT(at(a), static_cast<std::ptrdiff_t>(met.size()));
    ASSERT_LT(at(b), static_cast<std::ptrdiff_t>(met.size()));
    EXPECT_EQ(path->constraint().nodeList, at(a) > at(b) ? a : b);
}

// A room read at every step while another is moved and reshaped around it, without
// commands: its constraint follows whether the other holds it, whose box comes to cover it,
// stops covering it, or only meets or touches it.
TEST(NodeList, ConstraintFollowsARoomMovedAndReshapedAroundIt) {
    Plan plan;
    NodeList* inner = plan.room("inner", square(2, 2, 4, 4));
    NodeList* other = plan.room("other", square(10, 0, 16, 6));
    plan.room("beside", square(4, 2, 6, 4));
    std::vector<Node*> corners;
    other->appendNodes(corners);
    ASSERT_EQ(corners.size(), 4u);
    struct Step {
        const char* name;
        std::vector<Vector2<float>> at;
        const char* expected;
    };
    const Step steps[] = {
        {"far off", square(10, 0, 16, 6), "none"},
        {"moved round it", square(0, 0, 6, 6), "other"},
        {"shrunk to meet half of it", square(3, 0, 6, 6), "none"},
        {"two corners drawn out round it again", {{0, 0}, {6, 0}, {6, 6}, {1, 6}}, "other"},
        {"grown round it", square(1, 1, 7, 7), "other"},
        {"slid to touch its side", square(4, 0, 10, 6), "none"},
        {"back round it", square(0, 0, 6, 6), "other"},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        for (std::size_t i = 0; i < corners.size(); ++i) corners[i]->setPositionWithoutCommand(s.at[i]);
        EXPECT_EQ(plan.nameOf(inner->constraint().nodeList), s.expected);
    }
}

TEST(NodeList, ConstrainedListsFormATreeDeepestFirst) {
    Plan plan;
    NodeList* outer = plan.room("outer", square(0, 0, 20, 10));
    NodeList* west = plan.room("west", square(1, 1, 9, 9));
    NodeList* east = plan.room("east", square(11, 1, 19, 9));
    NodeList* westPath = plan.path("west path", {{3, 5}, {7, 5}});
    NodeList* eastPath = plan.path("east path", {{13, 5}, {17, 5}});

    std::vector<NodeList*> children = outer->constrainedNodeLists();
    std::sort(children.begin(), children.end());
    std::vector<NodeList*> expected{west, east};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(children, expected);
    EXPECT_EQ(west->constrainedNodeLists(), std::vector<NodeList*>{westPath});

    std::vector<NodeList*> all{outer};
    outer->appendAllConstrainedNodeLists(all);
    ASSERT_EQ(all.size(), 5u);
    EXPECT_EQ(all.back(), outer) << "what the caller held stays behind";
    // Each path comes before its room.
    const auto at = [&all](NodeList* list) { return std::find(all.begin(), all.end(), list) - all.begin(); };
    EXPECT_LT(at(westPath), at(west));
    EXPECT_LT(at(eastPath), at(east));
    EXPECT_LT(at(eastPath), 2);
    EXPECT_LT(at(westPath), 2);
}

// What carries a list from below (a room under it, or a list sharing its control points) is
// only looked at when a room on another level may hold the list, and the constraint still
// follows it: a floor on a house's top slab, a garden moved round it or away, the house built,
// moved away and back, its top slab thickened and thinned again, read after every edit.
TEST(NodeList, ConstraintThroughTheRoomBelowFollowsItsEveryChange) {
    Plan plan;
    NodeList* garden = plan.room("garden", square(30, 0, 50, 20));
    garden->room()->setCeilingVisibleWithoutCommand(false);
    NodeList* upper = plan.room("upper", square(2, 2, 8, 8), 2.75f);
    const auto moveTo = [](NodeList* list, const std::vector<Vector2<float>>& at) {
        std::vector<Node*> nodes;
        list->appendNodes(nodes);
        ASSERT_EQ(nodes.size(), at.size());
        for (std::size_t i = 0; i < at.size(); ++i) nodes[i]->setPositionWithoutCommand(at[i]);
    };
    EXPECT_EQ(plan.nameOf(upper->constraint().nodeList), "none");

    struct Step {
        const char* name;
        std::function<void()> edit;
        const char* expected;
    };
    NodeList* house = nullptr;
    const Step steps[] = {
        {"the house built under it, the garden away", [&] { house = plan.room("house", square(2, 2, 8, 8)); },
         "none"},
        {"the garden moved round them", [&] { moveTo(garden, square(0, 0, 20, 20)); }, "garden"},
        {"the house moved from under it", [&] { moveTo(house, square(10, 10, 16, 16)); }, "none"},
        {"the house back under it", [&] { moveTo(house, square(2, 2, 8, 8)); }, "garden"},
        {"the house's top slab thicker, its top above the floor",
         [&] { house->room()->setTopSlabThicknessWithoutCommand(0.5f); }, "none"},
        {"the house's top slab back", [&] { house->room()->setTopSlabThicknessWithoutCommand(0.25f); },
         "garden"},
        {"the garden moved away", [&] { moveTo(garden, square(30, 0, 50, 20)); }, "none"},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        step.edit();
        EXPECT_EQ(plan.nameOf(upper->constraint().nodeList), step.expected);
    }
}

TEST(NodeList, SupportAltitudeStopsAtTheTopOfARoomBelow) {
    // A room at 0 whose top (2.5 + 0.25 slab) is 2.75; an upper room standing on it.
    Plan plan;
    NodeList* lower = plan.room("lower", square(0, 0, 4, 4));
    NodeList* upper = plan.room("upper", square(1, 1, 3, 3), 2.75f);
    NodeList* path = plan.plan.list(2.75f);
    plan.plan.node(path, {1, 2});
    plan.plan.node(path, {3, 2});
    // Lowered by up to 1 m: the lower room still holds both up at 2.75.
    EXPECT_FLOAT_EQ(upper->supportAltitude({}, 1.0f), 2.75f);
    EXPECT_FLOAT_EQ(path->supportAltitude({}, 1.0f), 2.75f);
    // The lower room excluded (it is the one being lowered): nothing holds them.
    EXPECT_FLOAT_EQ(upper->supportAltitude({lower}, 1.0f), 1.75f);
    EXPECT_FLOAT_EQ(path->supportAltitude({lower}, 1.0f), 1.75f);
}

TEST(NodeList, CotationRunsTable) {
    struct Case {
        const char* name;
        std::vector<Vector2<float>> points;
        bool closed;
        // Runs as indices of the first and last node.
        std::vector<std::pair<int, int>> runs;
    };
    const Case cases[] = {
        {"a square", square(0, 0, 4, 4), true, {{0, 1}, {1, 2}, {2, 3}, {3, 0}}},
        {"a node on side D-A",
         {{0, 0}, {4, 0}, {4, 4}, {0, 4}, {0, 2}},
         true,
         {{0, 1}, {1, 2}, {2, 3}, {3, 0}}},
        {"the first node mid-side: the closing segment extends the first run backwards",
         {{0, 2}, {0, 0}, {4, 0}, {0, 4}},
         true,
         {{3, 1}, {1, 2}, {2, 3}}},
        {"a closing segment collinear both ways: two runs on one line",
         {{0, 0}, {2, 0}, {2, 2}, {-4, 2}, {-4, 0}, {-2, 0}},
         true,
         {{5, 1}, {1, 2}, {2, 3}, {3, 4}, {4, 5}}},
        {"a closing segment collinear with the last only extends it",
         {{0, 0}, {0, 4}, {-4, 4}, {-4, 0}, {-2, 0}},
         true,
         {{0, 1}, {1, 2}, {2, 3}, {3, 0}}},
        {"a path doubling back starts a new run", {{0, 0}, {4, 0}, {2, 0}}, false, {{0, 1}, {1, 2}}},
        {"a straight open path is one run", {{0, 0}, {1, 0}, {3, 0}}, false, {{0, 2}}},
        {"one node has no runs", {{0, 0}}, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Plan plan;
        NodeList* list = plan.path("list", c.points, c.closed);
        std::vector<Node*> nodes;
        list->appendNodes(nodes);
        std::vector<std::pair<int, int>> runs;
        for (const NodeList::CotationRun& run : list->cotationRuns()) {
            const auto index = [&nodes](Node* node) {
                return static_cast<int>(std::find(nodes.begin(), nodes.end(), node) - nodes.begin());
            };
            runs.push_back({index(run.first), index(run.second)});
        }
        EXPECT_EQ(runs, c.runs);
    }
}

} // namespace
