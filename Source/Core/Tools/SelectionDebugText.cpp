// The text pieces of the selection description. Formatting runs with the thread's locale
// switched to "C" for the call: the application installs the user's locale for the whole
// process, and a description read by developers must not change its decimal separator
// with it.
#include "Core/Tools/SelectionDebugText.h"

#include <clocale>
#include <cstdarg>
#include <cstdio>
#include <locale.h>

#include "Architecture/Rooms/Room.h"
#include "Architecture/Walls/NodeList.h"

namespace core {

namespace {

// Radians to degrees, as the description has always printed them.
constexpr float kDegreesPerRadian = 57.29578f;

// Switches the calling thread to the "C" locale for its lifetime.
class ScopedCLocale {
public:
    // The "C" locale object is made once, on first use, and kept for the life of the process, so
    // later scopes only switch to it.
    ScopedCLocale() {
        static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
        // uselocale changes the calling thread alone and returns the locale it had before. If the
        // "C" locale could not be made, mPrevious stays null and the text is formatted in whatever
        // locale is current.
        mPrevious =
            cLocale != static_cast<locale_t>(nullptr) ? uselocale(cLocale) : static_cast<locale_t>(nullptr);
    }
    ~ScopedCLocale() {
        // A null mPrevious means nothing was switched. Otherwise the locale found at construction
        // comes back, so scopes can nest.
        if (mPrevious != static_cast<locale_t>(nullptr)) uselocale(mPrevious);
    }
    ScopedCLocale(const ScopedCLocale&) = delete;
    ScopedCLocale& operator=(const ScopedCLocale&) = delete;

private:
    locale_t mPrevious;
};

__attribute__((format(printf, 1, 0))) std::string formatDebugTextV(const char* format, va_list arguments) {
    ScopedCLocale cLocale;
    // vsnprintf uses up the list it is given and the text is formatted twice, so the measuring
    // pass works on a copy.
    va_list measure;
    va_copy(measure, arguments);
    const int length = std::vsnprintf(nullptr, 0, format, measure);
    va_end(measure);
    // A negative length is a formatting error and zero an empty text; both give an empty string.
    if (length <= 0) return std::string();
    // The length leaves out the terminating null that vsnprintf also writes, hence one more
    // character, cut off again below. The vector (1,2,3) measures 37 characters with its nine
    // decimals, so the buffer takes 38.
    std::string text(static_cast<std::size_t>(length) + 1, '\0');
    std::vsnprintf(text.data(), text.size(), format, arguments);
    text.resize(static_cast<std::size_t>(length));
    return text;
}

std::string ringToString(const math::Ring2<float>& ring) {
    // The ring formats itself without passing through formatDebugTextV, so it needs its own locale
    // switch.
    ScopedCLocale cLocale;
    return ring.toString();
}

} // namespace

std::string formatDebugText(const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    std::string text = formatDebugTextV(format, arguments);
    va_end(arguments);
    return text;
}

std::string vectorToString(const math::Vector3<float>& vector) {
    return formatDebugText("(%.9f,%.9f,%.9f)", static_cast<double>(vector.x), static_cast<double>(vector.y),
                           static_cast<double>(vector.z));
}

std::string quaternionToString(const math::Quaternion<float>& rotation) {
    math::Vector3<float> axis;
    float angle = 0.0f;
    rotation.toAxisAngle(axis, angle);
    // The string holding the axis is a temporary that lives until the end of this full expression,
    // so its c_str() stays valid during the call.
    return formatDebugText("w:%.9f,x:%.9f,y:%.9f,z:%.9f axis %s angle %f deg",
                           static_cast<double>(rotation.w), static_cast<double>(rotation.x),
                           static_cast<double>(rotation.y), static_cast<double>(rotation.z),
                           vectorToString(axis).c_str(), static_cast<double>(angle * kDegreesPerRadian));
}

std::string transformToString(const math::Transform3<float>& transform) {
    return formatDebugText(
        "position = %s orientation = %s scale = %s", vectorToString(transform.position).c_str(),
        quaternionToString(transform.orientation).c_str(), vectorToString(transform.scale).c_str());
}

std::string polygonToString(const math::Polygon<math::Ring2<float>>& polygon, const std::string& indent) {
    std::string text = indent + "Contour:\n";
    text += indent + "  " + ringToString(polygon.outer) + "\n";
    // The heading is written even when the polygon has no holes.
    text += indent + "Holes:\n";
    for (const math::Ring2<float>& hole : polygon.inners) text += indent + "  " + ringToString(hole) + "\n";
    return text;
}

std::string multiPolygonToString(const math::MultiPolygon<math::Polygon<math::Ring2<float>>>& polygons,
                                 const std::string& indent) {
    std::string text = indent + " :\n";
    for (const math::Polygon<math::Ring2<float>>& polygon : polygons) text += polygonToString(polygon, "");
    return text;
}

void appendRoomDebugText(std::string& text, arch::Room* room, const std::string& label) {
    if (room == nullptr) return;
    arch::NodeList* contour = room->contour();
    text += formatDebugText("    %s room: %d\n", label.c_str(), static_cast<int>(room->id().value()));
    // A room without a contour prints -1. The casts matter because variadic arguments are not
    // converted to the int that %d reads.
    text += formatDebugText("        nodeList: %d\n",
                            contour != nullptr ? static_cast<int>(contour->id().value()) : -1);
    text += formatDebugText("        isTerrain: %s\n", room->isTerrain() ? "true" : "false");
    text += formatDebugText("        isCeilingVisible: %s\n", room->isCeilingVisible() ? "true" : "false");
}

} // namespace core
