// The storey's containers: registration into the building's registry, lookups by id,
// the listeners (and their removal while being told), the wall-rebuild queue and the
// teardown of every element.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "Architecture/Annotations/Comment.h"
#include "Architecture/Annotations/Wire.h"
#include "Architecture/Environment.h"
#include "Architecture/StoreyListener.h"
#include "Architecture/Tests/ModelTestSupport.h"
#include "Architecture/Walls/ControlPoint.h"
#include "Platform/LogCapture.h"

namespace {

using arch::Id;
using model_test::Building;
using model_test::FakeElement;
using model_test::Probe;

// Writes one line per notification, beginning with a word for its kind, so a test can check both
// what was announced and how often. The hook lets a test change the storey from inside a
// notification.
class RecordingListener : public arch::StoreyListener {
public:
    void elementRemoved(arch::Element* element) override { record("removed " + element->toString()); }
    void wireCreated(arch::Wire* wire) override { record("wire " + wire->toString()); }
    void commentCreated(arch::Comment* comment) override { record("comment " + comment->toString()); }

    std::vector<std::string> log;
    std::function<void()> hook;

private:
    // The line is stored before the hook runs, so a notification is on record even when the hook
    // removes this very listener.
    void record(const std::string& line) {
        log.push_back(line);
        if (hook) hook();
    }
};

TEST(Storey, RegisteredElementsAreFoundThroughStoreyAndBuilding) {
    Building building;
    arch::Storey& storey = building.storey();
    // The constructors register the new elements themselves: no registerElement call follows, yet
    // the storey lists both in creation order.
    auto* wire = new arch::Wire(&storey, building.architecture.newId());
    auto* comment = new arch::Comment(&storey, building.architecture.newId());

    EXPECT_EQ(storey.elements(), (std::vector<arch::Element*>{wire, comment}));
    EXPECT_EQ(storey.wires(), std::vector<arch::Wire*>{wire});
    EXPECT_EQ(storey.comments(), std::vector<arch::Comment*>{comment});
    EXPECT_EQ(storey.findWire(wire->id()), wire);
    EXPECT_EQ(storey.findComment(comment->id()), comment);
    EXPECT_EQ(storey.findElement(comment->id()), comment);
    EXPECT_EQ(building.architecture.findElement(wire->id()), wire);

    // Lookups by the wrong kind or an unknown id find nothing.
    const Id unknown(99);
    // The comment's id is in use, but findWire answers for wires alone, so it gives null and not
    // an element of another type.
    EXPECT_EQ(storey.findWire(comment->id()), nullptr);
    EXPECT_EQ(storey.findElement(unknown), nullptr);
    EXPECT_EQ(storey.findNode(unknown), nullptr);
    EXPECT_EQ(storey.findNodeList(unknown), nullptr);
    EXPECT_EQ(storey.findRoom(unknown), nullptr);
    EXPECT_EQ(storey.findObject(unknown), nullptr);
    EXPECT_EQ(storey.findControlPoint(unknown), nullptr);

    // Unregistering clears the element from the storey and the building's registry but does not
    // destroy it. Its id can still be read below, and deleting it falls to the caller.
    storey.unregisterElement(wire);
    EXPECT_EQ(storey.findElement(wire->id()), nullptr);
    EXPECT_EQ(building.architecture.findElement(wire->id()), nullptr);
    delete wire;
}

TEST(Storey, NullElementIsRefusedWithALogLine) {
    Building building;
    // The capture has to be in place before the call, or the log line would be missed.
    platform::ScopedLogCapture capture;
    building.storey().registerElement(nullptr);
    EXPECT_TRUE(capture.contains(platform::kLogError, "Element* element is nullptr : 0"));
    EXPECT_TRUE(building.storey().elements().empty());
}

TEST(Storey, LookupsRecordTheirDependency) {
    Building building;
    arch::Storey& storey = building.storey();
    // Both lookups miss, and a miss must be recorded too: the answer could change once a wire is
    // added. The dependency is on the wires as a whole, so adding one makes the probe stale
    // whatever its id.
    Probe wireLookup([&] { storey.findWire(Id(50)); });
    Probe nodeLookup([&] { storey.findNode(Id(50)); });

    new arch::Wire(&storey, building.architecture.newId());
    EXPECT_TRUE(wireLookup.isStale()) << "a new wire may be the one looked up";
    EXPECT_FALSE(nodeLookup.isStale()) << "the node lookup does not follow the lists";
}

TEST(Storey, ListenerRemovedWhileNotifiedDoesNotBreakTheIteration) {
    struct Case {
        const char* name;
        const char* prefix;
        std::function<void(Building&)> trigger;
    };
    const Case cases[] = {
        {"wireCreated", "wire", [](Building& b) { new arch::Wire(&b.storey(), Id(20)); }},
        {"commentCreated", "comment", [](Building& b) { new arch::Comment(&b.storey(), Id(20)); }},
        {"elementRemoved", "removed",
         [](Building& b) {
             // The last element is the wire with id 10 made before the listeners were added. It is
             // deleted after being unregistered, because the listeners still call toString on it
             // during the notification.
             arch::Element* element = b.storey().elements().back();
             b.storey().unregisterElement(element);
             delete element;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Building building;
        arch::Storey& storey = building.storey();
        new arch::Wire(&storey, Id(10));
        RecordingListener first, second, third;
        // The first listener takes out itself and the one due next, which covers removal both at
        // and ahead of the current position.
        first.hook = [&] {
            storey.removeListener(&first);
            storey.removeListener(&second);
        };
        storey.addListener(&first);
        storey.addListener(&second);
        storey.addListener(&third);

        c.trigger(building);
        ASSERT_EQ(first.log.size(), 1u);
        // Searching backwards from position 0 can match only at the start, so this tests that the
        // line begins with the prefix.
        EXPECT_EQ(first.log[0].rfind(c.prefix, 0), 0u) << first.log[0];
        EXPECT_EQ(second.log, first.log) << "listeners taken out during a notification still get that one";
        EXPECT_EQ(third.log, first.log);

        // A second notification shows that the removals did take effect: the first two logs stay
        // at 1 line, and the third grows to 2.
        new arch::Wire(&storey, Id(30));
        EXPECT_EQ(first.log.size(), 1u);
        EXPECT_EQ(second.log.size(), 1u);
        EXPECT_EQ(third.log.size(), 2u);
        storey.removeListener(&third);
        storey.removeListener(&third); // no longer registered: ignored
    }
}

TEST(Storey, QueuedControlPointIsRebuiltOnceAndTheQueueDrainsFromTheBack) {
    Building building;
    arch::Storey& storey = building.storey();
    arch::ControlPoint a(&storey, Id(4)), b(&storey, Id(5));

    storey.addControlPointWithDirtyWalls(&a);
    storey.addControlPointWithDirtyWalls(&b);
    storey.addControlPointWithDirtyWalls(&a);
    // Adding the first point again neither repeats it nor moves it to the end.
    EXPECT_EQ(storey.controlPointsWithDirtyWalls(), (std::vector<arch::ControlPoint*>{&a, &b}));

    // Asking for the walls is what works off the queue, so this call must come before the check
    // that it is empty. The points have no walls, hence the empty list.
    EXPECT_TRUE(storey.walls().empty());
    EXPECT_TRUE(storey.controlPointsWithDirtyWalls().empty());
}

TEST(Storey, DestroyAllElementsEmptiesTheStoreyAndTheRegistry) {
    Building building;
    arch::Storey& storey = building.storey();
    arch::Architecture& architecture = building.architecture;
    // The ids are saved because the elements themselves are gone by the time the registry is
    // checked.
    std::vector<Id> ids;
    for (int i = 0; i < 2; ++i) {
        ids.push_back((new arch::Wire(&storey, architecture.newId()))->id());
        ids.push_back((new arch::Comment(&storey, architecture.newId()))->id());
    }
    // Unlike wires and comments, this element is registered by hand. It appears in neither typed
    // list, so it shows that teardown covers the general list too.
    auto* loose = new FakeElement(&storey, architecture.newId());
    storey.registerElement(loose);
    ids.push_back(loose->id());

    RecordingListener listener;
    storey.addListener(&listener);
    Probe wiresReader([&] { storey.wires(); });
    storey.destroyAllElements();
    // The listener is a local that goes out of scope before the building, so it is taken off
    // first.
    storey.removeListener(&listener);

    EXPECT_TRUE(storey.elements().empty());
    EXPECT_TRUE(storey.wires().empty());
    EXPECT_TRUE(storey.comments().empty());
    EXPECT_TRUE(wiresReader.isStale());
    // Two wires, two comments and the loose element make 5 announcements.
    EXPECT_EQ(listener.log.size(), ids.size()) << "every element's removal is announced";
    for (Id id : ids) {
        EXPECT_EQ(architecture.findElement(id), nullptr);
        EXPECT_FALSE(architecture.isIdUsed(id));
    }
    // The environment holds id 1 in the same registry but is not among the storey's elements, so
    // the teardown must leave it in place.
    EXPECT_EQ(architecture.findElement(Id(1)), architecture.environment());
}

} // namespace
