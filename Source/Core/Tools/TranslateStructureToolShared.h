#pragma once
// Internal to the translate structure tool's two files (TranslateStructureTool.cpp, the
// gesture; TranslateStructureToolCollisions.cpp, the collision avoidance): the constants and
// small lookups both use.

#include <limits>

#include "Architecture/Walls/NodeList.h"
#include "Core/Entities/ArchitectureSite.h"
#include "Core/Scene/SceneManager.h"
#include "Math/AABB2.h"
#include "Math/Ring2.h"
#include "Math/Units.h"
#include "Math/Vector2.h"
#include "Math/Vector3.h"

namespace core::translate_structure {

using Vec2 = math::Vector2<float>;
using Vec3 = math::Vector3<float>;

// 2^-23: the length below which a direction is no direction, and the intersection
// tolerance.
inline constexpr float kEpsilon = std::numeric_limits<float>::epsilon();
// Positions of moved points and target altitudes are matched within a millimetre.
inline constexpr float kMatch = math::kLengthTolerance;

inline Vec2 horizontal(const Vec3& v) {
    return {v.x, v.y};
}

// The room a list carries, when its room exists.
inline arch::Room* roomOf(arch::NodeList* list) {
    return list != nullptr ? list->room() : nullptr;
}

// The room's entity on the site; null without either.
inline RoomEntity* roomEntityOf(ArchitectureSite* site, arch::Room* room) {
    return site != nullptr && room != nullptr ? site->roomEntityOf(room) : nullptr;
}

inline math::AABB2<float> boxOf(const math::Ring2<float>& ring) {
    math::AABB2<float> box;
    for (const Vec2& p : ring) box.extend(p);
    return box;
}

} // namespace core::translate_structure
