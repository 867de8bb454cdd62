/*
 * Checks how a movable object gets its world transform and world box, and how its link to a scene
 * node is kept. Changes travel in two steps: setting a value only marks the properties that depend
 * on it, and the next read recomputes what is really out of date. The tests therefore read a
 * property once to connect it, change something above it, then read again. A BindingProbe counts
 * how often a reader had to run, which shows where a change stopped. The attachment tests look at
 * both sides of the link, the object's node and the node's list.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "Engine3D/SceneGraph/MovableObject.h"
#include "Engine3D/SceneGraph/SceneNode.h"
#include "Engine3D/Tests/SceneGraphTestSupport.h"

using engine3D::MovableObject;
using engine3D::SceneNode;
using engine3D::testing::BindingProbe;
using engine3D::testing::expectTransformNear;
using engine3D::testing::FakeSubEntity;
using utilities::PropertyDirty;

namespace {

using Transform = math::Transform3<float>;
using Box = math::AABB3<float>;
using Vector3f = math::Vector3<float>;

// A pure translation, so the expected positions below are plain sums.
Transform at(float x, float y, float z) {
    return Transform{{x, y, z}, {}};
}

// Records the hooks with what the object looked like when each ran.
class HookRecorder : public MovableObject {
public:
    void attachedToSceneNode(SceneNode* node) override { record("attached", node); }
    void detachedFromSceneNode(SceneNode* node) override { record("detached", node); }

    std::vector<std::string> log;

private:
    // Checks both sides of the link on their own, the object's node pointer and its entry in the
    // node's list, and writes them as one text such as "attached node set listed". A hook that ran
    // between the two updates would show up as a mixed text.
    void record(const char* what, SceneNode* node) {
        const auto& list = node->movableObjects.mutableValue();
        const bool listed = std::find(list.begin(), list.end(), this) != list.end();
        log.push_back(std::string(what) + (sceneNode.mutableValue() == node ? " node set" : " node clear") +
                      (listed ? " listed" : " unlisted"));
    }
};

} // namespace

TEST(MovableObject, WorldTransformComesFromTheGraphOrTheObjectsOwnTransform) {
    struct Case {
        const char* name;
        bool ownNode;          // attached to a node of its own at (0, 0, 3)
        bool subEntity;        // held by a sub-entity placed at (0, 2, 0)...
        bool entityAttached;   // ...whose entity's node is at (1, 0, 0)
        bool inheritTransform; // false: the object's own transform (0, 0, 7) counts
        Vector3f expected;
    };
    const Case cases[] = {
        {"fresh and unattached", false, false, false, true, {0, 0, 0}},
        {"own node", true, false, false, true, {0, 0, 3}},
        {"sub-entity of an attached entity", false, true, true, true, {1, 2, 0}},
        {"sub-entity of a detached entity", false, true, false, true, {0, 0, 0}},
        {"own node wins over the sub-entity", true, true, true, true, {0, 0, 3}},
        {"own transform, node ignored", true, false, false, false, {0, 0, 7}},
        {"own transform, sub-entity ignored", false, true, true, false, {0, 0, 7}},
    };
    // Builds nodes, entity and object anew for each case, so no link or cached value carries over.
    for (const Case& c : cases) {
        SceneNode ownNode, entityNode;
        ownNode.transform.set(at(0, 0, 3));
        entityNode.transform.set(at(1, 0, 0));
        MovableObject entity;
        FakeSubEntity part(&entity);
        part.transform.set(at(0, 2, 0));
        MovableObject object;
        if (c.entityAttached) entity.setSceneNode(&entityNode);
        if (c.subEntity) object.setSubEntity(&part);
        if (c.ownNode) object.setSceneNode(&ownNode);
        // Set in every case, also where it must be ignored: a result with z = 7 under
        // inheritTransform means the wrong source was used.
        object.transform.set(at(0, 0, 7));
        object.inheritTransform.set(c.inheritTransform);

        // With an attached entity the sub-entity's place adds to the node's: (1, 0, 0) and (0, 2,
        // 0) give (1, 2, 0). With a detached entity the sub-entity's own offset does not count
        // either, and the result is the origin.
        expectTransformNear(object.worldTransform.get(), Transform{c.expected, {}}, c.name);
        object.setSubEntity(nullptr);
    }
}

TEST(MovableObject, FollowsLaterChangesOfWhatItDependsOn) {
    SceneNode entityNode;
    MovableObject entity;
    entity.setSceneNode(&entityNode);
    FakeSubEntity part(&entity);
    MovableObject renderable;
    renderable.setSubEntity(&part);
    // This read comes before the changes on purpose: it leaves a computed value behind, so the
    // later reads show that it gets renewed.
    EXPECT_EQ(renderable.worldTransform.get().position, (Vector3f{0, 0, 0}));

    entityNode.transform.set(at(1, 0, 0));
    EXPECT_EQ(renderable.worldTransform.get().position, (Vector3f{1, 0, 0}));
    part.transform.set(at(0, 2, 0));
    EXPECT_EQ(renderable.worldTransform.get().position, (Vector3f{1, 2, 0}));
    // The part keeps its offset of (0, 2, 0), but without a node on the entity the position falls
    // back to the origin.
    entity.setSceneNode(nullptr);
    EXPECT_EQ(renderable.worldTransform.get().position, (Vector3f{0, 0, 0}));

    // With inheritTransform off only the own transform moves it.
    SceneNode node;
    MovableObject placed;
    placed.setSceneNode(&node);
    placed.inheritTransform.set(false);
    placed.transform.set(at(0, 0, 7));
    node.transform.set(at(5, 0, 0));
    EXPECT_EQ(placed.worldTransform.get().position, (Vector3f{0, 0, 7}));
    placed.transform.set(at(0, 0, 8));
    EXPECT_EQ(placed.worldTransform.get().position, (Vector3f{0, 0, 8}));
    renderable.setSubEntity(nullptr);
}

TEST(MovableObject, WorldBoxIsTheLocalBoxPlacedByTheWorldTransform) {
    SceneNode node;
    // Scale comes before translation: the unit box's x range 0 to 1 becomes 0 to 2 and then 1 to
    // 3, while y and z end at 0 to 2.
    node.transform.set(Transform{{1, 0, 0}, {}, {2, 2, 2}});
    MovableObject object;
    object.setSceneNode(&node);
    // An empty box stays empty when placed; it must not turn into a point at the node's position.
    EXPECT_TRUE(object.worldAABB.get().isEmpty());

    object.setAABB(Box{{0, 0, 0}, {1, 1, 1}});
    EXPECT_EQ(object.worldAABB.get(), (Box{{1, 0, 0}, {3, 2, 2}}));
    node.translate({0, 0, 1});
    EXPECT_EQ(object.worldAABB.get(), (Box{{1, 0, 1}, {3, 2, 3}}));
    object.setAABB(Box{});
    EXPECT_TRUE(object.worldAABB.get().isEmpty());
}

TEST(MovableObject, EmptyBoxesAlwaysNotifyOtherBoxesOnlyWhenChanged) {
    MovableObject object;
    BindingProbe readsBox([&] { object.aabb.get(); });
    readsBox.value.get();
    const Box unit{{0, 0, 0}, {1, 1, 1}};
    struct Step {
        Box box;
        int runsAfter;
    };
    // The probe has run once already. The first unit box is a change (2), the same box again is
    // not (still 2), an empty box runs it (3), a second empty one does so again (4), and the unit
    // box is a change once more (5).
    const Step steps[] = {{unit, 2}, {unit, 2}, {Box{}, 3}, {Box{}, 4}, {unit, 5}};
    for (const Step& step : steps) {
        object.setAABB(step.box);
        // The probe runs on a read, not on a set, so each step needs its own read before the count
        // means anything.
        readsBox.value.get();
        EXPECT_EQ(readsBox.runs, step.runsAfter);
    }
}

TEST(MovableObject, NothingIsRecomputedBeforeARead) {
    SceneNode parent;
    SceneNode* child = new SceneNode("child");
    child->setParent(&parent);
    MovableObject object;
    object.setSceneNode(child);
    object.setAABB(Box{{0, 0, 0}, {1, 1, 1}});
    BindingProbe readsWorldBox([&] { object.worldAABB.get(); });
    // The first read computes the chain and records what each property depends on; the marks
    // checked below follow these links.
    readsWorldBox.value.get();
    ASSERT_EQ(readsWorldBox.runs, 1);

    parent.transform.set(at(10, 0, 0));
    // Only marks: the direct dependant is Dirty, everything below it MaybeDirty.
    EXPECT_EQ(parent.worldTransform.state(), PropertyDirty::State::Dirty);
    // MaybeDirty means that something further up changed, but it is not yet known whether the
    // value read directly, here the parent's world transform, will differ.
    EXPECT_EQ(child->worldTransform.state(), PropertyDirty::State::MaybeDirty);
    EXPECT_EQ(object.worldTransform.state(), PropertyDirty::State::MaybeDirty);
    EXPECT_EQ(object.worldAABB.state(), PropertyDirty::State::MaybeDirty);
    EXPECT_EQ(readsWorldBox.runs, 1);

    readsWorldBox.value.get();
    // One run for the whole chain, although several properties between the parent and the probe
    // were marked.
    EXPECT_EQ(readsWorldBox.runs, 2);
    EXPECT_EQ(object.worldAABB.get(), (Box{{10, 0, 0}, {11, 1, 1}}));
    EXPECT_EQ(child->worldTransform.state(), PropertyDirty::State::Clean);
}

TEST(MovableObject, AnUnchangedRecomputationStopsThePropagation) {
    // Under a parent of scale 0 every child position lands on the parent's position, so
    // moving the child recomputes its world transform to the same value.
    SceneNode parent;
    parent.transform.set(Transform{{4, 0, 0}, {}, {0, 0, 0}});
    SceneNode* child = new SceneNode;
    child->setParent(&parent);
    MovableObject object;
    object.setSceneNode(child);
    BindingProbe readsWorld([&] { object.worldTransform.get(); });
    readsWorld.value.get();

    // The position computes to 4 + 0 * 1 = 4 in x and 0 in y and z, the same as before the move.
    child->transform.set(at(1, 2, 3));
    readsWorld.value.get();
    EXPECT_EQ(readsWorld.runs, 1);
    // The read settled the mark without a new value: the property was checked, found unchanged and
    // is Clean again.
    EXPECT_EQ(object.worldTransform.state(), PropertyDirty::State::Clean);

    // An empty box set again notifies, yet the world box recomputes to the same empty box,
    // so the node's box and its readers stay as they are.
    BindingProbe readsNodeBox([&] { child->worldAABB.get(); });
    readsNodeBox.value.get();
    object.setAABB(Box{});
    // Dirty and not MaybeDirty, because the world box reads the object's own box directly.
    EXPECT_EQ(object.worldAABB.state(), PropertyDirty::State::Dirty);
    readsNodeBox.value.get();
    EXPECT_EQ(readsNodeBox.runs, 1);
}

TEST(MovableObject, SetSceneNodeAgainDetachesAndReattachesAtTheEnd) {
    SceneNode node;
    HookRecorder first;
    MovableObject second;
    first.setSceneNode(&node);
    second.setSceneNode(&node);
    // The list goes from first, second to second alone and then to second, first: setting the same
    // node is not skipped, and the object loses its place.
    first.setSceneNode(&node);

    EXPECT_EQ(node.movableObjects.get(), (std::vector<MovableObject*>{&second, &first}));
    // The detach hook runs while the object is still attached; the attach hook once it is
    // attached and listed.
    EXPECT_EQ(first.log, (std::vector<std::string>{"attached node set listed", "detached node set listed",
                                                   "attached node set listed"}));
}

TEST(MovableObject, MovingToAnotherNodeAndDestructionLeaveTheNodeConsistent) {
    SceneNode a, b;
    // Held by pointer so that the test can destroy the object while both nodes are still alive.
    auto object = std::make_unique<MovableObject>();
    object->setAABB(Box{{0, 0, 0}, {1, 1, 1}});
    object->setSceneNode(&a);
    EXPECT_FALSE(a.aabb.get().isEmpty());

    // Moves straight from one node to the other; the setter itself has to take the object out of
    // the first node's list, which also empties that node's box.
    object->setSceneNode(&b);
    EXPECT_TRUE(a.movableObjects.get().empty());
    EXPECT_TRUE(a.aabb.get().isEmpty());
    EXPECT_EQ(object->sceneNode.get(), &b);

    // The destructor must take the object out of the node's list, or the node would keep a
    // dangling pointer and use it for its next box.
    object.reset();
    EXPECT_TRUE(b.movableObjects.get().empty());
    EXPECT_TRUE(b.worldAABB.get().isEmpty());
}
