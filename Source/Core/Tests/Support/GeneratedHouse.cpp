/*
 * Builds a plan from a k by k grid of control points, with one closed contour and one room in each
 * cell, so k = 3 gives 9 points and 4 rooms. k must be at least 1.
 */
#include "Core/Tests/Support/GeneratedHouse.h"

#include "Architecture/Rooms/Room.h"
#include "Architecture/Rooms/RoomSnapshot.h"
#include "Core/Tests/Support/GridPlan.h"

namespace velmora_test {

GeneratedHouse::GeneratedHouse(int k) : architecture(arch::Architecture::kCurrentProtoVersion) {
    architecture.createStorey();
    storey = architecture.currentStorey();
    const std::vector<arch::ControlPoint*> points = gridPoints(architecture, *storey, k);
    for (int cy = 0; cy + 1 < k; ++cy) {
        for (int cx = 0; cx + 1 < k; ++cx) {
            arch::NodeList* contour = storey->createNodeListWithoutCommand(
                arch::NodeListSnapshot({architecture.newId(), arch::eElementTypeNodeList, storey}, false));
            const int corners[4][2] = {{cx, cy}, {cx + 1, cy}, {cx + 1, cy + 1}, {cx, cy + 1}};
            // Corners run around the cell, and points are indexed row by row, so neighbouring
            // cells reuse the same control points.
            for (const auto& corner : corners)
                addGridNode(architecture, *storey, points[corner[1] * k + corner[0]], contour, corner[0],
                            corner[1]);
            contour->closeWithoutCommand();
            rooms.push_back(storey->createRoomWithoutCommand(
                arch::RoomSnapshot({architecture.newId(), arch::eElementTypeRoom, storey}, contour->id())));
        }
    }
    // A count taken once here, whereas wallPieces() returns the storey's current list.
    walls = storey->walls().size();
    centre = points[(k / 2) * k + k / 2];
}

const std::vector<arch::Wall*>& GeneratedHouse::wallPieces() const {
    return storey->walls();
}

} // namespace velmora_test
