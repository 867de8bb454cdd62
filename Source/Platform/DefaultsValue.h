#pragma once
// One value of the user defaults: a flag, a whole or real number, a text, a date, a byte
// array, or an array of values. A plain value type.

#include <chrono>
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace platform {

struct DefaultsValue {
    using Date = std::chrono::system_clock::time_point;
    using Bytes = std::vector<uint8_t>;
    using Array = std::vector<DefaultsValue>;
    using Variant = std::variant<bool, int64_t, double, std::string, Date, Bytes, Array>;

    DefaultsValue() : value(false) {}
    DefaultsValue(bool b) : value(b) {}
    DefaultsValue(int i) : value(int64_t{i}) {}
    DefaultsValue(int64_t i) : value(i) {}
    DefaultsValue(double d) : value(d) {}
    // A C string is a text (never the flag a pointer would otherwise convert to).
    DefaultsValue(const char* text) : value(std::string(text ? text : "")) {}
    DefaultsValue(std::string text) : value(std::move(text)) {}
    DefaultsValue(Date date) : value(date) {}
    DefaultsValue(Bytes bytes) : value(std::move(bytes)) {}
    DefaultsValue(Array array) : value(std::move(array)) {}

    // The value when it holds a T, else null.
    template <typename T> const T* as() const { return std::get_if<T>(&value); }

    bool operator==(const DefaultsValue& other) const { return value == other.value; }

    Variant value;
};

} // namespace platform
