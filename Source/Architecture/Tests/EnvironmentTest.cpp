// The environment: its material (undoable, saved as a meta-data entry) and its two
// surfaces, "Ground" at z = 0 and "Virtual2D" at the current site's level altitude.

#include <gtest/gtest.h>

#include <limits>

#include "Architecture/Environment.h"
#include "Architecture/Objects/ConstraintSurface.h"
#include "Architecture/Tests/ModelTestSupport.h"
#include "Architecture/architecture.pb.h"

namespace {

using arch::ConstraintSurface;
using arch::Environment;
using model_test::Building;
using model_test::FakeSite;
using model_test::Probe;

// Appends without looking for the key, which lets a test store the same key twice.
void addEntry(proto::arch::Environment& message, const char* key, const char* value) {
    proto::arch::MetaDataKeyValue* entry = message.mutable_meta_data()->add_custom_data();
    entry->set_key(key);
    entry->set_value_string(value);
}

TEST(Environment, SavesItsIdentifierAndOneMaterialEntry) {
    Building building;
    Environment* environment = building.architecture.environment();
    EXPECT_EQ(environment->material(), "");
    proto::arch::Environment message;
    environment->save(&message);
    ASSERT_TRUE(message.IsInitialized());
    // A new building gives its environment the id 1.
    EXPECT_EQ(message.super().id().value(), 1u);
    ASSERT_EQ(message.meta_data().custom_data_size(), 1);
    EXPECT_EQ(message.meta_data().custom_data(0).key(), "material");
    // The entry is written even for an empty material, with the string field present, so a reader
    // can tell an empty material from a missing entry.
    EXPECT_TRUE(message.meta_data().custom_data(0).has_value_string());
    EXPECT_EQ(message.meta_data().custom_data(0).value_string(), "");
}

// Entries are read in order and a later "material" replaces an earlier one: grass, then sand, ends
// as sand. Other keys are passed over, and with no entry the material is empty.
TEST(Environment, LoadTakesTheLastMaterialEntry) {
    struct Case {
        const char* name;
        std::vector<std::pair<const char*, const char*>> entries;
        const char* expected;
    };
    const Case cases[] = {
        {"no entry", {}, ""},
        {"other keys ignored", {{"colour", "red"}, {"material", "grass"}, {"forTerrain", "1"}}, "grass"},
        {"last one wins", {{"material", "grass"}, {"material", "sand"}}, "sand"},
        {"kept unchanged", {{"material", "@gravel"}}, "@gravel"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Building building;
        proto::arch::Environment message;
        // Creates the identifier part without an id, so the message has the part that the load
        // reads first.
        message.mutable_super();
        for (const auto& [key, value] : c.entries) addEntry(message, key, value);
        building.architecture.environment()->load(message);
        EXPECT_EQ(building.architecture.environment()->material(), c.expected);
    }
}

TEST(Environment, MaterialChangeIsUndoable) {
    Building building;
    Environment* environment = building.architecture.environment();
    // Sets the starting value outside the history. Clearing it and opening a new group then leaves
    // the change to sand as the one thing to undo.
    environment->setMaterialWithoutCommand("grass");
    building.history.clear();
    building.openGroup();

    environment->setMaterial("sand", true);
    EXPECT_EQ(environment->material(), "sand");
    building.history.undo();
    EXPECT_EQ(environment->material(), "grass");
    building.history.redo();
    EXPECT_EQ(environment->material(), "sand");
}

// The second argument decides what happens when the value is unchanged: true skips the command,
// false makes one anyway. Undoing that command has to be harmless, since its old and new values
// are both grass.
TEST(Environment, UnchangedMaterialMakesACommandOnlyWhenAsked) {
    Building building;
    Environment* environment = building.architecture.environment();
    environment->setMaterialWithoutCommand("grass");
    utilities::UndoCommandGroup* group = building.architecture.commandGroup();

    environment->setMaterial("grass", true);
    EXPECT_TRUE(group->children().empty());
    environment->setMaterial("grass", false);
    ASSERT_EQ(group->children().size(), 1u);
    group->children()[0]->undo();
    EXPECT_EQ(environment->material(), "grass");
}

TEST(Environment, SurfacesLieAtTheGroundAndAtTheCurrentLevel) {
    // The largest float stands for a surface without practical bounds, so the corners stay finite
    // and can be compared exactly.
    constexpr float m = std::numeric_limits<float>::max();
    FakeSite site;
    // The surfaces are asked for without naming a site, so the altitude has to come from the
    // current one.
    site.altitude.set(2.7f);

    std::vector<ConstraintSurface> surfaces;
    Environment::constraintSurfaces(surfaces);
    ASSERT_EQ(surfaces.size(), 2u);
    const ConstraintSurface& ground = surfaces[0];
    const ConstraintSurface& virtual2D = surfaces[1];

    EXPECT_EQ(ground.name, "Ground");
    EXPECT_EQ(ground.element, nullptr);
    EXPECT_EQ(ground.normal, math::Vector3<float>(0, 0, 1));
    EXPECT_EQ(ground.distance, 0.0f);
    // -0 and 0 compare equal, so the check above cannot tell them apart and the sign bit is tested
    // separately. The distance is the negated altitude, which for 0 gives -0.
    EXPECT_TRUE(std::signbit(ground.distance)) << "the plane z = 0 is stored with d = -0";
    ASSERT_EQ(ground.storedShape().size(), 1u);
    EXPECT_EQ(ground.storedShape()[0].outer,
              (math::Ring3<float>{{-m, -m, 0}, {m, -m, 0}, {m, m, 0}, {-m, m, 0}}));
    EXPECT_TRUE(ground.storedShape()[0].inners.empty());
    EXPECT_EQ(ground.referencePoint, math::Vector3<float>(0, 0, 0));

    EXPECT_EQ(virtual2D.name, "Virtual2D");
    EXPECT_EQ(virtual2D.element, nullptr);
    // A point p lies on the plane when normal · p + distance is 0. At z = 2.7 that is 2.7 - 2.7 =
    // 0, which is why the distance is negative for a level above the ground.
    EXPECT_EQ(virtual2D.distance, -2.7f);
    EXPECT_EQ(virtual2D.referencePoint, math::Vector3<float>(0, 0, 2.7f));
    EXPECT_EQ(virtual2D.storedShape()[0].outer[2], math::Vector3<float>(m, m, 2.7f));
    EXPECT_TRUE(virtual2D.contains({12.0f, -3.0f, 2.7f}));
}

// The watcher has read the surface at the first altitude, so changing the level must make it
// stale. At -2.5 the distance turns positive, 2.5, while the ground does not follow the level.
TEST(Environment, Virtual2DFollowsTheCurrentLevel) {
    FakeSite site;
    Probe surfaceReader([] { Environment::virtual2DConstraintSurface(); });
    site.altitude.set(-2.5f);
    EXPECT_TRUE(surfaceReader.isStale());
    EXPECT_EQ(Environment::virtual2DConstraintSurface().distance, 2.5f);
    EXPECT_EQ(Environment::groundConstraintSurface().distance, 0.0f);
}

} // namespace
