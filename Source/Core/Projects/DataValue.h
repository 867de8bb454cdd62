#pragma once
// One value of a report handed to the user interface: a 32-bit float, a signed 32-bit
// integer, a bool, a string, a colour (three integers from 0 to 255) or a list of
// records. A value made without a kind is the float 0. The bridge turns floats, integers
// and bools into numbers, a colour into an array of its three integers and a list into
// an array of dictionaries. A plain value; main thread only, like the reports.

#include <cstdint>
#include <iterator>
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
//
// The entries are one sorted array rather than a tree: a record holds a handful of keys,
// and a report of a large house makes thousands of records, so a node and an allocation
// per key made most of a report's time the allocator's, and spread each record over as many
// places in memory (which the caller then walks again to free).
class DataRecord {
public:
    using Entry = std::pair<std::string, DataValue>;
    using Entries = std::vector<Entry>;

    bool empty() const { return mValues.empty(); }
    std::size_t size() const { return mValues.size(); }
    bool contains(const std::string& key) const { return find(key) != nullptr; }
    // Makes room for `count` keys at once, for a record whose keys are known ahead.
    void reserve(std::size_t count) { mValues.reserve(count); }

    // Replaces the value of the key, or adds it.
    void set(const std::string& key, DataValue value);
    // The value of the key; the float 0 when the record lacks it.
    DataValue get(const std::string& key) const {
        const DataValue* found = find(key);
        return found != nullptr ? *found : DataValue();
    }
    // Shorthands of get(key).toX(): a missing key gives the kind's empty value.
    float getFloat(const std::string& key) const { return get(key).toFloat(); }
    std::string getString(const std::string& key) const { return get(key).toString(); }
    DataColor getColor(const std::string& key) const { return get(key).toColor(); }
    std::vector<DataRecord> getList(const std::string& key) const { return get(key).toList(); }

    // The entries in key order.
    Entries::const_iterator begin() const { return mValues.begin(); }
    Entries::const_iterator end() const { return mValues.end(); }

    bool operator==(const DataRecord&) const = default;

private:
    // The first entry whose key is not below `key`.
    Entries::iterator lowerBound(const std::string& key);
    const DataValue* find(const std::string& key) const;

    Entries mValues;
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

// ---- DataRecord ----

inline DataRecord::Entries::iterator DataRecord::lowerBound(const std::string& key) {
    // A record holds a handful of keys: a walk back from the end, which places a key that
    // sorts after the others without a step.
    Entries::iterator it = mValues.end();
    while (it != mValues.begin() && key < std::prev(it)->first) --it;
    if (it != mValues.begin() && std::prev(it)->first == key) --it;
    return it;
}

inline void DataRecord::set(const std::string& key, DataValue value) {
    const Entries::iterator it = lowerBound(key);
    if (it != mValues.end() && it->first == key)
        it->second = std::move(value);
    else
        mValues.emplace(it, key, std::move(value));
}

inline const DataValue* DataRecord::find(const std::string& key) const {
    for (const Entry& entry : mValues)
        if (entry.first == key) return &entry.second;
    return nullptr;
}

} // namespace core
