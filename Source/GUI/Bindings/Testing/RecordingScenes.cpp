/*
 * Turns touch, drag and key events and their geometry into log lines, with describe() writing
 * rectangles, points and drag records in one shared format.
 */
#include "GUI/Bindings/Testing/RecordingScenes.h"

#include <sstream>

namespace bindings::testing {

namespace {

// Default stream format: at most six significant digits and no trailing zeros, so 320.0 reads
// "320" and 0.5 reads "0.5". std::to_string would give "320.000000".
std::string number(double value) {
    std::ostringstream out;
    out << value;
    return out.str();
}

} // namespace

std::string describe(const RectF& rect) {
    return number(rect.x) + " " + number(rect.y) + " " + number(rect.width) + " " + number(rect.height);
}

std::string describe(const PointF& point) {
    return number(point.x) + " " + number(point.y);
}

std::string describe(const DragRecord& record) {
    // get_if returns null when the variant holds another alternative, so each test falls through
    // to the next and finally to "none".
    if (const auto* object = std::get_if<ObjectInformation>(&record)) return object->getId();
    if (const auto* material = std::get_if<MaterialInformation>(&record)) return material->getId();
    return "none";
}

void RecordingGUILayer::touch4(const char* name, std::int32_t touch, std::int32_t count, std::int32_t x,
                               std::int32_t y) {
    mLog.add(std::string(name) + " " + std::to_string(touch) + " " + std::to_string(count) + " " +
             std::to_string(x) + " " + std::to_string(y));
}

void RecordingGUILayer::drag(const char* step, const char* name, const std::string& type,
                             const DragRecord& record, std::int32_t x, std::int32_t y) {
    mLog.add(std::string(name) + " " + type + " " + describe(record) + " " + std::to_string(x) + " " +
             std::to_string(y));
    // `step` is the short word ("moved") and is kept here only; the log line carries the full
    // method name. The record is stored by value.
    drags.push_back({step, type, record, x, y});
}

void RecordingGUILayer::key(const char* name, std::int32_t qtKey, std::int32_t nativeDigit,
                            std::uint32_t modifiers) {
    mLog.add(std::string(name) + " " + std::to_string(qtKey) + " " + std::to_string(nativeDigit) + " " +
             std::to_string(modifiers));
}

} // namespace bindings::testing
