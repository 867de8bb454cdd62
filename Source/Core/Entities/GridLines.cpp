// The grid's plan lines: four levels of lines over the visible part of the plan, their
// spacings chosen from the zoom and the units.

#include <cmath>
#include <cstddef>

#include "Core/Entities/ArchitectureSite.h"
#include "Core/Entities/Grid.h"
#include "Core/Entities/SubEntity.h"
#include "Core/Services/EditorCamera.h"
#include "Core/Services/EditorHost.h"
#include "Core/SettingsSource.h"
#include "Math/Vector2.h"
#include "Math/Vector3.h"
#include "Utilities/Profiler.h"

namespace core {

namespace {

// The background layer (2), drawn after the plan background.
constexpr std::uint16_t kBackgroundLayerMask = 4;
// The plan lies at z = 0; its lines below everything on it.
constexpr float kLinesZ = -10.0f;
// The plan camera's state.
// The region the lines cover while another camera is in use, centred on the origin.
constexpr float kFixedRegionSide = 100.0f;
// The longer view sides (metres) above which the coarser zoom levels are used.
constexpr float kCoarseExtent = 40.0f;
constexpr float kMediumExtent = 15.0f;
// A reservation beyond what one vertex data can hold is not made.
constexpr float kMostReservedFloats = 65536.0f * 3.0f;

int zoomLevelFor(float extent) {
    if (extent > kCoarseExtent) return 1;
    if (extent > kMediumExtent) return 2;
    return 3;
}

// The lines of one level with spacing `f` over the region of `size` centred on `centre`:
// vertical lines first, then horizontal ones, each a pair of (x, y, z) vertices. The
// region is widened by one spacing beyond the last whole multiple inside it on each side,
// and the coordinates are accumulated by repeated addition.
void appendLevelLines(float f, const math::Vector2<float>& centre, const math::Vector2<float>& size,
                      std::vector<float>& out) {
    const float left = (std::trunc((centre.x - size.x / 2.0f) / f) - 1.0f) * f;
    const float right = (std::trunc((centre.x + size.x / 2.0f) / f) + 1.0f) * f;
    const float bottom = (std::trunc((centre.y - size.y / 2.0f) / f) - 1.0f) * f;
    const float top = (std::trunc((centre.y + size.y / 2.0f) / f) + 1.0f) * f;
    const float reserved =
        (2.0f * std::trunc((right - left) / f) + 2.0f * std::trunc((top - bottom) / f)) * 3.0f;
    out.clear();
    if (reserved > 0.0f && reserved < kMostReservedFloats) out.reserve(static_cast<std::size_t>(reserved));
    const auto vertex = [&out](float x, float y) {
        out.push_back(x);
        out.push_back(y);
        out.push_back(kLinesZ);
    };
    // Far enough from the origin a spacing no longer moves a float: the walk stops there
    // rather than never.
    for (float x = left; x <= right && x + f != x; x += f) {
        vertex(x, bottom);
        vertex(x, top);
    }
    for (float y = bottom; y <= top && y + f != y; y += f) {
        vertex(left, y);
        vertex(right, y);
    }
}

} // namespace

std::uint32_t Grid::subEntity2DDirtyBindingFunction() {
    EditorHost* host = EditorHost::getInstance();
    const EEditionModeState mode = host != nullptr ? host->editionMode() : arch::eEditionModePlan;
    if (mode == arch::eEditionModePlan && currentSite() != nullptr) rebuildLines();
    return subEntity2DDirtyBinding.nextCount();
}

void Grid::rebuildLines() {
    // Without a camera manager there is no view to cover.
    EditorCamera* camera = EditorCamera::getInstance();
    if (camera == nullptr) return;
    utilities::Profiler::begin("Grid::rebuild");

    mZoomLevel = zoomLevelFor(camera->getOrthoExtent());
    SettingsSource* settings = SettingsSource::getInstance();
    const bool metric = settings == nullptr || settings->getInMeters();
    const std::vector<float>& table = metric ? mMetricSpacings : mImperialSpacings;
    mSpacings[0] = table[0];
    for (std::size_t i = 1; i < mSpacings.size(); ++i)
        mSpacings[i] = table[i + static_cast<std::size_t>(mZoomLevel) - 1];

    math::Vector2<float> centre{0.0f, 0.0f};
    math::Vector2<float> size{kFixedRegionSide, kFixedRegionSide};
    if (camera->getCameraState() == eCameraPlan) {
        size = camera->getOrthoFrustumSize();
        const math::Vector3<float> at = camera->getCameraTransform().position;
        centre = {at.x, at.y};
    }

    for (int i = 0; i < kLevelCount; ++i) {
        appendLevelLines(mSpacings[static_cast<std::size_t>(i)], centre, size, mLineScratch);
        if (mLineScratch.empty()) continue;
        fillLines(*lineLevel(i), "gridline", kBackgroundLayerMask, static_cast<std::uint32_t>(i + 1),
                  mLineScratch);
    }
    utilities::Profiler::end("Grid::rebuild");
}

} // namespace core
