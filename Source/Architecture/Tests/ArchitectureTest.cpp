// The building: id allocation and the registry, the storey and environment life cycle
// with its listeners, and load / save of the stored message.

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "Architecture/Annotations/Wire.h"
#include "Architecture/ArchitectureListener.h"
#include "Architecture/Environment.h"
#include "Architecture/Tests/ModelTestSupport.h"
#include "Architecture/architecture.pb.h"
#include "Platform/LogCapture.h"

namespace {

using arch::Architecture;
using arch::Id;
using model_test::Building;
using model_test::FakeElement;

// Writes one line per call; `hook` runs inside every call.
class RecordingListener : public arch::ArchitectureListener {
public:
    void storeyAdded(arch::Storey* storey) override { record("added", storey); }
    void storeyRemoved(arch::Storey* storey) override { record("removed", storey); }
    // The environment is not passed on, so a hook receives a null storey for this notification.
    void environmentChanged(arch::Environment*) override { record("environment", nullptr); }

    std::vector<std::string> log;
    std::function<void(const std::string&, arch::Storey*)> hook;

private:
    void record(const std::string& what, arch::Storey* storey) {
        // The line is written before the hook runs, so the log is complete even when the hook
        // removes this listener.
        log.push_back(what);
        if (hook) hook(what, storey);
    }
};

// The environment takes id 1 as the building is set up, which leaves 2 as the first id for
// anything else.
TEST(Architecture, NewBuildingGivesTwoFirst) {
    Building building;
    Architecture& architecture = building.architecture;
    EXPECT_EQ(architecture.maxId(), Id(1));
    EXPECT_TRUE(architecture.isIdUsed(Id(1)));
    EXPECT_EQ(architecture.findElement(Id(1)), architecture.environment());
    EXPECT_EQ(architecture.defaultHeight(), 2.7f);
    EXPECT_EQ(architecture.defaultWallThickness(), 0.2f);
    EXPECT_EQ(architecture.newId(), Id(2));
    EXPECT_EQ(architecture.newId(), Id(3));
}

TEST(Architecture, ReleasedIdsAreNeverHandedOutAgain) {
    Building building;
    Architecture& architecture = building.architecture;
    // These are 2 and 3. Although both are released, and 3 was the highest, the next id is 4: ids
    // come from a rising maximum, not from a search for free numbers, so an old reference can't
    // come to mean a new element.
    const Id a = architecture.newId();
    const Id b = architecture.newId();
    architecture.releaseId(b);
    architecture.releaseId(a);
    architecture.releaseId(Id(77)); // never used: silent
    EXPECT_FALSE(architecture.isIdUsed(b));
    EXPECT_EQ(architecture.newId(), Id(b.value() + 1));
}

// Registering marks an id as used and lifts the maximum only when the id exceeds it. With 10
// registered first, 3 leaves the maximum at 10 and the next id is 11, while 57 moves it to 57 and
// the next is 58. The no-id value is ignored; taken as a number, it would upset the maximum.
TEST(Architecture, RegisterIdRaisesTheHighestIdOnly) {
    struct Case {
        const char* name;
        std::uint32_t id;
        bool used;
        std::uint32_t maxAfter;
    };
    const Case cases[] = {
        {"below the highest", 3, true, 10},
        // At the highest nothing is raised; one above it is.
        {"the highest itself", 10, true, 10},
        {"just above the highest", 11, true, 11},
        {"above the highest", 57, true, 57},
        {"the no-id value", Id::kNone, false, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Building building;
        building.architecture.registerId(Id(10));
        building.architecture.registerId(Id(c.id));
        EXPECT_EQ(building.architecture.isIdUsed(Id(c.id)), c.used);
        EXPECT_EQ(building.architecture.maxId(), Id(c.maxAfter));
        EXPECT_EQ(building.architecture.newId(), Id(c.maxAfter + 1));
    }
}

TEST(Architecture, ExhaustedIdsAreReportedAndNeverWrapAround) {
    Building building;
    // The last number that can still be an id. One more step would reach the value that means no
    // id.
    building.architecture.registerId(Id(Id::kNone - 1));
    platform::ScopedLogCapture capture;
    // A failed request gives back the empty id and leaves the maximum alone, so callers have to be
    // ready for an element without an id.
    EXPECT_EQ(building.architecture.newId(), Id());
    EXPECT_TRUE(capture.contains(platform::kLogError, "No more ID available"));
    EXPECT_EQ(building.architecture.maxId(), Id(Id::kNone - 1));
    EXPECT_FALSE(building.architecture.isIdUsed(Id()));
    // Zero is where a counter that wrapped around would continue.
    EXPECT_FALSE(building.architecture.isIdUsed(Id(0)));
}

TEST(Architecture, RegistryKeepsTheFirstEntryOfAnId) {
    Building building;
    Architecture& architecture = building.architecture;
    // Two elements under one id: the first registered stays the one found, and the second
    // registration neither replaces it nor fails.
    FakeElement first(&building.storey(), Id(5)), second(&building.storey(), Id(5));
    FakeElement none(&building.storey(), Id());

    architecture.registerElement(&first);
    architecture.registerElement(&second);
    architecture.registerElement(&none);
    EXPECT_EQ(architecture.findElement(Id(5)), &first);
    EXPECT_EQ(architecture.findElement(Id()), nullptr);

    // Removal has to compare the element as well as the id. Going by the id alone, taking out the
    // second would make the first impossible to find.
    architecture.unregisterElement(&second);
    EXPECT_EQ(architecture.findElement(Id(5)), &first) << "the other element's removal keeps it findable";
    architecture.unregisterElement(&first);
    EXPECT_EQ(architecture.findElement(Id(5)), nullptr);
    EXPECT_EQ(architecture.findElement(Id(6)), nullptr);
}

TEST(Architecture, DestroyStoreyActsOnTheStoreyGiven) {
    // Built without the Building helper so that the log begins with the storeys made here. The
    // newest storey becomes the current one.
    Architecture architecture(Architecture::kCurrentProtoVersion);
    RecordingListener listener;
    architecture.addListener(&listener);
    arch::Storey* first = architecture.createStorey();
    arch::Storey* second = architecture.createStorey();
    EXPECT_EQ(architecture.currentStorey(), second);

    architecture.destroyStorey(first);
    EXPECT_EQ(architecture.currentStorey(), second) << "the current storey stays when another one goes";
    // Null is ignored, and no removal is announced for it.
    architecture.destroyStorey(nullptr);
    EXPECT_EQ(architecture.currentStorey(), second);
    EXPECT_EQ(listener.log, (std::vector<std::string>{"added", "added", "removed"}));
    // The listener is declared after the building and so destroyed first. Taking it out keeps the
    // building from holding a pointer to a listener that is gone.
    architecture.removeListener(&listener);
}

TEST(Architecture, StoreyElementsGoBeforeTheStoreyIsAnnouncedAsRemoved) {
    Building building;
    Architecture& architecture = building.architecture;
    arch::Storey* storey = &building.storey();
    // The pointers are not kept because the storey tears its elements down with itself. The
    // environment holds id 1, so the two wires get 2 and 3, the ids checked at the end.
    new arch::Wire(storey, architecture.newId());
    new arch::Wire(storey, architecture.newId());

    RecordingListener listener;
    // A value that can't occur here, so a zero below proves that the hook ran.
    std::size_t elementsLeft = 99;
    listener.hook = [&](const std::string& what, arch::Storey* removed) {
        // The storey is still a live object at this moment and may be read by listeners, but its
        // elements are already gone.
        if (what == "removed") elementsLeft = removed->elements().size();
    };
    architecture.addListener(&listener);
    architecture.destroyStorey(storey);
    EXPECT_EQ(elementsLeft, 0u);
    EXPECT_EQ(architecture.currentStorey(), nullptr);
    EXPECT_FALSE(architecture.isIdUsed(Id(2)));
    EXPECT_FALSE(architecture.isIdUsed(Id(3)));
    architecture.removeListener(&listener);
}

// The hard case is a listener removing another that is still waiting its turn in the same round.
// Each of the three notifications is triggered separately, because each has its own announcement
// to make.
TEST(Architecture, ListenerRemovedWhileNotifiedDoesNotBreakTheIteration) {
    struct Case {
        const char* name;
        const char* notification;
        std::function<void(Architecture&)> trigger;
    };
    const Case cases[] = {
        {"storeyAdded", "added",
         [](Architecture& a) {
             // The old storey goes first, so "removed" is logged before the "added" under test.
             a.destroyStorey(a.currentStorey());
             a.createStorey();
         }},
        {"storeyRemoved", "removed", [](Architecture& a) { a.destroyStorey(a.currentStorey()); }},
        {"environmentChanged", "environment",
         [](Architecture& a) {
             a.destroyEnvironment();
             a.createEnvironment();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Architecture architecture(Architecture::kCurrentProtoVersion);
        architecture.createStorey();
        architecture.createEnvironment();
        RecordingListener first, second, third;
        // The first listener takes itself and the second out when told.
        first.hook = [&](const std::string& what, arch::Storey*) {
            // Ignores the earlier notifications of the same trigger. Otherwise the two listeners
            // would be gone before the one being tested arrives.
            if (what != c.notification) return;
            architecture.removeListener(&first);
            architecture.removeListener(&second);
        };
        architecture.addListener(&first);
        architecture.addListener(&second);
        architecture.addListener(&third);

        c.trigger(architecture);
        // A copy taken before the second round, to show afterwards that the first two logs did not
        // grow.
        const std::vector<std::string> told = first.log;
        EXPECT_EQ(told.back(), c.notification);
        EXPECT_EQ(second.log, told) << "listeners taken out during a notification still get that one";
        EXPECT_EQ(third.log, told);

        // A fresh round reaches only the third listener, which proves that the removals took
        // effect.
        architecture.destroyEnvironment();
        architecture.createEnvironment();
        EXPECT_EQ(first.log, told);
        EXPECT_EQ(second.log, told);
        EXPECT_EQ(third.log.back(), "environment");
        architecture.removeListener(&third);
    }
}

TEST(Architecture, RemovingAnAbsentListenerChangesNothing) {
    Architecture architecture(Architecture::kCurrentProtoVersion);
    RecordingListener registered, stranger;
    architecture.addListener(&registered);
    // Removing a listener that was not added must leave the registered one in place, which the
    // next notification shows.
    architecture.removeListener(&stranger);
    architecture.createStorey();
    EXPECT_EQ(registered.log, std::vector<std::string>{"added"});
    EXPECT_TRUE(stranger.log.empty());
    architecture.removeListener(&registered);
}

// ---- Persistence ----

proto::arch::Architecture savedBuilding(const std::function<void(Building&)>& prepare = {}) {
    Building building;
    // Calling an empty std::function throws, so the default argument has to be skipped.
    if (prepare) prepare(building);
    proto::arch::Architecture message;
    building.architecture.save(&message);
    return message;
}

TEST(Architecture, SaveWritesOneStoreyTheDefaultsTheGroundAndTheLevels) {
    const proto::arch::Architecture message = savedBuilding([](Building& building) {
        building.architecture.setDefaultHeight(3.1f);
        building.architecture.setDefaultWallThickness(0.25f);
        building.architecture.environment()->setMaterialWithoutCommand("grass");
    });
    // A message lacking a required field cannot be parsed back, so this comes before the
    // individual values.
    ASSERT_TRUE(message.IsInitialized()) << message.InitializationErrorString();
    EXPECT_EQ(message.storeys_size(), 1);
    EXPECT_TRUE(message.storeys(0).has_deprecated_altitude());
    EXPECT_EQ(message.default_height(), 3.1f);
    EXPECT_EQ(message.default_wall_thickness(), 0.25f);
    EXPECT_EQ(message.environment().super().id().value(), 1u);
    // The material is kept as a single key and value pair in the environment's metadata, not as a
    // field of its own.
    ASSERT_EQ(message.environment().meta_data().custom_data_size(), 1);
    EXPECT_EQ(message.environment().meta_data().custom_data(0).value_string(), "grass");
    ASSERT_EQ(message.storeydescs_size(), 1);
    // Nothing was built, so the ground floor is the only level to write.
    EXPECT_EQ(message.storeydescs(0).altitude(), 0.0f);
    EXPECT_EQ(message.storeydescs(0).name(), "STOREY_GROUND_FLOOR");
    EXPECT_EQ(message.storeydescs(0).status(), 2u);
    EXPECT_FALSE(message.has_v2project());
    EXPECT_FALSE(message.has_vmrascanproject());
}

TEST(Architecture, LoadKeepsTheDefaultsAndTheGroundOfTheSavedBuilding) {
    proto::arch::Architecture message = savedBuilding([](Building& building) {
        building.architecture.setDefaultHeight(3.1f);
        building.architecture.setDefaultWallThickness(0.25f);
        building.architecture.environment()->setMaterialWithoutCommand("grass");
    });
    // The message goes through its wire form, as a project file does.
    proto::arch::Architecture parsed;
    // Parsing also fails when a required field is missing, so this checks the message as a whole.
    ASSERT_TRUE(parsed.ParseFromString(message.SerializeAsString()));

    Building loaded;
    RecordingListener listener;
    int versionWhileLoading = 0;
    listener.hook = [&](const std::string& what, arch::Storey*) {
        // The version given to load is visible while the new storey is being announced, when
        // reading code may need it. Afterwards it reads 9, so the 7 lasts only as long as the
        // load.
        if (what == "added") versionWhileLoading = loaded.architecture.loadedProtoVersion();
    };
    loaded.architecture.addListener(&listener);
    loaded.architecture.load(parsed, 7);
    loaded.architecture.removeListener(&listener);

    EXPECT_EQ(loaded.architecture.defaultHeight(), 3.1f);
    EXPECT_EQ(loaded.architecture.defaultWallThickness(), 0.25f);
    EXPECT_EQ(loaded.architecture.environment()->material(), "grass");
    EXPECT_EQ(loaded.architecture.environment()->id(), Id(1));
    // The order listeners see: the environment first, then the old storey leaves, then the new one
    // arrives.
    EXPECT_EQ(listener.log, (std::vector<std::string>{"environment", "removed", "added"}));
    EXPECT_EQ(versionWhileLoading, 7);
    EXPECT_EQ(loaded.architecture.loadedProtoVersion(), 9);
    // The only id in the stored building is the environment's 1, so numbering goes on from there.
    EXPECT_EQ(loaded.architecture.newId(), Id(2));
}

// A default is usable when it is finite and above zero. The smallest positive float passes, so
// there is no lower limit beyond zero itself. The same value goes into both fields, which are
// judged separately.
TEST(Architecture, LoadReplacesUnusableStoredDefaultsByTheBuiltInOnes) {
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        const char* name;
        float stored;
        bool usable;
    };
    const Case cases[] = {
        {"not a number", std::numeric_limits<float>::quiet_NaN(), false},
        {"minus infinity", -inf, false},
        {"infinity", inf, false},
        {"zero", 0.0f, false},
        {"negative", -0.5f, false},
        {"smallest positive", std::numeric_limits<float>::denorm_min(), true},
        {"ordinary", 3.1f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        proto::arch::Architecture message = savedBuilding();
        message.set_default_height(c.stored);
        message.set_default_wall_thickness(c.stored);
        Building loaded;
        // Neither the stored value nor the built-in one. If load merely left the current default
        // in place, the test would see 5.0 and 0.5 and fail.
        loaded.architecture.setDefaultHeight(5.0f);
        loaded.architecture.setDefaultWallThickness(0.5f);
        platform::ScopedLogCapture capture;
        loaded.architecture.load(message, Architecture::kCurrentProtoVersion);
        EXPECT_EQ(loaded.architecture.defaultHeight(), c.usable ? c.stored : Architecture::kDefaultHeight);
        EXPECT_EQ(loaded.architecture.defaultWallThickness(),
                  c.usable ? c.stored : Architecture::kDefaultWallThickness);
        const std::vector<platform::LogEntry> warnings = capture.at(platform::kLogWarning);
        // One warning for each rejected field, the height before the wall thickness. Stopping here
        // on a wrong count protects the indexing below.
        ASSERT_EQ(warnings.size(), c.usable ? 0u : 2u);
        if (!c.usable) {
            EXPECT_NE(warnings[0].text.find("default height"), std::string::npos) << warnings[0].text;
            EXPECT_NE(warnings[1].text.find("default wall thickness"), std::string::npos) << warnings[1].text;
        }
    }
}

TEST(Architecture, ImportFlagsAreReadButNeverWritten) {
    proto::arch::Architecture message = savedBuilding();
    // Set by hand because save does not write the flags, so a saved building can't supply them.
    message.set_v2project(true);
    message.set_vmrascanproject(true);
    Building building;
    building.architecture.load(message, 9);
    EXPECT_TRUE(building.architecture.v2project());
    EXPECT_TRUE(building.architecture.vmrascanProject());

    // A message without the flags leaves them as they were.
    building.architecture.load(savedBuilding(), 9);
    EXPECT_TRUE(building.architecture.v2project());

    proto::arch::Architecture saved;
    // Both flags are true in memory at this point, which makes their absence from the saved
    // message meaningful.
    building.architecture.save(&saved);
    EXPECT_FALSE(saved.has_v2project());
    EXPECT_FALSE(saved.has_vmrascanproject());
}

TEST(Architecture, StoredLevelsReplaceTheListAndAbsentStatusReadsAsNumberedFloor) {
    proto::arch::Architecture message = savedBuilding();
    message.clear_storeydescs();
    proto::arch::StoreyDesc* ground = message.add_storeydescs();
    ground->set_altitude(0.0f);
    ground->set_name("Maison");
    ground->set_status(2);
    proto::arch::StoreyDesc* upper = message.add_storeydescs();
    upper->set_altitude(2.7f);
    upper->set_name("");

    Building building;
    building.architecture.storeyDescs(); // the list held before the load is replaced
    building.architecture.load(message, 9);
    // A level lasts while something stands at it.
    model_test::PlanBuilder(building.storey()).list(2.7f);
    const std::vector<arch::StoreyDesc*>& levels = building.architecture.storeyDescs();
    ASSERT_EQ(levels.size(), 2u);
    EXPECT_EQ(levels[0]->name, "Maison");
    EXPECT_EQ(levels[0]->status, 2);
    // Exact equality holds here because the list and the stored level use the same literal, with
    // no sum of heights involved.
    EXPECT_EQ(levels[1]->altitude, 2.7f);
    EXPECT_EQ(levels[1]->status, 1);
}

TEST(Architecture, EmptyStoredLevelListLeavesTheLevelsUntouched) {
    Building building;
    // The custom name marks this descriptor. A freshly made ground floor would carry the standard
    // name, so a replaced list would show.
    building.architecture.storeyDescs()[0]->name = "Rez";
    const std::vector<arch::StoreyDesc*> before = building.architecture.storeyDescs();

    proto::arch::Architecture message = savedBuilding();
    message.clear_storeydescs();
    building.architecture.load(message, 9);
    // Comparing pointers proves that the descriptors themselves were kept, not rebuilt with equal
    // contents. The ground floor stays although no list stands on it.
    EXPECT_EQ(building.architecture.storeyDescs(), before);
    EXPECT_EQ(building.architecture.storeyDescs()[0]->name, "Rez");
}

// Loading several storeys announces each arrival and each removal. The test tracks them as a set
// of living storeys, which must end with exactly the current one, whatever number was stored.
TEST(Architecture, LoadLeavesExactlyOneCurrentStorey) {
    struct Case {
        const char* name;
        int storeys;
        bool warned;
    };
    const Case cases[] = {
        {"none stored: an empty one is made", 0, true},
        {"one stored", 1, false},
        {"three stored: the earlier ones are torn down", 3, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        proto::arch::Architecture message = savedBuilding();
        message.clear_storeys();
        // Storey has no required fields, so one altitude is enough for an entry that load can
        // read.
        for (int i = 0; i < c.storeys; ++i) message.add_storeys()->set_deprecated_altitude(0.0f);

        Building building;
        RecordingListener listener;
        std::vector<arch::Storey*> alive;
        listener.hook = [&](const std::string& what, arch::Storey* storey) {
            if (what == "added") alive.push_back(storey);
            // Relies on the storey being in the list, since erasing the end iterator is undefined
            // behaviour.
            if (what == "removed") alive.erase(std::find(alive.begin(), alive.end(), storey));
        };
        // This storey was made before the listener joined and was not announced to it. It must be
        // entered by hand so that its removal during the load finds it.
        alive.push_back(&building.storey());
        building.architecture.addListener(&listener);
        platform::ScopedLogCapture capture;
        building.architecture.load(message, 9);
        building.architecture.removeListener(&listener);

        ASSERT_EQ(alive.size(), 1u);
        EXPECT_EQ(building.architecture.currentStorey(), alive[0]);
        EXPECT_EQ(capture.at(platform::kLogWarning).size(), c.warned ? 1u : 0u);
    }
}

TEST(Architecture, EnvironmentStoredUnderAnotherIdLeavesNoStaleRegistryEntry) {
    proto::arch::Architecture message = savedBuilding();
    // A building starts with its environment under id 1, so storing 7 makes the load change the id
    // of an element that may already be registered.
    message.mutable_environment()->mutable_super()->mutable_id()->set_value(7);

    Building building;
    Architecture& architecture = building.architecture;
    architecture.load(message, 9);
    EXPECT_EQ(architecture.environment()->id(), Id(7));
    // The environment stays reachable under its first id as well as its stored one, so two
    // registry entries can lead to the same object.
    EXPECT_EQ(architecture.findElement(Id(1)), architecture.environment());

    // Clearing only the current id 7 would leave the entry for 1 pointing at freed memory, so both
    // lookups have to come back null.
    architecture.destroyEnvironment();
    EXPECT_EQ(architecture.findElement(Id(1)), nullptr) << "no entry is left on the deleted environment";
    EXPECT_EQ(architecture.findElement(Id(7)), nullptr);
    architecture.createEnvironment();
}

} // namespace
