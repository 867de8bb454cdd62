// The pieces of the quantity reports that need no scene: the report values, the wallpaper
// count, the overlay colour, the merge of records by material and colour with the
// catalogue's information, and the framing of a report by the view state and two updates.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "Core/Entities/EditorContext.h"
#include "Core/Projects/DataRecord.h"
#include "Core/Projects/ProjectManager.h"
#include "Core/Projects/ProjectManagerQuantitiesList.h"
#include "Core/Projects/Tests/ProjectTestSupport.h"
#include "Core/Services/ProjectHost.h"
#include "Core/Tests/CatalogueTestSupport.h"

namespace {

using core::DataColor;
using core::DataRecord;
using core::DataValue;
using core::ProjectManager;

constexpr DataColor kWhite{255, 255, 255};

// A wall-side record as the reports make it, before the merge.
DataRecord sideRecord(const std::string& name, DataColor color, float surface, float rolls, float joined) {
    DataRecord record;
    record.set("name", name);
    record.set("overlayColor", color);
    record.set("surface", surface);
    record.set("rolls", rolls);
    record.set("rollsJoined", joined);
    return record;
}

TEST(DataValue, KeepsItsKindAndGivesEmptyValuesOfOtherKinds) {
    EXPECT_EQ(DataValue().kind(), DataValue::Kind::Float);
    EXPECT_EQ(DataValue().toFloat(), 0.0f);

    DataRecord inner;
    inner.set("a", 1.5f);
    struct Case {
        DataValue value;
        std::int32_t kind;
    };
    const Case cases[] = {
        {DataValue(2.5f), 0},
        {DataValue(std::int32_t{7}), 1},
        {DataValue(true), 2},
        {DataValue("text"), 3},
        {DataValue(DataColor{1, 2, 3}), 4},
        {DataValue(std::vector<DataRecord>{inner}), 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        EXPECT_EQ(static_cast<std::int32_t>(c.value.kind()), c.kind);
        // Copies compare equal, values of other kinds read as empty.
        EXPECT_EQ(DataValue(c.value), c.value);
        if (c.kind != 0) {
            EXPECT_EQ(c.value.toFloat(), 0.0f);
        }
        if (c.kind != 3) {
            EXPECT_EQ(c.value.toString(), "");
        }
        if (c.kind != 5) {
            EXPECT_TRUE(c.value.toList().empty());
        }
    }
    EXPECT_EQ(DataValue(std::vector<DataRecord>{inner}).toList().front().getFloat("a"), 1.5f);
    EXPECT_EQ(DataValue(DataColor{1, 2, 3}).toColor(), (DataColor{1, 2, 3}));

    DataRecord record;
    EXPECT_EQ(record.get("missing"), DataValue());
    EXPECT_FALSE(record.contains("missing"));
}

// A record hands its keys over in byte order (a prefix first, capitals before small letters,
// bytes above 127 last), each key once, whatever order they were set in; setting a key again
// replaces its value in place.
TEST(DataRecord, KeepsItsKeysInByteOrderWhateverOrderTheyAreSetIn) {
    const std::vector<std::string> sorted{"",      "Zone",        "category", "fileName",         "name",
                                          "rolls", "rollsJoined", "surface",  "\xC3\xA9t\xC3\xA9"};
    // Each key's value is its place in `sorted`.
    const std::vector<std::vector<std::size_t>> orders{{0, 1, 2, 3, 4, 5, 6, 7, 8},
                                                       {8, 7, 6, 5, 4, 3, 2, 1, 0},
                                                       {4, 7, 0, 8, 2, 6, 1, 5, 3},
                                                       {6, 5, 8, 1, 3, 0, 7, 2, 4}};
    DataRecord first;
    for (const std::vector<std::size_t>& order : orders) {
        SCOPED_TRACE(testing::PrintToString(order));
        DataRecord record;
        for (std::size_t i : order) record.set(sorted[i], static_cast<std::int32_t>(i));
        // Set again: replaced, not added.
        record.set("rolls", std::int32_t{50});
        record.set("", "empty");
        std::vector<std::string> keys;
        for (const auto& entry : record) keys.push_back(entry.first);
        EXPECT_EQ(keys, sorted);
        EXPECT_EQ(record.size(), sorted.size());
        EXPECT_EQ(record.get("rolls").toInt(), 50);
        EXPECT_EQ(record.getString(""), "empty");
        EXPECT_EQ(record.get("rollsJoined").toInt(), 6);
        EXPECT_EQ(record.get("\xC3\xA9t\xC3\xA9").toInt(), 8);
        EXPECT_TRUE(record.contains("Zone"));
        EXPECT_FALSE(record.contains("roll"));
        EXPECT_FALSE(record.contains("zone"));
        if (first.empty())
            first = record;
        else
            EXPECT_EQ(record, first);
    }
    DataRecord other = first;
    other.set("surface", std::int32_t{0});
    EXPECT_FALSE(other == first);
}

TEST(ProjectManagerQuantities, CountsWallpaperStripsAndRollsPerSide) {
    struct Case {
        float length;
        float surface;
        float strips;
        float rolls;
        float rollsJoined;
    };
    const Case cases[] = {
        {3.2f, 8.0f, 7, 2, 3},
        {4.0f, 10.0f, 8, 3, 3},
        // A side whose faces are all hidden still needs its strips' trimming.
        {2.0f, 0.0f, 4, 1, 1},
        // No length, nothing to paper (and no division by it).
        {0.0f, 0.0f, 0, 0, 0},
        {0.0f, 5.0f, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.length << " m, " << c.surface << " m2");
        const ProjectManager::WallpaperRolls rolls = ProjectManager::wallpaperRolls(c.length, c.surface);
        EXPECT_EQ(rolls.strips, c.strips);
        EXPECT_EQ(rolls.rolls, c.rolls);
        EXPECT_EQ(rolls.rollsJoined, c.rollsJoined);
    }
}

TEST(ProjectManagerQuantities, ReportsOverlayColoursIn255StepsAndWhiteForNone) {
    EXPECT_EQ(ProjectManager::reportedOverlayColor(-1.0f, -1.0f, -1.0f), kWhite);
    EXPECT_EQ(ProjectManager::reportedOverlayColor(-1.0f, 0.5f, 0.5f), kWhite);
    // Truncated, not rounded.
    EXPECT_EQ(ProjectManager::reportedOverlayColor(0.5f, 0.999f, 0.0f), (DataColor{127, 254, 0}));
    EXPECT_EQ(ProjectManager::reportedOverlayColor(1.0f, 0.2f, 0.0f), (DataColor{255, 51, 0}));
}

// Without a catalogue every material is unknown.
TEST(ProjectManagerQuantities, MergesSidesOfOneMaterialAndColourIntoOneRecord) {
    std::vector<DataRecord> list;
    ProjectManager::mergeQuantityRecord(list, sideRecord("beige_006", kWhite, 8.0f, 2.0f, 3.0f));
    ProjectManager::mergeQuantityRecord(list,
                                        sideRecord("beige_006", DataColor{255, 0, 0}, 1.0f, 1.0f, 1.0f));
    ProjectManager::mergeQuantityRecord(list, sideRecord("beige_006", kWhite, 10.0f, 3.0f, 3.0f));
    // A floor record has no rolls: they count as 0 and the merged record keeps its own.
    DataRecord floor;
    floor.set("name", "beige_006");
    floor.set("overlayColor", kWhite);
    floor.set("surface", 4.0f);
    ProjectManager::mergeQuantityRecord(list, floor);

    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].getFloat("surface"), 22.0f);
    // Rounded up per side, then summed: not recomputed from the 22 m2.
    EXPECT_EQ(list[0].getFloat("rolls"), 5.0f);
    EXPECT_EQ(list[0].getFloat("rollsJoined"), 6.0f);
    EXPECT_EQ(list[0].getColor("overlayColor"), kWhite);
    EXPECT_EQ(list[0].getString("category"), "null");
    EXPECT_EQ(list[0].getString("fileName"), "");
    EXPECT_EQ(list[1].getColor("overlayColor"), (DataColor{255, 0, 0}));
    EXPECT_EQ(list[1].getFloat("surface"), 1.0f);

