/*
 * Builds small trees of scene nodes, changes their placements and links, and reads the computed
 * world transforms, boxes and child lists back. A node made with new passes to its parent through
 * setParent and dies with it, so only a node that has been unparented is deleted by hand. Roots
 * and movable objects are locals of each test. Some tests put a probe on a property to count
 * re-evaluations, and others capture the log to see a bad link refused.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "Engine3D/Lights/Light.h"
#include "Engine3D/SceneGraph/MovableObject.h"
#include "Engine3D/SceneGraph/SceneNode.h"
#include "Engine3D/Tests/SceneGraphTestSupport.h"
#include "Platform/LogCapture.h"

using engine3D::MovableObject;
using engine3D::SceneNode;
using engine3D::testing::BindingProbe;
using engine3D::testing::expectTransformNear;

namespace {

using Transform = math::Transform3<float>;
using Box = math::AABB3<float>;
using Vector3f = math::Vector3<float>;
using Quaternionf = math::Quaternion<float>;

// Turns +x onto +y. The angle is pi/2 rounded to float, so results that pass through this turn are
// compared with a tolerance instead of exactly.
const Quaternionf kQuarterTurnZ = Quaternionf::fromAxisAngle({0, 0, 1}, 1.5707963f);

} // namespace

// The attached object gets no placement of its own, so it must report the same world transform as
// the child node it sits on.
TEST(SceneNode, ChildWorldTransformComposesParentAndChild) {
    struct Case {
        const char* name;
        Transform parent;
        Transform child;
        Transform expected;
    };
    // In "turned and scaled parent" the child's offset (1,0,0) is scaled to (2,0,0), turned to
    // (0,2,0) and moved by the parent's (1,0,0) to (1,2,0). The two quarter turns multiply to a
    // half turn. A scale left out counts as 1, so the parent's 2 remains.
    const Case cases[] = {
        {"translated parent", {{1, 2, 3}, {}}, {{1, 0, 0}, {}}, {{2, 2, 3}, {}}},
        {"scaled parent", {{3, 0, 1}, {}, {2, 2, 2}}, {{1, 0, 0}, {}, {1, 2, 3}}, {{5, 0, 1}, {}, {2, 4, 6}}},
        {"turned parent", {{1, 0, 0}, kQuarterTurnZ}, {{1, 0, 0}, {}}, {{1, 1, 0}, kQuarterTurnZ}},
        {"turned and scaled parent",
         {{1, 0, 0}, kQuarterTurnZ, {2, 2, 2}},
         {{1, 0, 0}, kQuarterTurnZ},
         {{1, 2, 0}, kQuarterTurnZ * kQuarterTurnZ, {2, 2, 2}}},
        // The parent's scale applies along the child's offset before the parent's turn.
        {"non-uniform scale then turn",
         {{0, 0, 0}, kQuarterTurnZ, {3, 1, 1}},
         {{1, 0, 0}, {}},
         {{0, 3, 0}, kQuarterTurnZ, {3, 1, 1}}},
    };
    for (const Case& c : cases) {
        SceneNode parent("parent");
        auto* child = new SceneNode("child");
        child->setParent(&parent);
        parent.transform.set(c.parent);
        child->transform.set(c.child);
        MovableObject attached;
        attached.setSceneNode(child);

        // A root has nothing to compose with, so its world transform must equal the placement just
        // set.
        expectTransformNear(parent.worldTransform.get(), c.parent, c.name);
        expectTransformNear(child->worldTransform.get(), c.expected, c.name);
        expectTransformNear(attached.worldTransform.get(), c.expected, c.name);
    }
}

// The leaf is never relinked here. Its world position has to change because a node further up the
// chain gets another parent.
TEST(SceneNode, WorldTransformsFollowReparentingAndDeepChains) {
    SceneNode a, b;
    a.transform.set(Transform{{1, 0, 0}, {}});
    b.transform.set(Transform{{0, 5, 0}, {}});
    auto* middle = new SceneNode;
    auto* leaf = new SceneNode;
    middle->setParent(&a);
    leaf->setParent(middle);
    middle->transform.set(Transform{{0, 0, 1}, {}});
    leaf->transform.set(Transform{{0, 0, 2}, {}});
    EXPECT_EQ(leaf->worldTransform.get().position, (Vector3f{1, 0, 3}));

    // Reparenting keeps the local transforms, so the leaf jumps in the world: z stays 1 + 2 = 3,
    // while the x of 1 from the old root gives way to the y of 5 from the new one.
    middle->setParent(&b);
    EXPECT_EQ(leaf->worldTransform.get().position, (Vector3f{0, 5, 3}));
    EXPECT_TRUE(a.children.get().empty());

    // A root's world transform is its local transform.
    middle->setParent(nullptr);
    EXPECT_EQ(leaf->worldTransform.get().position, (Vector3f{0, 0, 3}));
    // With no parent left, nothing else destroys this node. Deleting it takes the leaf along, so
    // the leaf must not be deleted as well.
    delete middle;
}

// Setting the same parent again is not ignored: the node is taken out and appended, so [first,
// second] becomes [second, first], with no duplicate entry.
TEST(SceneNode, SettingTheCurrentParentMovesTheNodeToTheEnd) {
    SceneNode parent;
    auto* first = new SceneNode("first");
    auto* second = new SceneNode("second");
    first->setParent(&parent);
    second->setParent(&parent);
    first->setParent(&parent);
    EXPECT_EQ(parent.children.get(), (std::vector<SceneNode*>{second, first}));
    EXPECT_EQ(first->parent.get(), &parent);
}

TEST(SceneNode, DestroyingANodeDestroysItsSubtreeAndLeavesObjectsDetached) {
    // Held by a unique_ptr so that the tree can be destroyed in the middle of the test, while the
    // objects attached to it live on.
    auto root = std::make_unique<SceneNode>("root");
    auto* child = new SceneNode("child");
    auto* grandChild = new SceneNode("grand child");
    child->setParent(root.get());
    grandChild->setParent(child);
    grandChild->transform.set(Transform{{0, 0, 4}, {}});

    MovableObject onRoot, onChild, onGrandChild;
    onRoot.setSceneNode(root.get());
    onChild.setSceneNode(child);
    onGrandChild.setSceneNode(grandChild);
    // A reader of the deepest object's placement, so that the unlinking is exercised.
    BindingProbe readsWorld([&] { onGrandChild.worldTransform.get(); });
    // This first read is run 1 and records the dependency on the world transform. Without it the
    // probe would have nothing to be told when the tree goes.
    readsWorld.value.get();
    ASSERT_EQ(onGrandChild.worldTransform.get().position, (Vector3f{0, 0, 4}));

    root.reset();

    for (MovableObject* object : {&onRoot, &onChild, &onGrandChild}) {
        // Objects are not owned by their nodes: they survive with a null node and fall back to the
        // default transform, whatever depth they were attached at.
        EXPECT_EQ(object->sceneNode.get(), nullptr);
        EXPECT_EQ(object->worldTransform.get(), Transform{});
    }
    readsWorld.value.get();
    // One run before the destruction and one after it, although several links above the object
    // were cut.
    EXPECT_EQ(readsWorld.runs, 2);
}

TEST(SceneNode, BoxesAreUnionsOfTheNodesOwnObjectsOnly) {
    SceneNode node;
    node.transform.set(Transform{{10, 0, 0}, {}});
    auto* child = new SceneNode;
    child->setParent(&node);
    MovableObject inChild;
    inChild.setAABB(Box{{0, 0, 0}, {1, 1, 1}});
    inChild.setSceneNode(child);
    // The child's object has a real box, yet the parent's boxes stay empty because the parent has
    // no object of its own so far.
    EXPECT_TRUE(node.aabb.get().isEmpty());
    EXPECT_TRUE(node.worldAABB.get().isEmpty());

    MovableObject a, b, empty;
    a.setAABB(Box{{0, 0, 0}, {1, 1, 1}});
    b.setAABB(Box{{-2, 0, 0}, {0, 3, 1}});
    a.setSceneNode(&node);
    b.setSceneNode(&node);
    // This object never receives a box, so attaching it must leave the union as it is.
    empty.setSceneNode(&node);
    // The union takes the smallest and largest value per axis: x from -2 to 1, y from 0 to 3, z
    // from 0 to 1. The node's offset of 10 then moves x to 8 and 11 in the world box.
    EXPECT_EQ(node.aabb.get(), (Box{{-2, 0, 0}, {1, 3, 1}}));
    EXPECT_EQ(node.worldAABB.get(), (Box{{8, 0, 0}, {11, 3, 1}}));

    // Detaching must shrink the box again, so the union has to be worked out from the remaining
    // objects and cannot merely grow.
    b.setSceneNode(nullptr);
    EXPECT_EQ(node.aabb.get(), (Box{{0, 0, 0}, {1, 1, 1}}));
}

TEST(SceneNode, LocalEditsChangeOnlyTheirComponent) {
    SceneNode node("edited");
    const Quaternionf turn = kQuarterTurnZ;
    node.transform.set(Transform{{1, 2, 3}, turn, {2, 2, 2}});
    // The position goes from (1,2,3) to (2,3,4), then y is replaced by -5 and z by 9. The turn and
    // the scale must come through unchanged.
    node.translate({1, 1, 1});
    node.setPositionY(-5);
    node.setPositionZ(9);
    EXPECT_EQ(node.transform.get(), (Transform{{2, -5, 9}, turn, {2, 2, 2}}));
    EXPECT_EQ(*node.getName(), "edited");
    // An empty name is reported as no name at all, not as an empty string.
    EXPECT_FALSE(SceneNode("").getName().has_value());

    // An edit that lands on the current value tells nobody.
    BindingProbe readsTransform([&] { node.transform.get(); });
    // The probe must read once before the edits, or it would not depend on the transform and the
    // count of 1 would prove nothing.
    readsTransform.value.get();
    node.setPositionZ(9);
    node.translate({0, 0, 0});
    readsTransform.value.get();
    EXPECT_EQ(readsTransform.runs, 1);
}

TEST(SceneNode, AMoveThatWouldCloseACycleIsRefusedAndLogged) {
    struct Case {
        const char* name;
        int mover;     // index in the chain root, middle, leaf
        int newParent; // index in the same chain
    };
    // The three cases are the node itself, a direct child and a deeper descendant, so comparing
    // with the immediate parent alone would not catch them all.
    const Case cases[] = {
        {"onto itself", 1, 1},
        {"onto its child", 1, 2},
        {"root onto its grandchild", 0, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SceneNode root("root");
        auto* middle = new SceneNode("middle");
        auto* leaf = new SceneNode("leaf");
        middle->setParent(&root);
        leaf->setParent(middle);
        SceneNode* chain[] = {&root, middle, leaf};

        // Opened after the valid links are made, so that it holds only what the refused move logs.
        platform::ScopedLogCapture log;
        chain[c.mover]->setParent(chain[c.newParent]);

        const auto asserts = log.at(platform::kLogAssert);
        ASSERT_EQ(asserts.size(), 1u);
        EXPECT_EQ(asserts[0].file, "SceneNode.cpp");
        // rfind with position 0 tests for a prefix, which leaves the text of the asserted
        // condition free to change.
        EXPECT_EQ(asserts[0].text.rfind("SceneNode::setParent would close a cycle (assertion failed: ", 0),
                  0u)
            << asserts[0].text;
        // The tree is as it was.
        EXPECT_EQ(root.parent.get(), nullptr);
        // Each link is checked from both ends, as a move abandoned halfway could leave a parent
        // pointer and a child list disagreeing.
        EXPECT_EQ(root.children.get(), (std::vector<SceneNode*>{middle}));
        EXPECT_EQ(middle->parent.get(), &root);
        EXPECT_EQ(middle->children.get(), (std::vector<SceneNode*>{leaf}));
        EXPECT_EQ(leaf->parent.get(), middle);
        EXPECT_TRUE(leaf->children.get().empty());
    }
}

TEST(SceneNode, AnObjectOfAnotherNodeIsNotAttached) {
    SceneNode first("first"), second("second");
    MovableObject object;
    first.attachMovableObject(&object);
    platform::ScopedLogCapture log;
    // An object belongs to at most one node. Attaching it elsewhere does not move it but logs one
    // assertion and leaves both nodes' lists alone.
    second.attachMovableObject(&object);
    EXPECT_EQ(log.at(platform::kLogAssert).size(), 1u);
    EXPECT_EQ(object.sceneNode.get(), &first);
    EXPECT_EQ(first.movableObjects.get(), (std::vector<MovableObject*>{&object}));
    EXPECT_TRUE(second.movableObjects.get().empty());
    // Locals are destroyed in reverse order, the object before its node, so the link is cut while
    // both are alive.
    first.detachMovableObject(&object);
}

TEST(lookAlong, TurnsTheNodesMinusZAlongTheDirectionWithTheUpVector) {
    // The direction of the impostor sun light, with z up: the light on the node looks that
    // way, the node's x axis stays horizontal and its y axis leans towards +z.
    SceneNode parent;
    parent.transform.set(Transform{{1, 2, 3}, {}});
    auto* node = new SceneNode;
    node->setParent(&parent);
    // Starts with a turn and a scale of its own, to show that lookAlong replaces the old
    // orientation and keeps position and scale.
    node->transform.set(Transform{{4, 5, 6}, kQuarterTurnZ, {2, 2, 2}});
    engine3D::Light light;
    light.setSceneNode(node);

    engine3D::lookAlong(*node, {0.2822163f, -0.9407209f, 0.1881442f}, {0, 0, 1});
    const Transform& local = node->transform.get();
    EXPECT_EQ(local.position, (Vector3f{4, 5, 6}));
    EXPECT_EQ(local.scale, (Vector3f{2, 2, 2}));
    const Vector3f forward = local.orientation.rotate({0, 0, -1});
    const Vector3f right = local.orientation.rotate({1, 0, 0});
    const Vector3f up = local.orientation.rotate({0, 1, 0});
    // Right is the direction crossed with the up vector, (-0.9407, -0.2822, 0), divided by its
    // length 0.9821. Up is right crossed with forward. The parent is not turned, so the light's
    // direction equals the node's local forward.
    const struct {
        const char* axis;
        Vector3f actual, expected;
    } axes[] = {
        {"forward", forward, {0.2822163f, -0.9407209f, 0.1881442f}},
        {"right", right, {-0.9578263f, -0.2873479f, 0}},
        {"up", up, {-0.0540628f, 0.1802095f, 0.9821414f}},
        {"light direction", light.getDirection(), {0.2822163f, -0.9407209f, 0.1881442f}},
    };
    for (const auto& a : axes) {
        EXPECT_NEAR(a.actual.x, a.expected.x, 1e-5f) << a.axis;
        EXPECT_NEAR(a.actual.y, a.expected.y, 1e-5f) << a.axis;
        EXPECT_NEAR(a.actual.z, a.expected.z, 1e-5f) << a.axis;
    }
    // The turn is the node's own: the world position still composes with the parent.
    EXPECT_EQ(node->worldTransform.get().position, (Vector3f{5, 7, 9}));
    light.setSceneNode(nullptr);
}
