// The site's current level: the user stays on the level that keeps the node lists it had
// when the levels move, else goes to the highest level not above where it was; levels are
// selected by index, above and below; a level visited for the first time is numbered.
#include <gtest/gtest.h>

#include <vector>

#include "Architecture/Walls/NodeList.h"
#include "Core/Entities/Tests/SiteTestSupport.h"

namespace {

// A site with free walls standing at 0, 2.5 and 5 m: three levels, the user on the middle
// one.
class ArchitectureSiteLevelsTest : public ::testing::Test {
protected:
    ArchitectureSiteLevelsTest() {
        site_test::freeWall(plan, 0, 4, 0, 0.0f);
        middle = site_test::freeWall(plan, 0, 4, 1, 2.5f);
        site_test::freeWall(plan, 0, 4, 2, 5.0f);
        site.selectStorey(1);
    }

    std::vector<float> levels() {
        std::vector<float> altitudes;
        for (const arch::StoreyDesc* desc : world.building().storeyDescs())
            altitudes.push_back(desc->altitude);
        return altitudes;
    }

    site_test::SiteWorld world;
    core::ArchitectureSite& site = *world.site;
    model_test::PlanBuilder plan{world.storey()};
    arch::NodeList* middle = nullptr;
};

using ArchitectureSiteLevels = ArchitectureSiteLevelsTest;

TEST_F(ArchitectureSiteLevels, ALevelThatMovesKeepsTheUserOnIt) {
    ASSERT_EQ(levels(), (std::vector<float>{0.0f, 2.5f, 5.0f}));
    ASSERT_EQ(site.currentStoreyAltitude(), 2.5f);
    middle->setAltitudeWithoutCommand(2.7f);
    ASSERT_EQ(levels(), (std::vector<float>{0.0f, 2.7f, 5.0f}));
    EXPECT_EQ(site.currentStoreyAltitude(), 2.7f);
    EXPECT_EQ(site.currentStoreyIndex(), 1);
}

TEST_F(ArchitectureSiteLevels, WithoutTheSameNodeListsTheLevelIsTheHighestNotAboveThePreviousOne) {
    world.host.beginCommandGroup("gesture", false);
    world.storey().destroyNodeList(middle);
    world.host.endCommandGroup();
    site_test::freeWall(plan, 0, 4, 3, 1.0f);
    site_test::freeWall(plan, 0, 4, 4, 2.7f);
    ASSERT_EQ(levels(), (std::vector<float>{0.0f, 1.0f, 2.7f, 5.0f}));
    EXPECT_EQ(site.currentStoreyAltitude(), 1.0f);
}

TEST_F(ArchitectureSiteLevels, SelectingAboveOrBelowStopsAtTheEnds) {
    struct Case {
        int from;
        bool above;
        float expected;
    };
    for (const Case& c : {Case{2, true, 5.0f}, Case{0, false, 0.0f}, Case{1, true, 5.0f},
                          Case{1, false, 0.0f}, Case{0, true, 2.5f}}) {
        SCOPED_TRACE(testing::Message() << c.from << (c.above ? " above" : " below"));
        site.selectStorey(c.from);
        const int repaints = world.host.repaintRequests;
        if (c.above)
            site.selectStoreyAbove();
        else
            site.selectStoreyBelow();
        EXPECT_EQ(site.currentStoreyAltitude(), c.expected);
        if (site.currentStoreyIndex() == c.from) {
            EXPECT_EQ(world.host.repaintRequests, repaints);
        }
    }
    // An index out of range changes nothing either.
    site.selectStorey(3);
    site.selectStorey(-1);
    EXPECT_EQ(site.currentStoreyAltitude(), 2.5f);
}

TEST_F(ArchitectureSiteLevels, ALevelVisitedForTheFirstTimeIsNumberedAndTheViewRedrawn) {
    // The middle level was visited by the fixture; the top one is still unnamed.
    const std::vector<arch::StoreyDesc*>& descs = world.building().storeyDescs();
    ASSERT_EQ(descs[1]->status, arch::StoreyDesc::kNumberedFloor);
    EXPECT_EQ(descs[1]->name, "STOREY_FLOOR 1");
    ASSERT_EQ(descs[2]->status, arch::StoreyDesc::kUnnamed);
    const int repaints = world.host.repaintRequests;
    site.selectStorey(2);
    EXPECT_EQ(world.host.repaintRequests, repaints + 1);
    EXPECT_EQ(world.building().storeyDescs()[2]->status, arch::StoreyDesc::kNumberedFloor);
    EXPECT_EQ(site.currentStoreyDesc(), world.building().storeyDescs()[2]);
    // The ground floor keeps its own status.
    site.selectStorey(0);
    EXPECT_EQ(world.building().storeyDescs()[0]->status, arch::StoreyDesc::kGroundFloor);
}

TEST(ArchitectureSiteLevelNumber, CountsTheLevelsThatWallsStandOnFromTheGround) {
    site_test::SiteWorld world;
    model_test::PlanBuilder plan(world.storey());
    // A room from 0 whose top reaches 2.75 (a level nothing stands on), walls at 5.
    model_test::roomOn(world.storey(), plan, 0.0f, 2.5f, {{0, 0}, {4, 0}, {4, 4}, {0, 4}});
    site_test::freeWall(plan, 0, 4, 8, 5.0f);
    std::vector<float> altitudes;
    for (const arch::StoreyDesc* desc : world.building().storeyDescs()) altitudes.push_back(desc->altitude);
    ASSERT_EQ(altitudes, (std::vector<float>{0.0f, 2.75f, 5.0f}));
    const std::vector<int> numbers = {0, 0, 1};
    for (int index = 0; index < 3; ++index) {
        SCOPED_TRACE(index);
        world.site->selectStorey(index);
        EXPECT_EQ(world.site->currentStoreyIndex(), index);
        EXPECT_EQ(world.site->currentStoreyNumber(), numbers[static_cast<std::size_t>(index)]);
    }
}

} // namespace
