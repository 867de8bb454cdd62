#pragma once
// One value of a report handed to the user interface: a 32-bit float, a signed 32-bit
// integer, a bool, a string, a colour (three integers from 0 to 255) or a list of
// records. A value made without a kind is the float 0. The bridge turns floats, integers
// and bools into numbers, a colour into an array of its three integers and a list into
// an array of dictionaries. A plain value; main thread only, like the reports.

#include <cstdint>
#include <map>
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

    // Defined below DataRecord: the list kind needs the record complete.
    DataValue();
    DataValue(float value);
    DataValue(std::int32_t value);
    DataValue(bool value);
    DataValue(std::string value);
    DataValue(const char* value);
    DataValue(DataColor value);
    DataValue(std::vector<DataRecord> value);

    Kind kind() const { return static_cast<Kind>(mValue.index()); }

    // The value when it is of that kind; otherwise the kind's empty value (0, false, "",
    // black, no records).
    float toFloat() const;
    std::int32_t toInt() const;
    bool toBool() const;
    std::string toString() const;
    DataColor toColor() const;
    std::vector<DataRecord> toList() const;

    bool operator==(const DataValue& other) const;

private:
    template <typename T> T get() const;

    std::variant<float, std::int32_t, bool, std::string, DataColor, std::vector<DataRecord>> mValue;
};

// A record of a report handed to the user interface: a map from key to value, ordered by
// key bytes. The bridge turns it into a dictionary. A plain value; main thread only.

class DataRecord {
public:
    using Map = std::map<std::string, DataValue>;

    bool empty() const { return mValues.empty(); }
    std::size_t size() const { return mValues.size(); }
    bool contains(const std::string& key) const { return mValues.count(key) != 0; }

    // Replaces the value of the key, or adds it.
    void set(const std::string& key, DataValue value) { mValues[key] = std::move(value); }
    // The value of the key; the float 0 when the record lacks it.
    DataValue get(const std::string& key) const {
        const auto found = mValues.find(key);
        return found != mValues.end() ? found->second : DataValue();
    }
    // Shorthands of get(key).toX(): a missing key gives the kind's empty value.
    float getFloat(const std::string& key) const { return get(key).toFloat(); }
    std::string getString(const std::string& key) const { return get(key).toString(); }
    DataColor getColor(const std::string& key) const { return get(key).toColor(); }
    std::vector<DataRecord> getList(const std::string& key) const { return get(key).toList(); }

    Map::const_iterator begin() const { return mValues.begin(); }
    Map::const_iterator end() const { return mValues.end(); }

    bool operator==(const DataRecord&) const = default;

private:
    Map mValues;
};

// ---- DataValue, now that a record is complete ----

inline DataValue::DataValue() : mValue(0.0f) {}
inline DataValue::DataValue(float value) : mValue(value) {}
inline DataValue::DataValue(std::int32_t value) : mValue(value) {}
inline DataValue::DataValue(bool value) : mValue(value) {}
inline DataValue::DataValue(std::string value) : mValue(std::move(value)) {}
inline DataValue::DataValue(const char* value) : mValue(std::string(value)) {}
inline DataValue::DataValue(DataColor value) : mValue(value) {}
inline DataValue::DataValue(std::vector<DataRecord> value) : mValue(std::move(value)) {}

template <typename T> T DataValue::get() const {
    const T* value = std::get_if<T>(&mValue);
    return value != nullptr ? *value : T();
}

inline float DataValue::toFloat() const {
    return get<float>();
}
inline std::int32_t DataValue::toInt() const {
    return get<std::int32_t>();
}
inline bool DataValue::toBool() const {
    return get<bool>();
}
inline std::string DataValue::toString() const {
    return get<std::string>();
}
inline DataColor DataValue::toColor() const {
    return get<DataColor>();
}
inline std::vector<DataRecord> DataValue::toList() const {
    return get<std::vector<DataRecord>>();
}

inline bool DataValue::operator==(const DataValue& other) const {
    return mValue == other.mValue;
}

} // namespace core
