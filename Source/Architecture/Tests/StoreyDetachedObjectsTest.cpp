// The objects left behind when what they rest on goes: each recorded once with the
// surface it rested on and its entries on the element dropped, then re-placed on what
// remains or destroyed with its command; undoing the gesture gives every constraint back.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "Architecture/Commands/CommandType.h"
#include "Architecture/StoreyListener.h"
#include "Architecture/Tests/ObjectTestSupport.h"

namespace {

using arch::Object;
using model_test::FurnishedRoom;
using model_test::names;
using model_test::shallow;

// Keeps the pointers only so that they can be counted: by the time the list is read the objects
// are gone, so nothing may be read through them.
struct DestroyedObjects : arch::StoreyListener {
    void objectDestroyed(Object* object) override { destroyed.push_back(object); }
    std::vector<Object*> destroyed;
};

// Allows 1e-4 on each coordinate, so that a position worked out again while re-placing need not
// match to the last bit.
void expectNear(const math::Vector3<float>& actual, const math::Vector3<float>& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
    EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

TEST(Storey, ARemovedSupportLeavesItsObjectsRecordedOnceThenReplacedAndUndoGivesThemBack) {
    struct Case {
        const char* what;
        // Returns the element that went. The pointer serves afterwards only to check that no
        // constraint still names it.
        std::function<arch::Element*(FurnishedRoom&)> edit;
        // The objects recorded, in order, and the surface each rested on.
        std::function<std::vector<Object*>(FurnishedRoom&)> recorded;
        // One name per recorded object, in the same order. Both cases expect the floor: the record
        // holds the surface the object stood on, even when it is the wall behind the sofa that
        // went.
        std::vector<std::string> surfaces;
    };
    const Case cases[] = {
        {"destroy the room",
         [](FurnishedRoom& f) -> arch::Element* {
             f.storey().destroyRoom(f.room);
             return f.room;
         },
         [](FurnishedRoom& f) {
             // The lamp is not recorded: it stands on the sofa, which stays.
             return std::vector<Object*>{f.sofa, f.rug};
         },
         {"floor", "floor"}},
        {"remove the node in the middle of the south side",
         [](FurnishedRoom& f) -> arch::Element* {
             f.room->contour()->removeNode(f.south);
             return f.south;
         },
         [](FurnishedRoom& f) { return std::vector<Object*>{f.sofa}; },
         {"floor"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FurnishedRoom f;
        arch::Storey& storey = f.storey();
        // The room is looked up by this id after the undo, because the pointer held from before
        // need not be the room that comes back.
        const arch::Id room = f.room->id();
        const std::vector<Object*> objects{f.sofa, f.rug, f.lamp};
        std::vector<std::vector<arch::ShallowObjectConstraint2>> before;
        std::vector<math::Vector3<float>> places;
        for (Object* object : objects) {
            before.push_back(shallow(object));
            places.push_back(object->transform().position);
        }
        // The edit and the re-placing go into one group, so a single undo must take back both.
        f.building.openGroup();

        arch::Element* gone = c.edit(f);
        const std::vector<Object*> recorded = c.recorded(f);
        // Asserted, because the loop below indexes the list by the expected count.
        ASSERT_EQ(storey.detachedObjects().size(), recorded.size());
        for (std::size_t i = 0; i < recorded.size(); ++i) {
            EXPECT_EQ(storey.detachedObjects()[i].object, recorded[i]);
            EXPECT_EQ(storey.detachedObjects()[i].surface.name, c.surfaces[i]);
        }
        for (Object* object : objects) EXPECT_FALSE(names(object, gone));

        // Works through the records and empties them. No object may move: each must end with
        // constraints at the place it already has.
        storey.replaceDetachedObjects();
        EXPECT_TRUE(storey.detachedObjects().empty());
        for (std::size_t i = 0; i < objects.size(); ++i) {
            SCOPED_TRACE(objects[i]->typeName());
            EXPECT_FALSE(objects[i]->constraints2().empty()) << "re-placed on what it touches";
            EXPECT_FALSE(names(objects[i], gone));
            expectNear(objects[i]->transform().position, places[i]);
        }
        const std::vector<arch::ObjectConstraint2>& sofa = f.sofa->constraints2();
        // When the middle node goes, the south side is still a wall, now held by another node, so
        // the sofa must find a side surface again without naming the node that went.
        EXPECT_TRUE(std::any_of(sofa.begin(), sofa.end(), [](const arch::ObjectConstraint2& entry) {
            return entry.surfaceId == "eNodeAnchorSideLeft_side";
        })) << "the sofa still stands against the south wall";

        f.building.history.undo();
        for (std::size_t i = 0; i < objects.size(); ++i) {
            SCOPED_TRACE(objects[i]->typeName());
            EXPECT_EQ(shallow(objects[i]), before[i]);
            expectNear(objects[i]->transform().position, places[i]);
        }
        ASSERT_NE(storey.findRoom(room), nullptr);
        EXPECT_THAT(storey.findRoom(room)->objects(), testing::UnorderedElementsAre(f.sofa, f.rug));
        // Comparing the whole list also catches an entry given back twice.
        EXPECT_EQ(f.south->objects(), std::vector<Object*>{f.sofa});
    }
}

TEST(Storey, DestroyDetachedObjectsDestroysEachWithItsCommand) {
    FurnishedRoom f;
    arch::Storey& storey = f.storey();
    DestroyedObjects listener;
    storey.addListener(&listener);
    const arch::Id sofa = f.sofa->id();
    const arch::Id rug = f.rug->id();
    const math::Vector3<float> lampPlace = f.lamp->transform().position;
    // Recorded by hand with an empty surface: the room and its walls are still there, so the
    // destruction is tested apart from the loss of a support.
    storey.rememberDetachedObject(f.sofa, {});
    storey.rememberDetachedObject(f.rug, {});
    // Reading the index once puts every object in it.
    std::vector<Object*> found;
    storey.queryObjects({{-10, -10}, {10, 10}}, found, 0.0f, 5.0f);
    ASSERT_EQ(found.size(), 3u);
    f.building.openGroup();

    storey.destroyDetachedObjects();
    EXPECT_TRUE(storey.detachedObjects().empty());
    EXPECT_EQ(storey.objects(), std::vector<Object*>{f.lamp});
    EXPECT_EQ(storey.findObject(sofa), nullptr);
    EXPECT_EQ(f.building.architecture.findElement(rug), nullptr);
    EXPECT_EQ(listener.destroyed.size(), 2u);
    std::size_t destroyCommands = 0;
    // Counts by type, as the group may also hold what re-placing the lamp pushes.
    for (const auto& command : f.building.architecture.commandGroup()->children())
        destroyCommands += command->typeCode() == arch::eCommandTypeDestroyObject ? 1 : 0;
    EXPECT_EQ(destroyCommands, 2u);
    // The lamp on the sofa is re-placed where it is: nothing else touches it.
    EXPECT_TRUE(f.lamp->constraints2().empty());
    expectNear(f.lamp->transform().position, lampPlace);
    // The room and the node outlive the two objects and must have dropped them.
    EXPECT_TRUE(f.room->objects().empty());
    EXPECT_TRUE(f.south->objects().empty());
    // The index no longer holds the destroyed objects.
    found.clear();
    storey.queryObjects({{-10, -10}, {10, 10}}, found, 0.0f, 5.0f);
    EXPECT_EQ(found, std::vector<Object*>{f.lamp});
    // The listener is declared after the fixture and so dies first; the storey must let go of it
    // before that.
    storey.removeListener(&listener);
}

} // namespace
