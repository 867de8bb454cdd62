// The projects menu's own rules, without a core: the filter's lower-casing, the folders
// directly inside a folder and their order, the relay's fourteen messages, and the quantity
// records as typed values.
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "Core/Projects/DataRecord.h"
#include "GUI/Bindings/Internal/ProjectListing.h"
#include "GUI/Bindings/Internal/ProjectManagerRelay.h"
#include "GUI/Bindings/Internal/QuantityRecords.h"
#include "GUI/Bindings/Testing/RecordingProjectManagerDelegate.h"

namespace {

using bindings::ProjectListing;

TEST(ProjectListing, TheFilterMatchesAfterFullUnicodeLowerCasing) {
    struct Case {
        const char* name;
        const char* filter;
        bool matches;
    };
    for (const Case& c : {
             Case{"My kitchen", "KITCHEN", true},
             Case{"My kitchen", "", true},
             Case{"My kitchen", "kitchens", false},
             Case{"Été", "ÉTÉ", true},
             // Lower-casing is not the search fold: accents still count.
             Case{"Été", "ETE", false},
             Case{"ÉCOLE", "éc", true},
             // Beyond Latin-1: Greek capitals, and a capital whose lower case is longer.
             Case{"ΣΠΊΤΙ", "σπίτι", true},
             Case{"İstanbul", "İSTANBUL", true},
         }) {
        const std::string lowered = ProjectListing::lowerCase(c.filter);
        EXPECT_EQ(ProjectListing::matches(c.name, lowered), c.matches) << c.name << " / " << c.filter;
    }
}

TEST(ProjectListing, SubFoldersAreTheFirstPartBelowTheFolderOnceEachInCaseBlindOrder) {
    const std::set<std::string> houses{"Houses", "Houses/Old", "Houses/Old/Attic", "Flats"};
    struct Case {
        std::set<std::string> folders;
        const char* folder;
        const char* filter;
        std::vector<std::string> expected;
    };
    for (const Case& c : {
             Case{houses, "Houses", "", {"Old"}},
             Case{houses, "Houses/", "", {"Old"}},
             Case{houses, "", "", {"Flats", "Houses"}},
             Case{houses, "Houses/Old", "", {"Attic"}},
             Case{houses, "Flats", "", {}},
             // Only a whole folder name is a parent: "Hou" is no folder.
             Case{houses, "Hou", "", {}},
             Case{houses, "", "OUS", {"Houses"}},
             Case{houses, "", "x", {}},
             Case{{"beta", "Alpha"}, "", "", {"Alpha", "beta"}},
             // A sub-folder that the set holds only through its descendant still shows once.
             Case{{"a/b/c", "a/b/d", "a/e"}, "a", "", {"b", "e"}},
             // Blind to case, not a collation: an accented letter sorts by its code point.
             Case{{"été", "Zoo", "Eau", "zoo"}, "", "", {"Eau", "Zoo", "zoo", "été"}},
         }) {
        EXPECT_EQ(ProjectListing::subFolderNames(c.folders, c.folder, c.filter), c.expected)
            << "folder \"" << c.folder << "\" filter \"" << c.filter << "\"";
    }
}

// Each slot of the core's listener reaches the delegate as the message of the same slot.
TEST(ProjectManagerRelay, EachOfTheFourteenSlotsSendsItsMessage) {
    using Listener = core::ProjectManagerListener;
    struct Slot {
        std::function<void(Listener&)> raise;
        const char* message;
    };
    const std::string path = "/projects/a.vmra";
    const std::vector<Slot> slots{
        {[&](Listener& l) { l.projectAdded(nullptr, path); }, "projectAdded"},
        {[&](Listener& l) { l.projectRemoved(nullptr, path); }, "projectRemoved"},
        {[&](Listener& l) { l.projectRenamed(nullptr, path, path); }, "projectRenamed"},
        {[&](Listener& l) { l.directoryAdded(nullptr, "Houses"); }, "directoryAdded"},
        {[&](Listener& l) { l.directoryRemoved(nullptr, "Houses"); }, "directoryRemoved"},
        {[&](Listener& l) { l.directoryRenamed(nullptr, "Houses", "Flats"); }, "directoryRenamed"},
        {[&](Listener& l) { l.currentProjectHasChanged(nullptr, -1); }, "currentProjectHasChanged"},
        {[&](Listener& l) { l.dataChangedIndex(path); }, "dataChangedIndex"},
        {[&](Listener& l) { l.forceUpdateProjectList(nullptr); }, "forceUpdateProjectList"},
        {[&](Listener& l) { l.cloudDeleteProjectsUpdated(nullptr); }, "cloudDeleteProjectsUpdated"},
        {[&](Listener& l) { l.cloudConflictProjectsUpdated(nullptr); }, "cloudConflictProjectsUpdated"},
        {[&](Listener& l) { l.cloudConflictDeviceNamesUpdated(nullptr); }, "cloudConflictDeviceNamesUpdated"},
        {[&](Listener& l) { l.cloudConflictLocalDatesUpdated(nullptr); }, "cloudConflictLocalDatesUpdated"},
        {[&](Listener& l) { l.cloudConflictCloudDatesUpdated(nullptr); }, "cloudConflictCloudDatesUpdated"},
    };
    ASSERT_EQ(slots.size(), 14u);

    bindings::DelegateSlot<bindings::ProjectManagerDelegate> slot;
    bindings::ProjectManagerRelay relay(slot);
    bindings::testing::CallLog log;
    bindings::testing::RecordingProjectManagerDelegate menu(log, "menu");
    {
        bindings::DelegateRegistration registration = slot.set(&menu);
        for (const Slot& s : slots) {
            s.raise(relay);
            ASSERT_EQ(log.take(), std::vector<std::string>{std::string("menu ") + s.message});
        }
    }
    // The registration has ended: the events are dropped.
    for (const Slot& s : slots) s.raise(relay);
    EXPECT_TRUE(log.lines().empty());
}

core::DataRecord materialRecord(const std::string& name, bool withRolls) {
    core::DataRecord record;
    record.set("name", name);
    record.set("overlayColor", core::DataColor{255, 128, 0});
    record.set("surface", 12.5f);
    if (withRolls) {
        record.set("rolls", 3.0f);
        record.set("rollsJoined", 4.0f);
    }
    record.set("category", "paints");
    record.set("fileName", "Textures/paint.webp");
    return record;
}

TEST(QuantityRecords, KeysBecomeMembersAndAMissingKeyStaysAbsent) {
    core::DataRecord room;
    room.set("name", "Kitchen");
    room.set("surface", 20.0f);
    room.set("ceilingSurface", 19.5f);
    room.set("wallSurface", 42.0f);
    room.set("materials",
             std::vector<core::DataRecord>{materialRecord("tiles", false), materialRecord("paper", true)});
    const bindings::RoomQuantity kitchen = bindings::QuantityRecords::room(room);
    EXPECT_EQ(kitchen.name, "Kitchen");
    EXPECT_FLOAT_EQ(kitchen.surface, 20.0f);
    ASSERT_TRUE(kitchen.ceilingSurface.has_value());
    EXPECT_FLOAT_EQ(*kitchen.ceilingSurface, 19.5f);
    EXPECT_FLOAT_EQ(kitchen.wallSurface, 42.0f);
    ASSERT_EQ(kitchen.materials.size(), 2u);
    // A floor's material has no rolls; a wall's has both.
    EXPECT_FALSE(kitchen.materials[0].rolls.has_value());
    EXPECT_FALSE(kitchen.materials[0].rollsJoined.has_value());
    EXPECT_EQ(kitchen.materials[1].rolls, 3.0f);
    EXPECT_EQ(kitchen.materials[1].rollsJoined, 4.0f);
    EXPECT_EQ(kitchen.materials[1].overlayColor, (bindings::QuantityColor{255, 128, 0}));
    EXPECT_EQ(kitchen.materials[1].category, "paints");
    EXPECT_EQ(kitchen.materials[1].fileName, "Textures/paint.webp");

    // The outside has no ceiling: absent, not 0.
    core::DataRecord outside;
    outside.set("name", "Outside");
    outside.set("surface", 0.0f);
    outside.set("wallSurface", 8.0f);
    EXPECT_FALSE(bindings::QuantityRecords::room(outside).ceilingSurface.has_value());
    EXPECT_TRUE(bindings::QuantityRecords::room(outside).materials.empty());
}

} // namespace
