// The reactive colliding-objects query: its two-stage boundary rules, the filter, what
// it follows, a missing function, and the storey's one-off findObjects.

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "Architecture/Objects/FindCollidingObjectsQuery.h"
#include "Architecture/Tests/ModelTestSupport.h"
#include "Platform/LogCapture.h"
#include "Utilities/BasicProperty.h"

namespace {

using arch::Object;
using model_test::Building;
using model_test::FakeObject;
using model_test::Probe;
using Query = arch::FindCollidingObjectsQuery<math::Ring2<float>>;

// Takes a copy, so the caller's list keeps its order. Sorting both sides by address makes a
// comparison ignore the order of the objects but not their number: an object reported twice still
// fails it.
std::vector<Object*> sorted(std::vector<Object*> v) {
    std::sort(v.begin(), v.end());
    return v;
}

// A footprint that an owner edits; the query's geometry function reads it, so the
// query follows it.
struct Footprint : utilities::PropertyOwner {
    // Starts as an empty ring; the scene gives it its corners before it makes the query.
    utilities::BasicProperty<math::Ring2<float>, Footprint, &Footprint::emptySlot> ring{this, {}};
};

// The triangle (0, 0), (2, 0), (0, 2), queried from altitude 0 over a height of 1.
struct FindCollidingObjectsQueryScene {
    // The functions capture this, so a scene must stay where it was built while its query lives.
    // The written return type makes the first one hand out the stored ring itself; without it the
    // lambda would return a copy.
    FindCollidingObjectsQueryScene() {
        footprint.ring.set({{0, 0}, {2, 0}, {0, 2}});
        query = std::make_unique<Query>(
            &building.architecture, [this]() -> const math::Ring2<float>& { return footprint.ring.get(); },
            [] { return 0.0f; }, [] { return 1.0f; });
    }
    FakeObject* object(const math::AABB3<float>& box) {
        auto* made = new FakeObject(&building.storey(), building.architecture.newId());
        made->setBox(box);
        return made;
    }

