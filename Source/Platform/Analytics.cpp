/*
 * Turns an event with type-erased parameters into text, either one JSON object appended to the
 * events file or a plain trace line. Both go through keptValue, which decides what survives, so
 * the record and the trace of an event hold the same parameters in the same key order.
 */
#include "Platform/Analytics.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <optional>

#include "Platform/JsonString.h"

namespace platform {

namespace {

struct KeptValue {
    std::string text; // the value as the trace shows it
    bool quoted;      // written as a JSON string (texts, and floats JSON cannot hold)
};

// Gives the shortest digits that read back as the same float, so 0.1f becomes 0.1. No terminator
// is written; result.ptr marks the end.
std::string floatText(float value) {
    char buffer[32];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

// The stored type must match exactly, with no conversion: a double, a bool or a 64-bit integer
// gives nullopt. A null C string becomes an empty text.
std::optional<KeptValue> keptValue(const std::any& value) {
    if (const auto* s = std::any_cast<std::string>(&value)) return KeptValue{*s, true};
    if (const auto* c = std::any_cast<const char*>(&value)) return KeptValue{*c ? *c : "", true};
    if (const auto* i = std::any_cast<int32_t>(&value)) return KeptValue{std::to_string(*i), false};
    if (const auto* f = std::any_cast<float>(&value)) return KeptValue{floatText(*f), !std::isfinite(*f)};
    return std::nullopt;
}

} // namespace

Analytics::Analytics(const std::string& folder)
    : file_(folder.empty() ? std::string() : folder + "/" + kFileName) {}

void Analytics::logEvent(std::string_view name, const AnalyticsParameters& parameters, bool timed) {
    if (name.empty()) return;
    std::string object = "{\"time\":" + JsonString::quote(JsonLinesFile::timestamp()) +
                         ",\"event\":" + JsonString::quote(name) +
                         ",\"timed\":" + (timed ? "true" : "false") + ",\"parameters\":{";
    bool first = true;
    for (const auto& [key, value] : parameters) {
        std::optional<KeptValue> kept = keptValue(value);
        if (!kept) continue;
        // The comma depends on what was written, not on the position: when the first key is
        // dropped, the second must not start with one.
        if (!first) object += ',';
        first = false;
        object += JsonString::quote(key) + ':';
        object += kept->quoted ? JsonString::quote(kept->text) : kept->text;
    }
    object += "}}";
    file_.append(object);
}

std::string Analytics::traceText(std::string_view name, const AnalyticsParameters& parameters) {
    std::string trace(name);
    for (const auto& [key, value] : parameters) {
        std::optional<KeptValue> kept = keptValue(value);
        if (!kept) continue;
        trace += ' ';
        trace += key;
        trace += "=\"";
        trace += kept->text;
        trace += '"';
    }
    return trace;
}

} // namespace platform
