/*
 * Builds JSON text by appending members to one string in the order of the calls. The typed methods
 * turn a value into JSON text and hand it to member, which adds the comma and the quoted key; the
 * optional overloads forward to the plain ones or do nothing. Nested objects are writers whose
 * text is copied in at the call, so they must be complete by then. A non-finite number clears ok_,
 * which is not set again.
 */
#include "GUI/CommunityClient/JsonObjectWriter.h"

#include <charconv>
#include <cmath>
#include <nlohmann/json.hpp>

namespace community {

namespace {

std::string jsonQuoted(std::string_view text) {
    // Without the replace handler, dump would throw on bytes that are not UTF-8. The -1 keeps the
    // text on one line.
    return nlohmann::json(std::string(text)).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// The shortest decimal text that reads back to `value` (float or double).
template <class T> std::string shortest(T value) {
    // The shortest form of a float or double fits well within 64 characters, so the error code of
    // to_chars is not tested.
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

} // namespace

void JsonObjectWriter::member(std::string_view key, const std::string& json) {
    if (!members_.empty()) members_ += ',';
    members_ += jsonQuoted(key);
    members_ += ':';
    members_ += json;
}

void JsonObjectWriter::text(std::string_view key, const std::string& value) {
    member(key, jsonQuoted(value));
}
void JsonObjectWriter::text(std::string_view key, const std::optional<std::string>& value) {
    if (value) text(key, *value);
}

void JsonObjectWriter::integer(std::string_view key, int64_t value) {
    member(key, std::to_string(value));
}
void JsonObjectWriter::integer(std::string_view key, const std::optional<int64_t>& value) {
    if (value) integer(key, *value);
}

void JsonObjectWriter::number(std::string_view key, double value) {
    if (!std::isfinite(value)) {
        ok_ = false;
        return;
    }
    member(key, shortest(value));
}
void JsonObjectWriter::number(std::string_view key, const std::optional<double>& value) {
    if (value) number(key, *value);
}
// Kept apart from the double overload so that 0.1f is written as 0.1; widened to double it would
// become 0.10000000149011612.
void JsonObjectWriter::number(std::string_view key, float value) {
    if (!std::isfinite(value)) {
        ok_ = false;
        return;
    }
    member(key, shortest(value));
}
void JsonObjectWriter::number(std::string_view key, const std::optional<float>& value) {
    if (value) number(key, *value);
}

void JsonObjectWriter::boolean(std::string_view key, bool value) {
    member(key, value ? "true" : "false");
}
void JsonObjectWriter::boolean(std::string_view key, const std::optional<bool>& value) {
    if (value) boolean(key, *value);
}

void JsonObjectWriter::date(std::string_view key, const CommunityDate& value) {
    if (dates_ == DateForm::stored)
        member(key, std::to_string(value.storedSeconds()));
    else
        member(key, jsonQuoted(value.internetText()));
}
void JsonObjectWriter::date(std::string_view key, const std::optional<CommunityDate>& value) {
    if (value) date(key, *value);
}

void JsonObjectWriter::address(std::string_view key, const Address& value) {
    member(key, jsonQuoted(value.text()));
}
void JsonObjectWriter::address(std::string_view key, const std::optional<Address>& value) {
    if (value) address(key, *value);
}

void JsonObjectWriter::texts(std::string_view key, const std::vector<std::string>& values) {
    std::string json = "[";
    for (size_t i = 0; i < values.size(); ++i) json += (i ? "," : "") + jsonQuoted(values[i]);
    member(key, json + "]");
}

void JsonObjectWriter::integers(std::string_view key, const std::vector<int64_t>& values) {
    std::string json = "[";
    for (size_t i = 0; i < values.size(); ++i) json += (i ? "," : "") + std::to_string(values[i]);
    member(key, json + "]");
}

void JsonObjectWriter::object(std::string_view key, const JsonObjectWriter& value) {
    // The nested writer has formatted its dates already, in its own form, so it has to be created
    // with this writer's dates() for the two to agree.
    ok_ = ok_ && value.ok();
    member(key, value.text());
}

void JsonObjectWriter::objects(std::string_view key, const std::vector<JsonObjectWriter>& values) {
    std::string json = "[";
    for (size_t i = 0; i < values.size(); ++i) {
        ok_ = ok_ && values[i].ok();
        json += (i ? "," : "") + values[i].text();
    }
    member(key, json + "]");
}

std::optional<std::string> JsonObjectWriter::arrayText(const std::vector<JsonObjectWriter>& objects) {
    std::string json = "[";
    for (size_t i = 0; i < objects.size(); ++i) {
        // No writer is at hand here to carry a failure in ok_, as objects does, so the first
        // failed one ends the call without a text.
        if (!objects[i].ok()) return std::nullopt;
        json += (i ? "," : "") + objects[i].text();
    }
    return json + "]";
}

} // namespace community