    // A floor record that finds no match is appended as it is, without rolls.
    ProjectManager::mergeQuantityRecord(list, [] {
        DataRecord tiles;
        tiles.set("name", "carrelage_001");
        tiles.set("overlayColor", kWhite);
        tiles.set("surface", 3.0f);
        return tiles;
    }());
    ASSERT_EQ(list.size(), 3u);
    EXPECT_FALSE(list[2].contains("rolls"));

    int position = 7;
    EXPECT_EQ(ProjectManager::findQuantityRecord(list, "beige_006", DataColor{255, 0, 0}, position), list[1]);
    EXPECT_EQ(position, 1);
    // Names compare byte-wise: no folding of case.
    EXPECT_TRUE(ProjectManager::findQuantityRecord(list, "Beige_006", kWhite, position).empty());
    EXPECT_EQ(position, -1);
}

// The list a report fills keeps its records' amounts apart while it merges: what it hands
// over must be what merging record by record gives, to the last bit of every float and
// with no key gained or lost (a floor record keeps no rolls until a side is added to it).
TEST(QuantityList, GivesWhatMergingRecordByRecordGives) {
    const DataColor red{255, 0, 0};
    const auto surfaceRecord = [](const std::string& name, DataColor color, float surface) {
        DataRecord record;
        record.set("name", name);
        record.set("overlayColor", color);
        record.set("surface", surface);
        return record;
    };
    struct Step {
        enum { Append, AppendSurface, Merge, MergeSurface, MergeMeasured } how;
        // For MergeSurface and MergeMeasured, the number the caller gives the material.
        std::uint32_t material;
        DataRecord record;
    };
    const std::vector<Step> steps{
        {Step::Append, 0, surfaceRecord("beige_006", kWhite, 4.1f)},
        // A second record of the same material: later merges go to the first.
        {Step::Append, 0, surfaceRecord("beige_006", kWhite, 3.3f)},
        {Step::Append, 0, surfaceRecord("parquet_001", kWhite, 12.7f)},
        {Step::MergeMeasured, 0, sideRecord("beige_006", kWhite, 8.3f, 2.0f, 3.0f)},
        {Step::MergeMeasured, 1, sideRecord("beige_006", red, 0.1f, 1.0f, 1.0f)},
        {Step::Merge, 0, surfaceRecord("beige_006", red, 2.7f)},
        {Step::Merge, 0, surfaceRecord("carrelage_001", kWhite, 3.0f)},
        {Step::MergeMeasured, 0, sideRecord("beige_006", kWhite, 1.0e7f, 3.0f, 4.0f)},
        {Step::MergeMeasured, 1, sideRecord("beige_006", red, 0.7f, 1.0f, 2.0f)},
        {Step::Merge, 0, sideRecord("carrelage_001", kWhite, 0.3f, 1.0f, 1.0f)},
        {Step::MergeSurface, 1, surfaceRecord("beige_006", red, 5.9f)},
        {Step::MergeSurface, 2, surfaceRecord("moquette_002", kWhite, 9.1f)},
        {Step::MergeSurface, 2, surfaceRecord("moquette_002", kWhite, 0.3f)},
        {Step::AppendSurface, 0, surfaceRecord("beige_006", kWhite, 2.2f)},
        {Step::MergeMeasured, 0, sideRecord("beige_006", kWhite, 6.1f, 2.0f, 2.0f)},
    };
    core::QuantityCatalogue catalogue;
    core::QuantityList list(catalogue);
    std::vector<DataRecord> expected;
    for (const Step& step : steps) {
        const std::string name = step.record.getString("name");
        const DataColor color = step.record.getColor("overlayColor");
        switch (step.how) {
        case Step::Append:
            list.append(step.record);
            expected.push_back(step.record);
            break;
        case Step::AppendSurface: {
            list.appendSurface(name, color, step.record.getFloat("surface"));
            DataRecord withCatalogue = step.record;
            withCatalogue.set("category", "null");
            withCatalogue.set("fileName", "");
            expected.push_back(withCatalogue);
            break;
        }
        case Step::Merge:
            list.merge(step.record);
            ProjectManager::mergeQuantityRecord(expected, step.record);
            break;
        case Step::MergeSurface:
            list.mergeSurface(step.material, name, color, step.record.getFloat("surface"));
            ProjectManager::mergeQuantityRecord(expected, step.record);
            break;
        case Step::MergeMeasured:
            EXPECT_EQ(list.mergeMeasured(step.material, name, color, step.record.getFloat("surface"),
                                         step.record.getFloat("rolls"), step.record.getFloat("rollsJoined")),
                      step.record.getFloat("surface"));
            ProjectManager::mergeQuantityRecord(expected, step.record);
            break;
        }
    }
    const std::vector<DataRecord> records = list.take();
    EXPECT_EQ(records, expected);
    ASSERT_EQ(records.size(), 7u);
    EXPECT_FALSE(records[1].contains("rolls"));
    EXPECT_FALSE(records[2].contains("rolls"));
    EXPECT_FALSE(records[6].contains("rolls"));
    EXPECT_TRUE(records[0].contains("rolls"));
    EXPECT_TRUE(records[3].contains("rolls"));
    // A floor merged into a floor adds 0 rolls, which the record then shows.
    EXPECT_EQ(records[5].getFloat("rolls"), 0.0f);
    EXPECT_TRUE(records[5].contains("rolls"));
    // The list starts again empty, with nothing kept of the records taken.
    EXPECT_TRUE(list.empty());
    list.append(surfaceRecord("beige_006", kWhite, 1.0f));
    list.mergeMeasured(0, "beige_006", kWhite, 2.0f, 1.0f, 1.0f);
    const std::vector<DataRecord> again = list.take();
    ASSERT_EQ(again.size(), 1u);
    EXPECT_EQ(again[0].getFloat("surface"), 3.0f);
    EXPECT_EQ(again[0].getFloat("rolls"), 1.0f);
}

