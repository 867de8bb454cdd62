#include "Architecture/StoreyDesc.h"

#include <utility>
#include <vector>

namespace arch {

namespace {

// The stored list as it stands, without recording a read: copying a descriptor is not
// a dependency of whatever computation makes the copy.
const std::vector<NodeList*>& listOf(const utilities::BasicVectorProperty<NodeList*, StoreyDesc>& property) {
    return const_cast<utilities::BasicVectorProperty<NodeList*, StoreyDesc>&>(property).mutableValue();
}

} // namespace

StoreyDesc::StoreyDesc(float altitude_, std::string name_, std::int32_t status_)
    : altitude(altitude_), name(std::move(name_)), status(status_) {}

StoreyDesc::StoreyDesc(const StoreyDesc& other)
    : utilities::PropertyOwner(), altitude(other.altitude), name(other.name), status(other.status),
      nodeLists(this, listOf(other.nodeLists)), nodeListsFromBelow(this, listOf(other.nodeListsFromBelow)),
      nodeListsAtAltitude(this, listOf(other.nodeListsAtAltitude)) {}

StoreyDesc& StoreyDesc::operator=(const StoreyDesc& other) {
    if (this == &other) return *this;
    altitude = other.altitude;
    name = other.name;
    status = other.status;
    nodeLists.set(listOf(other.nodeLists));
    nodeListsFromBelow.set(listOf(other.nodeListsFromBelow));
    nodeListsAtAltitude.set(listOf(other.nodeListsAtAltitude));
    return *this;
}

} // namespace arch
