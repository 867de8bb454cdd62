#pragma once
// What the virtual-reality check reads of the current storey's objects, kept between
// checks as one small record per object.
//
// The check must visit every object (each one left out is listed for the export), and on
// a large house the objects, their constraints and their entities lie far apart in memory:
// walking them costs a cache miss or more per object. The list holds, contiguously, just
// what the check needs of each object that has an entity: the entity, whether the object
// is left out whatever its type (hidden, on the ground, resting on a room whose ceiling is
// hidden) and its type name as an index into a short table. It is a computed property:
// every read its binding makes (the storey's objects, each object's visibility,
// constraints and user data, the node lists and rooms the constraints name, those rooms'
// ceilings) is recorded, so any change to them rebuilds it at the next check. The
// catalogue is not part of it: the check asks it once per type name on every run.
//
// Owned by the application; main thread only.
#include <cstdint>
#include <string>
#include <vector>

#include "Utilities/IProperty.h"
#include "Utilities/Property.h"

namespace arch {
class Storey;
}

namespace core {

class ObjectEntity;

class VRCheckObjects : public utilities::PropertyOwner {
public:
    struct Record {
        // The object's entity as an object entity; null when its entity is of another kind.
        ObjectEntity* entity = nullptr;
        // The object's type name, an index into List::types.
        std::uint32_t type = 0;
        // Hidden, on the ground, or resting on a room whose ceiling is hidden.
        bool leftOut = false;
        bool operator==(const Record&) const = default;
    };
    struct List {
        // The storey's objects that have an entity, in the storey's order.
        std::vector<Record> records;
        // The distinct type names, in the order first met.
        std::vector<std::string> types;
        bool operator==(const List&) const = default;
    };

    // The list of the storey's objects, brought up to date.
    const List& of(arch::Storey& storey);

private:
    List listBinding();

    arch::Storey* mStorey = nullptr;
    utilities::Property<List, VRCheckObjects, &VRCheckObjects::listBinding, &VRCheckObjects::emptySlot> mList{
        this};
};

} // namespace core
