/*
 * Reads core report records by key into the bridge's plain structs. A room record nests its
 * material records under "materials", so room passes each of them to material, in list order, and
 * both use optionalFloat for the figures that may be missing.
 */
#include "GUI/Bindings/Internal/QuantityRecords.h"

#include <optional>

#include "Core/Projects/DataRecord.h"

namespace bindings {

namespace {

// Asks contains before reading, so that absent and zero stay apart: a record without "rolls" gives
// nullopt, one that stores 0 gives an optional holding 0.
std::optional<float> optionalFloat(const core::DataRecord& record, const char* key) {
    return record.contains(key) ? std::optional<float>(record.getFloat(key)) : std::nullopt;
}

} // namespace

MaterialQuantity QuantityRecords::material(const core::DataRecord& record) {
    MaterialQuantity material;
    material.name = record.getString("name");
    const core::DataColor color = record.getColor("overlayColor");
    material.overlayColor = {color.red, color.green, color.blue};
    material.surface = record.getFloat("surface");
    material.rolls = optionalFloat(record, "rolls");
    material.rollsJoined = optionalFloat(record, "rollsJoined");
    material.category = record.getString("category");
    material.fileName = record.getString("fileName");
    return material;
}

RoomQuantity QuantityRecords::room(const core::DataRecord& record) {
    RoomQuantity room;
    room.name = record.getString("name");
    room.surface = record.getFloat("surface");
    room.ceilingSurface = optionalFloat(record, "ceilingSurface");
    room.wallSurface = record.getFloat("wallSurface");
    for (const core::DataRecord& entry : record.getList("materials"))
        room.materials.push_back(material(entry));
    return room;
}

} // namespace bindings
