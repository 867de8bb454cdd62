#pragma once
// The values that cross the bridge, as the screens see them: the bridge's own enumerations
// (the core's signed values, checked against the core's in Internal/TypeChecks.cpp), the
// colour of three floats from 0 to 1, an analytics parameter, a finding of the
// virtual-reality check, and the truncation of a screen point to engine pixels. No core
// header here: screens include this.

#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace bindings {

// The application's edition mode: a settled view or the switch towards one.
enum class EditionModeState : std::int32_t {
    ePlan = 0,
    e3D = 1,
    eSecond3D = 2,
    eSwitchingTo3D = 3,
    eSwitchingToPlan = 4,
    eSwitchingToSecond3D = 5,
    eOther = 6,
    eSwitchingFromSecond3DToPlan = 7,
};

// Which 3D camera draws, and the animations between them.
enum class PerspectiveCameraState : std::int32_t {
    eAerial = 1,
    eVisit = 2,
    eThumbnail = 4,
    eVisitToAerial = 5,
    eAerialToVisit = 6,
    eAerialFlyTo = 8,
    eVisitWalkTo = 9,
};

// Why an edited value was not accepted as it stood.
enum class Validity : std::int32_t {
    eValid = 0,
    eInvalidUnknown = 1,
    eRoomTooSmall = 2,
    eRoomTooBig = 3,
    eWallTooShort = 4,
    eWallTooLong = 5,
    eWireTooSmall = 6,
    eCotationEditionInexactMove = 7,
    eCotationEditionNoMove = 8,
};

// The tool index while the tool machine is stopped. It stays -1 on this side (a bridge
// over unsigned enumerations would widen it to 4294967295; nothing here needs that).
constexpr std::int32_t kToolStopped = -1;

// A colour, red, green and blue from 0 to 1 (alpha is always 1 across the bridge).
struct Rgb {
    float red = 0.0f;
    float green = 0.0f;
    float blue = 0.0f;
    friend bool operator==(const Rgb&, const Rgb&) = default;
};

// One parameter of an analytics event: a text, an integer, a float or a boolean.
using AnalyticsValue = std::variant<std::string, std::int32_t, float, bool>;

// One rule of the virtual-reality check that the current project breaks: its code
// ("PROJECT_TOO_BIG", "NO_PROJECT_OPENED", "OBJECTS_TO_SKIP", "NO_ARCHITECTURE",
// "TOO_MANY_VISIBLE_OBJECTS", "TOO_MANY_STORIES", "NO_BIG_ROOM"), the project's value and
// the value allowed. For "OBJECTS_TO_SKIP" alone, the catalogue ids of the objects the
// export leaves out, in order (present, possibly empty); absent for every other code.
struct VrExportFinding {
    std::string code;
    float current = 0.0f;
    float allowed = 0.0f;
    std::optional<std::vector<std::string>> skippedObjects;
};

// A point and a rectangle of the screens, in doubles.
struct PointF {
    double x = 0.0;
    double y = 0.0;
};
struct RectF {
    double x = 0.0;
    double y = 0.0;
    double width = 0.0;
    double height = 0.0;
};

// A screen coordinate as an engine pixel: truncated toward zero.
inline std::int32_t toEnginePixels(double value) {
    return static_cast<std::int32_t>(std::trunc(value));
}

} // namespace bindings