class QuantityCatalogue : public catalogue_test::CatalogueTest {
protected:
    QuantityCatalogue() {
        writeTables("", catalogue_test::materialsTable({{.id = "oak", .category = "Bois", .order = 1}}), "",
                    "");
        std::filesystem::create_directories(importedFolder);
        velmora_test::writeFile(importedFolder + "/photo.webp", "not read");
        catalogue = load();
    }

    const std::string importedFolder = isolated.root / "ImportedTextures";
    catalogue_test::FakeImportedTextures imported{importedFolder};
    std::unique_ptr<core::DatabaseManager> catalogue;
};

TEST_F(QuantityCatalogue, FillsTheCategoryAndTheFileOfKnownMaterials) {
    struct Case {
        std::string name;
        std::string category;
        std::string fileEnd;
    };
    const Case cases[] = {
        {"oak", "Bois", "Database/TexturesThumbnails/oak.webp"},
        // The overlay suffix is cut before the look-up; the thumbnail is the base's.
        {"oak_ovcolff8000colpic03contpic07", "Bois", "Database/TexturesThumbnails/oak.webp"},
        {"photo", "ImportedMaterials", "photo.mat"},
        {"unknown_042", "null", ""},
        {"", "null", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string category = "stale";
        std::string fileName = "stale";
        ProjectManager::fillCatalogueInfo(c.name, category, fileName);
        EXPECT_EQ(category, c.category);
        if (c.fileEnd.empty()) {
            EXPECT_EQ(fileName, "");
        } else {
            EXPECT_TRUE(fileName.ends_with(c.fileEnd)) << fileName;
        }
    }
    // An imported material's file is its material file name, not its image's path.
    std::string category;
    std::string fileName;
    ProjectManager::fillCatalogueInfo("photo", category, fileName);
    EXPECT_EQ(fileName, "photo.mat");
}

// The view host of the reports: records every call with the state it saw.
class ViewHost : public project_test::RecordingHost {
public:
    QuantityViewState quantityViewState() override {
        calls.push_back("get");
        return state;
    }
    void setQuantityViewState(const QuantityViewState& next) override {
        calls.push_back("set " + std::to_string(next.editionMode) + " " +
                        std::to_string(next.perspectiveCameraState) + " " +
                        (next.visitorMode ? "visitor" : "editor"));
        state = next;
    }
    void updateQuantityView() override { calls.push_back("update"); }

    QuantityViewState state;
};

TEST(ProjectManagerQuantities, ReportsRunBetweenTwoUpdatesInTheVisitViewAndPutTheViewBack) {
    ProjectManager manager;
    ViewHost host;
    manager.setHost(&host);
    // The plan, an aerial camera, the visitor mode on.
    host.state = {0, 1, true};
    for (int report = 0; report < 2; ++report) {
        SCOPED_TRACE(report);
        host.calls.clear();
        // No scene: both reports are empty, yet framed.
        const core::EditorContext context;
        const std::vector<DataRecord> result = report == 0
                                                   ? manager.getCurrentProjectRoomsSurfaces(context)
                                                   : manager.getCurrentProjectMaterialsSurfaces(context);
        EXPECT_TRUE(result.empty());
        EXPECT_EQ(host.calls, (std::vector<std::string>{"get", "set 1 2 visitor", "update", "set 0 1 visitor",
                                                        "update"}));
        EXPECT_EQ(host.state.editionMode, 0);
        EXPECT_EQ(host.state.perspectiveCameraState, 1);
        EXPECT_TRUE(host.state.visitorMode);
    }
}

} // namespace
