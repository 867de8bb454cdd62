/*
 * Parses a reply once, in the constructor, and keeps the result behind a pointer, so that the
 * header needs no JSON library. The readers then look up a key in that object and convert by the
 * type they find; a missing key, or a type that no branch names, ends in false, "" or 0. A reply
 * that gives no object leaves the initial empty one in place, so the readers need no failure
 * state. They use object_ unchecked, so an instance that was moved from must be assigned to before
 * it is read.
 */
#include "GUI/CommunityClient/LenientJson.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>

#include "GUI/CommunityClient/JsonObjectReader.h"

namespace community {

using Json = nlohmann::json;

struct LenientJson::Object {
    Json value = Json::object();
};

namespace {

std::string asciiLower(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return text;
}

// The integer of a finite number, its fraction dropped; 0 beyond the int64 range.
int64_t truncated(double number) {
    if (!std::isfinite(number)) return 0;
    const double whole = std::trunc(number);
    // The cast below is undefined outside the int64 range. The upper bound itself is refused
    // because it is 2^63, one more than INT64_MAX. Within the range -2.9 gives -2.
    if (whole < -9223372036854775808.0 || whole >= 9223372036854775808.0) return 0;
    return static_cast<int64_t>(whole);
}

// The number that the whole of `text` spells (decimal, optional sign, fraction and
// exponent), or none.
std::optional<double> numberIn(const std::string& text) {
    double number = 0;
    const char* begin = text.data();
    const char* end = begin + text.size();
    // std::from_chars takes a leading minus but no plus, so the plus is stepped over here.
    if (begin != end && *begin == '+') ++begin;
    const auto result = std::from_chars(begin, end, number, std::chars_format::general);
    // Text left over after the number ("12px") refuses the whole; the finite check is needed
    // because from_chars also reads "inf" and "nan".
    if (result.ec != std::errc() || result.ptr != end || !std::isfinite(number)) return std::nullopt;
    return number;
}

} // namespace

LenientJson::LenientJson(std::string_view reply) : object_(std::make_unique<Object>()) {
    if (!jsonNestingWithin(reply)) return;
    // With exceptions off, malformed text gives a discarded value, for which is_object() is false.
    Json parsed = Json::parse(reply.begin(), reply.end(), nullptr, /*allow_exceptions=*/false);
    if (parsed.is_object()) object_->value = std::move(parsed);
}

// Defaulted here, where Object is complete, as unique_ptr needs in order to delete it.
LenientJson::~LenientJson() = default;
LenientJson::LenientJson(LenientJson&&) noexcept = default;
LenientJson& LenientJson::operator=(LenientJson&&) noexcept = default;

bool LenientJson::boolean(std::string_view key) const {
    const auto it = object_->value.find(key);
    if (it == object_->value.end()) return false;
    if (it->is_boolean()) return it->get<bool>();
    if (it->is_number()) return it->get<double>() != 0;
    if (it->is_string()) {
        const std::string text = asciiLower(it->get<std::string>());
        return text == "true" || text == "y" || text == "t" || text == "yes" || text == "1";
    }
    return false;
}

std::string LenientJson::text(std::string_view key) const {
    const auto it = object_->value.find(key);
    if (it == object_->value.end()) return "";
    if (it->is_string()) return it->get<std::string>();
    if (it->is_boolean()) return it->get<bool>() ? "true" : "false";
    if (it->is_number()) return it->dump();
    return "";
}

int64_t LenientJson::integer(std::string_view key) const {
    const auto it = object_->value.find(key);
    if (it == object_->value.end()) return 0;
    if (it->is_number_integer()) {
        // Converted to int64_t, such a value would wrap to a negative number.
        if (it->is_number_unsigned() && it->get<uint64_t>() > static_cast<uint64_t>(INT64_MAX)) return 0;
        return it->get<int64_t>();
    }
    if (it->is_number_float()) return truncated(it->get<double>());
    if (it->is_boolean()) return it->get<bool>() ? 1 : 0;
    // "12.7" gives 12; "12px" gives no number and so 0.
    if (it->is_string()) return truncated(numberIn(it->get<std::string>()).value_or(0));
    return 0;
}

} // namespace community
