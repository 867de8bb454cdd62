// The quantity records' JSON: what a missing, null, unknown or mistyped key does to a
// record and to its whole list, integers read as numbers, what encoding writes, and the
// JSON the bridge's lists are written as.
#include "GUI/EditorPanels/QuantityRecords.h"

#include <gtest/gtest.h>

#include <QJsonDocument>

#include "GUI/Bindings/MaterialQuantity.h"
#include "GUI/Bindings/RoomQuantity.h"

namespace editorpanels {
namespace {

QByteArray jsonText(const char* text) {
    return QByteArray(text);
}

TEST(QuantitySurfaceRecords, MaterialsDecodeKeyByKey) {
    // Fields left out of an expected record stay empty, and the whole records are compared, so a
    // case also fails when decoding fills a field its JSON didn't give. A JSON null counts as
    // absent, while the text "null" is kept as an ordinary category.
    const struct {
        const char* name;
        const char* json;
        MaterialSurface expected;
    } cases[] = {
        {"every key",
         R"([{"name": "blanc_001", "fileName": "blanc.webp", "category": "Peintures",
              "overlayColor": [255, 255, 255], "surface": 12.5, "rolls": 3, "rollsJoined": 4}])",
         {"blanc_001", "blanc.webp", "Peintures", std::vector<int>{255, 255, 255}, 12.5, 3.0, 4.0}},
        {"no rolls", R"([{"name": "a", "surface": 1.5}])", {.name = "a", .surface = 1.5}},
        {"a null surface", R"([{"name": "a", "surface": null}])", {.name = "a"}},
        {"an unknown id",
         R"([{"id": 7, "name": "a", "category": "null"}])",
         {.name = "a", .category = "null"}},
        {"an integer surface", R"([{"surface": 12}])", {.surface = 12.0}},
        {"an empty object", R"([{}])", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const DecodedList<MaterialSurface> decoded = decodeMaterials(jsonText(c.json));
        // The streamed message is evaluated only when the assertion fails, which is when error
        // holds a value to dereference.
        ASSERT_FALSE(decoded.error) << decoded.error->toStdString();
        ASSERT_EQ(decoded.records.size(), 1u);
        EXPECT_EQ(decoded.records[0], c.expected);
    }
}

// One value of the wrong type anywhere empties the whole list and says where it was.
TEST(QuantitySurfaceRecords, AWrongTypeAnywhereFailsTheWholeList) {
    // `where` is the path to the bad value, with indexes from zero: "[1].materials[0].surface" is
    // the surface of the first material of the second room. `rooms` picks the decoder, since the
    // two lists have different records.
    const struct {
        const char* name;
        const char* json;
        const char* where;
        bool rooms;
    } cases[] = {
        {"a text surface", R"([{"name": "a"}, {"surface": "12"}])", "[1].surface", false},
        {"a number for the colours", R"([{"overlayColor": 255}])", "[0].overlayColor", false},
        {"a fractional colour", R"([{"overlayColor": [255, 0.5, 0]}])", "[0].overlayColor[1]", false},
        {"a number for a name", R"([{"name": 3}])", "[0].name", false},
        {"an element that is no dictionary", R"([{"name": "a"}, 4])", "[1]", false},
        {"no array", R"({"name": "a"})", "the top", false},
        {"a room material's text surface",
         R"([{"name": "Kitchen", "surface": 12}, {"name": "Hall", "materials": [{"surface": "9"}]}])",
         "[1].materials[0].surface", true},
        {"a room's materials as a dictionary", R"([{"materials": {"surface": 9}}])", "[0].materials", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<QString> error =
            c.rooms ? decodeRooms(jsonText(c.json)).error : decodeMaterials(jsonText(c.json)).error;
        // This has to stop the test on an empty error, because the next line dereferences it.
        ASSERT_TRUE(error);
        EXPECT_TRUE(error->contains(QLatin1String(c.where))) << error->toStdString();
        // Valid neighbours go too: in the first case the record named "a" is fine, yet the list
        // must come back empty.
        EXPECT_TRUE(c.rooms ? decodeRooms(jsonText(c.json)).records.empty()
                            : decodeMaterials(jsonText(c.json)).records.empty());
    }
    // Kept out of the table because no path is expected for text that can't be parsed.
    EXPECT_TRUE(decodeMaterials(jsonText("[{")).error) << "text that is no JSON";
}

TEST(QuantitySurfaceRecords, RoomsDecodeWithTheirMaterials) {
    const DecodedList<RoomSurface> decoded = decodeRooms(jsonText(
        R"([{"name": "Kitchen", "surface": 12, "ceilingSurface": null, "wallSurface": 30.5,
             "materials": [{"name": "blanc_001", "category": "Peintures", "surface": 30.5}]},
            {"name": "Hall"}])"));
    ASSERT_FALSE(decoded.error);
    ASSERT_EQ(decoded.records.size(), 2u);
    const RoomSurface& kitchen = decoded.records[0];
    EXPECT_EQ(kitchen.name, QStringLiteral("Kitchen"));
    // An optional compared with a plain number is unequal when empty, so this checks both that the
    // surface is there and that the integer 12 was read as 12.0.
    EXPECT_EQ(kitchen.surface, 12.0);
    EXPECT_FALSE(kitchen.ceilingSurface);
    EXPECT_EQ(kitchen.wallSurface, 30.5);
    ASSERT_TRUE(kitchen.materials);
    EXPECT_EQ(*kitchen.materials, (std::vector<MaterialSurface>{
                                      {.name = "blanc_001", .category = "Peintures", .surface = 30.5}}));
    EXPECT_FALSE(decoded.records[1].materials) << "absent, not empty";
}

