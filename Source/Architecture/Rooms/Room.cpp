/*
 * Carries a room's values along two write paths: undoable setters wrap a plain setter in a command
 * for the building, while loading calls the plain setters directly. One key table serves both
 * saving and loading, so the two stay in step. The contour ties the room to its nodes: setting it
 * names the room on the list and marks the derived values dirty, and a height is written to the
 * nodes rather than kept here. Loading resolves the contour last, after the other values are in
 * place.
 */
#include "Architecture/Rooms/Room.h"

#include <initializer_list>

#include "Architecture/Architecture.h"
#include "Architecture/Commands/SetPropertyCommand.h"
#include "Architecture/Storey.h"
#include "Architecture/Walls/Node.h"
#include "Architecture/Walls/NodeAnchorSide.h"
#include "Architecture/Walls/NodeList.h"
#include "Architecture/architecture.pb.h"
#include "Platform/Logger.h"

namespace arch {

namespace {

// Saved data is matched against these exact strings; under a changed key, entries saved earlier
// would be skipped as unknown.
constexpr const char* kCeilingVisibleKey = "ceiling.visible";
constexpr const char* kTerrainKey = "isTerrain";

// The string entries of the meta data, in saved order before the two flags; the name
// is written last, after the flags.
struct StringKey {
    // Pairs a key with the member functions that read and write its value, so a new string entry
    // needs one table row and no new branch in save or load.
    const char* key;
    const std::string& (Room::*get)();
    void (Room::*set)(const std::string&);
};

// Row order is the saved order. These seven rows, the two flags and the name make the ten entries.
constexpr StringKey kMaterialKeys[] = {
    {"floor.material", &Room::floorMaterial, &Room::setFloorMaterialWithoutCommand},
    {"ceiling.material", &Room::ceilingMaterial, &Room::setCeilingMaterialWithoutCommand},
    {"topslabtop.material", &Room::topSlabTopMaterial, &Room::setTopSlabTopMaterialWithoutCommand},
    {"bottomslabbottom.material", &Room::bottomSlabBottomMaterial,
     &Room::setBottomSlabBottomMaterialWithoutCommand},
    {"topslabopenings.material", &Room::topSlabOpeningsMaterial,
     &Room::setTopSlabOpeningsMaterialWithoutCommand},
    {"bottomslabopenings.material", &Room::bottomSlabOpeningsMaterial,
     &Room::setBottomSlabOpeningsMaterialWithoutCommand},
    {"side.material", &Room::sideMaterial, &Room::setSideMaterialWithoutCommand},
};
constexpr StringKey kNameKey = {"name", &Room::name, &Room::setNameWithoutCommand};

void addString(proto::arch::MetaData* metaData, const char* key, const std::string& value) {
    proto::arch::MetaDataKeyValue* entry = metaData->add_custom_data();
    entry->set_key(key);
    entry->set_value_string(value);
}

// Flags travel as integers, 1 or 0; load takes any value other than 0 as true.
void addFlag(proto::arch::MetaData* metaData, const char* key, bool value) {
    proto::arch::MetaDataKeyValue* entry = metaData->add_custom_data();
    entry->set_key(key);
    entry->set_value_int(value ? 1 : 0);
}

} // namespace

// The other two constructors delegate here, so the type, the defaults and construct() are in place
// before a contour is set.
Room::Room(Storey* storey, Id id) : Structure(storey, id) {
    setType(eElementTypeRoom);
    addToTypeMask(eElementTypeRoom);
    resetMetaDataDefaults();
    construct();
}

Room::Room(Storey* storey) : Room(storey, Id()) {}

Room::Room(NodeList* contour, Storey* storey, Id id) : Room(storey, id) {
    setContour(contour);
}

Room::~Room() {
    if (contour_ != nullptr && contour_->room() != nullptr) contour_->setRoom(nullptr);
}

// The ceiling starts visible here, whereas resetMetaData hides it.
void Room::resetMetaDataDefaults() {
    floorMaterial_.set(std::string());
    ceilingMaterial_.set(std::string());
    sideMaterial_.set(std::string());
    name_.set(std::string());
    ceilingVisible_.set(true);
    terrain_.set(false);
}

void Room::setContour(NodeList* contour) {
    contour_ = contour;
    // A null contour names the room nowhere, but the derived values below are still marked dirty.
    if (contour != nullptr) contour->setRoom(this);
    // The contour is a plain pointer: values read before it was set (by a room being
    // loaded) recorded no dependency that would tell them.
    for (utilities::PropertyDirty* derived : std::initializer_list<utilities::PropertyDirty*>{
             &height_, &indoorAreaSize_, &indoorAreaExcludingBooleansSize_,
             &indoorCeilingAreaExcludingBooleansSize_, &outdoorAreaSize_, &geometry_, &fillGeometry_,
             &outdoorGeometry_, &ceilingGeometry_, &topSlabGeometry_, &bottomSlabGeometry_,
             &clippedTopSlabTop_})
        derived->setDirty();
}

// T comes from the setter, for instance const std::string&, and the stripped type holds the value
// itself. The old value is taken by copy because the getters return a reference into the property
// that the setter later overwrites.
template <typename T>
void Room::pushProperty(void (Room::*setter)(T), std::remove_cvref_t<T> old,
                        const std::remove_cvref_t<T>& value, bool onlyIfChanged) {
    // Setting the name "A" over "A" stops here by default; with onlyIfChanged false it still
    // yields a command.
    if (onlyIfChanged && old == value) return;
    Architecture* building = architecture();
    // Without a building there is nowhere to push the command, so the value stays as it was.
    if (building == nullptr) {
        VMR_LOG_ERROR("Room::pushProperty: room %d has no building", static_cast<int>(id().value()));
        return;
    }
    // The command gets the room's id instead of its pointer, together with the setter and both
    // values.
    building->pushCommand(
        std::make_unique<SetPropertyCommand<Room, T>>(id(), setter, std::move(old), value, building));
}

void Room::setFloorMaterial(const std::string& value, bool onlyIfChanged) {
    pushProperty(&Room::setFloorMaterialWithoutCommand, floorMaterial(), value, onlyIfChanged);
}

void Room::setCeilingMaterial(const std::string& value, bool onlyIfChanged) {
    pushProperty(&Room::setCeilingMaterialWithoutCommand, ceilingMaterial(), value, onlyIfChanged);
}

void Room::setSideMaterial(const std::string& value, bool onlyIfChanged) {
    pushProperty(&Room::setSideMaterialWithoutCommand, sideMaterial(), value, onlyIfChanged);
}

void Room::setTopSlabTopMaterial(const std::string& value, bool onlyIfChanged) {
    pushProperty(&Room::setTopSlabTopMaterialWithoutCommand, topSlabTopMaterial(), value, onlyIfChanged);
}

void Room::setBottomSlabBottomMaterial(const std::string& value, bool onlyIfChanged) {
    pushProperty(&Room::setBottomSlabBottomMaterialWithoutCommand, bottomSlabBottomMaterial(), value,
                 onlyIfChanged);
}

void Room::setTopSlabOpeningsMaterial(const std::string& value, bool onlyIfChanged) {
    pushProperty(&Room::setTopSlabOpeningsMaterialWithoutCommand, topSlabOpeningsMaterial(), value,
                 onlyIfChanged);
}

void Room::setBottomSlabOpeningsMaterial(const std::string& value, bool onlyIfChanged) {
    pushProperty(&Room::setBottomSlabOpeningsMaterialWithoutCommand, bottomSlabOpeningsMaterial(), value,
                 onlyIfChanged);
}

void Room::setName(const std::string& value, bool onlyIfChanged) {
    pushProperty(&Room::setNameWithoutCommand, name(), value, onlyIfChanged);
}

// Writes the height to both sides of both anchors of each contour node, so a contour of 4 nodes
// gets 4 x 2 x 2 = 16 calls. The room's own height property is not written, and without a contour
// nothing happens.
void Room::setHeight(float value) {
    if (contour_ == nullptr) return;
    std::vector<Node*> nodes;
    contour_->appendNodes(nodes);
    for (Node* node : nodes)
        for (ENodeAnchor anchor : {eNodeAnchorPrevious, eNodeAnchorNext})
            for (ENodeAnchorSide side : {eNodeAnchorSideLeft, eNodeAnchorSideRight})
                node->anchorSide(anchor, side)->setHeight(value);
}

void Room::setCeilingVisible(bool value, bool onlyIfChanged) {
    pushProperty(&Room::setCeilingVisibleWithoutCommand, isCeilingVisible(), value, onlyIfChanged);
    // Hiding the ceiling leaves the terrain flag alone.
    if (value) setTerrain(false, true);
}

void Room::setTerrain(bool value, bool onlyIfChanged) {
    pushProperty(&Room::setTerrainWithoutCommand, isTerrain(), value, onlyIfChanged);
}

// Passing false forces a command even for a value that is already empty, so each old value is
// recorded.
void Room::resetMetaData() {
    setFloorMaterial(std::string(), false);
    setCeilingMaterial(std::string(), false);
    setSideMaterial(std::string(), false);
    setName(std::string(), false);
    // Hiding does not reach the setTerrain call inside setCeilingVisible, so the terrain flag gets
    // its one command from the next line and the total stays at six.
    setCeilingVisible(false, false);
    setTerrain(false, false);
}

void Room::attachNodeList(NodeList* list) {
    // Only the list's link changes; contour_ does not, so an attached list is not reported by
    // appendNodeLists.
    if (list != nullptr) list->setRoom(this);
}

void Room::detachNodeList(NodeList* list) {
    if (list != nullptr && list->room() != nullptr) list->setRoom(nullptr);
}

void Room::appendControlPoints(std::vector<ControlPoint*>& out) {
    if (contour_ != nullptr) contour_->appendControlPoints(out);
}

// Adds to what the vector already holds, and adds nothing when there is no contour.
void Room::appendNodeLists(std::vector<NodeList*>& out) {
    if (contour_ != nullptr) out.push_back(contour_);
}

// The contour id is written even without a contour, as a default Id. Values are read through the
// getters, so the thicknesses saved are the current ones.
void Room::save(proto::arch::Room* message) {
    Structure::save(message->mutable_super());
    message->set_floor_thickness(floorThickness());
    message->set_top_slab_thickness(topSlabThickness());
    message->set_bottom_slab_thickness(bottomSlabThickness());
    (contour_ != nullptr ? contour_->id() : Id()).save(message->mutable_contour_id());
    proto::arch::MetaData* metaData = message->mutable_meta_data();
    for (const StringKey& entry : kMaterialKeys) addString(metaData, entry.key, (this->*entry.get)());
    addFlag(metaData, kCeilingVisibleKey, isCeilingVisible());
    addFlag(metaData, kTerrainKey, isTerrain());
    addString(metaData, kNameKey.key, name());
}

// Uses the plain setters throughout, so loading a room pushes no commands.
bool Room::load(const proto::arch::Room& message) {
    Structure::load(message.super());
    // When the deprecated field is present it wins over the current contour id.
    const Id contourId =
        message.has_deprecated_contour_id() ? Id(message.deprecated_contour_id()) : Id(message.contour_id());

    for (const proto::arch::MetaDataKeyValue& entry : message.meta_data().custom_data()) {
        const std::string& key = entry.key();
        if (key == kCeilingVisibleKey) {
            setCeilingVisibleWithoutCommand(entry.value_int() != 0);
        } else if (key == kTerrainKey) {
            setTerrainWithoutCommand(entry.value_int() != 0);
        } else if (key == kNameKey.key) {
            setNameWithoutCommand(entry.value_string());
        } else {
            // A key that matches no row falls through without effect, which is how unknown entries
            // are skipped.
            for (const StringKey& material : kMaterialKeys)
                if (key == material.key) (this->*material.set)(entry.value_string());
        }
    }

    Architecture* building = architecture();
    // Data of version 4 gets the default floor thickness of 0 even if the message holds a value,
    // and so does a room without a building.
    const bool hasFloorThickness = building != nullptr && building->loadedProtoVersion() >= 5;
    floorThickness_.set(hasFloorThickness ? message.floor_thickness() : defaultFloorThickness);
    // Testing for presence keeps a saved thickness of 0 apart from an absent one, which becomes
    // 0.25.
    topSlabThickness_.set(message.has_top_slab_thickness() ? message.top_slab_thickness()
                                                           : defaultTopSlabThickness);
    bottomSlabThickness_.set(message.has_bottom_slab_thickness() ? message.bottom_slab_thickness()
                                                                 : defaultBottomSlabThickness);
    // Checked after the loop because the two flags may arrive in either order. With both saved as
    // 1, the terrain flag stays and the ceiling is hidden.
    if (isTerrain() && isCeilingVisible()) setCeilingVisibleWithoutCommand(false);

    NodeList* contour = storey() != nullptr ? storey()->findNodeList(contourId) : nullptr;
    // A room without a storey ends here too. The materials, flags and thicknesses read above stay
    // applied although the result is false.
    if (contour == nullptr) {
        VMR_LOG_ERROR("Room::load: room %d names no node list %d as its contour",
                      static_cast<int>(id().value()), static_cast<int>(contourId.value()));
        return false;
    }
    // Also marks the derived values dirty, so anything computed before the contour was known is
    // computed again.
    setContour(contour);
    return true;
}

} // namespace arch
