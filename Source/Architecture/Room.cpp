/*
 * Links a room with its contour in both directions and answers the append queries from that
 * contour alone.
 */
#include "Architecture/Room.h"

#include "Architecture/NodeList.h"

namespace arch {

Room::Room(Storey* storey, Id id) : Structure(storey, id) {
    setType(eElementTypeRoom);
    addToTypeMask(eElementTypeRoom);
}

Room::~Room() {
    // A contour that names another room by now keeps that link.
    if (contour_ != nullptr && contour_->room() == this) contour_->setRoom(nullptr);
}

void Room::setContour(NodeList* contour) {
    contour_ = contour;
    if (contour != nullptr) contour->setRoom(this);
}

void Room::appendControlPoints(std::vector<ControlPoint*>& out) {
    if (contour_ != nullptr) contour_->appendControlPoints(out);
}

void Room::appendNodeLists(std::vector<NodeList*>& out) {
    if (contour_ != nullptr) out.push_back(contour_);
}

} // namespace arch
