// The reactive colliding-node-lists query: which lists meet the box, what it follows, and
// a missing box function.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "Architecture/Rooms/FindCollidingNodeListsQuery.h"
#include "Architecture/Tests/ModelTestSupport.h"
#include "Architecture/Walls/ControlPoint.h"
#include "Architecture/Walls/Node.h"
#include "Architecture/Walls/NodeList.h"
#include "Platform/LogCapture.h"
#include "Utilities/BasicProperty.h"

namespace {

using arch::NodeList;
using model_test::Building;
using model_test::PlanBuilder;

std::vector<NodeList*> sorted(std::vector<NodeList*> v) {
    std::sort(v.begin(), v.end());
    return v;
}

// A box that an owner edits; the query's box function reads it, so the query follows it.
struct Area : utilities::PropertyOwner {
    utilities::BasicProperty<math::AABB2<float>, Area, &Area::emptySlot> box{this, {{0, 0}, {4, 4}}};
};

// The box (0, 0)–(4, 4) over the building's storey.
struct NodeListsScene {
    NodeListsScene() {
        query = std::make_unique<arch::FindCollidingNodeListsQuery>(&building.storey(),
                                                                    [this] { return area.box.get(); });
    }
    // A straight list from `a` to `b`.
    NodeList* segment(math::Vector2<float> a, math::Vector2<float> b) {
        NodeList* list = plan.list();
        plan.node(list, a);
        plan.node(list, b);
        return list;
    }

    Building building;
    PlanBuilder plan{building.storey()};
    Area area;
    std::unique_ptr<arch::FindCollidingNodeListsQuery> query;
};

TEST(FindCollidingNodeListsQuery, KeepsTheListsWhoseBoxMeetsTheBoxWithTouchingCounted) {
    NodeListsScene scene;
    NodeList* inside = scene.segment({1, 1}, {3, 1});
    NodeList* crossing = scene.segment({-2, 2}, {2, 2});
    NodeList* touching = scene.segment({4, 0}, {6, 0});
    scene.segment({4.01f, 0}, {6, 0});
    scene.segment({10, 10}, {12, 10});
    EXPECT_EQ(sorted(scene.query->collidingElements.get()), sorted({inside, crossing, touching}));

    scene.area.box.set(math::AABB2<float>{});
    EXPECT_TRUE(scene.query->collidingElements.get().empty()) << "an empty box meets nothing";
}

TEST(FindCollidingNodeListsQuery, FollowsTheNodeListIndexAndItsBox) {
    NodeListsScene scene;
    NodeList* near = scene.segment({1, 1}, {3, 1});
    NodeList* far = scene.segment({10, 10}, {12, 10});
    EXPECT_EQ(scene.query->collidingElements.get(), std::vector<NodeList*>{near});
    EXPECT_EQ(scene.query->collidingElements.state(), utilities::PropertyDirty::State::Clean);

    // A list moved into the box is found without anyone telling the query.
    far->firstNode()->controlPoint()->setPosition({2, 3, 0});
    EXPECT_EQ(sorted(scene.query->collidingElements.get()), sorted({near, far}));

    NodeList* made = scene.segment({0, 0}, {1, 0});
    EXPECT_EQ(sorted(scene.query->collidingElements.get()), sorted({near, far, made}));
    scene.building.storey().destroyNodeListWithoutCommand(made);
    EXPECT_EQ(sorted(scene.query->collidingElements.get()), sorted({near, far}));

    // Moving the box away leaves nothing.
    scene.area.box.set({{20, 20}, {21, 21}});
    EXPECT_TRUE(scene.query->collidingElements.get().empty());
}

TEST(FindCollidingNodeListsQuery, MissingBoxFunctionIsReportedAndFindsNothing) {
    NodeListsScene scene;
    scene.segment({1, 1}, {3, 1});
    scene.query->boxFunction = nullptr;
    platform::ScopedLogCapture capture;
    EXPECT_TRUE(scene.query->collidingElements.get().empty());
    EXPECT_TRUE(capture.contains(platform::kLogError,
                                 "FindCollidingNodeListsQuery: no box function, no node list collides"));
}

} // namespace
