#pragma once
// One value of a report handed to the user interface: a 32-bit float, a signed 32-bit
// integer, a bool, a string, a colour (three integers from 0 to 255) or a list of
// records. A value made without a kind is the float 0. The bridge turns floats, integers
// and bools into numbers, a colour into an array of its three integers and a list into
// an array of dictionaries. A plain value; main thread only, like the reports.

#include <cstdint>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace core {

class DataRecord;

// Red, green and blue, each from 0 to 255.
struct DataColor {
    std::int32_t red = 0;
    std::int32_t green = 0;
    std::int32_t blue = 0;

    bool operator==(const DataColor&) const = default;
};

class DataValue {
public:
    // The kinds, numbered as the bridge knows them.
    enum class Kind : std::int32_t { Float = 0, Int = 1, Bool = 2, String = 3, Color = 4, List = 5 };

    DataValue() = default;
    DataValue(float value) : mValue(value) {}
    DataValue(std::int32_t value) : mValue(value) {}
    DataValue(bool value) : mValue(value) {}
    DataValue(std::string value) : mValue(std::move(value)) {}
    DataValue(const char* value) : mValue(std::string(value)) {}
    DataValue(DataColor value) : mValue(value) {}
    DataValue(std::vector<DataRecord> value);

    Kind kind() const { return static_cast<Kind>(mValue.index()); }

    // The value when it is of that kind; otherwise the kind's empty value (0, false, "",
    // black, no records).
    float toFloat() const { return get<float>(); }
    std::int32_t toInt() const { return get<std::int32_t>(); }
    bool toBool() const { return get<bool>(); }
    std::string toString() const { return get<std::string>(); }
    DataColor toColor() const { return get<DataColor>(); }
    std::vector<DataRecord> toList() const;

    bool operator==(const DataValue& other) const;

private:
    template <typename T> T get() const {
        const T* value = std::get_if<T>(&mValue);
        return value != nullptr ? *value : T();
    }

    std::variant<float, std::int32_t, bool, std::string, DataColor, std::vector<DataRecord>> mValue{0.0f};
};

} // namespace core
