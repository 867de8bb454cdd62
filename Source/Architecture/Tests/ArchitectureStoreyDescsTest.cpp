// The building's levels: derived from the node lists' altitudes and the tops of rooms
// with a visible ceiling, matched within 0.001, numbered, their descriptors reused while
// their level exists, looked up by altitude, and the stored descriptors a load brings.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "Architecture/Rooms/Room.h"
#include "Architecture/Tests/ModelTestSupport.h"
#include "Architecture/Tests/WallTestSupport.h"
#include "Architecture/Walls/NodeList.h"
#include "Architecture/architecture.pb.h"
#include "Utilities/DirtySlotProperty.h"
#include "Utilities/UndoCommandGroup.h"

namespace {

using arch::StoreyDesc;
using model_test::Building;
using model_test::PlanBuilder;

const std::vector<math::Vector2<float>> kSquare{{0, 0}, {4, 0}, {4, 4}, {0, 4}};

// A room on a 4 x 4 contour at `altitude`, 2.5 high under a 0.2 top slab: its top is
// 2.7 above its floor.
arch::Room* room(Building& building, float altitude = 0.0f) {
    // The builder ends with this function, but the room stays in the storey. Callers get a
    // borrowed pointer and must not delete it.
    PlanBuilder plan(building.storey());
    arch::Room* made = model_test::roomOn(building.storey(), plan, altitude, 2.5f, kSquare);
    made->setTopSlabThicknessWithoutCommand(0.2f);
    return made;
}

// An open run of two nodes with no room on it. It can make a level only through its own altitude,
// so it counts under atAltitude and adds nothing at a height above it.
arch::NodeList* freeList(Building& building, float altitude) {
    PlanBuilder plan(building.storey());
    arch::NodeList* list = plan.list(altitude);
    plan.node(list, {0, 0});
    plan.node(list, {1, 0});
    return list;
}

// One expected level. Throughout the tables here, lists equals atAltitude plus fromBelow: a list
// belongs to a level either because it stands there or because the top of its room reaches it. A
// room at 0 therefore shows up twice, as {1, 1, 0} on the ground and as {1, 0, 1} at 2.7.
struct Level {
    float altitude;
    std::string name;
    std::int32_t status;
    std::size_t lists;
    std::size_t atAltitude;
    std::size_t fromBelow;
};

// The level's altitude, name and list counts are those expected; its status too when asked.
void expectLevel(StoreyDesc& level, const Level& expected, bool withStatus) {
    // A room's top is a float sum, 0 + 2.5 + 0.2, which may differ from the literal 2.7f in the
    // last bits, so the comparison allows for rounding.
    EXPECT_FLOAT_EQ(level.altitude, expected.altitude);
    EXPECT_EQ(level.name, expected.name);
    if (withStatus) {
        EXPECT_EQ(level.status, expected.status);
    }
    EXPECT_EQ(level.nodeLists.get().size(), expected.lists);
    EXPECT_EQ(level.nodeListsAtAltitude.get().size(), expected.atAltitude);
    EXPECT_EQ(level.nodeListsFromBelow.get().size(), expected.fromBelow);
}

// Status 2 is the ground floor and 0 an unnamed level. The ground floor is expected in every case,
// with zero lists when nothing stands on it.
TEST(Architecture, LevelsFollowListAltitudesAndRoomTops) {
    struct Case {
        const char* name;
        std::function<void(Building&)> prepare;
        std::vector<Level> expected;
    };
    const char* ground = StoreyDesc::kGroundFloorName;
    const Case cases[] = {
        {"nothing but the ground floor", [](Building&) {}, {{0.0f, ground, 2, 0, 0, 0}}},
        {"a room's top makes a level",
         [](Building& b) { room(b); },
         {{0.0f, ground, 2, 1, 1, 0}, {2.7f, "", 0, 1, 0, 1}}},
        {"a hidden ceiling makes none",
         [](Building& b) { room(b)->setCeilingVisibleWithoutCommand(false); },
         {{0.0f, ground, 2, 1, 1, 0}}},
        {"half the tolerance apart: one level",
         [](Building& b) {
             // 0.0005 apart is within the 0.001 tolerance, so both lists end up in the level at
             // 1.0.
             freeList(b, 1.0f);
             freeList(b, 1.0005f);
         },
         {{0.0f, ground, 2, 0, 0, 0}, {1.0f, "", 0, 2, 2, 0}}},
        {"twice the tolerance apart: two levels",
         [](Building& b) {
             // The higher list is made first, so the expected order can come only from sorting by
             // altitude, not from the order of creation. The gap of 0.002 exceeds the tolerance.
             freeList(b, 1.002f);
             freeList(b, 1.0f);
         },
         {{0.0f, ground, 2, 0, 0, 0}, {1.0f, "", 0, 1, 1, 0}, {1.002f, "", 0, 1, 1, 0}}},
        {"a basement sorts below the ground floor",
         [](Building& b) { freeList(b, -2.5f); },
         {{-2.5f, "", 0, 1, 1, 0}, {0.0f, ground, 2, 0, 0, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Building building;
        c.prepare(building);
        const std::vector<StoreyDesc*>& levels = building.architecture.storeyDescs();
        // Stops this test on a wrong count, since the loop below indexes the expected rows by the
        // position of the actual levels.
        ASSERT_EQ(levels.size(), c.expected.size());
        for (std::size_t i = 0; i < levels.size(); ++i) {
            SCOPED_TRACE(i);
            expectLevel(*levels[i], c.expected[i], true);
        }
    }
}

TEST(Architecture, StatusNamesTheLevelAndSurvivesRecomputation) {
    Building building;
    arch::Architecture& site = building.architecture;
    room(building);
    // A copy of the pointers, not a reference to the live list. Comparing it later shows whether
    // the very same descriptor objects are still in use.
    const std::vector<StoreyDesc*> before = site.storeyDescs();
    ASSERT_EQ(before.size(), 2u);

    // The name follows from the status, the position and the unit setting: the level at index 1 is
    // called 1 in metres and 2 otherwise. Switching the unit renames numbered floors at once.
    site.setStoreyDescStatus(1, StoreyDesc::kNumberedFloor);
    ASSERT_EQ(site.storeyDescs(), before) << "the same descriptors are reused";
    EXPECT_EQ(site.storeyDescs()[1]->name, "STOREY_FLOOR 1");
    site.setInMeters(false);
    EXPECT_EQ(site.storeyDescs()[1]->name, "STOREY_FLOOR 2");

    // Indices just outside the list change nothing.
    for (int index : {-1, 2}) {
        // With two levels the valid indices are 0 and 1. An index wrongly clamped or wrapped would
        // clear a name and a status, which the checks on both levels would reveal.
        site.setStoreyDescStatus(index, StoreyDesc::kUnnamed);
        EXPECT_EQ(site.storeyDescs()[0]->status, StoreyDesc::kGroundFloor);
        EXPECT_EQ(site.storeyDescs()[0]->name, StoreyDesc::kGroundFloorName);
        EXPECT_EQ(site.storeyDescs()[1]->status, StoreyDesc::kNumberedFloor);
        EXPECT_EQ(site.storeyDescs()[1]->name, "STOREY_FLOOR 2");
    }

    site.setStoreyDescStatus(1, StoreyDesc::kUnnamed);
    EXPECT_EQ(site.storeyDescs()[1]->name, "");
    site.setInMeters(true);
    EXPECT_EQ(site.storeyDescs()[1]->name, "") << "an unnamed level stays unnamed";
}

TEST(Architecture, LevelsGoAndMoveWithTheirLists) {
    Building building;
    arch::Architecture& site = building.architecture;
    // Stands between the ground and the room's top, so the levels are 0, 1.5 and 2.7 and index 1
    // below is the one this list alone keeps alive.
    arch::NodeList* list = freeList(building, 1.5f);
    arch::Room* r = room(building);
    ASSERT_EQ(site.storeyDescs().size(), 3u);
    site.setStoreyDescStatus(1, StoreyDesc::kNumberedFloor);
    StoreyDesc* ground = site.storeyDescs()[0];

    // Nothing stands at 1.5 any more: that level goes, the others keep their descriptors.
    list->setAltitudeWithoutCommand(0.0f);
    ASSERT_EQ(site.storeyDescs().size(), 2u);
    EXPECT_EQ(site.storeyDescs()[0], ground);
    // The list that moved down and the room's own contour.
    EXPECT_EQ(site.storeyDescs()[0]->nodeListsAtAltitude.get().size(), 2u);

    // A thicker top slab moves the level its top alone made: a fresh, unnamed one.
    r->setTopSlabThicknessWithoutCommand(0.5f);
    ASSERT_EQ(site.storeyDescs().size(), 2u);
    // 2.5 of height plus the new slab of 0.5. The old level at 2.7 has nothing left to hold it.
    EXPECT_FLOAT_EQ(site.storeyDescs()[1]->altitude, 3.0f);
    EXPECT_EQ(site.storeyDescs()[1]->status, StoreyDesc::kUnnamed);
}

TEST(Architecture, StoreyDescAtGivesTheHighestLevelAtOrBelow) {
    Building building;
    room(building);
    arch::Architecture& site = building.architecture;
    ASSERT_EQ(site.storeyDescs().size(), 2u);
    StoreyDesc* ground = site.storeyDescs()[0];
    StoreyDesc* upper = site.storeyDescs()[1];
    // The lookup uses the same tolerance as the grouping: 2.698 is 0.002 short of 2.7 and still
    // belongs to the ground, while 2.6995 is only 0.0005 short and counts as the upper level.
    // Below the lowest level the answer is that lowest level, not null.
    const struct {
        float altitude;
        StoreyDesc* expected;
    } cases[] = {
        {-5.0f, ground}, {0.0f, ground}, {2.698f, ground}, {2.6995f, upper}, {2.7f, upper}, {100.0f, upper},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.altitude);
        EXPECT_EQ(site.storeyDescAt(c.altitude), c.expected);
        EXPECT_EQ(site.storeyAltitudeAt(c.altitude), c.expected->altitude);
    }
}

TEST(Architecture, StoredLevelsKeepTheirNamesWhereListsStand) {
    proto::arch::Architecture message;
    {
        // Saving an empty building supplies the required fields, so only the levels have to be
        // written by hand. The ground level that save adds is cleared first.
        Building saved;
        saved.architecture.save(&message);
    }
    message.clear_storeydescs();
    const struct {
        float altitude;
        const char* name;
        int status; // -1: not stored
    } stored[] = {
        {-2.5f, "Cave", 0},
        {0.0f, "Maison", 2},
        {2.7f, "", -1},
        {5.4f, "Toit", 0},
    };
    for (const auto& entry : stored) {
        proto::arch::StoreyDesc* desc = message.add_storeydescs();
        desc->set_altitude(entry.altitude);
        desc->set_name(entry.name);
        if (entry.status >= 0) desc->set_status(static_cast<std::uint32_t>(entry.status));
    }

    Building building;
    // Lists are added after the load because loading replaces the storey, and before the levels
    // are next read because a level where nothing stands is dropped. That is what happens to
    // "Toit" at 5.4.
    building.architecture.load(message, arch::Architecture::kCurrentProtoVersion);
    // Lists at the basement and the ground, a room whose top reaches 2.7; nothing at 5.4.
    freeList(building, -2.5f);
    room(building);
    const std::vector<StoreyDesc*>& levels = building.architecture.storeyDescs();
    ASSERT_EQ(levels.size(), 3u);
    EXPECT_EQ(levels[0]->name, "Cave");
    EXPECT_EQ(levels[0]->status, StoreyDesc::kUnnamed);
    EXPECT_EQ(levels[1]->name, "Maison");
    EXPECT_EQ(levels[1]->status, StoreyDesc::kGroundFloor);
    EXPECT_FLOAT_EQ(levels[2]->altitude, 2.7f);
    EXPECT_EQ(levels[2]->status, StoreyDesc::kNumberedFloor)
        << "a stored level without status is a numbered floor";
    // The number counts the basement too: this floor is at index 2, while the same floor without a
    // basement is number 1 in the status test above.
    EXPECT_EQ(levels[2]->name, "STOREY_FLOOR 2");
}

// Counts the marks that reach a value reading the level list, as a wall or an entity
// reading the levels would be marked.
struct LevelsReader : utilities::PropertyOwner {
    // The first read ties count to the level list. Until a value has been read it depends on
    // nothing, and no mark could reach it.
    explicit LevelsReader(arch::Architecture& building_) : building(building_) { count.get(); }
    std::size_t countBinding() { return building.storeyDescs().size(); }
    void onMarked() { ++marks; }
    arch::Architecture& building;
    int marks = 0;
    utilities::DirtySlotProperty<std::size_t, LevelsReader, &LevelsReader::countBinding,
                                 &LevelsReader::emptySlot, &LevelsReader::onMarked>
        count{this};
};

// Lists that come and go after the levels were read. A list that joins or leaves a level
// that stays is handed to that level in place, without marking the level list's readers;
// whatever then happens to it must still show.
TEST(Architecture, LevelsFollowListsThatComeAndGoAfterTheyWereRead) {
    struct Case {
        const char* name;
        // Runs after the levels were read; a room at 0 (top 2.7) and a free list at 1.5
        // stand then.
        std::function<void(Building&, arch::NodeList* free)> change;
        std::vector<Level> expected;
        bool readersMarked;
    };
    const char* ground = StoreyDesc::kGroundFloorName;
    // Makes a list through the storey, which the command group can undo, then reads the levels so
    // that the list has already joined one before the case goes on to destroy, move or roll it
    // back.
    const auto undoable = [](Building& b) {
        arch::NodeList* made = b.storey().createNodeList();
        b.architecture.storeyDescs();
        return made;
    };
    // The number of levels does not decide whether readers are marked. Joining the level at 2.7,
    // which only a room's top had made, marks them although there are still three levels. For the
    // room at 1.5, the new top is 1.5 + 2.7 = 4.2.
    const Case cases[] = {
        {"a free list joins the ground floor",
         [](Building& b, arch::NodeList*) { freeList(b, 0.0f); },
         {{0.0f, ground, 2, 2, 2, 0}, {1.5f, "", 0, 1, 1, 0}, {2.7f, "", 0, 1, 0, 1}},
         false},
        {"a list made and taken back by undo",
         [undoable](Building& b, arch::NodeList*) {
             undoable(b);
             b.architecture.commandGroup()->rollback();
         },
         {{0.0f, ground, 2, 1, 1, 0}, {1.5f, "", 0, 1, 1, 0}, {2.7f, "", 0, 1, 0, 1}},
         false},
        {"a list joined in place, then destroyed",
         [undoable](Building& b, arch::NodeList*) { b.storey().destroyNodeList(undoable(b)); },
         {{0.0f, ground, 2, 1, 1, 0}, {1.5f, "", 0, 1, 1, 0}, {2.7f, "", 0, 1, 0, 1}},
         false},
        {"a free list joins a room's top",
         [](Building& b, arch::NodeList*) { freeList(b, 2.7f); },
         {{0.0f, ground, 2, 1, 1, 0}, {1.5f, "", 0, 1, 1, 0}, {2.7f, "", 0, 2, 1, 1}},
         true},
        {"a list joined in place, then raised to a new level",
         [undoable](Building& b, arch::NodeList*) { undoable(b)->setAltitudeWithoutCommand(4.0f); },
         {{0.0f, ground, 2, 1, 1, 0}, {1.5f, "", 0, 1, 1, 0}, {2.7f, "", 0, 1, 0, 1}, {4.0f, "", 0, 1, 1, 0}},
         true},
        {"a room made on a list joined in place",
         [](Building& b, arch::NodeList*) { room(b, 1.5f); },
         {{0.0f, ground, 2, 1, 1, 0}, {1.5f, "", 0, 2, 2, 0}, {2.7f, "", 0, 1, 0, 1}, {4.2f, "", 0, 1, 0, 1}},
         true},
        {"the last list of a level leaves",
         [](Building& b, arch::NodeList* free) { b.storey().destroyNodeList(free); },
         {{0.0f, ground, 2, 1, 1, 0}, {2.7f, "", 0, 1, 0, 1}},
         true},
        {"a second list at a level, then the first leaves",
         [](Building& b, arch::NodeList* free) {
             freeList(b, 1.5f);
             // This read lets the second list join the level at 1.5 before the first leaves. The
             // level then survives on the second list alone.
             b.architecture.storeyDescs();
             b.storey().destroyNodeList(free);
         },
         {{0.0f, ground, 2, 1, 1, 0}, {1.5f, "", 0, 1, 1, 0}, {2.7f, "", 0, 1, 0, 1}},
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Building building;
        room(building);
        arch::NodeList* free = freeList(building, 1.5f);
        // Made after the room and the free list, so their construction is not counted, and
        // declared after the building, so it is destroyed before the building it refers to.
        LevelsReader reader(building.architecture);
        c.change(building, free);
        // Checked before the levels are read again, so it reflects the change alone. How many
        // marks arrived does not matter.
        EXPECT_EQ(reader.marks > 0, c.readersMarked);
        const std::vector<StoreyDesc*>& levels = building.architecture.storeyDescs();
        ASSERT_EQ(levels.size(), c.expected.size());
        for (std::size_t i = 0; i < levels.size(); ++i) {
            SCOPED_TRACE(i);
            expectLevel(*levels[i], c.expected[i], false);
            // In storey order, as a derivation from scratch lists them.
            std::vector<arch::NodeList*> inStoreyOrder;
            // Filters the storey's lists down to those the level holds. Equality then proves more
            // than order: a destroyed list still held by the level, or one held twice, would make
            // the two vectors differ.
            for (arch::NodeList* list : building.storey().nodeLists())
                if (std::find(levels[i]->nodeLists.get().begin(), levels[i]->nodeLists.get().end(), list) !=
                    levels[i]->nodeLists.get().end())
                    inStoreyOrder.push_back(list);
            EXPECT_EQ(levels[i]->nodeLists.get(), inStoreyOrder);
        }
    }
}

} // namespace
