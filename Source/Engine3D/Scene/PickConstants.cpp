#include "Engine3D/Scene/PickConstants.h"

#include <cmath>

#include "Engine3D/Scene/PickHit.h"
#include "Engine3D/SceneGraph/ScreenMetrics.h"

namespace engine3D {

namespace {
// Inches per 2 mm (1 / 12.7).
constexpr float kInchesPerTwoMillimetres = 0.07874016f;
} // namespace

PickConstants PickConstants::fromScreen(const ScreenMetrics& screen) {
    PickConstants constants;
    constants.tolerance = static_cast<float>(screen.getDpi()) * static_cast<float>(screen.getScreenScale()) *
                          kInchesPerTwoMillimetres;
    constants.radius = std::trunc(constants.tolerance * 3.0f);
    constants.cellSize = 2.0f * constants.radius / static_cast<float>(kPickGridSide);
    return constants;
}

} // namespace engine3D
