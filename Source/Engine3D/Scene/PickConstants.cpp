/*
 * Derives the pick sizes in a chain: tolerance from the screen, radius from tolerance, cell size
 * from radius.
 */
#include "Engine3D/Scene/PickConstants.h"

#include <cmath>

#include "Engine3D/Scene/PickHit.h"
#include "Engine3D/SceneGraph/ScreenMetrics.h"

namespace engine3D {

PickConstants PickConstants::fromScreen(const ScreenMetrics& screen) {
    PickConstants constants;
    constants.tolerance = screen.centimetersToPixels(0.2f); // 2 mm
    constants.radius = std::trunc(constants.tolerance * 3.0f);
    // Uses the truncated radius, so 61 cells span the window: tolerance 12.6 gives radius 37,
    // cells 74 / 61.
    constants.cellSize = 2.0f * constants.radius / static_cast<float>(kPickGridSide);
    return constants;
}

} // namespace engine3D
