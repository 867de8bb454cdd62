#pragma once
// The material numbers of the application's previous generation and the catalogue
// material ids they stand for today. The previous generation named each material by a
// number; its favourites database still does, so the one-time migration of those
// favourites translates every number through this table. Constant data, any thread.

#include <cstdint>
#include <span>
#include <string>

namespace core {

struct V2MaterialName {
    std::int32_t id;
    const char* name;
};

// The whole table: 841 entries, identifiers strictly increasing, names unique.
std::span<const V2MaterialName> v2MaterialNames();

// The catalogue material id of a previous-generation number, by a scan in table order;
// "" when the table has no entry for it.
std::string v2MaterialName(std::int32_t id);

} // namespace core
