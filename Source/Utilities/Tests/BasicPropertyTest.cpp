// Stored properties: when a set tells the readers, and the container forms.

#include "Utilities/BasicProperty.h"
#include "Utilities/BasicMapProperty.h"
#include "Utilities/BasicVectorProperty.h"
#include "Utilities/Property.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using utilities::BasicMapProperty;
using utilities::BasicProperty;
using utilities::BasicVectorProperty;
using utilities::Property;
using utilities::PropertyOwner;
using State = utilities::PropertyDirty::State;

// Stored values of several kinds and one computed reader of all of them.
struct Settings : PropertyOwner {
    // Records the reader's state as seen from inside the change member; state() only looks at the
    // state bits and does not recompute.
    void onNameChanged() {
        ++nameChanges;
        readerStateInChange = reader.state();
    }
    void onWidthChanged() { ++widthChanges; }
    // Reads all four stored properties, so each becomes a dependency of `reader`. With the initial
    // values the total is 4 + 0 + (1 + 2) + 3 * 10 = 37.
    int readerBinding() {
        int total = static_cast<int>(name.get().size()) + static_cast<int>(width.get());
        for (int value : levels.get()) total += value;
        for (const auto& [key, value] : tags.get()) total += key * value;
        return total;
    }

    int nameChanges = 0, widthChanges = 0;
    // Starts as a state the test does not expect, so a change member that never ran cannot pass
    // for one that saw Dirty.
    State readerStateInChange = State::Uninitialized;
    BasicProperty<std::string, Settings, &Settings::onNameChanged> name{this, "wall"};
    BasicProperty<float, Settings, &Settings::onWidthChanged> width{this, 0.0f};
    BasicVectorProperty<int, Settings> levels{this, {1, 2}};
    BasicMapProperty<int, int, Settings> tags{this, {{3, 10}}};
    // Declared last, so it is destroyed first and drops its links while the properties it read
    // still exist.
    Property<int, Settings, &Settings::readerBinding, &Settings::emptySlot> reader{this};
};

TEST(BasicProperty, SetTellsReadersOnlyWhenTheValueDiffers) {
    struct Case {
        const char* name;
        std::function<void(Settings&)> change;
        bool readerDirty;
        // The vector has no change member, so its cases expect both counts to stay 0 even when the
        // reader is marked.
        int nameChanges;
        int widthChanges;
    };
    // Equality here is that of the value type: -0.0f equals 0.0f, and an equal vector counts as no
    // change although it is a new object.
    const Case cases[] = {
        {"same string", [](Settings& s) { s.name.set(std::string("wall")); }, false, 0, 0},
        {"other string", [](Settings& s) { s.name.set("roof"); }, true, 1, 0},
        {"negative zero equals zero", [](Settings& s) { s.width.set(-0.0f); }, false, 0, 0},
        {"other float", [](Settings& s) { s.width.set(0.25f); }, true, 0, 1},
        {"equal vector",
         [](Settings& s) {
             s.levels.set({1, 2});
         },
         false, 0, 0},
        {"vector differing in one element",
         [](Settings& s) {
             s.levels.set({1, 3});
         },
         true, 0, 0},
        {"in-place edit announced",
         [](Settings& s) {
             s.name.mutableValue() += "s";
             // An edit through mutableValue goes without a set, so this call has to mark the
             // reader and run the change member.
             s.name.notifyChanged();
         },
         true, 1, 0},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        Settings settings;
        // The first read links the reader to its dependencies and makes it Clean. Without it the
        // reader would stay Uninitialized and no case could show a mark.
        settings.reader.get();
        test.change(settings);
        // Checks the mark and not the total, which would miss some changes: "roof" is as long as
        // "wall", and 0.25f adds 0 after the cast to int.
        EXPECT_EQ(settings.reader.state(), test.readerDirty ? State::Dirty : State::Clean);
        EXPECT_EQ(settings.nameChanges, test.nameChanges);
        EXPECT_EQ(settings.widthChanges, test.widthChanges);
    }
}

TEST(BasicProperty, ChangeMemberRunsAfterTheReadersWereMarked) {
    Settings settings;
    ASSERT_EQ(settings.reader.get(), 4 + 3 + 30);
    const std::string& stored = settings.name.set("gable");
    EXPECT_EQ(stored, "gable");
    // Dirty inside the change member means the marking came before the call; the other order would
    // have recorded Clean.
    EXPECT_EQ(settings.readerStateInChange, State::Dirty);
    // Only the name's length changed, from 4 to 5, so the total goes from 37 to 38.
    EXPECT_EQ(settings.reader.get(), 5 + 3 + 30);
}

TEST(BasicContainerProperty, EveryEditMarksTheReadersEvenWhenNothingChanged) {
    struct Case {
        const char* name;
        std::function<int(Settings&)> edit; // returns what the operation reported
        int expectedResult;
        int expectedReader;
    };
    // Expected totals start from 37: the new key adds 4 * 1, erasing key 3 takes away 30,
    // push_back adds 5, and erasing the first level takes away 1. Inserting an existing key keeps
    // the old value 10, so 99 never shows.
    const Case cases[] = {
        {"map insert of a new key",
         [](Settings& s) {
             return int(s.tags.insert({4, 1}).second);
         },
         1, 41},
        {"map insert of an existing key",
         [](Settings& s) {
             return int(s.tags.insert({3, 99}).second);
         },
         0, 37},
        {"map erase of a present key", [](Settings& s) { return int(s.tags.erase(3)); }, 1, 7},
        {"map erase of an absent key", [](Settings& s) { return int(s.tags.erase(8)); }, 0, 37},
        {"vector push_back",
         [](Settings& s) {
             s.levels.push_back(5);
             // Reports the new size, 3; this read happens outside any binding and so records no
             // dependency.
             return int(s.levels.get().size());
         },
         3, 42},
        {"vector erase", [](Settings& s) { return *s.levels.erase(s.levels.get().begin()); }, 2, 36},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        Settings settings;
        ASSERT_EQ(settings.reader.get(), 37);
        EXPECT_EQ(test.edit(settings), test.expectedResult);
        // Holds for the edits that changed nothing too: container edits are not compared with the
        // old content, unlike a set.
        EXPECT_EQ(settings.reader.state(), State::Dirty);
        EXPECT_EQ(settings.reader.get(), test.expectedReader);
    }
}

} // namespace