TEST(QuantitySurfaceRecords, EncodingWritesOnlyThePresentFieldsAndReadsBackTheSame) {
    const MaterialSurface paper{.name = "papier", .category = "PapiersPeint", .surface = 8.25, .rolls = 2.0};
    const QJsonObject written = encode(paper);
    // QJsonObject returns its keys sorted, so the expected list is alphabetical whatever order
    // encode inserts them in. The unset image, colours and rollsJoined must leave no key behind,
    // not even a null.
    EXPECT_EQ(written.keys(), (QStringList{"category", "name", "rolls", "surface"}));
    const RoomSurface room{
        .name = "Hall", .wallSurface = 21.0, .materials = std::vector<MaterialSurface>{paper}};
    // The single room is wrapped in an array because decodeRooms takes a list and reports an error
    // for a top-level object.
    const QByteArray text = QJsonDocument(QJsonArray{encode(room)}).toJson();
    const DecodedList<RoomSurface> back = decodeRooms(text);
    // A failed decode has no records, so this covers errors as well as guarding the index below.
    ASSERT_EQ(back.records.size(), 1u);
    EXPECT_EQ(back.records[0], room);
}

TEST(QuantitySurfaceRecords, TheBridgesListsBecomeTheRecordsJson) {
    bindings::MaterialQuantity paint;
    paint.name = "blanc_001";
    paint.overlayColor = {255, 250, 240};
    paint.surface = 12.3f;
    paint.category = "Peintures";
    paint.fileName = "Database/TexturesThumbnails/blanc_001.webp";
    // Copied after paint is filled in, so paper shares its name, colours, surface and file name
    // and differs only in category and rolls.
    bindings::MaterialQuantity paper = paint;
    paper.category = "PapiersPeint";
    paper.rolls = 3.0f;
    paper.rollsJoined = 4.0f;
    bindings::RoomQuantity outside;
    outside.name = "Outside";
    outside.wallSurface = 40.0f;
    outside.materials = {paint, paper};

    // The list goes out to JSON text and is parsed again, so the checks below see what survives
    // the writing and not just the objects in memory.
    const DecodedList<MaterialSurface> materials =
        decodeMaterials(QJsonDocument(materialsJson({paint, paper})).toJson(QJsonDocument::Indented));
    ASSERT_FALSE(materials.error);
    ASSERT_EQ(materials.records.size(), 2u);
    const MaterialSurface& read = materials.records[0];
    EXPECT_EQ(read.name, QStringLiteral("blanc_001"));
    EXPECT_EQ(read.image, QStringLiteral("Database/TexturesThumbnails/blanc_001.webp"));
    EXPECT_EQ(read.category, QStringLiteral("Peintures"));
    EXPECT_EQ(read.colors, (std::vector<int>{255, 250, 240}));
    // 12.3f widened to double isn't 12.3, so comparing with the double literal would fail.
    // Narrowing the value that was read back gives the original float exactly.
    EXPECT_EQ(static_cast<float>(*read.surface), 12.3f) << "the core's float comes back whole";
    EXPECT_FALSE(read.rolls);
    EXPECT_FALSE(read.rollsJoined);
    EXPECT_EQ(materials.records[1].rolls, 3.0);
    EXPECT_EQ(materials.records[1].rollsJoined, 4.0);

    const DecodedList<RoomSurface> rooms = decodeRooms(QJsonDocument(roomsJson({outside})).toJson());
    ASSERT_EQ(rooms.records.size(), 1u);
    EXPECT_FALSE(rooms.records[0].ceilingSurface) << "the outside has no ceiling";
    // Only the wall surface was set on this room. The floor still comes back as a written 0.0,
    // unlike the ceiling, which is absent.
    EXPECT_EQ(rooms.records[0].surface, 0.0);
    ASSERT_TRUE(rooms.records[0].materials);
    // Materials nested in a room must decode to the same records as the same two in a list of
    // their own.
    EXPECT_EQ(*rooms.records[0].materials, materials.records);
}

} // namespace
} // namespace editorpanels
