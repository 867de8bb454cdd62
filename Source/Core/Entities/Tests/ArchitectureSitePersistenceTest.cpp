// Saving and loading a site: the building, the scene manager's three recent lists in their
// order and the current level come back; the fields kept for older files are written as
// those files had them; a file cannot grow a recent list beyond what the live lists keep.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Architecture/architecture.pb.h"
#include "Core/Entities/Tests/SiteTestSupport.h"
#include "Core/Entities/WallEntity.h"
#include "Core/Tests/Support/SiteFrameDriver.h"
#include "Core/core.pb.h"

namespace {

using Names = std::vector<std::string>;

Names namesOf(const google::protobuf::RepeatedPtrField<std::string>& field) {
    return Names(field.begin(), field.end());
}

// A site of two levels (free walls at 0 and 2.5 m), the user on the upper one.
class ArchitectureSitePersistenceTest : public ::testing::Test {
protected:
    ArchitectureSitePersistenceTest() {
        site_test::freeWall(plan, 0, 4, 0, 0.0f);
        site_test::freeWall(plan, 0, 4, 1, 2.5f);
        world.site->selectStorey(1);
    }

    // `message` loaded into a new site under the same root, as the scene's current site.
    std::unique_ptr<core::ArchitectureSite> loaded(const proto::core::ArchitectureSite& message) {
        auto site = std::make_unique<core::ArchitectureSite>(&world.root);
        world.host.setArchitecture(site->architecture());
        world.scene.site.set(site.get());
        site->load(message, arch::Architecture::kCurrentProtoVersion);
        return site;
    }
    // Forgets a loaded site before it goes.
    void release(std::unique_ptr<core::ArchitectureSite>& site) {
        world.host.setArchitecture(nullptr);
        world.scene.site.set(world.site.get());
        site.reset();
    }

    site_test::SiteWorld world;
    model_test::PlanBuilder plan{world.storey()};
};

using ArchitectureSitePersistence = ArchitectureSitePersistenceTest;

TEST_F(ArchitectureSitePersistence, ARoundTripKeepsTheRecentListsAndTheCurrentLevel) {
    const Names materials = {"oak", "tile", "brick"};
    const Names objects = {"canape_001"};
    const Names joineries = {"porte_001", "fenetre_001"};
    world.scene.recent = {materials, objects, joineries};

    proto::core::ArchitectureSite message;
    world.site->save(message);
    EXPECT_EQ(message.current_storey_altitude(), 2.5f);
    ASSERT_TRUE(message.has_active_storey_node_altitude_deprecated());
    EXPECT_EQ(message.active_storey_node_altitude_deprecated(), 0.0f);
    EXPECT_EQ(message.storey_nodes_deprecated_size(), 0);
    EXPECT_FALSE(message.has_ground_entity_deprecated());
    EXPECT_EQ(namesOf(message.materialhistory()), materials);
    EXPECT_EQ(namesOf(message.objecthistory()), objects);
    EXPECT_EQ(namesOf(message.joineryhistory()), joineries);
    // Saving again writes the lists once.
    world.site->save(message);
    EXPECT_EQ(namesOf(message.materialhistory()), materials);

    world.scene.recent = {Names{"stale"}, Names{}, Names{"old"}};
    std::unique_ptr<core::ArchitectureSite> site = loaded(message);
    EXPECT_EQ(world.scene.recent[core::eRecentMaterials], materials);
    EXPECT_EQ(world.scene.recent[core::eRecentObjects], objects);
    EXPECT_EQ(world.scene.recent[core::eRecentJoineries], joineries);
    EXPECT_EQ(site->currentStoreyAltitude(), 2.5f);
    EXPECT_EQ(site->currentStoreyIndex(), 1);
    // The building came back with its entities.
    velmora_test::SiteFrameDriver(*site).frame();
    EXPECT_EQ(site->currentStoreyNode()->wallEntities.get().size(), 2u);
    EXPECT_EQ(site->currentStoreyNode()->controlPointEntities.get().size(), 4u);
    release(site);
}

TEST_F(ArchitectureSitePersistence, AStoredListLoadsItsFortyMostRecentNames) {
    proto::core::ArchitectureSite message;
    world.site->save(message);
    Names stored;
    for (int i = 0; i < 100; ++i) stored.push_back("object" + std::to_string(i));
    for (const std::string& name : stored) message.add_objecthistory(name);
    for (int i = 0; i < 41; ++i) message.add_joineryhistory("joinery" + std::to_string(i));
    std::unique_ptr<core::ArchitectureSite> site = loaded(message);
    EXPECT_EQ(world.scene.recent[core::eRecentObjects], Names(stored.begin(), stored.begin() + 40));
    EXPECT_EQ(world.scene.recent[core::eRecentJoineries].size(), 40u);
    EXPECT_EQ(world.scene.recent[core::eRecentJoineries].back(), "joinery39");
    EXPECT_TRUE(world.scene.recent[core::eRecentMaterials].empty());
    release(site);
}

TEST_F(ArchitectureSitePersistence, WithoutAStoredLevelTheLoadedSiteStaysOnTheGround) {
    proto::core::ArchitectureSite message;
    world.site->save(message);
    message.clear_current_storey_altitude();
    std::unique_ptr<core::ArchitectureSite> site = loaded(message);
    EXPECT_EQ(site->currentStoreyAltitude(), 0.0f);
    release(site);

    // A message without a building loads the empty one.
    message.clear_architecture();
    message.set_current_storey_altitude(2.5f);
    site = loaded(message);
    EXPECT_TRUE(site->architecture()->currentStorey()->walls().empty());
    EXPECT_EQ(site->currentStoreyAltitude(), 0.0f) << "no level at 2.5 in an empty building";
    release(site);
}

} // namespace
