// The kept list of the virtual-reality check (see the header).
#include "Core/Application/VRCheckObjects.h"

#include "Architecture/Objects/Object.h"
#include "Architecture/Rooms/Room.h"
#include "Architecture/Storey.h"
#include "Architecture/Walls/Node.h"
#include "Architecture/Walls/NodeList.h"
#include "Core/Entities/ElementEntity.h"

namespace core {

namespace {

constexpr const char* kSurfaceGround = "Ground";

// The room a surface constraint's element stands for: the room itself, or the room whose
// contour the node list (or the node's node list) is; null for anything else.
arch::Room* constrainingRoom(arch::Element* element) {
    if (element == nullptr) return nullptr;
    if (auto* room = dynamic_cast<arch::Room*>(element)) return room;
    arch::NodeList* list = dynamic_cast<arch::NodeList*>(element);
    if (list == nullptr)
        if (auto* node = dynamic_cast<arch::Node*>(element)) list = node->nodeList();
    return list != nullptr ? list->room() : nullptr;
}

// Hidden, standing on the ground, or resting on a room whose ceiling is hidden.
bool leftOutWhateverItsType(arch::Object& object) {
    if (!object.isVisible()) return true;
    const std::vector<arch::ObjectConstraint2>& constraints = object.constraints2();
    if (!constraints.empty() && constraints.front().surfaceId == kSurfaceGround) return true;
    for (const arch::ObjectConstraint2& constraint : constraints) {
        arch::Room* room = constrainingRoom(constraint.element);
        if (room != nullptr && !room->isCeilingVisible()) return true;
    }
    return false;
}

std::uint32_t typeIndex(std::vector<std::string>& types, const std::string& name) {
    for (std::size_t i = 0; i < types.size(); ++i)
        if (types[i] == name) return static_cast<std::uint32_t>(i);
    types.push_back(name);
    return static_cast<std::uint32_t>(types.size() - 1);
}

} // namespace

const VRCheckObjects::List& VRCheckObjects::of(arch::Storey& storey) {
    // Another storey (or a new one where an old one was: the old one's properties marked
    // the list when they went) is read afresh.
    if (&storey != mStorey) {
        mStorey = &storey;
        mList.setDirty();
    }
    return mList.get();
}

VRCheckObjects::List VRCheckObjects::listBinding() {
    List list;
    if (mStorey == nullptr) return list;
    const std::vector<arch::Object*>& objects = mStorey->objects();
    list.records.reserve(objects.size());
    for (arch::Object* object : objects) {
        ElementEntity* entity = ElementEntity::of(object);
        if (entity == nullptr) continue;
        // The type name is fixed for the object's life.
        list.records.push_back({entity->asObjectEntity(), typeIndex(list.types, object->typeName()),
                                leftOutWhateverItsType(*object)});
    }
    return list;
}

} // namespace core
