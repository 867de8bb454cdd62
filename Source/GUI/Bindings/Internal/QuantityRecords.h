#pragma once
// The quantity report's records of the core as the bridge's typed values: the keys the
// report writes become members, a key the record lacks stays absent (an optional member)
// or empty. Stateless; main thread, like the reports.

#include "GUI/Bindings/MaterialQuantity.h"
#include "GUI/Bindings/RoomQuantity.h"

namespace core {
class DataRecord;
}

namespace bindings {

class QuantityRecords {
public:
    // "name", "overlayColor", "surface", "rolls", "rollsJoined", "category", "fileName".
    static MaterialQuantity material(const core::DataRecord& record);
    // "name", "surface", "ceilingSurface", "wallSurface", "materials" (material records).
    static RoomQuantity room(const core::DataRecord& record);
};

} // namespace bindings
