#pragma once
// The text pieces of the contextual menu's selection description (selectionDebugText):
// vectors, rotations, placements, plan polygons and the short record of a room. Every
// number is written with the C printf rules of its format in the "C" locale, whatever the
// process locale, so the decimal separator is always '.'. appendRoomDebugText reads the
// room's properties (main thread, with dependency recording); the others are pure.

#include <string>

#include "Math/MultiPolygon.h"
#include "Math/Polygon.h"
#include "Math/Quaternion.h"
#include "Math/Ring2.h"
#include "Math/Transform3.h"
#include "Math/Vector3.h"

namespace arch {
class Room;
}

namespace core {

// "(x,y,z)", nine decimals each.
std::string vectorToString(const math::Vector3<float>& vector);
// "w:…,x:…,y:…,z:… axis (…) angle … deg": the four components with nine decimals, then
// the rotation axis and the angle in degrees.
std::string quaternionToString(const math::Quaternion<float>& rotation);
// "position = … orientation = … scale = …".
std::string transformToString(const math::Transform3<float>& transform);
// The indent and "Contour:", the outer ring indented by two more blanks, the indent and
// "Holes:", then each inner ring indented like the outer one; one line each.
std::string polygonToString(const math::Polygon<math::Ring2<float>>& polygon, const std::string& indent);
// The indent and " :" on a line, then each polygon with no indent.
std::string multiPolygonToString(const math::MultiPolygon<math::Polygon<math::Ring2<float>>>& polygons,
                                 const std::string& indent);
// Appends the room's identifier, contour node list, terrain and ceiling flags under
// `label`; nothing for a null room.
void appendRoomDebugText(std::string& text, arch::Room* room, const std::string& label);

// printf into a string in the "C" locale.
std::string formatDebugText(const char* format, ...) __attribute__((format(printf, 1, 2)));

} // namespace core
