// The objects left behind by a deleted support: re-placing them on their recorded
// surfaces, or destroying them with their commands.

#include <gtest/gtest.h>

#include <vector>

#include "Architecture/Commands/DestroyObjectCommand.h"
#include "Architecture/StoreyListener.h"
#include "Architecture/Tests/ModelTestSupport.h"

namespace {

using arch::Object;
using model_test::Building;
using model_test::FakeObject;
using Placement = FakeObject::Placement;

arch::ConstraintSurface surfaceNamed(const char* name) {
    arch::ConstraintSurface surface;
    surface.name = name;
    return surface;
}

struct DestroyedObjects : arch::StoreyListener {
    void objectDestroyed(Object* object) override { destroyed.push_back(object); }
    std::vector<Object*> destroyed;
};

// Two objects standing on one box each, and a lamp attached to the first.
struct StoreyDetachedScene {
    StoreyDetachedScene() {
        first = make({{0, 0, 0}, {1, 1, 1}});
        second = make({{2, 0, 0}, {3, 1, 1}});
        lamp = make({{0, 0, 1}, {1, 1, 2}});
        first->addObject(lamp);
        storey().addListener(&listener);
    }
    ~StoreyDetachedScene() { storey().removeListener(&listener); }
    arch::Storey& storey() { return building.storey(); }
    FakeObject* make(const math::AABB3<float>& box) {
        auto* object = new FakeObject(&storey(), building.architecture.newId(), &placements);
        object->setBox(box);
        return object;
    }

    std::vector<Placement> placements;
    Building building;
    DestroyedObjects listener;
    FakeObject* first;
    FakeObject* second;
    FakeObject* lamp;
};

TEST(Storey, ReplaceDetachedObjectsPlacesEachOnItsSurfaceInOrder) {
    StoreyDetachedScene scene;
    arch::Storey& storey = scene.storey();
    storey.rememberDetachedObject(scene.second, surfaceNamed("floor"));
    storey.rememberDetachedObject(scene.first, surfaceNamed("slab"));
    storey.rememberDetachedObject(scene.second, surfaceNamed("ignored: one record per object"));

    storey.replaceDetachedObjects();
    ASSERT_EQ(scene.placements.size(), 2u);
    EXPECT_EQ(scene.placements[0].object, scene.second->id());
    EXPECT_EQ(scene.placements[0].surface, "floor");
    EXPECT_FALSE(scene.placements[0].excluded.isValid());
    EXPECT_EQ(scene.placements[1].object, scene.first->id());
    EXPECT_EQ(scene.placements[1].surface, "slab");
    EXPECT_TRUE(storey.detachedObjects().empty());
    EXPECT_EQ(storey.objects().size(), 3u);
}

TEST(Storey, DestroyDetachedObjectsDestroysEachWithItsCommand) {
    StoreyDetachedScene scene;
    arch::Storey& storey = scene.storey();
    const arch::Id firstId = scene.first->id();
    const arch::Id secondId = scene.second->id();
    storey.rememberDetachedObject(scene.first, surfaceNamed("floor"));
    storey.rememberDetachedObject(scene.second, surfaceNamed("floor"));
    // Reading the index once puts both objects in it.
    std::vector<Object*> found;
    storey.queryObjects({{-10, -10}, {10, 10}}, found, 0.0f, 5.0f);
    ASSERT_EQ(found.size(), 3u);

    storey.destroyDetachedObjects();
    EXPECT_TRUE(storey.detachedObjects().empty());
    EXPECT_EQ(storey.objects(), std::vector<Object*>{scene.lamp});
    EXPECT_EQ(storey.findObject(firstId), nullptr);
    EXPECT_EQ(scene.building.architecture.findElement(secondId), nullptr);
    EXPECT_EQ(scene.listener.destroyed.size(), 2u);
    const auto& commands = scene.building.architecture.commandGroup()->children();
    ASSERT_EQ(commands.size(), 2u);
    for (const auto& command : commands) EXPECT_EQ(command->typeCode(), arch::eCommandTypeDestroyObject);
    // The lamp on the first object is placed on what it rests on without it: by the
    // undoable deletion before its command, and by the removal itself.
    ASSERT_EQ(scene.placements.size(), 2u);
    for (const auto& placement : scene.placements) {
        EXPECT_EQ(placement.object, scene.lamp->id());
        EXPECT_EQ(placement.surface, "without " + std::to_string(firstId.value()));
        EXPECT_EQ(placement.excluded, firstId);
    }
    // The index no longer holds the destroyed objects.
    found.clear();
    storey.queryObjects({{-10, -10}, {10, 10}}, found, 0.0f, 5.0f);
    EXPECT_EQ(found, std::vector<Object*>{scene.lamp});
}

} // namespace