    Building building;
    Footprint footprint;
    // Declared last so that it is destroyed first, while the footprint and the building it reads
    // still exist.
    std::unique_ptr<Query> query;
};

TEST(FindCollidingObjectsQuery, BoxThenFootprintWithTouchingCounted) {
    struct Case {
        const char* name;
        math::AABB3<float> box;
        // Expected from the first stage, which compares boxes only: here (0, 0, 0) to (2, 2, 1).
        bool inBox;
        // Expected after the second stage, which tests the footprint itself; it can only drop
        // objects that passed the first.
        bool colliding;
    };
    // The last case tells the stages apart: its corner nearest the triangle is (1.5, 1.5), and 1.5
    // + 1.5 = 3 lies beyond the slanted edge, where x + y = 2. The touching case shares only the
    // edge at x = 2 with the bounding box and the corner (2, 0) with the triangle.
    const Case cases[] = {
        {"inside", {{0.2f, 0.2f, 0.2f}, {0.5f, 0.5f, 0.5f}}, true, true},
        {"touching the footprint's edge", {{2, 0, 0}, {3, 1, 1}}, true, true},
        {"standing exactly on the top", {{0, 0, 1}, {1, 1, 2}}, true, true},
        {"ending exactly at the bottom", {{0, 0, -1}, {1, 1, 0}}, true, true},
        {"just above", {{0, 0, 1.01f}, {1, 1, 2}}, false, false},
        {"beside", {{2.01f, 0, 0}, {3, 1, 1}}, false, false},
        {"in the bounding box, off the triangle", {{1.5f, 1.5f, 0}, {2, 2, 1}}, true, false},
    };
    FindCollidingObjectsQueryScene scene;
    std::vector<Object*> inBox, colliding;
    for (const Case& c : cases) {
        FakeObject* object = scene.object(c.box);
        if (c.inBox) inBox.push_back(object);
        if (c.colliding) colliding.push_back(object);
    }
    EXPECT_EQ(sorted(scene.query->collidingAABBElements.get()), sorted(inBox));
    EXPECT_EQ(sorted(scene.query->collidingElements.get()), sorted(colliding));
    EXPECT_EQ(scene.query->geometry.get(), scene.footprint.ring.get());
}

TEST(FindCollidingObjectsQuery, FilterKeepsOnlyAcceptedObjects) {
    FindCollidingObjectsQueryScene scene;
    FakeObject* kept = scene.object({{0, 0, 0}, {1, 1, 1}});
    FakeObject* rejected = scene.object({{0, 0, 0}, {1, 1, 1}});
    // Both objects have the same box, so only the filter can separate them. It acts on the final
    // result; the box stage still lists both.
    scene.query->filterFunction = [rejected](Object* object) { return object != rejected; };
    EXPECT_EQ(scene.query->collidingElements.get(), std::vector<Object*>{kept});
    EXPECT_EQ(sorted(scene.query->collidingAABBElements.get()), sorted({kept, rejected}));
}

TEST(FindCollidingObjectsQuery, FollowsFarObjectsAndItsFootprint) {
    FindCollidingObjectsQueryScene scene;
    FakeObject* near = scene.object({{0, 0, 0}, {1, 1, 1}});
    FakeObject* far = scene.object({{50, 50, 0}, {51, 51, 1}});
    // This first get() records what the query depends on; the state checks below mean nothing
    // without it.
    EXPECT_EQ(scene.query->collidingElements.get(), std::vector<Object*>{near});
    EXPECT_EQ(scene.query->collidingElements.state(), utilities::PropertyDirty::State::Clean);

    // Any object's box may change the index, even far away.
    far->setBox({{60, 60, 0}, {61, 61, 1}});
    // Checked before the next get(), which would compute the value again and make it clean. The
    // result stays the same, since the object is still far away.
    EXPECT_NE(scene.query->collidingElements.state(), utilities::PropertyDirty::State::Clean);
    EXPECT_EQ(scene.query->collidingElements.get(), std::vector<Object*>{near});

    // Now inside the triangle: even the far corner gives 0.6 + 0.6 = 1.2, below 2.
    far->setBox({{0.5f, 0.5f, 0}, {0.6f, 0.6f, 1}});
    EXPECT_EQ(sorted(scene.query->collidingElements.get()), sorted({near, far}));

    // Moving the footprint away leaves nothing.
    scene.footprint.ring.set({{10, 10}, {12, 10}, {10, 12}});
    EXPECT_TRUE(scene.query->collidingElements.get().empty());
}

TEST(FindCollidingObjectsQuery, MissingFunctionIsReportedAndFindsNothing) {
    FindCollidingObjectsQueryScene scene;
    scene.object({{0, 0, 0}, {1, 1, 1}});
    // The object would collide if the height were known, so the empty result comes from the
    // missing function alone.
    scene.query->heightFunction = nullptr;
    // Must exist before the get() below, as the error is logged while the result is computed.
    platform::ScopedLogCapture capture;
    EXPECT_TRUE(scene.query->collidingElements.get().empty());
    EXPECT_TRUE(capture.contains(platform::kLogError,
                                 "FindCollidingObjectsQuery: no height function, no object collides"));
}

TEST(FindCollidingObjectsQuery, FindObjectsReplacesTheResultAndKeepsTheCallerFollowing) {
    FindCollidingObjectsQueryScene scene;
    arch::Storey& storey = scene.building.storey();
    FakeObject* near = scene.object({{0, 0, 0}, {1, 1, 1}});
    FakeObject* far = scene.object({{50, 50, 0}, {51, 51, 1}});
    const math::Ring2<float> square{{0, 0}, {2, 0}, {2, 2}, {0, 2}};

    // Starts with an object that does not collide, to show that the call replaces the contents
    // instead of adding to them.
    std::vector<Object*> found{far};
    storey.findObjects(square, 0.0f, 1.0f, found);
    EXPECT_EQ(found, std::vector<Object*>{near});
    // An empty footprint meets nothing, and the object left by the previous call is cleared too.
    storey.findObjects({}, 0.0f, 1.0f, found);
    EXPECT_TRUE(found.empty());

    // The query made inside the call is gone afterwards; a computation that called it
    // must still be told when objects change, and only then.
    Probe probe([&] {
        std::vector<Object*> out;
        storey.findObjects(square, 0.0f, 1.0f, out);
    });
    // The probe ran the search once when it was made; the end of the inner query must not count as
    // a change.
    EXPECT_FALSE(probe.isStale());
    // Both places are outside the square, so the answer would be the same; the caller is told
    // because an object's box changed.
    far->setBox({{70, 70, 0}, {71, 71, 1}});
    EXPECT_TRUE(probe.isStale());
}

} // namespace
