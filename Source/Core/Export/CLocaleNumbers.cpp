#include "Core/Export/CLocaleNumbers.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

namespace utilities {

namespace {

// What the C functions skip before a number: the C locale's white space.
bool isCSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// The text after the leading blanks and a "+", which from_chars does not take; false when
// the "+" is followed by a second sign, which the C functions do not read as a number.
bool skipToNumber(std::string_view& text) {
    size_t at = 0;
    while (at < text.size() && isCSpace(text[at])) ++at;
    text.remove_prefix(at);
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
        if (!text.empty() && (text.front() == '+' || text.front() == '-')) return false;
    }
    return true;
}

} // namespace

int32_t readIntLikeAtoi(std::string_view text) {
    if (!skipToNumber(text)) return 0;
    int32_t value = 0;
    const std::from_chars_result result = std::from_chars(text.data(), text.data() + text.size(), value);
    return result.ec == std::errc() ? value : 0;
}

double readDoubleLikeAtof(std::string_view text) {
    if (!skipToNumber(text)) return 0.0;
    double value = 0.0;
    const std::from_chars_result result = std::from_chars(text.data(), text.data() + text.size(), value);
    if (result.ec == std::errc()) return value;
    if (result.ec == std::errc::result_out_of_range) {
        // A well-formed number beyond the range: an infinity when it is too large, a zero
        // when it is too small (a negative exponent), with the number's sign, as atof gives.
        const std::string_view number = text.substr(0, static_cast<size_t>(result.ptr - text.data()));
        const size_t exponent = number.find_first_of("eE");
        const bool tooSmall =
            exponent != std::string_view::npos && exponent + 1 < number.size() && number[exponent + 1] == '-';
        const double magnitude = tooSmall ? 0.0 : std::numeric_limits<double>::infinity();
        return text.front() == '-' ? -magnitude : magnitude;
    }
    return 0.0;
}

int32_t truncateToInt32(double value) {
    if (std::isnan(value)) return 0;
    if (value >= 2147483647.0) return std::numeric_limits<int32_t>::max();
    if (value <= -2147483648.0) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(value);
}

std::string formatFixed6(double value) {
    char buffer[400];
    const std::to_chars_result result =
        std::to_chars(buffer, buffer + sizeof(buffer), value, std::chars_format::fixed, 6);
    return std::string(buffer, result.ptr);
}

} // namespace utilities
