#pragma once
// The quantity records of the quantities screen: one material of the project with the
// area it covers (and, for wallpapers, the rolls it takes), and one room with its floor,
// ceiling and wall areas and the materials used in it.
//
// Every field is optional. The records travel as JSON under fixed keys: decoding reads a
// key only when it is there, a missing key or a JSON null leaves the field absent, keys
// the record does not know are ignored, and a value of the wrong type anywhere (a text
// where a number is expected, a number where an array is expected) fails the whole list.
// Numbers decode into the floating-point fields whether the JSON holds an integer or a
// fraction. Encoding writes only the present fields.
//
// The screen reads the core's two lists through the bridge, writes them as JSON text and
// decodes that text (loadMaterials, loadRooms): the JSON text is the records' contract,
// and the rooms' text is traced on the standard output.
//
// Areas are in square metres. Plain values; any thread.

#include <QByteArray>
#include <QJsonArray>
#include <QJsonObject>
#include <QString>
#include <optional>
#include <vector>

namespace bindings {
struct MaterialQuantity;
struct RoomQuantity;
} // namespace bindings

namespace editorpanels {

struct MaterialSurface {
    static constexpr const char* kNameKey = "name";
    static constexpr const char* kImageKey = "fileName";
    static constexpr const char* kCategoryKey = "category";
    static constexpr const char* kColorsKey = "overlayColor";
    static constexpr const char* kSurfaceKey = "surface";
    static constexpr const char* kRollsKey = "rolls";
    static constexpr const char* kRollsJoinedKey = "rollsJoined";

    // The material's name as the core gives it.
    std::optional<QString> name;
    // Its image in the catalogue (empty when the catalogue does not know the material).
    std::optional<QString> image;
    // Its catalogue category ("null" when the catalogue does not know the material): it
    // chooses how the quantity to buy is worked out.
    std::optional<QString> category;
    // The overlay colour: red, green, blue from 0 to 255 (white for none). Kept, not shown.
    std::optional<std::vector<int>> colors;
    std::optional<double> surface;
    // Wallpaper rolls laid straight, and with the pattern matched (whole numbers).
    std::optional<double> rolls;
    std::optional<double> rollsJoined;

    friend bool operator==(const MaterialSurface&, const MaterialSurface&) = default;
};

struct RoomSurface {
    static constexpr const char* kNameKey = "name";
    static constexpr const char* kSurfaceKey = "surface";
    static constexpr const char* kCeilingSurfaceKey = "ceilingSurface";
    static constexpr const char* kWallSurfaceKey = "wallSurface";
    static constexpr const char* kMaterialsKey = "materials";

    std::optional<QString> name;
    // Floor, ceiling and wall areas.
    std::optional<double> surface;
    std::optional<double> ceilingSurface;
    std::optional<double> wallSurface;
    // The materials used in this room.
    std::optional<std::vector<MaterialSurface>> materials;

    friend bool operator==(const RoomSurface&, const RoomSurface&) = default;
};

// A list decoded, or why it could not be (then `records` is empty).
template <typename Record> struct DecodedList {
    std::vector<Record> records;
    std::optional<QString> error;
};

// The JSON text of an array of records, decoded.
DecodedList<MaterialSurface> decodeMaterials(const QByteArray& json);
DecodedList<RoomSurface> decodeRooms(const QByteArray& json);

QJsonObject encode(const MaterialSurface& material);
QJsonObject encode(const RoomSurface& room);

// The bridge's lists as the JSON arrays the records decode from: every key the core
// gives, a wallpaper's rolls and a room's ceiling only when the core has them.
QJsonArray materialsJson(const std::vector<bindings::MaterialQuantity>& materials);
QJsonArray roomsJson(const std::vector<bindings::RoomQuantity>& rooms);

} // namespace editorpanels
